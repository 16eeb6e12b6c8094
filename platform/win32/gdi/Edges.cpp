/*
 * Draws the classic two-ring edges and the dotted focus frame as one-pixel block transfers.
 * DrawEdge turns the edge bits into a table index, reads a colour for each ring and side, lets Run
 * paint the sides and then, on request, fills or hands back the inner rectangle. DrawFocusRect
 * uses no tables and inverts through a shared pattern brush. Both return FALSE with nothing drawn
 * when the context is unknown or the rectangle is null.
 */
#include "platform/win32/gdi/Edges.h"

#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/SysColor.h"

namespace platform::win32::gdi {
namespace {

// System colour of each one-pixel edge, indexed by the edge bits (outer in
// bits 0-1, inner in bits 2-3); -1 draws nothing.
constexpr signed char kLTInner[16] = {-1, -1, -1, -1, -1, COLOR_BTNHIGHLIGHT, COLOR_BTNHIGHLIGHT, -1,
                                      -1, COLOR_3DDKSHADOW, COLOR_3DDKSHADOW, -1, -1, -1, -1, -1};
// A lone inner edge is painted in the outer ring: index 4 (BDR_RAISEDINNER) has the highlight here
// and -1 in kLTInner.
constexpr signed char kLTOuter[16] = {
    -1, COLOR_3DLIGHT, COLOR_BTNSHADOW, -1, COLOR_BTNHIGHLIGHT, COLOR_3DLIGHT, COLOR_BTNSHADOW, -1,
    COLOR_3DDKSHADOW, COLOR_3DLIGHT, COLOR_BTNSHADOW, -1, -1, COLOR_3DLIGHT, COLOR_BTNSHADOW, -1};
// EDGE_SUNKEN is 2 | 8 = 10: light here and highlight in kRBOuter, against dark shadow and shadow
// at the top left.
constexpr signed char kRBInner[16] = {-1, -1, -1, -1, -1, COLOR_BTNSHADOW, COLOR_BTNSHADOW, -1,
                                      -1, COLOR_3DLIGHT, COLOR_3DLIGHT, -1, -1, -1, -1, -1};
constexpr signed char kRBOuter[16] = {
    -1, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, -1, COLOR_BTNSHADOW, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, -1,
    COLOR_3DLIGHT, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, -1, -1, COLOR_3DDKSHADOW, COLOR_BTNHIGHLIGHT, -1};
// The soft look (buttons) lights the top-left differently.
constexpr signed char kLTInnerSoft[16] = {-1, -1, -1, -1, -1, COLOR_3DLIGHT, COLOR_3DLIGHT, -1,
                                          -1, COLOR_BTNSHADOW, COLOR_BTNSHADOW, -1, -1, -1, -1, -1};
// For EDGE_RAISED (index 5) the highlight moves to the outer ring and the light colour to the
// inner, the reverse of the plain tables. The right and bottom sides keep their plain colours.
constexpr signed char kLTOuterSoft[16] = {
    -1, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, -1, COLOR_3DLIGHT, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, -1,
    COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, -1, -1, COLOR_BTNHIGHLIGHT, COLOR_3DDKSHADOW, -1};

// Flat and monochrome edges: one colour for all outer and one for all inner sides.
constexpr signed char kOuterFlat[16] = {-1, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW,
                                        COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW,
                                        COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW,
                                        COLOR_BTNFACE, COLOR_BTNSHADOW, COLOR_BTNSHADOW, COLOR_BTNSHADOW};
constexpr signed char kInnerFlat[16] = {-1, -1, -1, -1, -1, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE,
                                        -1, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE,
                                        -1, COLOR_BTNFACE, COLOR_BTNFACE, COLOR_BTNFACE};
// Index 0 is the one entry with -1; DrawEdge relies on that when it counts rings.
constexpr signed char kOuterMono[16] = {-1, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME,
                                        COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME,
                                        COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME,
                                        COLOR_WINDOW, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME, COLOR_WINDOWFRAME};
constexpr signed char kInnerMono[16] = {-1, -1, -1, -1, -1, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW,
                                        -1, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW,
                                        -1, COLOR_WINDOW, COLOR_WINDOW, COLOR_WINDOW};

// A horizontal or vertical one-pixel run, end excluded, as a line is drawn.
void Run(DC& dc, int color, int x0, int y0, int x1, int y1) {
    // The colour is tested first because -1 is a marker, not an index for GetSysColor.
    if (color < 0 || (x0 == x1 && y0 == y1)) return;
    const int left = x0 < x1 ? x0 : x1, top = y0 < y1 ? y0 : y1;
    // Runs may go backwards when a rectangle is narrower than its edges: x0 = 5, x1 = 2 gives
    // width 3 starting at 3, so 5, 4 and 3 are painted and 2 is left out.
    const int width = x0 == x1 ? 1 : (x0 < x1 ? x1 - x0 : x0 - x1);
    const int height = y0 == y1 ? 1 : (y0 < y1 ? y1 - y0 : y0 - y1);
    // A local brush passed by pointer needs no handle, so nothing has to be deleted afterwards.
    Brush brush;
    brush.style = BS_SOLID;
    brush.color = GetSysColor(color);
    // A line from (x0, y0) leaves out its end; so does a run one pixel thick.
    PatBltWith(dc, &brush, x0 <= x1 ? left : left + 1, y0 <= y1 ? top : top + 1, width, height, PATCOPY);
}

// Built on the first call and then reused, so repeated focus rectangles add no new handles.
// Alternate rows hold the same bits shifted by one, which makes a checkerboard.
HBRUSH GrayPatternBrush() {
    static HBRUSH brush = [] {
        auto b = std::make_shared<Brush>();
        b->style = BS_PATTERN;
        for (int i = 0; i < 8; i++) b->pattern[i] = (i % 2) ? 0xAA : 0x55;
        b->stock = true;
        return Add<HBRUSH>(b);
    }();
    return brush;
}

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

BOOL DrawEdge(HDC hdc, RECT* rect, UINT edge, UINT flags) {
    auto dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    // The mask leaves 0 to 15, which keeps every lookup below inside its 16-entry table.
    const UINT index = edge & (BDR_INNER | BDR_OUTER);
    const bool soft = flags & BF_SOFT;
    int ltInner = soft ? kLTInnerSoft[index] : kLTInner[index];
    int ltOuter = soft ? kLTOuterSoft[index] : kLTOuter[index];
    int rbInner = kRBInner[index], rbOuter = kRBOuter[index];
    // This replaces the soft colours as well; with both flags set, BF_MONO wins.
    if (flags & (BF_FLAT | BF_MONO)) {
        const bool mono = flags & BF_MONO;
        ltInner = rbInner = mono ? kInnerMono[index] : kInnerFlat[index];
        ltOuter = rbOuter = mono ? kOuterMono[index] : kOuterFlat[index];
    }
    // Where two drawn sides meet, the inner edge starts one pixel in.
    const int lbPlus = (flags & BF_BOTTOMLEFT) == BF_BOTTOMLEFT;
    const int rtPlus = (flags & BF_TOPRIGHT) == BF_TOPRIGHT;
    const int rbPlus = (flags & BF_BOTTOMRIGHT) == BF_BOTTOMRIGHT;
    const int ltPlus = (flags & BF_TOPLEFT) == BF_TOPLEFT;
    RECT r = *rect;

    // Top and left go first, so the bottom and right runs repaint the shared top-right and
    // bottom-left corners in their own colour.
    if (flags & BF_TOP) Run(*dc, ltOuter, r.left, r.top, r.right, r.top);
    if (flags & BF_LEFT) Run(*dc, ltOuter, r.left, r.top, r.left, r.bottom);
    if (flags & BF_BOTTOM) Run(*dc, rbOuter, r.left, r.bottom - 1, r.right, r.bottom - 1);
    if (flags & BF_RIGHT) Run(*dc, rbOuter, r.right - 1, r.top, r.right - 1, r.bottom);

    // For a 10 x 10 rectangle at (0, 0) with all sides, the inner top covers x 1 to 8 at y 1. With
    // BF_TOP alone it covers x 0 to 9, as no side runs across its ends.
    if (flags & BF_TOP) Run(*dc, ltInner, r.left + ltPlus, r.top + 1, r.right - rtPlus, r.top + 1);
    if (flags & BF_LEFT) Run(*dc, ltInner, r.left + 1, r.top + ltPlus, r.left + 1, r.bottom - lbPlus);
    if (flags & BF_BOTTOM)
        Run(*dc, rbInner, r.left + lbPlus, r.bottom - 2, r.right - rbPlus, r.bottom - 2);
    if (flags & BF_RIGHT) Run(*dc, rbInner, r.right - 2, r.top + rtPlus, r.right - 2, r.bottom - rbPlus);

    if (flags & (BF_MIDDLE | BF_ADJUST)) {
        // The mono tables serve as ring counters here in every look: EDGE_RAISED gives 2,
        // BDR_RAISEDINNER alone 1, no edge bits 0.
        const int add = (kInnerMono[index] != -1 ? 1 : 0) + (kOuterMono[index] != -1 ? 1 : 0);
        // Only the chosen sides move in, so the fill reaches the border where no edge was asked
        // for. With all sides, EDGE_RAISED turns (0, 0, 10, 10) into (2, 2, 8, 8).
        if (flags & BF_LEFT) r.left += add;
        if (flags & BF_RIGHT) r.right -= add;
        if (flags & BF_TOP) r.top += add;
        if (flags & BF_BOTTOM) r.bottom -= add;
        if (flags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(flags & BF_MONO ? COLOR_WINDOW : COLOR_BTNFACE));
        if (flags & BF_ADJUST) *rect = r;
    }
    return TRUE;
}

BOOL DrawFocusRect(HDC hdc, const RECT* rect) {
    auto dc = FindDC(hdc);
    if (!dc || !rect) return FALSE;
    auto brush = Find<Brush>(GrayPatternBrush());
    const RECT& r = *rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // The verticals take the full height and the horizontals skip both end columns, so each corner
    // is inverted once; a second inversion would cancel the first. At width 10 the top strip
    // covers columns 1 to 8.
    PatBltWith(*dc, brush.get(), r.left, r.top, 1, h, PATINVERT);
    PatBltWith(*dc, brush.get(), r.left + 1, r.top, w - 2, 1, PATINVERT);
    PatBltWith(*dc, brush.get(), r.right - 1, r.top, 1, h, PATINVERT);
    PatBltWith(*dc, brush.get(), r.left + 1, r.bottom - 1, w - 2, 1, PATINVERT);
    return TRUE;
}
