#pragma once
// Device contexts: where drawing goes, in which coordinates, clipped to what,
// with which colours. A window's context comes from the window layer (GetDC,
// BeginPaint); memory contexts from CreateCompatibleDC.
#include "platform/win32/Types.h"

enum : int {
    // GetDeviceCaps
    BITSPIXEL = 12,
    PLANES = 14,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
};

enum : int {
    TRANSPARENT = 1,
    OPAQUE = 2,
};

enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16,
};

constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// A memory context compatible with the given one (or with the screen for
// null); it starts with a 1 x 1 monochrome bitmap selected.
HDC CreateCompatibleDC(HDC hdc);
// Harmless on an unknown or already deleted handle (FALSE).
BOOL DeleteDC(HDC hdc);
// SaveDC answers the new depth (>= 1); RestoreDC takes a depth or -n for the
// n-th last save.
int SaveDC(HDC hdc);
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);

// Logical (x, y) shows at device (x - window origin + viewport origin).
BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL GetWindowOrgEx(HDC hdc, POINT* origin);
BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old);
BOOL GetViewportOrgEx(HDC hdc, POINT* origin);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, POINT* old);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, POINT* old);

// Clipping. Rectangles are logical; regions are in device coordinates. Each
// answers the complexity of the resulting clip (or ERROR).
int GetClipBox(HDC hdc, RECT* box);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
// A copy of the region becomes the clip region; null removes it.
int SelectClipRgn(HDC hdc, HRGN region);

COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, POINT* old);

// CLR_INVALID outside the surface or the clip.
COLORREF GetPixel(HDC hdc, int x, int y);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
