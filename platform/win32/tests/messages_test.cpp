/*
 * Exercises the per-thread message queue: posting, peeking, filtering, the quit flag and waking a
 * sleeping thread. The tests on the main thread share that thread's queue, so those that read it
 * call Drain first to drop what an earlier test left. Tests with a second thread pass its id back
 * through a promise, and only after that thread has made its queue.
 */
#include "platform/win32/Messages.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>
#include <vector>

#include "platform/base/LastError.h"

namespace {

// Empties the calling thread's queue, quit flag included.
void Drain() {
    MSG msg;
    // A removing peek reports WM_QUIT as an ordinary TRUE result, so the loop goes on through the
    // quit flag and stops only when nothing is left.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
}

TEST(Win32Messages, PublishedNumbers) {
    EXPECT_EQ(WM_QUIT, 0x12u);
    EXPECT_EQ(PM_NOREMOVE, 0u);
    EXPECT_EQ(PM_REMOVE, 1u);
    EXPECT_EQ(WM_USER, 0x400u);
}

TEST(Win32Messages, PeekWithAndWithoutRemoval) {
    Drain();
    ASSERT_TRUE(PostMessage(nullptr, WM_USER + 1, 10, -20));
    // Posting to the thread's own id lands in the same queue as a PostMessage without a window,
    // behind the message posted above.
    ASSERT_TRUE(PostThreadMessage(GetCurrentThreadId(), WM_USER + 2, 30, 40));

    MSG msg;
    // Looking twice proves that PM_NOREMOVE leaves the message at the head of the queue.
    for (int look = 0; look < 2; ++look) {
        ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(msg.message, WM_USER + 1u);
        EXPECT_EQ(msg.wParam, 10u);
        EXPECT_EQ(msg.lParam, -20);
        EXPECT_EQ(msg.hwnd, nullptr);
    }
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 2u);
    EXPECT_EQ(msg.lParam, 40);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Win32Messages, FilterByRangeAndWindow) {
    Drain();
    for (UINT message : {WM_USER + 1, WM_USER + 5, WM_USER + 9})
        PostMessage(nullptr, message, 0, 0);

    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_USER + 4, WM_USER + 9, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 5u);  // skips the earlier one outside the range
    // Only WM_USER + 1 and WM_USER + 9 are left, and neither lies in 6 to 8.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_USER + 6, WM_USER + 8, PM_REMOVE));
    // Thread messages only, and one window's messages (none are for a window).
    EXPECT_TRUE(PeekMessage(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
    EXPECT_FALSE(PeekMessage(&msg, reinterpret_cast<HWND>(0x1234), 0, 0, PM_NOREMOVE));
    // A filtered removal must not disturb the rest: 1 and 9 still come out in posting order.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 1u);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_USER + 9u);
}

TEST(Win32Messages, QuitComesAfterPostedMessagesWithItsCode) {
    Drain();
    PostMessage(nullptr, WM_USER, 0, 0);
    // The quit request waits until posted messages are gone, so the WM_USER posted before it is
    // fetched first.
    PostQuitMessage(42);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_USER));
    // A filter that matches nothing still lets WM_QUIT through; peeking keeps it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_APP, WM_APP, PM_NOREMOVE));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42u);
    // GetMessage returns FALSE for WM_QUIT but still fills in the message, and it uses the quit
    // request up, so the last peek finds nothing.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 42u);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST(Win32Messages, PostingFromOtherThreads) {
    Drain();
    // Taken here because GetCurrentThreadId inside the lambdas would name the posting thread.
    const DWORD self = GetCurrentThreadId();
    const int posters = 4;
    const int each = 250;
    std::vector<std::thread> threads;
    for (int t = 0; t < posters; ++t) {
        // Captured by value: each thread keeps its own t while the loop variable moves on.
        threads.emplace_back([=] {
            EXPECT_NE(GetCurrentThreadId(), self);
            for (int i = 0; i < each; ++i)
                EXPECT_TRUE(PostThreadMessage(self, WM_USER + t, static_cast<WPARAM>(i), 0));
        });
    }
    // GetMessage waits for posts still to come; each poster's order is kept.
    std::vector<WPARAM> next(posters, 0);
    MSG msg;
    for (int received = 0; received < posters * each; ++received) {
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        int t = static_cast<int>(msg.message - WM_USER);
        ASSERT_GE(t, 0);
        ASSERT_LT(t, posters);
        // The message number tells the poster and wParam its running count. Posters may interleave
        // freely, but each one's counts must arrive as 0, 1, 2 up to 249.
        EXPECT_EQ(msg.wParam, next[t]++);
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
}

// Two threads that each sleep until the other posts: every post must wake
// its sleeper, however closely it follows the previous wake-up.
TEST(Win32Messages, EveryPostWakesASleepingThread) {
    Drain();
    const DWORD self = GetCurrentThreadId();
    const int rounds = 5000;
    std::promise<DWORD> started;
    std::thread partner([&started, self] {
        MSG msg;
        // Posting to a thread that has no queue yet fails, so this comes before the id is handed
        // over.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes its queue
        started.set_value(GetCurrentThreadId());
        // The comparison ends the loop on WM_QUIT, which gives 0, and also on an error, which
        // gives -1.
        while (GetMessage(&msg, nullptr, 0, 0) > 0)
            PostThreadMessage(self, WM_APP, msg.wParam + 1, 0);
    });
    const DWORD other = started.get_future().get();
    MSG msg;
    WPARAM value = 0;
    // Each round adds two: 0 goes out, the partner sends back 1, and 2 goes out next. After 5000
    // rounds value is 10000.
    for (int i = 0; i < rounds; ++i) {
        ASSERT_TRUE(PostThreadMessage(other, WM_APP, value, 0));
        ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
        ASSERT_EQ(msg.wParam, value + 1);
        value = msg.wParam + 1;
    }
    // Without this the partner would sleep in GetMessage for good and the join would never return.
    PostThreadMessage(other, WM_QUIT, 0, 0);
    partner.join();
    EXPECT_EQ(value, static_cast<WPARAM>(2 * rounds));
}

TEST(Win32Messages, QueuesBelongToTheirThreads) {
    Drain();
    std::promise<DWORD> started;
    std::promise<void> posted;
    std::promise<std::vector<UINT>> seen;
    std::thread worker([&] {
        MSG msg;
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes the queue
        started.set_value(GetCurrentThreadId());
        // Holds the worker back until both messages have been posted to it, so its loop starts
        // with a filled queue.
        posted.get_future().wait();
        std::vector<UINT> messages;
        while (GetMessage(&msg, nullptr, 0, 0))
            messages.push_back(msg.message);
        seen.set_value(messages);
    });
    DWORD id = started.get_future().get();
    EXPECT_TRUE(PostThreadMessage(id, WM_APP + 1, 0, 0));
    EXPECT_TRUE(PostThreadMessage(id, WM_QUIT, 0, 0));  // an ordinary posted WM_QUIT ends its loop
    posted.set_value();
    // WM_QUIT is not in the list, since GetMessage returned 0 for it before the loop body ran.
    EXPECT_EQ(seen.get_future().get(), std::vector<UINT>{WM_APP + 1});
    // The join must come before the late post below, which is expected to fail because the thread
    // is gone.
    worker.join();

    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));  // nothing landed here
    // The thread has ended and its queue with it.
    EXPECT_FALSE(PostThreadMessage(id, WM_APP, 0, 0));
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_THREAD_ID);
}

TEST(Win32Messages, WindowHandlesAreRefusedUntilWindowsExist) {
    EXPECT_FALSE(PostMessage(reinterpret_cast<HWND>(0x1234), WM_USER, 0, 0));
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

}  // namespace
