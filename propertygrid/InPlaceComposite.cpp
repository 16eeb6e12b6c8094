/*
 * Stands between an optional inner edit and the parent window and relays messages both ways.
 * Upward, begin-edit carries this editor's own row and gain-focus its own window, so the parent
 * deals with the composite and not with the part inside. Downward go value updates, row deletion
 * and the clipboard commands, each after a test that the inner window exists.
 */
#include "propertygrid/InPlaceComposite.h"

#include "platform/mfc/AfxRes.h"
#include "propertygrid/GWCMessages.h"

BEGIN_MESSAGE_MAP(GWCInPlaceComposite, CWnd)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_REGISTERED_MESSAGE(WM_GWCPROPERTY_BEGINEDIT, OnBeginEdit)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_LOOSEFOCUS, OnLooseFocus)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_GAINFOCUS, OnGainFocus)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_UPDATEVALUE, OnUpdateValue)
ON_REGISTERED_MESSAGE(WM_GWCSELECTEDITEMDELETED, OnRowDeleted)
END_MESSAGE_MAP()

BOOL GWCInPlaceComposite::OnCmdMsg(UINT id, int code, void* extra, void* handlerInfo) {
    if (HasInnerEdit() && edit_.OnCmdMsg(id, code, extra, handlerInfo))
        return TRUE;
    return CWnd::OnCmdMsg(id, code, extra, handlerInfo);
}

void GWCInPlaceComposite::SendToParent(UINT message, LPARAM lParam) {
    // The parent gets the address of the member row_, so it sees this editor's iterator itself and
    // not a copy.
    if (CWnd* parent = GetParent())
        parent->SendMessage(message, reinterpret_cast<WPARAM>(&row_), lParam);
}

LRESULT GWCInPlaceComposite::OnBeginEdit(WPARAM, LPARAM) {
    SendToParent(WM_GWCPROPERTY_BEGINEDIT);
    return 0;
}

LRESULT GWCInPlaceComposite::OnLooseFocus(WPARAM wParam, LPARAM lParam) {
    return GetParent() ? GetParent()->SendMessage(WM_GWCINPLACE_LOOSEFOCUS, wParam, lParam) : 0;
}

LRESULT GWCInPlaceComposite::OnGainFocus(WPARAM, LPARAM) {
    if (CWnd* parent = GetParent())
        gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
    return 0;
}

LRESULT GWCInPlaceComposite::OnUpdateValue(WPARAM wParam, LPARAM lParam) {
    if (HasInnerEdit())
        edit_.SendMessage(WM_GWCINPLACE_UPDATEVALUE, wParam, lParam);
    return 0;
}

LRESULT GWCInPlaceComposite::OnRowDeleted(WPARAM wParam, LPARAM lParam) {
    OnRowGone();
    row_ = GWCDeepIterator();
    // The inner edit holds an iterator of its own, which has to be dropped as well.
    if (HasInnerEdit())
        edit_.SendMessage(WM_GWCSELECTEDITEMDELETED, wParam, lParam);
    return 0;
}

void GWCInPlaceComposite::ToInnerEdit(UINT message) {
    if (!HasInnerEdit())
        return;
    // Focus comes first: gaining it without a click selects the whole text, so the command then
    // acts on all of it. If the edit already has the focus, its selection stands.
    edit_.SetFocus();
    edit_.SendMessage(message);
}
