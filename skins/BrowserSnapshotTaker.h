#pragma once
// The snapshot taker of the shipped program: renders a scheme's sample menu
// with the generator's preview, opens its first pop-up in an off-screen page
// of the thread's browser (640 x 480) and copies the page's content.
#include <boost/signals2/signal.hpp>

#include <chrono>
#include <memory>

#include "document/Dispatch.h"
#include "document/MenuProject.h"
#include "skins/SchemeSnapshotTaker.h"

namespace platform {
namespace browser {
class Page;
struct PageEvent;
}  // namespace browser
}  // namespace platform

class BrowserSnapshotTaker : public SchemeSnapshotTaker {
public:
    // Opens the page (which starts the thread's browser on first use; its
    // failure is a std::runtime_error "cannot create browser instance" with
    // the reason on the next line) and silences the navigation sound. A page
    // that does not report "event:ready" within `timeout` fails the snapshot.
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

    // Until the host windows exist, the page's events reach the thread as
    // this thread message.
    static const unsigned kPageEventsMessage;

private:
    void ApplyScheme(const Scheme& scheme);
    void RenderPage(const Scheme& scheme);
    void WaitUntilReady(const Scheme& scheme);
    bool OnPageEvent(const platform::browser::PageEvent& event);
    gfx::Image GetBitmap();

    std::chrono::milliseconds timeout_;
    std::unique_ptr<platform::browser::Page> page_;
    std::string url_;     // the page being rendered
    bool shown_ = false;  // the browser shows it
    bool ready_ = false;  // and it has said so
    CMenuProject project_;
    CCommandDispatch dispatch_{&project_};
};
