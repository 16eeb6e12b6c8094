#pragma once
// The common dialogs: choosing a file to open or save, a colour, a font.
// They go to the answerer (platform/win32/Answerer.h): a script in tests, a
// cancel with a line on stderr in batch runs, the display's dialogs later.
#include "platform/win32/Types.h"
#include "platform/win32/gdi/Font.h"

enum : DWORD {
    OFN_READONLY = 0x00000001,
    OFN_OVERWRITEPROMPT = 0x00000002,
    OFN_HIDEREADONLY = 0x00000004,
    OFN_NOCHANGEDIR = 0x00000008,
    OFN_PATHMUSTEXIST = 0x00000800,
    OFN_FILEMUSTEXIST = 0x00001000,
    OFN_CREATEPROMPT = 0x00002000,
    OFN_EXPLORER = 0x00080000,
};

struct OPENFILENAMEA {
    DWORD lStructSize;
    HWND hwndOwner;
    HINSTANCE hInstance;
    LPCSTR lpstrFilter;  // pairs of NUL-ended texts, ended by an empty one
    LPSTR lpstrCustomFilter;
    DWORD nMaxCustFilter;
    DWORD nFilterIndex;
    LPSTR lpstrFile;     // in: the initial name; out: the chosen path
    DWORD nMaxFile;
    LPSTR lpstrFileTitle;
    DWORD nMaxFileTitle;
    LPCSTR lpstrInitialDir;
    LPCSTR lpstrTitle;
    DWORD Flags;
    WORD nFileOffset;
    WORD nFileExtension;
    LPCSTR lpstrDefExt;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
using OPENFILENAME = OPENFILENAMEA;

enum : DWORD {
    CC_RGBINIT = 0x00000001,
    CC_FULLOPEN = 0x00000002,
    CC_PREVENTFULLOPEN = 0x00000004,
    CC_ANYCOLOR = 0x00000100,
};

struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
};
using CHOOSECOLOR = CHOOSECOLORA;

enum : DWORD {
    CF_SCREENFONTS = 0x00000001,
    CF_INITTOLOGFONTSTRUCT = 0x00000040,
    CF_EFFECTS = 0x00000100,
    CF_FORCEFONTEXIST = 0x00010000,
};

struct CHOOSEFONTA {
    DWORD lStructSize;
    HWND hwndOwner;
    HDC hDC;
    LOGFONTA* lpLogFont;
    INT iPointSize;  // tenths of a point
    DWORD Flags;
    COLORREF rgbColors;
    LPARAM lCustData;
    void* lpfnHook;
    LPCSTR lpTemplateName;
    HINSTANCE hInstance;
    LPSTR lpszStyle;
    WORD nFontType;
    INT nSizeMin;
    INT nSizeMax;
};
using CHOOSEFONT = CHOOSEFONTA;

enum : DWORD {
    CDERR_STRUCTSIZE = 0x0001,
    FNERR_BUFFERTOOSMALL = 0x3003,
};

// FALSE when cancelled (or refused: CommDlgExtendedError says why).
BOOL GetOpenFileNameA(OPENFILENAMEA* dialog);
BOOL GetSaveFileNameA(OPENFILENAMEA* dialog);
BOOL ChooseColorA(CHOOSECOLORA* dialog);
BOOL ChooseFontA(CHOOSEFONTA* dialog);
inline BOOL GetOpenFileName(OPENFILENAMEA* dialog) { return GetOpenFileNameA(dialog); }
inline BOOL GetSaveFileName(OPENFILENAMEA* dialog) { return GetSaveFileNameA(dialog); }
inline BOOL ChooseColor(CHOOSECOLORA* dialog) { return ChooseColorA(dialog); }
inline BOOL ChooseFont(CHOOSEFONTA* dialog) { return ChooseFontA(dialog); }
// 0 after a cancel; a CDERR_/FNERR_ code after a refusal.
DWORD CommDlgExtendedError();
