/*
 * Checks how folders are created, where the program finds its own folders, and how temporary
 * folders and files are named, locked and cleaned up. Tests of the per-user temp root point TMPDIR
 * at a private folder first, so they neither see nor disturb real temporary data. Seeding the name
 * generator with a repeated value forces name collisions, which must lead to a new name and never
 * to reuse. Where no folder or file can be made, the helpers are expected to throw instead of
 * returning an unusable path.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <set>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utime.h>

#include "testsupport/TestSupport.h"
#include "foundation/Filesystem.h"

namespace {

namespace fs = std::filesystem;
using testsupport::ScopedEnv;
using testsupport::TempFolder;

// The text after `prefix` when the path starts with it and the rest consists of
// `digits` characters framed by `suffix`; "-" otherwise.
std::string Tail(const std::string& path, const std::string& prefix, const char* digits,
                 const std::string& suffix = "") {
    // The size check comes first because the later subtraction would wrap around on a path shorter
    // than the suffix. It also demands at least one character between prefix and suffix.
    if (path.compare(0, prefix.size(), prefix) != 0 || path.size() < prefix.size() + suffix.size() + 1 ||
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
        return "-";
    // For "/t/vlm00A3.tmp" with prefix "/t/vlm" and suffix ".tmp" this is "00A3". The "-" for
    // failure cannot be confused with a result, since no caller lists it among the digits.
    std::string middle = path.substr(prefix.size(), path.size() - prefix.size() - suffix.size());
    return middle.find_first_not_of(digits) == std::string::npos ? middle : "-";
}

// The per-user temp root inside a private TMPDIR, so tests do not meet.
std::string UserRoot(const TempFolder& tmp) {
    // The user's number in the name keeps users who share one temp folder apart.
    return tmp.Path() + "/lintaro-" + std::to_string(getuid());
}

TEST(GeneratorUtilsFolders, CreateFolderPath) {
    TempFolder folder;
    const std::string root = folder.Path();
    EXPECT_TRUE(CreateFolderPath((root + "/a/b\\c/d").c_str()));  // "\" separates too
    EXPECT_TRUE(fs::is_directory(folder / "a" / "b" / "c" / "d"));
    // A backslash is legal in a file name here, so the test makes sure that no single folder named
    // "b\c" was made.
    EXPECT_FALSE(fs::exists(folder / "a" / "b\\c"));
    EXPECT_TRUE(CreateFolderPath((root + "/x/y/z").c_str()));
    EXPECT_TRUE(fs::is_directory(folder / "x" / "y" / "z"));
    EXPECT_TRUE(CreateFolderPath((root + "/x/y/z").c_str()));  // exists already
    EXPECT_TRUE(CreateFolderPath((root + "/p/q/").c_str()));  // ends with a separator: nothing to make
    testsupport::WriteFile(folder / "file", "x");
    // A plain file stands where a folder is needed, so nothing can be created below it.
    EXPECT_FALSE(CreateFolderPath((root + "/file/sub/deeper").c_str()));
}

TEST(GeneratorUtilsFolders, ProgramFolders) {
    // /proc/self/exe links to the running program, which gives the expected folder independently
    // of the current directory.
    std::string program = fs::canonical("/proc/self/exe").string();
    CString app = GetAppFolder();
    EXPECT_EQ(app, fs::path(program).parent_path().string().c_str());
    EXPECT_EQ(GetSchemesFolder(), app + "/schemes");
    EXPECT_EQ(GetGraphicsFolder(), app + "/graphics");
    SetSchemesFolderOverride("/compat/schemes");
    SetGraphicsFolderOverride("/compat/graphics");
    EXPECT_EQ(GetSchemesFolder(), "/compat/schemes");
    EXPECT_EQ(GetGraphicsFolder(), "/compat/graphics");
    // An empty override brings back the folder beside the program.
    SetSchemesFolderOverride("");
    EXPECT_EQ(GetSchemesFolder(), app + "/schemes");
    EXPECT_EQ(GetProductCaption(), "Lintaro Studio");
}

TEST(GeneratorUtilsFolders, SessionAndWorkFolders) {
    TempFolder tmp;
    ScopedEnv env("TMPDIR", tmp.Path());
    EXPECT_EQ(GetSystemTempFolder(), (UserRoot(tmp) + "/").c_str());
    CString session = GetSessionTempFolder();
    std::string text = session.str();
    std::string number = Tail(text, UserRoot(tmp) + "/Lintaro Studio/", "0123456789");
    ASSERT_NE(number, "-") << text;
    // The number has at most five digits.
    EXPECT_LT(std::stoi(number), 100000);
    EXPECT_TRUE(fs::is_directory(text));
    EXPECT_EQ(GetSessionTempFolder(), session);  // fixed for the run

    EXPECT_EQ(GetWorkFolder(), session + "/preview");
    EXPECT_TRUE(fs::is_directory(text + "/preview"));
    SetWorkSubfolderName("1700000000");
    // The folder is removed behind the helper's back, so the next call has to check the disk and
    // not just return a remembered name.
    fs::remove_all(text + "/1700000000");
    EXPECT_EQ(GetWorkFolder(), session + "/1700000000");
    EXPECT_TRUE(fs::is_directory(text + "/1700000000"));  // made again when missing
}

TEST(GeneratorUtilsFolders, SessionFolderIsNeverAnExistingOne) {
    TempFolder tmp;
    ScopedEnv env("TMPDIR", tmp.Path());
    std::string parent = UserRoot(tmp) + "/Lintaro Studio";
    fs::create_directories(parent);
    ::chmod(UserRoot(tmp).c_str(), 0700);
    // Takes every number from 0 to 32767, so no name is left to draw. The call must then give up
    // with an exception, not share a folder that someone else made.
    for (int n = 0; n < 32768; ++n)
        ASSERT_EQ(::mkdir((parent + "/" + std::to_string(n)).c_str(), 0700), 0);
    EXPECT_THROW(GetSessionTempFolder(), Utils::Filesystem::Exception);
}

TEST(GeneratorUtilsFolders, UniqueTempFolders) {
    TempFolder base;
    std::set<std::string> made;
    // Each seed comes twice, so the second round draws a name that the first has already used.
    for (int seed : {1, 1, 2, 2}) {
        // The same draws again: the folder they name exists, so another one is made.
        SeedTempNames(static_cast<unsigned>(seed));
        std::string path = CreateUniqueTempFolder(base.Path().c_str()).str();
        EXPECT_NE(Tail(path, base.Path() + "/QBTemp/~QBUP", "0123456789"), "-") << path;
        EXPECT_TRUE(fs::is_directory(path));
        // insert() reports false for a path that is already in the set, which would mean a folder
        // was handed out twice.
        EXPECT_TRUE(made.insert(path).second) << path;
    }
    testsupport::WriteFile(base / "blocked", "x");
    // The base is a plain file, so no QBTemp folder can be made in it.
    EXPECT_THROW(CreateUniqueTempFolder((base.Path() + "/blocked").c_str()), Utils::Filesystem::Exception);
}

// Leftovers of runs that are gone (folders nobody locks) are removed by the
// first new folder; folders in use, young folders and other entries stay.
TEST(GeneratorUtilsFolders, LeftoversOfRunsThatAreGoneAreRemoved) {
    TempFolder base;
    const std::string qbtemp = base.Path() + "/QBTemp";
    auto make = [&](const std::string& name, bool aged) {
        const std::string path = qbtemp + "/" + name;
        fs::create_directories(path);
        testsupport::WriteFile(path + "/settings.qb", "x");
        if (aged) {
            // The time is set back an hour only after the file is written, because creating an
            // entry refreshes the folder's modification time and would make it young again.
            struct utimbuf old = {std::time(nullptr) - 3600, std::time(nullptr) - 3600};
            ::utime(path.c_str(), &old);
        }
        return path;
    };
    // The names differ in their ending, with and without "up", and both forms must be recognized
    // as leftovers.
    const std::string killed = make("~QBUP123up", true);
    const std::string killedSave = make("~QBUP77", true);
    const std::string young = make("~QBUP5", false);
    // Old and unlocked, but without the "~QBUP" prefix, so age alone must not condemn it.
    const std::string other = make("keep-me", true);
    const std::string inUse = make("~QBUP9up", true);
    const int lock = ::open(inUse.c_str(), O_RDONLY | O_DIRECTORY);
    // A flock belongs to the open file description, so this one blocks other opens of the folder
    // even within the same process.
    ASSERT_EQ(::flock(lock, LOCK_EX), 0);  // as the run using it holds it

    const std::string made = CreateUniqueTempFolder(base.Path().c_str()).str();
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_FALSE(fs::exists(killedSave));
    EXPECT_TRUE(fs::exists(young + "/settings.qb"));
    EXPECT_TRUE(fs::exists(other + "/settings.qb"));
    EXPECT_TRUE(fs::exists(inUse + "/settings.qb"));
    ::close(lock);

    // The new folder is locked by this process until it is released.
    const int probe = ::open(made.c_str(), O_RDONLY | O_DIRECTORY);
    // LOCK_NB makes the probe fail at once; without it the test would wait forever for its own
    // process.
    EXPECT_NE(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ReleaseTempFolder(made.c_str());
    EXPECT_EQ(::flock(probe, LOCK_EX | LOCK_NB), 0);
    ::close(probe);
}

TEST(GeneratorUtilsFolders, TempFiles) {
    TempFolder tmp;
    ScopedEnv env("TMPDIR", tmp.Path());
    mode_t old = ::umask(022);
    std::set<std::string> made;
    // The same seed three times makes the second and third call run into the files already there.
    for (int seed : {7, 7, 7}) {
        SeedTempNames(static_cast<unsigned>(seed));
        std::string path = GetTempFilePath().str();
        // The name holds exactly four upper-case hex digits between "vlm" and ".tmp".
        EXPECT_EQ(Tail(path, UserRoot(tmp) + "/QBTemp/vlm", "0123456789ABCDEF", ".tmp").size(), 4u) << path;
        struct stat st;
        // The file must already exist, empty, when its path is returned, since that is what
        // reserves the name.
        ASSERT_EQ(::stat(path.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_size, 0);
        // 0666 less the umask 022 set above.
        EXPECT_EQ(st.st_mode & 0777, 0644u);
        EXPECT_TRUE(made.insert(path).second) << path;
    }
    ::umask(old);

    // No file can be made: the folder's place is taken by a file.
    fs::remove_all(UserRoot(tmp) + "/QBTemp");
    testsupport::WriteFile(UserRoot(tmp) + "/QBTemp", "x");
    EXPECT_THROW(GetTempFilePath(), Utils::Filesystem::Exception);
    // No temp root at all.
    ScopedEnv broken("TMPDIR", (tmp / "file-not-folder").string());
    // TMPDIR now names a plain file, so not even the per-user root can be created below it.
    testsupport::WriteFile(tmp / "file-not-folder", "x");
    EXPECT_THROW(GetTempFilePath(), Utils::Filesystem::Exception);
}

}  // namespace
