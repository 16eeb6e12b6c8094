// Prints the tree of a freshly built option catalogue in the text form of
// document/tests/OPTIONS_DUMP.md, for tests written in another language.
#include <cstdio>
#include <exception>
#include <iostream>
#include <string>

#include "document/SchemeOptions.h"

namespace {

using Document::SchemeOption;

// The type number is the index into the table, so the order of the words matters: 0 is "group" and
// 6 is "tuple". A number outside 0 to 6 gives "?".
const char* TypeWord(int type) {
    static const char* const words[] = {"group", "text", "bool", "integer", "color", "enum", "tuple"};
    return type >= 0 && type <= 6 ? words[type] : "?";
}

// The names from the top-level group down, joined by " > ".
std::string PathOf(const SchemeOption* option) {
    if (!option)
        return "-";
    std::string path = option->GetName().str();
    // Stops at the option without a parent, so the root's name stays out: C under B under A gives
    // "A > B > C".
    for (const SchemeOption* up = option->GetParent(); up && up->GetParent(); up = up->GetParent())
        path = up->GetName().str() + " > " + path;
    return path;
}

// An enum prints its current number rather than its text, and a group leaves the field empty. The
// static cast relies on TypeEnum being used by SchemeOptionEnum objects.
std::string ValueOf(const SchemeOption& option) {
    switch (option.GetType()) {
    case SchemeOption::TypeGroup: return "";
    case SchemeOption::TypeEnum:
        return std::to_string(static_cast<const Document::SchemeOptionEnum&>(option).GetCurrentValue());
    default: return option.GetValue().str();
    }
}

// Appends the option's line, then its enum entries, then its children, so a parent stands before
// its whole subtree. Tabs separate the fields, and "-" marks a missing key or description.
void Print(const SchemeOption& option, std::string& out) {
    SchemeOption::Key key = option.GetKey();
    out += "option\t" + PathOf(&option) + "\t" + TypeWord(option.GetType()) + "\t" +
           (key.kind == SchemeOption::KindNone ? std::string("-") : SchemeOption::KeyText(key).str()) + "\t" +
           ValueOf(option) + "\t" + (option.GetDescription().IsEmpty() ? "-" : "described") + "\n";
    if (auto* enumeration = dynamic_cast<const Document::SchemeOptionEnum*>(&option)) {
        for (const auto& entry : enumeration->GetEntries())
            out += "value\t" + std::to_string(entry.value) + "\t" + std::to_string(entry.code) + "\t" +
                   entry.name.str() + "\n";
    }
    for (const auto& child : option.GetChildren())
        Print(*child, out);
}

}  // namespace

int main(int argc, char**) {
    if (argc != 1) {
        std::cerr << "usage: document_options_dump\n"
                     "Prints the tree of a freshly built option catalogue.\n";
        return 1;
    }
    try {
        Document::SchemeOptions options;
        options.Build();
        std::string out;
        // Starts below the root, which has no line of its own.
        for (const auto& group : options.GetRoot().GetChildren())
            Print(*group, out);
        out += "held\tname\t" + PathOf(options.GetNameOption()) + "\n";
        out += "held\torientation\t" + PathOf(options.GetOrientationOption()) + "\n";
        std::cout << out;
        // Flushed before the test, since a failed write may show only when the buffer is emptied.
        std::cout.flush();
        if (!std::cout)
            throw std::runtime_error("cannot write the dump");
    } catch (const std::exception& e) {
        std::cerr << e.what() << "\n";
        return 2;
    }
    return 0;
}
