/*
 * Checks the quiet mode switches, the recording of message boxes and the message pump. Quiet mode
 * is tested by starting a separate probe program with chosen arguments and reading its exit code.
 * Pump tests that need fresh counters or end the process run their body in a child process, which
 * reports through its exit code. Message boxes are answered by a script, so no window waits for a
 * user.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <vector>

#include "platform/win32/Application.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace {

// Runs the probe with the arguments; true when it reports a quiet run.
bool QuietWith(const std::vector<std::string>& arguments, bool setFlag = false) {
    std::vector<std::string> words = {LINTARO_QUIET_PROBE};
    words.insert(words.end(), arguments.begin(), arguments.end());
    // The array points into the strings of `words`, so that vector must be complete before this
    // loop and stay unchanged until the probe has started.
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    // posix_spawn finds the end of the arguments, and of the environment below, by a null pointer.
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e)
        env.push_back(*e);
    // The variable goes into the child's copy of the environment only, so this process and later
    // probes do not see it.
    if (setFlag)
        env.push_back("LINTARO_PROBE_SET_QUIET=1");
    std::vector<char*> envp;
    for (std::string& entry : env)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid;
    // posix_spawn does not search PATH, so the first word has to be a path to the probe.
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start the probe");
    int status = 0;
    waitpid(pid, &status, 0);
    // Exit code 0 means quiet and 1 means not quiet. Anything else, a crash included, throws, so
    // that a broken probe cannot pass as "not quiet".
    if (!WIFEXITED(status) || WEXITSTATUS(status) > 1)
        throw std::runtime_error("the probe failed");
    return WEXITSTATUS(status) == 0;
}

TEST(GeneratorUtilsQuiet, CommandLine) {
    struct Case {
        std::vector<std::string> arguments;
        bool quiet;
    };
    // The slash forms count only as the whole argument "/q" or "/g". After one or two dashes, a
    // word that begins with a small "g" or "q" is enough, so "--guid" is quiet while "-Q" and
    // "x-g" are not.
    const Case cases[] = {
        {{}, false},
        {{"/q"}, true},
        {{"/g"}, true},
        {{"-q"}, true},
        {{"-g"}, true},
        {{"menu.lzp", "-gout"}, true},
        {{"--generate"}, true},
        {{"--graphics", "/srv/www/graphics"}, true},
        {{"--guid"}, true},
        {{"--quiet"}, true},
        {{"/home/george/q/menu.lzp"}, false},  // absolute paths hold "/g" and "/q"
        {{"/srv/www/graphics"}, false},
        {{"/quiet"}, false},
        {{"/Q"}, false},
        {{"-Q"}, false},
        {{"x-g"}, false},
        {{"--"}, false},
        {{"--schemes", "/q/"}, false},
    };
    for (const Case& c : cases) {
        // The brackets keep the arguments apart in a failure message.
        std::string shown;
        for (const std::string& a : c.arguments)
            shown += "[" + a + "]";
        EXPECT_EQ(QuietWith(c.arguments), c.quiet) << shown;
    }
    EXPECT_TRUE(QuietWith({"/home/george/menu.lzp"}, true));  // the flag alone
}

TEST(GeneratorUtilsMessageBox, RecordsTextCaptionAndStyle) {
    // The script is declared before the scope that uses it, so it is destroyed after it.
    platform::win32::ScriptedAnswerer script;
    script.Answer(IDNO);
    platform::win32::ScopedAnswerer scope(script);
    EXPECT_EQ(ShowMessageBox(nullptr, "File x already exists.", GetProductCaption(), MB_YESNO | MB_ICONQUESTION),
              IDNO);
    auto boxes = script.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "File x already exists.");
    EXPECT_EQ(boxes[0].caption, "Lintaro Studio");
    EXPECT_EQ(boxes[0].type, static_cast<UINT>(MB_YESNO | MB_ICONQUESTION));
}

// Runs `body` in a fresh copy of this program, so the pump's process-wide
// counters start as at program start.
class GeneratorUtilsPump : public testing::Test {
protected:
    // In this style the test program is started again for each death test instead of only being
    // forked. It must be set before the first EXPECT_EXIT, hence in SetUp.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(GeneratorUtilsPump, IdleOnFirstCallThenEvery51st) {
    auto body = [] {
        std::vector<int> runs;  // call number of each idle run
        std::vector<LONG> counts;
        int call = 0;
        // A count of 0 marks the start of an idle run. Returning true for 0 and 1 asks for another
        // round, so one run gives the counts 0, 1, 2.
        platform::win32::SetIdleHook([&](LONG count) {
            if (count == 0)
                runs.push_back(call);
            counts.push_back(count);
            return count < 2;  // more to do twice, then done
        });
        // Idle runs are due at calls 1, 52 and 103; the next would be at 154, so 153 calls show
        // exactly three.
        for (call = 1; call <= 153; ++call)
            PumpMessages();
        bool ok = runs == std::vector<int>{1, 52, 103} &&
                  counts == std::vector<LONG>{0, 1, 2, 0, 1, 2, 0, 1, 2};
        // Leaves at once without destructors or exit handlers, so the code alone tells the parent
        // the result.
        std::_Exit(ok ? 0 : 10);
    };
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
}

TEST_F(GeneratorUtilsPump, HandlesEveryWaitingMessage) {
    MSG msg;
    // Empties the queue first, so that leftovers of earlier code do not count.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    for (UINT i = 0; i < 5; ++i)
        PostMessage(nullptr, WM_USER + i, 0, 0);
    EXPECT_TRUE(PumpMessages());
    // PM_NOREMOVE only looks: a single call must have taken all five messages.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(GeneratorUtilsPump, NestedCallDoesNothing) {
    auto body = [] {
        bool nestedResult = false;
        int idleRuns = 0;
        platform::win32::SetIdleHook([&](LONG count) {
            ++idleRuns;
            // Posted just before the nested call, so a nested pump that did any work would take
            // this message.
            PostMessage(nullptr, WM_APP, 7, 0);
            nestedResult = PumpMessages();  // from inside the pump
            return false;
        });
        PumpMessages();  // the first call runs idle processing
        MSG msg;
        // The message must still be waiting, although the nested call returned true.
        bool left = PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message == WM_APP;
        // An exception from idle processing does not leave the pump stuck.
        for (int i = 0; i < 50; ++i)
            PumpMessages();
        // Call 1 was made above and 50 followed, so the next is the 52nd, the one at which idle
        // processing is due again.
        platform::win32::SetIdleHook([](LONG) -> bool { throw std::runtime_error("idle"); });
        bool thrown = false;
        try {
            PumpMessages();
        } catch (const std::runtime_error&) {
            thrown = true;
        }
        PostMessage(nullptr, WM_APP, 8, 0);
        PumpMessages();
        // An empty queue shows that the pump no longer takes itself for running after the
        // exception.
        bool pumpedAgain = !PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        std::_Exit(nestedResult && idleRuns == 1 && left && thrown && pumpedAgain ? 0 : 10);
    };
    EXPECT_EXIT(body(), testing::ExitedWithCode(0), "");
}

TEST_F(GeneratorUtilsPump, QuitEndsTheProcessWithTheStoredCode) {
    // 0 would tell a host that the work is done, so without a stored code: 1.
    EXPECT_EXIT((PostQuitMessage(0), PumpMessages()), testing::ExitedWithCode(1), "");
    // The stored code wins over the one passed to PostQuitMessage: 0 is stored and 3 posted, and
    // the process ends with 0.
    EXPECT_EXIT((platform::win32::StoreExitCode(0), PostQuitMessage(3), PumpMessages()),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT((platform::win32::StoreExitCode(4), PostQuitMessage(0), PumpMessages()),
                testing::ExitedWithCode(4), "");
    // Messages before the quit are handled first; the quit stops the run.
    auto body = [] {
        PostMessage(nullptr, WM_USER, 0, 0);
        PostThreadMessage(GetCurrentThreadId(), WM_QUIT, 0, 0);
        platform::win32::StoreExitCode(6);
        PumpMessages();
        // Reached only if the pump returns despite the quit; 20 differs from the expected 6 and
        // fails the test.
        std::_Exit(20);
    };
    EXPECT_EXIT(body(), testing::ExitedWithCode(6), "");
}

}  // namespace
