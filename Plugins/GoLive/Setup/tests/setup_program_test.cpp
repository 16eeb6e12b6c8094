// The program setup as a user runs it: its version resource, the sources beside
// it, and its answers when nobody is there to answer.
#include "foundation/Process.h"
#include "foundation/VersionInfo.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// What a finished run leaves to check: the program's exit code and its message boxes, which go to
// stderr without a display.
struct Outcome {
    std::uint32_t exitCode;
    std::string errors;  // what went to stderr
};

// Runs the program without a display; gives up after 20 seconds.
Outcome RunProgram(const std::string& program, const std::vector<std::string>& arguments, const fs::path& errors) {
    // The program becomes $0 and its arguments become $@, so neither needs quoting inside the
    // script. exec replaces the shell with the program, so the process watched and killed below,
    // and its exit code, are the program's own.
    std::vector<std::string> shell = {"-c", "unset DISPLAY WAYLAND_DISPLAY; exec \"$0\" \"$@\" 2>\"" +
                                                errors.string() + "\"",
                                      program};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    Utils::Process process = Utils::Process::Execute("/bin/sh", shell);
    // The steady clock keeps the limit right even if the system time is changed during the run.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (process.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (process.IsRunning()) {
        ::kill(static_cast<pid_t>(process.GetId()), SIGKILL);
        // Records the failure without returning, since this function must still give an Outcome;
        // the loop after it waits for the killed process to end.
        ADD_FAILURE() << program << " did not end";
    }
    while (process.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Read after the process has ended, when its stderr is complete.
    return {process.GetExitCode(), ReadFile(errors)};
}

// Registers GoLive through App Paths alone, one of the three places the installer searches.
void Register(const fs::path& golive) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GoLive.exe",
                              0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string path = golive.string();
    // The size includes the terminating null of the REG_SZ text.
    ASSERT_EQ(RegSetValueExA(key, "Path", 0, REG_SZ, reinterpret_cast<const unsigned char*>(path.c_str()),
                             static_cast<std::uint32_t>(path.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

class SetupProgramTest : public testing_registry::RegistryTest {
protected:
    void SetUp() override {
        // The program is copied beside sources of the test's own.
        fs::create_directories(installer_);
        // Setup takes its source folder from the place of its own executable, so the copy installs
        // these small files instead of the built extension.
        fs::copy_file(LINTARO_SETUP, installer_ / "setup");
        fs::create_directories(installer_ / "Common");
        fs::create_directories(installer_ / "Lintaro");
        WriteFile(installer_ / "Common/lintaro.so", "library");
        WriteFile(installer_ / "Lintaro/ReadMe.txt", "read me");
        // The installer skips registered folders that do not exist. Extend Scripts is left out on
        // purpose of the check: installing has to create it.
        fs::create_directories(golive_ / "Modules");
        Register(golive_);
    }

    Outcome Run(const std::vector<std::string>& arguments) {
        return RunProgram((installer_ / "setup").string(), arguments, root_ / "errors.txt");
    }

    // The folders below are built from root_, so it must stay the first of them.
    const fs::path root_ = folder_.Path();
    const fs::path installer_ = root_ / "installer";
    const fs::path golive_ = root_ / "GoLive";
    const fs::path extension_ = golive_ / "Modules/Extend Scripts";
};

TEST_F(SetupProgramTest, CarriesItsVersionResource) {
    Utils::VersionInfo info(LINTARO_SETUP, 0);
    EXPECT_EQ(info.GetString("ProductName"), "Lintaro GoLive Extension Setup");
    EXPECT_EQ(info.GetFileVersion(), Generic::Version("1.0.0.0"));
}

TEST_F(SetupProgramTest, InstallsWhatLiesBesideItAndRemovesIt) {
    // Without arguments setup installs.
    Outcome installed = Run({});
    EXPECT_EQ(installed.exitCode, 0u) << installed.errors;
    EXPECT_EQ(ReadFile(extension_ / "Common/lintaro.so"), "library");
    EXPECT_EQ(ReadFile(extension_ / "Lintaro/ReadMe.txt"), "read me");

    Outcome removed = Run({"--uninstall"});
    EXPECT_EQ(removed.exitCode, 0u) << removed.errors;
    EXPECT_FALSE(fs::exists(extension_ / "Common/lintaro.so"));
    // The product folder must be gone as a whole, while in Common the check is for the library
    // file.
    EXPECT_FALSE(fs::exists(extension_ / "Lintaro"));

    // The box appears on stderr as its caption, a colon and its text. The parser's own exception
    // carries no Error prefix, unlike the cancellation in the last test.
    Outcome bad = Run({"--remove"});
    EXPECT_EQ(bad.exitCode, 1u);
    EXPECT_EQ(bad.errors, "Setup: unrecognised option '--remove'\n");
}

TEST_F(SetupProgramTest, TheProgramFolderHoldsWhatItInstalls) {
    // Starts the built program in its own folder, not the copy, so this checks that the real
    // library and read-me file lie beside it.
    Outcome installed = RunProgram(LINTARO_SETUP, {"--install"}, root_ / "errors.txt");
    EXPECT_EQ(installed.exitCode, 0u) << installed.errors;
    EXPECT_EQ(ReadFile(extension_ / "Common/lintaro.so"), ReadFile(LINTARO_LIBRARY));
    EXPECT_NE(ReadFile(extension_ / "Lintaro/ReadMe.txt").find("Lintaro for GoLive"), std::string::npos);
}

TEST_F(SetupProgramTest, WithNobodyToAnswerTheWaitIsCancelled) {
    fs::create_directories(root_ / "programs");
    fs::copy_file("/bin/sleep", root_ / "programs/GoLive.exe");
    Utils::Process golive = Utils::Process::Execute((root_ / "programs/GoLive.exe").string(), {"60"});

    // The wait box has OK and Cancel, and without a display setup's answerer picks Cancel for such
    // a box, so the run ends instead of asking again.
    Outcome outcome = Run({});
    ::kill(static_cast<pid_t>(golive.GetId()), SIGKILL);
    while (golive.IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));

    EXPECT_EQ(outcome.exitCode, 1u);
    // Two boxes are expected, first the request to close GoLive, then the exception that Cancel
    // raises.
    EXPECT_EQ(outcome.errors,
              "Setup: You have to close all running instances of GoLive in order to continue.\n"
              "Setup: Error: Setup has been cancelled.\n");
    // The wait comes before any copying, so the extension folder was not created.
    EXPECT_FALSE(fs::exists(extension_));
}

}  // namespace
