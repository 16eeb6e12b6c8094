#include "propertygrid/Feels.h"

#include "platform/mfc/CPaintDC.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceEdit.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

GWCPropertyFeel::GWCPropertyFeel(GWCPropertiesCtrl* owner) : list_(owner->GetListWnd()), owner_(owner) {}

GWCPropertyFeel::~GWCPropertyFeel() {
    if (inPlaceWnd_) {
        if (inPlaceWnd_->GetSafeHwnd())
            inPlaceWnd_->DestroyWindow();
        delete inPlaceWnd_;
    }
}

CWnd* GWCPropertyFeel::CreateInPlaceWnd(int, int, int, int, GWCDeepIterator*) {
    if (inPlaceWnd_ && inPlaceWnd_->GetSafeHwnd())
        inPlaceWnd_->ShowWindow(SW_SHOW);
    return inPlaceWnd_;
}

void GWCPropertyFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator*) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    // The bottom pixel row stays free for the grid line.
    inPlaceWnd_->SetWindowPos(nullptr, left, top, right - left, bottom - 1 - top,
                              SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE);
    inPlaceWnd_->RedrawWindow(nullptr, nullptr,
                              RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

void GWCPropertyFeel::SetFont() {
    if (inPlaceWnd_ && inPlaceWnd_->GetSafeHwnd()) {
        CFont* font = owner_->GetFont();
        inPlaceWnd_->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr),
                                 TRUE);
    }
}

int GWCPropertyFeel::FontHeight() {
    CClientDC dc(inPlaceWnd_);
    CFont* old = dc.SelectObject(owner_->GetFont());
    TEXTMETRICA metrics{};
    dc.GetTextMetrics(&metrics);
    dc.SelectObject(old);
    return metrics.tmHeight;
}

// ---- Text edit feels

CWnd* GWCPropertyEditFeel::CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    auto* edit = static_cast<GWCInPlaceEdit*>(inPlaceWnd_);
    if (edit == nullptr) {
        edit = new GWCInPlaceEdit;
        inPlaceWnd_ = edit;
        edit->Create(WS_CHILD | ES_AUTOHSCROLL | (password_ ? ES_PASSWORD : 0), CRect(0, 0, 0, 0), list_, id_);
        CFont* font = owner_->GetFont();
        edit->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? font->GetSafeHandle() : nullptr), TRUE);
    }
    list_->SendMessage(WM_GWCINPLACE_SHOW, reinterpret_cast<WPARAM>(edit), 0);
    MoveInPlaceWnd(left, top, right, bottom, row);
    edit->SetRow(*row);
    GWCPropertyValue* value = row->GetItem() ? row->GetItem()->GetValue() : nullptr;
    if (value && ::GetFocus() != edit->GetSafeHwnd()) {
        const CString text = value->GetDisplayText();
        CString current;
        edit->GetWindowText(current);
        if (current.Compare(text) != 0)
            edit->SetWindowText(text);
    }
    edit->ShowWindow(SW_SHOW);
    return edit;
}

void GWCPropertyEditFeel::MoveInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) {
    if (!inPlaceWnd_ || !inPlaceWnd_->GetSafeHwnd())
        return;
    const int margin = GWCGetTextMargin();
    CRect value(left, top, right, bottom);
    CRect text = value;
    GWCPropertyValue* v = row && row->GetItem() ? row->GetItem()->GetValue() : nullptr;
    const int fontHeight = FontHeight();
    if (v) {
        CClientDC dc(inPlaceWnd_);
        CFont* old = dc.SelectObject(owner_->GetFont());
        text = v->CalcTextRect(&dc, nullptr, &value);
        dc.SelectObject(old);
    } else {
        text.left += margin;
    }
    const int x = text.left - margin;
    const int y = (text.top + 1) + ((text.bottom - 1) - (text.top + 1) - fontHeight) / 2;
    inPlaceWnd_->MoveWindow(x, y, right - x, (text.bottom - 1) - y, TRUE);
}
