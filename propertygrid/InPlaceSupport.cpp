/*
 * Gives the in-place editors buffered painting, access to their row's value and colours, and the
 * tests for whether the focus has left them. The row helpers go from the iterator to its item, and
 * from there to the value or to the grid's draw manager; a missing link gives null, and the colour
 * functions then fall back to the system window colour. ReportLeaving builds on FocusStaysWith to
 * tell a parent when its editor is left.
 */
#include "propertygrid/InPlaceSupport.h"

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Input.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

GWCMemDC::GWCMemDC(CDC* target) : target_(target) {
    // When printing, drawing goes straight to the target through its own handle, without a bitmap.
    memory_ = !target->IsPrinting();
    if (!memory_) {
        Attach(target->GetSafeHdc());
        return;
    }
    target->GetClipBox(&rect_);
    CreateCompatibleDC(target);
    bitmap_.CreateCompatibleBitmap(target, rect_.Width(), rect_.Height());
    oldBitmap_ = SelectObject(&bitmap_);
    // Lets callers draw in the target's coordinates: with a clip box starting at (40, 10), that
    // point lands on pixel (0, 0) of the bitmap.
    SetWindowOrg(rect_.left, rect_.top);
}

GWCMemDC::~GWCMemDC() {
    if (!memory_) {
        // The handle belongs to the target, and the CDC destructor would delete it if it were
        // still attached.
        Detach();
        return;
    }
    // The target must still exist here, so it has to be declared before this object. The source
    // uses the same corner because of the shifted window origin.
    target_->BitBlt(rect_.left, rect_.top, rect_.Width(), rect_.Height(), this, rect_.left, rect_.top, SRCCOPY);
    // bitmap_ is destroyed before the CDC base, and a bitmap still selected into a context cannot
    // be deleted.
    SelectObject(oldBitmap_);
}

namespace gwc {

GWCPropertyValue* ValueOf(const GWCDeepIterator& row) { return row.GetItem() ? row.GetItem()->GetValue() : nullptr; }

void BeginEditOnTextChange(CWnd* editor, GWCDeepIterator& row, bool& editCycle) {
    GWCPropertyValue* value = ValueOf(row);
    if (editCycle || !value)
        return;
    CString text;
    editor->GetWindowText(text);
    if (text.Compare(value->GetText(nullptr)) != 0) {
        // Raised before the send, so a text change during the parent's handler does not start a
        // second cycle.
        editCycle = true;
        if (CWnd* parent = editor->GetParent())
            parent->SendMessage(WM_GWCPROPERTY_BEGINEDIT, reinterpret_cast<WPARAM>(&row), 0);
    }
}

GWCCustomDrawManager* DrawManagerOf(const GWCDeepIterator& row) {
    GWCPropertiesCtrl* ctrl = row.GetItem() ? row.GetItem()->GetOwner() : nullptr;
    return ctrl ? ctrl->GetDrawManager() : nullptr;
}

COLORREF BackColorOf(const GWCDeepIterator& row) {
    GWCCustomDrawManager* manager = DrawManagerOf(row);
    return manager ? manager->GetBackColor() : ::GetSysColor(COLOR_WINDOW);
}

void FillBackground(const GWCDeepIterator& row, CDC* dc, const CRect& rect) {
    if (GWCCustomDrawManager* manager = DrawManagerOf(row)) {
        manager->FillBackground(dc, &rect);
    } else {
        // FillSolidRect changes the context's background colour, so the caller's is put back.
        const COLORREF bk = dc->GetBkColor();
        dc->FillSolidRect(&rect, ::GetSysColor(COLOR_WINDOW));
        dc->SetBkColor(bk);
    }
}

HBRUSH BackBrush(HBRUSH& brush, CDC* dc, const GWCDeepIterator& row) {
    const COLORREF back = BackColorOf(row);
    // The caller keeps ownership through `brush`, and the handle returned is good only until the
    // next call with the same variable.
    if (brush)
        ::DeleteObject(brush);
    brush = ::CreateSolidBrush(back);
    dc->SetBkColor(back);
    return brush;
}

bool KeyHeld(int key) { return (::GetKeyState(key) & 0x8000) != 0; }

void PostNextDlgCtl(CWnd* to) {
    if (to)
        to->PostMessage(WM_NEXTDLGCTL, KeyHeld(VK_SHIFT) ? 1 : 0, 0);
}

bool FocusStaysWith(CWnd* parent, CWnd* next) {
    const HWND to = next ? next->GetSafeHwnd() : nullptr;
    // A null `next` means that no window of this thread gets the focus, which counts as leaving.
    if (!to || !parent)
        return false;
    const HWND owner = ::GetWindow(to, GW_OWNER);
    // Looks up one level only, so a window nested deeper, such as a child of the parent's child,
    // counts as leaving.
    return to == parent->GetSafeHwnd() || (owner ? owner : ::GetParent(to)) == parent->GetSafeHwnd();
}

void ReportLeaving(CWnd* parent, CWnd* next) {
    if (parent && !FocusStaysWith(parent, next))
        parent->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, reinterpret_cast<WPARAM>(next), 0);
}

bool HasFocusWithin(const CWnd* wnd) {
    const HWND focus = ::GetFocus();
    return wnd && focus && (focus == wnd->GetSafeHwnd() || ::IsChild(wnd->GetSafeHwnd(), focus));
}

int FontHeight(CWnd* wnd, HFONT font) {
    CClientDC dc(wnd);
    // Without a font the metrics are those of the system font a new DC starts with.
    const auto old = font ? ::SelectObject(dc.GetSafeHdc(), font) : nullptr;
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    if (old)
        ::SelectObject(dc.GetSafeHdc(), old);
    return metrics.tmHeight;
}

}  // namespace gwc
