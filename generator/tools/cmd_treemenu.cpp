// Writers tool commands of the tree menu writer (generator/tests/tool-commands/treemenu.md).
#include <string>
#include <vector>

#include "generator/TreeMenuScript.h"
#include "generator/TreeMenuWriter.h"
#include "generator/tools/WritersCommands.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Four commands print the tree menu, its settings script, its style sheet and its defines, each by
// one call to a tree menu writer with the project's tree or settings. Three of the writers take
// the output stream; the defines are collected in a string first, which Put then sends by its
// length, so a null character inside would not cut it short.
void Put(std::ostream& out, const CString& text) { out.write(text.GetString(), text.GetLength()); }

void NoArguments(const std::vector<std::string>& args) {
    // The command word counts as an element, so a size of 1 means that nothing followed it.
    if (args.size() != 1) throw WritersUsageError(args[0] + ": no arguments expected");
}

void TreeMenu(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2) throw WritersUsageError("treemenu: one output folder expected");
    // Only the path is stored here; the handler itself does not create the folder.
    p.context.outputFolder = args[1].c_str();
    CString scripts;
    WriteTreeMenu(out, *p.root, p.context, p.settings, scripts);
}

void TreeSettings(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    NoArguments(args);
    WriteTreeSettingsScript(p.context, p.settings, out, *p.root);
}

void TreeCss(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    NoArguments(args);
    WriteTreeCss(out, p.settings, *p.root);
}

void TreeDefines(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    NoArguments(args);
    CString defines;
    WriteTreeDefines(p.settings.Int(kOptimizeScripts), p.settings, defines);
    Put(out, defines);
}

const WritersCommandRegistration treeMenu("treemenu", "treemenu OUTDIR", TreeMenu);
const WritersCommandRegistration treeSettings("treesettings", "treesettings", TreeSettings);
const WritersCommandRegistration treeCss("treecss", "treecss", TreeCss);
const WritersCommandRegistration treeDefines("treedefines", "treedefines", TreeDefines);

}  // namespace
