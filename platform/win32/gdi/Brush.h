#pragma once
// Brushes and the fills that use them.
#include "platform/win32/Types.h"

enum : UINT {
    BS_SOLID = 0,
    BS_NULL = 1,
    BS_HOLLOW = BS_NULL,
    BS_PATTERN = 3,
};

// Ternary raster operations of PatBlt and the blits.
enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062,
};

struct LOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    UINT_PTR lbHatch;
};

HBRUSH CreateSolidBrush(COLORREF color);

// Fills with the brush, leaving out the right and bottom edges; the brush may
// also be a system colour index + 1 (COLOR_WINDOW + 1 ...).
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A one-pixel frame inside the rectangle, drawn with the brush.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL InvertRect(HDC hdc, const RECT* rect);
// The DC's brush through a raster operation (PATCOPY, PATINVERT, DSTINVERT,
// BLACKNESS, WHITENESS ...); width and height may be negative.
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
