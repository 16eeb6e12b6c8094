#pragma once
// The list box a list editor pops up under its row: the selection follows
// the pointer and the wheel, a click hands the choice to the editor, and the
// box takes its colour from the row's grid.
#include "platform/mfc/CListBox.h"
#include "propertygrid/PropertyItem.h"

class GWCListBox : public CListBox {
public:
    GWCListBox() = default;
    ~GWCListBox() override;

    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    const GWCDeepIterator& GetRow() const { return row_; }
    // Window styles the list editor adds when it creates the box.
    virtual DWORD GetExtraStyle() { return 0; }
    // The editor the box serves. A box on the desktop is a child window,
    // which the system lets have no owner, so the object keeps it.
    void SetOwner(CWnd* owner) { owner_ = owner; }
    CWnd* GetOwner() const { return owner_; }

protected:
    void OnMouseMove(UINT flags, CPoint point);
    void OnLButtonDown(UINT flags, CPoint point);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);

    DECLARE_MESSAGE_MAP()

    GWCDeepIterator row_;

private:
    HBRUSH brush_ = nullptr;
    CWnd* owner_ = nullptr;
};
