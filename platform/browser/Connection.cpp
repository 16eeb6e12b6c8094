/*
 * Drives browser pages by exchanging JSON messages with a Chromium process over a pipe. Callers
 * write commands on their own threads, while one reader thread matches answers to commands by id
 * and turns browser events into PageEvents for each page's callback. mutex_ guards the sessions,
 * the commands still waiting and the ended state; callbacks and answer functions run while it is
 * held, so they must not call methods that take it, such as Send or Call. A navigation can wait
 * for ResolveNavigation to decide it, so a blocking Call accepts a pump that lets the caller
 * decide meanwhile. When the pipe ends, open pages get an Ended event and waiting calls throw.
 */
#include "platform/browser/Connection.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <deque>
#include <nlohmann/json.hpp>

#include "platform/browser/ChromiumProcess.h"

namespace platform {
namespace browser {

using Json = nlohmann::json;

// One command sent and not yet answered. It is shared because Handle takes it out of pending_ when
// the answer arrives, while the waiting Call still reads done and message through its own pointer.
struct Connection::Pending {
    bool done = false;
    Json message;
    Answer answer;  // set: the reader hands the answer over instead of a waiting caller
};

// What the reader keeps of one page (target).
struct Connection::Session {
    // Also the id of the page's top frame: HandleEvent compares frameId with it to pass over
    // subframes.
    std::string target;
    Deliver deliver;
    std::string url;        // the top frame's document
    bool committed = false;  // a document other than the first blank one was shown
    std::string allowed;     // a window.navigate target let through once
    // While the history is asked after a navigation, later events wait here,
    // so that the history state comes before them.
    int historyQueries = 0;
    std::deque<PageEvent> held;
    // As the history last told: there is an entry to go back or forward to.
    bool back = false;
    // Both flags are set by the answer in QueryHistory, and GoToHistory decides by them without
    // asking the browser.
    bool forward = false;
};

namespace {

// The same name is spelled out inside kShim; the two must stay equal, or the shim finds no
// function to report through and leaves window.navigate undefined.
const char* const kBinding = "__lintaroNavigate";

// Runs in every document before its own scripts: window.navigate hands the
// target to the host, which decides whether it loads; the context menu stays
// shut. The binding itself is taken out of the page's reach.
const char* const kShim = R"JS((function () {
  var report = window.__lintaroNavigate;
  try { delete window.__lintaroNavigate; } catch (e) {}
  if (typeof report != 'function') return;
  window.navigate = function (url) {
    var target = String(url);
    try { target = new URL(target, document.baseURI).href; } catch (e) {}
    report(target);
  };
  window.addEventListener('contextmenu', function (e) { e.preventDefault(); }, true);
})();)JS";

// The rectangle of an element as offsets summed up the offset-parent chain;
// null for anything but an HTML element.
const char* const kElementRect = R"JS(function lintaroRect(e) {
  if (!(e instanceof HTMLElement)) return null;
  var x = 0, y = 0;
  for (var p = e; p; p = p.offsetParent) { x += p.offsetLeft; y += p.offsetTop; }
  return [x, y, e.offsetWidth, e.offsetHeight];
})JS";

// The union of the body's children; a running rectangle narrower or lower
// than 1 is replaced by the next one instead of joined. Null when a child is
// not an HTML element.
const char* const kContentRect = R"JS((function () {
  var body = document.body, r = null;
  if (!body) return [0, 0, 0, 0];
  for (var i = 0; i < body.children.length; i++) {
    var c = lintaroRect(body.children[i]);
    if (c == null) return null;
    if (r == null || r[2] < 1 || r[3] < 1) { r = c; continue; }
    var left = Math.min(r[0], c[0]), top = Math.min(r[1], c[1]);
    var right = Math.max(r[0] + r[2], c[0] + c[2]), bottom = Math.max(r[1] + r[3], c[1] + c[3]);
    r = [left, top, right - left, bottom - top];
  }
  return r || [0, 0, 0, 0];
})())JS";

// Collects 6 bits per character and emits a byte whenever 8 or more are there. For "TWE=": T (19)
// and W (22) give 12 bits, value 1238, so 1238 >> 4 = 77 ('M') with 4 bits left; E (4) makes 10
// bits, so the next byte is 97 ('a'), and the 2 bits left over are dropped.
std::string Base64Decode(const std::string& text) {
    static const std::string alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string bytes;
    bytes.reserve(text.size() / 4 * 3);
    unsigned value = 0;
    int bits = 0;
    for (char c : text) {
        const std::string::size_type index = alphabet.find(c);
        if (index == std::string::npos)
            continue;  // padding
        // Old high bits may shift out of value: fewer than 8 unread bits are kept between
        // characters, and the mask below cuts off the rest.
        value = (value << 6) | static_cast<unsigned>(index);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((value >> bits) & 0xFF));
        }
    }
    return bytes;
}

// Writes all of `data`; a reader that has gone away gives false, never SIGPIPE.
bool WriteAll(int fd, const std::string& data) {
    sigset_t pipeSignal, old;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    // Blocked for this thread alone, so a write to a closed pipe leaves SIGPIPE pending here
    // instead of ending the program, and write reports EPIPE.
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigset_t pendingBefore;
    sigpending(&pendingBefore);
    // Remembered so that a SIGPIPE that was waiting before this call is left for whoever it was
    // meant for.
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE);

    std::size_t done = 0;
    bool ok = true;
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        // A pipe may take just part of the data; the next round goes on behind what was written.
        done += static_cast<std::size_t>(n);
    }
    // The signal raised by this write must be consumed before the old mask returns, or it would be
    // delivered at that moment. The zero timeout keeps this from waiting.
    if (!ok && errno == EPIPE && !wasPending) {
        const timespec none = {0, 0};
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return ok;
}

// Needs a message that has an "error" member, which Call checks first. A string in "data" is added
// in brackets, as in "Invalid parameters (url expected)".
std::string ErrorMessage(const Json& message) {
    const Json& error = message["error"];
    std::string text = error.value("message", std::string("unknown error"));
    if (error.contains("data") && error["data"].is_string())
        text += " (" + error["data"].get<std::string>() + ")";
    return text;
}

// One connection per thread, because the browser process is killed when the thread that started it
// ends.
thread_local std::shared_ptr<Connection> threadConnection;

// With a scale factor of 1, one CSS pixel is one pixel in screenshots and screencast frames.
Json ViewportParams(int width, int height) {
    return {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}};
}

}  // namespace

// Replaces a connection that has ended. Holders of the old pointer keep the ended one, whose Call
// goes on throwing the reason it ended.
std::shared_ptr<Connection> Connection::ForThisThread() {
    if (!threadConnection || threadConnection->Ended())
        threadConnection = std::make_shared<Connection>();
    return threadConnection;
}

// Gives 0 when this thread has no live connection, and never starts a browser.
pid_t Connection::RunningProcessOfThisThread() {
    return threadConnection && !threadConnection->Ended() ? threadConnection->ProcessId() : 0;
}

Connection::Connection() {
    try {
        process_ = std::make_unique<ChromiumProcess>();
    } catch (const std::exception& e) {
        // Turned into Error, so callers meet the same type here as from a failed Call.
        throw Error(e.what());
    }
    // Started last, since Read uses process_ straight away.
    reader_ = std::thread([this] { Read(); });
}

// The kill brings the message pipe to its end, which makes Read return; without it the join would
// wait for a browser that keeps running. process_ must outlive the reader, which reads from its
// descriptor.
Connection::~Connection() {
    process_->Kill();
    if (reader_.joinable())
        reader_.join();
}

bool Connection::Ended() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return ended_;
}

pid_t Connection::ProcessId() const { return process_->Pid(); }

// Applies to later calls: Call copies the value when it starts, so one already waiting keeps its
// old limit.
void Connection::SetTimeout(std::chrono::milliseconds timeout) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeout_ = timeout;
}

// ---- Messages

std::uint64_t Connection::SendLocked(const std::string& method, const Json& params, const std::string& page,
                                     Answer answer) {
    // The caller holds mutex_. An empty page addresses the browser itself, otherwise page is the
    // session id that routes the command. An empty answer marks a command whose caller waits in
    // Call.
    const std::uint64_t id = nextId_++;
    auto pending = std::make_shared<Pending>();
    pending->answer = std::move(answer);
    // Registered before writing, so that a failed write clears it through EndLocked along with the
    // others; Call recognises the failure by the missing entry.
    pending_[id] = pending;
    Json message = {{"id", id}, {"method", method}, {"params", params.is_null() ? Json::object() : params}};
    if (!page.empty())
        message["sessionId"] = page;
    bool written;
    {
        std::lock_guard<std::mutex> writing(writeMutex_);
        // Messages on the pipe are separated by a zero byte, so it has to follow the JSON text in
        // the same locked write.
        written = WriteAll(process_->CommandFd(), message.dump() + '\0');
    }
    if (!written)
        EndLocked("the browser process ended");
    return id;
}

// Sends without waiting; once the connection has ended the command is dropped silently. A missing
// answer function is replaced by one that does nothing, because an empty one would tell Handle
// that a caller is waiting.
void Connection::Send(const std::string& method, const Json& params, const std::string& page, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!ended_)
        SendLocked(method, params, page, answer ? std::move(answer) : [](const Json&) {});
}

// Sends a command and blocks until its answer, the end of the connection or the deadline. It must
// not run on the reader thread, which would then wait for an answer that it has to read itself.
Json Connection::Call(const std::string& method, const Json& params, const std::string& page, const Pump& pump) {
    std::unique_lock<std::mutex> lock(mutex_);
    if (ended_)
        throw Error(endReason_);
    const std::uint64_t id = SendLocked(method, params, page, nullptr);
    const auto sent = pending_.find(id);
    if (sent == pending_.end())
        throw Error(endReason_);  // the browser was found gone while writing
    const std::shared_ptr<Pending> pending = sent->second;
    const auto timeout = timeout_;
    // Fixed once, so time spent in pump and repeated wake-ups count against the same limit.
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Once at the start too: what was delivered just before the call may
    // be a navigation that the answer waits for.
    std::uint64_t seen = pump ? deliveries_ - 1 : deliveries_;
    while (!pending->done && !ended_) {
        // The page does nothing for its script while one of its navigations
        // waits to be allowed: the caller's pages decide first.
        if (pump && deliveries_ != seen) {
            // Noted before unlocking, so that anything delivered while pump runs makes the numbers
            // differ again and brings another round. The lock is released because pump may call
            // ResolveNavigation, which takes it.
            seen = deliveries_;
            lock.unlock();
            pump();
            lock.lock();
            continue;
        }
        if (answered_.wait_until(lock, deadline) == std::cv_status::timeout && !pending->done && !ended_) {
            // An answer that still comes late then finds no entry in Handle and is ignored.
            pending_.erase(id);
            // A browser that stops answering is of no further use: end it,
            // so that the next use starts a new one.
            lock.unlock();
            // The reader now meets the end of the pipe and marks the connection ended, which is
            // what makes ForThisThread create another.
            process_->Kill();
            throw Error("the browser did not answer within " + std::to_string(timeout.count() / 1000) +
                        " seconds");
        }
    }
    // Tested on done rather than ended_, so an answer that arrived just before the end is still
    // returned.
    if (!pending->done)
        throw Error(endReason_);
    if (pending->message.contains("error"))
        throw Error("the browser refused: " + ErrorMessage(pending->message));
    return pending->message["result"];
}

// The reader thread's loop. One read may hold several messages or a piece of one: after {"id":1},
// a zero byte and {"id", the first message is handled, 9 bytes are erased and {"id" stays in data
// until the rest arrives.
void Connection::Read() {
    std::string data;
    char buffer[65536];
    for (;;) {
        const ssize_t n = ::read(process_->MessageFd(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        data.append(buffer, static_cast<std::size_t>(n));
        std::string::size_type start = 0, end;
        while ((end = data.find('\0', start)) != std::string::npos) {
            // With exceptions turned off, malformed text gives a discarded value that is skipped,
            // so it does not throw out of the reader thread.
            Json message = Json::parse(data.begin() + start, data.begin() + end, nullptr, false);
            start = end + 1;
            if (!message.is_discarded())
                Handle(message);
        }
        data.erase(0, start);
    }
    // Reached at the end of the pipe and on a read error alike; this wakes the callers still
    // waiting in Call.
    std::lock_guard<std::mutex> lock(mutex_);
    EndLocked("the browser process ended");
}

// Runs with mutex_ held, from the reader or from a sender whose write failed. The first reason
// stays and later calls do nothing, so pages are not told twice. Answer functions still waiting
// are dropped without being called.
void Connection::EndLocked(const std::string& reason) {
    if (ended_)
        return;
    ended_ = true;
    endReason_ = reason;
    for (auto& entry : sessions_)
        Gone(*entry.second, reason);
    sessions_.clear();
    pending_.clear();
    answered_.notify_all();
}

// Messages with an id answer a command; the others are events, routed by session id. Messages for
// unknown ids or sessions are ignored, which covers answers after a timeout and events of pages
// closed meanwhile.
void Connection::Handle(const Json& message) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (message.contains("id")) {
        const auto found = pending_.find(message["id"].get<std::uint64_t>());
        if (found == pending_.end())
            return;
        const std::shared_ptr<Pending> pending = found->second;
        // Taken out before the answer function runs, since that may send further commands and so
        // add to pending_.
        pending_.erase(found);
        if (pending->answer) {
            pending->answer(message);
        } else {
            pending->done = true;
            pending->message = message;
            answered_.notify_all();
        }
        return;
    }
    const std::string method = message.value("method", std::string());
    const Json params = message.value("params", Json::object());
    if (method == "Target.detachedFromTarget") {
        const auto session = sessions_.find(params.value("sessionId", std::string()));
        if (session != sessions_.end()) {
            Gone(*session->second, "the page was closed by the browser");
            sessions_.erase(session);
        }
        return;
    }
    const auto session = sessions_.find(message.value("sessionId", std::string()));
    if (session != sessions_.end())
        HandleEvent(method, params, session->first, *session->second);
}

// Held events are dropped, and the zero count makes history answers still on their way return
// early. Ended goes through HandOver, not Post, so nothing can hold it back.
void Connection::Gone(Session& session, const std::string& reason) {
    PageEvent event;
    event.kind = PageEvent::Ended;
    event.text = reason;
    session.held.clear();
    session.historyQueries = 0;
    HandOver(session, event);
}

// deliver runs with mutex_ held, so it must not call back into a method that locks it. The count
// tells a waiting Call that its pump has something new to look at.
void Connection::HandOver(Session& session, const PageEvent& event) {
    session.deliver(event);
    ++deliveries_;
    answered_.notify_all();  // a caller waiting for an answer may have to let a navigation go on first
}

// Queues the event while a history query is open, which keeps events in the order they came.
void Connection::Post(Session& session, const PageEvent& event) {
    if (session.historyQueries > 0)
        session.held.push_back(event);
    else
        HandOver(session, event);
}

void Connection::HandleEvent(const std::string& method, const Json& params, const std::string& page,
                             Session& session) {
    PageEvent event;
    if (method == "Fetch.requestPaused") {
        const std::string url = params["request"].value("url", std::string());
        const std::string request = params.value("requestId", std::string());
        // The request belongs to a window.navigate target that ResolveNavigation has already let
        // through; asking again would report one navigation twice. The permission is used up here.
        if (!session.allowed.empty() && url == session.allowed) {
            session.allowed.clear();
            SendLocked("Fetch.continueRequest", {{"requestId", request}}, page, [](const Json&) {});
            return;
        }
        event.kind = PageEvent::BeforeNavigate;
        event.url = url;
        // The browser keeps this request paused until ResolveNavigation continues or fails it by
        // this id.
        event.request = request;
        Post(session, event);
    } else if (method == "Runtime.bindingCalled") {
        if (params.value("name", std::string()) != kBinding)
            return;
        // The request id stays empty, which tells ResolveNavigation that nothing is paused and
        // that allowing it means starting the navigation.
        event.kind = PageEvent::BeforeNavigate;
        event.url = params.value("payload", std::string());
        Post(session, event);
    } else if (method == "Page.frameNavigated") {
        // A frame with a parent is a subframe, which does not change the page's address.
        const Json& frame = params["frame"];
        if (frame.contains("parentId"))
            return;
        // When a load failed, the browser shows an error document of its own; unreachableUrl then
        // holds the address that was asked for.
        session.url = frame.value("unreachableUrl", frame.value("url", std::string()));
        session.committed = true;
        // A permission not used by now must not let a later navigation to the same address pass
        // unasked.
        session.allowed.clear();
        event.kind = PageEvent::NavigateComplete;
        event.url = session.url;
        Post(session, event);
    } else if (method == "Page.navigatedWithinDocument") {
        if (params.value("frameId", std::string()) != session.target)
            return;
        // No document is loaded, yet the history may have gained an entry, so the back and forward
        // states are asked for again.
        session.url = params.value("url", session.url);
        QueryHistory(page);
    } else if (method == "Page.loadEventFired") {
        // The history has its new entry by now (at the commit it may not
        // have): its state comes before the document's completion.
        QueryHistory(page);
        // QueryHistory has just raised historyQueries, so Post holds this event until the history
        // answer has delivered the states.
        event.kind = PageEvent::DocumentComplete;
        event.url = session.url;
        Post(session, event);
    } else if (method == "Page.javascriptDialogOpening") {
        // The page's message boxes are never shown; a question answers "no".
        SendLocked("Page.handleJavaScriptDialog", {{"accept", false}}, page, [](const Json&) {});
    } else if (method == "Page.screencastFrame") {
        // Acknowledged at once: the owner keeps only the newest frame, so
        // the browser never waits for the painting.
        SendLocked("Page.screencastFrameAck", {{"sessionId", params.value("sessionId", 0)}}, page,
                   [](const Json&) {});
        event.kind = PageEvent::Frame;
        event.text = Base64Decode(params.value("data", std::string()));
        Post(session, event);
    } else if (method == "Inspector.targetCrashed") {
        Gone(session, "the page's renderer ended");
    }
}

// Asks for the history and holds back later events until the answer. Queries may overlap: with two
// open, the first answer delivers its states and lowers the count to 1, and the second delivers
// its own and then the held events.
void Connection::QueryHistory(const std::string& page) {
    const auto found = sessions_.find(page);
    if (found == sessions_.end())
        return;
    ++found->second->historyQueries;
    // The page may be closed before the answer comes, so the answer must not keep the session
    // alive or rely on it.
    std::weak_ptr<Session> weak = found->second;
    SendLocked("Page.getNavigationHistory", Json::object(), page, [this, weak](const Json& message) {
        const std::shared_ptr<Session> session = weak.lock();
        if (!session || session->historyQueries == 0)
            return;
        bool back = false, forward = false;
        if (message.contains("result")) {
            const Json& entries = message["result"]["entries"];
            const int current = message["result"].value("currentIndex", 0);
            // The blank document a page starts with is no place to go back to.
            const int first = !entries.empty() && entries[0].value("url", std::string()) == "about:blank" ? 1 : 0;
            // With entries about:blank, A, B and current 1, first is 1: back is false (1 > 1) and
            // forward is true (2 < 3). An error answer leaves both false but still releases the
            // held events.
            back = current > first;
            forward = current + 1 < static_cast<int>(entries.size());
        }
        session->back = back;
        session->forward = forward;
        // Command 2 stands for back and 1 for forward. They bypass Post, which would put them in
        // the queue they have to precede, as the count is still above 0.
        for (const auto& state : {std::make_pair(2, back), std::make_pair(1, forward)}) {
            PageEvent event;
            event.kind = PageEvent::CommandStateChange;
            event.command = state.first;
            event.enabled = state.second;
            HandOver(*session, event);
        }
        if (--session->historyQueries == 0) {
            std::deque<PageEvent> held;
            held.swap(session->held);
            for (const PageEvent& event : held)
                HandOver(*session, event);
        }
    });
}

// ---- Pages

std::string Connection::OpenPage(int width, int height, Deliver deliver) {
    // Creates a blank page and attaches to it. With flatten, the page's messages share this pipe
    // and carry the returned session id, which serves as the page's name in the other methods.
    const std::string target = Call("Target.createTarget", {{"url", "about:blank"}}, "")["targetId"];
    const std::string page = Call("Target.attachToTarget", {{"targetId", target}, {"flatten", true}}, "")["sessionId"];
    {
        // The session is registered before the event domains are enabled, so that the first events
        // find it.
        std::lock_guard<std::mutex> lock(mutex_);
        if (ended_)
            throw Error(endReason_);
        auto session = std::make_shared<Session>();
        session->target = target;
        session->deliver = std::move(deliver);
        session->url = "about:blank";
        sessions_[page] = session;
    }
    // The binding and the shim are set up while the page is still blank, so the first real
    // document already has them. If a step fails, the half-prepared page is closed again and the
    // error passed on.
    try {
        Call("Runtime.addBinding", {{"name", kBinding}}, page);
        Call("Page.addScriptToEvaluateOnNewDocument", {{"source", kShim}}, page);
        Call("Page.enable", Json::object(), page);
        Call("Runtime.enable", Json::object(), page);
        Call("Inspector.enable", Json::object(), page);
        // Pauses document requests before they are sent; images, scripts and other resources load
        // without being asked about.
        Call("Fetch.enable", {{"patterns", Json::array({{{"urlPattern", "*"}, {"resourceType", "Document"},
                                                         {"requestStage", "Request"}}})}},
             page);
        Call("Emulation.setDeviceMetricsOverride", ViewportParams(width, height), page);
    } catch (...) {
        ClosePage(page);
        throw;
    }
    return page;
}

// The session goes first, so the detach event that follows finds nothing and the owner gets no
// Ended for a page it closed itself. Closing an unknown page, or closing after the end, does
// nothing.
void Connection::ClosePage(const std::string& page) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = sessions_.find(page);
    if (found == sessions_.end() || ended_)
        return;
    const std::string target = found->second->target;
    sessions_.erase(found);
    SendLocked("Target.closeTarget", {{"targetId", target}}, "", [](const Json&) {});
}

// The caller holds mutex_. The reference points into sessions_ and is good only until the entry is
// erased, which a failing SendLocked can do through EndLocked.
const std::shared_ptr<Connection::Session>& Connection::SessionLocked(const std::string& page) const {
    if (ended_)
        throw Error(endReason_);
    const auto found = sessions_.find(page);
    if (found == sessions_.end())
        throw Error("the page is closed");
    return found->second;
}

void Connection::Navigate(const std::string& page, const std::string& url, bool replace) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Session>& current = SessionLocked(page);
    // location.replace runs inside the page and takes over the current history entry; before the
    // first real document, Page.navigate is used instead. Dumping the URL as JSON quotes and
    // escapes it as a script string.
    if (replace && current->committed) {
        SendLocked("Runtime.evaluate", {{"expression", "location.replace(" + Json(url).dump() + ")"}}, page,
                   [](const Json&) {});
        return;
    }
    std::weak_ptr<Session> weak = current;
    SendLocked("Page.navigate", {{"url", url}}, page, [this, weak, url](const Json& message) {
        const std::shared_ptr<Session> session = weak.lock();
        if (!session || !message.contains("result"))
            return;
        const std::string error = message["result"].value("errorText", std::string());
        // A cancelled navigation ends as "aborted": not an error of its own.
        if (error.empty() || error == "net::ERR_ABORTED")
            return;
        PageEvent event;
        event.kind = PageEvent::NavigateError;
        event.url = url;
        event.text = error;
        Post(*session, event);
    });
}

// Carries out the owner's decision on a BeforeNavigate event. A paused request is continued or
// failed. An allowed window.navigate has no request yet: its URL goes into allowed, Navigate
// starts it, and the request then paused for that same URL passes in HandleEvent without a second
// event.
void Connection::ResolveNavigation(const std::string& page, const PageEvent& request, bool cancel) {
    if (!request.request.empty()) {
        if (cancel)
            Send("Fetch.failRequest", {{"requestId", request.request}, {"errorReason", "Aborted"}}, page);
        else
            Send("Fetch.continueRequest", {{"requestId", request.request}}, page);
        return;
    }
    // The shim merely reported the target and loaded nothing, so a refusal needs no command.
    if (cancel)
        return;
    {
        // The lock must be gone before Navigate, which takes it again.
        std::lock_guard<std::mutex> lock(mutex_);
        const auto found = sessions_.find(page);
        if (found == sessions_.end() || ended_)
            return;
        // Its request was allowed here already: let it through unasked.
        found->second->allowed = request.url;
    }
    Navigate(page, request.url, false);
}

// A negative offset goes back, any other forward. True means that the history last showed an entry
// in that direction, not that the page has arrived there.
bool Connection::GoToHistory(const std::string& page, int offset) {
    std::lock_guard<std::mutex> lock(mutex_);
    const std::shared_ptr<Session>& current = SessionLocked(page);
    if (!(offset < 0 ? current->back : current->forward))
        return false;
    // The entry is picked when the history answers: nothing waits for it.
    SendLocked("Page.getNavigationHistory", Json::object(), page, [this, page, offset](const Json& message) {
        if (ended_ || !message.contains("result"))
            return;
        const Json& entries = message["result"]["entries"];
        // The position may have changed since the flags were set, so it is checked afresh: from
        // index 2 of 3 entries, offset 1 gives 3 and nothing happens.
        const int target = message["result"].value("currentIndex", 0) + offset;
        if (target < 0 || target >= static_cast<int>(entries.size()))
            return;
        if (target == 0 && entries[0].value("url", std::string()) == "about:blank")
            return;
        // The browser wants the entry's own id here, not its index in the list.
        SendLocked("Page.navigateToHistoryEntry", {{"entryId", entries[target]["id"]}}, page, [](const Json&) {});
    });
    return true;
}

void Connection::SetViewport(const std::string& page, int width, int height) {
    Send("Emulation.setDeviceMetricsOverride", ViewportParams(width, height), page);
}

// Evaluates a script expression that yields x, y, width and height. The rectangle helper is
// defined inside a wrapping function, so the page's globals stay untouched. The expression has to
// start on the same line as return, because a line break there would end the statement.
Rect Connection::Measure(const std::string& page, const std::string& expression, const Pump& pump) {
    const Json result = Call("Runtime.evaluate",
                             {{"expression", std::string("(function(){") + kElementRect + "\nreturn " +
                                                 expression + ";})()"},
                              {"returnByValue", true}},
                             page, pump);
    if (result.contains("exceptionDetails"))
        throw Error("the page could not be measured: " +
                    result["exceptionDetails"].value("text", std::string("script error")));
    // A null from the helper, for a missing element or one that is not HTML, ends in the error
    // below.
    const Json& value = result["result"]["value"];
    if (!value.is_array() || value.size() != 4)
        throw Error("not an HTML element");
    Rect rect;
    rect.x = value[0].get<int>();
    rect.y = value[1].get<int>();
    rect.width = value[2].get<int>();
    rect.height = value[3].get<int>();
    return rect;
}

// The selector is passed as a quoted JSON string, so quotes in it cannot break the script. If
// nothing matches, querySelector gives null and Measure throws.
Rect Connection::ElementRect(const std::string& page, const std::string& selector, const Pump& pump) {
    return Measure(page, "lintaroRect(document.querySelector(" + Json(selector).dump() + "))", pump);
}

Rect Connection::ContentRect(const std::string& page, const Pump& pump) { return Measure(page, kContentRect, pump); }

// Waits for the answer without a pump and returns the bytes of the PNG image.
std::string Connection::Screenshot(const std::string& page) {
    const Json result = Call("Page.captureScreenshot", {{"format", "png"}, {"fromSurface", true}}, page);
    return Base64Decode(result.value("data", std::string()));
}

// A string result comes back as it is, anything else as JSON text: 42 gives "42" and {a: 1} gives
// {"a":1}. Where the answer carries no value, as for undefined, the text is "null".
std::string Connection::Evaluate(const std::string& page, const std::string& expression, const Pump& pump) {
    const Json result = Call("Runtime.evaluate", {{"expression", expression}, {"returnByValue", true}}, page, pump);
    if (result.contains("exceptionDetails"))
        throw Error("the script failed: " + result["exceptionDetails"].value("text", std::string("script error")));
    const Json& value = result["result"].value("value", Json());
    return value.is_string() ? value.get<std::string>() : value.dump();
}

void Connection::StartScreencast(const std::string& page) {
    // Limits above any window: frames come at the viewport's own size.
    Send("Page.startScreencast", {{"format", "png"}, {"maxWidth", 8192}, {"maxHeight", 8192}}, page);
}

void Connection::StopScreencast(const std::string& page) { Send("Page.stopScreencast", Json::object(), page); }

// type and button index these tables, so both must lie in 0 to 3 and the enumerators must keep the
// tables' order.
void Connection::DispatchMouse(const std::string& page, const MouseInput& input) {
    static const char* const types[] = {"mouseMoved", "mousePressed", "mouseReleased", "mouseWheel"};
    static const char* const buttons[] = {"none", "left", "middle", "right"};
    Json params = {{"type", types[input.type]},   {"x", input.x},
                   {"y", input.y},                {"button", buttons[input.button]},
                   {"buttons", input.buttons},    {"clickCount", input.clickCount},
                   {"modifiers", input.modifiers}};
    // The scroll distances are sent with wheel events and left out of the others.
    if (input.type == MouseInput::Wheel) {
        params["deltaX"] = input.deltaX;
        params["deltaY"] = input.deltaY;
    }
    Send("Input.dispatchMouseEvent", params, page);
}

// type indexes the table, so it must lie in 0 to 2, in the table's order. Empty or zero fields are
// left out of the command instead of being sent as values.
void Connection::DispatchKey(const std::string& page, const KeyInput& input) {
    static const char* const types[] = {"rawKeyDown", "keyUp", "char"};
    Json params = {{"type", types[input.type]}, {"modifiers", input.modifiers}};
    // 0 means that no key code is known, as may be the case for a plain character.
    if (input.virtualKey != 0) {
        params["windowsVirtualKeyCode"] = input.virtualKey;
        params["nativeVirtualKeyCode"] = input.virtualKey;
    }
    if (!input.key.empty())
        params["key"] = input.key;
    if (!input.text.empty()) {
        params["text"] = input.text;
        params["unmodifiedText"] = input.text;
    }
    Send("Input.dispatchKeyEvent", params, page);
}

}  // namespace browser
}  // namespace platform
