#include "generator/tools/WritersCommands.h"

#include <map>

namespace {

struct Entry {
    std::string usage;
    WritersCommand command;
};

// A function-local map, so registrations from other files' static objects
// never run before it exists.
std::map<std::string, Entry>& Commands() {
    static std::map<std::string, Entry> commands;
    return commands;
}

}  // namespace

WritersCommandRegistration::WritersCommandRegistration(const char* name, const char* usage,
                                                       WritersCommand command) {
    Commands()[name] = Entry{usage, command};
}

WritersCommand FindWritersCommand(const std::string& name) {
    auto found = Commands().find(name);
    return found == Commands().end() ? nullptr : found->second.command;
}

std::string WritersCommandUsages() {
    std::string text;
    for (const auto& entry : Commands()) text += "  | " + entry.second.usage + "\n";
    return text;
}
