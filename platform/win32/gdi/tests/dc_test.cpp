/*
 * Exercises a device context through the plain GDI calls: object selection, saved state,
 * coordinates, clipping, lines and fills. Each test builds its own canvas, so no state passes from
 * one to the next, and a test may leave its context changed. Results are checked either by asking
 * the context or by reading the canvas as rows of text. Canvas reads use surface coordinates and
 * ignore origin and clip, while GetPixel takes logical coordinates and respects the visible part.
 */
#include <gtest/gtest.h>

#include "platform/win32/gdi/tests/GdiTestSupport.h"
#include "platform/win32/gdi/RegionData.h"

namespace {

using gditest::Canvas;
using Rows = std::vector<std::string>;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);

TEST(GdiDC, DefaultsSelectAndDelete) {
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    EXPECT_EQ(GetObjectType(dc), static_cast<DWORD>(OBJ_DC));
    EXPECT_EQ(GetTextColor(dc), kBlack);
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_PEN), GetStockObject(BLACK_PEN));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));

    HPEN pen = CreatePen(PS_SOLID, 1, kRed);
    // SelectObject hands back the object it displaces; keep it, because it is what gets selected
    // again below.
    HPEN old = SelectObject(dc, pen);
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(old), GetStockObject(BLACK_PEN));
    // Deleting a selected pen leaves the context drawing with it.
    EXPECT_TRUE(DeleteObject(pen));
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 3, 0);
    EXPECT_EQ(canvas.At(1, 0), kRed);
    EXPECT_EQ(SelectObject(dc, pen), nullptr);  // stale handle
    // The deleted pen cannot be selected afresh, yet it is still the context's current pen, so
    // swapping the old one in returns its handle.
    EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SelectObject(dc, old)), reinterpret_cast<HGDIOBJ>(pen));

    // Deleting stock objects, deleted handles and made-up handles is harmless.
    EXPECT_TRUE(DeleteObject(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(GetObjectType(GetStockObject(WHITE_BRUSH)), static_cast<DWORD>(OBJ_BRUSH));
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(reinterpret_cast<HGDIOBJ>(0x1234)));
    EXPECT_FALSE(DeleteObject(static_cast<HGDIOBJ>(nullptr)));
    EXPECT_EQ(GetObjectType(pen), 0u);
    // Stock object numbers have a gap at 9, so this asks for an object that does not exist.
    EXPECT_EQ(GetStockObject(9), nullptr);

    LOGPEN lp{};
    EXPECT_EQ(GetObject(GetStockObject(WHITE_PEN), sizeof lp, &lp), static_cast<int>(sizeof lp));
    EXPECT_EQ(lp.lopnColor, RGB(255, 255, 255));
}

TEST(GdiDC, SaveAndRestore) {
    Canvas canvas(8, 8);
    HDC dc = canvas.dc();
    // SaveDC returns the depth of the stack after the save, which is the number RestoreDC accepts
    // later.
    EXPECT_EQ(SaveDC(dc), 1);
    SetTextColor(dc, kRed);
    SetWindowOrgEx(dc, 3, 4, nullptr);
    // With the origin at (3, 4) this logical rectangle lies at device (-3, -4) to (-1, -2), off
    // the surface, so the clip is empty until the state is restored.
    IntersectClipRect(dc, 0, 0, 2, 2);
    HBRUSH brush = CreateSolidBrush(kRed);
    SelectObject(dc, brush);
    EXPECT_EQ(SaveDC(dc), 2);
    SetTextColor(dc, RGB(0, 0, 255));
    // A negative number counts back from the newest save, so -1 undoes only the blue text colour;
    // the positive 1 below names the first save itself and brings back the defaults.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), kRed);
    EXPECT_TRUE(RestoreDC(dc, 1));
    EXPECT_EQ(GetTextColor(dc), kBlack);
    POINT org;
    GetWindowOrgEx(dc, &org);
    EXPECT_EQ(org.x, 0);
    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    // The cast to a const reference lets the address of a temporary be taken; it lives until the
    // end of the full expression, long enough for the call.
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{0, 0, 8, 8}));
    EXPECT_EQ(GetCurrentObject(dc, OBJ_BRUSH), GetStockObject(WHITE_BRUSH));
    EXPECT_FALSE(RestoreDC(dc, 1));  // nothing saved any more
    DeleteObject(brush);
}

TEST(GdiDC, CoordinatesAndClipping) {
    // A context whose device origin lies at (4, 2) of the surface, drawing only
    // inside a visible part, as a child window's context does.
    Canvas canvas(16, 10);
    HDC dc = canvas.dc();
    platform::win32::gdi::SetSurfaceOrigin(dc, POINT{4, 2});
    // Given as x, y, width and height, relative to the context's origin: it covers surface columns
    // 4 to 13 and rows 2 to 7.
    const cairo_rectangle_int_t visible{0, 0, 10, 6};
    lintaro_region_t* region = lintaro_region_create_rectangle(&visible);
    platform::win32::gdi::SetVisibleRegion(dc, region);
    lintaro_region_destroy(region);

    RECT box;
    EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{0, 0, 10, 6}));
    SetWindowOrgEx(dc, 2, 0, nullptr);  // logical (2, 0) shows at device (0, 0)
    GetClipBox(dc, &box);
    // The clip box is reported in logical units, so moving the window origin by 2 shifts it from
    // 0..10 to 2..12 although the same pixels stay visible.
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{2, 0, 12, 6}));

    EXPECT_EQ(IntersectClipRect(dc, 3, 1, 11, 5), SIMPLEREGION);
    // The hole lies wholly inside the clip, so what remains is no longer one rectangle.
    EXPECT_EQ(ExcludeClipRect(dc, 5, 2, 7, 4), COMPLEXREGION);
    HBRUSH red = CreateSolidBrush(kRed);
    // Far larger than the surface, so the clip alone shapes the result. Logical x 3 becomes device
    // 1 (minus the window origin 2), then surface 5 (plus the device origin 4); logical y 1
    // becomes surface row 3.
    RECT all{-100, -100, 100, 100};
    FillRect(dc, &all, red);
    const Rows expected = {
        "................",
        "................",
        "................",
        ".....########...",
        ".....##..####...",
        ".....##..####...",
        ".....########...",
        "................",
        "................",
        "................",
    };
    EXPECT_EQ(canvas.Map(0, 0, 16, 10, kRed), expected);

    // A clip region in device coordinates replaces the rectangles; null removes it.
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    // The region is not moved by the window origin: device (0, 0) to (1, 1) reads back as logical
    // (2, 0) to (3, 1).
    EXPECT_EQ(SelectClipRgn(dc, rgn), SIMPLEREGION);
    GetClipBox(dc, &box);
    EXPECT_TRUE(EqualRect(&box, &(const RECT&)RECT{2, 0, 3, 1}));
    EXPECT_EQ(SelectClipRgn(dc, nullptr), SIMPLEREGION);
    // Surface pixel (4, 2), which the fill left white because it began at (5, 3).
    EXPECT_EQ(GetPixel(dc, 2, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 1, 0), CLR_INVALID);  // outside the visible part
    DeleteObject(rgn);
    DeleteObject(red);
}

// LineTo leaves out its end point but moves the current position there, so joined lines neither
// miss nor repeat a corner. Only the ends of the two chains, (2, 2) and (11, 4), stay white.
TEST(GdiLines, EndPointExcluded) {
    Canvas canvas(12, 8);
    HDC dc = canvas.dc();
    POINT old;
    MoveToEx(dc, 1, 1, &old);
    LineTo(dc, 6, 1);  // right: 1..5
    LineTo(dc, 6, 5);  // down: draws the end the first left out, 1..4
    LineTo(dc, 2, 5);  // left: 6..3
    LineTo(dc, 2, 2);  // up: 5..3
    MoveToEx(dc, 8, 1, nullptr);
    LineTo(dc, 11, 4);  // diagonal
    POINT now;
    GetCurrentPositionEx(dc, &now);
    EXPECT_EQ(now.x, 11);
    const Rows expected = {
        "............",
        ".######.#...",
        "......#..#..",
        "..#...#...#.",
        "..#...#.....",
        "..#####.....",
        "............",
        "............",
    };
    EXPECT_EQ(canvas.Map(0, 0, 12, 8, kBlack), expected);
}

TEST(GdiLines, DottedPenAndRectangle) {
    Canvas canvas(20, 8);
    HDC dc = canvas.dc();
    HPEN dot = CreatePen(PS_DOT, 1, kBlack);
    SelectObject(dc, dot);
    SetBkMode(dc, TRANSPARENT);
    MoveToEx(dc, 0, 0, nullptr);
    // A dot here is three pixels on and three off; transparent mode leaves the gaps alone, while
    // opaque mode below fills them with the background colour.
    LineTo(dc, 14, 0);
    SetBkMode(dc, OPAQUE);
    SetBkColor(dc, kRed);
    MoveToEx(dc, 0, 1, nullptr);
    LineTo(dc, 8, 1);
    EXPECT_EQ(canvas.Map(0, 0, 14, 2, {{'#', kBlack}, {'r', kRed}, {'.', RGB(255, 255, 255)}}),
              (Rows{"###...###...##", "###rrr##......"}));

    SelectObject(dc, GetStockObject(BLACK_PEN));
    HBRUSH red = CreateSolidBrush(kRed);
    SelectObject(dc, red);
    // The right and bottom edges are exclusive: the outline runs over columns 2 to 7 and rows 3 to
    // 6, with the brush filling inside it.
    Rectangle(dc, 2, 3, 8, 7);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 10, 3, 14, 7);  // without an outline the fill loses right and bottom
    EXPECT_EQ(canvas.Map(0, 3, 16, 8, {{'#', kBlack}, {'r', kRed}, {'.', RGB(255, 255, 255)}}),
              (Rows{
                  "..######..rrr...",
                  "..#rrrr#..rrr...",
                  "..#rrrr#..rrr...",
                  "..######........",
                  "................",
              }));
    DeleteObject(dot);
    DeleteObject(red);
}

TEST(GdiFill, FillRectFrameRectInvert) {
    Canvas canvas(10, 6);
    HDC dc = canvas.dc();
    RECT r{1, 1, 7, 5};
    // A system colour index plus one may stand in for a brush handle; the one keeps index 0 from
    // looking like a null handle.
    EXPECT_TRUE(FrameRect(dc, &r, reinterpret_cast<HBRUSH>(COLOR_WINDOWTEXT + 1)));
    RECT inner{2, 2, 4, 4};
    FillRect(dc, &inner, GetSysColorBrush(COLOR_HIGHLIGHT));
    // Zero width makes it empty even though it has height, so FrameRect fails and draws nothing.
    RECT empty{5, 5, 5, 9};
    EXPECT_FALSE(FrameRect(dc, &empty, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
    EXPECT_EQ(canvas.Map(0, 0, 10, 6,
                         {{'#', kBlack}, {'h', GetSysColor(COLOR_HIGHLIGHT)}, {'.', RGB(255, 255, 255)}}),
              (Rows{
                  "..........",
                  ".######...",
                  ".#hh..#...",
                  ".#hh..#...",
                  ".######...",
                  "..........",
              }));
    // Covers a white corner and part of the black frame, so both directions of the inversion are
    // checked.
    RECT flip{0, 0, 3, 2};
    InvertRect(dc, &flip);
    EXPECT_EQ(canvas.At(0, 0), kBlack);
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 255, 255));
}

}  // namespace
