#include "platform/win32/Messages.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

#include "platform/base/LastError.h"

namespace {

HWND const kThreadMessagesOnly = reinterpret_cast<HWND>(-1);

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::deque<MSG> messages;
    bool quit = false;
    int quitCode = 0;
};

std::mutex registryMutex;
std::unordered_map<DWORD, std::shared_ptr<Queue>>& Registry() {
    static auto* queues = new std::unordered_map<DWORD, std::shared_ptr<Queue>>;  // outlives thread exits
    return *queues;
}

// The calling thread's queue, made on first use and dropped when the thread ends.
class ThreadQueue {
public:
    ThreadQueue() : id_(GetCurrentThreadId()), queue_(std::make_shared<Queue>()) {
        std::lock_guard<std::mutex> lock(registryMutex);
        Registry()[id_] = queue_;
    }
    ~ThreadQueue() {
        std::lock_guard<std::mutex> lock(registryMutex);
        Registry().erase(id_);
    }
    Queue& get() { return *queue_; }

private:
    DWORD id_;
    std::shared_ptr<Queue> queue_;
};

Queue& OwnQueue() {
    thread_local ThreadQueue queue;
    return queue.get();
}

std::shared_ptr<Queue> FindQueue(DWORD threadId) {
    if (threadId == GetCurrentThreadId())
        OwnQueue();
    std::lock_guard<std::mutex> lock(registryMutex);
    auto it = Registry().find(threadId);
    return it == Registry().end() ? nullptr : it->second;
}

MSG Make(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG msg;
    msg.hwnd = hwnd;
    msg.message = message;
    msg.wParam = wParam;
    msg.lParam = lParam;
    msg.time = GetTickCount();
    return msg;
}

bool Matches(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd == kThreadMessagesOnly ? msg.hwnd != nullptr : hwnd != nullptr && msg.hwnd != hwnd)
        return false;
    return (filterMin == 0 && filterMax == 0) || (msg.message >= filterMin && msg.message <= filterMax);
}

// Caller holds the queue's mutex.
bool Take(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    for (auto it = queue.messages.begin(); it != queue.messages.end(); ++it) {
        if (Matches(*it, hwnd, filterMin, filterMax)) {
            *msg = *it;
            if (remove)
                queue.messages.erase(it);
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

}  // namespace

DWORD GetCurrentThreadId() { return static_cast<DWORD>(::syscall(SYS_gettid)); }

DWORD GetTickCount() {
    auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    std::shared_ptr<Queue> queue = FindQueue(threadId);
    if (!queue) {
        platform::SetLastError(ERROR_INVALID_THREAD_ID);
        return FALSE;
    }
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->messages.push_back(Make(nullptr, message, wParam, lParam));
    }
    queue->posted.notify_all();
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    return PostThreadMessage(GetCurrentThreadId(), message, wParam, lParam);
}

void PostQuitMessage(int exitCode) {
    Queue& queue = OwnQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    queue.quit = true;
    queue.quitCode = exitCode;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags) {
    Queue& queue = OwnQueue();
    std::lock_guard<std::mutex> lock(queue.mutex);
    return Take(queue, msg, hwnd, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0) ? TRUE : FALSE;
}

BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    Queue& queue = OwnQueue();
    std::unique_lock<std::mutex> lock(queue.mutex);
    queue.posted.wait(lock, [&] { return Take(queue, msg, hwnd, filterMin, filterMax, true); });
    return msg->message == WM_QUIT ? FALSE : TRUE;
}

BOOL TranslateMessage(const MSG*) { return FALSE; }

LRESULT DispatchMessage(const MSG*) { return 0; }
