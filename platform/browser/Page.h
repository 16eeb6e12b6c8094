#pragma once
// One page of the calling thread's browser, used on that thread only. The
// page's events wait in its inbox; `notify` runs on the connection's reader
// thread whenever the inbox stops being empty (it posts a message to the
// owning thread), and DispatchEvents hands them to the handler there. Calls
// that wait for the page's script dispatch what arrives meanwhile, since the
// page cannot answer while a navigation waits for the handler's decision.
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/browser/Connection.h"

namespace platform {
namespace browser {

// "file://" and the absolute path (a relative one is taken from the current
// folder), every byte but letters, digits and "-._~/" written as %XX.
std::string FileUrl(const std::string& path);

class Page {
public:
    using Notify = std::function<void()>;
    // Answers true to cancel a BeforeNavigate; the answer to others is ignored.
    using Handler = std::function<bool(const PageEvent&)>;

    // A blank page with a viewport of that size, in the thread's browser
    // (started on first use). Throws Error.
    Page(int width, int height, Notify notify, Handler handler);
    // The same, but only the browser's process starts on the calling thread:
    // the page opens on a worker thread, which runs `opened` when it is open
    // or has failed; the owner then calls FinishOpening. Meanwhile Navigate
    // (the last one), Resize and StartScreencast are kept for it, input is
    // dropped and the calls that wait for the page throw Error.
    Page(int width, int height, Notify notify, Handler handler, Notify opened);
    ~Page();
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;

    // Returns at once; the events tell how it goes. A page whose browser has
    // ended opens again in a new one first (which may throw Error).
    void Navigate(const std::string& url, bool noHistory);
    bool GoBack();
    bool GoForward();
    void Resize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    Rect ElementRect(const std::string& selector);
    Rect ContentRect();
    // The viewport as PNG bytes.
    std::string Screenshot();
    // The script expression's value as text.
    std::string Evaluate(const std::string& expression);

    // Frames arrive as Frame events; only the newest one waits in the inbox.
    // The screencast goes on in a page opened again.
    void StartScreencast();
    void StopScreencast();
    // Returns at once; a page whose browser has ended takes no input.
    void DispatchMouse(const MouseInput& input);
    void DispatchKey(const KeyInput& input);

    bool Opening() const { return opener_.joinable(); }
    // Waits for the worker (it has run `opened` already) and sends what was
    // kept. Throws Error when the page could not open.
    void FinishOpening();

    // Hands every waiting event to the handler in order and answers how many.
    int DispatchEvents();
    // True once its browser or renderer has ended, until Navigate opens it again.
    bool Ended() const { return !ended_.empty(); }
    const std::string& EndReason() const { return ended_; }
    // The process of the browser showing the page.
    pid_t ProcessId() const;

private:
    struct Inbox;
    struct Opened;

    Connection::Deliver NewInbox();
    void Open();
    void Close();
    Connection& Live();

    int width_;
    int height_;
    Notify notify_;
    Handler handler_;
    std::shared_ptr<Connection> connection_;
    std::shared_ptr<Inbox> inbox_;
    std::string handle_;
    std::string ended_;
    bool screencast_ = false;
    std::thread opener_;
    std::shared_ptr<Opened> opened_;
    int openedWidth_ = 0;
    int openedHeight_ = 0;
    bool navigationKept_ = false;
    std::string keptUrl_;
    bool keptNoHistory_ = false;
};

}  // namespace browser
}  // namespace platform
