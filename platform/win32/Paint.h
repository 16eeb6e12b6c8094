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
