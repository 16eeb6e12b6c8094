#include "propertygrid/ListBox.h"

#include "propertygrid/InPlaceSupport.h"

BEGIN_MESSAGE_MAP(GWCListBox, CListBox)
ON_WM_MOUSEMOVE()
ON_WM_LBUTTONDOWN()
ON_WM_MOUSEWHEEL()
ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

GWCListBox::~GWCListBox() {
    if (brush_)
        ::DeleteObject(brush_);
}

void GWCListBox::OnMouseMove(UINT flags, CPoint point) {
    BOOL outside = TRUE;
    const int item = static_cast<int>(ItemFromPoint(point, outside));
    if (!outside && item != GetCurSel())
        SetCurSel(item);
    CListBox::OnMouseMove(flags, point);
}

void GWCListBox::OnLButtonDown(UINT flags, CPoint point) {
    CListBox::OnLButtonDown(flags, point);
    BOOL outside = TRUE;
    const int item = static_cast<int>(ItemFromPoint(point, outside));
    if (!outside)
        SetCurSel(item);
    // The editor that owns the box sees the choice.
    CWnd* owner = GetOwner();
    if (!owner)
        owner = GetParent();
    if (owner)
        owner->SetFocus();
}

BOOL GWCListBox::OnMouseWheel(UINT flags, short delta, CPoint point) {
    // Only whole notches step, so half a notch changes nothing even when no
    // entry is selected yet; a notch either way from no selection takes the
    // first entry.
    const int n = delta / 120;
    if (n != 0) {
        const int current = GetCurSel();
        const int count = GetCount();
        const int target = current - n;
        if (n > 0)
            SetCurSel(target <= 0 ? 0 : target);
        else
            SetCurSel(target >= count - 1 ? count - 1 : (current < 0 ? 0 : target));
    }
    return CListBox::OnMouseWheel(flags, delta, point);
}

HBRUSH GWCListBox::CtlColor(CDC* dc, UINT) { return gwc::BackBrush(brush_, dc, row_); }
