#include <gtest/gtest.h>

#include "platform/win32/gdi/tests/GdiTestSupport.h"

namespace {

using gditest::Canvas;
using Rows = std::vector<std::string>;

// One letter per classic system colour the edges use.
const std::vector<std::pair<char, COLORREF>> kLegend = {
    {'W', GetSysColor(COLOR_BTNHIGHLIGHT)}, {'s', GetSysColor(COLOR_BTNSHADOW)},
    {'d', GetSysColor(COLOR_3DDKSHADOW)},   {'f', GetSysColor(COLOR_BTNFACE)},
    {'k', GetSysColor(COLOR_WINDOWTEXT)},   {'.', RGB(1, 2, 3)},
};

class EdgeCanvas : public Canvas {
public:
    EdgeCanvas(int w, int h) : Canvas(w, h) {
        RECT all{0, 0, w, h};
        HBRUSH background = CreateSolidBrush(RGB(1, 2, 3));
        FillRect(dc(), &all, background);
        DeleteObject(background);
    }
};

// The recorded tables (recorded_test.cpp) hold the edges, focus rectangles and
// frame controls; these cover what they do not: one-ring edges and single sides.
TEST(GdiEdges, DrawEdgeMiddleAndAdjust) {
    EdgeCanvas canvas(8, 6);
    RECT r{0, 0, 8, 6};
    DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    EXPECT_TRUE(EqualRect(&r, &(const RECT&)RECT{2, 2, 6, 4}));
    EXPECT_EQ(canvas.Map(2, 2, 6, 4, kLegend), (Rows{"ffff", "ffff"}));
    RECT one{0, 0, 8, 6};
    DrawEdge(canvas.dc(), &one, BDR_RAISEDINNER, BF_LEFT | BF_ADJUST);
    EXPECT_EQ(one.left, 1);
    EXPECT_EQ(one.right, 8);
}

}  // namespace
