/*
 * Passes dates and hit tests to the month calendar control by message; the control keeps the
 * state, and the caller supplies the records that it reads or fills.
 */
#pragma once
// CMonthCalCtrl: the month calendar as a window object.
#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/MonthCal.h"

class CMonthCalCtrl : public CWnd {
    DECLARE_DYNAMIC(CMonthCalCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(MONTHCAL_CLASSA, nullptr, style, rect, parent, id);
    }
    // Fails under MCS_MULTISELECT, where the selection is a range and not one day.
    BOOL GetCurSel(SYSTEMTIME* time) const { return SendMessage(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(time)) != 0; }
    BOOL SetCurSel(const SYSTEMTIME* time) { return SendMessage(MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(time)) != 0; }
    BOOL GetToday(SYSTEMTIME* time) const { return SendMessage(MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(time)) != 0; }
    void SetToday(const SYSTEMTIME* time) { SendMessage(MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(time)); }
    BOOL GetMinReqRect(RECT* rect) const { return SendMessage(MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(rect)) != 0; }
    // The caller sets cbSize and the point, in client coordinates, before the call; the control
    // fills in the rest.
    DWORD HitTest(PMCHITTESTINFO info) { return static_cast<DWORD>(SendMessage(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
};
