#pragma once
// Icons, cursors and bitmaps from a module's own resources (the program or a
// library file, found from any address inside it; a null module is the
// program), and icons drawn into a device context.
#include "platform/win32/Types.h"

enum : UINT {
    DI_MASK = 0x0001,
    DI_IMAGE = 0x0002,
    DI_NORMAL = 0x0003,
};

// The group icon of that name or number, in the size nearest 32 x 32 (exact
// sizes first); null when the module has none.
HICON LoadIconA(HINSTANCE module, LPCSTR name);
// A bitmap resource as a colour bitmap; null when the module has none.
HBITMAP LoadBitmapA(HINSTANCE module, LPCSTR name);
inline HICON LoadIcon(HINSTANCE module, LPCSTR name) { return LoadIconA(module, name); }
inline HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) { return LoadBitmapA(module, name); }
// Draws the icon scaled to width x height (0 = its own size); the step and the
// flicker-free brush are not used. Transparent parts leave the target alone.
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH brush,
                UINT flags);
BOOL DestroyIcon(HICON icon);

namespace platform::win32::gdi {

// A group cursor from a module's resources with its hot spot, for the window
// layer's LoadCursor; null when there is none. Destroyed with DestroyIcon.
HCURSOR LoadCursorResource(HINSTANCE module, LPCSTR name);
// The size and hot spot of an icon or cursor; false for an unknown handle.
bool IconInfo(HICON icon, SIZE* size, POINT* hotSpot);

}  // namespace platform::win32::gdi
