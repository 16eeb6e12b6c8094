#pragma once
// Commands that later writers add to generator_writers_tool from files of
// their own: a file defines a function and a static WritersCommandRegistration,
// and its fragment adds the file to the tool with target_sources.
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "generator/tools/WritersInput.h"

// Thrown by a command for wrong arguments: the tool prints it with its usage.
struct WritersUsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// args[0] is the command's name; the rest are its arguments as given.
using WritersCommand = void (*)(WritersProject& project, const std::vector<std::string>& args,
                                std::ostream& out);

struct WritersCommandRegistration {
    WritersCommandRegistration(const char* name, const char* usage, WritersCommand command);
};

// A whole argument as a decimal integer; otherwise WritersUsageError with
// `complaint` and the argument.
int WritersNumber(const std::string& text, const char* complaint = "not a number: ");

// Null when no file registered the name.
WritersCommand FindWritersCommand(const std::string& name);

// One line per registered command, for the usage text.
std::string WritersCommandUsages();
