/*
 * Writes the scripted half of a tree menu and copies the files it needs. WriteTreeSettingsScript
 * emits JavaScript variables, the tag that loads the run-time script, and the rules from
 * WriteTreeCss, all inside one script element. CopyTreeScript hands the result of WriteTreeDefines
 * to the optimiser through a temporary file. Both copiers create their target folder first and
 * report failures through ReportCopyFailure. Settings are only read here, so kDynamicTreeUpdate
 * must have its final value before the first call.
 */
#include "generator/TreeMenuScript.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "document/MenuSettings.h"
#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/ScriptOptimiser.h"
#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/win32/MessageBox.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

constexpr int kTreeImageCount = 5;
// The script tag in WriteTreeSettingsScript and the list entry in WriteTreeMenu spell this name
// out again, so all three must change together.
const char kTreeScript[] = "tree_dom.js";
// The caption the script and image copiers give their error boxes.
const char kCopyErrorCaption[] = "Quorbin";

const char kRulePrefix[] = "document.write (\"";
const char kRuleSuffix[] = "\");";

// The page "menu.html" gives "menu", the stem of image names such as "menui0.gif"; the tree writer
// derives the same stem for its markup.
CString BaseName(const CMenuSettings& s) { return RemoveExtension(s.Text(kPageFileName)); }

// The frame's location as the run-time script reaches it from the tree.
CString SyncLocation(const CMenuSettings& s) {
    if (s.Int(kFrames) != 0) return "parent.frames['" + s.Text(kPopupMenuFrame) + "'].location";
    return "document.location";
}

// "R" for level 0, "C0", "C1", ... below.
CString LevelClass(int level) {
    // Below the top the class number lags the level by one, so level 2 is "C1".
    if (level == 0) return "R";
    CString name;
    name.Format("C%i", level - 1);
    return name;
}

// The rule goes into a double-quoted literal unescaped, so it must hold no double quote, backslash
// or line break.
void Rule(std::ostream& output, const CString& rule, bool lineBreak = true) {
    output << kRulePrefix << rule << kRuleSuffix;
    if (lineBreak) output << "\n";
}

CString FontStyle(const CMenuSettings& s, bool variant, int level) {
    std::ostringstream text;
    WriteFontStyle(s, text, variant, level, false, false);
    return text.str().c_str();
}

const char* AlignmentWord(int alignment) {
    // The two numberings order the words differently: 1 is right but 101 is center. An unknown
    // value leaves text-align without a word, which browsers ignore.
    switch (alignment) {
        case 0:
        case 101: return "center";
        case 1:
        case 102: return "right";
        case 2:
        case 100: return "left";
        default: return "";
    }
}

// The result ends in a semicolon, so the caller can append display:none directly.
CString LevelStyle(const CMenuSettings& s, int level) {
    const bool top = level == 0;
    CString style;
    style.Format("padding:%dpx", s.Int(top ? kVerticalPadding : kPopupPadding));
    if (s.Int(top ? kTopLevelSeparators : kPopupSeparators) != 0) {
        int width = 0;
        CString colour;
        // Separators below the top use the top-level border's colour too, one pixel thick whatever
        // width comes back. Without a border, a one-pixel gap replaces the line.
        if (GetTopLevelBorder(s, width, colour))
            style += ";border-bottom:1px solid " + colour;
        else
            style += ";margin-bottom:1px";
    }
    const CString& background = s.Text(top ? kTopLevelBackground : kPopupBackground);
    if (!background.IsEmpty()) style += ";background-color:" + background;
    style += CString(";text-align:") + AlignmentWord(s.Int(top ? kTopLevelAlignment : kPopupAlignment)) +
             ";";
    // The later padding-left overrides the left side of the padding above. An offset of 15 and a
    // vertical padding of 4 give level 2 an indent of 30 and padding-left:34px. Level 0 gets no
    // indent.
    const int indent = std::atoi(s.Text(kLevelOffset)) * level;
    if (indent > 0) style.AppendFormat("padding-left:%dpx;", s.Int(kVerticalPadding) + indent);
    return style;
}

// A failure of one of the copiers: the context learns of it and the user sees
// it, unless the run is silent.
void ReportCopyFailure(GenerationContext& context, const CString& text) {
    GenerationLog::AddText(text);
    // A silent run ends here with only the log entry. Quiet mode drops just the message box, and
    // image failures raise the same flag as script failures.
    if (context.silent) return;
    context.scriptCopyFailed = true;
    if (!IsQuietMode()) ShowMessageBox(nullptr, text, kCopyErrorCaption, MB_OK | MB_ICONERROR);
}

// The file a tree image name stands for, empty when it is refused: a plain
// name is one of the program's stock images; a name with a folder part must
// lie in the program's graphics folder or in the graphics folder in use, so
// that a project cannot copy other files into the site.
CString TreeImageSource(const CString& name) {
    const CString stock = JoinPath(GetAppFolder(), "graphics");
    if (name.FindOneOf("/\\") < 0) return JoinPath(stock, name);
    if (IsInsideFolder(name, stock) || IsInsideFolder(name, GetGraphicsFolder())) return name;
    // CopyTreeImages takes an empty result as a failure and lists the refused name.
    return CString();
}

}  // namespace

void WriteTreeSettingsScript(GenerationContext& context, const CMenuSettings& s,
                             std::ostream& output, const TreeDescription& root) {
    const CString base = BaseName(s);
    output << "\n<script type=\"text/javascript\">\n<!--\n";
    output << "var ver='" << "4.0.3" << "';\n";
    output << "var n03=" << s.Int(kDynamicTreeUpdate) << ";\n";
    output << "var dynPref='" << EscapeJsLiteral(base) << "';\n";
    // A setting of 3 is sent as 2, the same reduced value WriteTreeFolder compares levels with
    // when it picks an image.
    output << "var n04 = " << s.Int(kHideAboveLevel) - 1 << " ;\n";
    output << "document.n05 = " << (s.Int(kFolderNameToggles) != 0 ? 1 : 0) << ";\n";
    output << "var imf = \"" << EscapeJsString(GetImageHtmlFolder(context, s)) << "\" ;\n";
    // Only images 0 to 3 get variables; WriteTreeItem writes image 4 straight into the markup.
    for (int n = 0; n < 4; ++n)
        output << "var imf" << n << " = imf+\"/" << EscapeJsString(base) << "i" << n << ".gif\";\n";
    output << "var syncEl = null;\n";
    output << "var singleFolder = " << (s.Int(kSingleFolder) != 0 ? "true" : "false") << ";\n";
    int autoSync = 0;
    // With frames the value is 2, which makes doAutoSync schedule itself again every two seconds,
    // since the other frame can change page while the tree stays loaded.
    if (s.Int(kSyncMode) == 1) autoSync = s.Int(kFrames) != 0 ? 2 : 1;
    output << "var autoSync = " << autoSync << ";\n";
    output << "var syncBgColor='" << s.Text(kSyncBackground) << "';\n";
    output << "var syncTxColor='" << s.Text(kTopLevelHighlightTextColour) << "';\n";
    output << "function doAutoSync(){if(autoSync==2)setTimeout(\"doAutoSync()\",2000);"
              "if(autoSync)synchronize("
           << SyncLocation(s) << ");}\n";
    const bool folderImages =
        !s.Text(kOpenFolderImage).IsEmpty() && !s.Text(kClosedFolderImage).IsEmpty();
    output << "var n02 = " << (folderImages ? "true ;\n" : "false ;\n");
    output << "var nDays = " << (s.Int(kRememberFolders) != 0 ? "30" : "0") << " ;\n";
    // The path is escaped for the HTML attribute first and for the JavaScript string second,
    // because the browser undoes them in the opposite order. Splitting the closing tag keeps the
    // HTML parser from ending the surrounding script element there.
    output << "document.write(\"<\"+\"script language='JavaScript1.2' src='"
           << EscapeJsString(AttributeValue(GetScriptHtmlFolder(context, s)))
           << "/tree_dom.js'><\"+\"/\"+\"script>\");\n";
    output << "document.write(\"<\"+\"style type='text/css'>\");\n";
    WriteTreeCss(output, s, root);
    output << "document.write(\"</\"+\"style>\");\n";
    output << "\n//-->\n" << "</script>\n";
}

void WriteTreeCss(std::ostream& output, const CMenuSettings& s, const TreeDescription& root) {
    const int depth = GetTreeDepth(root, 0);
    const bool visited = s.Int(kVisitedLinkSwitch) != 0 && !s.Text(kVisitedLinkColour).IsEmpty();
    const CString visitedColour = s.Text(kVisitedLinkColour);
    const bool bold = s.Int(kBoldSelected) != 0;

    for (int level = 0; level <= depth; ++level) {
        CString L;
        L.Format("%d", level);
        const CString cls = LevelClass(level);
        // A value of 1 underlines on hover only, 2 leaves the browser's own underline in place,
        // and other values remove it.
        const int underline = s.Int(level == 0 ? kTopLevelUnderline : kPopupUnderline);
        // WriteTreeFolder writes folder links only while names do not toggle, so the rule would
        // otherwise match nothing.
        if (visited && s.Int(kFolderNameToggles) == 0)
            Rule(output, ".QBLP" + L + ":visited {color:" + visitedColour + "}");
        if (underline == 1 || bold)
            Rule(output, ".QBLP" + L + ":hover {" +
                             (underline == 1 ? "text-decoration:underline;" : "") +
                             (bold ? "font-weight:bold" : "") + "}");
        if (visited) Rule(output, ".QBL" + cls + ":visited {color:" + visitedColour + "}");
        if (underline == 1) Rule(output, ".QBL" + cls + ":hover {text-decoration:underline}");
        Rule(output, ".QBL" + cls + ",.QB" + cls + " {" + FontStyle(s, false, level) + "}");
        // Glued to the next statement without a line break.
        if (underline != 2) Rule(output, ".QBLP" + L + ",.QBL" + cls + " {text-decoration:none}", false);
        Rule(output, ".QBP" + L + ",.QBLP" + L + " {" + FontStyle(s, true, level) + "}");
    }

    Rule(output, ".tbl {width:'100%'}");
    const int iconWidth = s.Int(kIconColumnWidth);
    // A width of 20 gives a 4px margin; 16 or less writes no rule, so the margin is never zero or
    // negative.
    if (iconWidth >= 17) {
        CString rule;
        rule.Format(".im{margin-left:%dpx}", iconWidth - 16);
        Rule(output, rule);
    }

    for (int level = 0; level <= depth; ++level) {
        // With kHideAboveLevel at 2, levels 0 and 1 show and level 2 is hidden. When folders are
        // remembered, no level is hidden by the CSS.
        const bool hidden = s.Int(kRememberFolders) == 0 && level >= s.Int(kHideAboveLevel);
        const CString style = LevelStyle(s, level);
        const char* display = hidden ? "display:none" : "";
        CString L;
        L.Format("%d", level);
        Rule(output, ".QBP" + L + "{" + style + display + "}");
        Rule(output, ".QB" + LevelClass(level) + "{" + style + ";" + display + "}");
    }
}

void WriteTreeDefines(int optimize, const CMenuSettings& s, CString& defines) {
    // At 0 every TREE_ feature is defined, even both sides of dynamic update; otherwise exactly
    // one of that pair is. Keep-visible and sounds follow their settings in either case.
    const bool all = optimize == 0;
    defines = "#define MENU\n";
    if (s.Int(kKeepVisible) != 0) defines += "#define MENU_KEEP_VISIBLE\n";
    if (!s.Text(kHoverSound).IsEmpty() || !s.Text(kClickSound).IsEmpty() ||
        !s.Text(kFolderSound).IsEmpty())
        defines += "#define PLAY_SOUNDS\n";
    if (all || s.Int(kSyncMode) != 0) defines += "#define TREE_SYNCHRONIZATION\n";
    if (all || s.Int(kDynamicTreeUpdate) != 0) defines += "#define TREE_DYNAMIC_UPDATE\n";
    if (all || s.Int(kDynamicTreeUpdate) == 0) defines += "#define TREE_NO_DYNAMIC_UPDATE\n";
    if (all || s.Int(kSingleFolder) != 0) defines += "#define TREE_SINGLE_FOLDER\n";
    if (all || s.Int(kRememberFolders) != 0) defines += "#define TREE_COOKIES\n";
}

bool CopyTreeScript(GenerationContext& context, const CMenuSettings& s) {
    const CString program = GetAppFolder();
    const CString source = JoinPath(program, CString("scripts\\") + kTreeScript);
    const CString folder = GetScriptUploadFolder(context, s);
    CreateFolderPath(folder);
    const CString target = JoinPath(folder, kTreeScript);

    CString definesFile;
    try {
        definesFile = GetTempFilePath();
    } catch (const std::exception&) {
        // No temporary file: the same as a defines file that cannot be written.
    }
    CString defines;
    WriteTreeDefines(s.Int(kOptimizeScripts), s, defines);
    bool copied = false;
    // Without a written defines file the optimiser is not run and the failure is reported below.
    if (!definesFile.IsEmpty() && WriteTempFile(defines, definesFile))
        copied = OptimizeScript(program, source, definesFile, target, kTreeScript) !=
                 ScriptCopyResult::Failed;
    if (!definesFile.IsEmpty()) std::remove(SystemPath(definesFile).c_str());
    if (!copied) ReportCopyFailure(context, CString("Error: could not copy script file(s): ") + kTreeScript);
    return copied;
}

bool CopyTreeImages(GenerationContext& context, const CMenuSettings& s) {
    const CString folder = GetImageUploadFolder(context, s);
    CreateFolderPath(folder);
    const CString base = BaseName(s);
    StrList failed;
    for (int n = 0; n < kTreeImageCount; ++n) {
        // The image keys must lie four apart from kExpandImage on, or this would read other
        // settings. An unset image is skipped without counting as a failure.
        const CString& name = s.Text(kExpandImage + 4 * n);
        if (name.IsEmpty()) continue;
        CString target;
        target.Format("%si%d.gif", base.GetString(), n);
        const CString source = TreeImageSource(name);
        // The loop goes on after a failure, so that one message can name all the failed images.
        if (source.IsEmpty() || !CopyFileOverwrite(source, JoinPath(folder, target)))
            failed.AddTail(name);
    }
    // Copied whatever the settings, because WriteSpacerImage refers to this file.
    if (!CopyFileOverwrite(JoinPath(GetAppFolder(), "graphics\\empty.gif"),
                           JoinPath(folder, "empty.gif")))
        failed.AddTail("empty.gif");
    if (failed.IsEmpty()) return true;
    ReportCopyFailure(context, "Error: could not copy bimap file(s): " + JoinStringList(failed, ','));
    return false;
}
