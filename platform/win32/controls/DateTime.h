#pragma once
// The date-time picker (class "SysDateTimePick32"): a date and time shown by a
// picture string as fields (day, month, year, hours, minutes, seconds, half of
// the day) that the keys edit: Left and Right move between the fields, Up and
// Down change one, digits type it. The drop-down form opens a month calendar
// below it (its button, F4 or Alt+Down; Escape closes it); the up-down form
// (DTS_UPDOWN, part of DTS_TIMEFORMAT) steps the field with arrow buttons.
// Each change the user makes is told to the parent (DTN_DATETIMECHANGE);
// changes made by messages are not. The window text is the shown text.
// Without a picture it shows the locale's short date with the whole year, or
// its time with seconds (DTS_TIMEFORMAT). It has the sunken border of an edit
// (WS_EX_CLIENTEDGE) whatever it is made with.
#include "platform/win32/controls/CommonControls.h"
#include "platform/win32/controls/MonthCal.h"

inline constexpr const char* DATETIMEPICK_CLASSA = "SysDateTimePick32";

enum : DWORD {
    DTS_SHORTDATEFORMAT = 0x0000,
    DTS_UPDOWN = 0x0001,
    DTS_SHOWNONE = 0x0002,
    DTS_LONGDATEFORMAT = 0x0004,
    DTS_TIMEFORMAT = 0x0009,
    DTS_RIGHTALIGN = 0x0020,
};

enum : UINT {
    DTM_FIRST = 0x1000,
    DTM_GETSYSTEMTIME = DTM_FIRST + 1,
    DTM_SETSYSTEMTIME = DTM_FIRST + 2,
    DTM_SETFORMATA = DTM_FIRST + 5,
    DTM_GETMONTHCAL = DTM_FIRST + 8,
    DTM_SETFORMAT = DTM_SETFORMATA,
};

enum : UINT {
    DTN_DATETIMECHANGE = static_cast<UINT>(-759),
    DTN_DROPDOWN = static_cast<UINT>(-754),
    DTN_CLOSEUP = static_cast<UINT>(-753),
};

// DTM_GETSYSTEMTIME's answers and DTM_SETSYSTEMTIME's wParam.
enum : DWORD {
    GDT_ERROR = static_cast<DWORD>(-1),
    GDT_VALID = 0,
    GDT_NONE = 1,
};

// DTN_DATETIMECHANGE: the new date, or GDT_NONE when the check box of
// DTS_SHOWNONE was cleared.
struct NMDATETIMECHANGE {
    NMHDR nmhdr;
    DWORD dwFlags;
    SYSTEMTIME st;
};
using LPNMDATETIMECHANGE = NMDATETIMECHANGE*;
