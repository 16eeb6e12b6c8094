/*
 * Builds the editor's main window and turns its signals into work on the document, the skins and
 * the output. The constructor makes the window and three handlers; Init must follow, as it makes
 * the two panel handlers, connects the document's change signal and loads the page. An edit in the
 * structure editor marks the document modified and raises changed, and OnDocumentChanged then
 * refreshes the editor, the panels and the preview. Commands pass through one guarded switch, so
 * an exception ends in a message box. The registry supplies the shared services, and its ui member
 * must be set before a command runs.
 */
#include "editor/UserInterface.h"

#include <filesystem>

#include "document/Document.h"
#include "editor/AppGlobals.h"
#include "editor/OutputController.h"
#include "editor/Preview.h"
#include "editor/Registry.h"
#include "editor/SkinBrowserWindow.h"
#include "editor/SkinUpdateWindow.h"
#include "foundation/Exception.h"
#include "foundation/Ini.h"
#include "foundation/Process.h"
#include "foundation/VersionInfo.h"
#include "platform/base/SystemPath.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/win32/MessageBox.h"
#include "skins/SchemeImporter.h"
#include "skins/SkinApplier.h"

namespace {

// Pairs of description and pattern split by "|" and closed by "||", the form CFileDialog takes.
const char kFileFilter[] = "Lintaro Studio Files (*.lzp)|*.lzp|XML Structure Files (*.xml)|*.xml|All Files (*.*)|*.*||";

bool FileExists(const std::string& path) {
    // With an error code, a path that cannot be examined counts as missing instead of throwing.
    std::error_code ignored;
    return !path.empty() && std::filesystem::exists(platform::ToSystemPath(path), ignored);
}

// From the last "." of the file name, dot included; compared as written.
std::string ExtensionOf(const std::string& path) {
    // Only the file name is searched, so "a.b/menu" has no extension. "menu.old.lzp" gives ".lzp",
    // while "MENU.LZP" gives ".LZP", which Import and Export do not match.
    const std::string name = std::filesystem::path(path).filename().string();
    const size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

void CreateParentFolders(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(platform::ToSystemPath(path)).parent_path();
    // A bare file name has no parent, and there is nothing to create. Folders that exist already
    // are no error; a real failure throws, and both callers report it as a failed save.
    if (!parent.empty()) std::filesystem::create_directories(parent);
}

void ShowSaveError(const std::string& path, const std::exception& error) {
    ::MessageBox(nullptr,
                 Utils::FormatMessage("Unable to save menu file as \"%1%\" (%2%)", platform::ToSystemPath(path),
                                      error.what())
                     .c_str(),
                 "Error", MB_ICONEXCLAMATION);
}

bool AskYesNo(CWnd& owner, const char* text, const char* caption) {
    // Only Yes agrees; a box that could not be opened returns 0 and so counts as no.
    return ::MessageBox(owner.m_hWnd, text, caption, MB_YESNO | MB_ICONWARNING) == IDYES;
}

}  // namespace

// --- MenuEditorHandler ----------------------------------------------------------

MenuEditorHandler::MenuEditorHandler(CMenuEditor* editor, MainWindow* main, Registry* registry)
    : editor_(editor), main_(main), registry_(registry) {
    editor_->TabPressed.connect([this] { OnTabPressed(); });
    editor_->RotateRequested.connect([this] { OnRotate(); });
    editor_->SelectionChanged.connect([this] { OnSelectionChanged(); });
    editor_->StructureChanged.connect([this] { OnStructureChanged(); });
}

void MenuEditorHandler::Refresh() {
    editor_->Refresh();
    main_->UpdateButtons();
}

void MenuEditorHandler::OnSelectionChanged() { main_->UpdateButtons(); }

void MenuEditorHandler::OnTabPressed() {
    if (CWnd* properties = main_->GetItemProperties()) properties->SetFocus();
}

void MenuEditorHandler::OnStructureChanged() {
    // Marked before the signal, so that the slots of changed already see the document as modified.
    registry_->document->modified = true;
    registry_->document->changed();
}

void MenuEditorHandler::OnRotate() {
    try {
        registry_->applier->Rotate();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
    // Reached after a caught error too, so the views are redrawn from whatever the document then
    // holds.
    registry_->document->modified = true;
    registry_->document->changed();
}

// --- MainWindowHandler ----------------------------------------------------------

const char* const MainWindowHandler::kHtmlEngineNotice =
    "The editor's pages are drawn with litehtml,\n"
    "Copyright (c) 2013 Yuri Kobets (tordex),\n"
    "used under the terms of its BSD license.";

MainWindowHandler::MainWindowHandler(MainWindow* main, Registry* registry) : main_(main), registry_(registry) {
    main_->TabChanged.connect([this](MainWindow::Tab tab) { OnTab(tab); });
    main_->CommandIssued.connect([this](MainWindow::Command command) { OnCommand(command); });
}

void MainWindowHandler::OnTab(MainWindow::Tab tab) {
    try {
        // The page has shown the tab's panel already, so the preview can be seen.
        if (tab == MainWindow::Appearance) registry_->ui->GetMenuPreviewHandler().Refresh();
        main_->FocusActivePanel();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void MainWindowHandler::OnCommand(MainWindow::Command command) {
    try {
        // The commands are reached through a signal from the page; a throw caught here does not
        // travel back through the window's message handling.
        RunCommand(command);
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void MainWindowHandler::RunCommand(MainWindow::Command command) {
    UserInterface& ui = *registry_->ui;
    Menu::Document& document = *registry_->document;
    CMenuEditor& editor = *main_->GetMenuEditor();
    switch (command) {
    case MainWindow::Info: ShowAbout(); break;
    case MainWindow::Close:
    // Leaving this way ends with code 1; Done ends with 0 once the output is generated and the job
    // file, if any, is updated.
    case MainWindow::Cancel: RequestExit(1); break;
    case MainWindow::Done: Done(); break;
    // A cancelled dialog returns an empty path, which Import and Export both ignore.
    case MainWindow::Import: Import(ui.GetOpenFileName()); break;
    case MainWindow::Export: Export(ui.GetSaveFileName()); break;
    case MainWindow::Rotate: editor.Rotate(); break;
    case MainWindow::Insert:
        if (editor.CanInsert()) editor.Insert();
        break;
    case MainWindow::Remove:
        if (editor.CanRemove()) editor.Remove();
        break;
    case MainWindow::RemoveAll:
        // An empty document is reset without a question. The flag and the signal follow the
        // default skin, so the slots of changed read the document with both steps done.
        if (document.IsEmpty() || ui.ConfirmNew()) {
            document.New();
            registry_->applier->ApplyDefault();
            document.modified = true;
            document.changed();
            main_->SelectTab(MainWindow::Structure);
        }
        break;
    case MainWindow::Sample:
        // As with RemoveAll, the question is skipped when the document has nothing to replace.
        if (document.IsEmpty() || ui.ConfirmSample()) {
            document.LoadSample();
            main_->SelectTab(MainWindow::Structure);
        }
        break;
    case MainWindow::ChooseSkin: ui.ShowSkinBrowser(); break;
    case MainWindow::Back: ui.GetMenuPreviewHandler().GoBack(); break;
    case MainWindow::Forward: ui.GetMenuPreviewHandler().GoForward(); break;
    }
}

void MainWindowHandler::Done() {
    // A project file that exists is saved over without asking; otherwise the user picks a name. If
    // that dialog is cancelled the path stays empty, the save is skipped and the output is still
    // generated.
    std::string path = registry_->options.GetEditFile();
    if (!FileExists(path)) path = registry_->ui->GetSaveFileName();
    if (!path.empty()) {
        try {
            CreateParentFolders(path);
            registry_->document->Save(platform::ToSystemPath(path));
        } catch (const std::exception& error) {
            ShowSaveError(path, error);
            // Returns without asking for an exit, so the editor stays open with the unsaved work
            // and another attempt is possible.
            return;
        }
    }
    // The job file was applied once at start-up; a second time would append
    // its list keys again.
    try {
        // Runs before the job file is touched: if it throws, LzpFile is not written and the exit
        // code is 1.
        registry_->output->Generate();
        const std::string ini = registry_->options.GetIniFile();
        // Without a job file there is nobody to tell where the project went.
        if (!ini.empty())
            Utils::Ini(ini).GetSection("Output").GetKey("LzpFile").SetValue(platform::ToSystemPath(path));
    } catch (const std::exception& error) {
        // The project is saved; the host learns of the failure from the code.
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
        RequestExit(1);
        return;
    }
    RequestExit(0);
}

void MainWindowHandler::ShowAbout() {
    ::MessageBox(nullptr, AboutText(Utils::Process::GetModuleFileName()).c_str(), "Information", MB_ICONINFORMATION);
}

std::string MainWindowHandler::AboutText(const std::string& modulePath) {
    const Utils::VersionInfo info(modulePath, 0);
    return Utils::FormatMessage("%1% %2%\n%3%\n\n%4%", info.GetString("ProductName"),
                                info.GetString("ProductVersion"), info.GetString("LegalCopyright"),
                                kHtmlEngineNotice);
}

void MainWindowHandler::Import(const std::string& path) {
    // Also stops the empty path of a cancelled dialog.
    if (!FileExists(path)) return;
    const std::string extension = ExtensionOf(path);
    if (extension == ".lzp") {
        registry_->document->Open(platform::ToSystemPath(path));
        // Set only after Open has returned, so a project that fails to open does not become the
        // file that Done saves over. The XML branch leaves the edit file as it was, since only
        // items were brought in.
        registry_->options.SetEditFile(path);
    } else if (extension == ".xml") {
        registry_->document->ImportXml(path);
    }
}

void MainWindowHandler::Export(const std::string& path) {
    if (path.empty()) return;
    // Caught here rather than in OnCommand, so that the message can name the file.
    try {
        CreateParentFolders(path);
        const std::string extension = ExtensionOf(path);
        if (extension == ".lzp") {
            registry_->document->Save(platform::ToSystemPath(path));
        } else if (extension == ".xml") {
            // ExportXml reports failure by its result; turning that into an exception gives both
            // formats the same error message.
            if (!registry_->document->ExportXml(path))
                throw std::runtime_error(Utils::FormatMessage("cannot write \"%1%\"", path));
        }
    } catch (const std::exception& error) {
        ShowSaveError(path, error);
    }
}

// --- UserInterface --------------------------------------------------------------

UserInterface::UserInterface(Registry* registry) : registry_(registry), window_(std::make_unique<CWindow>()) {
    // Created without WS_VISIBLE and with an empty rectangle, so nothing shows on the screen yet.
    if (!window_->Create(WS_POPUP | WS_SYSMENU, CRect(), CWnd::GetDesktopWindow(), 0))
        throw std::runtime_error("unable to create the main window");
    MainWindow& main = window_->GetMainWindow();
    mainHandler_ = std::make_unique<MainWindowHandler>(&main, registry_);
    editorHandler_ = std::make_unique<MenuEditorHandler>(main.GetMenuEditor(), &main, registry_);
    previewHandler_ = std::make_unique<MenuPreviewHandler>(main.GetMenuPreview(), &main, registry_);
    // Serves failures that the preview reports by signal; those thrown by a refresh are caught in
    // RefreshPreview.
    previewFailed_ = main.GetMenuPreview()->Failed.connect(
        [](const std::string& text) { AfxMessageBox(text.c_str(), MB_OK | MB_ICONEXCLAMATION); });
}

UserInterface::~UserInterface() {
    // The view state belongs to the editor inside the window, while the document lives on in the
    // registry, so its pointer is cleared before the window goes.
    if (registry_->document) registry_->document->SetViewState(nullptr);
    CWinApp* app = AfxGetApp();
    // Cleared only if it still points to this window, which is about to be deleted.
    if (app != nullptr && app->m_pMainWnd == window_.get()) app->m_pMainWnd = nullptr;
    // These two slots use itemHandler_, so they are cut before it is reset.
    charToItem_.disconnect();
    selectionToItem_.disconnect();
    // The handlers and both pop-ups go before the window, because they hold pointers to it or to
    // its panels.
    optionsHandler_.reset();
    itemHandler_.reset();
    skinBrowser_.reset();
    skinUpdate_.reset();  // waits for a running import first
    previewHandler_.reset();
    editorHandler_.reset();
    mainHandler_.reset();
    window_.reset();
}

std::string UserInterface::PagePath() { return ResourceFolder("main_window.html"); }

std::string UserInterface::ResourceFolder(const std::string& name) {
    // The name may be a page or a folder. For a program at "/app/editor.exe", "main_window.html"
    // gives "/app/Resource/main_window.html", with forward slashes whatever the platform.
    return (std::filesystem::path(Utils::Process::GetModuleFileName()).parent_path() / "Resource" / name)
        .generic_string();
}

void UserInterface::ShowSkinBrowser() {
    // Made when first asked for, so that batch runs never load its page.
    if (!skinBrowser_)
        skinBrowser_ = SkinBrowser::Create(window_.get(), registry_->repository.get(), registry_->applier.get(),
                                           registry_->document.get(), ResourceFolder("SkinBrowserWindow"));
    skinBrowser_->handler->Show();
}

void UserInterface::OfferSkinUpdates() {
    try {
        if (!skinUpdate_) {
            skinUpdate_ = SkinUpdate::Create(window_.get(), registry_->importer.get(), ResourceFolder("SkinUpdateWindow"));
            // Connected once, when the window is made, and before the scan below, whose
            // SchemesFound signal is what shows the window. If Create throws, skinUpdate_ stays
            // null and the next call tries again.
            skinUpdate_->handler->Connect();
        }
        // One import at a time: a scan would change the schemes it is storing.
        if (!skinUpdate_->handler->IsImporting()) registry_->importer->ScanForChanges();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
}

void UserInterface::StopSkinImport() {
    // Null until skins have first been offered; then no import can be running from here.
    if (skinUpdate_) skinUpdate_->handler->Stop();
}

std::string UserInterface::GraphicsFolder() {
    return (std::filesystem::path(Utils::Process::GetModuleFileName()).parent_path() / "graphics").generic_string();
}

void UserInterface::OnDocumentChanged() {
    editorHandler_->Refresh();
    // Both panel handlers are null until Init makes them and again once the destructor has reset
    // them.
    if (itemHandler_) itemHandler_->Reload();
    RefreshPreview();  // only while it can be seen
    if (optionsHandler_) optionsHandler_->Reload();
}

void UserInterface::Init() {
    MainWindow& main = window_->GetMainWindow();
    CMenuEditor& editor = *main.GetMenuEditor();
    Menu::Document& document = *registry_->document;
    // The document keeps this pointer into the window until the destructor sets it back to null.
    document.SetViewState(&editor.GetViewState());
    itemHandler_ = std::make_unique<ItemPropertiesHandler>(main.GetItemProperties(), &document, &editor, GraphicsFolder());
    // The options panel gets rotation as a callback, so it needs no access to the registry or the
    // applier.
    optionsHandler_ = std::make_unique<MenuOptionsHandler>(main.GetMenuOptions(), &document, GraphicsFolder(),
                                                           [this] { return registry_->applier->Rotate(); });
    // After the editor's own handler: the buttons update before the panel reloads.
    selectionToItem_ = editor.SelectionChanged.connect([this] { GuardPanelHook([this] { itemHandler_->Reload(); }); });
    charToItem_ = editor.CharTyped.connect(
        [this](UINT character) { GuardPanelHook([&] { itemHandler_->OnEditorChar(character); }); });
    // Connected after both panel handlers exist, so the first change already reloads them.
    documentChanged_ = document.changed.connect([this] { OnDocumentChanged(); });
    rotateQuestion_ = registry_->applier->ConfirmDefault.connect([this] { return ConfirmRotateFallback(); });
    missingSkin_ = registry_->output->MissingSkin.connect([this](const std::string& name) { ShowMissingSkin(name); });
    // Loaded after the handlers are made and connected, so signals raised during the load are
    // served. A throw from here leaves Init.
    main.LoadPage(PagePath());
    editor.SetCommandDispatch(&document.GetCommandDispatch());
    editor.SetProject(&document.GetProject());
    // Left to the end, when the page is loaded and the editor has its project.
    main.UpdateButtons();
    main.FocusActivePanel();
}

void UserInterface::RefreshPreview() {
    try {
        // Caught here because OnDocumentChanged still has the options panel to reload; an
        // exception would skip that and travel through the signal to the code that raised the
        // change.
        previewHandler_->Refresh();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK | MB_ICONEXCLAMATION);
    }
}

std::string UserInterface::GetOpenFileName() {
    // The default extension is added to a name typed without one, which matters because Import
    // chooses the format by extension.
    CFileDialog dialog(TRUE, "lzp", nullptr, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, kFileFilter,
                       &window_->GetMainWindow());
    dialog.m_ofn.lpstrTitle = "Select a menu file to load";
    // Cancel and a failed dialog both give an empty string, which callers take as no choice.
    return dialog.DoModal() == IDOK ? std::string(static_cast<LPCSTR>(dialog.GetPathName())) : std::string();
}

std::string UserInterface::GetSaveFileName() {
    // The dialog itself asks before an existing file is chosen, so Done and Export save without
    // asking again.
    CFileDialog dialog(FALSE, "lzp", "*.lzp", OFN_OVERWRITEPROMPT, kFileFilter, &window_->GetMainWindow());
    dialog.m_ofn.lpstrTitle = "Select a file to save the menu";
    return dialog.DoModal() == IDOK ? std::string(static_cast<LPCSTR>(dialog.GetPathName())) : std::string();
}

bool UserInterface::ConfirmNew() {
    return AskYesNo(window_->GetMainWindow(), "Do you want to remove all menu elements?", "New");
}

bool UserInterface::ConfirmSample() {
    return AskYesNo(window_->GetMainWindow(),
                    "Do you want to replace your current menu structure with sample items?", "Quick Sample");
}

// Answers the applier's ConfirmDefault signal: the result is passed back to the applier, true
// meaning that the default skin may be used.
bool UserInterface::ConfirmRotateFallback() {
    return AskYesNo(window_->GetMainWindow(),
                    "Currently selected skin does not have a rotated version.\n\nDo you want to proceed and apply "
                    "a default skin?",
                    "Rotate");
}

// A notice with no choice: the slot returns nothing, so the output cannot be called off from here.
void UserInterface::ShowMissingSkin(const std::string& name) {
    AfxMessageBox(Utils::FormatMessage("The current menu project uses \"%1%\" skin which is unavailable. Default "
                                       "menu skin will be applied.",
                                       name)
                      .c_str(),
                  MB_OK);
}
