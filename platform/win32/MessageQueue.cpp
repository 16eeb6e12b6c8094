// The per-thread queues: posting, peeking, getting and waiting.
#include "platform/win32/Messages.h"

#include <chrono>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/base/LastError.h"
#include "platform/win32/detail/Input.h"
#include "platform/win32/detail/Paint.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowLife.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

// Guards the registry alone; the contents of a queue are guarded by that queue's own mutex.
std::mutex registryMutex;
std::unordered_map<DWORD, std::shared_ptr<Queue>>& Registry() {
    static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<Queue>>;  // outlives thread exits
    return *queues;
}

// The calling thread's queue, made on first use and dropped when the thread ends.
class ThreadQueue {
public:
    // Registering the queue is what lets other threads find it by id; until then FindQueue answers
    // null to them.
    ThreadQueue() : queue_(std::make_shared<Queue>(GetCurrentThreadId())) {
        std::lock_guard<std::mutex> lock(registryMutex);
        Registry()[queue_->threadId] = queue_;
    }
    ~ThreadQueue() {
        // No window procedure can run on a thread that has ended: its windows go
        // without messages, and whoever waits on a send gets 0.
        ForgetWindowsOfThread(queue_->threadId);
        // Marking the queue ended and taking its unanswered sends happen under one lock, so no
        // post gets in afterwards. The senders are woken from the local list, without holding this
        // queue's mutex while locking theirs.
        std::deque<std::shared_ptr<SentMessage>> unanswered;
        {
            std::lock_guard<std::mutex> lock(queue_->mutex);
            queue_->ended = true;
            unanswered.swap(queue_->sent);
        }
        for (const std::shared_ptr<SentMessage>& sent : unanswered) {
            {
                // The done flag belongs to the waiting side, so it is set under the sender's mutex
                // and not under this queue's.
                std::lock_guard<std::mutex> lock(sent->sender->mutex);
                sent->done = true;
            }
            sent->sender->Wake(0);
        }
        std::lock_guard<std::mutex> lock(registryMutex);
        auto it = Registry().find(queue_->threadId);
        if (it != Registry().end() && it->second == queue_)
            Registry().erase(it);
    }
    const std::shared_ptr<Queue>& get() { return queue_; }

private:
    std::shared_ptr<Queue> queue_;
};

// The first call on a thread builds and registers its queue; the thread_local destructor tears it
// down at thread exit.
ThreadQueue& Own() {
    thread_local ThreadQueue queue;
    return queue;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    msg.pt = CursorPosition();
    return msg;
}

// Fails when the thread ended after the caller obtained the shared pointer. Wake locks the same
// non-recursive mutex, so it has to come after the inner block has released it.
bool Post(const std::shared_ptr<Queue>& queue, const MSG& msg) {
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        if (queue->ended)
            return false;
        queue->posted.push_back(msg);
    }
    queue->Wake(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
    return true;
}

// Caller holds the queue's mutex.
bool TakePosted(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    // Oldest match first; the quit flag counts only when no posted message matches. With WM_USER
    // posted and quit set, a filter of WM_USER..WM_USER gives WM_USER and then WM_QUIT, while
    // WM_PAINT..WM_PAINT gives WM_QUIT at once and leaves WM_USER queued.
    for (auto it = queue.posted.begin(); it != queue.posted.end(); ++it) {
        if (MessageInRange(it->message, filterMin, filterMax) && WindowMatches(hwnd, it->hwnd)) {
            *msg = *it;
            if (remove)
                queue.posted.erase(it);
            return true;
        }
    }
    if (!queue.quit)
        return false;
    *msg = Make(nullptr, WM_QUIT, static_cast<WPARAM>(queue.quitCode), 0);
    if (remove)
        queue.quit = false;
    return true;
}

// Tries the sources in their fixed order and stops at the first match. Sent messages are handled
// before the mutex is taken, because the procedures they run may post to this same queue.
bool Peek(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT flags) {
    const bool remove = (flags & PM_REMOVE) != 0;
    HandleSentMessages(queue);
    bool found;
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        // Cleared under the same lock as the search of the posted messages, so a message posted
        // later sets its bit again and still counts as new.
        queue.wakeBits = 0;
        found = TakePosted(queue, msg, hwnd, filterMin, filterMax, remove);
    }
    if (!found)
        found = TakeInput(queue, msg, hwnd, filterMin, filterMax, remove);
    if (!found && MessageInRange(WM_PAINT, filterMin, filterMax))
        found = TakePaint(queue, msg, hwnd);
    if (!found)
        found = TakeTimer(queue, msg, hwnd, filterMin, filterMax, remove);
    // Just a removed message becomes the current one, so a look with PM_NOREMOVE leaves
    // GetMessageTime and GetMessagePos unchanged.
    if (found && remove)
        queue.current = *msg;
    return found;
}

}  // namespace

Queue::Queue(DWORD id) : threadId(id), waiter(CurrentBackend().MakeWaiter()) {}

// Zero bits wake the thread without marking new input, as the thread-exit code does for senders
// that wait on an answer.
void Queue::Wake(DWORD bits) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        wakeBits |= bits;
    }
    waiter->Wake();
}

Queue& OwnQueue() { return *Own().get(); }

std::shared_ptr<Queue> OwnQueueShared() { return Own().get(); }

// Asks the registry and not Own(), which would create the queue it is asking about.
bool HasOwnQueue() {
    std::lock_guard<std::mutex> lock(registryMutex);
    return Registry().count(GetCurrentThreadId()) != 0;
}

// Asking for the calling thread makes its queue if needed, whereas another thread without one
// gives null. Own() comes before the lock because the ThreadQueue constructor takes registryMutex
// itself.
std::shared_ptr<Queue> FindQueue(DWORD threadId) {
    if (threadId == GetCurrentThreadId())
        return Own().get();
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = Registry().find(threadId);
    return it == Registry().end() ? nullptr : it->second;
}

// Drops what waits for exactly this window, posted messages and input alike; messages of its child
// windows stay.
void PurgeWindow(Queue& queue, HWND hwnd) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    for (auto it = queue.posted.begin(); it != queue.posted.end();)
        it = it->hwnd == hwnd ? queue.posted.erase(it) : it + 1;
    for (auto it = queue.input.begin(); it != queue.input.end();)
        it = it->hwnd == hwnd ? queue.input.erase(it) : it + 1;
}

bool MessageInRange(UINT message, UINT filterMin, UINT filterMax) {
    if (filterMin == 0 && filterMax == 0)
        return true;
    // A range whose minimum lies above its maximum matches nothing.
    return message >= filterMin && message <= filterMax;
}

bool WindowMatches(HWND filter, HWND hwnd) {
    if (filter == nullptr)
        return true;
    if (filter == kThreadMessagesOnly)
        return hwnd == nullptr;
    if (hwnd == filter)
        return true;
    if (hwnd == nullptr)
        return false;
    // TakePosted gets here with the queue's mutex held, so the order is queue mutex first, window
    // lock second. Code that holds the window lock must release it before touching a queue, as
    // PostMessage does.
    Guard guard(Lock());
    return IsDescendant(filter, hwnd);
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

DWORD GetCurrentThreadId() {
    thread_local const DWORD id = static_cast<DWORD>(::syscall(SYS_gettid));
    return id;
}

DWORD GetTickCount() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    // The cast keeps the low 32 bits. Unsigned subtraction stays right across the wrap: from
    // 0xFFFFFFF0 to 0x00000010 is 0x20, or 32 ms.
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue || !Post(queue, Make(nullptr, message, wParam, lParam))) {
        platform::SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd == nullptr)
        return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
    DWORD thread;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || window->destroyed || hwnd == DesktopHandle()) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        // Just the thread id leaves the locked block; the window pointer is not used once the lock
        // is gone.
        thread = window->thread;
    }
    std::shared_ptr<Queue> queue = FindQueue(thread);
    if (!queue || !Post(queue, Make(hwnd, message, wParam, lParam))) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return TRUE;
}

// Being a flag and not a queued message, repeated calls before delivery give one WM_QUIT with the
// latest code.
void PostQuitMessage(int exitCode) {
    Queue& queue = OwnQueue();
    {
        std::lock_guard<std::mutex> lock(queue.mutex);
        queue.quit = true;
        queue.quitCode = exitCode;
    }
    queue.Wake(QS_POSTMESSAGE | QS_ALLPOSTMESSAGE);
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (msg == nullptr)
        return FALSE;
    return Peek(OwnQueue(), msg, hwnd, filterMin, filterMax, removeFlags) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr)
        return FALSE;
    Queue& queue = OwnQueue();
    // The loop is needed because a wake may bring only a sent message, or one the filter rejects;
    // Peek then finds nothing and the thread sleeps again, at most until its next timer is due.
    while (!Peek(queue, msg, hwnd, filterMin, filterMax, PM_REMOVE))
        queue.waiter->Wait(nullptr, 0, MillisecondsToNextTimer(queue));
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL WaitMessage() {
    // With no descriptors the queue's own result, WAIT_OBJECT_0 + count, is plain WAIT_OBJECT_0.
    return MsgWaitForMultipleObjects(0, nullptr, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 ? TRUE : FALSE;
}

LONG GetMessageTime() { return static_cast<LONG>(OwnQueue().current.time); }

DWORD GetMessagePos() {
    const POINT& pt = OwnQueue().current.pt;
    // x goes in the low word and y in the high one, each cut to 16 bits: x = -5 becomes 0xFFFB, so
    // readers must take the halves as signed.
    return MAKELONG(static_cast<WORD>(pt.x), static_cast<WORD>(pt.y));
}

DWORD MsgWaitForMultipleObjects(DWORD count, const int* fds, BOOL waitAll, DWORD milliseconds, DWORD wakeMask) {
    if (waitAll || (count > 0 && fds == nullptr)) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    Queue& queue = OwnQueue();
    const auto start = Clock::now();
    for (;;) {
        {
            // The bits are tested but not cleared; until a Peek clears them, further waits with
            // the same mask return at once.
            std::lock_guard<std::mutex> lock(queue.mutex);
            if ((queue.wakeBits & wakeMask) != 0)
                return WAIT_OBJECT_0 + count;
        }
        int timeout = -1;
        if (wakeMask & QS_TIMER) {
            timeout = MillisecondsToNextTimer(queue);
            if (timeout == 0)
                return WAIT_OBJECT_0 + count;
        }
        if (milliseconds != INFINITE) {
            const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            const long long left = static_cast<long long>(milliseconds) - waited;
            if (left <= 0) {
                // A last look, so that a zero time-out still sees a ready descriptor.
                const int ready = queue.waiter->Wait(fds, count, 0);
                return ready >= 0 ? WAIT_OBJECT_0 + static_cast<DWORD>(ready) : WAIT_TIMEOUT;
            }
            // Sleeps until the nearer of timer and deadline. With a timer due in 40 ms and 30 of
            // 100 ms gone, left is 70 and the timeout stays 40; a negative timeout means no timer
            // limit so far.
            if (timeout < 0 || left < timeout)
                timeout = static_cast<int>(left);
        }
        // A negative result names no descriptor, so the loop checks the wake bits, the timers and
        // the deadline again.
        const int ready = queue.waiter->Wait(fds, count, timeout);
        if (ready >= 0)
            return WAIT_OBJECT_0 + static_cast<DWORD>(ready);
    }
}
