#pragma once
// Helpers for the settings normalisation tests: whole-record comparison
// through the records' field tables.
#include <string>
#include <vector>

#include "document/MenuProject.h"
#include "document/tools/RecordDump.h"

namespace normalize_test {

// The dump lines of the fields whose values differ, as "before => after".
inline std::vector<std::string> Differences(const SettingsValues& before,
                                            const SettingsValues& after) {
    std::vector<std::string> lines;
    for (const FieldInfo& field : before.Table().Fields()) {
        std::string a = RecordDump::DumpField(before, field);
        std::string b = RecordDump::DumpField(after, field);
        if (a != b)
            lines.push_back(a + " => " + b);
    }
    return lines;
}

// Both records of a project, copied.
struct Records {
    explicit Records(const CMenuProject& project)
        : w(project.projectSettings), g(project.menuSettings) {}
    CProjectSettings w;
    CMenuSettings g;
};

inline std::vector<std::string> Differences(const Records& before, const CMenuProject& after) {
    std::vector<std::string> lines;
    for (const std::string& line : Differences(before.w, after.projectSettings))
        lines.push_back("w " + line);
    for (const std::string& line : Differences(before.g, after.menuSettings))
        lines.push_back("g " + line);
    return lines;
}

}  // namespace normalize_test
