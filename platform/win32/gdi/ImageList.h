#pragma once
// Image lists: equally sized images kept in one strip, drawn by index.
#include "platform/win32/Types.h"

struct _IMAGELIST;
using HIMAGELIST = _IMAGELIST*;

enum : UINT {
    ILC_MASK = 0x0001,
    ILC_COLOR = 0x0000,
    ILC_COLOR24 = 0x0018,
    ILC_COLOR32 = 0x0020,
};

enum : UINT {
    ILD_NORMAL = 0x0000,
    ILD_TRANSPARENT = 0x0001,
};

constexpr COLORREF CLR_NONE = 0xFFFFFFFF;

// Images of cx x cy; `flags` with ILC_MASK keeps a transparency mask.
HIMAGELIST ImageList_Create(int cx, int cy, UINT flags, int initial, int grow);
BOOL ImageList_Destroy(HIMAGELIST list);
// Cuts the bitmap into images of the list's width and appends them; a mask
// bitmap's set (white) pixels are transparent. Answers the first new index,
// or -1.
int ImageList_Add(HIMAGELIST list, HBITMAP image, HBITMAP mask);
// The same, with every pixel of the colour transparent.
int ImageList_AddMasked(HIMAGELIST list, HBITMAP image, COLORREF mask);
int ImageList_GetImageCount(HIMAGELIST list);
BOOL ImageList_Draw(HIMAGELIST list, int index, HDC hdc, int x, int y, UINT style);
