#pragma once
// The slider editor of the "slider" and "slideredit" feels: an integer value
// on a track bar, with a box to type the number in for "slideredit".
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/InPlaceComposite.h"

class GWCInPlaceSliderCtrl : public CSliderCtrl {
public:
    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    ~GWCInPlaceSliderCtrl() override;
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);

    DECLARE_MESSAGE_MAP()

private:
    GWCDeepIterator row_;
    HBRUSH brush_ = nullptr;
};

class GWCInPlaceSlider : public GWCInPlaceComposite {
public:
    explicit GWCInPlaceSlider(bool withEdit) : withEdit_(withEdit) {}

    void SetRow(const GWCDeepIterator& row);
    // The width of the wider of the range's ends as "%d" in the editor's
    // font, plus twice the text margin.
    int GetLabelWidth();
    GWCInPlaceSliderCtrl& GetTrackBar() { return trackBar_; }
    GWCInPlaceEdit* GetInnerEdit() { return withEdit_ ? &edit_ : nullptr; }
    bool HasEditBox() const { return withEdit_; }
    // The value's number when an interaction began, -1 between interactions.
    static int GetStartValue();

protected:
    BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
    int OnCreate(LPCREATESTRUCT cs);
    void OnSize(UINT type, int cx, int cy);
    void OnHScroll(UINT code, UINT pos, CScrollBar* bar);
    void OnSetFocus(CWnd* old);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    // Ends the edit cycle.
    LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam) override;
    void OnRowGone() override { trackBar_.SetRow(GWCDeepIterator()); }

    DECLARE_MESSAGE_MAP()

private:
    int ValueNumber() const;
    // The track bar takes the focus and the value's number.
    void FocusTrackBar();

    bool withEdit_;
    GWCInPlaceSliderCtrl trackBar_;
    HFONT font_ = nullptr;
    UINT lastKey_ = 0;
    bool editCycle_ = false;
};
