/*
 * Checks where the program finds its own file and its temporary and data folders, and the texts
 * for system error codes. The folder lookups read environment variables, so the tests point these
 * at fresh folders through ScopedEnv before calling. The last test checks the environment the
 * whole program was started with.
 */
#include "foundation/Filesystem.h"
#include "foundation/Process.h"
#include "platform/base/LastError.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <dlfcn.h>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testsupport::ScopedEnv;

// The process id keeps parallel runs apart, and a leftover from an earlier run with the same id is
// cleared first. Nothing removes the folder by itself; that is up to the caller.
fs::path FreshFolder(const std::string& name) {
    fs::path dir = fs::path(::testing::TempDir()) / ("lintaro-folders-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

TEST(FoldersTest, ModuleFileIsTheTestProgram) {
    fs::path self = fs::canonical("/proc/self/exe");
    EXPECT_EQ(Utils::Process::GetModuleFileName(), self.string());
}

// The probe asks from inside a loaded library, and the answer must be that library's file, not the
// test program's.
TEST(FoldersTest, ModuleFileFromLibraryIsTheLibrary) {
    std::string lib = std::string(LINTARO_MODULE_PROBE);
    void* handle = dlopen(lib.c_str(), RTLD_NOW);
    ASSERT_NE(handle, nullptr) << dlerror();
    auto probe = reinterpret_cast<const char* (*)()>(dlsym(handle, "ModuleProbeFileName"));
    ASSERT_NE(probe, nullptr);
    // The returned text is copied before dlclose, since it may lie in the library's own memory.
    EXPECT_EQ(std::string(probe()), fs::canonical(lib).string());
    dlclose(handle);
}

TEST(FoldersTest, TempFolderIsPrivateAndEndsInSlash) {
    fs::path tmp = FreshFolder("tmp");
    ScopedEnv env("TMPDIR", tmp.string());
    std::string folder = Utils::Filesystem::GetTempFolder();
    // The name is built from the user id, so users who share a TMPDIR get separate folders.
    // Callers append file names directly and rely on the slash at the end.
    EXPECT_EQ(folder, tmp.string() + "/lintaro-" + std::to_string(getuid()) + "/");
    struct stat st;
    ASSERT_EQ(stat(folder.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(Utils::Filesystem::GetTempFolder(), folder);  // reused
    fs::remove_all(tmp);
}

TEST(FoldersTest, LongTempPathIsReturnedWhole) {
    // The three 100-character names alone take the path past 259 characters.
    fs::path tmp = FreshFolder("long") / std::string(100, 'x') / std::string(100, 'y') / std::string(100, 'z');
    fs::create_directories(tmp);
    ScopedEnv env("TMPDIR", tmp.string());
    std::string folder = Utils::Filesystem::GetTempFolder();
    EXPECT_GT(folder.size(), 259u);
    // rfind from position 0 can match at the start alone, so this is a prefix test.
    EXPECT_EQ(folder.rfind(tmp.string(), 0), 0u);
}

TEST(FoldersTest, TempRootThatIsASymlinkOrForeignIsRefused) {
    fs::path tmp = FreshFolder("link");
    fs::path elsewhere = tmp / "elsewhere";
    fs::create_directories(elsewhere);
    // The link sits at the exact name GetTempFolder will use. Although it leads to a real folder
    // of the same user, it must be refused.
    fs::create_directory_symlink(elsewhere, tmp / ("lintaro-" + std::to_string(getuid())));
    ScopedEnv env("TMPDIR", tmp.string());
    try {
        Utils::Filesystem::GetTempFolder();
        FAIL() << "a symlinked temp root was accepted";
    } catch (const Utils::Filesystem::Exception& e) {
        EXPECT_STREQ(e.what(), "Filesystem: unable to get temporary folder location");
    }
    fs::remove_all(tmp);
}

TEST(FoldersTest, TempRootWithOpenModeIsTightened) {
    fs::path tmp = FreshFolder("mode");
    fs::path root = tmp / ("lintaro-" + std::to_string(getuid()));
    fs::create_directories(root);
    // The mode is set by chmod because the umask may have narrowed what create_directories made.
    chmod(root.c_str(), 0777);
    ScopedEnv env("TMPDIR", tmp.string());
    Utils::Filesystem::GetTempFolder();
    struct stat st;
    ASSERT_EQ(stat(root.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    fs::remove_all(tmp);
}

TEST(FoldersTest, SpecialFolders) {
    ScopedEnv data("XDG_DATA_HOME", "/some/data");
    EXPECT_EQ(Utils::Filesystem::GetSpecialFolder(35), "/some/data");
    // An unknown folder number gives an empty text, not an exception.
    EXPECT_EQ(Utils::Filesystem::GetSpecialFolder(0x7777), "");
    {
        // These two override the outer value until the block ends. A relative XDG_DATA_HOME counts
        // as unset, so the path is built from HOME.
        ScopedEnv home("HOME", "/home/someone");
        ScopedEnv relative("XDG_DATA_HOME", "relative/path");  // ignored, as XDG says
        EXPECT_EQ(Utils::Filesystem::GetSpecialFolder(35), "/home/someone/.local/share");
    }
}

TEST(FoldersTest, LastErrorTexts) {
    platform::SetLastError(ENOENT);
    EXPECT_EQ(Utils::GetLastErrorMessage(), "No such file or directory");
    platform::SetLastError(platform::kErrorMoreData);
    EXPECT_EQ(Utils::GetLastErrorMessage(), "More data is available.");
}

}  // namespace

namespace {
// Guards the harness itself: a test program that ran with the user's own folders
// would write into them.
TEST(TestHarnessTest, LocationsPointIntoTheBuildTree) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "LINTARO_REGISTRY", "TMPDIR"}) {
        const char* value = std::getenv(name);
        ASSERT_NE(value, nullptr) << name;
        EXPECT_NE(std::string(value).find("/test-home/"), std::string::npos) << name << "=" << value;
    }
    EXPECT_NE(std::getenv("LINTARO_BIN_DIR"), nullptr);
    EXPECT_NE(std::getenv("LINTARO_SOURCE_DIR"), nullptr);
}
}  // namespace
