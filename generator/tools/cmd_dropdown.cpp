// Writers tool commands of the drop-down menu's configuration object and script
// part (generator/tests/tool-commands/dropdown.md).
#include <stdexcept>
#include <string>
#include <vector>

#include "document/ProjectSettings.h"
#include "generator/DropDownWriter.h"
#include "generator/MenuConfiguration.h"
#include "generator/MenuTree.h"
#include "generator/base/Utils.h"
#include "generator/tools/WritersCommands.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

// Two commands print the drop-down menu's configuration object and its script part. Both check the
// argument count by hand because some of their arguments are optional, and convert words to
// numbers or flags before a writer is called, so a bad word ends the command with a usage error
// and no output.
bool Flag(const std::string& text) {
    if (text == "0" || text == "1") return text == "1";
    throw WritersUsageError("expected 0 or 1: " + text);
}

int Levels(const std::string& text) { return WritersNumber(text, "expected a level count: "); }

void Config(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 1 && args.size() != 2 && args.size() != 5)
        throw WritersUsageError("config: wrong number of arguments");
    int levels = GetTreeDepth(*p.root, 0);
    // The cap applies only to the depth taken from the tree: a tree of depth 12 gives 9, while
    // "config 12" passes 12 on unchanged.
    if (levels > 9) levels = 9;
    if (args.size() > 1) levels = Levels(args[1]);
    // Five words are the command, LEVELS and the three flags. The flags come together or not at
    // all, and testing full first keeps args[2] to args[4] from being read when they are absent.
    const bool full = args.size() == 5;
    WriteMenuConfiguration(out, p.settings, p.context, p.MenuName(),
                           RemoveExtension(p.settings.Text(kPageFileName)), levels, full && Flag(args[2]),
                           full && Flag(args[3]), full && Flag(args[4]));
}

void DropDown(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() != 2 && args.size() != 3)
        throw WritersUsageError("dropdown: wrong number of arguments");
    p.context.outputFolder = CString(args[1]);
    if (!CreateFolderPath(p.context.outputFolder))
        throw std::runtime_error("unable to create \"" + args[1] + "\"");
    // The override has to be in place before the script is written.
    if (args.size() == 3) SetGraphicsFolderOverride(CString(args[2]));
    CProjectSettings project;
    CString scriptNames;
    WriteMenuScript(out, p.settings, project, p.context, *p.root, GetAppFolder(), scriptNames, true);
}

const WritersCommandRegistration kConfig(
    "config", "config [LEVELS [BITMAPBACKGROUNDS IMAGETOPLEVEL BITMAPPOPUPS]]", Config);
const WritersCommandRegistration kDropDown("dropdown", "dropdown OUTDIR [GRAPHICS]", DropDown);

}  // namespace
