#pragma once
// Hooks of one thread: the mouse hook sees each mouse message as the thread
// takes it from its queue (and may eat it); the creation hook sees each
// window the thread creates before its first message.
#include "platform/win32/Types.h"

enum : int {
    WH_CBT = 5,
    WH_MOUSE = 7,
};

enum : int {
    HC_ACTION = 0,
    HC_NOREMOVE = 3,
    HCBT_CREATEWND = 3,
};

struct MOUSEHOOKSTRUCT {
    POINT pt;
    HWND hwnd;
    UINT wHitTestCode;
    ULONG_PTR dwExtraInfo;
};

struct CREATESTRUCTA;
struct CBT_CREATEWNDA {
    CREATESTRUCTA* lpcs;
    HWND hwndInsertAfter;
};

// Only hooks of the calling thread (threadId = GetCurrentThreadId()) and
// the kinds above; null otherwise. The newest hook is called first.
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
inline HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return SetWindowsHookExA(kind, proc, module, threadId);
}
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the call on to the next hook of the chain; 0 at its end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
