#pragma once
// Regions: sets of rectangles in device coordinates.
#include "platform/win32/Types.h"

enum : int {
    ERROR = 0,  // also the answer of the region and clip calls on failure
    NULLREGION = 1,
    SIMPLEREGION = 2,
    COMPLEXREGION = 3,
};

enum : int {
    RGN_AND = 1,
    RGN_OR = 2,
    RGN_XOR = 3,
    RGN_DIFF = 4,
    RGN_COPY = 5,
};

// Corners given in either order; a rectangle without area gives an empty region.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The rectangle (left, top) to (right - 1, bottom - 1) with corners cut along
// ellipses of the given size, one rectangle per scan line of the corners.
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth,
                        int ellipseHeight);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
// The target must exist already; it may be one of the sources.
int CombineRgn(HRGN target, HRGN source1, HRGN source2, int mode);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, RECT* box);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
