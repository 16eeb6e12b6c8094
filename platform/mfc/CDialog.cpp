/*
 * Runs modal and modeless dialogs from templates in memory. The object is hooked to the window
 * while it is being created, so messages reach its message map from the start, and DialogProc only
 * has to bring WM_INITDIALOG to OnInitDialog. The OK and Cancel commands end the dialog with their
 * own ids, which DoModal returns.
 */
#include "platform/mfc/CDialog.h"

IMPLEMENT_DYNAMIC(CDialog, CWnd)

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, OnOK)
    ON_COMMAND(IDCANCEL, OnCancel)
END_MESSAGE_MAP()

// The dialog procedure of the library's dialogs: WM_INITDIALOG reaches the
// object; everything else the object's message map already saw.
INT_PTR CALLBACK CDialog::DialogProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    // FALSE leaves the message to the system's default dialog handling.
    if (message != WM_INITDIALOG)
        return FALSE;
    auto* dialog = dynamic_cast<CDialog*>(CWnd::FromHandlePermanent(hwnd));
    // TRUE lets the system set the focus to the first control; an OnInitDialog that sets the focus
    // itself returns FALSE.
    return dialog != nullptr ? dialog->OnInitDialog() : TRUE;
}

BOOL CDialog::InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent) {
    // Only the pointer is kept: the template must stay valid until DoModal has returned.
    m_lpDialogTemplate = dialogTemplate;
    if (parent != nullptr)
        m_pParentWnd = parent;
    return dialogTemplate != nullptr;
}

BOOL CDialog::CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent) {
    if (parent != nullptr)
        m_pParentWnd = parent;
    // The object is attached before the dialog's first message, as CreateEx does.
    AfxHookWindowCreate(this);
    HWND hwnd = ::CreateDialogIndirectParamA(nullptr, dialogTemplate,
                                             m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr, DialogProc, 0);
    AfxUnhookWindowCreate();
    // Creation can fail after the object was attached; letting go here keeps it from holding a
    // dead window.
    if (hwnd == nullptr) {
        if (m_hWnd != nullptr)
            Detach();
        return FALSE;
    }
    // FALSE also when the window exists but was not attached to this object.
    return m_hWnd == hwnd;
}

INT_PTR CDialog::DoModal() {
    // The same value the system call gives when the dialog cannot be created.
    if (m_lpDialogTemplate == nullptr)
        return -1;
    HWND parent = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    AfxHookWindowCreate(this);
    const INT_PTR result = ::DialogBoxIndirectParamA(nullptr, m_lpDialogTemplate, parent, DialogProc, 0);
    AfxUnhookWindowCreate();
    // The window is gone once the call returns, so the object must drop its handle before it can
    // be used again.
    if (m_hWnd != nullptr)
        Detach();
    return result;
}

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

// Override to fill the controls; they already exist at this point.
BOOL CDialog::OnInitDialog() { return TRUE; }

void CDialog::OnOK() { EndDialog(IDOK); }

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

BOOL CDialog::PreTranslateMessage(MSG* msg) {
    // Only keyboard messages are offered, for Tab, arrows, Enter and Esc. TRUE means the message
    // was handled and must not be dispatched again.
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::IsDialogMessageA(m_hWnd, msg);
    return FALSE;
}
