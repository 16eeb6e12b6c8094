#pragma once
// What the editors made of parts (list, button, spin, slider) do alike: they
// pass their inner edit's messages on in their own name, hand it the
// clipboard commands and forget their row when the rows are deleted.
#include "platform/mfc/CCmdTarget.h"
#include "platform/mfc/CWnd.h"
#include "propertygrid/InPlaceEdit.h"

class GWCInPlaceComposite : public CWnd {
public:
    const GWCDeepIterator& GetRow() const { return row_; }
    // Commands go to the inner edit first.
    BOOL OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) override;

protected:
    LRESULT OnBeginEdit(WPARAM wParam, LPARAM lParam);
    // Sent on to the parent unchanged.
    virtual LRESULT OnLooseFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnGainFocus(WPARAM wParam, LPARAM lParam);
    LRESULT OnUpdateValue(WPARAM wParam, LPARAM lParam);
    LRESULT OnRowDeleted(WPARAM wParam, LPARAM lParam);
    // What else goes with the row, before it is forgotten.
    virtual void OnRowGone() {}
    void OnEditPaste() { ToInnerEdit(WM_PASTE); }
    void OnEditCut() { ToInnerEdit(WM_CUT); }
    void OnEditCopy() { ToInnerEdit(WM_COPY); }
    // The inner edit takes the focus and the message.
    void ToInnerEdit(UINT message);
    bool HasInnerEdit() const { return edit_.GetSafeHwnd() != nullptr; }
    // WM_GWCPROPERTY_BEGINEDIT or WM_PROPERTY_CHANGED to the parent with this editor's row.
    void SendToParent(UINT message, LPARAM lParam = 0);

    DECLARE_MESSAGE_MAP()

    GWCDeepIterator row_;
    GWCInPlaceEdit edit_;
};
