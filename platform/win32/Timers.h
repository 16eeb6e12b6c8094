#pragma once
// Timers: WM_TIMER to a window (or a timer procedure) at an interval, on the
// thread that set them. Timer messages come when nothing else waits; timers
// due at once come in the order they fall due, then the order they were set.
#include "platform/win32/Types.h"

// The shortest interval; shorter ones are raised to it.
constexpr UINT USER_TIMER_MINIMUM = 10;

// With a window: replaces a timer of the same id and answers the id. Without
// one: a new thread timer whose id comes back. 0 for a window of another
// thread or a stale handle.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
