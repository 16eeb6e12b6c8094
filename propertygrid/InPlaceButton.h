#pragma once
// The button editor of the "button", "editbutton", "popup" and "editpopup"
// feels (the value with a "..." or arrow part that asks the owner to edit
// it), and the font button that opens the font dialog itself.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/InPlaceComposite.h"

class GWCInPlaceButton : public GWCInPlaceComposite {
public:
    GWCInPlaceButton(bool editable, bool popup);
    ~GWCInPlaceButton() override = default;

    void SetRow(const GWCDeepIterator& row);
    // The button part in client coordinates.
    CRect GetButtonRect() const;
    GWCInPlaceEdit* GetInnerEdit() { return editable_ ? &edit_ : nullptr; }
    bool IsPressed() const { return pressed_; }
    // The action of a press: the owner's button hook.
    virtual void OnButtonClicked();


protected:
    int OnCreate(LPCREATESTRUCT cs);
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }
    void OnWindowPosChanged(WINDOWPOS* pos);
    void OnLButtonDown(UINT flags, CPoint point);
    // A quick second click on the button is a click of its own.
    void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    // Ignored while a press runs.
    LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam) override;
    void OnRowGone() override;
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnForbidClickThrough(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    // A press action runs: the row carries this editor's mark.
    bool ActionRunning() const;
    // Marks the row as held for the press; false without a row.
    bool BeginPress();
    // Clears the mark (unless the row went meanwhile) and hands the focus back.
    void EndPress();

    bool pressed_ = false;
    bool editable_;
    bool popup_;
    HFONT font_ = nullptr;
    UINT pendingKey_ = 0;
    bool rowDeleted_ = false;
    bool inPress_ = false;
};

class GWCInPlaceFontButton : public GWCInPlaceButton {
public:
    GWCInPlaceFontButton() : GWCInPlaceButton(false, false) {}
    void OnButtonClicked() override;
};
