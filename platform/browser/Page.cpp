/*
 * Keeps one page on its owner's thread while its events arrive on another: the delivery function
 * puts them in a locked inbox and calls notify, and DispatchEvents takes them out and runs the
 * handler. Calls that need an answer go through Live, which throws while the page is opening or
 * has ended. A size, screencast or navigation asked for during opening is remembered and sent by
 * FinishOpening. Opening again swaps in a new inbox, so comparing inbox pointers tells whether an
 * event still concerns the current page.
 */
#include "platform/browser/Page.h"

#include <cstdio>
#include <filesystem>

namespace platform {
namespace browser {

std::string FileUrl(const std::string& path) {
    std::string absolute = path;
    if (absolute.empty() || absolute[0] != '/') {
        std::error_code error;
        absolute = (std::filesystem::current_path(error) / path).string();
    }
    std::string url = "file://";
    for (unsigned char c : absolute) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (letter || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
            url += static_cast<char>(c);
        } else {
            // Room for three characters and the terminator: a space (0x20) becomes %20. Bytes are
            // escaped one by one, so a two-byte UTF-8 letter gives two escapes.
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            url += escaped;
        }
    }
    return url;
}

// The mutex guards `events` and `notified`, which both threads change. `notify` runs with it held,
// so it may post a message but must not call DispatchEvents, which takes the same lock.
struct Page::Inbox {
    std::mutex mutex;
    std::deque<PageEvent> events;
    bool notified = false;
    Notify notify;
};

Page::Page(int width, int height, Notify notify, Handler handler)
    : width_(width), height_(height), notify_(std::move(notify)), handler_(std::move(handler)) {
    Open();
}

// Filled by the worker and read by the owner after join, which makes the writes visible without a
// lock.
struct Page::Opened {
    std::string handle;
    std::string error;
};

Page::Page(int width, int height, Notify notify, Handler handler, Notify opened)
    : width_(width), height_(height), notify_(std::move(notify)), handler_(std::move(handler)) {
    connection_ = Connection::ForThisThread();
    auto result = std::make_shared<Opened>();
    opened_ = result;
    openedWidth_ = width;
    openedHeight_ = height;
    // The first answers of a browser just started take seconds: they are
    // waited for here, off the owner's thread.
    opener_ = std::thread([connection = connection_, deliver = NewInbox(), result, width, height, opened] {
        try {
            result->handle = connection->OpenPage(width, height, deliver);
        } catch (const std::exception& e) {
            // FinishOpening takes an empty error for success, so an exception without text gets
            // words here.
            result->error = *e.what() ? e.what() : "the browser could not open a page";
        }
        if (opened)
            opened();
    });
}

Page::~Page() {
    // Destroying a joinable std::thread terminates the program, so the worker is waited for. Its
    // handle is taken over so that Close can close a page that did open.
    if (opener_.joinable()) {
        opener_.join();
        handle_ = opened_->handle;
    }
    Close();
}

void Page::FinishOpening() {
    if (!Opening())
        return;
    opener_.join();
    const std::shared_ptr<Opened> result = std::move(opened_);
    if (!result->error.empty())
        throw Error(result->error);
    handle_ = result->handle;
    // Opened at 320 by 240 and resized to 640 by 480 meanwhile, the page gets one SetViewport
    // here, before the kept navigation is sent.
    if (width_ != openedWidth_ || height_ != openedHeight_)
        connection_->SetViewport(handle_, width_, height_);
    if (screencast_)
        connection_->StartScreencast(handle_);
    if (navigationKept_) {
        navigationKept_ = false;
        connection_->Navigate(handle_, keptUrl_, keptNoHistory_);
    }
}

Connection::Deliver Page::NewInbox() {
    // Each opening gets an inbox of its own: what an earlier page left
    // behind is never mistaken for news of this one.
    auto inbox = std::make_shared<Inbox>();
    inbox->notify = notify_;
    inbox_ = inbox;
    return [inbox](const PageEvent& event) {
        std::lock_guard<std::mutex> lock(inbox->mutex);
        if (event.kind == PageEvent::Frame) {
            // A frame not painted yet is out of date now.
            for (auto it = inbox->events.begin(); it != inbox->events.end(); ++it) {
                // At most one frame waits, since each new one removes the one before it, so the
                // search can stop at the first.
                if (it->kind == PageEvent::Frame) {
                    inbox->events.erase(it);
                    break;
                }
            }
        }
        inbox->events.push_back(event);
        if (!inbox->notified && inbox->notify) {
            inbox->notified = true;
            inbox->notify();
        }
    };
}

void Page::Open() {
    connection_ = Connection::ForThisThread();
    handle_ = connection_->OpenPage(width_, height_, NewInbox());
    // Cleared after OpenPage has succeeded: if that throws, the page still counts as ended and the
    // next Navigate tries again.
    ended_.clear();
    if (screencast_)
        connection_->StartScreencast(handle_);
}

void Page::Close() {
    if (connection_ && !handle_.empty())
        connection_->ClosePage(handle_);
    handle_.clear();
}

Connection& Page::Live() {
    if (Opening())
        throw Error("the browser is still starting");
    if (Ended())
        throw Error(ended_);
    return *connection_;
}

void Page::Navigate(const std::string& url, bool noHistory) {
    if (Opening()) {
        navigationKept_ = true;
        keptUrl_ = url;
        keptNoHistory_ = noHistory;
        return;
    }
    if (Ended()) {
        Close();
        Open();
    }
    connection_->Navigate(handle_, url, noHistory);
}

bool Page::GoBack() { return Live().GoToHistory(handle_, -1); }

bool Page::GoForward() { return Live().GoToHistory(handle_, 1); }

void Page::Resize(int width, int height) {
    width_ = width;
    height_ = height;
    if (!Ended() && !Opening())
        connection_->SetViewport(handle_, width, height);
}

Rect Page::ElementRect(const std::string& selector) {
    // Handing events over first lets Live see a waiting Ended, and answers a held navigation
    // before the script is asked.
    DispatchEvents();
    return Live().ElementRect(handle_, selector, [this] { DispatchEvents(); });
}

Rect Page::ContentRect() {
    DispatchEvents();
    return Live().ContentRect(handle_, [this] { DispatchEvents(); });
}

std::string Page::Screenshot() { return Live().Screenshot(handle_); }

std::string Page::Evaluate(const std::string& expression) {
    DispatchEvents();
    return Live().Evaluate(handle_, expression, [this] { DispatchEvents(); });
}

void Page::StartScreencast() {
    screencast_ = true;
    if (!Ended() && !Opening())
        connection_->StartScreencast(handle_);
}

void Page::StopScreencast() {
    screencast_ = false;
    if (!Ended() && !Opening())
        connection_->StopScreencast(handle_);
}

void Page::DispatchMouse(const MouseInput& input) {
    if (!Ended() && !Opening())
        connection_->DispatchMouse(handle_, input);
}

void Page::DispatchKey(const KeyInput& input) {
    if (!Ended() && !Opening())
        connection_->DispatchKey(handle_, input);
}

pid_t Page::ProcessId() const { return connection_ ? connection_->ProcessId() : 0; }

int Page::DispatchEvents() {
    if (Opening())
        return 0;  // FinishOpening's caller hands them over
    const std::shared_ptr<Inbox> inbox = inbox_;
    std::deque<PageEvent> events;
    {
        // The events are swapped out so that the handler runs without the lock and may call the
        // page. Resetting `notified` under the same lock means an event arriving right after the
        // swap notifies again.
        std::lock_guard<std::mutex> lock(inbox->mutex);
        events.swap(inbox->events);
        inbox->notified = false;
    }
    int count = 0;
    for (const PageEvent& event : events) {
        if (inbox != inbox_)
            break;  // the handler opened the page again: the rest is stale
        ++count;
        // Set before the handler runs, so a handler that calls Navigate on Ended already gets a
        // new page.
        if (event.kind == PageEvent::Ended)
            ended_ = event.text.empty() ? "the browser ended" : event.text;
        const bool cancel = handler_ ? handler_(event) : false;
        if (event.kind == PageEvent::BeforeNavigate && !Ended())
            connection_->ResolveNavigation(handle_, event, cancel);
    }
    return count;
}

}  // namespace browser
}  // namespace platform
