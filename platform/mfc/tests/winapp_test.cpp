// The application object's run sequence as AfxWinMain drives it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CWinApp.h"
#include "platform/win32/Application.h"
#include "platform/win32/Messages.h"

namespace {

// Logs the order of the calls and forwards Run and ExitInstance to CWinApp, so the real sequence
// is what gets measured.
struct TestApp : CWinApp {
    BOOL start = TRUE;
    int quitCode = 0;
    std::vector<std::string> calls;

    BOOL InitInstance() override {
        calls.push_back("init");
        // The quit message is posted before the loop starts, so Run finds it and returns quitCode.
        // Without it Run would keep waiting for messages.
        if (start)
            PostQuitMessage(quitCode);
        return start;
    }
    int Run() override {
        calls.push_back("run");
        return CWinApp::Run();
    }
    int ExitInstance() override {
        calls.push_back("exit");
        return CWinApp::ExitInstance();
    }
};

// The strings are held by value, so the pointers in argv stay valid until AfxWinMain returns.
int Main(std::vector<std::string> arguments) {
    std::vector<char*> argv;
    for (std::string& argument : arguments)
        argv.push_back(argument.data());
    return AfxWinMain(static_cast<int>(argv.size()), argv.data());
}

TEST(WinAppTest, RunSequenceAndEndValue) {
    struct Case {
        BOOL start;
        int quitCode;
        int stored;  // -1: none stored
        std::vector<std::string> calls;
        int result;
    };
    // A stored exit code overrides the quit code: 7 with 3 stored ends as 3. A failed start skips
    // Run but still calls ExitInstance.
    const Case cases[] = {
        {TRUE, 7, -1, {"init", "run", "exit"}, 7},
        {TRUE, 7, 3, {"init", "run", "exit"}, 3},
        {FALSE, 0, -1, {"init", "exit"}, 0},
        {FALSE, 0, 1, {"init", "exit"}, 1},
    };
    for (const Case& c : cases) {
        // The exit-code store is process-wide: each case runs in its own child.
        EXPECT_EXIT(
            {
                TestApp app;
                app.start = c.start;
                app.quitCode = c.quitCode;
                if (c.stored >= 0)
                    platform::win32::StoreExitCode(c.stored);
                const int result = Main({"/opt/tools/Editor", "a b"});
                std::exit(app.calls == c.calls && result == c.result ? 0 : 100 + result);
            },
            ::testing::ExitedWithCode(0), "")
            << c.quitCode << " " << c.stored;
    }
}

TEST(WinAppTest, TitleAndArguments) {
    TestApp app;
    // A refused start keeps this test out of the message loop.
    app.start = FALSE;
    EXPECT_EQ(AfxGetApp(), &app);
    Main({"/opt/tools/Editor", "--edit", "my file.lzp"});
    EXPECT_EQ(app.m_pszAppName, "Editor");
    // The program path is left out, and an argument with a space stays whole.
    EXPECT_EQ(app.m_arguments, (std::vector<std::string>{"--edit", "my file.lzp"}));
}

}  // namespace
