#pragma once
// The caret: one per thread, owned by a window, drawn by inverting a block of
// the window's client area and blinking on a timer of the thread. Painting
// the owner hides it for the time of the paint.
#include "platform/win32/Types.h"

// A new caret for the window (any old one of the thread goes), hidden until
// ShowCaret. A null bitmap gives a solid block; width 0 is the border width.
BOOL CreateCaret(HWND hwnd, HBITMAP bitmap, int width, int height);
BOOL DestroyCaret();
// Show and hide nest: a caret hidden twice shows after two ShowCaret calls.
// The window must own the caret (null: whichever window does).
BOOL ShowCaret(HWND hwnd);
BOOL HideCaret(HWND hwnd);
// In the owner's client coordinates; a shown caret moves at once and starts
// its blink over in the visible phase.
BOOL SetCaretPos(int x, int y);
BOOL GetCaretPos(POINT* point);
UINT GetCaretBlinkTime();
BOOL SetCaretBlinkTime(UINT milliseconds);
