/*
 * Fills the Win32 structures for the file, colour and font dialogs in the constructors and hands
 * them to the platform call in DoModal. The structures hold pointers into the dialog object
 * itself, such as its path buffer and its custom colours, so that object must stay in place while
 * they are in use. The owner's window handle is read only when DoModal runs, so the parent may
 * gain its window after construction. A false answer from the platform becomes IDCANCEL, whether
 * the user cancelled or the call failed.
 */
#include "platform/mfc/CommonDialogs.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CCommonDialog, CDialog)
IMPLEMENT_DYNAMIC(CFileDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CColorDialog, CCommonDialog)
IMPLEMENT_DYNAMIC(CFontDialog, CCommonDialog)

CFileDialog::CFileDialog(BOOL openFileDialog, LPCSTR defaultExtension, LPCSTR fileName, DWORD flags, LPCSTR filter,
                         CWnd* parent)
    : CCommonDialog(parent), open_(openFileDialog) {
    // The library's '|' separators become the dialog's NULs.
    if (filter != nullptr) {
        filter_ = filter;
        for (char& c : filter_) {
            if (c == '|')
                c = '\0';
        }
        // The list ends at two NULs in a row. This one and the string's own terminator supply them
        // even when the text lacks its closing "||": "A|*.a" becomes A, NUL, *.a, NUL, NUL.
        filter_ += '\0';
    }
    if (defaultExtension != nullptr)
        defaultExtension_ = defaultExtension;
    if (fileName != nullptr)
        std::strncpy(m_szFileName, fileName, sizeof m_szFileName - 1);
    m_ofn.lStructSize = sizeof m_ofn;
    // Taken only after the last change to filter_, since appending may move its characters.
    m_ofn.lpstrFilter = filter != nullptr ? filter_.c_str() : nullptr;
    m_ofn.nFilterIndex = 1;
    // One buffer serves both ways: it brings the suggested name in and takes the chosen path out.
    m_ofn.lpstrFile = m_szFileName;
    m_ofn.nMaxFile = sizeof m_szFileName;
    m_ofn.lpstrDefExt = defaultExtension != nullptr ? defaultExtension_.c_str() : nullptr;
    m_ofn.Flags = flags | OFN_EXPLORER;
}

INT_PTR CFileDialog::DoModal() {
    m_ofn.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    const BOOL chosen = open_ ? ::GetOpenFileNameA(&m_ofn) : ::GetSaveFileNameA(&m_ofn);
    return chosen ? IDOK : IDCANCEL;
}

CString CFileDialog::GetFileName() const { return CString(m_szFileName + m_ofn.nFileOffset); }

CString CFileDialog::GetFileExt() const {
    const std::size_t length = std::strlen(m_szFileName);
    // For "C:\a.txt" the length is 8 and the offset 5, which gives "txt". An offset at the
    // terminating NUL gives an empty text.
    return m_ofn.nFileExtension < length ? CString(m_szFileName + m_ofn.nFileExtension) : CString();
}

CColorDialog::CColorDialog(COLORREF initial, DWORD flags, CWnd* parent) : CCommonDialog(parent) {
    m_cc.lStructSize = sizeof m_cc;
    m_cc.rgbResult = initial;
    m_cc.lpCustColors = custom_;
    // Without CC_RGBINIT the dialog ignores rgbResult and starts at black, so an initial colour of
    // 0 needs no flag.
    m_cc.Flags = flags | (initial != 0 ? static_cast<DWORD>(CC_RGBINIT) : 0);
}

INT_PTR CColorDialog::DoModal() {
    m_cc.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    return ::ChooseColorA(&m_cc) ? IDOK : IDCANCEL;
}

CFontDialog::CFontDialog(const LOGFONTA* initial, DWORD flags, CDC*, CWnd* parent) : CCommonDialog(parent) {
    if (initial != nullptr) {
        m_lf = *initial;
        // Without this flag the dialog would not take its first selection from m_lf.
        flags |= CF_INITTOLOGFONTSTRUCT;
    }
    m_cf.lStructSize = sizeof m_cf;
    m_cf.lpLogFont = &m_lf;
    m_cf.Flags = flags;
}

INT_PTR CFontDialog::DoModal() {
    m_cf.hwndOwner = m_pParentWnd != nullptr ? m_pParentWnd->m_hWnd : nullptr;
    // m_cf is public and may have been changed since construction; the choice has to land in the
    // m_lf that GetCurrentFont reads.
    m_cf.lpLogFont = &m_lf;
    return ::ChooseFontA(&m_cf) ? IDOK : IDCANCEL;
}
