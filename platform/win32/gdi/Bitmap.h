#pragma once
// Bitmaps and the block transfers between device contexts.
#include "platform/win32/Types.h"

struct BITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
};

// Monochrome (1 plane, 1 bit) or 32-bit colour. Monochrome bits are rows of
// 16-bit-aligned bytes, the high bit leftmost, 1 = white.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
// A colour bitmap, or a monochrome one when the DC is a memory context that
// holds a monochrome bitmap (as a new memory context does).
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);

// Raster operations from Brush.h (SRCCOPY ...). Between monochrome and colour:
// monochrome 0 bits become the target's text colour and 1 bits its bk
// colour; a colour source becomes 1 where it equals the source's bk colour.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop);
BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop);
