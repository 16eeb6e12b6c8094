#pragma once
// The spin editor of the "editspin" feel: an inner single-line edit with an
// up-down control at its right whose arrows step the value.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/InPlaceComposite.h"

class GWCInPlaceSpinEdit : public GWCInPlaceComposite {
public:
    GWCInPlaceSpinEdit() = default;

    void SetRow(const GWCDeepIterator& row);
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
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    // Ends the arrows' edit cycle.
    LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam) override;

    DECLARE_MESSAGE_MAP()

private:
    void SelectInnerText();

    CSpinButtonCtrl upDown_;
    bool editCycle_ = false;
};
