#pragma once
// The hot-key editor ("hotkey") and the date-time editor ("datetime"): flat
// system controls whose text starts where the row's value text starts; both
// write the value's storage when they lose the focus and post the change.
#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CHotKeyCtrl.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/PropertyItem.h"

// What the two editors share: the flat frame, the strip left of the text,
// the background and the focus from nowhere.
template <typename Control>
class GWCFlatInPlaceControl : public Control {
public:
    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    const GWCDeepIterator& GetRow() const { return row_; }

protected:
    int FlatCreate(LPCREATESTRUCT cs);
    void FlatNcCalcSize(NCCALCSIZE_PARAMS* params);
    void FlatNcPaint();
    void FlatErase(CDC* dc);
    void FlatSetFocus(CWnd* old);
    // The value's storage took a new state: the change goes to the list
    // window after this message, with a copy of the row.
    void PostChanged();

    GWCDeepIterator row_;
    bool editCycle_ = false;
};

class GWCInPlaceHotKey : public GWCFlatInPlaceControl<CHotKeyCtrl> {
public:
    ~GWCInPlaceHotKey() override;
    BOOL PreTranslateMessage(MSG* msg) override;
    // HKM_GETHOTKEY's word (modifiers in bits 8-15) as the value stores it
    // (modifiers in bits 16-31).
    static DWORD StoredForm(DWORD controlHotKey);

protected:
    int OnCreate(LPCREATESTRUCT cs) { return FlatCreate(cs); }
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) { FlatNcCalcSize(params); }
    void OnNcPaint() { FlatNcPaint(); }
    BOOL OnEraseBkgnd(CDC* dc);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnSetFocus(CWnd* old) { FlatSetFocus(old); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnKeyUp(UINT key, UINT repeat, UINT flags);
    void OnPaint();
    BOOL OnSetCursor(CWnd*, UINT, UINT);
    void OnKillFocus(CWnd* next);
    LRESULT OnRowDeleted(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    DWORD* Storage() const;
};

class GWCInPlaceDateTime : public GWCFlatInPlaceControl<CDateTimeCtrl> {
public:
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(LPCREATESTRUCT cs) { return FlatCreate(cs); }
    void OnNcCalcSize(BOOL, NCCALCSIZE_PARAMS* params) { FlatNcCalcSize(params); }
    void OnNcPaint() { FlatNcPaint(); }
    BOOL OnEraseBkgnd(CDC* dc);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    void OnSetFocus(CWnd* old) { FlatSetFocus(old); }
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnDateTimeChange(NMHDR* header, LRESULT* result);
    void OnCloseUp(NMHDR* header, LRESULT* result);
    void OnKillFocus(CWnd* next);
    LRESULT OnWantFocus(WPARAM wParam, LPARAM);
    LRESULT OnRowDeleted(WPARAM, LPARAM);

    DECLARE_MESSAGE_MAP()

private:
    // Stores what the picker shows, posts a change, reports the leaving.
    void Commit(CWnd* next);
    // The open calendar's window, null while it is closed.
    HWND Calendar() const;
};
