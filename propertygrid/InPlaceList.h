#pragma once
// The list editor of the "list", "editlist" and "customlist" feels: the
// value with a drop button, an optional inner edit, and a pop-up list of the
// value's options that a thread mouse hook closes on a click elsewhere.
#include <memory>

#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Hooks.h"
#include "propertygrid/InPlaceComposite.h"
#include "propertygrid/ListBox.h"

class GWCInPlaceList : public GWCInPlaceComposite {
public:
    GWCInPlaceList(bool editable, bool ownerList);
    ~GWCInPlaceList() override;

    void SetRow(const GWCDeepIterator& row);
    void DropDown();
    void CloseList(bool take);
    void AttachListBox();
    bool IsListOpen() const;
    GWCListBox* GetListBox() const { return list_; }
    GWCInPlaceEdit* GetInnerEdit() { return editable_ ? &edit_ : nullptr; }
    int GetListHeight() const { return listHeight_; }
    // The drop button in client coordinates.
    CRect GetButtonRect() const;
    static LRESULT CALLBACK MouseHook(int code, WPARAM wParam, LPARAM lParam);

    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    int OnCreate(LPCREATESTRUCT cs);
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    void OnPaint();
    void OnSize(UINT type, int cx, int cy);
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    LRESULT OnGetFontMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }
    void OnShowWindow(BOOL show, UINT status);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSysKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    // A quick second click on the button is a click of its own.
    void OnLButtonDblClk(UINT flags, CPoint point) { OnLButtonDown(flags, point); }
    void OnLButtonUp(UINT flags, CPoint point);
    void OnCaptureChanged(CWnd* wnd);
    BOOL OnMouseWheel(UINT flags, short delta, CPoint point);
    LRESULT OnNextDlgCtl(WPARAM wParam, LPARAM lParam);
    LRESULT OnPropertyChanged(WPARAM wParam, LPARAM lParam);
    LRESULT OnSetHeight(WPARAM wParam, LPARAM lParam);
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnArrowKey(WPARAM wParam, LPARAM lParam);
    LRESULT OnForbidClickThrough(WPARAM wParam, LPARAM lParam);
    void OnRowGone() override;

    DECLARE_MESSAGE_MAP()

private:
    // Up, Down, Home or End without opening the list; `typed` sets the value
    // as edited text, otherwise as the value's own text.
    void Step(UINT key, bool typed);
    bool IsInnerEdit(HWND hwnd) const { return editable_ && hwnd && hwnd == edit_.GetSafeHwnd(); }
    GWCListBox* OwnList();

    bool editable_;
    bool ownerList_;
    int listHeight_ = -1;
    int lastKey_ = 0;
    HFONT font_ = nullptr;
    bool pressed_ = false;
    GWCListBox* list_ = nullptr;
    std::unique_ptr<GWCListBox> ownList_;

    static HHOOK hook_;
    static GWCInPlaceList* open_;
};
