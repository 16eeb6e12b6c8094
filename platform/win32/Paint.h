#pragma once
// The paint cycle: invalid areas (update regions) collect until the queue
// hands out WM_PAINT, parents before their children; painting validates.
#include "platform/win32/Types.h"

enum : UINT {
    RDW_INVALIDATE = 0x0001,
    RDW_INTERNALPAINT = 0x0002,
    RDW_ERASE = 0x0004,
    RDW_VALIDATE = 0x0008,
    RDW_NOINTERNALPAINT = 0x0010,
    RDW_NOERASE = 0x0020,
    RDW_NOCHILDREN = 0x0040,
    RDW_ALLCHILDREN = 0x0080,
    RDW_UPDATENOW = 0x0100,
    RDW_ERASENOW = 0x0200,
    RDW_FRAME = 0x0400,
    RDW_NOFRAME = 0x0800,
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // the window still has to erase: WM_ERASEBKGND answered 0
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// WM_PRINT
enum : LPARAM {
    PRF_CHECKVISIBLE = 0x0001,
    PRF_NONCLIENT = 0x0002,
    PRF_CLIENT = 0x0004,
    PRF_ERASEBKGND = 0x0008,
    PRF_CHILDREN = 0x0010,
    PRF_OWNED = 0x0020,
};

// Sends WM_NCPAINT when the frame waits for it, takes the update region's
// client part (validating the window) and sends WM_ERASEBKGND when erasing
// was asked for. The context draws only within what was invalid.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);
// A context for the client area (GetDC) or the whole window (GetWindowDC),
// clipped to what of the window shows; null: the screen. Release each with
// ReleaseDC, which shows what was drawn.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// While a window is locked nothing of it or its children shows; unlocking
// paints it all again. One window at a time; null unlocks.
BOOL LockWindowUpdate(HWND hwnd);

// A rectangle or region in client coordinates; neither: the whole client
// area (with RDW_FRAME the whole window). Children share the change with
// RDW_ALLCHILDREN, or unless RDW_NOCHILDREN or the window's WS_CLIPCHILDREN
// keeps them out. RDW_UPDATENOW paints at once, RDW_ERASENOW only erases.
// A null window stands for every window.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRgn(HWND hwnd, HRGN region);
// Copies the client part of the update region (client coordinates) into
// `region`; answers its complexity.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);

// Rectangles are in client coordinates; null stands for the whole client
// area. Children share the change unless the window's WS_CLIPCHILDREN keeps
// them out. Windows that are not visible take nothing. A null window stands
// for every window.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
// The bounds of the client part of the update region; FALSE when it is empty.
BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase);
// Paints the window and its children now when they need it.
BOOL UpdateWindow(HWND hwnd);
