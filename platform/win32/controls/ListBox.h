#pragma once
// The list box control (class "ListBox"): a column of text items, one of them
// selected, scrolled by its vertical scroll bar, the keys and the wheel; or
// items the parent draws (owner-draw, fixed height). Unless made with
// LBS_NOINTEGRALHEIGHT it keeps its height to whole items.
#include "platform/win32/Types.h"

inline constexpr const char* WC_LISTBOXA = "ListBox";

enum : DWORD {
    LBS_NOTIFY = 0x0001,
    LBS_SORT = 0x0002,
    LBS_OWNERDRAWFIXED = 0x0010,
    LBS_HASSTRINGS = 0x0040,
    LBS_NOINTEGRALHEIGHT = 0x0100,
    LBS_DISABLENOSCROLL = 0x1000,
};

enum : UINT {
    LB_ADDSTRING = 0x0180,
    LB_INSERTSTRING = 0x0181,
    LB_DELETESTRING = 0x0182,
    LB_RESETCONTENT = 0x0184,
    LB_SETCURSEL = 0x0186,
    LB_GETSEL = 0x0187,
    LB_GETCURSEL = 0x0188,
    LB_GETTEXT = 0x0189,
    LB_GETTEXTLEN = 0x018A,
    LB_GETCOUNT = 0x018B,
    LB_GETTOPINDEX = 0x018E,
    LB_FINDSTRING = 0x018F,
    LB_SETTOPINDEX = 0x0197,
    LB_GETITEMRECT = 0x0198,
    LB_GETITEMDATA = 0x0199,
    LB_SETITEMDATA = 0x019A,
    LB_SETITEMHEIGHT = 0x01A0,
    LB_GETITEMHEIGHT = 0x01A1,
    LB_FINDSTRINGEXACT = 0x01A2,
    LB_ITEMFROMPOINT = 0x01A9,
};

enum : LRESULT {
    LB_OKAY = 0,
    LB_ERR = -1,
    LB_ERRSPACE = -2,
};

// Notifications in WM_COMMAND's high word (with LBS_NOTIFY).
enum : WORD {
    LBN_ERRSPACE = static_cast<WORD>(-2),
    LBN_SELCHANGE = 1,
    LBN_DBLCLK = 2,
    LBN_SETFOCUS = 4,
    LBN_KILLFOCUS = 5,
};
