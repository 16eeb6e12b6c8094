#pragma once
// The month calendar (class "SysMonthCal32"): one month as a grid of six weeks
// under a title with the month and year and arrows to the months around it;
// today is circled and named at the bottom. One day is selected; the parent
// hears MCN_SELCHANGE when the selection moves and MCN_SELECT when a day is
// chosen (a click on it, or Return). The shown month is the selected day's.
// As a pop-up (WS_POPUP) it is a drop-down of the window that made it:
// Escape is handed to that window, and so is the loss of the focus.
#include "platform/win32/controls/CommonControls.h"

inline constexpr const char* MONTHCAL_CLASSA = "SysMonthCal32";

enum : DWORD {
    MCS_NOTODAYCIRCLE = 0x0008,
    MCS_NOTODAY = 0x0010,
};

enum : UINT {
    MCM_FIRST = 0x1000,
    MCM_GETCURSEL = MCM_FIRST + 1,
    MCM_SETCURSEL = MCM_FIRST + 2,
    MCM_GETMINREQRECT = MCM_FIRST + 9,
    MCM_SETTODAY = MCM_FIRST + 12,
    MCM_GETTODAY = MCM_FIRST + 13,
    MCM_HITTEST = MCM_FIRST + 14,
};

// MCM_HITTEST: what is at a client point (uHit) and, on a day, its date.
enum : UINT {
    MCHT_NOWHERE = 0x00000000,
    MCHT_TITLE = 0x00010000,
    MCHT_CALENDAR = 0x00020000,
    MCHT_TODAYLINK = 0x00030000,
    MCHT_NEXT = 0x01000000,
    MCHT_PREV = 0x02000000,
    MCHT_TITLEBK = MCHT_TITLE,
    MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 0x0003,
    MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 0x0003,
    MCHT_CALENDARBK = MCHT_CALENDAR,
    MCHT_CALENDARDATE = MCHT_CALENDAR | 0x0001,
    MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT,
    MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV,
    MCHT_CALENDARDAY = MCHT_CALENDAR | 0x0002,
};

struct MCHITTESTINFO {
    UINT cbSize;
    POINT pt;
    UINT uHit;
    SYSTEMTIME st;
};
using PMCHITTESTINFO = MCHITTESTINFO*;

enum : UINT {
    MCN_SELCHANGE = static_cast<UINT>(-749),
    MCN_SELECT = static_cast<UINT>(-746),
};

// MCN_SELCHANGE and MCN_SELECT: the selection (one day: start and end alike).
struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using LPNMSELCHANGE = NMSELCHANGE*;
