#pragma once
// The up-down control (class "msctls_updown32"): two arrow buttons that step a
// position within a range and tell the parent (UDN_DELTAPOS, then WM_VSCROLL
// or WM_HSCROLL). It has no buddy window. A range never set is the whole int
// range with "up" adding one.
#include "platform/win32/controls/CommonControls.h"

inline constexpr const char* UPDOWN_CLASSA = "msctls_updown32";

enum : DWORD {
    UDS_ARROWKEYS = 0x0020,
    UDS_HORZ = 0x0040,
};

enum : UINT {
    UDM_SETRANGE = WM_USER + 101,
    UDM_GETRANGE = WM_USER + 102,
    UDM_SETPOS = WM_USER + 103,
    UDM_GETPOS = WM_USER + 104,
    UDM_SETRANGE32 = WM_USER + 111,
    UDM_GETRANGE32 = WM_USER + 112,
    UDM_SETPOS32 = WM_USER + 113,
    UDM_GETPOS32 = WM_USER + 114,
};

enum : UINT {
    UDN_DELTAPOS = static_cast<UINT>(-722),
};

// UDN_DELTAPOS: the position before the step and the step; the parent may
// change the step, or answer non-zero to refuse it.
struct NMUPDOWN {
    NMHDR hdr;
    int iPos;
    int iDelta;
};
using LPNMUPDOWN = NMUPDOWN*;
