// Writers tool commands of the top-level bar and the item templates
// (generator/tests/tool-commands/bar.md).
#include <stdexcept>
#include <string>
#include <vector>

#include "document/ProjectSettings.h"
#include "generator/ItemTemplates.h"
#include "generator/TopLevelBar.h"
#include "generator/base/Utils.h"
#include "generator/tools/WritersCommands.h"

namespace {

// Four commands print the top-level bar or the item and bar templates of the project parsed from
// the input. The registrations at the end tie each command word and its usage text to a handler. A
// handler checks its argument count, turns the words into values and passes the project's settings
// and context to a writer that prints to the given stream. Since args[0] is the command word
// itself, a command that takes one argument needs a vector of two.
void Need(const std::vector<std::string>& args, size_t count) {
    if (args.size() != count + 1) throw WritersUsageError(args[0] + ": wrong number of arguments");
}

// 0 or 1, or the kinds 0 to 2.
int Choice(const std::string& text, int last) {
    // The length is tested first, so an empty word or "12" is refused before its first character
    // counts. With last 2, "2" gives 2 and "3" throws; last must stay a single digit for the bound
    // to hold.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '0' + last) return text[0] - '0';
    throw WritersUsageError("expected a number from 0 to " + std::to_string(last) + ": " + text);
}

void Bar(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    if (args.size() > 2) throw WritersUsageError("bar: wrong number of arguments");
    if (args.size() == 2) {
        // Set before the writer runs, because the writer gets the folder only through the context;
        // without OUTDIR the context keeps the value it had.
        p.context.outputFolder = CString(args[1]);
        if (!CreateFolderPath(p.context.outputFolder))
            throw std::runtime_error("unable to create \"" + args[1] + "\"");
    }
    CProjectSettings project;
    WriteTopLevelMenuHtml(out, p.settings, project, p.context, *p.root, GetAppFolder());
}

void Templates(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    Need(args, 0);
    WriteItemTemplates(out, p.settings, p.context, p.MenuName());
}

void Template(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    Need(args, 1);
    out << MakeItemTemplate(Choice(args[1], 2), p.settings, p.context, p.MenuName());
}

void BarTemplate(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    Need(args, 1);
    out << MakeBarTemplate(Choice(args[1], 1) == 1, p.settings, p.context, p.MenuName());
}

const WritersCommandRegistration kBar("bar", "bar [OUTDIR]", Bar);
const WritersCommandRegistration kTemplates("templates", "templates", Templates);
const WritersCommandRegistration kTemplate("template", "template KIND", Template);
const WritersCommandRegistration kBarTemplate("bartemplate", "bartemplate HEAD", BarTemplate);

}  // namespace
