// The browser engine in real Chromium: the order of a page's events as its
// owning thread receives them from its message queue, cancelled and allowed
// navigations, history, measurements, screenshots, and a browser that ends or
// hangs under a page.
#include <signal.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/browser/Page.h"
#include "platform/win32/Messages.h"
#include "testsupport/TestSupport.h"

namespace {

using platform::browser::Page;
using platform::browser::PageEvent;
using platform::browser::Rect;
using Clock = std::chrono::steady_clock;

// Message numbers from WM_APP up are free for a program's own use, so this one cannot be mistaken
// for a system message.
const UINT kEvents = WM_APP + 1;

// Fixture pages; a page calling ready() says "event:ready" after its load.
const char* const kPages[][2] = {
    {"plain.htm", "<html><body>plain</body></html>"},
    {"second.htm", "<html><body>second</body></html>"},
    {"ready.htm", "<html><body><p id='r'>ready</p><script>"
                  "addEventListener('load', function () { setTimeout(function () {"
                  " window.navigate('event:ready'); }, 30); });</script></body></html>"},
    {"links.htm", "<html><body><a id='no' href='blocked.htm'>no</a><a id='yes' href='second.htm'>yes</a>"
                  "<script>addEventListener('load', function () { setTimeout(function () {"
                  " document.getElementById('no').click();"
                  " setTimeout(function () { document.getElementById('yes').click(); }, 100);"
                  "}, 30); });</script></body></html>"},
    {"shim.htm", "<html><body><script>addEventListener('load', function () { setTimeout(function () {"
                 " window.navigate('second.htm'); }, 30); });</script></body></html>"},
    {"dialogs.htm", "<html><body><script>addEventListener('load', function () {"
                    " var a = alert('x'), c = confirm('y'), p = prompt('z', 'default');"
                    " var menu = document.body.dispatchEvent(new MouseEvent('contextmenu',"
                    " {bubbles: true, cancelable: true}));"
                    " window.navigate('event:' + [a, c, p, menu].join('-')); });</script></body></html>"},
    {"content.htm", "<html><body style='margin:0'>"
                    "<div style='position:absolute;left:10px;top:10px;width:100px;height:20px'></div>"
                    "<div style='position:absolute;left:0;top:50px;width:50px;height:50px'></div>"
                    "</body></html>"},
    {"empty.htm", "<html><body style='margin:0'></body></html>"},
    {"zero.htm", "<html><body style='margin:0'>"
                 "<div style='position:absolute;left:5px;top:5px;width:0;height:40px'></div>"
                 "<div style='position:absolute;left:30px;top:20px;width:10px;height:10px'></div>"
                 "<div style='position:absolute;left:60px;top:70px;width:5px;height:5px'></div>"
                 "</body></html>"},
    {"nested.htm", "<html><body style='margin:0'>"
                   "<div style='position:absolute;left:20px;top:30px;width:200px;height:100px'>"
                   "<div id='inner' style='position:absolute;left:5px;top:6px;width:7px;height:8px'></div></div>"
                   "<svg id='drawing' width='10' height='10'></svg></body></html>"},
    {"colour.htm", "<html><body style='margin:0;background:rgb(0,128,255)'></body></html>"},
};

// Writes the fixture pages into a temporary folder. A Recorder keeps a reference to this object,
// so each test declares it first and it outlives the recorder.
class Pages {
public:
    Pages() {
        for (const auto& page : kPages)
            testsupport::WriteFile(folder_ / page[0], page[1]);
    }
    // The path goes in unescaped. An empty name gives the folder with a trailing slash, which
    // Describe uses as the prefix to cut off.
    std::string Url(const std::string& name) const { return "file://" + (folder_ / name).string(); }

private:
    testsupport::TempFolder folder_{"pages"};
};

std::string Describe(const PageEvent& event, const Pages& pages) {
    auto shortUrl = [&](const std::string& url) {
        const std::string folder = pages.Url("");
        return url.compare(0, folder.size(), folder) == 0 ? url.substr(folder.size()) : url;
    };
    switch (event.kind) {
    case PageEvent::BeforeNavigate: return "BeforeNavigate2 " + shortUrl(event.url);
    case PageEvent::NavigateComplete: return "NavigateComplete2 " + shortUrl(event.url);
    case PageEvent::DocumentComplete: return "DocumentComplete " + shortUrl(event.url);
    case PageEvent::NavigateError: return "NavigateError " + shortUrl(event.url) + " " + event.text;
    case PageEvent::CommandStateChange:
        // Command 2 is back and 1 is forward, so "CommandStateChange 2 off" says that there is
        // nothing to go back to.
        return "CommandStateChange " + std::to_string(event.command) + (event.enabled ? " on" : " off");
    // The reason is left out, so tests can wait for "Ended" whether the browser was killed or
    // timed out.
    case PageEvent::Ended: return "Ended";
    }
    return "?";
}

// A page of the calling thread that posts to the thread's queue; Run pumps
// that queue and records every event until the condition holds.
class Recorder {
public:
    // `page_` is declared last, so the log, the cancel list and the thread id exist before it can
    // use them, and it is destroyed before they are. The notify function runs on the reader
    // thread, so it holds the id by value and does no more than post.
    explicit Recorder(const Pages& pages, int width = 320, int height = 240)
        : pages_(pages), thread_(GetCurrentThreadId()),
          page_(width, height, [thread = thread_] { PostThreadMessage(thread, kEvents, 0, 0); },
                [this](const PageEvent& event) { return Record(event); }) {
        // Prefixes, not whole URLs: "event:" covers "event:ready", and the second one covers
        // blocked.htm in the fixture folder.
        cancel = {"event:", pages.Url("blocked")};
    }

    Page& page() { return page_; }

    // Cancels every navigation whose URL starts with one of these.
    std::vector<std::string> cancel;
    std::vector<std::string> log;

    // Looks through the whole log, so a line left from an earlier load counts too. Tests that load
    // the same page twice clear the log first or look at its last line.
    bool Seen(const std::string& entry) const {
        for (const std::string& line : log)
            if (line == entry)
                return true;
        return false;
    }

    // Pumps until `done` holds or the time is up; false on time-out.
    bool Run(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(15)) {
        const auto end = Clock::now() + limit;
        // The condition is tested before a message is taken and again after each one. One message
        // can bring several events, so the log may already hold more than the awaited line when
        // this returns.
        while (!done()) {
            if (Clock::now() > end)
                return false;
            MSG msg;
            // PeekMessage returns at once when the queue is empty, which lets the loop notice the
            // time limit; the short sleep keeps it from using a whole processor meanwhile.
            if (!PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
                continue;
            }
            // A message posted to a thread has no window, hence the test for a null one. Other
            // messages are taken off the queue and dropped.
            if (msg.message == kEvents && msg.hwnd == nullptr)
                page_.DispatchEvents();
        }
        return true;
    }
    bool RunUntil(const std::string& entry) { return Run([&] { return Seen(entry); }); }
    // Pumps for a while to show that nothing more comes.
    void Settle() { Run([] { return false; }, std::chrono::milliseconds(300)); }

private:
    bool Record(const PageEvent& event) {
        // Logged before the decision, so a cancelled navigation still leaves its BeforeNavigate2
        // line, and the missing lines after it show that it went no further.
        log.push_back(Describe(event, pages_));
        if (event.kind != PageEvent::BeforeNavigate)
            return false;
        // True cancels. With no matching prefix the navigation goes on.
        for (const std::string& prefix : cancel)
            if (event.url.compare(0, prefix.size(), prefix) == 0)
                return true;
        return false;
    }

    const Pages& pages_;
    DWORD thread_;
    Page page_;
};

using Log = std::vector<std::string>;

TEST(BrowserPage, NavigationsAndHistoryRaiseTheirEventsInOrder) {
    Pages pages;
    Recorder r(pages);

    r.page().Navigate(pages.Url("plain.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete plain.htm")) << ::testing::PrintToString(r.log);
    r.page().Navigate(pages.Url("second.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete second.htm"));
    ASSERT_TRUE(r.page().GoBack());
    // The first load already logged this line, so RunUntil would return at once. The last line of
    // the log is second.htm's until the page has gone back.
    ASSERT_TRUE(r.Run([&] { return r.log.back() == "DocumentComplete plain.htm"; }));
    ASSERT_TRUE(r.page().GoForward());
    ASSERT_TRUE(r.Run([&] { return r.log.back() == "DocumentComplete second.htm"; }));
    r.Settle();
    // The page shows the newest entry again and its last report was "1 off", so there is nothing
    // to go forward to and no load starts.
    EXPECT_FALSE(r.page().GoForward());
    const Log expected = {
        "BeforeNavigate2 plain.htm", "NavigateComplete2 plain.htm", "CommandStateChange 2 off",
        "CommandStateChange 1 off", "DocumentComplete plain.htm",
        "BeforeNavigate2 second.htm", "NavigateComplete2 second.htm", "CommandStateChange 2 on",
        "CommandStateChange 1 off", "DocumentComplete second.htm",
        // back
        "BeforeNavigate2 plain.htm", "NavigateComplete2 plain.htm", "CommandStateChange 2 off",
        "CommandStateChange 1 on", "DocumentComplete plain.htm",
        // forward
        "BeforeNavigate2 second.htm", "NavigateComplete2 second.htm", "CommandStateChange 2 on",
        "CommandStateChange 1 off", "DocumentComplete second.htm",
    };
    // Four loads of five lines each. The two command lines come between NavigateComplete2 and
    // DocumentComplete, and back and forward raise the same five as a plain navigation.
    EXPECT_EQ(r.log, expected);

    // Without a history entry the page replaces the one it shows.
    r.log.clear();
    // The history was plain, second with second shown; now it is plain, plain. Back therefore
    // stays on and forward stays off.
    r.page().Navigate(pages.Url("plain.htm"), true);
    ASSERT_TRUE(r.RunUntil("DocumentComplete plain.htm"));
    EXPECT_EQ(r.log, (Log{"BeforeNavigate2 plain.htm", "NavigateComplete2 plain.htm",
                          "CommandStateChange 2 on", "CommandStateChange 1 off", "DocumentComplete plain.htm"}));
    ASSERT_TRUE(r.page().GoBack());
    // The log already ends with this line from the replacing load, so the size must also pass its
    // five lines before the wait may end.
    ASSERT_TRUE(r.Run([&] { return r.log.back() == "DocumentComplete plain.htm" && r.log.size() > 5; }));
    EXPECT_EQ(r.log[5], "BeforeNavigate2 plain.htm") << "back skips the replaced entry";
    // Index 5 opens the second group of five, so 7 is its first command line: back is off because
    // the oldest entry is shown.
    EXPECT_EQ(r.log[7], "CommandStateChange 2 off");
}

TEST(BrowserPage, CancelledNavigationsLeaveThePageWhereItIs) {
    Pages pages;
    Recorder r(pages);

    // window.navigate to "event:ready": asked once, cancelled, nothing follows.
    r.page().Navigate(pages.Url("ready.htm"), false);
    ASSERT_TRUE(r.RunUntil("BeforeNavigate2 event:ready")) << ::testing::PrintToString(r.log);
    // The awaited line is the question itself, so what might follow a cancelled navigation needs
    // time to show up before the log is compared.
    r.Settle();
    EXPECT_EQ(r.log, (Log{"BeforeNavigate2 ready.htm", "NavigateComplete2 ready.htm", "CommandStateChange 2 off",
                          "CommandStateChange 1 off", "DocumentComplete ready.htm", "BeforeNavigate2 event:ready"}));
    // Measuring needs a script answer from the page, so it also shows that the cancelled
    // navigation left the document working.
    EXPECT_EQ(r.page().ElementRect("#r").height > 0, true) << "the page is still shown";

    // A followed link is asked about like any navigation: the cancelled one
    // stays, the allowed one loads.
    r.log.clear();
    r.page().Navigate(pages.Url("links.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete second.htm")) << ::testing::PrintToString(r.log);
    // The page clicks the blocked link and 100 ms later the allowed one. The blocked one leaves a
    // single line, with no NavigateError after it. Back is on at once because ready.htm is the
    // entry before.
    EXPECT_EQ(r.log, (Log{"BeforeNavigate2 links.htm", "NavigateComplete2 links.htm", "CommandStateChange 2 on",
                          "CommandStateChange 1 off", "DocumentComplete links.htm", "BeforeNavigate2 blocked.htm",
                          "BeforeNavigate2 second.htm", "NavigateComplete2 second.htm", "CommandStateChange 2 on",
                          "CommandStateChange 1 off", "DocumentComplete second.htm"}));

    // window.navigate to a page that is allowed: asked once, then loaded.
    r.log.clear();
    r.page().Navigate(pages.Url("shim.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete second.htm")) << ::testing::PrintToString(r.log);
    r.Settle();
    // second.htm has one BeforeNavigate2 line although the script asks first and the load follows:
    // allowing the question must not raise it again.
    EXPECT_EQ(r.log, (Log{"BeforeNavigate2 shim.htm", "NavigateComplete2 shim.htm", "CommandStateChange 2 on",
                          "CommandStateChange 1 off", "DocumentComplete shim.htm", "BeforeNavigate2 second.htm",
                          "NavigateComplete2 second.htm", "CommandStateChange 2 on", "CommandStateChange 1 off",
                          "DocumentComplete second.htm"}));

    // The page's message boxes answer at once (confirm "no", prompt nothing)
    // and its context menu is refused.
    r.log.clear();
    r.page().Navigate(pages.Url("dialogs.htm"), false);
    ASSERT_TRUE(r.Run([&] { return r.Seen("DocumentComplete dialogs.htm"); })) << ::testing::PrintToString(r.log);
    // The page joins four answers with "-": alert gives undefined and prompt null, which join
    // writes as nothing, while confirm and the refused menu give false. That makes "", "false",
    // "", "false", or "-false--false".
    EXPECT_TRUE(r.Seen("BeforeNavigate2 event:-false--false")) << ::testing::PrintToString(r.log);

    // A page that is not there.
    r.log.clear();
    r.page().Navigate(pages.Url("missing.htm"), false);
    // The file does not exist, so the load fails after the navigation was allowed; the line ends
    // with the browser's own error name.
    ASSERT_TRUE(r.Run([&] { return r.Seen("NavigateError missing.htm net::ERR_FILE_NOT_FOUND"); }))
        << ::testing::PrintToString(r.log);
}

TEST(BrowserPage, MeasuresElementsAndContent) {
    Pages pages;
    Recorder r(pages);
    struct Case { const char* page; Rect content; };
    // In content.htm the boxes span 0 to 110 across and 10 to 100 down, hence {0, 10, 110, 90}. In
    // zero.htm the first box has no width and drops out; the others span 30 to 65 and 20 to 75,
    // hence {30, 20, 35, 55}.
    const Case cases[] = {
        {"content.htm", {0, 10, 110, 90}},
        {"empty.htm", {0, 0, 0, 0}},
        // A running rectangle without width is replaced, not joined.
        {"zero.htm", {30, 20, 35, 55}},
    };
    for (const Case& c : cases) {
        r.page().Navigate(pages.Url(c.page), false);
        ASSERT_TRUE(r.RunUntil(std::string("DocumentComplete ") + c.page));
        const Rect got = r.page().ContentRect();
        EXPECT_EQ(got, c.content) << c.page << ": " << got.x << "," << got.y << "," << got.width << ","
                                  << got.height;
    }
    r.page().Navigate(pages.Url("nested.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete nested.htm"));
    // The inner box lies at 5, 6 inside a parent at 20, 30, so its document position is 25, 36;
    // its size stays 7 by 8.
    EXPECT_EQ(r.page().ElementRect("#inner"), (Rect{25, 36, 7, 8}));
    // An SVG element has no offset properties to sum up, so measuring it is an error, just as a
    // selector that matches nothing is.
    EXPECT_THROW(r.page().ElementRect("#drawing"), platform::browser::Error);
    EXPECT_THROW(r.page().ElementRect("#nothing"), platform::browser::Error);
    EXPECT_THROW(r.page().ContentRect(), platform::browser::Error) << "a body child that is no HTML element";

    // Measured right after a navigation starts: the page cannot answer until
    // the navigation is allowed, which the wait does on the way.
    r.log.clear();
    r.page().Navigate(pages.Url("content.htm"), false);
    const auto start = Clock::now();
    EXPECT_NO_THROW(r.page().ContentRect());
    // Five seconds is far below the 30 second time-out, so a wait that left the navigation
    // unanswered would fail here.
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    // The log was cleared because content.htm was loaded earlier. The line can then only come from
    // events handed over inside ContentRect, as nothing pumps the queue in between.
    EXPECT_TRUE(r.Seen("BeforeNavigate2 content.htm")) << ::testing::PrintToString(r.log);
}

// The PNG's width and height from its header.
std::pair<int, int> PngSize(const std::string& png) {
    // Reads four bytes with the highest first. The casts matter where char is signed: the last
    // byte of a width of 200 is 0xC8, which would otherwise become -56 and spoil the sum.
    auto word = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    // The signature takes 8 bytes and the first chunk's length and type 8 more, so width and
    // height fill bytes 16 to 23. Other data gives -1, -1, which matches no viewport.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0)
        return {-1, -1};
    return {static_cast<int>(word(16)), static_cast<int>(word(20))};
}

TEST(BrowserPage, ScreenshotsHaveTheViewportsSize) {
    Pages pages;
    Recorder r(pages, 200, 150);
    r.page().Navigate(pages.Url("colour.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete colour.htm"));
    EXPECT_EQ(PngSize(r.page().Screenshot()), std::make_pair(200, 150));
    // Resize returns without waiting, so the next screenshot must already have the new size
    // although nothing was pumped in between.
    r.page().Resize(320, 90);
    EXPECT_EQ(PngSize(r.page().Screenshot()), std::make_pair(320, 90));
}

TEST(BrowserPage, WorksOnAWorkerThreadWithABrowserOfItsOwn) {
    Pages pages;
    Recorder here(pages);
    bool ready = false;
    pid_t workerBrowser = 0;
    std::string error;
    std::thread worker([&] {
        try {
            // Made inside the worker because both the browser and the message queue belong to the
            // thread that creates the recorder.
            Recorder r(pages);
            r.page().Navigate(pages.Url("ready.htm"), false);
            ready = r.Run([&] { return r.Seen("BeforeNavigate2 event:ready"); }, std::chrono::seconds(10));
            workerBrowser = r.page().ProcessId();
        } catch (const std::exception& e) {
            error = e.what();
        }
    });
    worker.join();
    EXPECT_EQ(error, "");
    EXPECT_TRUE(ready);
    EXPECT_NE(workerBrowser, here.page().ProcessId());
    // Signal 0 sends nothing and just asks whether the process exists. An ended child that nobody
    // has waited for still exists, so this also needs the browser to have been reaped.
    EXPECT_NE(kill(workerBrowser, 0), 0) << "the worker's browser ends with its thread";
}

TEST(BrowserPage, ABrowserThatEndsOrHangsIsNoticedAndReplaced) {
    Pages pages;
    Recorder r(pages);
    r.page().Navigate(pages.Url("plain.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete plain.htm"));

    // Killed: the page hears of it at once, and the next navigation starts a new browser.
    const pid_t first = r.page().ProcessId();
    const auto killed = Clock::now();
    kill(first, SIGKILL);
    ASSERT_TRUE(r.RunUntil("Ended"));
    EXPECT_LT(Clock::now() - killed, std::chrono::seconds(5));
    // Ended is set by DispatchEvents, not by the kill itself, so the test first pumps until the
    // event has been handed over.
    EXPECT_TRUE(r.page().Ended());
    EXPECT_THROW(r.page().ContentRect(), platform::browser::Error);
    r.log.clear();
    r.page().Navigate(pages.Url("second.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete second.htm"));
    // The same Page object goes on with another browser process; its owner did nothing but
    // navigate.
    EXPECT_NE(r.page().ProcessId(), first);

    // Stopped: a call gives up after the time-out, and the browser is ended.
    platform::browser::Connection::ForThisThread()->SetTimeout(std::chrono::milliseconds(1500));
    const pid_t second = r.page().ProcessId();
    // A stopped process keeps its pipe open and reports nothing, so unlike the kill above it is
    // noticed only when a call runs out of time.
    kill(second, SIGSTOP);
    try {
        r.page().ContentRect();
        ADD_FAILURE() << "no time-out";
    } catch (const platform::browser::Error& e) {
        // The message counts whole seconds, so 1500 ms reads as 1.
        EXPECT_STREQ(e.what(), "the browser did not answer within 1 seconds");
    }
    // The time-out is thrown to the caller, and the Ended event arrives through the inbox as well,
    // so the page still learns of it by pumping.
    ASSERT_TRUE(r.RunUntil("Ended"));
    r.log.clear();
    r.page().Navigate(pages.Url("plain.htm"), false);
    ASSERT_TRUE(r.RunUntil("DocumentComplete plain.htm"));
}

TEST(BrowserPage, ABrowserThatCannotStartFailsTheNewPage) {
    // Points the browser's path at a file that does not exist, for the length of this test.
    testsupport::ScopedEnv missing("LINTARO_CHROMIUM", "/nonexistent/chromium");
    std::string error;
    // A thread of its own: this one may have its browser already.
    std::thread([&] {
        try {
            // Starting the browser throws inside the constructor, so no page comes about and the
            // empty notify and handler are never needed.
            Page page(10, 10, nullptr, nullptr);
        } catch (const platform::browser::Error& e) {
            error = e.what();
        }
    }).join();
    // The text names the program and the system's reason, so a wrong path can be told from the
    // message alone.
    EXPECT_EQ(error, "cannot start \"/nonexistent/chromium\": No such file or directory");
}

}  // namespace
