/*
 * Wraps the platform's common dialogs in classes that share CCommonDialog as their base. A caller
 * constructs one, may adjust its public Win32 structure, runs DoModal and then asks the getters
 * for the choice. The getters read the same structures and buffers that the platform call writes,
 * so before DoModal they show only the initial values.
 */
#pragma once
// The class library's common dialogs: file open and save, colour, font. Each
// DoModal answers IDOK or IDCANCEL; the answer comes from the answerer.
#include <string>

#include "platform/mfc/CDialog.h"
#include "platform/mfc/CString.h"
#include "platform/win32/CommonDialogs.h"

class CCommonDialog : public CDialog {
    DECLARE_DYNAMIC(CCommonDialog)
public:
    explicit CCommonDialog(CWnd* parent) : CDialog(parent) {}
};

class CFileDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFileDialog)
public:
    // The filter in the library's form: "Text (*.txt)|*.txt|All (*.*)|*.*||".
    CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension = nullptr, LPCSTR fileName = nullptr,
                DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCSTR filter = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    CString GetPathName() const { return CString(m_szFileName); }
    CString GetFileName() const;
    CString GetFileExt() const;

    // Public so that callers can set further fields before DoModal. Its string pointers refer to
    // the private members below.
    OPENFILENAMEA m_ofn{};

private:
    BOOL open_;
    // Its size is passed on as nMaxFile, so a path can have at most 4095 characters and the NUL.
    char m_szFileName[4096] = "";
    std::string filter_;
    std::string defaultExtension_;
    std::string title_;
};

class CColorDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CColorDialog)
public:
    explicit CColorDialog(COLORREF initial = 0, DWORD flags = 0, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    COLORREF GetColor() const { return m_cc.rgbResult; }

    CHOOSECOLORA m_cc{};

private:
    // The dialog reads and writes these sixteen colours through lpCustColors, so they last from
    // one DoModal to the next on the same object.
    COLORREF custom_[16] = {};
};

class CFontDialog : public CCommonDialog {
    DECLARE_DYNAMIC(CFontDialog)
public:
    explicit CFontDialog(const LOGFONTA* initial = nullptr, DWORD flags = CF_SCREENFONTS | CF_EFFECTS,
                         CDC* printer = nullptr, CWnd* parent = nullptr);
    INT_PTR DoModal() override;
    void GetCurrentFont(LOGFONTA* font) const { *font = m_lf; }
    COLORREF GetColor() const { return m_cf.rgbColors; }
    // The size is in tenths of a point: 120 means 12 points.
    int GetSize() const { return m_cf.iPointSize; }

    CHOOSEFONTA m_cf{};
    LOGFONTA m_lf{};
};
