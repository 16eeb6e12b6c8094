/*
 * Edits an integer value with a track bar and, if withEdit_ is set, a box for typing the number.
 * SetRow loads the row's value into both parts. While the bar moves, OnHScroll writes each new
 * number straight into the value and refreshes the box; when the movement ends it sends
 * WM_PROPERTY_CHANGED if the bar stands somewhere other than where it started. The first such
 * write also sends WM_GWCPROPERTY_BEGINEDIT, and editCycle_ holds back further ones until
 * OnLooseFocus clears it. The parts hand the focus on by sending WM_NEXTDLGCTL to the editor,
 * which picks the next stop from where the focus is.
 */
#include "propertygrid/InPlaceSlider.h"

#include <algorithm>
#include <cstdlib>

#include "platform/mfc/AfxRes.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Input.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertyValue.h"

namespace {
// One interaction at a time is dragged, whichever slider editor it is.
int startValue = -1;
}  // namespace

// ---- The track bar part

BEGIN_MESSAGE_MAP(GWCInPlaceSliderCtrl, CSliderCtrl)
ON_WM_CTLCOLOR_REFLECT()
ON_WM_LBUTTONDOWN()
ON_WM_KEYDOWN()
ON_WM_GETDLGCODE()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

GWCInPlaceSliderCtrl::~GWCInPlaceSliderCtrl() {
    if (brush_)
        ::DeleteObject(brush_);
}

// BackBrush deletes the previous brush and stores a new one on each call, so brush_ holds one at
// most and the destructor frees the last.
HBRUSH GWCInPlaceSliderCtrl::CtlColor(CDC* dc, UINT) { return gwc::BackBrush(brush_, dc, row_); }

// Returning TRUE consumes Return before it is dispatched, so OnKeyDown does not see it.
BOOL GWCInPlaceSliderCtrl::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd && msg->wParam == VK_RETURN) {
        gwc::DropQueuedChar(m_hWnd, VK_RETURN);
        if (CWnd* parent = GetParent())
            parent->SetFocus();
        return TRUE;
    }
    return CSliderCtrl::PreTranslateMessage(msg);
}

void GWCInPlaceSliderCtrl::OnLButtonDown(UINT flags, CPoint point) {
    // The focus comes first, so the keys that follow a click reach the bar and OnKillFocus can
    // report when it is left.
    SetFocus();
    CSliderCtrl::OnLButtonDown(flags, point);
}

// OnGetDlgCode claims all keys, so Tab has to be turned into a focus move here. The posted message
// goes to the editor, whose OnNextDlgCtl decides where the focus goes.
void GWCInPlaceSliderCtrl::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_ESCAPE) {
        if (CWnd* parent = GetParent())
            parent->SetFocus();
    } else if (key == VK_TAB) {
        gwc::PostNextDlgCtl(GetParent());
    }
    CSliderCtrl::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceSliderCtrl::OnSetFocus(CWnd* old) {
    if (old == nullptr)
        if (CWnd* parent = GetParent())
            gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
    CSliderCtrl::OnSetFocus(old);
}

void GWCInPlaceSliderCtrl::OnKillFocus(CWnd* next) {
    CSliderCtrl::OnKillFocus(next);
    // Moving to the editor itself or to its edit box does not count as leaving, so the edit cycle
    // goes on. Any other target, null included, is reported.
    gwc::ReportLeaving(GetParent(), next);
}

// ---- The editor

BEGIN_MESSAGE_MAP(GWCInPlaceSlider, GWCInPlaceComposite)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_HSCROLL()
ON_WM_SETFOCUS()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_PROPERTY_CHANGED, OnPropertyChanged)
END_MESSAGE_MAP()

int GWCInPlaceSlider::GetStartValue() { return startValue; }

// For example, TBM_SETRANGE is WM_USER + 6, so sending it to the editor sets the bar's range.
// Until the bar has a window, these messages take the normal route.
BOOL GWCInPlaceSlider::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // The track bar's own messages, so an owner can set the range here.
    if (message >= WM_USER && message <= WM_USER + 31 && trackBar_.GetSafeHwnd()) {
        const LRESULT answer = trackBar_.SendMessage(message, wParam, lParam);
        if (result)
            *result = answer;
        return TRUE;
    }
    return CWnd::OnWndMsg(message, wParam, lParam, result);
}

int GWCInPlaceSlider::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The parts start with no size and get their places in OnSize.
    trackBar_.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS, CRect(0, 0, 0, 0), this, 1);
    if (withEdit_)
        edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 2);
    return 0;
}

// Text with no leading number counts as 0, and so does a row without a value; "12abc" gives 12.
int GWCInPlaceSlider::ValueNumber() const {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    return value ? std::atoi(value->GetText(nullptr).GetString()) : 0;
}

void GWCInPlaceSlider::SetRow(const GWCDeepIterator& row) {
    row_ = row;
    trackBar_.SetRow(row);
    if (withEdit_) {
        edit_.SetRow(row);
        if (GWCPropertyValue* value = gwc::ValueOf(row_))
            edit_.SetWindowText(value->GetDisplayText());
    }
    // A track bar keeps its position inside its range, so the range should be set before the row.
    // Otherwise a value beyond the current range shows at the nearer end.
    trackBar_.SetPos(ValueNumber());
}

int GWCInPlaceSlider::GetLabelWidth() {
    CClientDC dc(this);
    // A new client DC starts with the system font, which would give the wrong widths, so the
    // editor's font is selected for measuring.
    const auto old = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
    CString low, high;
    low.Format("%d", trackBar_.GetRangeMin());
    high.Format("%d", trackBar_.GetRangeMax());
    const int width = std::max(dc.GetTextExtent(low).cx, dc.GetTextExtent(high).cx);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    return width + 2 * GWCGetTextMargin();
}

void GWCInPlaceSlider::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // WM_SIZE can arrive before the bar exists, and an empty size leaves nothing to lay out.
    if (cx == 0 || cy == 0 || !trackBar_.GetSafeHwnd())
        return;
    if (!withEdit_) {
        trackBar_.MoveWindow(0, 0, cx, cy);
        return;
    }
    const DWORD margins = edit_.GetMargins();
    if (cx <= static_cast<int>(LOWORD(margins) + HIWORD(margins))) {
        edit_.ShowWindow(SW_HIDE);
        return;
    }
    // The box is as wide as the label and the bar gets the rest: with cx 100 and a label of 30,
    // the bar starts at 30 and is 70 wide.
    const int label = GetLabelWidth();
    edit_.ShowWindow(SW_SHOW);
    // Centres one line of text. With cy 21 and a font height of 13, top is 1 + 8 / 2 = 5 and the
    // box is 20 - 5 = 15 high.
    const int top = 1 + (cy - gwc::FontHeight(&edit_, font_)) / 2;
    edit_.MoveWindow(0, top, label, (cy - 1) - top);
    const int rest = cx - label;
    // A label wider than the editor would make the width negative, hence the floor of 0. A bar
    // with less than 15 pixels is hidden.
    trackBar_.MoveWindow(label, 0, std::max(0, rest), cy);
    trackBar_.ShowWindow(rest < 15 ? SW_HIDE : SW_SHOW);
}

void GWCInPlaceSlider::OnHScroll(UINT code, UINT pos, CScrollBar* bar) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    CWnd* parent = GetParent();
    if (value && parent) {
        // Every code but TB_ENDTRACK counts as movement. Dragging from 10 over 12 to 15 sets
        // startValue to 10 and writes "12", then "15"; at the end 15 differs from 10 and the
        // change is reported. Ending back at 10 reports nothing.
        if (code != TB_ENDTRACK) {
            const int number = ValueNumber();
            if (startValue == -1)
                startValue = number;
            const int position = trackBar_.GetPos();
            if (position != number) {
                CString text;
                text.Format("%d", position);
                value->SetEditedText(text);
                parent->Invalidate();
                if (withEdit_)
                    edit_.SetWindowText(value->GetDisplayText());
                if (!editCycle_) {
                    // The flag goes up before the send, which runs the parent's handler at once,
                    // so a scroll arriving during it cannot start a second cycle.
                    editCycle_ = true;
                    parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
                }
            }
        } else {
            const int start = startValue;
            // Every interaction ends here, back at its start or not, so the
            // next one compares with its own beginning.
            startValue = -1;
            // A start of -1 means that no movement came before this end, so there is nothing to
            // compare.
            if (start != -1 && trackBar_.GetPos() != start)
                parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
        }
    }
    CWnd::OnHScroll(code, pos, bar);
}

void GWCInPlaceSlider::FocusTrackBar() {
    trackBar_.SetFocus();
    if (CWnd* parent = GetParent())
        parent->Invalidate();
    // The number is read after the focus has moved, so a value changed by that move is the one the
    // bar shows.
    trackBar_.SetPos(ValueNumber());
}

void GWCInPlaceSlider::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    CWnd* parent = GetParent();
    // The editor window keeps the focus only when it comes from the parent. From anywhere else it
    // passes on to the parent, which is how Return and Escape in the bar, both focusing the
    // editor, end up there.
    if (parent && (!old || old->GetSafeHwnd() != parent->GetSafeHwnd())) {
        parent->SetFocus();
        parent->Invalidate();
        trackBar_.SetPos(ValueNumber());
    }
}

void GWCInPlaceSlider::OnPaint() {
    CPaintDC paint(this);
    GWCMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    // Only the background is drawn, since the parts are child windows that paint themselves.
    // OnEraseBkgnd erases nothing, so the fill covers the whole client area.
    gwc::FillBackground(row_, &dc, client);
}

void GWCInPlaceSlider::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (withEdit_) {
        edit_.SetFocus();
        // With all text selected, the replayed key replaces the old number. The key is posted, not
        // sent, so the message loop can translate it into a character; Return just enters the box.
        edit_.SetSel(0, -1);
        edit_.EmptyUndoBuffer();
        if (key != VK_RETURN)
            edit_.PostMessage(WM_KEYDOWN, key, 0);
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

LRESULT GWCInPlaceSlider::OnSetFontMessage(WPARAM wParam, LPARAM lParam) {
    if (edit_.GetSafeHwnd())
        edit_.SendMessage(WM_SETFONT, wParam, lParam);
    // Kept for GetLabelWidth, OnSize and WM_GETFONT.
    font_ = reinterpret_cast<HFONT>(wParam);
    return Default();
}

LRESULT GWCInPlaceSlider::OnWantFocus(WPARAM wParam, LPARAM) {
    lastKey_ = static_cast<UINT>(wParam);
    // Without a box there is nothing to type into, so only Return and Tab give 0.
    if (!withEdit_)
        return wParam == VK_RETURN || wParam == VK_TAB ? 0 : -1;
    return wParam == VK_SHIFT || wParam == VK_CONTROL ? -1 : 0;
}

// Forward the order is editor, box, bar, parent; backward it is editor, bar, box, parent. Without
// a box that stop drops out. Moves beyond the editor are posted, so this handler finishes before
// the parent acts.
LRESULT GWCInPlaceSlider::OnNextDlgCtl(WPARAM wParam, LPARAM) {
    const HWND focus = ::GetFocus();
    const bool backward = wParam != 0;
    CWnd* parent = GetParent();
    if (withEdit_ && focus == edit_.GetSafeHwnd()) {
        if (!backward)
            FocusTrackBar();
        else if (parent)
            parent->PostMessage(WM_NEXTDLGCTL, 1, 0);
    } else if (focus == trackBar_.GetSafeHwnd()) {
        if (backward && withEdit_)
            edit_.SetFocus();
        else if (parent)
            parent->PostMessage(WM_NEXTDLGCTL, backward ? 1 : 0, 0);
    } else if (focus == m_hWnd) {
        if (backward || !withEdit_) {
            // Without an edit box the track bar is the only part to go to.
            FocusTrackBar();
        } else {
            edit_.SetFocus();
            lastKey_ = 0;
        }
    }
    return 0;
}

LRESULT GWCInPlaceSlider::OnPropertyChanged(WPARAM, LPARAM) {
    CWnd* parent = GetParent();
    if (parent)
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), static_cast<LPARAM>(-1));
    // The value is read after the parent has handled the message, so the box shows whatever the
    // parent made of it. Equal text is left alone, which keeps the caret and the undo buffer.
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (value && withEdit_) {
        CString text;
        edit_.GetWindowText(text);
        if (text.Compare(value->GetDisplayText()) != 0) {
            edit_.SetWindowText(value->GetDisplayText());
            edit_.SetSel(0, -1);
            edit_.EmptyUndoBuffer();
        }
    }
    return 0;
}


LRESULT GWCInPlaceSlider::OnLooseFocus(WPARAM wParam, LPARAM lParam) {
    // The next change of the value will send WM_GWCPROPERTY_BEGINEDIT again.
    editCycle_ = false;
    return GWCInPlaceComposite::OnLooseFocus(wParam, lParam);
}




