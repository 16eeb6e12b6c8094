// Sending and dispatching: calling window procedures on the right thread.
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/Atoms.h"
#include "platform/win32/detail/Dispatch.h"
#include "platform/win32/detail/Paint.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

// Delivers messages to window procedures on the thread that owns the window. SendMessage calls
// straight through for a window of its own thread or of none; otherwise it leaves a SentMessage on
// the owner's queue and blocks until HandleSentMessages over there has filled in a result or an
// error. DispatchMessage handles messages already taken from a queue and calls timer procedures
// itself. Windows are looked up under the tree lock, which is released before a procedure runs.
// The queue's sendDepth limits nesting, and its receivingSend answers InSendMessage.
struct DepthScope {
    explicit DepthScope(Queue& q) : queue(q) { ++queue.sendDepth; }
    ~DepthScope() { --queue.sendDepth; }
    Queue& queue;
};

LRESULT SendToOtherThread(DWORD thread, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Queue> self = OwnQueueShared();
    std::shared_ptr<Queue> target = FindQueue(thread);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    auto sent = std::make_shared<SentMessage>();
    sent->hwnd = hwnd;
    sent->message = message;
    sent->wParam = wParam;
    sent->lParam = lParam;
    // The shared pointer keeps this queue alive for the receiver, which locks and wakes it after
    // the procedure returns.
    sent->sender = self;
    {
        std::lock_guard<std::mutex> lock(target->mutex);
        // Tested under the same lock as the push, so the queue cannot be marked ended in between
        // under that lock and leave this thread waiting for an answer.
        if (target->ended) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        target->sent.push_back(sent);
    }
    target->Wake(QS_SENDMESSAGE);
    // While waiting, messages sent to this thread are handled, so two threads
    // sending to each other do not stop.
    for (;;) {
        HandleSentMessages(*self);
        {
            // The receiver sets done under this same mutex after writing result and error, so both
            // can be read without the lock once the loop ends.
            std::lock_guard<std::mutex> lock(self->mutex);
            if (sent->done)
                break;
        }
        self->waiter->Wait(nullptr, 0, -1);
    }
    // An exception from the window procedure comes out here, in the sender, as it would from a
    // direct call.
    if (sent->error)
        std::rethrow_exception(sent->error);
    return sent->result;
}

// Only a timer procedure the thread installed is called through WM_TIMER: a
// posted WM_TIMER with a made-up lParam calls nothing.
bool IsThreadTimerProc(const Queue& queue, HWND hwnd, UINT_PTR id, LPARAM proc) {
    for (const Timer& timer : queue.timers) {
        if (timer.hwnd == hwnd && timer.id == id && reinterpret_cast<LPARAM>(timer.proc) == proc)
            return true;
    }
    return false;
}

}  // namespace

LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    WNDPROC proc;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Only the pointer is taken under the lock; the procedure runs without it and may call
        // window functions or send further messages.
        proc = window->proc;
    }
    if (proc == nullptr)
        return 0;
    Queue& queue = OwnQueue();
    // Procedures that keep sending to each other end here with 0 instead of exhausting the stack.
    // Since 0 is also an ordinary answer, only the last error tells the difference.
    if (queue.sendDepth >= kMaxSendDepth) {
        SetLastError(ERROR_STACK_OVERFLOW);
        return 0;
    }
    DepthScope depth(queue);
    return proc(hwnd, message, wParam, lParam);
}

// Takes one message at a time, oldest first, and drops the lock before the call. A procedure that
// itself sends to another thread may re-enter this function and handle the rest of the queue.
bool HandleSentMessages(Queue& queue) {
    bool handled = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard<std::mutex> lock(queue.mutex);
            if (queue.sent.empty())
                break;
            sent = queue.sent.front();
            queue.sent.pop_front();
        }
        handled = true;
        // A count and not a flag, because a nested call must not clear the state of the outer one.
        ++queue.receivingSend;
        try {
            sent->result = CallWindow(sent->hwnd, sent->message, sent->wParam, sent->lParam);
        } catch (...) {
            // Caught so that done is still set below; otherwise the sender would wait forever.
            sent->error = std::current_exception();
        }
        --queue.receivingSend;
        {
            std::lock_guard<std::mutex> lock(sent->sender->mutex);
            sent->done = true;
        }
        sent->sender->Wake(0);
    }
    return handled;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

// The window may be destroyed between this lookup and the call; CallWindow looks it up again and
// then answers 0.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD thread;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        thread = window->thread;
    }
    // The desktop belongs to no thread: its default procedure answers anywhere.
    if (thread == 0 || thread == GetCurrentThreadId())
        return CallWindow(hwnd, message, wParam, lParam);
    return SendToOtherThread(thread, hwnd, message, wParam, lParam);
}

BOOL InSendMessage() { return OwnQueue().receivingSend > 0 ? TRUE : FALSE; }

// Calls the given procedure directly: hwnd is not looked up and the call does not count towards
// sendDepth.
LRESULT CallWindowProcA(WNDPROC proc, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (proc == nullptr)
        return 0;
    return proc(hwnd, message, wParam, lParam);
}

LRESULT DispatchMessage(const MSG* msg) {
    if (msg == nullptr)
        return 0;
    Queue& queue = OwnQueue();
    if (msg->message == WM_TIMER && msg->lParam != 0) {
        if (!IsThreadTimerProc(queue, msg->hwnd, msg->wParam, msg->lParam))
            return 0;
        // This comes before the test for a null hwnd, so a timer without a window still reaches
        // its procedure.
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (msg->hwnd == nullptr)
        return 0;
    {
        Guard guard(Lock());
        Window* window = Get(msg->hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        // Unlike SendMessage, dispatching does not cross threads: a window of another thread gives
        // an error and 0.
        if (window->thread != GetCurrentThreadId()) {
            platform::SetLastError(ERROR_MESSAGE_SYNC_ONLY);
            return 0;
        }
    }
    if (msg->message == WM_PAINT)
        return DispatchPaint(*msg);
    return CallWindow(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

// The atom of the name serves as the message number; 0 means failure.
UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || *name == '\0') {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return AddAtom(name);
}
