// The application object's end values: a loop that ends without a recorded
// command gives 1, a recorded one its code; a failed start stores 1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "editor/AppGlobals.h"
#include "editor/CApplication.h"
#include "platform/win32/Application.h"
#include "platform/win32/Messages.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace {

TEST(ApplicationTest, LoopEndsWithTheRecordedCode) {
    struct Case {
        int recorded;  // -1: no command recorded one
        int exitCode;
    };
    const Case cases[] = {{-1, 1}, {0, 0}, {1, 1}};
    for (const Case& c : cases) {
        // The exit-code store is process-wide: each case runs in its own child.
        EXPECT_EXIT(
            {
                CApplication app;
                if (c.recorded >= 0)
                    RequestExit(c.recorded);
                PostQuitMessage(0);
                std::exit(app.Run());
            },
            ::testing::ExitedWithCode(c.exitCode), "")
            << c.recorded;
    }
}

TEST(ApplicationTest, FailedStartShowsOneBoxAndEndsWithOne) {
    EXPECT_EXIT(
        {
            platform::win32::ScriptedAnswerer answerer;
            platform::win32::ScopedAnswerer answering(answerer);
            CApplication app;
            app.m_pszAppName = "Orvanex";
            app.m_arguments = {"--edit"};
            const bool started = app.InitInstance();
            const int end = app.ExitInstance();
            const auto boxes = answerer.Boxes();
            const bool shown = boxes.size() == 1 && boxes[0].caption == "Orvanex" &&
                               boxes[0].text ==
                                   "Error: invalid command line options\n"
                                   "the required argument for option '--edit' is missing";
            std::exit(!started && shown ? end : 100);
        },
        ::testing::ExitedWithCode(1), "");
}

}  // namespace
