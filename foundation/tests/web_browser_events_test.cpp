// The embedded browser's event dispatch by identifier, and its creation
// failures; no browser is started.
#include <string>
#include <thread>
#include <vector>

#include "foundation/WebBrowser.h"
#include "platform/win32/Window.h"
#include "testsupport/TestSupport.h"

namespace {

// Overrides the event handlers so that each one just notes its own name. The choice of handler
// that Invoke makes can then be read from calls. The arguments stay unnamed and the out parameters
// untouched, since the tests here are about which event is raised.
class Recorder : public WebBrowser {
public:
    // Names in the order raised; a second entry would show that one identifier reached two
    // handlers.
    std::vector<std::string> calls;

    // With override, a handler whose signature no longer matches the base class fails to compile
    // instead of silently going uncalled.
    void BeforeNavigate2(const std::string&, long, const std::string&, const std::string&, const std::string&,
                         VARIANT_BOOL*) override { calls.push_back("BeforeNavigate2"); }
    void ClientToHostWindow(long*, long*) override { calls.push_back("ClientToHostWindow"); }
    void CommandStateChange(long, VARIANT_BOOL) override { calls.push_back("CommandStateChange"); }
    void DocumentComplete(const std::string&) override { calls.push_back("DocumentComplete"); }
    void DownloadBegin() override { calls.push_back("DownloadBegin"); }
    void DownloadComplete() override { calls.push_back("DownloadComplete"); }
    void FileDownload(VARIANT_BOOL, VARIANT_BOOL*) override { calls.push_back("FileDownload"); }
    void NavigateComplete2(const std::string&) override { calls.push_back("NavigateComplete2"); }
    void NavigateError(const std::string&, const std::string&, long, VARIANT_BOOL*) override {
        calls.push_back("NavigateError");
    }
    void NewWindow2(VARIANT_BOOL*) override { calls.push_back("NewWindow2"); }
    void OnFullScreen(VARIANT_BOOL) override { calls.push_back("OnFullScreen"); }
    void OnMenuBar(VARIANT_BOOL) override { calls.push_back("OnMenuBar"); }
    void OnQuit() override { calls.push_back("OnQuit"); }
    void OnStatusBar(VARIANT_BOOL) override { calls.push_back("OnStatusBar"); }
    void OnTheaterMode(VARIANT_BOOL) override { calls.push_back("OnTheaterMode"); }
    void OnToolBar(VARIANT_BOOL) override { calls.push_back("OnToolBar"); }
    void OnVisible(VARIANT_BOOL) override { calls.push_back("OnVisible"); }
    void PrintTemplateInstantiation() override { calls.push_back("PrintTemplateInstantiation"); }
    void PrintTemplateTeardown() override { calls.push_back("PrintTemplateTeardown"); }
    void PrivacyImpactedStateChange(VARIANT_BOOL) override { calls.push_back("PrivacyImpactedStateChange"); }
    void ProgressChange(long, long) override { calls.push_back("ProgressChange"); }
    void PropertyChange(const std::string&) override { calls.push_back("PropertyChange"); }
    void SetSecureLockIcon(long) override { calls.push_back("SetSecureLockIcon"); }
    void StatusTextChange(const std::string&) override { calls.push_back("StatusTextChange"); }
    void TitleChange(const std::string&) override { calls.push_back("TitleChange"); }
    void WindowClosing(VARIANT_BOOL, VARIANT_BOOL*) override { calls.push_back("WindowClosing"); }
    void WindowSetHeight(long) override { calls.push_back("WindowSetHeight"); }
    void WindowSetLeft(long) override { calls.push_back("WindowSetLeft"); }
    void WindowSetResizable(VARIANT_BOOL) override { calls.push_back("WindowSetResizable"); }
    void WindowSetTop(long) override { calls.push_back("WindowSetTop"); }
    void WindowSetWidth(long) override { calls.push_back("WindowSetWidth"); }
};

TEST(WebBrowserEvents, EachIdentifierRaisesItsEvent) {
    // Pairs each identifier with the handler it must reach. A new event needs a row here and an
    // override in Recorder, or its call goes unrecorded.
    const std::pair<WebBrowser::DISPID, const char*> events[] = {
        {250, "BeforeNavigate2"},    {268, "ClientToHostWindow"},
        {105, "CommandStateChange"}, {259, "DocumentComplete"},
        {106, "DownloadBegin"},      {104, "DownloadComplete"},
        {270, "FileDownload"},       {252, "NavigateComplete2"},
        {271, "NavigateError"},      {251, "NewWindow2"},
        {258, "OnFullScreen"},       {256, "OnMenuBar"},
        {253, "OnQuit"},             {257, "OnStatusBar"},
        {260, "OnTheaterMode"},      {255, "OnToolBar"},
        {254, "OnVisible"},          {225, "PrintTemplateInstantiation"},
        {226, "PrintTemplateTeardown"}, {272, "PrivacyImpactedStateChange"},
        {108, "ProgressChange"},     {112, "PropertyChange"},
        {269, "SetSecureLockIcon"},  {102, "StatusTextChange"},
        {113, "TitleChange"},        {263, "WindowClosing"},
        {267, "WindowSetHeight"},    {264, "WindowSetLeft"},
        {262, "WindowSetResizable"}, {265, "WindowSetTop"},
        {266, "WindowSetWidth"},
    };
    for (const auto& event : events) {
        // A new recorder for each pass keeps calls down to the one event under test.
        Recorder browser;
        WebBrowser::EventArgs args;
        // One kind of argument set serves the whole table: cancel points at a real variable, for
        // the handlers that take an out parameter, and the other fields keep their defaults.
        WebBrowser::VARIANT_BOOL cancel = WebBrowser::VARIANT_FALSE;
        args.cancel = &cancel;
        EXPECT_EQ(browser.Invoke(event.first, args), WebBrowser::S_OK) << event.first;
        // Compares the whole list, so a missing, a wrong and an extra call all fail.
        EXPECT_EQ(browser.calls, std::vector<std::string>{event.second}) << event.first;
    }
    // Identifiers outside the table: 101 lies just below its lowest, 103 in a gap, 273 just past
    // its highest. They must raise nothing and give S_FALSE, which is a success code in COM, not
    // an error.
    for (WebBrowser::DISPID other : {101, 103, 273, 0, -1}) {
        Recorder browser;
        WebBrowser::EventArgs args;
        EXPECT_EQ(browser.Invoke(other, args), WebBrowser::S_FALSE) << other;
        EXPECT_TRUE(browser.calls.empty()) << other;
    }
}

TEST(WebBrowserEvents, DocumentCompleteMarksTheDocumentFirst) {
    // Looks at the flag from inside the handler, which tells whether it was set before the call; a
    // check after Invoke would pass in either order.
    struct Checking : WebBrowser {
        bool completeWhenRaised = false;
        void DocumentComplete(const std::string&) override { completeWhenRaised = IsDocumentComplete(); }
    } browser;
    WebBrowser::EventArgs args;
    EXPECT_FALSE(browser.IsDocumentComplete());
    // 259 is the identifier of DocumentComplete in the table above.
    browser.Invoke(259, args);
    EXPECT_TRUE(browser.completeWhenRaised);
}

TEST(WebBrowserEvents, CreateFailuresSayWhatFailedAndKeepWhatWasBuilt) {
    // A parent that is gone: no window.
    WNDCLASSA plain = {};
    plain.lpfnWndProc = DefWindowProcA;
    plain.lpszClassName = "WebBrowserTestParent";
    RegisterClassA(&plain);
    const HWND gone = CreateWindowExA(0, plain.lpszClassName, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                                      nullptr);
    // A null handle would test something else: null is a permitted parent, as the second half
    // shows.
    ASSERT_NE(gone, nullptr);
    DestroyWindow(gone);
    WebBrowser orphan;
    try {
        orphan.Create(gone, 0, 0, 100, 100, WS_CHILD, 0, "");
        ADD_FAILURE() << "a browser window under a destroyed parent";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot create browser window");
    }
    // A failed window leaves no handle behind, so the caller has nothing to destroy.
    EXPECT_EQ(orphan.GetHostWindow(), nullptr);

    // No browser can start: the window stays until Destroy. On a thread of
    // its own, which has no browser yet.
    testsupport::ScopedEnv missing("LINTARO_CHROMIUM", "/nonexistent/chromium");
    // The thread is joined in the same statement, so the environment setting is in force for as
    // long as it runs.
    std::thread([] {
        WebBrowser browser;
        try {
            // The position puts the window just outside the origin: -640 + 640 and -480 + 480 both
            // end at 0.
            browser.Create(nullptr, -640, -480, 640, 480, WS_POPUP, WS_EX_TOOLWINDOW, "");
            ADD_FAILURE() << "a browser without Chromium";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "cannot create browser instance\n"
                                   "cannot start \"/nonexistent/chromium\": No such file or directory");
        }
        // Kept in a local so that the handle can still be tested after Destroy.
        const HWND host = browser.GetHostWindow();
        EXPECT_TRUE(IsWindow(host));
        // Without a browser instance the calls answer with an empty rectangle and false instead of
        // throwing.
        EXPECT_EQ(browser.GetContentRect(), WebBrowser::Rect()) << "nothing to measure";
        EXPECT_FALSE(browser.GoBack());
        // Destroy must also work on a window whose browser failed to start.
        browser.Destroy();
        EXPECT_FALSE(IsWindow(host));
    }).join();
}

}  // namespace
