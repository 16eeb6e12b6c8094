/*
 * Moves text between an edit window and the row's value. Typing only announces an edit; the text
 * is written when the focus leaves, in OnKillFocus. Return therefore commits simply by giving the
 * focus to the parent, and Escape first puts the value's own text back. The multiline class shares
 * this path and differs in which keys it takes before the edit control sees them.
 */
#include "propertygrid/InPlaceEdit.h"

#include "platform/mfc/AfxRes.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Input.h"
#include "propertygrid/DrawManager.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSupport.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyValue.h"

BEGIN_MESSAGE_MAP(GWCInPlaceEdit, CEdit)
ON_WM_GETDLGCODE()
ON_WM_KEYDOWN()
ON_WM_SETFOCUS()
ON_WM_KILLFOCUS()
ON_WM_LBUTTONDOWN()
ON_WM_CTLCOLOR_REFLECT()
ON_CONTROL_REFLECT(EN_CHANGE, OnChange)
ON_MESSAGE(WM_SETFONT, OnSetFontMessage)
ON_COMMAND(ID_EDIT_PASTE, OnEditPaste)
ON_COMMAND(ID_EDIT_CUT, OnEditCut)
ON_COMMAND(ID_EDIT_COPY, OnEditCopy)
ON_UPDATE_COMMAND_UI(ID_EDIT_PASTE, OnUpdateEditPaste)
ON_REGISTERED_MESSAGE(WM_GWC_WANTFOCUS, OnWantFocus)
ON_REGISTERED_MESSAGE(WM_GWCINPLACE_UPDATEVALUE, OnUpdateValue)
ON_REGISTERED_MESSAGE(WM_GWCSELECTEDITEMDELETED, OnRowDeleted)
END_MESSAGE_MAP()

GWCInPlaceEdit::~GWCInPlaceEdit() {
    // This object owns the brush that CtlColor hands out for painting.
    if (brush_)
        ::DeleteObject(brush_);
}

GWCPropertyValue* GWCInPlaceEdit::Value() const { return gwc::ValueOf(row_); }

BOOL GWCInPlaceEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        if (msg->wParam == VK_RETURN) {
            // Only the character of this Return goes, never another queued message.
            gwc::DropQueuedChar(m_hWnd, VK_RETURN);
            // Moving the focus runs OnKillFocus, and that is what stores the text.
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            return TRUE;
        }
        if (msg->wParam == VK_UP || msg->wParam == VK_DOWN) {
            CWnd* parent = GetParent();
            // A nonzero answer means the parent used the arrow; with 0 the edit control handles it
            // as usual.
            if (parent && parent->SendMessage(WM_GWC_NOTIFYPARENT_ARROWKEY, msg->wParam, 0) != 0)
                return TRUE;
        }
    }
    return CEdit::PreTranslateMessage(msg);
}

UINT GWCInPlaceEdit::OnGetDlgCode() { return DLGC_WANTALLKEYS; }

void GWCInPlaceEdit::OnKeyDown(UINT key, UINT repeat, UINT flags) {
    if (key == VK_ESCAPE) {
        // The text must be restored before the focus moves, because OnKillFocus writes whatever
        // the window shows.
        if (GWCPropertyValue* value = Value())
            SetWindowText(value->GetDisplayText());
        if (CWnd* parent = GetParent())
            parent->SetFocus();
    } else if (key == VK_TAB) {
        gwc::PostNextDlgCtl(GetParent());
    }
    CEdit::OnKeyDown(key, repeat, flags);
}

void GWCInPlaceEdit::OnSetFocus(CWnd* old) {
    CEdit::OnSetFocus(old);
    // Focus by keyboard or code selects everything; after a click the selection is left to the
    // mouse.
    if (!mouseClick_) {
        SetSel(0, -1);
        if (multiline_)
            EmptyUndoBuffer();
    } else {
        mouseClick_ = false;
    }
    if (old == nullptr)
        if (CWnd* parent = GetParent())
            gwc::PostGainFocus(parent->GetSafeHwnd(), m_hWnd);
}

void GWCInPlaceEdit::OnLButtonDown(UINT flags, CPoint point) {
    // Set before the base call, since the control takes the focus while it handles the click and
    // OnSetFocus reads the flag then.
    mouseClick_ = true;
    CEdit::OnLButtonDown(flags, point);
}

void GWCInPlaceEdit::OnKillFocus(CWnd* next) {
    CEdit::OnKillFocus(next);
    CWnd* parent = GetParent();
    if (GWCPropertyValue* value = Value()) {
        const CString before = value->GetText(nullptr);
        CString text;
        GetWindowText(text);
        value->SetEditedText(text);
        // The value's text is compared with its own earlier text, not with the typed one, so input
        // that the value refuses or turns into the same text reports no change.
        const bool changed = value->GetText(nullptr).Compare(before) != 0;
        if (parent && changed && !multiline_)
            parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
        // The row may have been re-read meanwhile; show what the value holds now.
        if (GWCPropertyValue* now = Value())
            SetWindowText(now->GetDisplayText());
        if (parent)
            parent->Invalidate();
        // For multiline text the report comes last, after the window shows the stored text;
        // single-line text is reported before that refresh.
        if (parent && changed && multiline_)
            parent->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&row_), 0);
    }
    gwc::ReportLeaving(parent, next);
    // The messages sent above may have destroyed this window, so its handle is tested before it is
    // used again.
    if (m_hWnd) {
        SetSel(0, 0);
        if (multiline_)
            EmptyUndoBuffer();
        mouseClick_ = false;
        editCycle_ = false;
    }
}

HBRUSH GWCInPlaceEdit::CtlColor(CDC* dc, UINT) { return gwc::BackBrush(brush_, dc, row_); }

void GWCInPlaceEdit::OnChange() { gwc::BeginEditOnTextChange(this, row_, editCycle_); }

LRESULT GWCInPlaceEdit::OnSetFontMessage(WPARAM, LPARAM) {
    const LRESULT result = Default();
    // The margins are reset from the new font before the left one grows by 2, so 3 and 3 become 5
    // and 3. Without the reset a second WM_SETFONT could widen 5 to 7.
    SendMessage(EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO);
    const DWORD margins = GetMargins();
    SetMargins(LOWORD(margins) + 2, HIWORD(margins));
    return result;
}

void GWCInPlaceEdit::OnEditPaste() {
    // If this brings the focus in without a click, OnSetFocus selects everything and the paste
    // replaces the whole text.
    SetFocus();
    SendMessage(WM_PASTE);
}

void GWCInPlaceEdit::OnEditCut() {
    SetFocus();
    SendMessage(WM_CUT);
}

void GWCInPlaceEdit::OnEditCopy() {
    SetFocus();
    SendMessage(WM_COPY);
}

void GWCInPlaceEdit::OnUpdateEditPaste(CCmdUI* ui) { ui->Enable(::IsClipboardFormatAvailable(CF_TEXT)); }

LRESULT GWCInPlaceEdit::OnWantFocus(WPARAM wParam, LPARAM) {
    return wParam == VK_SHIFT || wParam == VK_CONTROL ? -1 : 0;
}

LRESULT GWCInPlaceEdit::OnUpdateValue(WPARAM, LPARAM) {
    // Text typed but not yet stored is overwritten.
    if (GWCPropertyValue* value = Value())
        SetWindowText(value->GetDisplayText());
    return 0;
}

LRESULT GWCInPlaceEdit::OnRowDeleted(WPARAM, LPARAM) {
    // A later OnKillFocus must not write into a deleted row.
    row_ = GWCDeepIterator();
    return 0;
}

BOOL GWCInPlaceMultilineEdit::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN && msg->hwnd == m_hWnd) {
        // Ctrl+Return passes through to the edit control; plain Return stores the text by moving
        // the focus.
        if (msg->wParam == VK_RETURN && !gwc::KeyHeld(VK_CONTROL)) {
            gwc::DropQueuedChar(m_hWnd, VK_RETURN);
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            return TRUE;
        }
        // Handled and swallowed here, so the Escape branch of OnKeyDown does not run for a queued
        // key press.
        if (msg->wParam == VK_ESCAPE) {
            if (GWCPropertyValue* value = Value())
                SetWindowText(value->GetDisplayText());
            if (CWnd* parent = GetParent())
                parent->SetFocus();
            return TRUE;
        }
    }
    // Up and Down move the caret between lines; nobody else is asked.
    return CEdit::PreTranslateMessage(msg);
}
