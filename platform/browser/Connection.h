#pragma once
// The one place that speaks the DevTools protocol: a headless Chromium of the
// calling thread, driven over its pipe, and the pages (targets) opened in it.
// What the pages report is translated here into PageEvent records and handed,
// in order, to each page's delivery function on the connection's reader
// thread; the owning thread answers navigation requests through
// ResolveNavigation.
//
// Every call that waits for the browser waits at most the time-out (30 s
// unless set otherwise) and throws Error. A browser that does not answer in
// time is ended; one that has ended fails every later call at once, and the
// thread's next ForThisThread starts a new one.
#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json_fwd.hpp>

#include "platform/browser/Input.h"
#include "platform/browser/Rect.h"

namespace platform {
namespace browser {

class ChromiumProcess;

// What went wrong in the browser, for the caller to report in its own words.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct PageEvent {
    enum Kind {
        // A frame is about to load `url`; it waits until ResolveNavigation.
        BeforeNavigate,
        // The top frame now shows `url`.
        NavigateComplete,
        // The top frame's document `url` is complete (its load event ran).
        DocumentComplete,
        // The navigation to `url` failed; `text` says why.
        NavigateError,
        // Going `command` (1 forward, 2 back) is now `enabled` or not.
        CommandStateChange,
        // The page is gone (its browser or renderer ended); `text` says why.
        Ended,
        // A new picture of the viewport while the screencast runs; `text`
        // holds its PNG bytes.
        Frame,
    };
    Kind kind = Ended;
    std::string url;
    std::string text;
    int command = 0;
    bool enabled = false;
    // BeforeNavigate: the held request; empty when the page itself asked
    // through window.navigate and nothing loads unless it is allowed.
    std::string request;
};

class Connection {
public:
    using Deliver = std::function<void(const PageEvent&)>;

    // The calling thread's browser, started on its first use and again after
    // it ended. Throws Error when it cannot start.
    static std::shared_ptr<Connection> ForThisThread();
    // The process of the calling thread's running browser; 0 when none runs.
    static pid_t RunningProcessOfThisThread();

    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool Ended() const;
    pid_t ProcessId() const;
    void SetTimeout(std::chrono::milliseconds timeout);

    // A new blank page with a viewport of that size; its events go to
    // `deliver`. Answers the page's handle.
    std::string OpenPage(int width, int height, Deliver deliver);
    // Closes the page; nothing more is delivered for it.
    void ClosePage(const std::string& page);

    // Starts loading `url` in the top frame and returns at once. With
    // `replace` the new document takes the current history entry's place.
    void Navigate(const std::string& page, const std::string& url, bool replace);
    // Lets a BeforeNavigate request go on, or cancels it.
    void ResolveNavigation(const std::string& page, const PageEvent& request, bool cancel);
    // These two return at once. GoToHistory starts loading the history
    // entry `offset` steps away (-1 back, 1 forward); false when, as the
    // page's last CommandStateChange told, there is none.
    bool GoToHistory(const std::string& page, int offset);
    void SetViewport(const std::string& page, int width, int height);

    // Runs on the calling thread while it waits for the browser, whenever
    // events have been delivered: the page cannot answer while one of its
    // navigations waits for ResolveNavigation.
    using Pump = std::function<void()>;

    // The rectangle of the first element that `selector` matches, in document
    // coordinates (offsets summed up the offset-parent chain).
    Rect ElementRect(const std::string& page, const std::string& selector, const Pump& pump);
    // The union of the rectangles of the body's children.
    Rect ContentRect(const std::string& page, const Pump& pump);
    // The viewport as PNG bytes.
    std::string Screenshot(const std::string& page);
    // The value of a script expression, as text (other values as JSON).
    std::string Evaluate(const std::string& page, const std::string& expression, const Pump& pump);

    // These return at once: nothing waits for the browser's answer.
    // Frames of the viewport arrive as Frame events whenever the page
    // paints, until StopScreencast.
    void StartScreencast(const std::string& page);
    void StopScreencast(const std::string& page);
    void DispatchMouse(const std::string& page, const MouseInput& input);
    void DispatchKey(const std::string& page, const KeyInput& input);

private:
    struct Pending;
    struct Session;
    using Json = nlohmann::json;
    using Answer = std::function<void(const Json& message)>;

    void Read();
    void Handle(const Json& message);
    void HandleEvent(const std::string& method, const Json& params, const std::string& page, Session& session);
    // Tells the page it is gone; it stays registered.
    void Gone(Session& session, const std::string& reason);
    void QueryHistory(const std::string& page);
    void Post(Session& session, const PageEvent& event);
    void HandOver(Session& session, const PageEvent& event);
    void EndLocked(const std::string& reason);
    // The open page's session; throws Error when it or the browser is gone.
    const std::shared_ptr<Session>& SessionLocked(const std::string& page) const;

    // Callers of the Locked forms hold mutex_.
    std::uint64_t SendLocked(const std::string& method, const Json& params, const std::string& page,
                             Answer answer);
    void Send(const std::string& method, const Json& params, const std::string& page, Answer answer = nullptr);
    Json Call(const std::string& method, const Json& params, const std::string& page, const Pump& pump = nullptr);
    Rect Measure(const std::string& page, const std::string& expression, const Pump& pump);

    std::unique_ptr<ChromiumProcess> process_;
    mutable std::mutex mutex_;
    std::condition_variable answered_;
    std::mutex writeMutex_;
    std::map<std::uint64_t, std::shared_ptr<Pending>> pending_;
    std::map<std::string, std::shared_ptr<Session>> sessions_;
    std::uint64_t nextId_ = 1;
    std::uint64_t deliveries_ = 0;
    bool ended_ = false;
    std::string endReason_;
    std::chrono::milliseconds timeout_{30000};
    std::thread reader_;
};

}  // namespace browser
}  // namespace platform
