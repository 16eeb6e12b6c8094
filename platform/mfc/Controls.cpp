// The controls' window objects.
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CHotKeyCtrl.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"

IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CListBox, CWnd)
IMPLEMENT_DYNAMIC(CSpinButtonCtrl, CWnd)
IMPLEMENT_DYNAMIC(CSliderCtrl, CWnd)
IMPLEMENT_DYNAMIC(CHotKeyCtrl, CWnd)
IMPLEMENT_DYNAMIC(CMonthCalCtrl, CWnd)
IMPLEMENT_DYNAMIC(CDateTimeCtrl, CWnd)

CMonthCalCtrl* CDateTimeCtrl::GetMonthCalCtrl() const {
    HWND calendar = reinterpret_cast<HWND>(SendMessage(DTM_GETMONTHCAL));
    // The drop-down calendar's window comes and goes, so the wrapper is bound anew whenever the
    // handle differs from the one it holds. Detach comes first, to let go of the old handle
    // without destroying a window.
    if (calendar != calendar_.GetSafeHwnd()) {
        calendar_.Detach();
        if (calendar != nullptr)
            calendar_.Attach(calendar);
    }
    return calendar != nullptr && calendar_.GetSafeHwnd() == calendar ? &calendar_ : nullptr;
}

void CListBox::GetText(int index, CString& text) const {
    const int length = GetTextLen(index);
    // The list box answers LB_ERR, which is -1, for an index it does not have; the caller then
    // gets an empty text.
    if (length < 0) {
        text.Empty();
        return;
    }
    GetText(index, text.GetBuffer(length));
    // Gives the string its final length; the pointer from GetBuffer must not be used after this.
    text.ReleaseBuffer(length);
}

// Takes the owner-draw messages that the parent passes back and hands them to the control's own
// virtual methods; the rest goes to CWnd.
BOOL CListBox::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    switch (message) {
    case WM_DRAWITEM:
        DrawItem(reinterpret_cast<LPDRAWITEMSTRUCT>(lParam));
        break;
    case WM_MEASUREITEM:
        MeasureItem(reinterpret_cast<LPMEASUREITEMSTRUCT>(lParam));
        break;
    default:
        return CWnd::OnChildNotify(message, wParam, lParam, result);
    }
    // The caller may pass no place for a result; the TRUE returned below still marks the message
    // as handled.
    if (result != nullptr)
        *result = TRUE;
    return TRUE;
}
