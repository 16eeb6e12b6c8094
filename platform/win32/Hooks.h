#pragma once
// Hooks of one thread: the mouse hook sees each mouse message as the thread
// takes it from its queue (and may eat it); the creation hook sees each
// window the thread creates before its first message.
#include "platform/win32/Types.h"

enum : int {
    WH_MSGFILTER = -1,
    WH_CBT = 5,
    WH_MOUSE = 7,
};

// Where a modal loop of the system asks the message filter (WH_MSGFILTER).
enum : int {
    MSGF_DIALOGBOX = 0,
    MSGF_MENU = 2,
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

// Offers a message of a modal loop to the thread's message filters; TRUE
// when one of them took it (the loop then leaves it alone).
BOOL CallMsgFilterA(MSG* msg, int code);
inline BOOL CallMsgFilter(MSG* msg, int code) { return CallMsgFilterA(msg, code); }

// Only hooks of the calling thread (threadId = GetCurrentThreadId()) and
// the kinds above; null otherwise. The newest hook is called first.
HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId);
inline HHOOK SetWindowsHookEx(int kind, HOOKPROC proc, HINSTANCE module, DWORD threadId) {
    return SetWindowsHookExA(kind, proc, module, threadId);
}
BOOL UnhookWindowsHookEx(HHOOK hook);
// Passes the call on to the next hook of the chain; 0 at its end.
LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam);
