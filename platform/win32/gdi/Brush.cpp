/*
 * Turns brush handles into brush objects and fills rectangles with them. The public fills work out
 * their rectangles and meet in PatBltWith, which converts to surface coordinates and paints a
 * solid copy directly or runs a raster operation per pattern; the block transfers use it too when
 * they need no source.
 */
#include "platform/win32/gdi/Brush.h"

#include <algorithm>

#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"
#include "platform/win32/gdi/SysColor.h"

namespace platform::win32::gdi {

// A brush handle, or a system colour index + 1 as the window class brushes and
// FillRect accept.
std::shared_ptr<Brush> BrushOf(HBRUSH handle) {
    // The low values 1 to COLOR_MENUBAR + 1 are read as system colours, so a real brush handle
    // must lie above them. The value 1 means colour index 0, which leaves 0 free for a null
    // handle.
    const auto value = reinterpret_cast<std::uintptr_t>(handle);
    if (value >= 1 && value <= COLOR_MENUBAR + 1) handle = GetSysColorBrush(static_cast<int>(value) - 1);
    return Find<Brush>(handle);
}

// The brush may be null when the operation doesn't read the pattern; an empty brush then stands in
// for it.
bool PatBltWith(DC& dc, const Brush* brush, int x, int y, int width, int height, DWORD rop) {
    // Negative extents reach back from the pixel past (x, y): the block ends at
    // x itself.
    if (width < 0) x += width + 1, width = -width;
    // With y = 10 and height = -3 the block starts at 10 - 3 + 1 = 8 and covers rows 8, 9 and 10.
    // The start must move before the sign is turned.
    if (height < 0) y += height + 1, height = -height;
    const cairo_rectangle_int_t area{dc.SurfaceX(x), dc.SurfaceY(y), width, height};
    Painter painter(dc);
    const BYTE code = static_cast<BYTE>(rop >> 16);
    if (brush && brush->style == BS_SOLID && code == 0xF0) {
        painter.Fill(area, brush->color, R2_COPYPEN);
        return true;
    }
    Brush none;
    none.style = BS_NULL;
    painter.PatBlt(area, BrushSource(dc, brush ? *brush : none), code);
    return true;
}

}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
    auto brush = std::make_shared<Brush>();
    brush->style = BS_SOLID;
    // Drops the high byte, leaving just the three colour channels.
    brush->color = color & 0xFFFFFF;
    return Add<HBRUSH>(brush);
}

// An empty brush reports success without painting. A rectangle with right before left isn't
// refused but passed on as a negative extent, unlike in FrameRect.
int FillRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    auto dc = FindDC(hdc);
    auto brush = BrushOf(handle);
    if (!dc || !rect || !brush) return 0;
    if (brush->style == BS_NULL) return 1;
    PatBltWith(*dc, brush.get(), rect->left, rect->top, rect->right - rect->left,
               rect->bottom - rect->top, PATCOPY);
    return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH handle) {
    auto dc = FindDC(hdc);
    auto brush = BrushOf(handle);
    if (!dc || !rect || !brush) return 0;
    const RECT& r = *rect;
    if (r.right <= r.left || r.bottom <= r.top) return 0;
    if (brush->style == BS_NULL) return 1;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Four strips one pixel thick: for (0, 0, 10, 5) the right one is column 9 and the bottom one
    // row 4. The corners are painted twice, which is harmless for a copy but would undo itself
    // with an inverting operation.
    PatBltWith(*dc, brush.get(), r.left, r.top, 1, h, PATCOPY);
    PatBltWith(*dc, brush.get(), r.right - 1, r.top, 1, h, PATCOPY);
    PatBltWith(*dc, brush.get(), r.left, r.top, w, 1, PATCOPY);
    PatBltWith(*dc, brush.get(), r.left, r.bottom - 1, w, 1, PATCOPY);
    return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
    auto dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    // DSTINVERT reads only the target, so no brush is needed.
    return PatBltWith(*dc, nullptr, rect->left, rect->top, rect->right - rect->left,
                      rect->bottom - rect->top, DSTINVERT);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    return PatBltWith(*dc, dc->state.brush.get(), x, y, width, height, rop);
}
