#include <gtest/gtest.h>

#include "GdiTestSupport.h"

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

TEST(GdiEdges, DrawEdgeKindsAndSides) {
    // 3DLIGHT is the face colour in the classic scheme, so it reads as 'f'.
    struct Case {
        UINT edge, flags;
        Rows rows;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, {"fffffd", "fWWWsd", "fW..sd", "fssssd", "dddddd"}},
        {EDGE_SUNKEN, BF_RECT, {"sssssW", "sdddfW", "sd..fW", "sffffW", "WWWWWW"}},
        {EDGE_ETCHED, BF_RECT, {"sssssW", "sWWWsW", "sW..sW", "sssssW", "WWWWWW"}},
        {EDGE_RAISED, BF_LEFT | BF_TOP, {"ffffff", "fWWWWW", "fW....", "fW....", "fW...."}},
        {EDGE_RAISED, BF_BOTTOM | BF_RIGHT, {"....sd", "....sd", "....sd", "sssssd", "dddddd"}},
        {EDGE_RAISED, BF_RECT | BF_SOFT, {"WWWWWd", "Wfffsd", "Wf..sd", "Wssssd", "dddddd"}},
        {BDR_SUNKENOUTER, BF_RECT, {"sssssW", "s....W", "s....W", "s....W", "WWWWWW"}},
    };
    for (const Case& c : cases) {
        EdgeCanvas canvas(6, 5);
        RECT r{0, 0, 6, 5};
        EXPECT_TRUE(DrawEdge(canvas.dc(), &r, c.edge, c.flags));
        EXPECT_EQ(canvas.Map(0, 0, 6, 5, kLegend), c.rows) << c.edge << " " << c.flags;
    }
}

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

TEST(GdiEdges, FocusRectInvertsEveryOtherPixelAndUndoes) {
    Canvas canvas(8, 6);
    RECT r{1, 1, 7, 5};
    DrawFocusRect(canvas.dc(), &r);
    const Rows once = canvas.Map(0, 0, 8, 6, RGB(0, 0, 0));
    // Only the frame changes, and only every other pixel of it.
    EXPECT_EQ(once[0], "........");
    EXPECT_EQ(once[5], "........");
    EXPECT_EQ(once[2].substr(2, 4), "....");
    int inverted = 0;
    for (const std::string& row : once)
        for (char c : row) inverted += c == '#';
    EXPECT_EQ(inverted, 8);  // half of the 16 frame pixels
    for (int y = 1; y < 5; y++)
        for (int x = 1; x < 7; x++)
            if (once[y][x] == '#') EXPECT_EQ((x + y) % 2, 1) << x << "," << y;
    DrawFocusRect(canvas.dc(), &r);
    EXPECT_EQ(canvas.Map(0, 0, 8, 6, RGB(255, 255, 255)), Rows(6, std::string(8, '#')));
}

TEST(GdiFrameControl, ButtonStates) {
    // The window colour is white like the highlight: both read as 'W'.
    ASSERT_EQ(GetSysColor(COLOR_WINDOW), GetSysColor(COLOR_BTNHIGHLIGHT));
    struct Case {
        UINT type, state;
        Rows rows;
    } cases[] = {
        // A 13 x 13 check box: sunken edge, white well, the check in black.
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED,
         {"ssssssssssssW", "sddddddddddfW", "sdWWWWWWWWWfW", "sdWWWWWWWkWfW", "sdWWWWWWkkWfW",
          "sdWkWWWkkkWfW", "sdWkkWkkkWWfW", "sdWkkkkkWWWfW", "sdWWkkkWWWWfW", "sdWWWkWWWWWfW",
          "sdWWWWWWWWWfW", "sfffffffffffW", "WWWWWWWWWWWWW"}},
        // Inactive: the well takes the face colour and the check the shadow.
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE,
         {"ssssssssssssW", "sddddddddddfW", "sdffffffffffW", "sdfffffffsffW", "sdffffffssffW",
          "sdfsfffsssffW", "sdfssfsssfffW", "sdfsssssffffW", "sdffsssfffffW", "sdfffsffffffW",
          "sdffffffffffW", "sfffffffffffW", "WWWWWWWWWWWWW"}},
        {DFC_BUTTON, DFCS_BUTTONPUSH, {"WWWWWWd", "Wffffsd", "Wffffsd", "Wsssssd", "ddddddd"}},
        {DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED,
         {"ddddddW", "dssssfW", "dsffffW", "dfffffW", "WWWWWWW"}},
    };
    for (const Case& c : cases) {
        const int w = static_cast<int>(c.rows[0].size()), h = static_cast<int>(c.rows.size());
        EdgeCanvas canvas(w, h);
        RECT r{0, 0, w, h};
        EXPECT_TRUE(DrawFrameControl(canvas.dc(), &r, c.type, c.state));
        EXPECT_EQ(canvas.Map(0, 0, w, h, kLegend), c.rows) << std::hex << c.state;
    }
}

TEST(GdiFrameControl, ComboAndRadio) {
    auto arrowRows = [](Canvas& canvas, COLORREF color) {
        Rows rows = canvas.Map(0, 0, canvas.Width(), canvas.Height(), color);
        Rows marked;
        for (const std::string& row : rows)
            if (row.find('#') != std::string::npos) marked.push_back(row);
        return marked;
    };
    EdgeCanvas normal(16, 16);
    RECT r{0, 0, 16, 16};
    DrawFrameControl(normal.dc(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX);
    // A raised button with a down-pointing triangle 7 wide, 4 high, centred.
    EXPECT_EQ(arrowRows(normal, GetSysColor(COLOR_BTNTEXT)),
              (Rows{"....#######.....", ".....#####......", "......###.......", ".......#........"}));
    EXPECT_EQ(normal.At(0, 0), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(normal.At(15, 15), GetSysColor(COLOR_3DDKSHADOW));

    EdgeCanvas pushed(16, 16);
    DrawFrameControl(pushed.dc(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED);
    // Pushed: sunken, the arrow one pixel down and right.
    EXPECT_EQ(arrowRows(pushed, GetSysColor(COLOR_BTNTEXT))[0], ".....#######....");
    EXPECT_EQ(pushed.At(0, 0), GetSysColor(COLOR_3DDKSHADOW));

    EdgeCanvas inactive(16, 16);
    DrawFrameControl(inactive.dc(), &r, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
    // Inactive: embossed, a lit copy one pixel down and right under the shadow.
    EXPECT_TRUE(arrowRows(inactive, GetSysColor(COLOR_BTNTEXT)).empty());
    EXPECT_EQ(inactive.Map(3, 5, 13, 11, {{'s', GetSysColor(COLOR_BTNSHADOW)},
                                          {'W', GetSysColor(COLOR_BTNHIGHLIGHT)},
                                          {'.', GetSysColor(COLOR_BTNFACE)}}),
              (Rows{"..........", ".sssssss..", "..sssssWW.", "...sssWW..", "....sWW...", ".....W...."}));

    // Radio: shaded top left, lit bottom right, a well, and a dot when checked.
    for (UINT state : {0u, static_cast<UINT>(DFCS_CHECKED), static_cast<UINT>(DFCS_CHECKED | DFCS_INACTIVE)}) {
        EdgeCanvas radio(12, 12);
        RECT rr{0, 0, 12, 12};
        DrawFrameControl(radio.dc(), &rr, DFC_BUTTON, DFCS_BUTTONRADIO | state);
        EXPECT_EQ(radio.At(0, 0), RGB(1, 2, 3)) << "corners stay";
        EXPECT_EQ(radio.At(6, 0), GetSysColor(COLOR_BTNSHADOW));
        EXPECT_EQ(radio.At(6, 11), GetSysColor(COLOR_BTNHIGHLIGHT));
        const COLORREF centre = radio.At(6, 6);
        if (!(state & DFCS_CHECKED)) EXPECT_EQ(centre, GetSysColor(COLOR_WINDOW));
        else if (state & DFCS_INACTIVE) EXPECT_EQ(centre, GetSysColor(COLOR_BTNSHADOW));
        else EXPECT_EQ(centre, GetSysColor(COLOR_WINDOWTEXT));
    }
    EXPECT_FALSE(DrawFrameControl(normal.dc(), &r, DFC_SCROLL, 0x0001));  // not drawn here
}

}  // namespace
