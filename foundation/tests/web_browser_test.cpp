// The embedded browser's window over real Chromium: its events as virtual
// calls in their order, raised from the window's messages; the waiting
// navigation; the viewport following the window; measurements and pictures.
#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "foundation/WebBrowser.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "testsupport/TestSupport.h"

namespace {

using Clock = std::chrono::steady_clock;
using Log = std::vector<std::string>;

// Pages in a folder whose name has a space, opened by their paths.
class Pages {
public:
    Pages() {
        std::filesystem::create_directories(folder_);
        Write("plain.htm", "<html><body>plain</body></html>");
        Write("second.htm", "<html><body>second</body></html>");
        // The page navigates itself 30 ms after its load event, so that DocumentComplete is raised
        // first and the attempt follows as a separate event.
        Write("ready.htm", "<html><body><script>addEventListener('load', function () { setTimeout(function () {"
                           " window.navigate('event:ready'); }, 30); });</script></body></html>");
        // Two boxes with known edges: the first covers x 10 to 110 and y 10 to 30, the second x 0
        // to 50 and y 50 to 100.
        Write("content.htm", "<html><body style='margin:0;background:#fff'>"
                             "<div style='position:absolute;left:10px;top:10px;width:100px;height:20px;"
                             "background:#3c78b4'></div>"
                             "<div style='position:absolute;left:0;top:50px;width:50px;height:50px;"
                             "background:#e4ecf5;border:0'></div></body></html>");
    }
    std::string Path(const std::string& name) const { return (folder_ / name).string(); }

private:
    void Write(const std::string& name, const std::string& text) { testsupport::WriteFile(folder_ / name, text); }
    // Must stay declared before folder_, which is built from it: members are initialised in the
    // order of declaration.
    testsupport::TempFolder root_{"webbrowser"};
    std::filesystem::path folder_ = root_ / "my pages";
};

// Records the events it gets, with their URLs shortened to the file name,
// and cancels "event:" navigations.
class Recorder : public WebBrowser {
public:
    Log log;

    void BeforeNavigate2(const std::string& url, long, const std::string&, const std::string&, const std::string&,
                         VARIANT_BOOL* cancel) override {
        log.push_back("BeforeNavigate2 " + Short(url));
        // Searching from position 0 tests the beginning of the URL only. The navigation is logged
        // before it is cancelled, so it still shows in the log.
        if (url.rfind("event:", 0) == 0)
            *cancel = VARIANT_TRUE;
    }
    void NavigateComplete2(const std::string& url) override { log.push_back("NavigateComplete2 " + Short(url)); }
    void DocumentComplete(const std::string& url) override { log.push_back("DocumentComplete " + Short(url)); }
    void CommandStateChange(long command, VARIANT_BOOL enable) override {
        // VARIANT_TRUE is -1, so an enabled command is logged as -1 and a disabled one as 0.
        log.push_back("CommandStateChange " + std::to_string(command) + " " + std::to_string(enable));
    }

    // Handles the thread's messages until the condition holds; false on time-out.
    bool Pump(const std::function<bool()>& done) {
        const auto end = Clock::now() + std::chrono::seconds(15);
        // The condition is tested before each message, so pumping stops as soon as it holds and
        // leaves later messages in the queue. The deadline is looked at when the queue is empty.
        while (!done()) {
            MSG msg;
            if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessage(&msg);
                continue;
            }
            if (Clock::now() > end)
                return false;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
        }
        return true;
    }
    // Looks at the last entry alone. If the log already ends with it, the call returns at once
    // without handling a message.
    bool PumpUntil(const std::string& entry) {
        return Pump([&] { return !log.empty() && log.back() == entry; });
    }

private:
    // Gives "plain.htm" for a file URL ending in "/plain.htm"; "event:ready" stays whole.
    static std::string Short(const std::string& url) {
        const std::string::size_type slash = url.rfind('/');
        return url.rfind("file://", 0) == 0 && slash != std::string::npos ? url.substr(slash + 1) : url;
    }
};

TEST(WebBrowserWindow, RaisesTheEventsInOrderThroughItsWindow) {
    Pages pages;
    Recorder browser;
    browser.Create(nullptr, -640, -480, 640, 480, WS_POPUP, WS_EX_TOOLWINDOW, "");

    browser.Navigate(pages.Path("ready.htm"), 0);
    // Waiting for the script's own navigation, not for DocumentComplete, keeps the next Navigate
    // from cutting off the 30 ms timer.
    ASSERT_TRUE(browser.PumpUntil("BeforeNavigate2 event:ready")) << ::testing::PrintToString(browser.log);
    browser.Navigate(pages.Path("second.htm"), 0);
    ASSERT_TRUE(browser.PumpUntil("DocumentComplete second.htm"));
    // The cancelled event:ready made no history entry, so one step back is ready.htm, whose script
    // runs again.
    ASSERT_TRUE(browser.GoBack());
    ASSERT_TRUE(browser.PumpUntil("BeforeNavigate2 event:ready"));
    ASSERT_TRUE(browser.GoForward());
    ASSERT_TRUE(browser.PumpUntil("DocumentComplete second.htm"));
    // Command 2 is back and command 1 is forward: on second.htm back is enabled, and after GoBack
    // it is forward instead.
    EXPECT_EQ(browser.log, (Log{
        "BeforeNavigate2 ready.htm", "NavigateComplete2 ready.htm", "CommandStateChange 2 0",
        "CommandStateChange 1 0", "DocumentComplete ready.htm", "BeforeNavigate2 event:ready",
        "BeforeNavigate2 second.htm", "NavigateComplete2 second.htm", "CommandStateChange 2 -1",
        "CommandStateChange 1 0", "DocumentComplete second.htm",
        "BeforeNavigate2 ready.htm", "NavigateComplete2 ready.htm", "CommandStateChange 2 0",
        "CommandStateChange 1 -1", "DocumentComplete ready.htm", "BeforeNavigate2 event:ready",
        "BeforeNavigate2 second.htm", "NavigateComplete2 second.htm", "CommandStateChange 2 -1",
        "CommandStateChange 1 0", "DocumentComplete second.htm",
    }));
}

TEST(WebBrowserWindow, AWaitingNavigationReturnsWithTheDocumentComplete) {
    Pages pages;
    Recorder browser;
    browser.Create(nullptr, -640, -480, 640, 480, WS_POPUP, WS_EX_TOOLWINDOW, "");
    browser.Navigate(pages.Path("plain.htm"), WebBrowser::NavigateWait);
    EXPECT_TRUE(browser.IsDocumentComplete());
    EXPECT_EQ(browser.log.back(), "DocumentComplete plain.htm");

    // A quit request ends the wait and stays for the thread's own loop.
    PostQuitMessage(3);
    browser.Navigate(pages.Path("second.htm"), WebBrowser::NavigateWait | WebBrowser::NavigateNoHistory);
    MSG msg;
    // GetMessage returns 0 for WM_QUIT; the exit code 3 in wParam shows that the request came
    // through the wait unchanged.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
    // The load goes on after the wait was cut short and needs the thread's messages to finish.
    ASSERT_TRUE(browser.Pump([&] { return browser.IsDocumentComplete(); }));
    EXPECT_FALSE(browser.GoBack()) << "second.htm took plain.htm's place in the history";

    try {
        browser.Navigate(pages.Path("missing.htm"), WebBrowser::NavigateWait);
    } catch (const std::runtime_error& e) {
        ADD_FAILURE() << "an error page is a complete document too: " << e.what();
    }
}

// Checks nothing itself: stores the picture as a PNG so that it can be looked at after the run,
// and makes the folder when needed.
void Keep(const gfx::Image& image, const std::string& name) {
    std::filesystem::create_directories(LINTARO_SCREENSHOT_DIR);
    std::string png;
    image.Save(png, "image/png");
    testsupport::WriteFile(std::filesystem::path(LINTARO_SCREENSHOT_DIR) / (name + ".png"), png);
}

TEST(WebBrowserWindow, MeasuresAndPicturesItsClientArea) {
    Pages pages;
    Recorder browser;
    browser.Create(nullptr, -640, -480, 640, 480, WS_POPUP, WS_EX_TOOLWINDOW, "");
    browser.Navigate(pages.Path("content.htm"), WebBrowser::NavigateWait);

    const WebBrowser::Rect content = browser.GetContentRect();
    // The union of the two boxes as left, top, width and height: x from 0 to 110 and y from 10 to
    // 100.
    EXPECT_EQ(content, (WebBrowser::Rect{0, 10, 110, 90}));
    const gfx::Image cropped = browser.GetBitmap(content);
    EXPECT_EQ(cropped.GetWidth(), 110);
    EXPECT_EQ(cropped.GetHeight(), 90);
    // The crop starts at y 10, so picture row 5 is page row 15, inside the first box. Pixels read
    // as ARGB, with FF for opaque in front of the page's #3c78b4.
    EXPECT_EQ(cropped.GetPixel(50, 5), 0xFF3C78B4u) << "the first box";
    EXPECT_EQ(cropped.GetPixel(10, 60), 0xFFE4ECF5u) << "the second box";
    // This is page point (80, 70), right of the second box and below the first.
    EXPECT_EQ(cropped.GetPixel(80, 60), 0xFFFFFFFFu) << "the page between them";
    Keep(cropped, "webbrowser-content");

    const gfx::Image whole = browser.GetBitmap(WebBrowser::Rect{0, 0, 0, 300});
    EXPECT_EQ(whole.GetWidth(), 640) << "a rectangle without width: the whole client area";
    EXPECT_EQ(whole.GetHeight(), 480);

    // The page follows the window's size.
    MoveWindow(browser.GetHostWindow(), -640, -480, 300, 200, TRUE);
    // No messages are handled here after MoveWindow, so the new size must hold for a picture taken
    // at once. A popup without a frame has a client area as large as the window.
    const gfx::Image smaller = browser.GetBitmap(WebBrowser::Rect());
    EXPECT_EQ(smaller.GetWidth(), 300);
    EXPECT_EQ(smaller.GetHeight(), 200);
    Keep(smaller, "webbrowser-300x200");
}

}  // namespace
