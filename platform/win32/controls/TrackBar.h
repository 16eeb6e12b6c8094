#pragma once
// The track bar (class "msctls_trackbar32"), lying flat: a thumb moved along a
// channel by the mouse and the keys between a minimum and a maximum; it tells
// the parent with WM_HSCROLL and the TB_* codes. Its messages all lie within
// WM_USER..WM_USER+31, so a window may pass that range on to it.
#include "platform/win32/controls/CommonControls.h"

inline constexpr const char* TRACKBAR_CLASSA = "msctls_trackbar32";

enum : DWORD {
    TBS_HORZ = 0x0000,
    TBS_BOTH = 0x0008,
    TBS_NOTICKS = 0x0010,
};

enum : UINT {
    TBM_GETPOS = WM_USER,
    TBM_GETRANGEMIN = WM_USER + 1,
    TBM_GETRANGEMAX = WM_USER + 2,
    TBM_SETPOS = WM_USER + 5,
    TBM_SETRANGE = WM_USER + 6,
    TBM_SETRANGEMIN = WM_USER + 7,
    TBM_SETRANGEMAX = WM_USER + 8,
    TBM_SETPAGESIZE = WM_USER + 21,
    TBM_GETPAGESIZE = WM_USER + 22,
    TBM_SETLINESIZE = WM_USER + 23,
    TBM_GETLINESIZE = WM_USER + 24,
    TBM_GETTHUMBRECT = WM_USER + 25,
    TBM_GETCHANNELRECT = WM_USER + 26,
};

// WM_HSCROLL codes (the scroll bars' numbers).
enum : WORD {
    TB_LINEUP = 0,
    TB_LINEDOWN = 1,
    TB_PAGEUP = 2,
    TB_PAGEDOWN = 3,
    TB_THUMBPOSITION = 4,
    TB_THUMBTRACK = 5,
    TB_TOP = 6,
    TB_BOTTOM = 7,
    TB_ENDTRACK = 8,
};
