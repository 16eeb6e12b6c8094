#pragma once
// Shared by the output creator's tests: a log that keeps its texts, a project
// made the way the editor makes the sample, and file listings.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "generator/GenerationContext.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "testsupport/TestSupport.h"

namespace outputtest {

// Connected for the lifetime of the object.
class RecordingLog : public GenerationLog::Sink {
public:
    RecordingLog() : previous_(GenerationLog::SetSink(this)) {}
    ~RecordingLog() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { texts.emplace_back(text.GetString()); }
    void Mark() override { ++marks; }

    bool Has(const std::string& text) const {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }
    bool HasPrefix(const std::string& prefix) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const std::string& t) { return t.rfind(prefix, 0) == 0; });
    }

    std::vector<std::string> texts;
    int marks = 0;

private:
    GenerationLog::Sink* previous_;
};

// The new document with the sample menu, its menu files and page going to `folder`.
inline void MakeSampleProject(CMenuProject& project, const std::string& folder) {
    project.Reset();
    CMenuProject::UpdateDerivedSettings(project);
    ElementTree::AddSampleItems(project, nullptr, nullptr);
    ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
    project.projectSettings.Text(4) = folder.c_str();
    project.menuSettings.Text(2548) = folder.c_str();
}

// Every file below the folder, relative, sorted.
inline std::vector<std::string> ListFiles(const std::filesystem::path& folder) {
    std::vector<std::string> files;
    std::error_code error;
    if (!std::filesystem::exists(folder, error)) return files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files.push_back(std::filesystem::relative(entry.path(), folder).generic_string());
    std::sort(files.begin(), files.end());
    return files;
}

inline bool Contains(const std::vector<std::string>& files, const std::string& name) {
    return std::find(files.begin(), files.end(), name) != files.end();
}

// Answers every box from a script and records it.
struct ScriptedBoxes {
    platform::win32::ScriptedAnswerer answerer;
    platform::win32::ScopedAnswerer scope{answerer};
};

}  // namespace outputtest

namespace outputtest {

// The overwrite questions are asked only outside quiet mode, and the test
// runner's own "--gtest_filter" argument makes the process quiet. Tests of
// the questions therefore live in suites named "OutputAsked*": run by
// RunAskedSuites in a child process that gets its filter from the environment,
// and skipped in a quiet process.
inline int RunAskedSuites() {
    char exe[4096];
    ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return -1;
    exe[n] = '\0';
    std::string command = "GTEST_FILTER='OutputAsked*' '" + std::string(exe) + "'";
    return std::system(command.c_str());
}

}  // namespace outputtest
