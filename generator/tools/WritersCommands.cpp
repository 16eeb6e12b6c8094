/*
 * Keeps one table of commands by name. Static registration objects fill it at program start, and
 * lookup and usage text read it afterwards; being a sorted map, it lists the usages in name order
 * whatever the order of registration.
 */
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
    // Registering a name again replaces the earlier command.
    Commands()[name] = Entry{usage, command};
}

int WritersNumber(const std::string& text, const char* complaint) {
    try {
        size_t used = 0;
        int value = std::stoi(text, &used);
        // stoi stops at the first character it cannot use, so "12x" gives 12 with used at 2 and is
        // refused here. Empty and out-of-range texts throw and reach the same error.
        if (used == text.size()) return value;
    } catch (const std::exception&) {
    }
    throw WritersUsageError(complaint + text);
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
