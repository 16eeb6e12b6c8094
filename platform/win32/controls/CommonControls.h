#pragma once
// What the common controls share: their notification codes (WM_NOTIFY) and
// the library's start-up call.
#include "platform/win32/Messages.h"
#include "platform/win32/Types.h"

enum : UINT {
    NM_CLICK = static_cast<UINT>(-2),
    NM_DBLCLK = static_cast<UINT>(-3),
    NM_KILLFOCUS = static_cast<UINT>(-8),
    NM_SETFOCUS = static_cast<UINT>(-7),
    NM_RELEASEDCAPTURE = static_cast<UINT>(-16),
};

struct INITCOMMONCONTROLSEX {
    DWORD dwSize;
    DWORD dwICC;
};

// The controls are registered with the window layer's own classes; this only
// answers that they are there.
inline BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX*) { return TRUE; }
