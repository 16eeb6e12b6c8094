/*
 * Runs short /bin/sh scripts and commands that cannot start, and checks the exit code, the
 * collected text and, for redirected runs, that no reader thread is left behind. Most tests call
 * RunRedirected or RunProcess, which start, wait and clean up in one call; one test drives a
 * CMyRedirector by hand through open, poll and close. The last test queues a message for its own
 * thread and looks whether the wait has taken it.
 */
#include "generator/ChildProcess.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "platform/win32/Messages.h"

namespace {

std::vector<CString> Shell(const char* script) { return {CString("/bin/sh"), CString("-c"), CString(script)}; }

TEST(ChildProcessRedirected, CollectsBothStreamsInPipeOrder) {
    struct Case {
        const char* script;
        int code;
        std::string output;
    };
    const Case cases[] = {
        {"echo one; echo two >&2; echo three", 0, "one\ntwo\nthree\n"},
        {"printf a >&2; sleep 0.15; printf b; sleep 0.15; printf c >&2; exit 7", 7, "abc"},
        {"exit 255", 255, ""},
        // Written just before the end: the read after the child's end takes it.
        {"head -c 200000 /dev/zero | tr '\\0' x", 0, std::string(200000, 'x')},
        {"printf 'tail'; exec >&- 2>&-; sleep 0.3", 0, "tail"},
    };
    for (const Case& c : cases) {
        // The old text shows that a run replaces the output instead of adding to it: "exit 255"
        // prints nothing, so the result must be empty.
        CString output("stale");
        EXPECT_EQ(RunRedirected(Shell(c.script), false, output, 0), c.code) << c.script;
        EXPECT_EQ(output.str(), c.output) << c.script;
        EXPECT_EQ(CRedirector::RunningReaderThreads(), 0) << c.script;
    }
}

TEST(ChildProcessRedirected, TimeOutTerminatesTheChild) {
    CString output;
    const auto start = std::chrono::steady_clock::now();
    // Time-out 1 s and no grace: terminated after a little more than a second.
    EXPECT_EQ(RunRedirected(Shell("echo started; sleep 30"), true, output, 1, 0), kExitTimeout);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    // The lower bound rules out a time-out that strikes early; the upper one, far below the
    // script's 30 seconds, shows that the child was ended and not waited for.
    EXPECT_GE(elapsed, std::chrono::seconds(1));
    EXPECT_LT(elapsed, std::chrono::seconds(5));
    // The message replaces what was collected so far: the "started" the script printed is gone.
    EXPECT_EQ(output.str(), "Timeout while converting file");
    EXPECT_EQ(CRedirector::RunningReaderThreads(), 0);
}

TEST(ChildProcessRedirected, StartFailure) {
    const std::vector<CString> commands[] = {
        {CString("/nonexistent/program")},
        {CString("/nonexistent/program"), CString("-x")},
        {CString("")},
        {},
    };
    for (const auto& command : commands) {
        CString output("stale");
        EXPECT_EQ(RunProcess(command, true, output, false, true, 0), kExitStartFailed);
        EXPECT_EQ(output.str(), "");
        output = "stale";
        EXPECT_EQ(RunRedirected(command, false, output, 0), kExitStartFailed);
        EXPECT_EQ(output.str(), "");
        EXPECT_EQ(CRedirector::RunningReaderThreads(), 0);
    }
}

TEST(ChildProcessRedirected, RedirectorCanBeReopened) {
    CMyRedirector redirector;
    for (const char* word : {"first", "second"}) {
        ASSERT_TRUE(redirector.Open(Shell((std::string("echo ") + word).c_str())));
        // Polls without a pause until the code differs from kExitStillActive; a false return ends
        // the loop too, so a failing call cannot hang the test.
        int code = kExitStillActive;
        while (redirector.GetExitCode(code) && code == kExitStillActive) {}
        EXPECT_EQ(code, 0);
        redirector.Close();
        EXPECT_EQ(CRedirector::RunningReaderThreads(), 0);
    }
    // Both words are there because reopening keeps the text gathered in m_text by the run before.
    EXPECT_EQ(redirector.m_text.str(), "first\nsecond\n");
    int code = 0;
    EXPECT_FALSE(redirector.GetExitCode(code));  // closed: no child
}

TEST(ChildProcessDirect, WaitShowAndNoWait) {
    struct Case {
        const char* script;
        bool wait;
        bool show;
        int code;
    };
    // Without waiting the child's own code is not known, so "exit 4" gives 0, which here means
    // that it was started.
    const Case cases[] = {
        {"exit 4", true, true, 4},
        {"exit 4", false, false, 0},
        {"exit 4", false, true, 0},
        {"echo hidden; exit 5", true, false, 5},  // waiting and hidden: redirected
    };
    for (const Case& c : cases) {
        CString output("stale");
        EXPECT_EQ(RunProcess(Shell(c.script), c.wait, output, c.show, false, 0), c.code) << c.script;
        EXPECT_EQ(output.str(), c.wait && !c.show ? "hidden\n" : "") << c.script;
    }
    CString output;
    // A failed start is reported in both modes, also where the caller does not wait.
    EXPECT_EQ(RunProcess({CString("/nonexistent/program")}, true, output, true, false, 0), kExitStartFailed);
    EXPECT_EQ(RunProcess({CString("/nonexistent/program")}, false, output, false, false, 0), kExitStartFailed);
}

}  // namespace

namespace {

// While the child runs the waiting thread's messages are handled only when asked.
TEST(ChildProcessRedirected, PumpsMessagesWhileWaiting) {
    MSG msg;
    for (bool pump : {false, true}) {
        // Empties the queue first, as a message left from earlier would look like one that the
        // wait had not handled.
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        }
        PostMessage(nullptr, WM_USER, 0, 0);
        CString output;
        EXPECT_EQ(RunRedirected(Shell("sleep 0.1"), pump, output, 0), 0);
        // PM_NOREMOVE only looks, so with pump false the posted message is still queued for the
        // second check below.
        EXPECT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0, !pump) << pump;
        output.Empty();
        EXPECT_EQ(RunProcess(Shell("sleep 0.1"), true, output, true, pump, 0), 0);
        EXPECT_EQ(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE) != 0, !pump) << pump;
    }
}

}  // namespace
