#pragma once
// Cursors: the system's shapes by number, the thread's current cursor. A
// window sets its cursor when it gets WM_SETCURSOR; the default procedure
// sets its class's cursor over the client area and the arrow elsewhere.
#include "platform/win32/Types.h"

inline LPCSTR const IDC_ARROW = MAKEINTRESOURCEA(32512);
inline LPCSTR const IDC_IBEAM = MAKEINTRESOURCEA(32513);
inline LPCSTR const IDC_WAIT = MAKEINTRESOURCEA(32514);
inline LPCSTR const IDC_CROSS = MAKEINTRESOURCEA(32515);
inline LPCSTR const IDC_UPARROW = MAKEINTRESOURCEA(32516);
inline LPCSTR const IDC_SIZENWSE = MAKEINTRESOURCEA(32642);
inline LPCSTR const IDC_SIZENESW = MAKEINTRESOURCEA(32643);
inline LPCSTR const IDC_SIZEWE = MAKEINTRESOURCEA(32644);
inline LPCSTR const IDC_SIZENS = MAKEINTRESOURCEA(32645);
inline LPCSTR const IDC_SIZEALL = MAKEINTRESOURCEA(32646);
inline LPCSTR const IDC_NO = MAKEINTRESOURCEA(32648);
inline LPCSTR const IDC_HAND = MAKEINTRESOURCEA(32649);
inline LPCSTR const IDC_APPSTARTING = MAKEINTRESOURCEA(32650);
inline LPCSTR const IDC_HELP = MAKEINTRESOURCEA(32651);

// With a null module, one of the system's shapes (the same handle every
// time); null for a number the system has no shape for. With a module, the
// group cursor of that name or number among its resources.
HCURSOR LoadCursorA(HINSTANCE module, LPCSTR name);
// Frees a cursor loaded from a module; the system's shapes stay.
BOOL DestroyCursor(HCURSOR cursor);
inline HCURSOR LoadCursor(HINSTANCE module, LPCSTR name) { return LoadCursorA(module, name); }
// Answers the cursor it replaces.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
