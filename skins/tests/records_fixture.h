#pragma once
// Scheme files for the tests, written with the program's own scheme-file writer.
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "document/MenuProject.h"
#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "testsupport/TestSupport.h"

namespace recordsfixture {

struct QbsFacts {
    int menuKind = 0;
    int bitmapFlag = 0;
    int orientation = 0;
    std::string skinName;
};

// A scheme file the walk accepts: its version word is 2.
inline void WriteQbs(const std::filesystem::path& path, const QbsFacts& facts) {
    CMenuSettings g;
    CProjectSettings w;
    g.Int(1720) = 2;
    g.MenuKind() = facts.menuKind;
    g.BitmapSchemeFlag() = facts.bitmapFlag;
    g.Orientation() = facts.orientation;
    g.SkinName() = facts.skinName;
    if (!CMenuProject::WriteSchemeFile(true, g, w, path.string()))
        throw std::runtime_error("cannot write " + path.string());
}

inline void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

inline long MTime(const std::filesystem::path& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_mtime) : -1;
}

}  // namespace recordsfixture
