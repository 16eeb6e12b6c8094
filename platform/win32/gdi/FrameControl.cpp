#include "platform/win32/gdi/FrameControl.h"

#include <algorithm>
#include <cmath>

#include "platform/win32/gdi/Brush.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"
#include "platform/win32/gdi/SysColor.h"

namespace platform::win32::gdi {
namespace {

// The largest square centred in the rectangle; answers its side.
int SquareIn(const RECT& r, RECT& square) {
    const int w = r.right - r.left, h = r.bottom - r.top;
    const int side = w < h ? w : h;
    square = r;
    if (w < h) {
        square.top += (h - w) / 2;
        square.bottom = square.top + side;
    } else if (w > h) {
        square.left += (w - h) / 2;
        square.right = square.left + side;
    }
    return side;
}

void Fill(HDC hdc, int left, int top, int right, int bottom, int color) {
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(color));
}

void CheckBox(HDC hdc, const RECT& rect, UINT state) {
    RECT box;
    SquareIn(rect, box);
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(hdc, &box,
             GetSysColorBrush(state & (DFCS_INACTIVE | DFCS_PUSHED) ? COLOR_BTNFACE : COLOR_WINDOW));
    if (!(state & DFCS_CHECKED)) return;
    // The classic check: seven columns three pixels tall, down then up.
    const int color = state & DFCS_INACTIVE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
    int left = box.left, top = box.top + 2;
    for (int k = 0; k < 7; k++) {
        left++;
        top += k < 3 ? 1 : -1;
        Fill(hdc, left, top, left + 1, top + 3, color);
    }
}

// Pixels of the radio button by their distance from the centre: two rings lit
// from the bottom right and shaded at the top left, the well, the dot.
void RadioButton(DC& dc, const RECT& rect, UINT state) {
    RECT square;
    const int side = SquareIn(rect, square);
    if (side <= 0) return;
    const double c = side / 2.0;  // centre, in pixels from the square's corner
    const double outer = side * 7.0 / 16, ring = outer - std::max(1, side / 12);
    const double inner = ring - std::max(1, side / 12), dot = side / 8.0 + 0.1;
    const bool disabled = state & (DFCS_INACTIVE | DFCS_PUSHED);
    Painter painter(dc);
    for (int y = 0; y < side; y++) {
        for (int x = 0; x < side; x++) {
            const double dx = x + 0.5 - c, dy = y + 0.5 - c;
            const double d = std::sqrt(dx * dx + dy * dy);
            const bool lowerRight = dx + dy > 0;
            int color = -1;
            if ((state & DFCS_CHECKED) && d <= dot)
                color = state & DFCS_INACTIVE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
            else if (d <= inner + 0.5)
                color = disabled ? COLOR_BTNFACE : COLOR_WINDOW;
            else if (d <= ring + 0.5)
                color = lowerRight ? COLOR_3DLIGHT : COLOR_3DDKSHADOW;
            else if (d <= outer + 0.5)
                color = lowerRight ? COLOR_BTNHIGHLIGHT : COLOR_BTNSHADOW;
            if (color < 0) continue;
            painter.Plot(dc.SurfaceX(square.left + x), dc.SurfaceY(square.top + y), GetSysColor(color),
                         R2_COPYPEN);
        }
    }
}

void PushButton(HDC hdc, RECT& rect, UINT state) {
    const UINT edge = state & (DFCS_PUSHED | DFCS_CHECKED) ? EDGE_SUNKEN : EDGE_RAISED;
    DrawEdge(hdc, &rect, edge, BF_MIDDLE | BF_RECT | BF_SOFT);
}

// The combo box's button: a raised button (sunken when pushed) with a
// downward triangle, embossed when inactive.
void ComboButton(HDC hdc, RECT& rect, UINT state) {
    if (state & DFCS_PUSHED) PushButton(hdc, rect, state);
    else DrawEdge(hdc, &rect, EDGE_RAISED, BF_MIDDLE | BF_RECT);
    RECT square;
    const int side = SquareIn(rect, square);
    const int height = std::max(1, (side + 2) / 4), width = 2 * height - 1;
    int left = square.left + (side - width) / 2, top = square.top + (side - height) / 2;
    if (state & DFCS_PUSHED) left++, top++;
    auto triangle = [&](int x, int y, int color) {
        for (int row = 0; row < height; row++) Fill(hdc, x + row, y + row, x + width - row, y + row + 1, color);
    };
    if (state & DFCS_INACTIVE) {
        triangle(left + 1, top + 1, COLOR_BTNHIGHLIGHT);
        triangle(left, top, COLOR_BTNSHADOW);
    } else {
        triangle(left, top, COLOR_BTNTEXT);
    }
}

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state) {
    auto dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    const UINT kind = state & 0xFF;
    if (type == DFC_BUTTON) {
        if (kind == DFCS_BUTTONCHECK) CheckBox(hdc, *rect, state);
        else if (kind == DFCS_BUTTONRADIO) RadioButton(*dc, *rect, state);
        else if (kind == DFCS_BUTTONPUSH) PushButton(hdc, *rect, state);
        else return FALSE;
        return TRUE;
    }
    if (type == DFC_SCROLL && kind == DFCS_SCROLLCOMBOBOX) {
        ComboButton(hdc, *rect, state);
        return TRUE;
    }
    return FALSE;
}
