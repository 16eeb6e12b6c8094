/*
 * Runs a menu generation from project to finished page. Generate wraps GenerateToPath, which picks
 * the target folder, has GenerateMenuInto write the menu's files and deliver its page part in
 * body, and then puts body into the template or a page from WritePage. Preview takes the same
 * middle step on a copy of the project and writes to the work folder. Failures travel both as
 * return values and as entries in the generation log, whose error count decides whether the page
 * is written. Entry points that touch shared generator state hold one recursive lock.
 */
#include "generator/OutputCreator.h"

#include <filesystem>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "foundation/ScopeExit.h"
#include "generator/DropDownWriter.h"
#include "generator/GenerationContext.h"
#include "generator/MenuTree.h"
#include "generator/TopLevelBar.h"
#include "generator/TreeMenuWriter.h"
#include "generator/base/Utils.h"
#include "platform/base/CodePage.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"
#include "document/ProjectSettingsKeys.h"

using namespace MenuKey;

namespace {

// Types 0 and 7 put the menu's HTML directly into the page and 4 needs a wrapped include file. The
// remaining types appear by number in MakeIncludeStatement.
enum : int { kIncludeNone = 0, kIncludeWebBot = 4, kIncludeInline = 7 };

const char kPreviewPageName[] = "index.htm";
const char kSupportAddress[] = "support@lintaro.example";

bool previewRunning = false;  // guarded by the state lock

// The error_code overload reports file system failures through its argument instead of throwing,
// which suits the scope guard that calls this. The result is ignored, so a folder may remain.
void RemoveFolderTree(const CString& folder) {
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(folder.str()), error);
}

void RemoveFileQuietly(const CString& path) {
    std::error_code error;
    std::filesystem::remove(std::filesystem::path(path.str()), error);
}

// The overwrite question; true when the answer is Yes.
bool AskToReplace(const CString& path) {
    return ShowMessageBox(nullptr,
                          "File " + path +
                              " already exists.\nDo you want to replace this file?\n(You may "
                              "change the name of the site map file in Options/Output.)",
                          GetProductCaption(), MB_YESNO | MB_ICONQUESTION) == IDYES;
}

// Picks the frame name for the content page. A pop-up frame that differs from the top-level frame
// is used first, then the default target, then "contentFrame". Pop-up "main" with top "menu" gives
// "main"; both "menu" and no target gives "contentFrame".
CString ContentFrameName(const CMenuSettings& g) {
    const CString& top = g.Text(kTopLevelMenuFrame);
    const CString& popup = g.Text(kPopupMenuFrame);
    const CString& target = g.Text(kDefaultTargetFrame);
    CString name;
    if (popup.CompareNoCase(top) != 0)
        name = popup;
    else if (target.IsEmpty() || target == top)
        name = "contentFrame";
    else
        name = target;
    // These names have a special meaning as link targets in HTML, so a frame carrying one could
    // not be addressed by it.
    for (const char* reserved : {"_blank", "_parent", "_top", "_self"})
        if (name.CompareNoCase(reserved) == 0) return "contentFrame";
    return name;
}

// The page's texts are in the ANSI code page: it says which, so a browser
// need not guess (and a server's own charset is the same under UTF-8).
CString CharsetDeclaration() {
    // An empty charset name leaves the declaration out.
    const std::string charset = platform::CharsetName();
    if (charset.empty()) return CString();
    return CString("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=" + charset + "\" />\n");
}

CString PageText(const CString& body) {
    return "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
           "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n<head>\n" +
           CharsetDeclaration() + "<title></title>\n</head>\n<body>\n" + body + "</body>\n</html>\n";
}

bool WriteOrLog(const CString& text, const CString& path) {
    if (WriteStringToFile(text, path)) return true;
    GenerationLog::AddText("Error: could not create " + path);
    return false;
}

// GenerateMenu; a dry run passes its temporary folder, which then takes the
// menu files and the include file too.
int GenerateMenuInto(bool preview, bool silent, CMenuProject& project, CString& body,
                     const CString& dryRunFolder) {
    // Has to come first, because the folders, names and modes below are all read from the settings
    // after this step.
    CMenuProject::NormalizeSettings(project);
    CMenuSettings& g = project.menuSettings;
    const CProjectSettings& w = project.projectSettings;

    // Held by pointer so that it can be freed early, further down. The reference root is invalid
    // from that point on.
    auto tree = std::make_unique<TreeDescription>();
    TreeDescription& root = *tree;
    // The root sits one level above the top-level entries, which are built at depth 0.
    root.depth = -1;
    BuildTreeDescription(project.elements, ElementTree::kRootId, 0, root);

    CString prefix;
    // Page file "home.htm" with object number 3 gives "home_m3_".
    prefix.Format("%s_m%d_", RemoveExtension(g.Text(kPageFileName)).GetString(), g.Int(kObjectNumber));
    const bool treeMode = g.Int(kMenuKind) != 0;
    // Reads as one condition for both operators: the flag is 1 if an item has a left icon, or if a
    // tree menu has a folder image choice of 1 or more.
    const int leftIcons = HasLeftIcons(&root) || (treeMode && g.Int(kFolderImageChoice) >= 1) ? 1 : 0;
    GenerationContext context(prefix, preview, silent, leftIcons);
    // The configuration script is optimised while the page's part is written.
    context.deferScriptOptimising = true;

    // A dry run's temporary folder takes precedence over both the preview's work folder and the
    // project's output folder.
    CString outputFolder = preview ? GetWorkFolder() : w.Text(ProjectKey::kOutputFolder);
    if (!dryRunFolder.IsEmpty()) outputFolder = dryRunFolder;
    // An empty output folder is accepted as long as a script upload folder is set.
    if (outputFolder.IsEmpty() && g.Text(kScriptUploadFolder).IsEmpty()) {
        GenerationLog::AddText(
            "Error: Output directory for menu files not specified. You can set this directory in "
            "the Options window (Output / Output directory for menu files).");
        return 0;
    }
    context.outputFolder = outputFolder;
    const int includeType = g.Int(kIncludeType);
    // True when there is no template and the menu's HTML goes into the page itself rather than
    // into an include file.
    context.wholePage = g.Text(kTemplateText).IsEmpty() &&
                        (includeType == kIncludeNone || includeType == kIncludeInline);
    // The include file goes to the upload folder if one is set. A dry run ignores that setting, so
    // that nothing is written outside its temporary folder.
    CString includeFolder = g.Text(kScriptUploadFolder);
    if (includeFolder.IsEmpty() || !dryRunFolder.IsEmpty()) includeFolder = outputFolder;

    const CString tempFile = GetTempFilePath();
    // Declared after tempFile, so it runs while the captured path still exists. CreateInclude has
    // read the file by then.
    ScopeExit removeTemp([&tempFile] { RemoveFileQuietly(tempFile); });
    {
        std::ostringstream html;
        CString scriptNames;
        if (treeMode) {
            WriteTreeMenu(html, root, context, g, scriptNames);
        } else {
            WriteMenuScript(html, g, w, context, root, GetAppFolder(), scriptNames, true);
            WriteTopLevelMenuHtml(html, g, w, context, root, GetAppFolder());
        }
        // Through the file in text mode, as the include file will be written.
        if (!WriteTempFile(CString(html.str()), tempFile)) {
            GenerationLog::AddText("Error: could not create " + tempFile);
            // The deferred script work has to be finished on this early exit as well, since
            // context is about to go out of scope.
            context.FinishPendingScript();
            return 0;
        }
    }

    const CString base = RemoveExtension(g.Text(kPageFileName));
    // "home.htm" gives "body_home.inc", or "body_home.html" for type 4, whose content is wrapped
    // as a full HTML page.
    const CString name = "body_" + base + (includeType == kIncludeWebBot ? ".html" : ".inc");
    const CString& scriptFolder = g.Text(kScriptHtmlFolder);
    // This is the path written into the page. It can differ from the folder the file is stored in,
    // and starts from "." when no HTML folder is set.
    const CString reference = JoinPath(scriptFolder.IsEmpty() ? CString(".") : scriptFolder, name, true);
    // A refused or failed include file fails the generation: no page without
    // its menu is written over the old one.
    const int created = OutputCreator::CreateInclude(preview, false, includeType, tempFile,
                                                     JoinPath(includeFolder, name), reference, body);
    // The tree is freed and the script's optimiser waited for before the
    // caller looks at the errors: a script that failed keeps the old page.
    tree.reset();
    context.FinishPendingScript();
    // Covers only the include step. GenerateToPath notices a script that failed through the error
    // count.
    return created;
}

}  // namespace

// The mutex is recursive because locked methods call each other: Generate holds it while
// GenerateToPath takes it again on the same thread.
std::unique_lock<std::recursive_mutex> OutputCreator::StateLock() { return LockGeneratorState(); }

GenerateResult OutputCreator::Generate(bool silent, CMenuProject& project) {
    auto lock = StateLock();
    const CMenuSettings& g = project.menuSettings;
    const CString pagePath = JoinPath(g.Text(kOutputFolder), g.Text(kPageFileName));
    GenerateResult outcome = GenerateResult::Failed;
    try {
        // The return value is dropped on purpose of outcome: a successful dry run returns 0 just
        // as a failure does, and only outcome separates them.
        GenerateToPath(pagePath, false, silent, project, &outcome);
    } catch (const std::exception& error) {
        // The scope guards have removed the temporary files; the editor and
        // the host learn of the failure from the result.
        GenerationLog::AddText(CString(error.what()));
        GenerationLog::AddText("Errors encountered");
        outcome = GenerateResult::Failed;
    }
    return outcome;
}

// Generates the menu and its page and returns non-zero when a page was written to stay. If outcome
// is given it is set to Failed at once, so early returns and exceptions leave it that way, and it
// changes only after a page has been produced.
int OutputCreator::GenerateToPath(const CString& pagePath, bool preview, bool silent,
                                  CMenuProject& project, GenerateResult* outcome) {
    auto lock = StateLock();
    if (outcome) *outcome = GenerateResult::Failed;
    GenerationLog::Mark();
    GenerationLog::AddText("----------Generating----------");

    CMenuSettings& g = project.menuSettings;
    // A preview is never a dry run, whatever the setting says.
    const bool dryRun = !preview && g.Int(kNoOutputFolder) != 0;
    CString dryRunFolder;
    // The dry run leaves nothing behind, whichever way this call ends.
    ScopeExit removeDryRun([&dryRunFolder] {
        // The folder is captured by reference because it is chosen after this guard is set up. It
        // is still empty for a normal run, or if creating it failed with an exception.
        if (dryRunFolder.IsEmpty()) return;
        ReleaseTempFolder(dryRunFolder);
        RemoveFolderTree(dryRunFolder);
    });
    CString target = pagePath;
    if (dryRun) {
        dryRunFolder = CreateUniqueTempFolder(GetSystemTempFolder());
        // Only the file name is kept, so the page lands in the temporary folder and the real path
        // is not touched.
        target = JoinPath(dryRunFolder, GetFileNamePart(pagePath));
    } else {
        CreateFolderPath(GetFolderPart(pagePath));
    }

    CString body;
    // A snapshot to compare with, so that only errors logged during this generation keep the page
    // from being written.
    const int errorsBefore = GenerationLog::ErrorCount();
    // A script, image or include file that could not be written leaves a page
    // that would refer to it: the old page stays instead.
    if (!GenerateMenuInto(preview, silent, project, body, dryRunFolder) ||
        GenerationLog::ErrorCount() != errorsBefore) {
        GenerationLog::AddText("Errors encountered");
        return 0;
    }
    if (!dryRun) GenerationLog::AddText("Creating file: " + pagePath);

    int result = 0;
    const CString& templateText = g.Text(kTemplateText);
    // Three cases: a template with an insertion position of 0 or more receives the menu, a
    // template with a negative position is an error, and without a template a complete page is
    // written.
    if (g.Int(kInsertionPosition) >= 0 && !templateText.IsEmpty()) {
        CString markerBase;
        // The object number is part of the marker, so menus with different numbers get different
        // markers in one template. Number 3 gives "VELMORA-LZP-3-CODE-".
        markerBase.Format("VELMORA-LZP-%d-CODE-", g.Int(kObjectNumber));
        result = InsertIntoTemplate(preview, target, body, markerBase, project);
    } else if (!templateText.IsEmpty()) {
        GenerationLog::AddText(
            "Error: Insertion point for the menu is undefined. In order to set the insertion point, "
            "go to the template window, change 'Item being set' to 'Insertion Point' and click "
            "anywhere within the HTML code.");
    } else {
        result = WritePage(preview, target, body, project);
    }

    // The result becomes 0 even when the dry run worked, so callers that need to know must pass
    // outcome.
    if (dryRun) {
        if (outcome && result) *outcome = GenerateResult::DryRun;
        result = 0;
    } else if (outcome && result) {
        *outcome = GenerateResult::Done;
    }
    GenerationLog::AddText(result ? "Generation completed. " : "Errors encountered");
    return result;
}

// Writes the menu's files to their real folders but no page; the caller gets the page part in body
// and has to place it. Passing an empty folder means this is not a dry run.
int OutputCreator::GenerateMenu(bool preview, bool silent, CMenuProject& project, CString& body) {
    auto lock = StateLock();
    return GenerateMenuInto(preview, silent, project, body, CString());
}

// Generates into the work folder from a copy of the project, without questions about replacing
// files. Settings are changed on the copy only, including whatever normalising does to them.
void OutputCreator::Preview(const CMenuProject& project) {
    // Another thread's preview waits here; a nested one on this thread (while
    // the optimiser pumps messages) finds the flag and returns.
    auto lock = StateLock();
    if (previewRunning) return;
    previewRunning = true;
    GenerationLog::Mark();
    // Created after the lock and therefore run before it is released, so the flag is cleared while
    // still guarded, also when an exception ends the preview.
    ScopeExit done([] {
        GenerationLog::Mark();
        previewRunning = false;
    });

    // The forced values go into copies: the document's records never see them.
    CMenuProject copy;
    copy.menuSettings = project.menuSettings;
    copy.projectSettings = project.projectSettings;
    copy.elements = project.elements;
    copy.lastElementId = project.lastElementId;
    CMenuSettings& g = copy.menuSettings;
    // With type 0 the menu's HTML comes back in body, so the preview page needs no server to
    // resolve an include statement.
    g.Int(kIncludeType) = kIncludeNone;
    // Modes 0 and 1 are kept, and any other value is previewed as 1.
    if (g.Int(kDynamicMode) != 0 && g.Int(kDynamicMode) != 1) g.Int(kDynamicMode) = 1;

    const CString pagePath = JoinPath(GetWorkFolder(), kPreviewPageName);
    CString body;
    // A failed preview leaves the previous page in place.
    if (GenerateMenuInto(true, true, copy, body, CString())) WritePage(true, pagePath, body, copy);
}

// Writes the page around body and returns 1, or 0 after logging the reason. With frames, pagePath
// receives the frameset and body goes to a page of its own beside it.
int OutputCreator::WritePage(bool preview, const CString& pagePath, const CString& body,
                             const CMenuProject& project) {
    const CMenuSettings& g = project.menuSettings;
    // The question is asked only for an existing file in a normal, non-quiet run. With frames it
    // covers the frameset file; the menu page next to it is replaced without a question of its
    // own.
    if (FileExists(pagePath) && !IsQuietMode() && g.Int(kNoOutputFolder) == 0 && !preview &&
        !AskToReplace(pagePath)) {
        GenerationLog::AddText("Error: could not create " + pagePath);
        return 0;
    }

    CString menuPagePath = pagePath;
    // For "home.htm" with frames "menu" and "main" the files are home.htm, home_menu.htm and
    // home_main.htm. The frameset refers to the other two by bare file name, so they have to share
    // its folder.
    if (g.Int(kFrames) != 0) {
        const CString folder = GetFolderPart(pagePath);
        const CString base = RemoveExtension(GetFileNamePart(pagePath));
        const CString& topFrame = g.Text(kTopLevelMenuFrame);
        const CString contentFrame = ContentFrameName(g);
        const CString menuPageName = base + "_" + topFrame + ".htm";
        const CString contentPageName = base + "_" + contentFrame + ".htm";
        menuPagePath = JoinPath(folder, menuPageName);
        const CString contentPagePath = JoinPath(folder, contentPageName);

        GenerationLog::AddText("Creating file: " + menuPagePath);
        CString frameset = "<frameset ";
        // Orientation 1 puts the menu in a left column of 200 pixels, and other values in a top
        // row of 80.
        frameset += g.Int(kOrientation) == 1 ? "cols='200,*'" : "rows='80,*'";
        frameset += ">\n<frame name='" + topFrame + "' src='" + menuPageName + "'>\n";
        frameset += "<frame name='" + contentFrame + "' src='" + contentPageName + "'>\n";
        frameset += "</frameset>\n";
        if (!WriteOrLog(frameset, pagePath)) return 0;
        // The content page is the author's once it exists: never emptied again.
        if (!FileExists(contentPagePath)) {
            GenerationLog::AddText("Creating file: " + contentPagePath);
            if (!WriteOrLog("<html>\n<body>\n</body>\n</html>\n", contentPagePath)) return 0;
        }
    }
    // Without frames menuPagePath is still pagePath, so this one line serves both layouts.
    return WriteOrLog(PageText(body), menuPagePath) ? 1 : 0;
}

// Turns the rendered HTML into what the page will contain. For types 0 and 7 body is the HTML
// itself and no file is written. For the others the HTML goes to includeFile and body becomes a
// statement that refers to it by referencePath. Returns 0 after logging if replacing was refused
// or a step failed.
int OutputCreator::CreateInclude(bool preview, bool noPrompt, int includeType,
                                 const CString& htmlFile, const CString& includeFile,
                                 const CString& referencePath, CString& body) {
    CString html;
    ReadFileToString(htmlFile, html);
    WrapInHtmlBody(includeType, html);
    if (includeType == kIncludeNone || includeType == kIncludeInline) {
        body = html;
        return 1;
    }
    // Quiet mode, noPrompt and a preview each replace an existing file without asking.
    if (FileExists(includeFile) && !IsQuietMode() && !noPrompt && !preview &&
        !AskToReplace(includeFile)) {
        GenerationLog::AddText("Error: Could not create include file: " + includeFile);
        return 0;
    }
    if (!WriteStringToFile(html, includeFile)) {
        GenerationLog::AddText("Error: Could not create include file: " + includeFile);
        return 0;
    }
    // Fails only for a type outside 1 to 6, and by this point the include file has already been
    // written.
    if (!MakeIncludeStatement(includeType, referencePath, body)) {
        GenerationLog::AddText(CString("Internal Error has occured. Please contact us at ") +
                               kSupportAddress + " [OutputCreator/CreateInclude]");
        return 0;
    }
    return 1;
}

// Wraps the path in the include syntax of the chosen server technology; types 2 and 3 share the
// same server-side include form. An unknown type empties text and returns false. A new type needs
// a case here, or CreateInclude will reject it.
bool OutputCreator::MakeIncludeStatement(int includeType, const CString& path, CString& text) {
    const char* before = nullptr;
    const char* after = nullptr;
    switch (includeType) {
        case 1: before = "<?php include (\""; after = "\") ?>\n"; break;
        case 2:
        case 3: before = "<!--#include virtual=\""; after = "\" -->\n"; break;
        case 4: before = "<!--webbot bot=\"Include\" U-Include=\""; after = "\" tag=\"body\"-->\n"; break;
        case 5: before = "<cfinclude template=\""; after = "\">\n"; break;
        case 6: before = "<%@include file=\""; after = "\" %>\n"; break;
        default: text.Empty(); return false;
    }
    text = before + path + after;
    return true;
}

void OutputCreator::WrapInHtmlBody(int includeType, CString& text) {
    // The statement for this type includes the body element of the other file, so the file has to
    // be a page that has one.
    if (includeType == kIncludeWebBot) text = "<html>\n<body>\n" + text + "\n</body></html>\n";
}

// Changes the name of the work subfolder, deleting the old folder first if asked. Deleting has to
// come before the new name is set, because the folder is found through the current name.
void OutputCreator::SetWorkSubfolder(const CString& name, bool removeOld) {
    auto lock = StateLock();
    if (removeOld) {
        try {
            const CString folder = JoinPath(GetSessionTempFolder(), GetWorkSubfolderName());
            if (FileExists(folder)) RemoveFolderTree(folder);
        } catch (const std::exception&) {
            // Nothing to remove without a session folder.
        }
    }
    SetWorkSubfolderName(name);
}

// Goes back to the name "preview" without deleting the folder used until now.
void OutputCreator::ResetWorkSubfolder() {
    auto lock = StateLock();
    SetWorkSubfolderName("preview");
}

// The same constant that Preview joins to the work folder, so callers can find the page it wrote.
CString OutputCreator::GetPreviewPageName() { return kPreviewPageName; }
