#pragma once
// Focus, activation and capture. Each thread keeps its own focus, active
// window and capture; the foreground window is the one active window the
// keyboard reaches.
//
// WM_KILLFOCUS carries the window that gets the focus, WM_SETFOCUS the one
// that had it; while WM_KILLFOCUS runs, GetFocus already answers the new
// window. A window losing the capture gets WM_CAPTURECHANGED with the new
// capture window (or null).
#include "platform/win32/Types.h"

// Null takes the focus away. A window of another thread, a disabled window
// (or one in a disabled parent) refuses it: null. Activates the window's
// top-level window first when it is not active. Answers the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

HWND SetCapture(HWND hwnd);
// Also makes the window under the cursor see a mouse move.
BOOL ReleaseCapture();
HWND GetCapture();
