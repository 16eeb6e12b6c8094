/*
 * Runs real programs through ChildProcess and checks exit codes, argument passing, pipe output,
 * failed starts, termination and waiting. The pipe tests keep one order: create the pipe, start
 * the child with the write end, close the parent's copy, then read to the end. A write end still
 * open in the parent would keep ReadAll from seeing that end.
 */
#include "platform/process/Process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "platform/base/LastError.h"

namespace {

using platform::ChildProcess;

// Polls up to 1000 times with 5 ms sleeps; a child still running after those five seconds or so
// yields kStillActive, so the caller's comparison fails instead of the test hanging.
int WaitForCode(ChildProcess& child) {
    int code = platform::kStillActive;
    for (int i = 0; i < 1000 && code == platform::kStillActive; ++i) {
        EXPECT_TRUE(child.GetExitCode(code));
        if (code == platform::kStillActive) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return code;
}

std::string ReadAll(int fd) {
    std::string text;
    char buffer[256];
    long n;
    while ((n = platform::ReadPipe(fd, buffer, sizeof buffer)) > 0)
        text.append(buffer, static_cast<std::size_t>(n));
    return text;
}

TEST(PlatformProcess, ExitCodes) {
    struct Case {
        const char* script;
        int code;
    };
    // In the last script $$ is the shell's own pid, so the shell itself dies of signal 15 and the
    // expected code is 143.
    const Case cases[] = {
        {"exit 0", 0},
        {"exit 3", 3},
        {"exit 255", 255},
        {"kill -TERM $$", 128 + 15},
    };
    for (const Case& c : cases) {
        ChildProcess child;
        ASSERT_TRUE(child.Start({"/bin/sh", "-c", c.script}));
        EXPECT_EQ(WaitForCode(child), c.code) << c.script;
        // Starts at a value no case expects, so a call that left it untouched would fail the
        // comparison.
        int again = -1;
        EXPECT_TRUE(child.GetExitCode(again));  // asked twice, answered the same
        EXPECT_EQ(again, c.code);
    }
}

TEST(PlatformProcess, ArgumentsArriveUnparsed) {
    int readFd, writeFd;
    ASSERT_TRUE(platform::CreatePipe(readFd, writeFd));
    ChildProcess child;
    platform::SpawnOptions options;
    options.stdoutFd = writeFd;
    // No shell runs in this test, so quotes, $HOME and backticks must come out as typed. printf
    // repeats its format for each remaining argument, which makes the empty last one show up as
    // "[]".
    const std::string tricky = "a \"b\" $HOME `x` ; 'c'";
    ASSERT_TRUE(child.Start({"printf", "[%s]", tricky, ""}, options));
    platform::CloseFd(writeFd);
    EXPECT_EQ(ReadAll(readFd), "[" + tricky + "][]");
    EXPECT_EQ(WaitForCode(child), 0);
    platform::CloseFd(readFd);
}

TEST(PlatformProcess, OutputAndErrorShareOnePipe) {
    int readFd, writeFd;
    ASSERT_TRUE(platform::CreatePipe(readFd, writeFd));
    ChildProcess child;
    platform::SpawnOptions options;
    options.stdoutFd = writeFd;
    options.stderrFd = writeFd;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "echo one; echo two >&2; echo three"}, options));
    platform::CloseFd(writeFd);
    EXPECT_EQ(ReadAll(readFd), "one\ntwo\nthree\n");
    std::size_t available = 99;
    EXPECT_FALSE(platform::PeekPipe(readFd, available));  // writer gone, nothing left
    EXPECT_EQ(platform::GetLastError(), platform::kErrorBrokenPipe);
    EXPECT_EQ(WaitForCode(child), 0);
    platform::CloseFd(readFd);
}

TEST(PlatformProcess, StartFailure) {
    // A missing path, a bare name to be searched for, and a directory, which exists but cannot be
    // executed.
    const char* programs[] = {"/nonexistent/program", "no-such-program-here", "/"};
    for (const char* program : programs) {
        ChildProcess child;
        EXPECT_FALSE(child.Start({program}));
        EXPECT_NE(platform::GetLastError(), 0) << program;
        int code = 0;
        EXPECT_FALSE(child.GetExitCode(code)) << program;
    }
}

TEST(PlatformProcess, TerminateReportsGivenCodeAndReachesTheGroup) {
    int readFd, writeFd;
    ASSERT_TRUE(platform::CreatePipe(readFd, writeFd));
    ChildProcess child;
    platform::SpawnOptions options;
    options.stdoutFd = writeFd;
    // The grandchild holds the pipe open: only killing the group closes it.
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "sleep 30 & sleep 30"}, options));
    platform::CloseFd(writeFd);
    int code = 0;
    ASSERT_TRUE(child.GetExitCode(code));
    EXPECT_EQ(code, platform::kStillActive);
    // 13 is below 128, so it cannot be mistaken for a code derived from the killing signal.
    EXPECT_TRUE(child.Terminate(13));
    EXPECT_EQ(WaitForCode(child), 13);
    EXPECT_EQ(ReadAll(readFd), "");  // ends: no writer is left
    platform::CloseFd(readFd);
}

TEST(PlatformProcess, WaitWakesOnExitOrEvent) {
    platform::Event stop;
    ASSERT_TRUE(stop.Create());
    ChildProcess child;
    ASSERT_TRUE(child.Start({"/bin/sh", "-c", "sleep 0.2"}));
    // 20 ms ends well inside the child's 200 ms sleep, with the event not yet set.
    EXPECT_EQ(child.WaitForExitOr(stop.Fd(), 20), ChildProcess::Wake::Timeout);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(child.WaitForExitOr(stop.Fd(), 5000), ChildProcess::Wake::ChildEnded);
    // Three seconds lies between the child's 0.2 s and the 5 s timeout, so passing shows that the
    // exit woke the wait.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
    ASSERT_TRUE(stop.Set());
    // Both ready: the child's end wins.
    EXPECT_EQ(child.WaitForExitOr(stop.Fd(), 100), ChildProcess::Wake::ChildEnded);
    EXPECT_EQ(WaitForCode(child), 0);

    ChildProcess sleeper;
    ASSERT_TRUE(sleeper.Start({"/bin/sh", "-c", "sleep 30"}));
    // The event is still set from above, so the wait ends at once while the child sleeps on.
    EXPECT_EQ(sleeper.WaitForExitOr(stop.Fd(), 5000), ChildProcess::Wake::FdReady);
    sleeper.Terminate(13);
    EXPECT_EQ(WaitForCode(sleeper), 13);
}

}  // namespace
