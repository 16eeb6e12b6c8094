// generator_writers_tool: runs one menu writer on a project described in text
// and prints what it wrote (format and commands: generator/tests/WRITERS_TOOL.md).
// Exit status: 0 done, 1 bad use or bad input.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/ItemArrays.h"
#include "generator/ServerCode.h"
#include "generator/tools/WritersCommands.h"
#include "generator/tools/WritersInput.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

namespace {

using UsageError = WritersUsageError;

// Reads a project description from a file or standard input, applies it to a WritersProject and
// runs one command on it. Run compares the command word with the built-in names and then asks the
// registered commands. Output is collected in memory and reaches stdout only when the whole
// command has succeeded, while errors and the usage text go to stderr. The usage function returns
// 1 so that main can return its result as the exit status.
int Usage() {
    std::cerr << "usage: generator_writers_tool INPUT COMMAND [ARGUMENTS...]\n"
                 "commands: defines | bitmap | border | barstyle [EXTRA]\n"
                 "  | fontstyle LEVEL VARIANT COLOURONLY EXPLICITNORMAL | css [BGFLAG SKINFLAG]\n"
                 "  | attr | extracolor NUMBER HIGHLIGHT | arrays | items\n"
                 "  | icon PATH CLASS TRAILING MINWIDTH | arrow STYLE VERTICAL | sounds | noscript\n"
                 "  | preload ID FILE | head [whole] | tail\n"
                 "  | itemcode SKIP LEVELS PARENT GETTOP | server [whole]\n"
              << WritersCommandUsages();
    return 1;
}

int Number(const std::string& text) { return WritersNumber(text); }

// Walks the tree depth first and prints one entry per item: text and link, frame, attributes, then
// a line end. A folder's own entry comes before those of its children.
void WriteEntries(std::ostream& out, WritersProject& p, const TreeDescription& folder) {
    bool isFolder = false;
    TreeDescription::ChildIterator children(folder);
    while (FileDescription* child = children.Next(isFolder)) {
        WriteItemTextAndLink(out, p.settings, p.context, *child);
        WriteItemFrame(out, p.settings, p.context, *child);
        WriteItemAttributes(out, p.settings, p.context, *child);
        out << "\n";
        if (isFolder) WriteEntries(out, p, *static_cast<TreeDescription*>(child));
    }
}

// Looks for an optional last word "whole"; count is the size without it, command word included.
// With count 1, "head" gives false, "head whole" gives true and "head x" throws.
bool Whole(const std::vector<std::string>& args, size_t count) {
    if (args.size() == count + 1 && args[count] == "whole") return true;
    if (args.size() != count) throw UsageError("unexpected arguments");
    return false;
}

void Run(WritersProject& p, const std::vector<std::string>& args, std::ostream& out) {
    const std::string& command = args[0];
    // Counts the arguments after the command word, so need(0) wants a vector of one.
    auto need = [&](size_t count) {
        if (args.size() != count + 1) throw UsageError(command + ": wrong number of arguments");
    };
    CMenuSettings& s = p.settings;
    CString menuName = p.MenuName();
    if (command == "defines") {
        need(0);
        CString defines;
        WriteMenuDefines(s.Int(kOptimizeScripts), HasBitmapPopups(s, p.context.Skin(s)), s, p.context,
                         defines);
        out << defines;
    } else if (command == "bitmap") {
        need(0);
        const SkinFile& skin = p.context.Skin(s);
        out << "popups " << HasBitmapPopups(s, skin) << "\ntoplevelmode " << GetBitmapTopLevelMode(s, skin)
            << "\ntoplevelitems " << HasBitmapTopLevelItems(s, skin) << "\n";
    } else if (command == "border") {
        need(0);
        // Given start values so that the line below prints defined values whatever the call sets.
        int width = 0;
        CString colour;
        bool border = GetTopLevelBorder(s, width, colour);
        out << border << " " << width << " " << colour << "\n";
    } else if (command == "barstyle") {
        if (args.size() > 2) throw UsageError("barstyle: too many arguments");
        // Held in a named string because the pointer passed below must stay valid during the call.
        std::string extra = args.size() == 2 ? WritersInput::Unescape(args[1]) : std::string();
        // A null pointer stands for no EXTRA at all, which keeps that apart from an EXTRA given as
        // an empty word.
        WriteBarStyleAttribute(s, out, args.size() == 2 ? extra.c_str() : nullptr);
    } else if (command == "fontstyle") {
        need(4);
        // The writer takes VARIANT before LEVEL, the reverse of the command line, hence args[2]
        // ahead of args[1].
        WriteFontStyle(s, out, Number(args[2]) != 0, Number(args[1]), Number(args[3]) != 0,
                       Number(args[4]) != 0);
    } else if (command == "css") {
        if (args.size() != 1 && args.size() != 3) throw UsageError("css: 0 or 2 flags");
        // Without flags both values are false; the size test also keeps the missing arguments from
        // being read.
        bool background = args.size() == 3 && Number(args[1]) != 0;
        bool skin = args.size() == 3 && Number(args[2]) != 0;
        WriteTopLevelCss(out, s, background, skin);
    } else if (command == "attr") {
        need(0);
        WriteMenuAttributes(s, out, menuName);
    } else if (command == "extracolor") {
        need(2);
        out << GetExtraColor(s, Number(args[1]), Number(args[2]) != 0) << "\n";
    } else if (command == "arrays") {
        need(0);
        // Counts only the top-level folders, starting at 1: for item, folder, item, folder the two
        // folders get 1 and 2.
        int number = 0;
        bool isFolder = false;
        TreeDescription::ChildIterator children(*p.root);
        while (FileDescription* child = children.Next(isFolder))
            if (isFolder)
                WritePopupArrays(out, s, p.context, *static_cast<TreeDescription*>(child),
                                 menuName, ++number, CString());
    } else if (command == "items") {
        need(0);
        WriteEntries(out, p, *p.root);
    } else if (command == "icon") {
        need(4);
        std::string path = WritersInput::Unescape(args[1]);
        // A CLASS of "-" is passed as a null pointer, since the arguments go by position and one
        // in the middle cannot be left out.
        WriteIconImage(path.c_str(), p.context, s, out, args[2] == "-" ? nullptr : args[2].c_str(),
                       Number(args[3]) != 0, Number(args[4]));
    } else if (command == "arrow") {
        need(2);
        out << GetArrowImageName(Number(args[1]), Number(args[2]) != 0) << "\n";
    } else if (command == "sounds") {
        need(0);
        WriteSoundEmbeds(s, p.context, out);
    } else if (command == "noscript") {
        need(0);
        WriteNoscriptLinks(*p.root, out);
    } else if (command == "preload") {
        need(2);
        WriteImagePreload(out, args[1].c_str(), args[2].c_str());
    } else if (command == "head") {
        WriteServerHead(s, out, Whole(args, 1));
    } else if (command == "tail") {
        need(0);
        WriteServerTail(s, out);
    } else if (command == "itemcode") {
        need(4);
        WriteServerItemCode(out, s, p.context, *p.root, menuName, Number(args[1]),
                            Number(args[2]), args[3].c_str(), Number(args[4]) != 0);
    } else if (command == "server") {
        // Joins the steps that head, itemcode and tail run singly. The item code is written in two
        // passes, first with SKIP 0 and LEVELS 1, then with SKIP 1 and LEVELS -1, and both must
        // stand between head and tail.
        bool whole = Whole(args, 1);
        CString root = GetServerVariableRoot(s);
        WriteServerHead(s, out, whole);
        WriteServerItemCode(out, s, p.context, *p.root, menuName, 0, 1, root, false);
        WriteServerItemCode(out, s, p.context, *p.root, menuName, 1, -1, root, false);
        WriteServerTail(s, out);
    } else if (WritersCommand extra = FindWritersCommand(command)) {
        // Reached only when no built-in name matched, so a registered command that shares a
        // built-in's name would not run.
        extra(p, args, out);
    } else {
        throw UsageError("unknown command " + command);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return Usage();
    std::string input = argv[1];
    // Starts at the command word, which is why args[0] is the command in every handler.
    std::vector<std::string> args(argv + 2, argv + argc);
    try {
        std::stringstream text;
        std::string baseFolder;
        if (input == "-") {
            // The base folder stays empty here, as standard input has no path to take it from.
            text << std::cin.rdbuf();
        } else {
            std::ifstream file(input, std::ios::binary);
            if (!file) {
                std::cerr << "unable to read \"" << input << "\"\n";
                return 1;
            }
            text << file.rdbuf();
            size_t slash = input.rfind('/');
            // The folder is the path up to the last slash: "a/b.txt" gives "a", and "b.txt" gives
            // ".".
            baseFolder = slash == std::string::npos ? "." : input.substr(0, slash);
        }
        WritersProject project;
        WritersInput::Apply(project, text.str(), baseFolder);
        // If the command throws halfway, this buffer is dropped and no partial output is printed.
        std::ostringstream out;
        Run(project, args, out);
        std::cout << out.str();
        std::cout.flush();
        // The flush comes first so that a failed write shows in the stream's state and gives exit
        // status 1.
        return std::cout ? 0 : 1;
    } catch (const UsageError& error) {
        // Handlers are tried in order, so a usage error is caught here and adds the usage text;
        // the general handler below prints the message alone.
        std::cerr << error.what() << "\n";
        return Usage();
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        return 1;
    }
}
