#pragma once
// CDateTimeCtrl: the date-time picker as a window object.
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/DateTime.h"

class CDateTimeCtrl : public CWnd {
    DECLARE_DYNAMIC(CDateTimeCtrl)
public:
    // The calendar object outlives no window: it lets go of the calendar
    // here, which goes with the picker's window.
    ~CDateTimeCtrl() override { calendar_.Detach(); }

    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(DATETIMEPICK_CLASSA, nullptr, style, rect, parent, id);
    }
    // GDT_VALID with the time, GDT_NONE when the picker has no date.
    DWORD GetTime(SYSTEMTIME* time) const {
        return static_cast<DWORD>(SendMessage(DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(time)));
    }
    // Null clears the date (pickers with DTS_SHOWNONE only).
    BOOL SetTime(const SYSTEMTIME* time) {
        return SendMessage(DTM_SETSYSTEMTIME, time != nullptr ? GDT_VALID : GDT_NONE, reinterpret_cast<LPARAM>(time)) != 0;
    }
    BOOL SetFormat(LPCSTR picture) { return SendMessage(DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(picture)) != 0; }
    // The open calendar, null while it is closed.
    CMonthCalCtrl* GetMonthCalCtrl() const;

private:
    mutable CMonthCalCtrl calendar_;
};
