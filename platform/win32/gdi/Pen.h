#pragma once
// Pens and the lines and outlines drawn with them.
#include "platform/win32/Types.h"

enum : UINT {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
};

struct LOGPEN {
    UINT lopnStyle;
    POINT lopnWidth;  // x is the width
    COLORREF lopnColor;
};

// Width 0 or 1 is a one-pixel pen; a dashed or dotted pen paints its gaps in
// the bk colour when the bk mode is OPAQUE.
HPEN CreatePen(int style, int width, COLORREF color);

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old);
BOOL GetCurrentPositionEx(HDC hdc, POINT* position);
// From the current position to (x, y), which is not drawn and becomes the
// current position.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* points, int count);
// Outlined with the pen and filled with the brush; right and bottom are
// outside, so a one-pixel pen draws the frame on left .. right - 1.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
