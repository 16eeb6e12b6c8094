/*
 * Starts real system programs through Process and checks how their arguments, exit codes and names
 * come back, and how a thread can wait for one while its windows go on working. WaitForExit waits
 * by polling, while Process::WaitPumpingMessages also handles the calling thread's messages. The
 * window test passes its results through the global received: the test sets the child, and the
 * window procedure fills in the rest on the same thread.
 */
#include "foundation/Process.h"

#include "testsupport/TestSupport.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"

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

// Polls every 5 ms, at most 2000 times, so a child that hangs holds the test up for about 10
// seconds. After that the exit code is asked for anyway and is that of a running process, 259,
// which fails the caller's comparison.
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
    // With sh -c, the first argument after the script becomes $0 and the rest become "$@". So out
    // names the output file without showing up among the printed arguments, and each argument gets
    // a bracketed line of its own, which makes an empty one visible as [].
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
    // 259 is STILL_ACTIVE, the Win32 exit code of a process that has not ended.
    EXPECT_EQ(process.GetExitCode(), 259u);
    ::kill(static_cast<pid_t>(process.GetId()), SIGKILL);
    // A child ended by a signal answers 128 plus the signal number, as in a shell: 128 + 9 = 137
    // for SIGKILL.
    EXPECT_EQ(WaitForExit(process), 128u + SIGKILL);
}

TEST(ProcessRunTest, StartFailureNamesTheCommandLine) {
    try {
        Process::Execute("/no/such/editor", {"--ini=/tmp/job.ini", "my menu.lzp"});
        FAIL() << "started";
    } catch (const Process::Exception& e) {
        // Each argument is quoted, then the whole command line is put in one more pair of quotes,
        // hence the doubled quotes at both ends.
        EXPECT_STREQ(e.what(),
                     "Process: unable to execute \"\"/no/such/editor\" \"--ini=/tmp/job.ini\" \"my menu.lzp\"\", "
                     "No such file or directory");
    }
}

TEST(ProcessRunTest, FoundProcessesHaveNoExitCodeHere) {
    std::set<Process> self = Process::Find(fs::path(fs::canonical("/proc/self/exe")).filename().string());
    ASSERT_FALSE(self.empty());
    // This process was found, not started through Execute, so IsRunning answers false although a
    // program of this name, the test itself, is running.
    const Process& any = *self.begin();
    EXPECT_FALSE(any.IsRunning());  // never throws
    EXPECT_THROW(any.GetExitCode(), Process::Exception);
}

TEST(ProcessRunTest, FindMatchesTheEndOfTheNameIgnoringCase) {
    TempFolder folder;
    // Names of this test's own, so that programs of other tests running meanwhile do not count.
    const std::string tag = "-" + std::to_string(getpid()) + "-Probe.exe";
    // For process id 1234 the tag is "-1234-Probe.exe". Taking off its last 10 characters,
    // "-Probe.exe", leaves "-1234" for the upper-case name; taking off 4 drops the extension. The
    // last two names hold the tag or its start but do not end with it, so they must not be found.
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
    // All are killed first, then each is waited for: the final check must not meet a process that
    // is still ending.
    for (Process& p : started) WaitForExit(p);
    EXPECT_FALSE(Process::IsRunning(tag));
}

// What a window of the waiting thread received while the child ran.
struct Received {
    UINT message = 0;
    bool childRunning = false;
    const Process* child = nullptr;
} received;

LRESULT CALLBACK RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER + 5) {
        received.message = message;
        // Records whether the message was handled while the child still ran, not merely at some
        // time. With no child set the answer is false.
        received.childRunning = received.child && received.child->IsRunning();
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST(ProcessWaitTest, WindowsKeepWorkingUntilTheChildEnds) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProc;
    windowClass.lpszClassName = "ProcessWaitTestWindow";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND window = CreateWindowExA(0, "ProcessWaitTestWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                  nullptr);
    ASSERT_NE(window, nullptr);

    Process child = Process::Execute("/bin/sleep", {"0.5"});
    received.child = &child;
    // Another thread posts to the window while the child runs.
    std::thread poster([window] {
        // 100 ms puts the message well inside the child's half second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        PostMessage(window, WM_USER + 5, 0, 0);
    });
    const auto start = std::chrono::steady_clock::now();
    Process::WaitPumpingMessages(child);
    const auto waited = std::chrono::steady_clock::now() - start;
    poster.join();
    received.child = nullptr;

    EXPECT_FALSE(child.IsRunning());
    EXPECT_EQ(received.message, static_cast<UINT>(WM_USER + 5));
    EXPECT_TRUE(received.childRunning);
    // A little under the 500 ms of the sleep, because the clock starts after the child.
    EXPECT_GE(waited, std::chrono::milliseconds(450));
    DestroyWindow(window);
}

TEST(ProcessWaitTest, ReturnsWhenTheChildEndsAndKeepsTheQuitRequest) {
    // Nothing arrives meanwhile: the child's end alone ends the wait.
    Process child = Process::Execute("/bin/sleep", {"0.2"});
    // The quit request is pending before the wait begins, so the wait must neither end early
    // because of it nor swallow it.
    PostQuitMessage(7);
    const auto start = std::chrono::steady_clock::now();
    Process::WaitPumpingMessages(child);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(child.IsRunning());
    // The host's loop still gets its quit request.
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);

    Process ended = Process::Execute("/bin/true", {});
    WaitForExit(ended);
    Process::WaitPumpingMessages(ended);  // already over: returns at once
    // The one WM_QUIT was removed above, and waiting for an ended child must not add another.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

}  // namespace
