#pragma once
// Per-thread message queues. Every thread gets its queue on its first call of a
// queue function (a PeekMessage with PM_NOREMOVE is the usual way to make one);
// any thread may post into a thread that has one. The quit request is a flag of
// the queue, delivered as WM_QUIT once no posted message matches.
#include "platform/win32/Types.h"

enum : UINT {
    WM_NULL = 0x0000,
    WM_QUIT = 0x0012,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

enum : UINT {
    PM_NOREMOVE = 0x0000,
    PM_REMOVE = 0x0001,
    PM_NOYIELD = 0x0002,  // accepted, no effect
};

enum : int {
    ERROR_INVALID_WINDOW_HANDLE = 1400,
    ERROR_INVALID_THREAD_ID = 1444,
};

DWORD GetCurrentThreadId();
// Milliseconds since an arbitrary start; wraps after 49.7 days.
DWORD GetTickCount();

// Posts into the thread's queue; FALSE (ERROR_INVALID_THREAD_ID) when that
// thread has no queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// A null window posts a thread message into the calling thread's queue. There
// are no windows yet: any other handle fails with ERROR_INVALID_WINDOW_HANDLE.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the quit flag of the calling thread's queue with the code in wParam.
void PostQuitMessage(int exitCode);

// The first waiting message that matches: window null = any, (HWND)-1 = thread
// messages only, else that window's; a range of 0..0 = any message. WM_QUIT
// comes whatever the filter. FALSE when nothing waits; PM_REMOVE takes it out.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a matching message and removes it; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Character messages come only from key messages; none exist yet, so FALSE.
BOOL TranslateMessage(const MSG* msg);
// Thread messages are never dispatched, and there are no windows yet: 0.
LRESULT DispatchMessage(const MSG* msg);
