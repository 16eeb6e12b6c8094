#pragma once
// CDialog: a dialog window object, modal (DoModal) or modeless (Create...),
// made from an in-memory template. OnInitDialog, OnOK and OnCancel are its
// hooks; IDOK and IDCANCEL end a modal dialog with that answer.
#include "platform/mfc/CWnd.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/MessageBox.h"

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    explicit CDialog(CWnd* parent) : m_pParentWnd(parent) {}

    // The template DoModal uses; the caller keeps it alive.
    BOOL InitModalIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
    // Runs the dialog until EndDialog; answers its result, -1 when it could
    // not be made.
    virtual INT_PTR DoModal();
    // A modeless dialog.
    BOOL CreateIndirect(LPCDLGTEMPLATE dialogTemplate, CWnd* parent = nullptr);
    void EndDialog(int result);

    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // Keys for the dialog's controls go through the dialog keyboard.
    BOOL PreTranslateMessage(MSG* msg) override;

    CWnd* m_pParentWnd = nullptr;

protected:
    LPCDLGTEMPLATE m_lpDialogTemplate = nullptr;
    DECLARE_MESSAGE_MAP()

private:
    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
};
