#pragma once
// The snapshot taker of the shipped program: renders a scheme's sample menu
// with the generator's preview, opens its first pop-up in an off-screen page
// of the thread's browser (640 x 480) and copies the page's content.
#include <boost/signals2/signal.hpp>

#include <chrono>
#include <string>

#include "document/Dispatch.h"
#include "document/MenuProject.h"
#include "foundation/WebBrowser.h"
#include "skins/SchemeSnapshotTaker.h"

class BrowserSnapshotTaker : public SchemeSnapshotTaker {
public:
    // The off-screen browser window: its page is ready when it asks for
    // "event:ready", which is cancelled.
    class WebBrowser : public ::WebBrowser {
    public:
        void BeforeNavigate2(const std::string& url, long flags, const std::string& targetFrame,
                             const std::string& postData, const std::string& headers, VARIANT_BOOL* cancel) override;
        void NavigateComplete2(const std::string& url) override;
        void OnBeforeNavigate(const std::string& url, VARIANT_BOOL* cancel);

        // The page being rendered; a signal from the page shown before it is late news.
        void Expect(const std::string& url);
        bool IsReady() const { return ready_; }

    private:
        std::string expected_;
        bool shown_ = false;
        bool ready_ = false;
    };

    // Creates the browser window (which starts the thread's browser on first
    // use; its failure is a std::runtime_error "cannot create browser
    // instance" with the reason on the next line) and silences the
    // navigation sound. A page that does not report "event:ready" within
    // `timeout` fails the snapshot.
    explicit BrowserSnapshotTaker(SchemeDiskMapper& mapper,
                                  std::chrono::milliseconds timeout = std::chrono::seconds(30));
    // Restores the navigation sound.
    ~BrowserSnapshotTaker() override;

    gfx::Image TakeSnapshot(const Scheme& scheme) override;

    // Emitted whenever the wait for the page finds the thread's queue empty.
    boost::signals2::signal<void()> idle;

    // The first "chgBg(...)" call with ";" after it when there is one, then
    // the first "exM(...)" call (or nothing) and ";".
    static CString ExtractExpandCalls(const CString& text);
    // Puts the script that opens the first pop-up and then reports
    // "event:ready" in place of every "</body>". False when the page cannot
    // be read or written.
    static bool PreparePage(const CString& page);

private:
    void ApplyScheme(const Scheme& scheme);
    void RenderPage(const Scheme& scheme);
    void WaitUntilReady(const Scheme& scheme);

    std::chrono::milliseconds timeout_;
    WebBrowser browser_;
    CMenuProject project_;
    CCommandDispatch dispatch_{&project_};
};
