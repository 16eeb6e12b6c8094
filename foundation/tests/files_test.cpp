/*
 * Runs the file functions against real temporary folders: relative paths, reading and writing in
 * text and binary mode, copying, and removing. Build lays out a folder tree and Tree reads one
 * back as a map, so a whole result is compared at once and a stray or missing file shows up.
 * Errors are compared by their full text, since the paths quoted in it are part of what is
 * checked. Two tests make the steps of a write fail in turn and look at what is left on disk.
 */
#include "foundation/Filesystem.h"

#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::ThrownText;
using testsupport::TempFolder;
using testsupport::WriteFile;
namespace Filesystem = Utils::Filesystem;

namespace {

// Both paths are split into parts and the shared leading ones dropped. From C:/site/pages/sub to
// C:/site/menu-files the base has pages and sub left over, which gives two "..", then menu-files.
// Parts are compared with case, so c: and C: share no root, and the same path on both sides gives
// an empty result.
TEST(FilesTest, RelativePaths) {
    struct Case {
        const char* base;
        const char* target;
        const char* relative;  // or the error after "Filesystem: "
    } cases[] = {
        {"C:/site/pages/sub", "C:/site/menu-files", "../../menu-files"},
        {"C:/site", "C:/site/menu-files", "menu-files"},
        {"/site/pages/sub", "/site/menu-files", "../../menu-files"},
        {"/site/menu-files", "/site/menu-files", ""},
        {"/site/pages/", "/site\\pages\\x\\", "x"},          // trailing and mixed separators
        {"/site//pages", "/site/menu-files", "../../menu-files"},  // "//" gives an empty part
        {"/", "/site", "site"},
        {"C:/site", "D:/site", "error: paths don't have a common root"},
        {"c:/site", "C:/site/menu-files", "error: paths don't have a common root"},
        {"site/pages", "other/menu-files", "error: paths don't have a common root"},
        {"", "/site", "error: empty base path"},
        {"/site", "", "error: empty target path"},
    };
    for (const Case& c : cases) {
        std::string got;
        try {
            got = Filesystem::GetRelativePath(c.base, c.target);
        } catch (const Filesystem::Exception& e) {
            // Skips the 12 characters of the class word, so that a table row holds just the
            // message after its own "error: " mark.
            got = std::string("error: ") + (e.what() + std::string("Filesystem: ").size());
        }
        EXPECT_EQ(got, c.relative) << c.base << " -> " << c.target;
    }
}

TEST(FilesTest, ReadAndWriteInBothModes) {
    TempFolder folder;
    const std::string path = folder.Path() + "/page.htm";
    // The length is passed because the text holds a NUL, which would otherwise end it. The literal
    // is split after \x1A because the a and f that follow are hex digits and would be read as part
    // of the escape.
    const std::string bytes("a\r\nb\0c\rd\r\n\x1A" "after", 15);
    WriteFile(path, bytes);
    EXPECT_EQ(Filesystem::ReadFile(path, Filesystem::Binary), bytes);
    // Text mode: CR LF arrives as LF, a lone CR and a NUL stay, Ctrl-Z ends the text.
    EXPECT_EQ(Filesystem::ReadFile(path, Filesystem::Text), std::string("a\nb\0c\rd\n", 8));

    // Text mode puts a CR before each LF, even where one stands already: "y\r\n" is stored as
    // "y\r\r\n". So text that already has CR LF line ends does not come back unchanged from a text
    // write and a binary read.
    Filesystem::WriteFile(path, std::string("x\ny\r\n\0z", 7), Filesystem::Text);
    EXPECT_EQ(ReadFile(path), std::string("x\r\ny\r\r\n\0z", 9));
    Filesystem::WriteFile(path, bytes, Filesystem::Binary);
    EXPECT_EQ(ReadFile(path), bytes);
    // Neither write may leave a helper file beside the page.
    EXPECT_EQ(testsupport::FolderNames(folder.Path()), std::vector<std::string>{"page.htm"});

    EXPECT_EQ(ThrownText([&] { Filesystem::ReadFile(folder.Path() + "/none.htm", Filesystem::Binary); }),
              "Filesystem: unable to open \"" + folder.Path() + "/none.htm\" file for reading");
    // A folder is refused with the same message as a missing file, not read as empty.
    EXPECT_EQ(ThrownText([&] { Filesystem::ReadFile(folder.Path(), Filesystem::Text); }),
              "Filesystem: unable to open \"" + folder.Path() + "\" file for reading");
    EXPECT_EQ(ThrownText([&] { Filesystem::WriteFile(folder.Path() + "/gone/x.htm", "x", Filesystem::Binary); }),
              "Filesystem: unable to open \"" + folder.Path() + "/gone/x.htm\" file for writing");
}

// Whichever step of the write fails, the old page must still be there in full and alone in its
// folder. The first callback tells the sweep by its result whether the write went through; the
// second checks the folder for a given step.
TEST(FilesTest, AFailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string path = folder.Path() + "/page.htm";
    WriteFile(path, "old page");
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            try {
                Filesystem::WriteFile(path, "new page", Filesystem::Binary);
                return true;
            } catch (const Filesystem::Exception&) {
                return false;
            }
        },
        [&](int n) {
            EXPECT_EQ(ReadFile(path), "old page") << "step " << n;
            EXPECT_EQ(testsupport::FolderNames(folder.Path()), std::vector<std::string>{"page.htm"});
        });
    testsupport::ExpectEveryStepFailed(sweep);
    // The sweep must end with a write that succeeds, or the old text would still be here.
    EXPECT_EQ(ReadFile(path), "new page");
}

// A folder tree: "dir/" names a folder, anything else a file with that text.
void Build(const fs::path& root, const std::vector<std::pair<std::string, std::string>>& entries) {
    for (const auto& [name, text] : entries) {
        // Names must be relative and not empty: back() needs a last character, and an absolute
        // name would replace root when joined to it.
        if (name.back() == '/') {
            fs::create_directories(root / name);
        } else {
            // Parent folders are made on the way, so an entry such as "Common/sub/deep.txt" needs
            // no entries for its folders.
            fs::create_directories((root / name).parent_path());
            WriteFile(root / name, text);
        }
    }
}

// Folders get a trailing "/" and an empty text, so an empty folder and an empty file of the same
// name still differ. Keys are relative to root, which lets a result be compared with a literal map
// wherever the temporary folder lies.
std::map<std::string, std::string> Tree(const fs::path& root) {
    std::map<std::string, std::string> tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = fs::relative(it->path(), root).string();
        tree[it->is_directory() ? name + "/" : name] = it->is_directory() ? "" : ReadFile(it->path());
    }
    return tree;
}

TEST(FilesTest, CopyMergesIntoTheTargetFolder) {
    TempFolder folder;
    const fs::path source = folder / "source", target = folder / "target";
    Build(source, {{"Common/lintaro.so", "new library"}, {"Common/sub/deep.txt", "deep"}, {"Common/empty/", ""},
                   {"ReadMe.txt", "read me"}});
    Build(target, {{"Common/lintaro.so", "old library"}, {"Common/other.so", "kept"}});

    // Common lands inside target and merges with the Common already there: lintaro.so is replaced,
    // other.so stays, and the empty folder comes along.
    Filesystem::Copy((source / "Common").string(), target.string());
    // The second argument names the folder to copy into, not the new file, and it is created
    // together with its parent.
    Filesystem::Copy((source / "ReadMe.txt").string(), (target / "new/folder").string());
    std::map<std::string, std::string> expected = {
        {"Common/", ""},          {"Common/lintaro.so", "new library"}, {"Common/other.so", "kept"},
        {"Common/sub/", ""},      {"Common/sub/deep.txt", "deep"},      {"Common/empty/", ""},
        {"new/", ""},             {"new/folder/", ""},                   {"new/folder/ReadMe.txt", "read me"},
    };
    EXPECT_EQ(Tree(target), expected);

    // A trailing separator copies the folder itself, not only what is in it.
    Filesystem::Copy((source / "Common").string() + "/", (folder / "again").string());
    EXPECT_TRUE(fs::is_regular_file(folder / "again/Common/lintaro.so"));
}

// The message says "file" or "directory" by what the source is, and ends with the system's reason.
// A source that does not exist counts as a file.
TEST(FilesTest, CopyAndRemoveErrorsQuoteThePaths) {
    TempFolder folder;
    const std::string source = folder.Path() + "/Common", file = folder.Path() + "/file.txt";
    Build(folder.Path(), {{"Common/lintaro.so", "x"}, {"file.txt", "x"}});
    EXPECT_EQ(ThrownText([&] { Filesystem::Copy(folder.Path() + "/none", folder.Path() + "/t"); }),
              "Filesystem: Unable to copy \"" + folder.Path() + "/none\" file to \"" + folder.Path() +
                  "/t\". No such file or directory");
    // A file where the target folder should be: no permission lets root past this.
    EXPECT_EQ(ThrownText([&] { Filesystem::Copy(source, file + "/Extend Scripts"); }),
              "Filesystem: Unable to copy \"" + source + "\" directory to \"" + file +
                  "/Extend Scripts\". Not a directory");
    // A path already in quotes is not quoted again.
    EXPECT_EQ(ThrownText([&] { Filesystem::Copy("\"" + folder.Path() + "/none\"", folder.Path()); }),
              "Filesystem: Unable to copy \"" + folder.Path() + "/none\" file to \"" + folder.Path() +
                  "\". No such file or directory");

    if (geteuid() == 0) return;  // root deletes from a read-only folder
    // Deleting a file needs write permission on its folder, not on the file itself, so the folder
    // is what gets locked.
    fs::permissions(folder.Path() + "/Common", fs::perms::owner_write, fs::perm_options::remove);
    EXPECT_EQ(ThrownText([&] { Filesystem::Remove(source + "/lintaro.so"); }),
              "Filesystem: Unable to delete \"" + source + "/lintaro.so\" file. Permission denied");
    // Without write permission the folder's contents could not be cleared away afterwards.
    fs::permissions(folder.Path() + "/Common", fs::perms::owner_write, fs::perm_options::add);
}

// A copy of several files may stop midway, so a mix of old and new files is allowed, but each file
// has to be whole.
TEST(FilesTest, AFailedCopyLeavesNoHalfWrittenFile) {
    TempFolder folder;
    const fs::path source = folder / "source", target = folder / "target";
    Build(source, {{"Common/a.so", "new a"}, {"Common/b.so", "new b"}});
    Build(target, {{"Common/a.so", "old a"}, {"Common/b.so", "old b"}});
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            try {
                Filesystem::Copy((source / "Common").string(), target.string());
                return true;
            } catch (const Filesystem::Exception&) {
                return false;
            }
        },
        [&](int n) {
            // Each file is the old one or the new one, and nothing else lies there.
            auto tree = Tree(target);
            // The three entries are Common/ and its two files; a leftover temporary file would
            // make four. This check has to come before the lookups below, because tree[...] adds
            // an entry for a name that is missing.
            EXPECT_EQ(tree.size(), 3u) << "step " << n;
            EXPECT_TRUE(tree["Common/a.so"] == "old a" || tree["Common/a.so"] == "new a");
            EXPECT_TRUE(tree["Common/b.so"] == "old b" || tree["Common/b.so"] == "new b");
            // Put the old files back for the next run.
            Build(target, {{"Common/a.so", "old a"}, {"Common/b.so", "old b"}});
        });
    testsupport::ExpectEveryStepFailed(sweep);
    EXPECT_EQ(Tree(target), (std::map<std::string, std::string>{
                                {"Common/", ""}, {"Common/a.so", "new a"}, {"Common/b.so", "new b"}}));
}

TEST(FilesTest, RemoveFilesAndFoldersAndSkipWhatIsMissing) {
    TempFolder folder;
    Build(folder.Path(), {{"Lintaro/a/b.txt", "x"}, {"Common/lintaro.so", "x"}, {"Common/keep.so", "x"}});
    // Removing what is not there is no error.
    Filesystem::Remove(folder.Path() + "/none");
    Filesystem::Remove(folder.Path() + "/Common/lintaro.so");
    // A folder goes with all it holds; Lintaro still has a/b.txt in it.
    Filesystem::Remove(folder.Path() + "/Lintaro");
    EXPECT_EQ(Tree(folder.Path()),
              (std::map<std::string, std::string>{{"Common/", ""}, {"Common/keep.so", "x"}}));
    // A dangling symbolic link exists and goes; what it pointed at is not touched.
    fs::create_symlink(folder.Path() + "/gone", folder.Path() + "/link");
    Filesystem::Remove(folder.Path() + "/link");
    // symlink_status looks at the link itself. Plain exists would follow the link and report false
    // for a dangling one even if it had not been removed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder.Path() + "/link")));
}

}  // namespace
