/*
 * Runs an editor that paints the row's value with a button at the right and, when editable, a text
 * edit over the value. A mouse release or a key leads to OnButtonClicked, which brackets its
 * action with BeginPress and EndPress. In between, the row's item holds this window, and
 * ActionRunning reads that to keep focus and capture changes from ending the edit. The action may
 * delete the row, so OnRowGone sets a flag that must be checked before the row is used again.
 */
#include "propertygrid/InPlaceButton.h"

#include <algorithm>

#include "platform/mfc/AfxRes.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/mfc/CommonDialogs.h"
#include "platform/win32/Input.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/Factories.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

// Registered messages have ids known only at run time, so they need ON_REGISTERED_MESSAGE, which
// reads the variable.
BEGIN_MESSAGE_MAP(GWCInPlaceButton, GWCInPlaceComposite)
ON_WM_CREATE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_WM_WINDOWPOSCHANGED()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_REGISTERED_MESSAGE(WM_PROPERTY_CHANGED, OnPropertyChanged)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_FORBIDCLICKTHROUGH, OnForbidClickThrough)
END_MESSAGE_MAP()

GWCInPlaceButton::GWCInPlaceButton(bool editable, bool popup) : editable_(editable), popup_(popup) {}

int GWCInPlaceButton::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // The edit needs this window as its parent, so it is made here and not in the constructor. It
    // stays empty in size until OnWindowPosChanged lays it out.
    if (editable_)
        edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 1);
    return 0;
}

// Keeps a copy of the row and gives the edit another. The edit's text is replaced even while it
// has the focus; a row without a value leaves it as it was.
void GWCInPlaceButton::SetRow(const GWCDeepIterator& row) {
    row_ = row;
    if (editable_ && edit_.GetSafeHwnd()) {
        edit_.SetRow(row_);
        if (GWCPropertyValue* value = gwc::ValueOf(row_))
            edit_.SetWindowText(value->GetDisplayText());
    }
}

// A popup button is 16 pixels wide; a push button is as wide as its caption plus 8. With the
// client's right edge at 200 and a caption 12 wide, it starts at 180. The left edge never goes
// below 0 in a narrow window.
CRect GWCInPlaceButton::GetButtonRect() const {
    CRect client;
    GetClientRect(&client);
    int x = client.right - 16;
    if (!popup_) {
        CClientDC dc(const_cast<GWCInPlaceButton*>(this));
        const auto old = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
        CString text;
        GetWindowText(text);
        x = client.right - dc.GetTextExtent(text).cx - 8;
        if (old)
            ::SelectObject(dc.GetSafeHdc(), old);
    }
    return CRect(std::max(0, x), client.top, client.right, client.bottom);
}

bool GWCInPlaceButton::ActionRunning() const { return row_.GetItem() && row_.GetItem()->GetInPlaceWnd() != nullptr; }

// On true, the caller must finish with EndPress, or the item would keep this window and
// ActionRunning would stay true. On false nothing has changed.
bool GWCInPlaceButton::BeginPress() {
    if (!row_.GetItem() || !GetParent())
        return false;
    inPress_ = true;
    rowDeleted_ = false;
    row_.GetItem()->SetInPlaceWnd(this);
    return true;
}

void GWCInPlaceButton::EndPress() {
    // The item lets go of this window before the focus moves, so that OnKillFocus no longer sees a
    // running action and reports the loss to the parent.
    if (!rowDeleted_ && row_.GetItem())
        row_.GetItem()->SetInPlaceWnd(nullptr);
    rowDeleted_ = false;
    inPress_ = false;
    if (CWnd* parent = GetParent())
        parent->SetFocus();
}

void GWCInPlaceButton::OnButtonClicked() {
    if (!BeginPress())
        return;
    CWnd* parent = GetParent();
    // The parent runs the action inside this call, so the row may be gone when it returns. An
    // answer of 0 means no change is announced.
    const LRESULT handled = parent->SendMessage(WM_PROPERTYBUTTON_CLICKED, reinterpret_cast<WPARAM>(&row_), 0);
    // A row deleted by the hook is gone: nothing of it is read or written.
    if (handled && !rowDeleted_) {
        parent->Invalidate();
        Invalidate();
        if (editable_)
            if (GWCPropertyValue* value = gwc::ValueOf(row_))
                edit_.SetWindowText(value->GetDisplayText());
        parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
    }
    EndPress();
}

void GWCInPlaceFontButton::OnButtonClicked() {
    auto* value = dynamic_cast<GWCFontPropertyValue*>(gwc::ValueOf(row_));
    // The value is tested first, so that a press is never begun without reaching EndPress.
    if (!value || !BeginPress())
        return;
    CWnd* parent = GetParent();
    CFont* font = value->GetFont();
    LOGFONTA initial{};
    const bool hasFont = font && font->GetSafeHandle() && font->GetLogFont(&initial) != 0;
    CFontDialog dialog(hasFont ? &initial : nullptr, CF_SCREENFONTS | CF_EFFECTS, nullptr, this);
    dialog.m_cf.rgbColors = value->GetColor();
    // The dialog runs its own message loop, in which the row can be deleted; the value pointer may
    // be used only if it was not.
    if (dialog.DoModal() == IDOK && !rowDeleted_) {
        value->SetColor(dialog.GetColor());
        LOGFONTA chosen{};
        dialog.GetCurrentFont(&chosen);
        if (font) {
            // The value's font object is kept and only its handle replaced. The old handle must go
            // first, because a CFont can hold just one.
            font->DeleteObject();
            font->CreateFontIndirect(&chosen);
        }
        parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row_), 0);
        parent->Invalidate();
        Invalidate();
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
    }
    EndPress();
}


void GWCInPlaceButton::OnPaint() {
    CPaintDC paint(this);
    GWCMemDC dc(&paint);
    const int mode = dc.SetBkMode(TRANSPARENT);
    const auto oldFont = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
    CRect area;
    GetClientRect(&area);
    // The feel makes this window one pixel shorter than the row; adding it back lets the value be
    // laid out in the row's full height.
    area.bottom += 1;
    gwc::FillBackground(row_, &dc, area);
    const CRect button = GetButtonRect();
    // Leaves one free pixel beside the button, which is also where OnWindowPosChanged ends the
    // edit.
    area.right -= button.Width() + 1;
    GWCPropertyValue::DrawValue(gwc::ValueOf(row_), &dc, &area, &row_, !editable_);
    GWCCustomDrawManager* manager = gwc::DrawManagerOf(row_);
    if (popup_) {
        if (manager)
            manager->DrawComboButton(&dc, &button, pressed_);
    } else {
        if (manager)
            manager->DrawPushButton(&dc, &button, pressed_);
        CRect text = button;
        // These 4 pixels on either side are the 8 that GetButtonRect adds to the caption's width.
        text.DeflateRect(4, 0);
        CString caption;
        GetWindowText(caption);
        const COLORREF color = dc.SetTextColor(::GetSysColor(COLOR_BTNTEXT));
        dc.DrawText(caption, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_END_ELLIPSIS);
        if (::GetFocus() == m_hWnd) {
            CRect focus(text.left + 1, text.top + 1, text.right - 1, text.bottom - 2);
            dc.SetTextColor(RGB(255, 255, 255));
            dc.DrawFocusRect(&focus);
        }
        dc.SetTextColor(color);
    }
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.SetBkMode(mode);
}

// The handle is only remembered, not owned; measuring and painting select it later, so it must
// outlive its use here.
LRESULT GWCInPlaceButton::OnSetFontMessage(WPARAM wParam, LPARAM lParam) {
    if (edit_.GetSafeHwnd())
        edit_.SendMessage(WM_SETFONT, wParam, lParam);
    font_ = reinterpret_cast<HFONT>(wParam);
    return Default();
}

void GWCInPlaceButton::OnWindowPosChanged(WINDOWPOS* pos) {
    CWnd::OnWindowPosChanged(pos);
    CRect client;
    GetClientRect(&client);
    if (!editable_ || !edit_.GetSafeHwnd() || client.Width() == 0 || client.Height() == 0)
        return;
    CRect valueRect = client;
    valueRect.right = GetButtonRect().left - 1;
    CRect text = valueRect;
    if (GWCPropertyValue* value = gwc::ValueOf(row_)) {
        CClientDC dc(&edit_);
        const auto old = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
        text = value->CalcTextRect(&dc, nullptr, &valueRect);
        if (old)
            ::SelectObject(dc.GetSafeHdc(), old);
    } else {
        text.left += GWCGetTextMargin();
    }
    // The edit's own margin puts its text where the row paints the value.
    const int left = text.left - GWCGetTextMargin();
    const int width = valueRect.right - left;
    const DWORD margins = edit_.GetMargins();
    // The edit is hidden when its margins leave no room for text: with margins of 3 and 3, a width
    // of 6 hides it and 7 shows it.
    if (width <= static_cast<int>(LOWORD(margins) + HIWORD(margins))) {
        edit_.ShowWindow(SW_HIDE);
        return;
    }
    edit_.ShowWindow(SW_SHOW);
    // Centres the edit's text by font height. A client height of 19 and a font height of 13 give
    // top = 1 + 6 / 2 = 4 and a height of 14.
    const int top = 1 + (client.Height() - gwc::FontHeight(&edit_, font_)) / 2;
    edit_.MoveWindow(left, top, width, client.bottom - 1 - top, FALSE);
}

void GWCInPlaceButton::OnLButtonDown(UINT flags, CPoint point) {
    CWnd* parent = GetParent();
    if (GetButtonRect().PtInRect(point)) {
        if (parent)
            parent->SetFocus();
        pressed_ = true;
        // With the capture, the release reaches this window even when the mouse has left it.
        SetCapture();
        Invalidate();
    } else if (parent) {
        parent->SendMessage(WM_GWCPROPERTYBUTTONBKG_CLICKED, reinterpret_cast<WPARAM>(&row_), 0);
    }
    CWnd::OnLButtonDown(flags, point);
}

void GWCInPlaceButton::OnLButtonUp(UINT flags, CPoint point) {
    // Releasing the capture calls OnCaptureChanged at once, so the button is drawn raised before
    // the action starts. A release outside the button only cancels the press.
    if (pressed_) {
        ::ReleaseCapture();
        if (GetButtonRect().PtInRect(point))
            OnButtonClicked();
    }
    CWnd::OnLButtonUp(flags, point);
}

void GWCInPlaceButton::OnCaptureChanged(CWnd* wnd) {
    if (pressed_ && !ActionRunning()) {
        pressed_ = false;
        if (CWnd* parent = GetParent())
            parent->Invalidate();
        Invalidate();
    }
    CWnd::OnCaptureChanged(wnd);
}

void GWCInPlaceButton::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CWnd* parent = GetParent();
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        // A key noted by OnWantFocus belongs to the text, so it sends the focus to the edit once
        // instead of pressing the button.
        if (editable_ && pendingKey_ != 0) {
            edit_.SetFocus();
            pendingKey_ = 0;
        } else {
            OnButtonClicked();
        }
        break;
    case VK_TAB:
        if (!editable_)
            gwc::PostNextDlgCtl(parent);
        else if (gwc::KeyHeld(VK_SHIFT))
            edit_.SetFocus();
        else if (parent)
            parent->PostMessage(WM_NEXTDLGCTL, 0, 0);
        Invalidate();
        break;
    case VK_ESCAPE:
        if (parent)
            parent->SetFocus();
        Invalidate();
        break;
    default:
        if (editable_ && pendingKey_ != 0) {
            edit_.SetFocus();
            pendingKey_ = 0;
        }
        break;
    }
    CWnd::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceButton::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    const HWND from = old ? old->GetSafeHwnd() : nullptr;
    CWnd* parent = GetParent();
    // Focus returning from the edit goes on to the parent, unless Tab is held, in which case the
    // button keeps it as the next stop.
    if (editable_ && from && from == edit_.GetSafeHwnd() && !gwc::KeyHeld(VK_TAB)) {
        if (parent) {
            parent->SetFocus();
            parent->Invalidate();
        }
    } else if (!from && parent) {
        gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
    }
    Invalidate();
}

void GWCInPlaceButton::OnKillFocus(CWnd* next) {
    CWnd::OnKillFocus(next);
    if (editable_ && edit_.GetSafeHwnd()) {
        edit_.SetSel(0, 0);
    }
    const HWND to = next ? next->GetSafeHwnd() : nullptr;
    // Moving to the own edit is no loss, nor is a dialog opened by a running action. Focus going
    // to no known window is reported even during an action.
    if (!to || (!ActionRunning() && to != edit_.GetSafeHwnd()))
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, reinterpret_cast<WPARAM>(next), 0);
    Invalidate();
}

// A wParam of 0 moves between the button and its edit; any other value sent while the edit has the
// focus goes on to the parent.
LRESULT GWCInPlaceButton::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    const HWND focus = ::GetFocus();
    if (focus == m_hWnd) {
        if (wParam == 0 && editable_) {
            edit_.SetFocus();
            pendingKey_ = 0;
        }
    } else if (editable_ && focus == edit_.GetSafeHwnd()) {
        if (wParam != 0) {
            if (CWnd* parent = GetParent())
                parent->PostMessage(WM_NEXTDLGCTL, wParam, lParam);
        } else {
            SetFocus();
        }
    }
    return 0;
}

// Passes a change on with this editor's own row, ignoring the incoming wParam. It is sent, so the
// pointer to row_ need only hold during the call.
LRESULT GWCInPlaceButton::OnPropertyChanged(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent()) {
        parent->Invalidate();
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
    }
    return 0;
}


LRESULT GWCInPlaceButton::OnLooseFocus(WPARAM wParam, LPARAM lParam) {
    return ActionRunning() ? 0 : GWCInPlaceComposite::OnLooseFocus(wParam, lParam);
}


LRESULT GWCInPlaceButton::OnWantFocus(WPARAM wParam, LPARAM lParam) {
    pendingKey_ = static_cast<UINT>(wParam);
    if (!editable_)
        return wParam == VK_TAB ? 0 : -1;
    if (wParam == VK_SHIFT || wParam == VK_CONTROL)
        return -1;
    // Moving the focus would lose the key that caused it, so it is posted to the edit when lParam
    // is 1. Tab and Enter are left out.
    if (wParam != VK_TAB && wParam != VK_RETURN && lParam == 1 && edit_.GetSafeHwnd())
        edit_.PostMessage(WM_KEYDOWN, wParam, 0);
    return 0;
}

void GWCInPlaceButton::OnRowGone() {
    // Outside a press the notice is ignored, since the flag matters only between BeginPress and
    // EndPress.
    if (inPress_)
        rowDeleted_ = true;
}

LRESULT GWCInPlaceButton::OnForbidClickThrough(WPARAM wParam, LPARAM) {
    // The casts keep the sign: 0xFFFF becomes -1, a point left of or above the window, and not
    // 65535.
    const CPoint point(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
    return GetButtonRect().PtInRect(point) ? 1 : 0;
}


