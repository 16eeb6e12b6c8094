#include "editor/Registry.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <utility>

#include <boost/algorithm/string/predicate.hpp>

#include "document/Document.h"
#include "editor/AppGlobals.h"
#include "editor/OutputController.h"
#include "editor/UserInterface.h"
#include "platform/base/HeapReserve.h"
#include "platform/base/SystemPath.h"
#include "platform/mfc/CWinApp.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/SystemMetrics.h"
#include "skins/SchemeDiskMapper.h"
#include "skins/SchemeGallery.h"
#include "skins/SchemeImporter.h"
#include "skins/SkinApplier.h"
#include "skins/SkinRepository.h"

namespace {

std::mutex registryMutex;
Registry* instance = nullptr;

// A registry still alive at process exit is torn down as at shutdown.
struct ExitCleanup {
    ~ExitCleanup() { Registry::Destroy(); }
} exitCleanup;

bool FileExists(const std::string& path) {
    std::error_code ignored;
    return std::filesystem::exists(platform::ToSystemPath(path), ignored);
}

// The extension from the last "." of the file name, dot included.
std::string ExtensionOf(const std::string& file) {
    const size_t separator = file.find_last_of("/\\");
    const std::string name = separator == std::string::npos ? file : file.substr(separator + 1);
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

}  // namespace

Registry::Registry(const std::vector<std::string>& arguments) : options(arguments) {}

Registry::~Registry() = default;

Registry* Registry::Instance() {
    std::lock_guard<std::mutex> lock(registryMutex);
    if (instance == nullptr) {
        const CWinApp* app = AfxGetApp();
        instance = new Registry(app != nullptr ? app->m_arguments : std::vector<std::string>());
    }
    return instance;
}

void Registry::Destroy() {
    Registry* registry = nullptr;
    {
        std::lock_guard<std::mutex> lock(registryMutex);
        std::swap(registry, instance);
    }
    if (registry == nullptr)
        return;
    if (registry->importer)
        registry->importer->Cancel();
    // The import worker uses the engine: it ends before anything goes.
    if (registry->ui)
        registry->ui->StopSkinImport();
    if (!platform::kHeldMemoryReportedAtExit && registry->document && registry->options.IsBatchRun()) {
        // The process ends right after a batch run: the system takes a big
        // menu's many small blocks back at once, far quicker than freeing them.
        static CElementDict* keptUntilExit = nullptr;
        delete keptUntilExit;
        keptUntilExit = new CElementDict(std::move(registry->document->GetProject().elements));
    }
    delete registry;
}

bool Registry::Init() {
    try {
        InitEngine();
        // Batch runs build it too, never shown, on the headless back end.
        InitUserInterface();
        OpenDocument();
        if (!ProcessCommandLine())
            return false;
        ShowMainWindow();
        // Nothing else starts a scan: once per start, after the main window
        // shows, skins dropped into the schemes folder are offered for import.
        ui->OfferSkinUpdates();
        return true;
    } catch (const std::exception& e) {
        throw Exception("unable to initialize application", e);
    }
}

void Registry::InitEngine() {
    try {
        repository = std::make_unique<SkinRepository>();
        importer = std::make_unique<SchemeImporter>(repository.get(), GetSchemesDirectory().string(),
                                                    GetGraphicsDirectory().string());
        document = std::make_unique<Menu::Document>();
        applier = std::make_unique<SkinApplier>(document.get(), repository.get());
        output = std::make_unique<OutputController>(document.get(), repository.get());
        // Until the user interface shows it in its own window, the missing-skin
        // notice is a plain message box.
        missingSkinNotice_ = output->MissingSkin.connect([](const std::string& name) {
            AfxMessageBox(Utils::FormatMessage("The current menu project uses \"%1%\" skin which is "
                                               "unavailable. Default menu skin will be applied.",
                                               name)
                              .c_str(),
                          MB_OK);
        });
    } catch (const std::exception& e) {
        throw Exception("unable to initialize engine", e);
    }
}

void Registry::InitUserInterface() {
    try {
        ui = std::make_unique<UserInterface>(this);
        missingSkinNotice_.disconnect();
        ui->Init();
        if (CWinApp* app = AfxGetApp()) app->m_pMainWnd = &ui->GetWindow();
    } catch (const std::exception& e) {
        throw Exception("unable to initialize user interface", e);
    }
}

void Registry::ShowMainWindow() {
    CWindow& window = ui->GetWindow();
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    CRect frame;
    window.GetWindowRect(&frame);
    window.SetWindowPos(nullptr, work.left + (work.right - work.left - frame.Width()) / 2,
                        work.top + (work.bottom - work.top - frame.Height()) / 2, 0, 0,
                        SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    window.ShowWindow(SW_SHOW);
    ::SetForegroundWindow(window.m_hWnd);
    ui->GetMainWindow().FocusActivePanel();
}

void Registry::OpenDocument() {
    std::string path = options.GetEditFile();
    if (!path.empty() && !FileExists(path)) {
        const std::string text = Utils::FormatMessage(
            "The menu document cannot be found under \"%1%\". Please, select a new document location.", path);
        // A batch run has nobody to pick another file, and a new document would
        // be generated over the author's output.
        if (options.IsBatchRun())
            throw Exception(text);
        AfxMessageBox(text.c_str(), MB_OK);
        path = ui ? ui->GetOpenFileName() : std::string();
        // A structure file picked here fills a new project instead of failing as one.
        if (ExtensionOf(path) == ".xml") {
            NewWithDefaultSkin();
            document->ImportXml(path);
            return;
        }
    }
    if (!path.empty() && FileExists(path)) {
        document->Open(path);
        options.SetEditFile(path);
        return;
    }
    NewWithDefaultSkin();
}

void Registry::NewWithDefaultSkin() {
    document->New();
    try {
        // No default skin: the new document keeps the settings New gave it.
        // Asked for rather than caught: unwinding costs a start more than its document.
        std::optional<Skin> skin = repository->FindDefault();
        if (!skin) return;
        applier->Apply(*skin);
        document->modified = true;
        document->changed();
    } catch (const std::exception&) {
        // An unreadable default skin is as good as none.
    }
}

bool Registry::ProcessCommandLine() {
    if (options.Has("schemes"))
        SetSchemesDirectory(options.Get("schemes"));
    if (options.Has("graphics"))
        SetGraphicsDirectory(options.Get("graphics"));
    // The scan and the snapshots read the folders the user named.
    if (options.Has("schemes") || options.Has("graphics"))
        importer->SetFolders(GetSchemesDirectory().string(), GetGraphicsDirectory().string());
    if (options.Has("xml"))
        document->ImportXml(options.Get("xml"));
    if (options.Has("ini"))
        document->ApplyIniSettings(options.Get("ini"));
    if (options.Has("generate")) {
        GenerationErrorPrinter printer;
        output->Generate();
        return false;
    }
    if (options.Has("import")) {
        ImportFromCommandLine(options.Get("import"));
        return false;
    }
    if (options.Has("qbs")) {
        if (!document->ExportScheme(options.Get("qbs")))
            throw Exception(Utils::FormatMessage("unable to export \"%1%\" file", options.Get("qbs")));
        return false;
    }
    return true;
}

void Registry::ImportFromCommandLine(const std::string& file) {
    const std::string extension = ExtensionOf(file);
    const std::string schemes = GetSchemesDirectory().string();
    const std::string graphics = GetGraphicsDirectory().string();
    const bool gallery = boost::iequals(extension, ".gal");
    if (!gallery && !boost::iequals(extension, ".qbs"))
        throw Exception(Utils::FormatMessage("unable to import \"%1%\" file, unrecognized extension", file));
    if (!gallery && !options.Has("guid"))
        throw Exception("missing --guid flag");
    // The file is looked up by name in the schemes folder; a path would name
    // another file than the one the user means.
    if (!SchemeDiskMapper::IsBareName(file))
        throw Exception(Utils::FormatMessage(
            "unable to import \"%1%\": --import takes the name of a file in the schemes folder \"%2%\" "
            "(set with --schemes)",
            file, schemes));
    const std::string path = schemes + "/" + file;
    if (!FileExists(path))
        throw Exception(Utils::FormatMessage(
            "unable to import \"%1%\" file, \"%2%\" does not exist (--import takes the name of a file in "
            "the schemes folder, set with --schemes)",
            file, path));
    if (gallery) {
        std::vector<std::string> skipped;
        const std::vector<Scheme> loaded = SchemeGallery(schemes, graphics, file).LoadAll(&skipped);
        // A gallery that yields nothing would import nothing and look like success.
        if (loaded.empty()) {
            std::string text = Utils::FormatMessage(
                skipped.empty() ? "unable to import \"%1%\" file, it lists no scheme"
                                : "unable to import \"%1%\" file, none of its schemes could be loaded:",
                file);
            for (const std::string& reason : skipped)
                text += "\n" + reason;
            throw Exception(text);
        }
        importer->ImportSchemes(loaded);
    } else {
        SchemeDiskMapper mapper(schemes, graphics);
        importer->ImportWithGuid(mapper.Load(file), options.Get("guid"));
    }
}
