/*
 * Checks wildcard matching, file search and file deletion, the last two on real folder trees that
 * each test builds in a TempFolder. The matcher is driven by a table of names and masks. The
 * search and delete tests create files, nested folders, "." folders and symbolic links, call the
 * function, and compare the found list or the remaining tree with literal values. Search results
 * are compared as a sequence, so their order counts.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/TestSupport.h"

namespace {

using testsupport::TempFolder;
using testsupport::WriteFile;

struct WildcardCase {
    const char* name;
    const char* mask;
    bool matches;
};

TEST(GeneratorUtilsSearch, MatchWildcard) {
    // For "abcabd" against "*abd", the "*" first tries to match nothing, fails at "c", and must
    // then grow until it has taken "abc". The two bytes of the last row differ by 0x20, the same
    // gap as between ASCII capitals and small letters, and still must not match.
    const WildcardCase cases[] = {
        {"readme", "*.*", true},  // "*.*" also takes names without an extension
        {"a.txt", "*.*", true},
        {".hidden", "*.*", true},
        {"", "*", true},
        {"", "", true},
        {"a", "", false},
        {"", "a", false},
        {"a.txt", "?.TXT", true},
        {"ab.txt", "?.txt", false},
        {"ab", "ab?", true},   // "?" at the name's end matches nothing
        {"ab", "ab??", true},
        {"ab", "ab?c", false},
        {"abc", "a*d", false},
        {"abcd", "a*d", true},
        {"ad", "a*d", true},
        {"SETTINGS.LZP", "*.lzp", true},
        {"settings.lzp", "SETTINGS.*", true},
        {"settings.qb", "*.lzp", false},
        {"FILE12.GIF", "file*.gif", true},
        {"file.gif.bak", "*.gif", false},
        {"a.b.c", "*.c", true},
        {"abc", "abc.*", true},
        {"abc", "abc.?", true},
        {"abc", "ab.*", false},
        {"abcabd", "*abd", true},
        {"aXbXc", "a*b*c", true},
        {"abc", "a*b*c*d", false},
        {"\xC9t\xE9", "\xC9*", true},  // bytes above 127 compare as they are
        {"\xE9", "\xC9", false},
    };
    for (const WildcardCase& c : cases)
        EXPECT_EQ(MatchWildcard(c.name, c.mask), c.matches) << c.name << " ~ " << c.mask;
}

std::vector<std::string> Names(const StrList& list) {
    std::vector<std::string> names;
    // GetNext returns the item at pos and moves pos on; pos becomes null after the last item, and
    // is null from the start for an empty list.
    for (POSITION pos = list.GetHeadPosition(); pos;)
        names.push_back(list.GetNext(pos).str());
    return names;
}

TEST(GeneratorUtilsSearch, FindFilesInNameOrderIgnoringCase) {
    TempFolder folder;
    const std::string root = folder.Path();
    for (const char* name : {"settings.qb", "settings.LZP", "b.txt", "A_.txt", "AB.txt", "a.TXT", "Z"})
        WriteFile(folder / name, "x");
    std::filesystem::create_directories(folder / "Sub" / "deeper");
    std::filesystem::create_directories(folder / ".git");
    WriteFile(folder / "Sub" / "c.txt", "x");
    WriteFile(folder / "Sub" / "deeper" / "d.TXT", "x");
    WriteFile(folder / ".git" / "e.txt", "x");
    // The link's name fits "*.txt" and it leads to Sub, yet neither the link nor a second path to
    // c.txt is in the lists expected below.
    std::filesystem::create_directory_symlink(folder / "Sub", folder / "link.txt");

    StrList all;
    FindFiles(root.c_str(), "*.*", all, false);
    // Letters compare as capitals, so "AB" comes before "A_" ('B' < '_').
    EXPECT_EQ(Names(all), (std::vector<std::string>{root + "/a.TXT", root + "/AB.txt", root + "/A_.txt",
                                                    root + "/b.txt", root + "/settings.LZP",
                                                    root + "/settings.qb", root + "/Z"}));

    StrList texts;
    texts.AddTail("kept");
    // The trailing slash must not be doubled in the results. Files of a folder come before those
    // of its subfolders, .git is not entered, and the item already in the list stays at its head.
    FindFiles((root + "/").c_str(), "*.txt", texts, true);
    EXPECT_EQ(Names(texts), (std::vector<std::string>{"kept", root + "/a.TXT", root + "/AB.txt",
                                                      root + "/A_.txt", root + "/b.txt",
                                                      root + "/Sub/c.txt", root + "/Sub/deeper/d.TXT"}));

    StrList none;
    FindFiles((root + "/missing").c_str(), "*.*", none, true);
    EXPECT_TRUE(none.IsEmpty());
}

TEST(GeneratorUtilsSearch, DeleteFilesInFolder) {
    TempFolder folder;
    const std::string root = folder.Path();
    namespace fs = std::filesystem;
    fs::create_directories(folder / "keep" / "inner");
    fs::create_directories(folder / "empty");
    fs::create_directories(folder / ".svn");
    for (const char* name : {"a.GIF", "b.gif", "c.htm", "keep/d.gif", "keep/e.htm", "keep/inner/f.gif",
                             ".svn/g.gif", "empty/h.gif"})
        WriteFile(folder / name, "x");
    TempFolder outside;
    WriteFile(outside / "i.gif", "x");
    WriteFile(folder / "ro.gif", "x");
    // On POSIX systems, removing a file depends on the permissions of its folder, so this file
    // stays only if DeleteFilesInFolder looks at the file's own mode.
    fs::permissions(folder / "ro.gif", fs::perms::owner_read);
    fs::create_directory_symlink(outside.Path(), folder / "link.gif");
    fs::create_directory_symlink(outside.Path(), folder / "linked");

    DeleteFilesInFolder((root + "/keep").c_str(), "*.gif", false);
    EXPECT_FALSE(fs::exists(folder / "keep" / "d.gif"));
    EXPECT_TRUE(fs::exists(folder / "keep" / "inner" / "f.gif"));

    // keep/inner loses f.gif, its last file, and goes with it, while keep still holds e.htm and
    // stays.
    DeleteFilesInFolder(root.c_str(), "*.gif", true);
    std::vector<std::string> left;
    // The iterator doesn't follow folder links by default, so "linked" appears as one entry
    // without i.gif below it. Its order is unspecified, hence the sort.
    for (auto& entry : fs::recursive_directory_iterator(root))
        left.push_back(entry.path().lexically_relative(root).string());
    std::sort(left.begin(), left.end());
    // A read-only file stays; links are not followed (one that matches goes); a
    // folder with something left in it stays, an emptied one goes; "." folders
    // are not entered.
    EXPECT_EQ(left, (std::vector<std::string>{".svn", ".svn/g.gif", "c.htm", "keep", "keep/e.htm",
                                              "linked", "ro.gif"}));
    EXPECT_TRUE(fs::exists(outside / "i.gif"));
    DeleteFilesInFolder("", "*.*", true);  // nothing happens
}

}  // namespace
