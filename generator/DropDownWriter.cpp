#include "generator/DropDownWriter.h"

#include <memory>
#include <ostream>
#include <streambuf>
#include <string_view>
#include <vector>

#include "document/MenuSettings.h"
#include "generator/ChildProcess.h"
#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/ItemArrays.h"
#include "generator/ItemTemplates.h"
#include "generator/MenuConfiguration.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/ScriptCopies.h"
#include "generator/ScriptOptimiser.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

const char kSchemeSettings[] = "BitmapSchemeFileSettings";
const int kMaxLevels = 9;

// What WriteMenuScript derives from the settings and the skin before writing.
struct Flags {
    bool bitmapSkin = false;
    bool imageTopLevelBar = false;
    bool bitmapPopups = false;
    bool plainBackgrounds = false;
    bool backgroundsCopied = true;
    bool bitmapBackgrounds = false;
};

bool IsNeutralShift(int value) { return value == 0 || value == 100; }

// Bitmap skin only: the ".qbb" file may turn the menu, and decides whether the
// pop-ups are drawn from bitmaps.
void ReadSkinOrientation(CMenuSettings& s, const SkinFile& skin, Flags& flags) {
    CString orientation;
    skin.ReadString(kSchemeSettings, "Orientation", orientation);
    if (orientation.CompareNoCase("horizontal") == 0)
        s.Orientation() = 0;
    else if (orientation.CompareNoCase("vertical") == 0)
        s.Orientation() = 1;
    CString popupBitmaps;
    skin.ReadString(kSchemeSettings, "PopupBitmaps", popupBitmaps);
    flags.bitmapPopups = popupBitmaps.CompareNoCase("False") != 0 && HasBitmapPopups(s, skin);
}

void WritePreloads(std::ostream& out, const CMenuSettings& s, const SkinFile& skin,
                   const TreeDescription& root, const Flags& flags, const CString& m, const CString& baseName,
                   const CString& imageFolder) {
    if (!flags.bitmapPopups && !flags.imageTopLevelBar) return;
    out << "var stp=\"<img id=\";\n"
        << "var stq=\" width='1' height='1' style='display:none' src='" << imageFolder
        << EscapeJsString(AttributeValue("/" + baseName + "_" + m)) << "\";\n";
    if (flags.bitmapPopups) {
        for (int n = 4; n <= 6; ++n) {
            CString id, file;
            id.Format("menubg%d", n);
            file.Format("bg%d%s", n, flags.plainBackgrounds ? ".gif" : ".png");
            WriteImagePreload(out, m + id, file);
        }
    }
    if (!flags.imageTopLevelBar) return;
    if (GetBitmapTopLevelMode(s, skin) == 2) {
        static const char* const kParts[] = {"_bh", "_b", "_eh", "_e", "_slh", "_srh", "_s"};
        for (const char* part : kParts) WriteImagePreload(out, m + part, CString(part) + ".png");
    }
    const int entries = root.children.GetCount() + root.items.GetCount();
    for (int i = 0; i < entries; ++i) {
        CString tlm, file;
        tlm.Format("tlm%d", i);
        file.Format("_i%d", i);
        WriteImagePreload(out, "pre0" + m + tlm, file + ".png");
        WriteImagePreload(out, "pre1" + m + tlm, file + "h.png");
    }
}

void WritePathPreamble(std::ostream& out, const CString& m) {
    out << "absPath=\"\";\n"
        << "if (" << m << ".v19 && !" << m << ".v20)\n{\n"
        << "\tif (window.location.href.lastIndexOf(\"\\\\\")>window.location.href.lastIndexOf(\"/\")) "
           "{sepCh = \"\\\\\";} else {sepCh = \"/\";}\n"
        << "\tabsPath = window.location.href.substring(0,window.location.href.lastIndexOf(sepCh)+1);\n}\n"
        << m << ".v02=" << m << ".v23;\n";
}

void WriteItemData(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                   const TreeDescription& root, const CString& programFolder, const CString& m) {
    if (s.Int(kDynamicMode) == 0) {
        WriteSubMenuArrays(out, s, context, root, m);
        out << "\n";
        return;
    }
    WriteItemTemplates(out, s, context, m);
    // An image bar draws its own top-level items.
    if (!(s.Int(kGenerationMethod) != 0 && s.BitmapSchemeFlag() != 0)) out << m << "mn = new Array ();\n";
    CString library;
    if (ReadFileToString(JoinPath(programFolder, "scripts\\dynmenu.js"), library)) out << library;
}

// The configuration script's trip through the optimiser: its stream sends the
// script down a pipe to the optimiser while it is written, so the optimiser has
// little left to do at the end. The windows it was sent in are kept as the
// unprocessed script that stands in when the optimiser fails, and written out
// only then. The heap sits on huge pages, so holding them costs fewer page
// faults than writing a temporary copy and removing it again.
class ScriptOptimisation : public PendingWork, private std::streambuf {
public:
    ScriptOptimisation(GenerationContext& context, const CString& scriptFile, const CString& scriptFileName)
        : context_(context), scriptFile_(scriptFile), scriptFileName_(scriptFileName) {}
    ~ScriptOptimisation() override {
        // A script left unfinished (an exception) must not become the script.
        if (!ended_) run_->Abandon();
    }

    // Starts the optimiser on its standard input; a failed start is found at Finish.
    void Start(const CString& programFolder) {
        started_ = run_->Start(OptimizerArguments(programFolder, "/dev/stdin", CString(), scriptFile_), true);
    }
    std::streambuf* Buffer() { return this; }
    // After the last byte: what is left is sent, and the optimiser sees the end.
    void EndInput() {
        Send();
        run_->EndInput();
        ended_ = true;
        GenerationLog::AddText("Optimizing JavaScript file: " + scriptFile_);
    }
    void Finish() override {
        const bool optimized = started_ && fed_ && run_->Wait(true) == 0;
        std::vector<std::string_view> script;
        if (!optimized)
            for (const Window& window : sent_) script.emplace_back(window.bytes.get(), window.size);
        const ScriptCopyResult result = FinishScriptCopy(optimized, script, scriptFile_, scriptFile_);
        sent_.clear();
        if (result == ScriptCopyResult::Failed) {
            GenerationLog::AddText("Error: could not create " + scriptFile_);
            ReportScriptCopyFailure(context_, scriptFileName_);
        }
    }

private:
    // Sent a window at a time: big enough for few writes, small enough that
    // the optimiser is never far behind.
    static constexpr std::size_t kWindow = std::size_t(64) << 10;

    struct Window {
        std::unique_ptr<char[]> bytes;
        std::size_t size;
    };

    // Each window is kept as it is sent; the next byte gets a new one.
    void Send() {
        if (pptr() == pbase()) return;
        const std::size_t size = static_cast<std::size_t>(pptr() - pbase());
        if (fed_) fed_ = run_->Feed(pbase(), size);
        sent_.push_back({std::move(window_), size});
        setp(nullptr, nullptr);
    }
    int overflow(int c) override {
        Send();
        if (c == traits_type::eof()) return traits_type::not_eof(c);
        window_.reset(new char[kWindow]);
        setp(window_.get(), window_.get() + kWindow);
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
        return c;
    }

    GenerationContext& context_;
    const CString scriptFile_;
    const CString scriptFileName_;
    bool fed_ = true;  // all so far reached the optimiser
    bool ended_ = false;
    std::unique_ptr<char[]> window_;  // the one being filled
    std::vector<Window> sent_;
    std::unique_ptr<BackgroundRun> run_ = std::make_unique<BackgroundRun>();
    bool started_ = false;
};

}  // namespace

void WriteSubMenuArrays(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                        const TreeDescription& folder, const CString& m) {
    TreeDescription::ChildIterator children(folder);
    bool isFolder = false;
    int number = 0;
    while (FileDescription* child = children.Next(isFolder)) {
        if (!isFolder) continue;
        WritePopupArrays(out, s, context, *static_cast<TreeDescription*>(child), m, ++number,
                         CString());
    }
}

void WriteMenuScript(std::ostream& page, CMenuSettings& s, const CProjectSettings& /*project*/,
                     GenerationContext& context, const TreeDescription& root,
                     const CString& programFolder, CString& scriptNames, bool copyScripts) {
    CString m;
    m.Format("m%d", s.Int(kObjectNumber));
    const CString baseName = RemoveExtension(s.Text(kPageFileName));
    CreateFolderPath(GetScriptUploadFolder(context, s));

    Flags flags;
    flags.bitmapSkin = s.BitmapSchemeFlag() != 0 && !s.SkinName().IsEmpty();
    const SkinFile& skin = context.Skin(s);
    flags.imageTopLevelBar = HasBitmapTopLevelItems(s, skin);

    const bool trackPath = s.Int(kTrackPath) != 0;
    if (trackPath) {
        page << "\n<img id=\"TrackPath_" << m << "\" src=\""
             << AttributeValue(GetImageHtmlFolder(context, s) + "/empty.gif")
             << "\" width=\"1\" height=\"1\" style=\"display:none\" alt=\"\" />\n";
    }

    const CString scriptFileName = baseName + "_" + m + "_scr.js";
    const CString scriptFilePath = JoinPath(GetScriptUploadFolder(context, s), scriptFileName);
    const bool separate = s.Int(kSeparateScript) != 0;
    // The script the optimiser writes replaces the old one whole.
    std::shared_ptr<ScriptOptimisation> optimisation;
    std::ostream scriptFile(nullptr);
    if (separate) {
        optimisation = std::make_shared<ScriptOptimisation>(context, scriptFilePath, scriptFileName);
        optimisation->Start(programFolder);
        scriptFile.rdbuf(optimisation->Buffer());
        page << "<script type=\"text/javascript\" src=\""
             << AttributeValue(GetScriptHtmlFolder(context, s) + "/" + scriptFileName) << "\">";
    } else {
        page << "<script type=\"text/javascript\">\n"
             << "<!--\n";
    }
    std::ostream& config = separate ? scriptFile : page;

    if (flags.bitmapSkin) ReadSkinOrientation(s, skin, flags);

    flags.plainBackgrounds =
        !flags.imageTopLevelBar &&
        (s.Int(kGenerationMethod) == 0 ||
         (s.Int(kHueShift) == 0 && IsNeutralShift(s.Int(kLuminanceShift)) && IsNeutralShift(s.Int(kSaturationShift))));

    if (flags.bitmapSkin) {
        MenuBitmapSet bitmaps;
        bitmaps.Read(skin);
        const CString imageFolder = GetImageUploadFolder(context, s);
        CreateFolderPath(imageFolder);
        if (flags.plainBackgrounds &&
            !CopyBitmapBackgrounds(bitmaps, flags.bitmapPopups, imageFolder, baseName + "_" + m))
            flags.backgroundsCopied = false;
        if (bitmaps.popupItemWidth > 0 && HasBitmapPopups(s, skin)) s.Int(kPopupWidth) = bitmaps.popupItemWidth;
    }
    flags.bitmapBackgrounds = s.BitmapSchemeFlag() != 0 && flags.backgroundsCopied;

    int levels = GetTreeDepth(root, 0);
    if (levels > kMaxLevels) levels = kMaxLevels;

    WriteMenuConfiguration(config, s, context, m, baseName, levels, flags.bitmapBackgrounds,
                           flags.imageTopLevelBar, flags.bitmapPopups);
    // The stock images and the run-time script (through the optimiser) are
    // copied while the menu's own script is written.
    ButtonImageCopy buttonImages;
    buttonImages.Start(s, context);
    MenuDomScriptCopy domScript;
    if (copyScripts) domScript.Start(programFolder, flags.bitmapPopups, s, context);
    scriptNames += "menu_dom.js\r\n";
    config << "\n";
    WriteMenuAttributes(s, config, m);
    WriteItemData(config, s, context, root, programFolder, m);
    WritePathPreamble(config, m);

    // With track path the folders are found at run time from the hidden image.
    // Folders given as settings stand in a single-quoted attribute inside a
    // JavaScript string.
    const CString runtimeFolder = "\"+eval('window.m'+lastm).v21+\"";
    auto written = [](const CString& folder) { return EscapeJsString(AttributeValue(folder)); };
    const CString imageFolder = trackPath ? runtimeFolder : written(GetImageHtmlFolder(context, s));
    WritePreloads(config, s, skin, root, flags, m, baseName, imageFolder);
    const CString scriptFolder = trackPath ? runtimeFolder : written(GetScriptHtmlFolder(context, s));
    WriteTopLevelCss(config, s, flags.bitmapBackgrounds, flags.bitmapSkin);
    config << "document.write(\"<\"+\"script type='text/javascript' src='" << scriptFolder
           << "/menu_dom.js'></\"+\"script>\");\n";
    buttonImages.Finish();
    domScript.Finish();

    if (!separate) {
        page << "//-->\n"
             << "</script>\n\n";
        return;
    }
    page << "</script>\n\n";
    optimisation->EndInput();
    if (context.deferScriptOptimising)
        context.pendingScript = std::move(optimisation);
    else
        optimisation->Finish();
}
