#include "foundation/Process.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <set>
#include <filesystem>
#include <thread>
#include <unistd.h>


namespace fs = std::filesystem;
using testsupport::ReadFile;
using testsupport::TempFolder;
using Utils::Process;

namespace {

std::uint32_t WaitForExit(const Process& process) {
    for (int i = 0; i < 2000 && process.IsRunning(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return process.GetExitCode();
}

// A copy of a system program under another name, as a user might have one.
std::string CopyProgram(const std::string& from, const fs::path& to) {
    fs::create_directories(to.parent_path());
    fs::copy_file(from, to, fs::copy_options::overwrite_existing);
    return to.string();
}

TEST(ProcessRunTest, ArgumentsArriveAsGivenAndExitCodesComeBack) {
    TempFolder folder;
    const std::string out = folder.Path() + "/args.txt";
    const std::vector<std::string> arguments = {"--ini=/tmp/a b/lintaro.ini", "\"/site/my menu.lzp\"", "$HOME", "",
                                                "x'y"};
    std::vector<std::string> argv = {"-c", "for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done > \"$0\"; exit 3", out};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    // The program's own path has blanks in it.
    Process process = Process::Execute(CopyProgram("/bin/sh", folder / "a program/s h"), argv);
    EXPECT_EQ(WaitForExit(process), 3u);
    EXPECT_FALSE(process.IsRunning());
    EXPECT_EQ(ReadFile(out), "[--ini=/tmp/a b/lintaro.ini]\n[\"/site/my menu.lzp\"]\n[$HOME]\n[]\n[x'y]\n");
    EXPECT_GT(process.GetId(), 0);

    Process copy = process;  // copies share the process
    EXPECT_EQ(copy.GetExitCode(), 3u);
}

TEST(ProcessRunTest, RunningProcessAnswersStillActive) {
    Process process = Process::Execute("/bin/sleep", {"5"});
    EXPECT_TRUE(process.IsRunning());
    EXPECT_EQ(process.GetExitCode(), 259u);
    ::kill(static_cast<pid_t>(process.GetId()), SIGKILL);
    EXPECT_EQ(WaitForExit(process), 128u + SIGKILL);
}

TEST(ProcessRunTest, StartFailureNamesTheCommandLine) {
    try {
        Process::Execute("/no/such/editor", {"--ini=/tmp/job.ini", "my menu.lzp"});
        FAIL() << "started";
    } catch (const Process::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "Process: unable to execute \"\"/no/such/editor\" \"--ini=/tmp/job.ini\" \"my menu.lzp\"\", "
                     "No such file or directory");
    }
}

TEST(ProcessRunTest, FoundProcessesHaveNoExitCodeHere) {
    std::set<Process> self = Process::Find(fs::path(fs::canonical("/proc/self/exe")).filename().string());
    ASSERT_FALSE(self.empty());
    const Process& any = *self.begin();
    EXPECT_FALSE(any.IsRunning());  // never throws
    EXPECT_THROW(any.GetExitCode(), Process::Exception);
}

TEST(ProcessRunTest, FindMatchesTheEndOfTheNameIgnoringCase) {
    TempFolder folder;
    // Names of this test's own, so that programs of other tests running meanwhile do not count.
    const std::string tag = "-" + std::to_string(getpid()) + "-Probe.exe";
    struct Copy {
        std::string name;
        bool found;
    } copies[] = {
        {"A" + tag, true},
        {"B" + std::string(tag.begin(), tag.end() - 10) + "-PROBE.EXE", true},
        {"C" + tag + ".old", false},
        {"D" + std::string(tag.begin(), tag.end() - 4), false},
    };
    std::vector<Process> started;
    for (const Copy& copy : copies)
        started.push_back(Process::Execute(CopyProgram("/bin/sleep", folder / copy.name), {"30"}));

    std::set<Process> found = Process::Find(tag);
    std::vector<long> ids;
    for (const Process& p : found) ids.push_back(p.GetId());
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    for (std::size_t i = 0; i < started.size(); ++i) {
        bool listed = std::find(ids.begin(), ids.end(), started[i].GetId()) != ids.end();
        EXPECT_EQ(listed, copies[i].found) << copies[i].name;
    }
    EXPECT_TRUE(Process::IsRunning(tag));

    // A program file removed while it runs is still found under its name.
    fs::remove(folder / copies[0].name);
    EXPECT_EQ(Process::Find(tag).size(), 2u);

    for (Process& p : started) ::kill(static_cast<pid_t>(p.GetId()), SIGKILL);
    for (Process& p : started) WaitForExit(p);
    EXPECT_FALSE(Process::IsRunning(tag));
}

}  // namespace
