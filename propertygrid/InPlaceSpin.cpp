/*
 * Edits a value in a single-line box with up and down arrows at its right. A step arrives in
 * OnDeltaPos, which sets an int that would pass the range to the limit itself and leaves other
 * steps to the parent through WM_GWCPROPERTY_UPDOWN. Either way the box is then reloaded from the
 * value and the parent is told of the change. The first step also sends WM_GWCPROPERTY_BEGINEDIT,
 * once until OnLooseFocus clears editCycle_. Keys and WM_NEXTDLGCTL that reach the editor window
 * itself move the focus into the box.
 */
#include "propertygrid/InPlaceSpin.h"

#include <climits>
#include <cstdio>
#include <utility>

#include "platform/mfc/AfxRes.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Input.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertyValue.h"

namespace {
constexpr int kArrowsWidth = 16;
}  // namespace

BEGIN_MESSAGE_MAP(GWCInPlaceSpinEdit, GWCInPlaceComposite)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_GETDLGCODE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_WM_SETFOCUS()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_NOTIFY(UDN_DELTAPOS, 2, OnDeltaPos)
ON_MESSAGE(UDM_SETRANGE32, OnSetRange32)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_PROPERTY_CHANGED, OnPropertyChanged)
END_MESSAGE_MAP()

int GWCInPlaceSpinEdit::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 1);
    upDown_.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(0, 0, 0, 0), this, 2);
    // A range nobody set is the whole int range, so the clamp below never
    // pulls a value to an arbitrary end and up always adds.
    upDown_.SetRange32(INT_MIN, INT_MAX);
    return 0;
}

void GWCInPlaceSpinEdit::SetRow(const GWCDeepIterator& row) {
    row_ = row;
    edit_.SetRow(row);
    if (GWCPropertyValue* value = gwc::ValueOf(row_))
        edit_.SetWindowText(value->GetDisplayText());
}

void GWCInPlaceSpinEdit::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (cx == 0 || cy == 0 || !edit_.GetSafeHwnd())
        return;
    // The arrows keep their full width and the box gets the rest: cx 100 gives a box of 84. Below
    // 16 the arrows start left of the client area, so their right edge stays at the editor's.
    const int width = cx - kArrowsWidth;
    const DWORD margins = edit_.GetMargins();
    // A box no wider than its own margins has no room for text and is hidden.
    if (width <= static_cast<int>(LOWORD(margins) + HIWORD(margins))) {
        edit_.ShowWindow(SW_HIDE);
    } else {
        edit_.ShowWindow(SW_SHOW);
        HFONT font = reinterpret_cast<HFONT>(edit_.SendMessage(WM_GETFONT));
        const int top = (cy - gwc::FontHeight(&edit_, font)) / 2 + 1;
        edit_.MoveWindow(0, top, width, (cy - 1) - top, FALSE);
    }
    upDown_.MoveWindow(width, 0, kArrowsWidth, cy);
}

void GWCInPlaceSpinEdit::OnPaint() {
    CPaintDC paint(this);
    GWCMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    gwc::FillBackground(row_, &dc, client);
}

LRESULT GWCInPlaceSpinEdit::OnSetFontMessage(WPARAM wParam, LPARAM lParam) {
    if (edit_.GetSafeHwnd())
        edit_.SendMessage(WM_SETFONT, wParam, lParam);
    return Default();
}

void GWCInPlaceSpinEdit::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    // Focus coming back out of the box goes on to the parent. From any other window the editor
    // keeps it, until OnKeyDown or OnNextDlgCtl moves it into the box.
    if (old && old->GetSafeHwnd() == edit_.GetSafeHwnd())
        if (CWnd* parent = GetParent())
            parent->SetFocus();
}

// Selects everything, so the next character typed replaces the old text.
void GWCInPlaceSpinEdit::SelectInnerText() {
    edit_.SetFocus();
    edit_.SetSel(0, -1);
}

void GWCInPlaceSpinEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    SelectInnerText();
    if (key != VK_RETURN) {
        const MSG* current = AfxGetCurrentMessage();
        // Posting lets the message loop translate the key into a character for the box. The lParam
        // of the message in progress keeps its repeat count and scan code; the fallback packs the
        // same two words from the arguments.
        edit_.PostMessage(WM_KEYDOWN, key, current ? current->lParam : MAKELPARAM(repeat, flags));
    }
}

LRESULT GWCInPlaceSpinEdit::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd) {
        // In either direction the box is the first stop inside the editor; the parent gets the
        // message once the focus is already in the box.
        SelectInnerText();
    } else if (focus == edit_.GetSafeHwnd()) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_NEXTDLGCTL, wParam, lParam);
    }
    return 0;
}

void GWCInPlaceSpinEdit::OnDeltaPos(NMHDR* header, LRESULT* result) {
    const int step = reinterpret_cast<NMUPDOWN*>(header)->iDelta;
    GWCPropertyValue* value = gwc::ValueOf(row_);
    CWnd* parent = GetParent();
    *result = 0;
    if (!value || !parent)
        return;
    bool clamped = false;
    // Only an int without options is checked against the range; steps of other values go to the
    // parent as they are.
    if (value->GetType() == GWCType_Int && value->GetOptionCount() == 0) {
        int lower = 0, upper = 0;
        upDown_.GetRange32(lower, upper);
        // An up-down control accepts a range whose upper end is below its lower one. Given 100 to
        // 0, the swap makes the tests below use 0 to 100.
        if (lower > upper)
            std::swap(lower, upper);
        // Stays 0 when the text holds no number.
        int n = 0;
        std::sscanf(value->GetText(nullptr).GetString(), "%d", &n);
        // In 64 bits: an int at the limit plus a step must not wrap round.
        const long long next = static_cast<long long>(n) + step;
        CString text;
        // With a range of 0 to 10, a step of 1 from 10 gives 11, so the value is set to "10" here.
        // From 9 it gives 10, which is inside, and the parent does the step.
        if (next < lower) {
            text.Format("%d", lower);
            clamped = true;
        } else if (next > upper) {
            text.Format("%d", upper);
            clamped = true;
        }
        if (clamped)
            value->SetValueText(text);
    }
    if (!clamped)
        parent->SendMessage(WM_GWCPROPERTY_UPDOWN, reinterpret_cast<WPARAM>(&row_), step);
    // Read back from the value, since on the unclamped path the parent's handler decides the
    // result.
    edit_.SetWindowText(value->GetDisplayText());
    if (!editCycle_) {
        editCycle_ = true;
        parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
    }
    // Sent after every step, even one that was clamped to the number the value already had.
    parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), static_cast<LPARAM>(-1));
}

LRESULT GWCInPlaceSpinEdit::OnSetRange32(WPARAM wParam, LPARAM lParam) {
    // The range is stored only in the up-down control; OnDeltaPos reads it from there at each
    // step.
    upDown_.SendMessage(UDM_SETRANGE32, wParam, lParam);
    return 0;
}


LRESULT GWCInPlaceSpinEdit::OnWantFocus(WPARAM wParam, LPARAM) {
    // Shift or Control alone types nothing into the box; every other key gives 0.
    return wParam == VK_SHIFT || wParam == VK_CONTROL ? -1 : 0;
}

LRESULT GWCInPlaceSpinEdit::OnPropertyChanged(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent())
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), static_cast<LPARAM>(-1));
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (value && edit_.GetSafeHwnd()) {
        CString text;
        edit_.GetWindowText(text);
        // Text that already matches is left alone, so the caret and selection stay where they are.
        if (text.Compare(value->GetDisplayText()) != 0) {
            edit_.SetWindowText(value->GetDisplayText());
            edit_.SetSel(0, -1);
        }
    }
    return 0;
}


LRESULT GWCInPlaceSpinEdit::OnLooseFocus(WPARAM wParam, LPARAM lParam) {
    // The next arrow step will open a new edit cycle.
    editCycle_ = false;
    return GWCInPlaceComposite::OnLooseFocus(wParam, lParam);
}



