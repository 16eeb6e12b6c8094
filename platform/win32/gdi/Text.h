#pragma once
// Text output and measuring with the DC's font and colours. Text is in the
// process ANSI code page.
#include "platform/win32/Types.h"
#include "platform/win32/gdi/Font.h"

enum : UINT {
    DT_TOP = 0x0000,
    DT_LEFT = 0x0000,
    DT_CENTER = 0x0001,
    DT_RIGHT = 0x0002,
    DT_VCENTER = 0x0004,
    DT_BOTTOM = 0x0008,
    DT_WORDBREAK = 0x0010,
    DT_SINGLELINE = 0x0020,
    DT_NOCLIP = 0x0100,
    DT_CALCRECT = 0x0400,
    DT_NOPREFIX = 0x0800,
    DT_END_ELLIPSIS = 0x8000,
    DT_HIDEPREFIX = 0x00100000,
};

enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24,
};

enum : UINT {
    ETO_OPAQUE = 0x0002,
    ETO_CLIPPED = 0x0004,
};

// Lines broken at "\n" (and "\r\n"), or at spaces with DT_WORDBREAK; "&x"
// underlines x and "&&" shows "&" unless DT_NOPREFIX. Answers the height of
// the text; with DT_CALCRECT only measures and sets the rectangle's right and
// bottom. A count of -1 means up to the terminating zero.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format);
BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count);
// ETO_OPAQUE fills the rectangle with the bk colour first (with no text, that
// is all it does); ETO_CLIPPED keeps the text inside it. Per-character
// advances are not taken: the font's own are used.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT* advances);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size);
// Also the extent of every leading part: dx[i] is the width of the first i + 1
// characters (each byte of a multi-byte character gets its character's), and
// fit the number of characters within maxExtent. fit and dx may be null.
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size);
BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* metrics);
