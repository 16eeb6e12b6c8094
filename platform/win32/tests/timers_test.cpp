// Timers, the order the queue hands messages out in, and waiting for input
// or a child process with a time-out.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/process/Process.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"

using wintest::MakeWindow;

namespace {

void Sleep(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class Win32Timers : public ::testing::Test {
protected:
    void SetUp() override {
        hwnd_ = MakeWindow("W", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 100, 100);
        wintest::Pump();
    }
    void TearDown() override { DestroyWindow(hwnd_); }
    // What PeekMessage(PM_REMOVE) hands out now, dispatching each: "message:wParam".
    std::vector<std::string> Retrieve() {
        std::vector<std::string> got;
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            got.push_back(wintest::MessageName(msg.message) + ":" + std::to_string(msg.wParam));
            DispatchMessage(&msg);
        }
        return got;
    }
    HWND hwnd_ = nullptr;
};

TEST_F(Win32Timers, DueTimersComeInTheOrderTheyFallDue) {
    EXPECT_EQ(SetTimer(hwnd_, 1, 100, nullptr), 1u);
    EXPECT_EQ(SetTimer(hwnd_, 2, 100, nullptr), 2u);
    Sleep(150);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_TIMER:1", "WM_TIMER:2"}));
    KillTimer(hwnd_, 1);
    KillTimer(hwnd_, 2);

    // A later, shorter timer comes first; missed ticks do not pile up.
    SetTimer(hwnd_, 1, 400, nullptr);
    SetTimer(hwnd_, 2, 100, nullptr);
    Sleep(150);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_TIMER:2"}));
    Sleep(300);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_TIMER:2", "WM_TIMER:1"}));
    KillTimer(hwnd_, 1);
    KillTimer(hwnd_, 2);
}

TEST_F(Win32Timers, PostedBeforePaintBeforeTimer) {
    SetTimer(hwnd_, 4, 10, nullptr);
    Sleep(50);
    InvalidateRect(hwnd_, nullptr, TRUE);
    PostMessage(hwnd_, WM_USER + 1, 0, 0);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_USER+1:0", "WM_PAINT:0", "WM_TIMER:4"}));
    EXPECT_TRUE(KillTimer(hwnd_, 4));
    EXPECT_FALSE(KillTimer(hwnd_, 4));
}

TEST_F(Win32Timers, ReplacedKilledAndThreadTimers) {
    EXPECT_EQ(SetTimer(hwnd_, 5, 5000, nullptr), 5u);
    EXPECT_EQ(SetTimer(hwnd_, 5, 50, nullptr), 5u);  // same id: the new interval counts
    Sleep(100);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_TIMER:5"}));
    KillTimer(hwnd_, 5);

    SetTimer(hwnd_, 6, 10, nullptr);
    Sleep(50);
    EXPECT_TRUE(KillTimer(hwnd_, 6));  // due, but killed before it was taken
    EXPECT_TRUE(Retrieve().empty());

    // A thread timer with a procedure: DispatchMessage calls the procedure.
    static int calls = 0;
    static UINT_PTR calledWith = 0;
    struct Callback {
        static void CALLBACK Proc(HWND, UINT, UINT_PTR id, DWORD) {
            ++calls;
            calledWith = id;
        }
    };
    const UINT_PTR id = SetTimer(nullptr, 0, 30, Callback::Proc);
    EXPECT_NE(id, 0u);
    Sleep(60);
    EXPECT_EQ(Retrieve(), (std::vector<std::string>{"WM_TIMER:" + std::to_string(id)}));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledWith, id);
    KillTimer(nullptr, id);
    // Timers of a destroyed window stop with it.
    HWND other = MakeWindow("other", WS_POPUP, 0, 0, 1, 1);
    SetTimer(other, 9, 10, nullptr);
    DestroyWindow(other);
    Sleep(30);
    EXPECT_TRUE(Retrieve().empty());
}

TEST_F(Win32Timers, GetMessageWaitsForATimer) {
    SetTimer(hwnd_, 3, 40, nullptr);
    const auto start = std::chrono::steady_clock::now();
    MSG msg;
    do {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        DispatchMessage(&msg);
    } while (msg.message != WM_TIMER);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_GE(waited, std::chrono::milliseconds(35));
    KillTimer(hwnd_, 3);
}

TEST_F(Win32Timers, WaitForInputOrDescriptors) {
    wintest::Pump();
    // Nothing comes: the time runs out.
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT), WAIT_TIMEOUT);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(45));

    // A post from another thread is new input.
    const DWORD self = GetCurrentThreadId();
    std::thread poster([self] {
        Sleep(20);
        PostThreadMessage(self, WM_USER, 0, 0);
    });
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
    poster.join();
    // Input already waiting when the queue was looked at is no longer new.
    MSG msg;
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT), WAIT_TIMEOUT);
    wintest::Pump();

    // A child process ending wakes the wait; its descriptor is the first handle.
    platform::ChildProcess child;
    ASSERT_TRUE(child.Start({"sleep", "0.1"}));
    if (child.ExitFd() >= 0) {
        const int fds[] = {child.ExitFd()};
        start = std::chrono::steady_clock::now();
        EXPECT_EQ(MsgWaitForMultipleObjects(1, fds, FALSE, 5000, QS_ALLINPUT), WAIT_OBJECT_0);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
        int code = -1;
        EXPECT_TRUE(child.GetExitCode(code));
        EXPECT_EQ(code, 0);
    }
    // A pipe that becomes readable, and a timer that falls due.
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, fds, FALSE, 0, QS_ALLINPUT), WAIT_TIMEOUT);
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_EQ(MsgWaitForMultipleObjects(1, fds, FALSE, 0, QS_ALLINPUT), WAIT_OBJECT_0);
    ::close(fds[0]);
    ::close(fds[1]);
    SetTimer(hwnd_, 8, 20, nullptr);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, FALSE, 5000, QS_TIMER), WAIT_OBJECT_0);
    KillTimer(hwnd_, 8);
    EXPECT_EQ(MsgWaitForMultipleObjects(0, nullptr, TRUE, 0, QS_ALLINPUT), WAIT_FAILED);
}

}  // namespace
