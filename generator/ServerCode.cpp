/*
 * Turns a menu tree into the calls that add its entries at run time, written as client-side
 * JavaScript or in a server language picked by the kDynamicMode number. WriteServerHead opens the
 * script block, WriteServerItemCode walks the tree and WriteServerTail closes the block, so they
 * have to run in that order on one stream. In the server modes all three take their wording from
 * the same row of a language table. A second part copies the run-time script through an optimiser
 * in the background, fed by a temporary defines file that must outlive the run.
 */
#include "generator/ServerCode.h"

#include <cstdio>
#include <exception>

#include "document/MenuSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/ChildProcess.h"
#include "generator/ItemArrays.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/ScriptOptimiser.h"
#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

const char kScriptComments[] =
    "// --------------------------\n// Add items to the menu here\n// --------------------------\n";
const char kBasicComments[] =
    "' --------------------------\n' Add items to the menu here\n' --------------------------\n";
const char kSitemapComments[] =
    "// -----------------------------\n// Add items to the sitemap here\n"
    "// -----------------------------\n";

struct Language {
    const char* opener;
    const char* library;
    const char* comments;
    const char* closer;
    // Statement forms.
    const char* declaration;
    const char* statementEnd;
    // Used for item calls; folder calls write plain brackets because their result is assigned. ASP
    // has spaces here, since VBScript takes no brackets around several arguments in a call that
    // stands as a statement.
    const char* callOpen;
    const char* callClose;
    bool menuArgumentForFirst;  // the menu name is passed for m1 too
    bool itemVariables;
    const char* emptyParent;
    LiteralLanguage literal;
};

// Indexed by mode number minus 1, so the order of the rows is fixed: mode 4 reads row 3, the JSP
// one. A further language also needs the ranges in IsServerMode and StatementForms widened.
const Language kLanguages[] = {
    // 1: client-side JavaScript (also what a static menu would get).
    {"", "", kScriptComments, "", "var ", ";", " (", ")", false, false, "null",
     LiteralLanguage::JavaScript},
    // 2: PHP
    {"<?php\n\n", "scripts\\dynmenu.php", kScriptComments, "?>\n\n", "", ";", " (", ")", false,
     false, "null", LiteralLanguage::Php},
    // 3: ASP
    {"<%\n\n", "scripts\\dynmenu.asp", kBasicComments, "%>\n\n", "Dim (var_name)\n", "", " ", " ",
     true, false, "null", LiteralLanguage::VisualBasic},
    // 4: JSP
    {"<%!\n\n", "scripts\\dynmenu.jsp", kSitemapComments, "%>\n\n<%=outCode%>\n\n", "String ", ";",
     " (", ")", true, true, "null", LiteralLanguage::Java},
    // 5: ASP.NET
    {"<%@ Page Language=\"VB\" %>\n<script runat=\"server\" language=\"VB\">\n\n",
     "scripts\\dynmenu.aspx", kBasicComments, "\nResponse.Write (outCode)\n%>\n\n", "Dim ", "",
     " (", ")", true, true, "\"\"", LiteralLanguage::VisualBasic},
    // 6: ColdFusion
    {"<cfscript>\n\n", "scripts\\dynmenu.cfm", kSitemapComments, "</cfscript>\n\n", "", ";", " (",
     ")", true, false, "\"\"", LiteralLanguage::Cfml},
};

int Mode(const CMenuSettings& s) { return s.Int(kDynamicMode); }
bool IsServerMode(int mode) { return mode >= 2 && mode <= 6; }
// Modes outside 1 to 6 write their statements as mode 1 does.
const Language& StatementForms(int mode) {
    return kLanguages[mode >= 1 && mode <= 6 ? mode - 1 : 0];
}

// ASP cannot declare and assign in one statement, so its form holds the placeholder and ends the
// line: "Dim e_1" and a line break, after which the caller writes "e_1=". The other forms have no
// placeholder and are just put in front, giving "var e_1=" in JavaScript.
CString Declaration(const Language& language, const CString& variable) {
    CString declaration = language.declaration;
    declaration.Replace("(var_name)", variable);
    return declaration;
}

void WriteMenuArgument(std::ostream& out, const Language& language, const CString& menuName) {
    if (language.menuArgumentForFirst || menuName != "m1") out << ",\"" << menuName << '"';
}

}  // namespace

// Menu 2 gives "m2e", or "$m2e" in mode 2. Numbers of 1 and below share the root "e".
CString GetServerVariableRoot(const CMenuSettings& s) {
    int number = s.Int(kObjectNumber);
    CString root = "e";
    if (number > 1) root.Format("m%de", number);
    return Mode(s) == 2 ? "$" + root : root;
}

// Leaves the script element and its HTML comment open for WriteServerTail to close. A mode outside
// 1 to 6 gets nothing beyond those opening lines.
void WriteServerHead(const CMenuSettings& s, std::ostream& out, bool wholePage) {
    int mode = Mode(s);
    out << "<script type=\"text/javascript\">\n" << "<!--\n";
    if (mode == 1) {
        out << "\n" << kScriptComments << "\n";
        return;
    }
    if (!IsServerMode(mode)) return;
    const Language& language = kLanguages[mode - 1];
    // PHP guards its library itself, so every menu carries it.
    bool withLibrary = s.Int(kObjectNumber) <= 1 || wholePage || mode == 2;
    if (!withLibrary) {
        // The ASP.NET opener starts a server script element that holds the library's functions.
        // Without the library the page code goes straight into a "<%" block, which is what the
        // closer ends.
        out << (mode == 5 ? "<%\n" : language.opener);
        return;
    }
    out << language.opener;
    CString library;
    ReadFileToString(JoinPath(GetAppFolder(), language.library), library);
    out << library;
    // The library's element ends here and the page code block begins, so that the "%>" of the
    // closer has its partner.
    if (mode == 5) out << "\n</script>\n<%\n";
    out << language.comments << "\n";
}

void WriteServerTail(const CMenuSettings& s, std::ostream& out) {
    int mode = Mode(s);
    // The server block closes before the HTML comment and the script element, in reverse of the
    // order in which the head opened them.
    if (IsServerMode(mode)) out << kLanguages[mode - 1].closer;
    out << "//-->\n" << "</script>\n\n";
}

// Variable names are built from positions alone, so separate passes over the same tree agree on
// them. With root "e" and the children item, folder, item, the folder becomes e_1, and in a
// language with item variables the items become e_1_i1 and e_2_i3. A pass with skip 1 can
// therefore name e_1 as a parent, provided an earlier pass has declared it.
void WriteServerItemCode(std::ostream& out, const CMenuSettings& s, GenerationContext& context,
                         const TreeDescription& folder, const CString& menuName, int skip,
                         int levels, const CString& parentVariable, bool getTopLevel) {
    int mode = Mode(s);
    const Language& language = StatementForms(mode);
    bool server = IsServerMode(mode);
    const char* addTopLevel = server ? "SSAddTopLevelMenu" : "addTopLevelMenu";
    const char* addSubMenu = server ? "SSAddSubMenu" : "addSubMenu";
    const char* addItem = server ? "SSAddMenuItem" : "addMenuItem";
    const char* getTopLevelMenu = server ? "SSGetTopLevelMenu" : "getTopLevelMenu";

    int k = 1;  // folders
    int n = 1;  // every child
    bool isFolder = false;
    TreeDescription::ChildIterator children(folder);
    while (FileDescription* child = children.Next(isFolder)) {
        if (isFolder) {
            CString variable;
            variable.Format("%s_%d", parentVariable.GetString(), k);
            if (skip == 0) {
                out << Declaration(language, variable) << variable << "=";
                if (getTopLevel) {
                    // Fetches an existing top-level menu by its folder number instead of adding
                    // one, so no text, link or attributes are written.
                    out << getTopLevelMenu << "(" << k;
                } else {
                    out << (child->depth > 0 ? addSubMenu : addTopLevel) << "(";
                    WriteItemTextAndLink(out, s, context, *child, language.literal);
                    WriteItemFrame(out, s, context, *child, language.literal);
                    if (child->depth > 0) out << "," << parentVariable;
                    WriteItemAttributes(out, s, context, *child, language.literal);
                }
                WriteMenuArgument(out, language, menuName);
                out << ")" << language.statementEnd << "\n";
            }
            // With levels 2 the children get 1 and the walk stops below them. A limit of 0 or -1
            // is passed on unchanged and never reaches 1, so the whole subtree is walked.
            if (levels != 1)
                WriteServerItemCode(out, s, context, *static_cast<TreeDescription*>(child),
                                    menuName, skip > 0 ? skip - 1 : 0,
                                    levels > 0 ? levels - 1 : levels, variable, getTopLevel);
            ++k;
        } else if (skip == 0 && !getTopLevel) {
            if (language.itemVariables) {
                CString variable;
                variable.Format("%s_%d_i%d", parentVariable.GetString(), k, n);
                out << Declaration(language, variable) << variable << "=";
            }
            out << addItem << language.callOpen;
            WriteItemTextAndLink(out, s, context, *child, language.literal);
            WriteItemFrame(out, s, context, *child, language.literal);
            out << "," << (child->depth > 0 ? parentVariable : CString(language.emptyParent));
            WriteItemAttributes(out, s, context, *child, language.literal);
            WriteMenuArgument(out, language, menuName);
            out << language.callClose << language.statementEnd << "\n";
        }
        // Both counters also advance in levels that are skipped, which keeps the names the same
        // from pass to pass.
        ++n;
    }
}

int CopyMenuScript(const CString& programFolder, const CString& scriptName, bool bitmapPopups,
                   const CMenuSettings& s, GenerationContext& context, CString& errorText) {
    MenuScriptCopy copy;
    copy.Start(programFolder, scriptName, bitmapPopups, s, context);
    return copy.Finish(errorText);
}

MenuScriptCopy::MenuScriptCopy() : run_(std::make_unique<BackgroundRun>()) {}

// The run goes first, because the optimiser may still be reading the defines file that is removed
// next.
MenuScriptCopy::~MenuScriptCopy() {
    run_.reset();
    RemoveDefines();
}

// Clearing the path makes a second call do nothing, as happens when the destructor runs after
// Finish.
void MenuScriptCopy::RemoveDefines() {
    if (!definesFile_.IsEmpty()) std::remove(SystemPath(definesFile_).c_str());
    definesFile_.Empty();
}

void MenuScriptCopy::Start(const CString& programFolder, const CString& scriptName, bool bitmapPopups,
                           const CMenuSettings& s, GenerationContext& context) {
    scriptName_ = scriptName;
    source_ = JoinPath(programFolder, "scripts\\" + scriptName);
    CString folder = GetScriptUploadFolder(context, s);
    CreateFolderPath(folder);
    target_ = JoinPath(folder, scriptName);
    GenerationLog::AddText("Saving JavaScript file: " + target_);

    try {
        definesFile_ = GetTempFilePath();
    } catch (const std::exception&) {
        // No temporary file: the same as a defines file that cannot be written.
    }
    CString defines;
    WriteMenuDefines(s.Int(kOptimizeScripts), bitmapPopups, s, context, defines);
    // An empty path means that no temporary name could be had. The optimiser is not started then,
    // and Finish reports the failure without trying a plain copy.
    if (definesFile_.IsEmpty() || !WriteTempFile(defines, definesFile_)) {
        failed_ = true;
        return;
    }
    // Not started counts as a failed run: Finish falls back to the copy.
    StartOptimizerIn(*run_, programFolder, source_, definesFile_, target_);
    started_ = true;
}

// Sets errorText on failure only. Without a Start before it, neither flag is set and the result is
// 0.
int MenuScriptCopy::Finish(CString& errorText) {
    int result = 0;
    if (failed_) {
        result = 1;
    } else if (started_) {
        // Waiting comes before FinishScriptCopy and RemoveDefines, as both deal with files the
        // optimiser may still be using.
        const bool optimized = run_->Wait(true) == 0;
        if (FinishScriptCopy(optimized, source_, target_, scriptName_) == ScriptCopyResult::Failed)
            result = 1;  // logged by FinishScriptCopy
    }
    RemoveDefines();
    if (result == 1) {
        errorText = scriptName_;
        GenerationLog::AddText("Error: could not copy script file(s): " + scriptName_);
    }
    return result;
}
