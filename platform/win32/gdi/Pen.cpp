/*
 * Creates pens and draws lines, polylines and rectangles with the pen and brush selected in a
 * device context. The drawing calls convert logical points to surface coordinates and pass them to
 * a line drawer, which steps pixel by pixel, asks the dash state whether each pixel is on, and
 * paints through a Painter that applies clip and raster operation. Segments leave out their end
 * point, so joined segments do not paint the joint twice. One drawer serves a whole figure, which
 * lets the dashes run on around corners.
 */
#include "platform/win32/gdi/Pen.h"

#include <cstdlib>
#include <utility>

#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"

namespace platform::win32::gdi {
namespace {

// Dash lengths in pixels of one-pixel pens: on, off, on, off ...
struct DashPattern {
    // The number of lengths in use, always even so that on and off keep alternating when the
    // pattern wraps.
    int count;
    int lengths[6];
};
// Indexed by style - PS_DASH, so the order has to follow the PS_* values.
const DashPattern kDashes[] = {
    {2, {18, 6}},               // PS_DASH
    {2, {3, 3}},                // PS_DOT
    {4, {9, 6, 3, 6}},          // PS_DASHDOT
    {6, {9, 3, 3, 3, 3, 3}},    // PS_DASHDOTDOT
};

// Walks the dash pattern pixel by pixel; carries over from one segment of a
// figure to the next.
class Dasher {
public:
    explicit Dasher(UINT style) {
        // Solid, null and inside-frame styles fall outside the range and keep a null pattern,
        // which makes every pixel on.
        if (style >= PS_DASH && style <= PS_DASHDOTDOT) pattern_ = &kDashes[style - PS_DASH];
    }
    // True when the next pixel is "on"; advances.
    bool Next() {
        if (!pattern_) return true;
        // Even entries are on and odd ones off. The state is read before advancing: for PS_DOT,
        // calls 1 to 3 return true, the third moves to entry 1, and calls 4 to 6 return false.
        const bool on = (index_ % 2) == 0;
        if (++run_ >= pattern_->lengths[index_]) {
            run_ = 0;
            index_ = (index_ + 1) % pattern_->count;
        }
        return on;
    }

private:
    const DashPattern* pattern_ = nullptr;
    int index_ = 0;
    int run_ = 0;
};

// Keeps references to the context and the pen, so both must outlive it. Its Painter fixes the clip
// at construction; create the drawer after any change to the clip.
class LineDrawer {
public:
    LineDrawer(DC& dc, const Pen& pen)
        : dc_(dc), pen_(pen), painter_(dc), dasher_(pen.style), width_(pen.width > 1 ? pen.width : 1) {}

    bool Visible() const { return pen_.style != PS_NULL && painter_.Ready(); }

    // Surface coordinates; the end point is left out.
    void Line(int x0, int y0, int x1, int y1) {
        // Integer Bresenham: the longer axis advances on every step and err decides when the other
        // follows. From (0,0) to (4,2), err starts at 0 and the pixels are (0,0), (1,0), (2,1),
        // (3,1). Equal end points draw nothing.
        const int dx = std::abs(x1 - x0), dy = std::abs(y1 - y0);
        const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
        int x = x0, y = y0;
        if (dx >= dy) {
            int err = 2 * dy - dx;
            for (int i = 0; i < dx; i++) {
                Pixel(x, y);
                if (err > 0) {
                    y += sy;
                    err -= 2 * dx;
                }
                err += 2 * dy;
                x += sx;
            }
        } else {
            int err = 2 * dx - dy;
            for (int i = 0; i < dy; i++) {
                Pixel(x, y);
                if (err > 0) {
                    x += sx;
                    err -= 2 * dy;
                }
                err += 2 * dx;
                y += sy;
            }
        }
    }

private:
    void Pixel(int x, int y) {
        COLORREF color = pen_.color;
        // Next is called for every pixel, even one the clip will reject, so clipping does not
        // shift the dashes.
        if (!dasher_.Next()) {
            if (dc_.state.bkMode != OPAQUE) return;
            color = dc_.state.bkColor;
        }
        if (width_ == 1) {
            painter_.Plot(x, y, color, dc_.state.rop2);
            return;
        }
        // A wide pen stamps a square at each step: width 3 covers x - 1 to x + 1, and width 4
        // covers x - 2 to x + 1.
        const int half = width_ / 2;
        painter_.Fill({x - half, y - half, width_, width_}, color, dc_.state.rop2);
    }

    DC& dc_;
    const Pen& pen_;
    Painter painter_;
    Dasher dasher_;
    int width_;
};

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

HPEN CreatePen(int style, int width, COLORREF color) {
    // The check is done on the signed value, so a negative style is refused before the cast to
    // UINT.
    if (style < static_cast<int>(PS_SOLID) || style > static_cast<int>(PS_INSIDEFRAME)) return nullptr;
    auto pen = std::make_shared<Pen>();
    pen->style = static_cast<UINT>(style);
    pen->width = width < 1 ? 1 : width;
    // Keeps the three colour bytes and drops the top byte.
    pen->color = color & 0xFFFFFF;
    return Add<HPEN>(pen);
}

BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (old) *old = dc->state.position;
    // The position is stored in logical coordinates and converted when a line is drawn, so a later
    // change of origin affects it.
    dc->state.position = POINT{x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* position) {
    auto dc = FindDC(hdc);
    if (!dc || !position) return FALSE;
    *position = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    LineDrawer drawer(*dc, *dc->state.pen);
    const POINT from = dc->state.position;
    if (drawer.Visible())
        drawer.Line(dc->SurfaceX(from.x), dc->SurfaceY(from.y), dc->SurfaceX(x), dc->SurfaceY(y));
    // The position moves even when the pen is invisible, so the next LineTo starts from the right
    // place.
    dc->state.position = POINT{x, y};
    return TRUE;
}

// Neither reads nor moves the current position. The last point is not drawn.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
    auto dc = FindDC(hdc);
    if (!dc || !points || count < 2) return FALSE;
    LineDrawer drawer(*dc, *dc->state.pen);
    if (!drawer.Visible()) return TRUE;
    for (int i = 1; i < count; i++)
        drawer.Line(dc->SurfaceX(points[i - 1].x), dc->SurfaceY(points[i - 1].y),
                    dc->SurfaceX(points[i].x), dc->SurfaceY(points[i].y));
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
    const Pen& pen = *dc->state.pen;
    const bool outlined = pen.style != PS_NULL;
    // Without a pen the fill takes the whole rectangle less its right and
    // bottom edges; with one, the inside of the outline.
    const int inset = outlined ? 1 : 0;
    const Brush& brush = *dc->state.brush;
    // With left 0, right 10 and a pen, the fill starts at 1 and is 8 wide, columns 1 to 8, between
    // the frame at 0 and 9. Sizes that leave no inside skip the fill.
    if (brush.style != BS_NULL && right - left - inset - 1 > 0 && bottom - top - inset - 1 > 0) {
        Painter painter(*dc);
        painter.FillBrush({dc->SurfaceX(left + inset), dc->SurfaceY(top + inset),
                           right - left - inset - 1, bottom - top - inset - 1},
                          BrushSource(*dc, brush), dc->state.rop2);
    }
    if (!outlined || right - left < 1 || bottom - top < 1) return TRUE;
    LineDrawer drawer(*dc, pen);
    const int l = dc->SurfaceX(left), t = dc->SurfaceY(top);
    const int r = dc->SurfaceX(right - 1), b = dc->SurfaceY(bottom - 1);
    // Going round a one-pixel-high shape would cross the same pixels twice, and an XOR operation
    // would erase them again. One line is drawn instead, with r + 1 as its end because the end
    // point is left out.
    if (b == t) {  // a single row or column
        drawer.Line(l, t, r + 1, t);
        return TRUE;
    }
    if (r == l) {
        drawer.Line(l, t, l, b + 1);
        return TRUE;
    }
    // The four sides form a closed loop in which each starts at the corner the previous one left
    // out, so a one-pixel pen touches every frame pixel once. A 4 x 3 frame takes 2 + 3 + 2 + 3 =
    // 10 pixels.
    drawer.Line(l, t, l, b);
    drawer.Line(l, b, r, b);
    drawer.Line(r, b, r, t);
    drawer.Line(r, t, l, t);
    return TRUE;
}
