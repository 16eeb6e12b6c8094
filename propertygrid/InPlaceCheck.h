#pragma once
// Self-drawn editors that change their value at once: one check box
// ("checkbox"), a check box per option ("multicheckbox"), a radio button per
// option ("radiobutton").
#include "platform/mfc/CWnd.h"
#include "platform/win32/Dialog.h"
#include "propertygrid/PropertyItem.h"

class GWCInPlaceCheckBase : public CWnd {
public:
    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    const GWCDeepIterator& GetRow() const { return row_; }
    int GetCurrentLine() const { return currentLine_; }
    // The window class every check editor is made of: no class style,
    // cursor, brush or icon.
    static LPCSTR ClassName();

protected:
    void OnPaint();
    BOOL OnEraseBkgnd(CDC*) { return TRUE; }
    UINT OnGetDlgCode() { return DLGC_WANTALLKEYS; }
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM);
    LRESULT OnGetFontMessage(WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(font_); }
    LRESULT OnWantFocus(WPARAM wParam, LPARAM);
    LRESULT OnRowDeleted(WPARAM, LPARAM);
    void OnKillFocus(CWnd* next);

    DECLARE_MESSAGE_MAP()

    // The options' lines: (client height + 1) / count each; 0 when there are
    // more options than pixels, and then nothing is hit.
    int LineHeight() const;
    int LineAt(CPoint point) const;
    int OptionCount() const;
    // Draws line `index` (the whole client for the check box) in `line`.
    virtual void DrawLine(CDC* dc, int index, const CRect& line) = 0;
    virtual int LineCount() const { return OptionCount(); }
    // The check box has no lines and so no focus line to forget.
    virtual bool HasLines() const { return true; }
    void StartCycle();
    void Changed();
    void PostGainFocusIfFromNowhere(CWnd* old);

    GWCDeepIterator row_;
    HFONT font_ = nullptr;
    int currentLine_ = -1;
    bool editCycle_ = false;
};

class GWCInPlaceCheckBox : public GWCInPlaceCheckBase {
public:
    void Toggle();

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    BOOL OnSetCursor(CWnd* wnd, UINT hitTest, UINT message);
    void DrawLine(CDC* dc, int index, const CRect& line) override;
    int LineCount() const override { return 1; }
    bool HasLines() const override { return false; }

    DECLARE_MESSAGE_MAP()
};

class GWCInPlaceMultiCheckBox : public GWCInPlaceCheckBase {
public:
    void Toggle(int index);

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void DrawLine(CDC* dc, int index, const CRect& line) override;

    DECLARE_MESSAGE_MAP()
};

class GWCInPlaceRadioButtons : public GWCInPlaceCheckBase {
public:
    void Select(int index);
    // The option the value holds: for an enum the data GetText reports, for
    // other values the option whose text is the value's text; -1 for none.
    int CurrentOption() const;

protected:
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnLButtonDown(UINT flags, CPoint point);
    void OnSetFocus(CWnd* old);
    void DrawLine(CDC* dc, int index, const CRect& line) override;

    DECLARE_MESSAGE_MAP()
};
