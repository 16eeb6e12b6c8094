/*
 * Checks the path helpers on strings alone, without touching the disk. Two tables drive the tests:
 * one joins a folder and a name, the other takes a path apart into folder, name and extension.
 * Both "/" and "\" count as separators, and the ones present are kept as written.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

namespace {

struct JoinCase {
    const char* folder;
    const char* name;
    const char* joined;
};

// One separator stands between the parts: it is added when neither side has one and reduced to one
// when both do. An empty folder adds nothing, so "/b" stays "/b", while an empty name still gives
// "/a/".
TEST(GeneratorUtilsPaths, JoinPath) {
    const JoinCase cases[] = {
        {"C:\\a\\", "\\b", "C:\\a\\b"},
        {"/a/", "/b", "/a/b"},
        {"/a/", "b", "/a/b"},
        {"/a", "/b", "/a/b"},
        {"/a", "b", "/a/b"},
        {"C:\\a", "b", "C:\\a/b"},
        {"", "b", "b"},
        {"", "/b", "/b"},
        {"/a", "", "/a/"},
        {"a\\", "scripts/dynmenu.js", "a\\scripts/dynmenu.js"},
    };
    for (const JoinCase& c : cases) {
        EXPECT_EQ(JoinPath(c.folder, c.name), c.joined) << c.folder << " + " << c.name;
        EXPECT_EQ(JoinPath(c.folder, c.name, true), c.joined) << c.folder << " + " << c.name;
    }
}

// `separator` is the index of the last "/" or "\", or -1 without one: in "C:\a/b\c.txt" it is 6.
struct SplitCase {
    const char* path;
    const char* folder;
    int separator;
    const char* name;
    const char* extension;
    const char* withoutExtension;
};

TEST(GeneratorUtilsPaths, SplitPath) {
    const SplitCase cases[] = {
        {"C:\\a/b\\c.txt", "C:\\a/b", 6, "c.txt", "txt", "C:\\a/b\\c"},
        {"/home/u/menu.lzp", "/home/u", 7, "menu.lzp", "lzp", "/home/u/menu"},
        {"dir\\", "dir", 3, "", "", "dir\\"},
        {"name.", "", -1, "name.", "", "name"},
        {"plain", "", -1, "plain", "", "plain"},
        {"/", "", 0, "", "", "/"},
        {"a.b/c", "a.b", 3, "c", "b/c", "a"},
        {"", "", -1, "", "", ""},
    };
    for (const SplitCase& c : cases) {
        // A value no case expects, so that a result of -1 must really have been written.
        int separator = 99;
        EXPECT_EQ(GetFolderPart(c.path, &separator), c.folder) << c.path;
        EXPECT_EQ(separator, c.separator) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path), c.name) << c.path;
        EXPECT_EQ(GetFileNamePart(c.path, separator), c.name) << c.path;
        EXPECT_EQ(GetExtensionPart(c.path), c.extension) << c.path;
        // The last dot counts wherever it stands: "a.b/c" has the extension "b/c" and is cut to
        // "a".
        EXPECT_EQ(RemoveExtension(c.path), c.withoutExtension) << c.path;
    }
    // An explicit index names the separator to split at, not the last one.
    EXPECT_EQ(GetFileNamePart("a/b/c", 1), "b/c");
    EXPECT_EQ(GetFolderPart("no-separator"), "");
}

}  // namespace
