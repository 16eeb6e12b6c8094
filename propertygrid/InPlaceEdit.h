#pragma once
// The single-line in-place text editor of the "edit" and "editpwd" feels and
// the inner edit of composite editors; the multi-line editor of
// "multilineedit", which differs in its keys and its commit order.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CEdit.h"
#include "propertygrid/PropertyItem.h"

class GWCInPlaceEdit : public CEdit {
public:
    GWCInPlaceEdit() = default;
    ~GWCInPlaceEdit() override;

    void SetRow(const GWCDeepIterator& row) { row_ = row; }
    const GWCDeepIterator& GetRow() const { return row_; }
    BOOL PreTranslateMessage(MSG* msg) override;

protected:
    // The multi-line edit reports the change after showing the committed text.
    explicit GWCInPlaceEdit(bool multiline) : multiline_(multiline) {}

    UINT OnGetDlgCode();
    void OnKeyDown(UINT key, UINT repeat, UINT flags);
    void OnSetFocus(CWnd* old);
    void OnKillFocus(CWnd* next);
    void OnLButtonDown(UINT flags, CPoint point);
    HBRUSH CtlColor(CDC* dc, UINT ctlColor);
    void OnChange();
    LRESULT OnSetFontMessage(WPARAM wParam, LPARAM lParam);
    void OnEditPaste();
    void OnEditCut();
    void OnEditCopy();
    void OnUpdateEditPaste(CCmdUI* ui);
    LRESULT OnWantFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnRowDeleted(WPARAM wParam, LPARAM lParam);

    DECLARE_MESSAGE_MAP()

    GWCPropertyValue* Value() const;

    GWCDeepIterator row_;
    bool mouseClick_ = false;
    HBRUSH brush_ = nullptr;
    bool editCycle_ = false;
    bool multiline_ = false;
};

class GWCInPlaceMultilineEdit : public GWCInPlaceEdit {
public:
    GWCInPlaceMultilineEdit() : GWCInPlaceEdit(true) {}
    BOOL PreTranslateMessage(MSG* msg) override;
};
