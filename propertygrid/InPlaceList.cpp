/*
 * A drop-down editor for a row with a fixed set of options: a painted field with a button, an
 * optional inner edit and a popup list box that lives on the desktop. SetRow fills the list from
 * the row's value; DropDown shows it, and CloseList hides it and, if asked, writes the chosen text
 * to the value and tells the parent. Arrow keys and the wheel change the value without opening it.
 * While the list is open the focus stays in the editor, which redirects keys to the list, and a
 * thread mouse hook watches for clicks elsewhere. The hook and the pointer to the open editor are
 * static, so one list is open at a time. The editor's window must exist before SetRow, which may
 * create the list.
 */
#include "propertygrid/InPlaceList.h"

#include <algorithm>
#include <cstdio>

#include "platform/mfc/AfxRes.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Input.h"
#include "platform/win32/SystemMetrics.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

namespace {
constexpr UINT kListId = 123456;
// Read once and kept, so painting and hit tests agree on the button's width for the life of the
// process.
int DropWidth() {
    static const int width = ::GetSystemMetrics(SM_CYHSCROLL);
    return width;
}
}  // namespace

// A hook procedure gets no context argument, so the open editor is found through these statics.
// They are set together in DropDown and cleared together in CloseList or the destructor.
HHOOK GWCInPlaceList::hook_ = nullptr;
GWCInPlaceList* GWCInPlaceList::open_ = nullptr;

BEGIN_MESSAGE_MAP(GWCInPlaceList, GWCInPlaceComposite)
ON_WM_CREATE()
ON_WM_ERASEBKGND()
ON_WM_PAINT()
ON_WM_SIZE()
ON_WM_GETDLGCODE()
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_MESSAGE(WM_GETFONT, OnGetFontMessage)
ON_WM_SHOWWINDOW()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_KEYDOWN()
ON_WM_SYSKEYDOWN()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONDBLCLK()
ON_WM_LBUTTONUP()
ON_WM_CAPTURECHANGED()
ON_WM_MOUSEWHEEL()
ON_MESSAGE(WM_NEXTDLGCTL, OnNextDlgCtl)
ON_REGISTERED_MESSAGE(WM_PROPERTY_CHANGED, OnPropertyChanged)
ON_REGISTERED_MESSAGE(WM_GWCFEEL_LIST_SETHEIGHT, OnSetHeight)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_GWC_NOTIFYPARENT_ARROWKEY, OnArrowKey)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_FORBIDCLICKTHROUGH, OnForbidClickThrough)
END_MESSAGE_MAP()

GWCInPlaceList::GWCInPlaceList(bool editable, bool ownerList) : editable_(editable), ownerList_(ownerList) {}

GWCInPlaceList::~GWCInPlaceList() {
    // If the hook outlived the object, the next mouse message would reach a dead editor.
    if (open_ == this) {
        if (hook_)
            ::UnhookWindowsHookEx(hook_);
        hook_ = nullptr;
        open_ = nullptr;
    }
    // The list's parent is the desktop, so it does not go down with this window. A list supplied
    // by the owner is not destroyed here.
    if (ownList_ && ownList_->GetSafeHwnd())
        ownList_->DestroyWindow();
}

GWCListBox* GWCInPlaceList::OwnList() {
    if (!ownList_)
        ownList_ = std::make_unique<GWCListBox>();
    return ownList_.get();
}

int GWCInPlaceList::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    // An owner's list depends on the row, so in that case list_ stays null until SetRow asks for
    // it.
    if (!ownerList_) {
        list_ = OwnList();
        AttachListBox();
    }
    if (editable_)
        edit_.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 0, 0), this, 1);
    return 0;
}

void GWCInPlaceList::AttachListBox() {
    if (!list_)
        return;
    // A supplied list may already have its window; then just its owner and font are set again.
    if (!list_->GetSafeHwnd()) {
        list_->CreateEx(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, WC_LISTBOXA, nullptr,
                        WS_CHILD | WS_BORDER | WS_VSCROLL | WS_HSCROLL | list_->GetExtraStyle(), CRect(0, 0, 0, 0), this,
                        kListId);
        // No horizontal extent is ever set, so no horizontal bar shows (as
        // with the system's list until it is given one).
        list_->ShowScrollBar(SB_HORZ, FALSE);
        // On the desktop the list can reach past the grid and its window.
        list_->SetParent(nullptr);
        list_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
    }
    list_->SetOwner(this);
    list_->SendMessage(WM_SETFONT, static_cast<WPARAM>(SendMessage(WM_GETFONT)), TRUE);
}

void GWCInPlaceList::SetRow(const GWCDeepIterator& row) {
    row_ = row;
    if (ownerList_) {
        GWCPropertiesCtrl* ctrl = row.GetItem() ? row.GetItem()->GetOwner() : nullptr;
        // The message carries a pointer to row_, so row_ must be assigned before this point.
        GWCListBox* supplied = ctrl ? reinterpret_cast<GWCListBox*>(ctrl->SendMessage(
                                          WM_GWCREQUESTLISTBOX, reinterpret_cast<WPARAM>(&row_), 0))
                                    : nullptr;
        // An owner without a list of its own gets the plain one.
        list_ = supplied ? supplied : OwnList();
        AttachListBox();
    }
    if (!list_)
        return;
    list_->ResetContent();
    if (GWCPropertyValue* value = gwc::ValueOf(row_)) {
        for (int i = 0; i < value->GetOptionCount(); ++i)
            list_->AddString(value->GetOption(i)->GetText(nullptr));
    }
    if (editable_) {
        edit_.SetRow(row_);
        if (GWCPropertyValue* value = gwc::ValueOf(row_))
            edit_.SetWindowText(value->GetDisplayText());
    }
    list_->SetRow(row_);
}

// The window's visibility is the open state; there is no separate flag to keep in step.
bool GWCInPlaceList::IsListOpen() const { return list_ && list_->GetSafeHwnd() && list_->IsWindowVisible(); }

CRect GWCInPlaceList::GetButtonRect() const {
    CRect client;
    GetClientRect(&client);
    // With a client width of 200 and a button width of 17, the button covers x from 183 to 200
    // over the full height.
    return CRect(client.right - DropWidth(), client.top, client.right, client.bottom);
}

void GWCInPlaceList::DropDown() {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (!list_ || !list_->GetSafeHwnd() || !row_.GetItem())
        return;
    // Marks the item as having an open list. OnCaptureChanged reads this mark and CloseList
    // removes it.
    row_.GetItem()->SetInPlaceWnd(this);
    InvalidateRect(GetButtonRect(), FALSE);
    // A value whose text is not among the entries gives -1, which clears the selection.
    list_->SetCurSel(value ? list_->FindStringExact(0, value->GetText(nullptr)) : -1);

    const int count = list_->GetCount();
    // A limit of -1 means no limit. With a limit of 5, 12 entries and 16 pixels an entry, the list
    // is 5 * 16 + 2 = 82 pixels high; with 3 entries it shrinks to 50.
    const int rows = listHeight_ != -1 && listHeight_ <= count ? listHeight_ : count;
    const int height = list_->GetItemHeight(0) * rows + 2;
    int width = 0;
    {
        CClientDC dc(list_);
        GWCPropertiesCtrl* ctrl = row_.GetItem()->GetOwner();
        CFont* old = ctrl && ctrl->GetFont() ? dc.SelectObject(ctrl->GetFont()) : nullptr;
        for (int i = 0; i < count; ++i) {
            CString text;
            list_->GetText(i, text);
            width = std::max(width, static_cast<int>(dc.GetTextExtent(text).cx));
        }
        if (old)
            dc.SelectObject(old);
    }
    if (listHeight_ < count)
        width += ::GetSystemMetrics(SM_CXVSCROLL);

    CRect rect;
    GetWindowRect(&rect);
    // The right edge stays put and the list grows to the left. An editor from x 300 to 400 with a
    // needed width of 150 gives left = 400 - 150 - 7 = 243. Narrower texts keep the editor's
    // width.
    if (width > rect.Width())
        rect.left = rect.right - width - 7;
    RECT work{};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int top = rect.bottom;
    // The list opens below unless it would pass the work area. With the editor from y 700 to 720,
    // a height of 82 and a work area ending at 768, 802 is too low, so the top becomes 700 - 82 =
    // 618.
    if (top + height > work.bottom)
        top = rect.top - height;
    list_->SetWindowPos(nullptr, rect.left, top, rect.Width(), height, SWP_NOZORDER | SWP_NOACTIVATE);
    list_->ShowWindow(SW_SHOW);
    // The focus stays here, not in the list, because PreTranslateMessage acts on keys sent to the
    // editor or its inner edit.
    SetFocus();

    // An earlier hook is removed first; overwriting its handle would leave it installed with no
    // way to remove it.
    if (hook_)
        ::UnhookWindowsHookEx(hook_);
    hook_ = ::SetWindowsHookExA(WH_MOUSE, &GWCInPlaceList::MouseHook, nullptr, ::GetCurrentThreadId());
    open_ = this;
    Invalidate();
}

void GWCInPlaceList::CloseList(bool take) {
    // Focus loss, hiding, the hook and a deleted row can each ask for closing, so a second call
    // has to end here. Hiding the window first makes nested calls during the steps below return as
    // well.
    if (!IsListOpen())
        return;
    list_->ShowWindow(SW_HIDE);
    if (hook_)
        ::UnhookWindowsHookEx(hook_);
    hook_ = nullptr;
    open_ = nullptr;
    InvalidateRect(GetButtonRect(), FALSE);
    const int selected = list_->GetCurSel();
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (take && selected != LB_ERR && value) {
        CString text;
        list_->GetText(selected, text);
        // The entry is matched by text, not by index, so picking the current value again sends no
        // change.
        if (text.Compare(value->GetText(nullptr)) != 0) {
            value->SetValueText(text);
            if (editable_)
                edit_.SetWindowText(value->GetDisplayText());
            Invalidate();
            if (CWnd* parent = GetParent()) {
                parent->Invalidate();
                parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), selected);
            }
        }
    }
    // The item is fetched again because the parent's handlers have run in between.
    if (row_.GetItem())
        row_.GetItem()->SetInPlaceWnd(nullptr);
}

LRESULT CALLBACK GWCInPlaceList::MouseHook(int code, WPARAM wParam, LPARAM lParam) {
    // Copied now, since CloseList below clears both statics while the hook handle is still needed
    // for the final call.
    const HHOOK hook = hook_;
    GWCInPlaceList* editor = open_;
    if (code >= 0 && editor && lParam) {
        const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
        const HWND list = editor->list_->GetSafeHwnd();
        // The editor's own parts (its inner edit) count as the editor.
        const bool onEditor = info->hwnd == editor->m_hWnd || ::IsChild(editor->m_hWnd, info->hwnd);
        switch (wParam) {
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_NCRBUTTONDOWN:
            // The click itself is not swallowed: it goes on through CallNextHookEx and still
            // reaches the window under the mouse.
            if (info->hwnd != list && !onEditor) {
                if (CWnd* parent = editor->GetParent())
                    parent->SetFocus();
                editor->CloseList(false);
            }
            break;
        case WM_LBUTTONUP:
            if (info->hwnd == list) {
                SCROLLINFO scroll{};
                scroll.cbSize = sizeof scroll;
                scroll.fMask = SIF_PAGE;
                ::GetScrollInfo(list, SB_VERT, &scroll);
                // A page of 5 with 12 entries means the list scrolls, so releasing the button on
                // its scroll bar must not count as a choice. When all entries fit, a release on
                // the border takes the selection too.
                const bool scrolls = static_cast<int>(scroll.nPage) != editor->list_->GetCount() &&
                                     (::GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0 &&
                                     editor->list_->GetCount() > 0 && scroll.nPage > 0;
                const bool inClient = info->wHitTestCode == HTCLIENT;
                if (!inClient && scrolls)
                    break;
                editor->CloseList(true);
                // Whether the list scrolled or showed every entry, the
                // keyboard goes back to the grid: the list's own parent is the
                // desktop, which cannot hold it.
                if (CWnd* parent = editor->GetParent())
                    parent->SetFocus();
            }
            break;
        default:
            break;
        }
    }
    return ::CallNextHookEx(hook, code, wParam, lParam);
}

void GWCInPlaceList::OnPaint() {
    CPaintDC paint(this);
    GWCMemDC dc(&paint);
    CRect client;
    GetClientRect(&client);
    gwc::FillBackground(row_, &dc, client);
    CRect text = client;
    text.right -= DropWidth() + 1;
    text.bottom += 1;
    COLORREF color = ::GetSysColor(COLOR_WINDOWTEXT);
    // The highlight is for the plain, non-editable list alone, and only while the field has the
    // focus and the list is closed.
    if (!editable_ && !ownerList_ && ::GetFocus() == m_hWnd && !IsListOpen()) {
        CRect mark(client.left + 1, client.top + 1, text.right, client.bottom - 1);
        dc.FillSolidRect(&mark, ::GetSysColor(COLOR_HIGHLIGHT));
        const COLORREF bk = dc.SetBkColor(RGB(255, 255, 255));
        dc.DrawFocusRect(&mark);
        dc.SetBkColor(bk);
        color = ::GetSysColor(COLOR_HIGHLIGHTTEXT);
    }
    const int mode = dc.SetBkMode(TRANSPARENT);
    const auto oldFont = font_ ? ::SelectObject(dc.GetSafeHdc(), font_) : nullptr;
    const COLORREF oldColor = dc.SetTextColor(color);
    GWCPropertyValue::DrawValue(gwc::ValueOf(row_), &dc, &text, &row_, !editable_);
    dc.SetTextColor(oldColor);
    if (oldFont)
        ::SelectObject(dc.GetSafeHdc(), oldFont);
    dc.SetBkMode(mode);
    const CRect button = GetButtonRect();
    if (GWCCustomDrawManager* manager = gwc::DrawManagerOf(row_))
        manager->DrawComboButton(&dc, &button, pressed_);
}

void GWCInPlaceList::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    if (!editable_ || cx == 0 || cy == 0 || !edit_.GetSafeHwnd())
        return;
    const int width = cx - 17;
    const DWORD margins = edit_.GetMargins();
    // With cx = 20 the width is 3; if the margins add up to 4, no room for text is left and the
    // edit is hidden. OnLButtonDown then gives the focus to the field instead.
    if (width <= static_cast<int>(LOWORD(margins) + HIWORD(margins))) {
        edit_.ShowWindow(SW_HIDE);
        return;
    }
    edit_.ShowWindow(SW_SHOW);
    // Centres one line of text: for cy = 20 and a font height of 14, top is 3 + 1 = 4 and the edit
    // is 19 - 4 = 15 pixels high.
    const int top = (cy - gwc::FontHeight(&edit_, font_)) / 2 + 1;
    edit_.MoveWindow(0, top, width, (cy - 1) - top, FALSE);
}

LRESULT GWCInPlaceList::OnSetFontMessage(WPARAM wParam, LPARAM lParam) {
    font_ = reinterpret_cast<HFONT>(wParam);
    if (edit_.GetSafeHwnd())
        edit_.SendMessage(WM_SETFONT, wParam, lParam);
    if (list_ && list_->GetSafeHwnd())
        list_->SendMessage(WM_SETFONT, wParam, lParam);
    return Default();
}

void GWCInPlaceList::OnShowWindow(BOOL show, UINT status) {
    // The list is a window on the desktop and would stay on screen when the editor is hidden.
    if (!show)
        CloseList(false);
    CWnd::OnShowWindow(show, status);
}

void GWCInPlaceList::OnSetFocus(CWnd* old) {
    CWnd::OnSetFocus(old);
    const HWND from = old ? old->GetSafeHwnd() : nullptr;
    // With Tab held, the focus coming from the inner edit stays on this field instead of going on
    // to the parent.
    if (IsInnerEdit(from) && !gwc::KeyHeld(VK_TAB)) {
        // Return and Escape in the inner edit end at the list window.
        if (CWnd* parent = GetParent()) {
            parent->SetFocus();
            parent->Invalidate();
        }
    } else if (from == nullptr) {
        if (CWnd* parent = GetParent())
            gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
    }
    Invalidate();
}

void GWCInPlaceList::OnKillFocus(CWnd* next) {
    const HWND to = next ? next->GetSafeHwnd() : nullptr;
    const bool toList = to && list_ && to == list_->GetSafeHwnd();
    // Moving to the list box is no leaving. A real leaving closes the list without taking its
    // selection.
    if (!to || (!gwc::FocusStaysWith(GetParent(), next) && !toList)) {
        CloseList(false);
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, reinterpret_cast<WPARAM>(next), 0);
    }
    Invalidate();
    CWnd::OnKillFocus(next);
}

BOOL GWCInPlaceList::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && IsListOpen() && (msg->hwnd == m_hWnd || IsInnerEdit(msg->hwnd))) {
        if (msg->wParam == VK_ESCAPE || msg->wParam == VK_RETURN) {
            CloseList(msg->wParam == VK_RETURN);
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            gwc::DropQueuedChar(msg->hwnd, msg->wParam);
            return TRUE;
        }
        // Changing the target window sends the key to the list, so arrows move its selection while
        // the value stays as it is until the list closes. Tab stays with the editor.
        if (msg->wParam != VK_TAB)
            msg->hwnd = list_->GetSafeHwnd();
    } else if (msg->message == WM_MOUSEWHEEL && (msg->hwnd == m_hWnd || IsInnerEdit(msg->hwnd))) {
        msg->hwnd = IsListOpen() ? list_->GetSafeHwnd() : m_hWnd;
        ::DispatchMessage(msg);
        return TRUE;
    }
    return CWnd::PreTranslateMessage(msg);
}


void GWCInPlaceList::Step(UINT key, bool typed) {
    GWCPropertyValue* value = gwc::ValueOf(row_);
    if (!value || !list_ || !list_->GetSafeHwnd())
        return;
    const int count = list_->GetCount();
    const int current = list_->FindStringExact(0, value->GetText(nullptr));
    int target = -1;
    // A target of -1 means no move: Up on the first entry, Down on the last, Up when the text is
    // not in the list. Down in that last case starts at entry 0. In an empty list Home gives 0 and
    // End gives -1, and the range test below stops both.
    switch (key) {
    case VK_UP: target = current > 0 ? current - 1 : -1; break;
    case VK_DOWN: target = current < 0 ? 0 : (current + 1 < count ? current + 1 : -1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = count - 1; break;
    default: break;
    }
    if (target < 0 || target >= count)
        return;
    CString text;
    list_->GetText(target, text);
    const CString before = value->GetText(nullptr);
    if (typed)
        value->SetEditedText(text);
    else
        value->SetValueText(text);
    Invalidate();
    if (editable_) {
        edit_.SetWindowText(value->GetDisplayText());
        // The whole text is selected, so the next character typed replaces it.
        edit_.SetSel(0, -1);
    }
    // Home on the first entry (and the like) is no change.
    if (value->GetText(nullptr).Compare(before) != 0)
        if (CWnd* parent = GetParent())
            parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
}

void GWCInPlaceList::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    CWnd* parent = GetParent();
    // lastKey_ holds the key noted by OnWantFocus and is cleared after one key. While it is set,
    // Return or Space in an editable field moves into the inner edit; later they open the list. In
    // a plain list it keeps the Return that brought the focus from sending it straight back.
    switch (key) {
    case VK_RETURN:
    case VK_SPACE:
        if (editable_) {
            if (lastKey_ != 0)
                edit_.SetFocus();
            else
                DropDown();
        } else if (key == VK_RETURN && lastKey_ != VK_RETURN && parent) {
            parent->SetFocus();
        }
        break;
    case VK_TAB:
        if (!editable_)
            gwc::PostNextDlgCtl(parent);
        Invalidate();
        break;
    case VK_ESCAPE:
        if (parent)
            parent->SetFocus();
        Invalidate();
        break;
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
        Step(key, true);
        break;
    default:
        if (editable_ && lastKey_ != 0)
            edit_.SetFocus();
        break;
    }
    lastKey_ = 0;
    CWnd::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceList::OnSysKeyDown(UINT key, UINT repeat, UINT flags) {
    // Alt with an arrow arrives as a system key, which PreTranslateMessage does not redirect.
    // Alt+Down opens a closed list; Alt+Up or Alt+Down closes an open one and takes its selection.
    if (IsListOpen()) {
        if (key == VK_UP || key == VK_DOWN) {
            CloseList(true);
            if (CWnd* parent = GetParent())
                parent->SetFocus();
        }
    } else if (key == VK_DOWN) {
        DropDown();
    }
    CWnd::OnSysKeyDown(key, repeat, flags);
}

void GWCInPlaceList::OnLButtonDown(UINT flags, CPoint point) {
    if (!GetButtonRect().PtInRect(point)) {
        if (editable_ && edit_.IsWindowVisible())
            edit_.SetFocus();
        else
            SetFocus();
    } else if (IsListOpen()) {
        CloseList(true);
        if (CWnd* parent = GetParent())
            parent->SetFocus();
    } else {
        // The list opens on release, not here. The capture brings the release to this window even
        // if the mouse has moved off the button, and then nothing opens.
        pressed_ = true;
        SetCapture();
        SetFocus();
    }
    Invalidate();
    CWnd::OnLButtonDown(flags, point);
}

void GWCInPlaceList::OnLButtonUp(UINT flags, CPoint point) {
    // Tested before ReleaseCapture, which sends WM_CAPTURECHANGED at once and may let
    // OnCaptureChanged clear the flag.
    if (pressed_) {
        ::ReleaseCapture();
        pressed_ = false;
        Invalidate();
        if (GetButtonRect().PtInRect(point)) {
            if (IsListOpen()) {
                CloseList(true);
                if (CWnd* parent = GetParent())
                    parent->SetFocus();
            } else {
                DropDown();
            }
        }
    }
    CWnd::OnLButtonUp(flags, point);
}

void GWCInPlaceList::OnCaptureChanged(CWnd* wnd) {
    if (pressed_ && !(row_.GetItem() && row_.GetItem()->GetInPlaceWnd())) {
        pressed_ = false;
        Invalidate();
        if (CWnd* parent = GetParent())
            parent->Invalidate();
    }
    CWnd::OnCaptureChanged(wnd);
}

BOOL GWCInPlaceList::OnMouseWheel(UINT, short delta, CPoint) {
    // With the list closed, a wheel message becomes one arrow key whatever its size: 120 steps up,
    // -120 steps down.
    if (IsListOpen())
        list_->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    else
        SendMessage(WM_KEYDOWN, delta > 0 ? VK_UP : VK_DOWN, 0);
    return TRUE;
}

LRESULT GWCInPlaceList::OnNextDlgCtl(WPARAM wParam, LPARAM lParam) {
    const HWND focus = ::GetFocus();
    // Tab runs from the field to the inner edit and from there to the parent, which gets the
    // message posted.
    if (focus == m_hWnd) {
        if (editable_) {
            edit_.SetFocus();
            lastKey_ = 0;
        }
    } else if (IsInnerEdit(focus)) {
        if (CWnd* parent = GetParent())
            parent->PostMessage(WM_NEXTDLGCTL, wParam, lParam);
    }
    return 0;
}


LRESULT GWCInPlaceList::OnPropertyChanged(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent()) {
        parent->Invalidate();
        // The -1 says that no list entry was picked; CloseList sends the entry's index in its
        // place.
        parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), static_cast<LPARAM>(-1));
    }
    return 0;
}




LRESULT GWCInPlaceList::OnSetHeight(WPARAM wParam, LPARAM) {
    // The smallest limit is 2 entries, so 0 or -1 also becomes 2 and the unlimited state cannot be
    // restored by this message.
    listHeight_ = std::max(2, static_cast<int>(wParam));
    return 0;
}

LRESULT GWCInPlaceList::OnWantFocus(WPARAM wParam, LPARAM lParam) {
    if (wParam != VK_TAB)
        lastKey_ = static_cast<int>(wParam);
    if (!editable_)
        return wParam == VK_RETURN || wParam == VK_TAB ? 0 : -1;
    if (wParam == VK_CONTROL || wParam == VK_SHIFT)
        return -1;
    // The key that opened the editor is posted on to the inner edit when lParam asks for it, so it
    // is not lost as input.
    if (wParam != VK_RETURN && wParam != VK_TAB && lParam != 0 && edit_.GetSafeHwnd())
        edit_.PostMessage(WM_KEYDOWN, wParam, 0);
    return 0;
}

LRESULT GWCInPlaceList::OnArrowKey(WPARAM wParam, LPARAM) {
    Step(static_cast<UINT>(wParam), false);
    return 1;
}

LRESULT GWCInPlaceList::OnForbidClickThrough(WPARAM wParam, LPARAM) {
    // The casts to short keep negative coordinates: 0xFFFF becomes -1, not 65535.
    const CPoint point(static_cast<short>(LOWORD(wParam)), static_cast<short>(HIWORD(wParam)));
    return GetButtonRect().PtInRect(point) ? 1 : 0;
}



void GWCInPlaceList::OnRowGone() {
    // Closed without taking, so nothing is written to a row that is going away; the list then
    // drops its own copy of the row.
    CloseList(false);
    if (list_)
        list_->SetRow(GWCDeepIterator());
}
