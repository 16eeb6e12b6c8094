/*
 * Keeps timers in a list on each thread's queue and turns the due ones into WM_TIMER messages.
 * SetTimer adds or restarts an entry, TakeTimer makes a message from the one that fell due first,
 * and KillTimer and KillWindowTimers drop entries. MillisecondsToNextTimer gives the wait until
 * the next one. The list is used here without taking Lock(), so SetTimer and KillTimer work on the
 * calling thread's own queue.
 */
#include "platform/win32/Timers.h"

#include <algorithm>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {

void KillWindowTimers(Queue& queue, HWND hwnd) {
    auto& timers = queue.timers;
    timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd; }),
                 timers.end());
}

// -1 means there is no timer to wait for, and 0 that one is already due. With 4.3 ms left the
// answer is 5.
int MillisecondsToNextTimer(const Queue& queue) {
    if (queue.timers.empty())
        return -1;
    Clock::time_point next = queue.timers.front().due;
    for (const Timer& timer : queue.timers)
        next = std::min(next, timer.due);
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next - Clock::now()).count();
    // Rounded up, so that a wait never ends just before the timer is due.
    return left <= 0 ? 0 : static_cast<int>(left) + 1;
}

bool TakeTimer(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    if (!MessageInRange(WM_TIMER, filterMin, filterMax))
        return false;
    const Clock::time_point now = Clock::now();
    Timer* first = nullptr;
    for (Timer& timer : queue.timers) {
        if (timer.due > now || !WindowMatches(hwnd, timer.hwnd))
            continue;
        // The earliest due time wins; equal times are settled by the serial, which grows with each
        // SetTimer.
        if (first == nullptr || timer.due < first->due || (timer.due == first->due && timer.serial < first->serial))
            first = &timer;
    }
    if (first == nullptr)
        return false;
    msg->hwnd = first->hwnd;
    msg->message = WM_TIMER;
    msg->wParam = first->id;
    msg->lParam = reinterpret_cast<LPARAM>(first->proc);
    msg->time = GetTickCount();
    msg->pt = queue.current.pt;
    // The next due time counts from now, not from the missed one, so late ticks do not pile up: an
    // interval of 100 due at 1000 and taken at 1250 is next due at 1350. Without removal the timer
    // stays due and is found again.
    if (remove)
        first->due = now + std::chrono::milliseconds(first->interval);
    return true;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    if (hwnd != nullptr) {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || window->thread != GetCurrentThreadId()) {
            platform::SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
            return 0;
        }
    }
    Queue& queue = OwnQueue();
    if (hwnd == nullptr) {
        // A thread timer gets a new id unless it names one of the thread's own.
        bool known = false;
        for (const Timer& timer : queue.timers)
            known = known || (timer.hwnd == nullptr && timer.id == id);
        if (!known)
            id = queue.nextThreadTimerId++;
    }
    const UINT interval = std::max(elapse, USER_TIMER_MINIMUM);
    for (Timer& timer : queue.timers) {
        if (timer.hwnd == hwnd && timer.id == id) {
            timer.interval = interval;
            timer.proc = proc;
            timer.due = Clock::now() + std::chrono::milliseconds(interval);
            // A restarted timer takes a new serial, so it goes behind others due at the same
            // moment.
            timer.serial = ++queue.timerSerial;
            return hwnd != nullptr ? (id != 0 ? id : 1) : id;
        }
    }
    Timer timer;
    timer.hwnd = hwnd;
    timer.id = id;
    timer.interval = interval;
    timer.proc = proc;
    timer.due = Clock::now() + std::chrono::milliseconds(interval);
    timer.serial = ++queue.timerSerial;
    queue.timers.push_back(timer);
    // 0 would read as failure, so a window timer with id 0 answers 1. The entry still holds 0, and
    // KillTimer needs that 0 to find it.
    return hwnd != nullptr ? (id != 0 ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT_PTR id) {
    Queue& queue = OwnQueue();
    auto& timers = queue.timers;
    auto it = std::find_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.hwnd == hwnd && t.id == id; });
    if (it == timers.end())
        return FALSE;
    timers.erase(it);
    return TRUE;
}
