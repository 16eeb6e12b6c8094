#pragma once
// The spin editor of the "editspin" feel: an inner single-line edit with an
// up-down control at its right whose arrows step the value.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/InPlaceEdit.h"

class GWCInPlaceSpinEdit : public CWnd {
public:
    GWCInPlaceSpinEdit() = default;

    void SetRow(const GWCDeepIterator& row);
    const GWCDeepIterator& GetRow() const { return row_; }
    GWCInPlaceEdit& GetInnerEdit() { return edit_; }
    CSpinButtonCtrl& GetUpDown() { return upDown_; }

protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    void OnSetFocus(CWnd* old);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    void OnDeltaPos(NMHDR* header, LRESULT* result);
    LRESULT OnSetRange32(WPARAM wParam, LPARAM lParam);
    void OnEditPaste() { ToInnerEdit(WM_PASTE); }
    void OnEditCut() { ToInnerEdit(WM_CUT); }
    void OnEditCopy() { ToInnerEdit(WM_COPY); }
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
    LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnGainFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnRowDeleted(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

private:
    void ToInnerEdit(UINT message);
    void SelectInnerText();

    CSpinButtonCtrl upDown_;
    GWCInPlaceEdit edit_;
    GWCDeepIterator row_;
    bool editCycle_ = false;
};
