#pragma once
// The script optimiser: keeps or drops the conditional blocks of a run-time
// script and removes the directive lines.
//
// Directives are script comments, alone on their line, so an unprocessed
// script still runs: "//#ifdef NAME", "//#ifndef NAME", "//#else", "//#endif".
// Defines files hold "#define NAME" and "#alldef" lines (blank lines allowed);
// the global file may also hold "#cut". Several menus share one run-time script
// in a folder, so by default every block is kept; blocks whose condition fails
// are dropped only with "#cut", and never with "#alldef" (optimising off).
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace trindle {

enum ExitCode : int {
    kOk = 0,
    kBadArguments = 2,
    kCannotRead = 3,
    kBadDefines = 4,
    kBadDirectives = 5,
    kCannotWrite = 6,
};

struct Defines {
    std::set<std::string> names;
    bool all = false;  // "#alldef": no optimising, every block stays
    bool cut = false;  // "#cut": drop the blocks whose condition fails
    bool IsDefined(const std::string& name) const { return names.count(name) != 0; }
    bool Cuts() const { return cut && !all; }
};

// Adds the lines of a defines text; `global` allows "#cut". False with a
// message naming the line for anything else.
bool ReadDefines(const std::string& text, bool global, Defines& defines, std::string& error);

// The script without its directive lines (and, with "#cut", without the blocks
// whose condition fails). Bytes and line ends stay as they are. False with a
// message for an unbalanced or malformed directive.
bool ProcessScript(const std::string& script, const Defines& defines, std::string& output,
                   std::string& error);
// The lines of a script one after another, for a script that arrives in
// pieces: what ProcessScript decides for each line.
class LineFilter {
public:
    explicit LineFilter(const Defines& defines) : defines_(defines) {}
    // Whether `line` (with its line end, if any) stays; false with a message
    // naming the line for a bad directive.
    bool Keep(std::string_view line, bool& keep, std::string& error);
    // After the last line: false with a message when a block is still open.
    bool End(std::string& error) const;

private:
    struct Block {
        bool condition;   // the condition of the branch being read
        bool outerKept;   // the enclosing blocks keep their text
        bool seenElse;
        std::size_t line;  // where it opened, for messages
    };
    const Defines& defines_;
    std::vector<Block> open_;
    std::size_t number_ = 0;
};

// The same as the parts of the script that stay, in order: views into the
// script, kept lines that follow each other joined into one part.
bool KeptParts(std::string_view script, const Defines& defines, std::vector<std::string_view>& parts,
               std::string& error);

// The program: Trindle -x OUT DEFINES GLOBAL IN. The output file is written in
// one step, and only on success. IN may be a pipe (say /dev/stdin): the script
// is then processed as it arrives, and the pipe's end is its end only while
// the program's parent, the writer, lives on (a writer that gives up sends
// SIGTERM before it closes the pipe). Messages go to standard error.
int Run(int argc, const char* const* argv);

}  // namespace trindle
