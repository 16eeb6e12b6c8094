#pragma once
// Small projects in the writers' text form for the writer tests.
#include <memory>
#include <sstream>
#include <string>

#include "generator/tools/WritersInput.h"

namespace writers_test {

inline std::unique_ptr<WritersProject> Project(const std::string& text,
                                               const std::string& baseFolder = std::string()) {
    auto project = std::make_unique<WritersProject>();
    WritersInput::Apply(*project, text, baseFolder);
    return project;
}

inline std::string Str(const CString& text) { return std::string(text.GetString(), text.GetLength()); }

// Settings that switch off every optional feature the defaults turn on.
constexpr const char kPlainMenu[] =
    "g 2676 0\n"   // no optional scrollbar
    "g 1920 100\n" // opaque pop-ups
    "g 2004 0\n"   // no bitmap skin
    "g 2000\n";

}  // namespace writers_test
