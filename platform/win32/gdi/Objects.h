#pragma once
// GDI objects in general: stock objects, selecting, deleting, describing.
#include "platform/win32/Types.h"

enum : int {
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    OEM_FIXED_FONT = 10,
    ANSI_FIXED_FONT = 11,
    ANSI_VAR_FONT = 12,
    SYSTEM_FONT = 13,
    DEVICE_DEFAULT_FONT = 14,
    SYSTEM_FIXED_FONT = 16,
    DEFAULT_GUI_FONT = 17,
};

enum : DWORD {
    OBJ_PEN = 1,
    OBJ_BRUSH = 2,
    OBJ_DC = 3,
    OBJ_FONT = 6,
    OBJ_BITMAP = 7,
    OBJ_REGION = 8,
    OBJ_MEMDC = 10,
};

// Null for an index that names no stock object.
HGDIOBJ GetStockObject(int index);
// Harmless on a stock object (TRUE) and on a deleted or unknown handle (FALSE).
// An object still selected into a device context stays alive there until the
// context lets it go.
BOOL DeleteObject(HGDIOBJ object);
// 0 for a handle that is not a live GDI object.
DWORD GetObjectType(HGDIOBJ object);
// Copies the object's description (LOGPEN, LOGBRUSH, LOGFONTA, BITMAP) into
// the buffer; with a null buffer, the size needed. 0 on failure.
int GetObject(HGDIOBJ object, int size, void* buffer);
// Selects a pen, brush, font or bitmap and returns the one it replaces; for a
// region, the clip region becomes a copy and the answer is its complexity
// (cast to a handle). Null on failure.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);

// Overloads that keep the handle's own type, as the windows header's macros do.
inline HPEN SelectObject(HDC hdc, HPEN pen) {
    return reinterpret_cast<HPEN>(SelectObject(hdc, reinterpret_cast<HGDIOBJ>(pen)));
}
inline HBRUSH SelectObject(HDC hdc, HBRUSH brush) {
    return reinterpret_cast<HBRUSH>(SelectObject(hdc, reinterpret_cast<HGDIOBJ>(brush)));
}
inline HFONT SelectObject(HDC hdc, HFONT font) {
    return reinterpret_cast<HFONT>(SelectObject(hdc, reinterpret_cast<HGDIOBJ>(font)));
}
inline HBITMAP SelectObject(HDC hdc, HBITMAP bitmap) {
    return reinterpret_cast<HBITMAP>(SelectObject(hdc, reinterpret_cast<HGDIOBJ>(bitmap)));
}
inline HGDIOBJ SelectObject(HDC hdc, HRGN region) {
    return SelectObject(hdc, reinterpret_cast<HGDIOBJ>(region));
}
template <typename H>
BOOL DeleteObject(H object) {
    return DeleteObject(reinterpret_cast<HGDIOBJ>(object));
}
template <typename H>
DWORD GetObjectType(H object) {
    return GetObjectType(reinterpret_cast<HGDIOBJ>(object));
}
template <typename H>
int GetObject(H object, int size, void* buffer) {
    return GetObject(reinterpret_cast<HGDIOBJ>(object), size, buffer);
}
