// Sending and posting to windows: on one thread and across threads, nesting,
// the depth limit, procedures that throw, window filters, registered numbers.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

// A thread that owns one logging window and pumps its queue until WM_QUIT.
class WindowThread {
public:
    explicit WindowThread(std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)> handler = nullptr) {
        std::promise<HWND> made;
        thread_ = std::thread([this, &made, handler] {
            HWND hwnd = MakeWindow("worker", WS_POPUP, 0, 0, 10, 10);
            if (handler)
                MessageLog::Get().OnMessage(hwnd, handler);
            threadId_ = GetCurrentThreadId();
            made.set_value(hwnd);
            MSG msg;
            while (GetMessage(&msg, nullptr, 0, 0))
                DispatchMessage(&msg);
            DestroyWindow(hwnd);
        });
        hwnd_ = made.get_future().get();
    }
    ~WindowThread() { Stop(); }
    void Stop() {
        if (thread_.joinable()) {
            PostThreadMessage(threadId_, WM_QUIT, 0, 0);
            thread_.join();
        }
    }
    HWND hwnd() const { return hwnd_; }
    DWORD threadId() const { return threadId_; }

private:
    std::thread thread_;
    HWND hwnd_ = nullptr;
    std::atomic<DWORD> threadId_{0};
};

void Drain() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(Win32Sending, NestedSendsAndTheDepthLimit) {
    HWND hwnd = MakeWindow("nest", WS_POPUP, 0, 0, 10, 10);
    // WM_USER with n sends WM_USER with n - 1 to itself and answers the inner answer plus one.
    MessageLog::Get().OnMessage(hwnd, [](HWND self, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_USER)
            return false;
        result = wParam == 0 ? 0 : SendMessage(self, WM_USER, wParam - 1, 0) + 1;
        return true;
    });
    EXPECT_EQ(SendMessage(hwnd, WM_USER, 100, 0), 100);
    // Deeper than the limit: the innermost send fails with 0, the chain unwinds normally.
    platform::SetLastError(0);
    EXPECT_EQ(SendMessage(hwnd, WM_USER, kMaxSendDepth + 10, 0), kMaxSendDepth);
    EXPECT_EQ(platform::GetLastError(), ERROR_STACK_OVERFLOW);
    // The depth is back to zero afterwards.
    EXPECT_EQ(SendMessage(hwnd, WM_USER, kMaxSendDepth - 1, 0), kMaxSendDepth - 1);
    DestroyWindow(hwnd);
}

TEST(Win32Sending, AcrossThreadsTheOwnerAnswers) {
    std::atomic<DWORD> answeredOn{0};
    WindowThread worker([&](HWND, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        if (message != WM_USER)
            return false;
        answeredOn = GetCurrentThreadId();
        result = static_cast<LRESULT>(wParam) * 10 + lParam;
        return true;
    });
    EXPECT_EQ(SendMessage(worker.hwnd(), WM_USER, 4, 2), 42);
    EXPECT_EQ(answeredOn.load(), worker.threadId());
    // Posting from this thread reaches the worker's queue too.
    EXPECT_TRUE(PostMessage(worker.hwnd(), WM_USER, 1, 1));
}

TEST(Win32Sending, AWaitingSenderHandlesSendsToItself) {
    // The main thread sends to the worker; the worker, while handling it, sends
    // back to a window of the main thread, which must answer while it waits.
    HWND mine = MakeWindow("mine", WS_POPUP, 0, 0, 10, 10);
    std::atomic<DWORD> mineAnsweredOn{0};
    MessageLog::Get().OnMessage(mine, [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_APP)
            return false;
        mineAnsweredOn = GetCurrentThreadId();
        result = static_cast<LRESULT>(wParam) + 1;
        return true;
    });
    WindowThread worker([mine](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_USER)
            return false;
        result = SendMessage(mine, WM_APP, wParam, 0) * 2;
        return true;
    });
    EXPECT_EQ(SendMessage(worker.hwnd(), WM_USER, 20, 0), 42);
    EXPECT_EQ(mineAnsweredOn.load(), GetCurrentThreadId());
    worker.Stop();
    DestroyWindow(mine);
}

TEST(Win32Sending, ASendToAnEndedThreadAnswersZero) {
    HWND orphan;
    {
        WindowThread worker;
        orphan = worker.hwnd();
    }
    platform::SetLastError(0);
    EXPECT_EQ(SendMessage(orphan, WM_USER, 1, 1), 0);
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_FALSE(IsWindow(orphan));

    // A thread that ends while a send to it waits answers it with 0.
    std::promise<HWND> made;
    std::promise<void> sendQueued;
    std::thread ending([&] {
        HWND hwnd = MakeWindow("ending", WS_POPUP, 0, 0, 10, 10);
        made.set_value(hwnd);
        sendQueued.get_future().wait();
        // Ends without looking at its queue again.
    });
    HWND hwnd = made.get_future().get();
    auto answer = std::async(std::launch::async, [hwnd] { return SendMessage(hwnd, WM_USER, 1, 1); });
    // Give the send time to reach the queue, then let the thread end.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    sendQueued.set_value();
    ending.join();
    ASSERT_EQ(answer.wait_for(std::chrono::seconds(5)), std::future_status::ready);
    EXPECT_EQ(answer.get(), 0);
}

TEST(Win32Sending, AThrowingProcedureLeavesTheQueueSound) {
    HWND hwnd = MakeWindow("thrower", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
    wintest::Pump();  // its first paint
    MessageLog::Get().OnMessage(hwnd, [](HWND, UINT message, WPARAM, LPARAM, LRESULT&) -> bool {
        if (message == WM_USER || message == WM_PAINT)
            throw std::runtime_error("procedure failed");
        return false;
    });
    EXPECT_THROW(SendMessage(hwnd, WM_USER, 0, 0), std::runtime_error);
    // Posted, the exception leaves DispatchMessage; what follows still arrives.
    PostMessage(hwnd, WM_USER, 0, 0);
    PostMessage(hwnd, WM_USER + 1, 0, 0);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_THROW(DispatchMessage(&msg), std::runtime_error);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 1));
    // A WM_PAINT handler that throws is not asked again for the same area.
    InvalidateRect(hwnd, nullptr, TRUE);
    ASSERT_TRUE(PeekMessage(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));
    EXPECT_THROW(DispatchMessage(&msg), std::runtime_error);
    EXPECT_FALSE(PeekMessage(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE));

    // Across threads the exception reaches the sender, and the owner goes on.
    WindowThread worker([](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) -> bool {
        if (message == WM_USER)
            throw std::runtime_error("worker failed");
        if (message == WM_APP) {
            result = 7;
            return true;
        }
        return false;
    });
    EXPECT_THROW(SendMessage(worker.hwnd(), WM_USER, 0, 0), std::runtime_error);
    EXPECT_EQ(SendMessage(worker.hwnd(), WM_APP, 0, 0), 7);
    MessageLog::Get().OnMessage(hwnd, nullptr);
    DestroyWindow(hwnd);
}

TEST(Win32Sending, WindowFiltersTakeChildrenToo) {
    Drain();
    HWND a = MakeWindow("A", WS_POPUP, 0, 0, 10, 10);
    HWND a1 = MakeWindow("a1", WS_CHILD, 0, 0, 5, 5, a, 1);
    HWND b = MakeWindow("B", WS_POPUP, 0, 0, 10, 10);
    PostMessage(a, WM_USER + 1, 0, 0);
    PostMessage(a1, WM_USER + 2, 0, 0);
    PostMessage(nullptr, WM_USER + 3, 0, 0);
    PostMessage(b, WM_APP + 1, 0, 0);
    MSG msg;
    std::vector<UINT> fromA;
    while (PeekMessage(&msg, a, 0, 0, PM_REMOVE))
        fromA.push_back(msg.message);
    EXPECT_EQ(fromA, (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 4, WM_USER + 2, PM_NOREMOVE));  // minimum above maximum
    ASSERT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER + 3));
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.hwnd, b);
    // Messages for a destroyed window go with it.
    PostMessage(a1, WM_USER, 0, 0);
    DestroyWindow(a);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    DestroyWindow(b);
}

TEST(Win32Sending, RegisteredMessagesHaveOneNumberPerName) {
    const UINT changed = RegisterWindowMessageA("WM_PROPERTY_CHANGED");
    EXPECT_GE(changed, 0xC000u);
    EXPECT_LE(changed, 0xFFFFu);
    EXPECT_EQ(RegisterWindowMessageA("wm_property_changed"), changed);
    EXPECT_NE(RegisterWindowMessageA("WM_PROPERTY_CHANGED "), changed);
    UINT fromOtherThread = 0;
    std::thread([&] { fromOtherThread = RegisterWindowMessageA("WM_PROPERTY_CHANGED"); }).join();
    EXPECT_EQ(fromOtherThread, changed);
    platform::SetLastError(0);
    EXPECT_EQ(RegisterWindowMessageA(""), 0u);
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST(Win32Sending, DispatchOnlyOnTheOwnersThread) {
    WindowThread worker;
    MSG msg{worker.hwnd(), WM_USER, 0, 0, 0, {}};
    platform::SetLastError(0);
    EXPECT_EQ(DispatchMessage(&msg), 0);
    EXPECT_EQ(platform::GetLastError(), ERROR_MESSAGE_SYNC_ONLY);
    // A WM_TIMER whose lParam names no timer procedure of the thread calls nothing.
    MSG timer{nullptr, WM_TIMER, 1, 0x1234, 0, {}};
    EXPECT_EQ(DispatchMessage(&timer), 0);
}

}  // namespace
