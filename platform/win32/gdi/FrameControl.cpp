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
    DrawEdge(hdc, &box, EDGE_SUNKEN, BF_RECT | BF_ADJUST | (state & DFCS_FLAT ? UINT(BF_FLAT) : 0u));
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

// The classic radio button, 12 pixels square: a ring shaded at the top left
// (s shadow, d dark shadow) and lit at the bottom right (l light, h highlight),
// the well (w) and the dot (o).
constexpr const char* kRadio[12] = {
    "....ssss....", "..ssddddss..", ".ssdwwwwdlh.", ".sdwwwwwwlh.", "sdwwwwwwwwlh", "sdwwwwwwwwlh",
    "sdwwwwwwwwlh", "sdwwwwwwwwlh", ".sdwwwwwwlh.", ".hhlwwwwlhh.", "..hhllllhh..", "....hhhh....",
};
constexpr const char* kRadioDot[12] = {
    "", "", "", "", ".....oo.....", "....oooo....", "....oooo....", ".....oo.....", "", "", "", "",
};

void RadioButton(DC& dc, const RECT& rect, UINT state) {
    RECT square;
    const int side = SquareIn(rect, square);
    if (side < 12) return;
    const int left = square.left + (side - 11) / 2, top = square.top + (side - 11) / 2;
    const bool grey = state & (DFCS_INACTIVE | DFCS_PUSHED);
    Painter painter(dc);
    for (int y = 0; y < 12; y++) {
        for (int x = 0; x < 12; x++) {
            char c = kRadio[y][x];
            if ((state & DFCS_CHECKED) && kRadioDot[y][0] && kRadioDot[y][x] == 'o') c = 'o';
            int color = -1;
            switch (c) {
                case 's': color = COLOR_BTNSHADOW; break;
                case 'd': color = COLOR_3DDKSHADOW; break;
                case 'l': color = COLOR_3DLIGHT; break;
                case 'h': color = COLOR_BTNHIGHLIGHT; break;
                case 'w': color = grey ? COLOR_BTNFACE : COLOR_WINDOW; break;
                case 'o': color = state & DFCS_INACTIVE ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT; break;
                default: break;
            }
            if (color >= 0)
                painter.Plot(dc.SurfaceX(left + x), dc.SurfaceY(top + y), GetSysColor(color), R2_COPYPEN);
        }
    }
}

void PushButton(HDC hdc, RECT& rect, UINT state) {
    const UINT edge = state & (DFCS_PUSHED | DFCS_CHECKED | DFCS_FLAT) ? EDGE_SUNKEN : EDGE_RAISED;
    const UINT flat = state & DFCS_FLAT ? UINT(BF_FLAT) : 0u;
    if (!(state & DFCS_CHECKED)) {
        DrawEdge(hdc, &rect, edge, BF_MIDDLE | BF_RECT | BF_SOFT | flat);
        return;
    }
    // Checked (a latched button): the face in a 50 % dither of face and highlight.
    RECT face = rect;
    DrawEdge(hdc, &face, edge, BF_RECT | BF_SOFT | BF_ADJUST | flat);
    auto dc = FindDC(hdc);
    Painter painter(*dc);
    for (int y = face.top; y < face.bottom; y++)
        for (int x = face.left; x < face.right; x++)
            painter.Plot(dc->SurfaceX(x), dc->SurfaceY(y),
                         GetSysColor((x + y) % 2 ? COLOR_BTNHIGHLIGHT : COLOR_BTNFACE), R2_COPYPEN);
}

// A scroll arrow or the combo box's button: a raised button (the soft push
// button look once any state is given) with a triangle 7 wide and 4 high in a
// 16-pixel square, one pixel down and right when pushed, embossed when inactive.
void ScrollButton(HDC hdc, RECT& rect, UINT state) {
    if (state & (DFCS_PUSHED | DFCS_INACTIVE | DFCS_FLAT | DFCS_CHECKED)) PushButton(hdc, rect, state);
    else DrawEdge(hdc, &rect, EDGE_RAISED, BF_MIDDLE | BF_RECT);
    RECT square;
    const int side = SquareIn(rect, square);
    const int depth = std::max(1, (side + 2) / 4), breadth = 2 * depth - 1;
    const UINT direction = (state & 0xFF) == DFCS_SCROLLCOMBOBOX ? DFCS_SCROLLDOWN : state & 0xFF;
    const bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    // Up and left arrows sit one pixel nearer the corner than down and right.
    const int lead = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT ? 1 : 0;
    int across = (side - breadth) / 2, along = (side - depth) / 2 - lead;
    if (state & DFCS_PUSHED) across++, along++;
    auto triangle = [&](int shift, int color) {
        for (int i = 0; i < depth; i++) {
            // Row i of the triangle counted from its base.
            const int base = (direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT) ? depth - 1 - i : i;
            const int from = across + i, to = across + breadth - i;
            if (vertical)
                Fill(hdc, square.left + from + shift, square.top + along + base + shift,
                     square.left + to + shift, square.top + along + base + 1 + shift, color);
            else
                Fill(hdc, square.left + along + base + shift, square.top + from + shift,
                     square.left + along + base + 1 + shift, square.top + to + shift, color);
        }
    };
    if (state & DFCS_INACTIVE) {
        triangle(1, COLOR_BTNHIGHLIGHT);
        triangle(0, COLOR_BTNSHADOW);
    } else {
        triangle(0, COLOR_BTNTEXT);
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
    if (type == DFC_SCROLL && (kind <= DFCS_SCROLLRIGHT || kind == DFCS_SCROLLCOMBOBOX)) {
        ScrollButton(hdc, *rect, state);
        return TRUE;
    }
    return FALSE;
}
