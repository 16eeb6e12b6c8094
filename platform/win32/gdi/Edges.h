#pragma once
// Three-dimensional edges and focus rectangles in the classic look.
#include "platform/win32/Types.h"

enum : UINT {
    BDR_RAISEDOUTER = 0x0001,
    BDR_SUNKENOUTER = 0x0002,
    BDR_RAISEDINNER = 0x0004,
    BDR_SUNKENINNER = 0x0008,
    BDR_OUTER = 0x0003,
    BDR_INNER = 0x000C,
    EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER,
    EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER,
    EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER,
    EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER,
};

enum : UINT {
    BF_LEFT = 0x0001,
    BF_TOP = 0x0002,
    BF_RIGHT = 0x0004,
    BF_BOTTOM = 0x0008,
    BF_TOPLEFT = BF_TOP | BF_LEFT,
    BF_TOPRIGHT = BF_TOP | BF_RIGHT,
    BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT,
    BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT,
    BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM,
    BF_MIDDLE = 0x0800,
    BF_SOFT = 0x1000,
    BF_ADJUST = 0x2000,
    BF_FLAT = 0x4000,
    BF_MONO = 0x8000,
};

// An outer and an inner one-pixel edge in system colours on the chosen sides
// (BF_FLAT and BF_MONO: one colour per ring); BF_MIDDLE fills the inside with
// the button face colour (the window colour for BF_MONO), BF_ADJUST moves the
// rectangle inside the edges.
BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags);
// Inverts every other pixel of a one-pixel frame; drawing it twice removes it.
// Which pixels: the DC's text and bk colours over a 50 % pattern, as a
// pattern-invert block transfer has them (black leaves, white inverts).
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
