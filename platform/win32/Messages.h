#pragma once
// Messages: their numbers, the per-thread queues and dispatching.
//
// Every thread gets its queue on its first call of a queue or window function
// (a PeekMessage with PM_NOREMOVE is the usual way to make one); any thread
// may post into a thread that has one. The quit request is a flag of the
// queue, delivered as WM_QUIT once no posted message matches. A queue hands
// out, in this order: messages sent from other threads (handled inside the
// call, never returned), posted messages, WM_QUIT, input, WM_PAINT, WM_TIMER.
#include "platform/win32/Types.h"

enum : UINT {
    WM_NULL = 0x0000,
    WM_CREATE = 0x0001,
    WM_DESTROY = 0x0002,
    WM_MOVE = 0x0003,
    WM_SIZE = 0x0005,
    WM_ACTIVATE = 0x0006,
    WM_SETFOCUS = 0x0007,
    WM_KILLFOCUS = 0x0008,
    WM_ENABLE = 0x000A,
    WM_SETREDRAW = 0x000B,
    WM_SETTEXT = 0x000C,
    WM_GETTEXT = 0x000D,
    WM_GETTEXTLENGTH = 0x000E,
    WM_PAINT = 0x000F,
    WM_CLOSE = 0x0010,
    WM_QUIT = 0x0012,
    WM_ERASEBKGND = 0x0014,
    WM_SYSCOLORCHANGE = 0x0015,
    WM_SHOWWINDOW = 0x0018,
    WM_SETTINGCHANGE = 0x001A,
    WM_ACTIVATEAPP = 0x001C,
    WM_CANCELMODE = 0x001F,
    WM_SETCURSOR = 0x0020,
    WM_MOUSEACTIVATE = 0x0021,
    WM_CHILDACTIVATE = 0x0022,
    WM_GETMINMAXINFO = 0x0024,
    WM_NEXTDLGCTL = 0x0028,
    WM_DRAWITEM = 0x002B,
    WM_MEASUREITEM = 0x002C,
    WM_DELETEITEM = 0x002D,
    WM_SETFONT = 0x0030,
    WM_GETFONT = 0x0031,
    WM_WINDOWPOSCHANGING = 0x0046,
    WM_WINDOWPOSCHANGED = 0x0047,
    WM_NOTIFY = 0x004E,
    WM_HELP = 0x0053,
    WM_CONTEXTMENU = 0x007B,
    WM_STYLECHANGING = 0x007C,
    WM_STYLECHANGED = 0x007D,
    WM_GETICON = 0x007F,
    WM_SETICON = 0x0080,
    WM_NCCREATE = 0x0081,
    WM_NCDESTROY = 0x0082,
    WM_NCCALCSIZE = 0x0083,
    WM_NCHITTEST = 0x0084,
    WM_NCPAINT = 0x0085,
    WM_NCACTIVATE = 0x0086,
    WM_GETDLGCODE = 0x0087,
    WM_NCMOUSEMOVE = 0x00A0,
    WM_NCLBUTTONDOWN = 0x00A1,
    WM_NCLBUTTONUP = 0x00A2,
    WM_NCLBUTTONDBLCLK = 0x00A3,
    WM_NCRBUTTONDOWN = 0x00A4,
    WM_NCRBUTTONUP = 0x00A5,
    WM_NCRBUTTONDBLCLK = 0x00A6,
    WM_NCMBUTTONDOWN = 0x00A7,
    WM_NCMBUTTONUP = 0x00A8,
    WM_NCMBUTTONDBLCLK = 0x00A9,
    WM_KEYFIRST = 0x0100,
    WM_KEYDOWN = 0x0100,
    WM_KEYUP = 0x0101,
    WM_CHAR = 0x0102,
    WM_DEADCHAR = 0x0103,
    WM_SYSKEYDOWN = 0x0104,
    WM_SYSKEYUP = 0x0105,
    WM_SYSCHAR = 0x0106,
    WM_SYSDEADCHAR = 0x0107,
    WM_KEYLAST = 0x0109,
    WM_INITDIALOG = 0x0110,
    WM_COMMAND = 0x0111,
    WM_SYSCOMMAND = 0x0112,
    WM_TIMER = 0x0113,
    WM_HSCROLL = 0x0114,
    WM_VSCROLL = 0x0115,
    WM_INITMENU = 0x0116,
    WM_INITMENUPOPUP = 0x0117,
    WM_MENUSELECT = 0x011F,
    WM_MENUCHAR = 0x0120,
    WM_ENTERIDLE = 0x0121,
    WM_UNINITMENUPOPUP = 0x0125,
    WM_CTLCOLORMSGBOX = 0x0132,
    WM_CTLCOLOREDIT = 0x0133,
    WM_CTLCOLORLISTBOX = 0x0134,
    WM_CTLCOLORBTN = 0x0135,
    WM_CTLCOLORDLG = 0x0136,
    WM_CTLCOLORSCROLLBAR = 0x0137,
    WM_CTLCOLORSTATIC = 0x0138,
    WM_MOUSEFIRST = 0x0200,
    WM_MOUSEMOVE = 0x0200,
    WM_LBUTTONDOWN = 0x0201,
    WM_LBUTTONUP = 0x0202,
    WM_LBUTTONDBLCLK = 0x0203,
    WM_RBUTTONDOWN = 0x0204,
    WM_RBUTTONUP = 0x0205,
    WM_RBUTTONDBLCLK = 0x0206,
    WM_MBUTTONDOWN = 0x0207,
    WM_MBUTTONUP = 0x0208,
    WM_MBUTTONDBLCLK = 0x0209,
    WM_MOUSEWHEEL = 0x020A,
    WM_MOUSELAST = 0x020A,
    WM_PARENTNOTIFY = 0x0210,
    WM_ENTERMENULOOP = 0x0211,
    WM_EXITMENULOOP = 0x0212,
    WM_CAPTURECHANGED = 0x0215,
    WM_ENTERSIZEMOVE = 0x0231,
    WM_EXITSIZEMOVE = 0x0232,
    WM_MOUSEHOVER = 0x02A1,
    WM_MOUSELEAVE = 0x02A3,
    WM_CUT = 0x0300,
    WM_COPY = 0x0301,
    WM_PASTE = 0x0302,
    WM_CLEAR = 0x0303,
    WM_UNDO = 0x0304,
    WM_PRINT = 0x0317,
    WM_PRINTCLIENT = 0x0318,
    WM_USER = 0x0400,
    WM_APP = 0x8000,
};

// The colour question of old; the class library still names its handlers so.
enum : UINT { WM_CTLCOLOR = 0x0019 };

// Reflected notifications: the class library sends a child's notification
// back to the child with this added.
enum : UINT { WM_REFLECT_BASE = 0xBC00 };

// WM_NOTIFY's lParam starts with this.
struct NMHDR {
    HWND hwndFrom;
    UINT_PTR idFrom;
    UINT code;
};
using LPNMHDR = NMHDR*;

// Owner-drawn controls: WM_MEASUREITEM and WM_DRAWITEM.
enum : UINT {
    ODT_MENU = 1,
    ODT_LISTBOX = 2,
    ODT_COMBOBOX = 3,
    ODT_BUTTON = 4,
    ODA_DRAWENTIRE = 0x0001,
    ODA_SELECT = 0x0002,
    ODA_FOCUS = 0x0004,
    ODS_SELECTED = 0x0001,
    ODS_GRAYED = 0x0002,
    ODS_DISABLED = 0x0004,
    ODS_CHECKED = 0x0008,
    ODS_FOCUS = 0x0010,
};

struct MEASUREITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemWidth;
    UINT itemHeight;
    ULONG_PTR itemData;
};
using LPMEASUREITEMSTRUCT = MEASUREITEMSTRUCT*;

struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
};
using LPDRAWITEMSTRUCT = DRAWITEMSTRUCT*;

enum : UINT {
    PM_NOREMOVE = 0x0000,
    PM_REMOVE = 0x0001,
    PM_NOYIELD = 0x0002,  // accepted, no effect
};

// WM_ACTIVATE
enum : WORD {
    WA_INACTIVE = 0,
    WA_ACTIVE = 1,
    WA_CLICKACTIVE = 2,
};

// WM_SIZE
enum : WPARAM {
    SIZE_RESTORED = 0,
    SIZE_MINIMIZED = 1,
    SIZE_MAXIMIZED = 2,
};

// WM_SYSCOMMAND (the low four bits are the system's own)
enum : WPARAM {
    SC_SIZE = 0xF000,
    SC_MOVE = 0xF010,
    SC_MINIMIZE = 0xF020,
    SC_MAXIMIZE = 0xF030,
    SC_CLOSE = 0xF060,
    SC_RESTORE = 0xF120,
};

// Wait results and wake masks for MsgWaitForMultipleObjects.
enum : DWORD {
    WAIT_OBJECT_0 = 0x00000000,
    WAIT_TIMEOUT = 0x00000102,
    WAIT_FAILED = 0xFFFFFFFF,
    INFINITE = 0xFFFFFFFF,
};

enum : DWORD {
    QS_KEY = 0x0001,
    QS_MOUSEMOVE = 0x0002,
    QS_MOUSEBUTTON = 0x0004,
    QS_POSTMESSAGE = 0x0008,
    QS_TIMER = 0x0010,
    QS_PAINT = 0x0020,
    QS_SENDMESSAGE = 0x0040,
    QS_HOTKEY = 0x0080,
    QS_ALLPOSTMESSAGE = 0x0100,
    QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON,
    QS_INPUT = QS_MOUSE | QS_KEY,
    QS_ALLEVENTS = QS_INPUT | QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY,
    QS_ALLINPUT = QS_ALLEVENTS | QS_SENDMESSAGE,
};

enum : int {
    ERROR_ACCESS_DENIED = 5,
    ERROR_INVALID_PARAMETER = 87,
    ERROR_INVALID_WINDOW_HANDLE = 1400,
    ERROR_INVALID_MENU_HANDLE = 1401,
    ERROR_CANNOT_FIND_WND_CLASS = 1407,
    ERROR_WINDOW_OF_OTHER_THREAD = 1408,
    ERROR_CLASS_ALREADY_EXISTS = 1410,
    ERROR_CLASS_DOES_NOT_EXIST = 1411,
    ERROR_INVALID_INDEX = 1413,
    ERROR_TLW_WITH_WSCHILD = 1406,
    ERROR_INVALID_THREAD_ID = 1444,
    ERROR_MESSAGE_SYNC_ONLY = 1159,
    ERROR_STACK_OVERFLOW = 1001,
    ERROR_INVALID_HOOK_HANDLE = 1404,
    ERROR_HOOK_NEEDS_HMOD = 1428,
    ERROR_NOT_ENOUGH_MEMORY = 8,
    ERROR_CLIPBOARD_NOT_OPEN = 1418,
};

// A SendMessage chain (a window procedure sending, whose callee sends ...)
// deeper than this fails with 0 and ERROR_STACK_OVERFLOW.
constexpr int kMaxSendDepth = 256;

DWORD GetCurrentThreadId();
// Milliseconds since an arbitrary start; wraps after 49.7 days.
DWORD GetTickCount();

// Posts into the thread's queue; FALSE (ERROR_INVALID_THREAD_ID) when that
// thread has no queue.
BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam);
// Posts into the queue of the window's thread; a null window posts a thread
// message into the calling thread's queue. FALSE (ERROR_INVALID_WINDOW_HANDLE)
// for a handle that names no window.
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Sets the quit flag of the calling thread's queue with the code in wParam.
void PostQuitMessage(int exitCode);

// Calls the window's procedure and answers its result. A window of another
// thread gets the message from that thread, and the caller waits for the
// answer, meanwhile handling messages other threads send to it. 0 (with the
// last error set) for a handle that names no window, for a window whose thread
// has ended, and for a chain of sends deeper than kMaxSendDepth. An exception
// the window procedure throws reaches the sender, also across threads.
LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// TRUE while the calling thread handles a message another thread sent.
BOOL InSendMessage();

// The first waiting message that matches: window null = any, (HWND)-1 = thread
// messages only, else that window's and its descendants'; a range of 0..0 =
// any message. WM_QUIT comes whatever the filter. FALSE when nothing waits;
// PM_REMOVE takes it out.
BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeFlags);
// Waits for a matching message and removes it; FALSE for WM_QUIT.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax);
// Sleeps until new input (anything that arrived since the queue was last
// looked at) is waiting.
BOOL WaitMessage();
// Posts the character message of a key message (WM_CHAR for WM_KEYDOWN,
// WM_SYSCHAR for WM_SYSKEYDOWN) for keys that type one; TRUE for every key
// message, FALSE for other messages.
BOOL TranslateMessage(const MSG* msg);
// Calls the procedure of the message's window (or the WM_TIMER message's
// timer procedure); 0 for thread messages and stale windows.
LRESULT DispatchMessage(const MSG* msg);
// Time and cursor position of the message last taken from the queue.
LONG GetMessageTime();
DWORD GetMessagePos();

// One number per name, the same for every thread, ignoring letter case, in
// 0xC000..0xFFFF; 0 for an empty or null name.
UINT RegisterWindowMessageA(LPCSTR name);
inline UINT RegisterWindowMessage(LPCSTR name) { return RegisterWindowMessageA(name); }

// Sleeps until one of the descriptors is readable (WAIT_OBJECT_0 + its
// index), new input of a kind in `wakeMask` reaches the calling thread's queue
// (WAIT_OBJECT_0 + count) or the time passes (WAIT_TIMEOUT; INFINITE never).
// Input counts as new when it arrived after the queue was last looked at. The
// descriptors stand where handles would: a child process's end, a pipe, an
// event. Waiting for all of them (waitAll) is not offered: WAIT_FAILED.
DWORD MsgWaitForMultipleObjects(DWORD count, const int* fds, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask);
