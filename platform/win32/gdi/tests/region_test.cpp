/*
 * Checks the rectangle helpers, then region combination and queries, then the shape of rounded
 * regions. Results are judged in two ways: through the public calls such as GetRgnBox and
 * PtInRegion, and through Rects, which reads the rectangles a region is stored as so that areas
 * can be added up. Rectangles and regions include their left and top edges and exclude the right
 * and bottom ones, and the expected numbers throughout depend on that.
 */
#include <gtest/gtest.h>

#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/gdi/RegionData.h"

namespace {

// Converts from origin and size to edges. The stored rectangles do not overlap, so the sum of
// their areas is the area of the region.
std::vector<RECT> Rects(HRGN region) {
    lintaro_region_t* r = platform::win32::gdi::RegionOf(region);
    std::vector<RECT> out;
    for (int i = 0; i < lintaro_region_num_rectangles(r); i++) {
        cairo_rectangle_int_t c;
        lintaro_region_get_rectangle(r, i, &c);
        out.push_back(RECT{c.x, c.y, c.x + c.width, c.y + c.height});
    }
    return out;
}

TEST(GdiRect, Helpers) {
    RECT r;
    SetRect(&r, 10, 20, 30, 40);
    // Inflating moves both opposite edges: 10 - 2 = 8 and 30 + 2 = 32 across, 20 + 3 = 23 and 40 -
    // 3 = 37 down.
    InflateRect(&r, 2, -3);
    EXPECT_TRUE((r.left == 8 && r.top == 23 && r.right == 32 && r.bottom == 37));
    OffsetRect(&r, -8, 1);
    EXPECT_TRUE((r.left == 0 && r.top == 24 && r.right == 24 && r.bottom == 38));
    EXPECT_TRUE(PtInRect(&r, POINT{0, 24}));
    EXPECT_FALSE(PtInRect(&r, POINT{24, 30}));  // right edge is outside
    EXPECT_FALSE(PtInRect(&r, POINT{5, 38}));

    RECT a{0, 0, 10, 10}, b{5, 5, 20, 20}, out;
    EXPECT_TRUE(IntersectRect(&out, &a, &b));
    // The cast to a const reference gives the temporary an address; it lives until the end of the
    // statement.
    EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{5, 5, 10, 10}));
    RECT touching{10, 0, 20, 10};
    // The two share only the edge x = 10, which belongs to `touching` alone, so nothing is common
    // and the result is set to all zeros.
    EXPECT_FALSE(IntersectRect(&out, &a, &touching));
    EXPECT_TRUE(IsRectEmpty(&out));
    EXPECT_TRUE((out.left == 0 && out.right == 0 && out.top == 0 && out.bottom == 0));

    RECT empty{50, 50, 50, 60};
    EXPECT_TRUE(UnionRect(&out, &a, &empty));  // an empty rectangle adds nothing
    EXPECT_TRUE(EqualRect(&out, &a));
    EXPECT_TRUE(UnionRect(&out, &a, &b));
    EXPECT_TRUE(EqualRect(&out, &(const RECT&)RECT{0, 0, 20, 20}));
    RECT copy;
    CopyRect(&copy, &b);
    EXPECT_TRUE(EqualRect(&copy, &b));
    // A right edge left of the left edge counts as empty too.
    EXPECT_TRUE(IsRectEmpty(&(const RECT&)RECT{5, 5, 4, 9}));
}

TEST(GdiRegion, CombineModesAndQueries) {
    HRGN a = CreateRectRgn(0, 0, 10, 10);
    // Normalised to {5, 5, 20, 10}, an area of 15 x 5 = 75 that shares the 5 x 5 corner of `a`.
    HRGN b = CreateRectRgn(20, 10, 5, 5);  // corners in either order
    HRGN out = CreateRectRgn(0, 0, 0, 0);
    RECT box;
    EXPECT_EQ(GetRgnBox(out, &box), NULLREGION);
    EXPECT_EQ(GetRgnBox(b, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{5, 5, 20, 10}));

    // The areas follow from 100, 75 and the shared 25, which OR counts once and XOR not at all.
    // The box of DIFF is still that of `a`, because the missing corner leaves an L that reaches
    // all four edges.
    struct Case {
        int mode;
        int complexity;
        RECT box;
        int area;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, {5, 5, 10, 10}, 25},
        {RGN_OR, COMPLEXREGION, {0, 0, 20, 10}, 100 + 75 - 25},
        {RGN_XOR, COMPLEXREGION, {0, 0, 20, 10}, 100 + 75 - 50},
        {RGN_DIFF, COMPLEXREGION, {0, 0, 10, 10}, 75},
        {RGN_COPY, SIMPLEREGION, {0, 0, 10, 10}, 100},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CombineRgn(out, a, b, c.mode), c.complexity) << c.mode;
        GetRgnBox(out, &box);
        EXPECT_TRUE(EqualRect(&box, &c.box)) << c.mode;
        int area = 0;
        for (const RECT& r : Rects(out)) area += (r.right - r.left) * (r.bottom - r.top);
        EXPECT_EQ(area, c.area) << c.mode;
    }
    // The target may be a source.
    EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(a, 7, 7));
    EXPECT_TRUE(PtInRegion(a, 4, 9));
    EXPECT_FALSE(PtInRegion(a, 10, 0));

    // The first lies wholly in the removed corner; the second still covers (4,4).
    RECT inside{6, 6, 8, 8}, overlapping{4, 4, 6, 6};
    EXPECT_FALSE(RectInRegion(a, &inside));
    EXPECT_TRUE(RectInRegion(a, &overlapping));

    EXPECT_EQ(OffsetRgn(b, -5, -5), SIMPLEREGION);
    HRGN same = CreateRectRgnIndirect(&(const RECT&)RECT{0, 0, 15, 5});
    EXPECT_TRUE(EqualRgn(b, same));
    SetRectRgn(same, 0, 0, 0, 0);
    EXPECT_FALSE(EqualRgn(b, same));
    EXPECT_EQ(GetRgnBox(same, &box), NULLREGION);

    // Only RGN_COPY can do without a second source, and 9 is not a combine mode.
    EXPECT_EQ(CombineRgn(out, a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(out, a, b, 9), ERROR);
    for (HRGN r : {a, b, out, same}) EXPECT_TRUE(DeleteObject(r));
    EXPECT_EQ(OffsetRgn(a, 1, 1), ERROR);  // deleted
    EXPECT_FALSE(PtInRegion(a, 0, 0));
}

// One row per scan line: the columns the region covers, as a window with
// rounded corners gets them.
TEST(GdiRegion, RoundRectIsScanLines) {
    HRGN rgn = CreateRoundRectRgn(0, 0, 13, 11, 6, 6);
    RECT box;
    EXPECT_EQ(GetRgnBox(rgn, &box), COMPLEXREGION);
    // Right and bottom lose one pixel.
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{0, 0, 12, 10}));
    std::vector<std::string> rows;
    for (int y = 0; y < 10; y++) {
        std::string row;
        for (int x = 0; x < 12; x++) row += PtInRegion(rgn, x, y) ? '#' : '.';
        rows.push_back(row);
    }
    // Symmetric top to bottom and left to right, straight sides in between.
    for (int y = 0; y < 10; y++) {
        // Row 0 is held against row 9, row 3 against row 6.
        EXPECT_EQ(rows[y], rows[9 - y]) << y;
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend())) << y;
    }
    EXPECT_EQ(rows[0].front(), '.');
    // Half way down, the corners no longer cut into the row.
    EXPECT_EQ(rows[5], std::string(12, '#'));
    for (int y = 1; y < 5; y++)
        EXPECT_LE(rows[y].find('#'), rows[y - 1].find('#')) << "row " << y << " widens downward";
    // Small corners are plain rectangles.
    HRGN plain = CreateRoundRectRgn(0, 0, 13, 11, 1, 1);
    HRGN rect = CreateRectRgn(0, 0, 12, 10);
    EXPECT_TRUE(EqualRgn(plain, rect));
    for (HRGN r : {rgn, plain, rect}) DeleteObject(r);
}

}  // namespace
