/*
 * Checks the rectangle type, the device context and the GDI object wrappers, mostly by drawing on
 * tiny in-memory cairo surfaces and reading pixels back. A helper owns the surface and its
 * context, paints it white and turns pixel rows into strings, so an edge can be compared at a
 * glance. The ownership test keeps one surface throughout, so what one step draws is the
 * background of the next. Objects selected into a context are swapped out again before they are
 * destroyed.
 */
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstring>

#include "platform/mfc/CDC.h"
#include "platform/mfc/CImageList.h"
#include "platform/win32/gdi/DeviceContext.h"

namespace {

TEST(MfcRect, Arithmetic) {
    CRect r(10, 20, 110, 70);
    EXPECT_EQ(r.Width(), 100);
    EXPECT_EQ(r.Height(), 50);
    EXPECT_EQ(r.CenterPoint(), CPoint(60, 45));
    r.TopLeft() += CSize(5, 5);  // the corners are the rectangle's own fields
    EXPECT_EQ(r, CRect(15, 25, 110, 70));
    r.DeflateRect(5, 5);
    EXPECT_EQ(r, CRect(20, 30, 105, 65));
    // With four arguments each side moves by its own amount: 20-1=19, 30-2=28, 105+3=108, 65+4=69.
    r.InflateRect(1, 2, 3, 4);
    EXPECT_EQ(r, CRect(19, 28, 108, 69));
    // Moving keeps the size, so the new right and bottom are the old width 108-19=89 and height
    // 69-28=41.
    r.MoveToXY(0, 0);
    EXPECT_EQ(r, CRect(0, 0, 89, 41));
    EXPECT_EQ(r + CPoint(1, 1), CRect(1, 1, 90, 42));
    EXPECT_EQ(CRect(0, 0, 10, 10) & CRect(5, 5, 20, 20), CRect(5, 5, 10, 10));
    EXPECT_EQ(CRect(0, 0, 10, 10) | CRect(5, 5, 20, 20), CRect(0, 0, 20, 20));
    // Right and bottom edges are exclusive, so rectangles that merely touch at x=10 share nothing.
    EXPECT_TRUE((CRect(0, 0, 10, 10) & CRect(10, 0, 20, 10)).IsRectNull());
    CRect flipped(10, 10, 0, 0);
    EXPECT_TRUE(flipped.IsRectEmpty());
    flipped.NormalizeRect();
    EXPECT_EQ(flipped, CRect(0, 0, 10, 10));
    EXPECT_FALSE(flipped.PtInRect(CPoint(10, 5)));
    EXPECT_EQ(CPoint(7, 3) - CPoint(2, 1), CSize(5, 2));
    // The coordinates are packed as 16-bit halves, so -3 travels as 0xFFFD and must be
    // sign-extended when unpacked.
    EXPECT_EQ(CPoint(MAKELPARAM(static_cast<WORD>(-3), 9)), CPoint(-3, 9));
    EXPECT_EQ(CRect(CPoint(2, 3), CSize(4, 5)), CRect(2, 3, 6, 8));
}

class Surface {
public:
    Surface(int w, int h) : surface_(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)) {
        dc.Attach(platform::win32::gdi::CreateSurfaceDC(surface_));
        dc.FillSolidRect(0, 0, w, h, RGB(255, 255, 255));
    }
    ~Surface() {
        // The context goes first because it still draws on the surface destroyed next.
        dc.DeleteDC();
        cairo_surface_destroy(surface_);
    }
    // Gives one character per pixel from x0 up to but not including x1, '#' where the colour
    // matches exactly.
    std::string Row(int y, int x0, int x1, COLORREF color) {
        std::string row;
        for (int x = x0; x < x1; x++) row += dc.GetPixel(x, y) == color ? '#' : '.';
        return row;
    }
    CDC dc;

private:
    cairo_surface_t* surface_;
};

TEST(MfcDC, Draw3dRectAndSolidFills) {
    Surface s(8, 6);
    const COLORREF tl = RGB(255, 0, 0), br = RGB(0, 0, 255);
    s.dc.Draw3dRect(CRect(1, 1, 7, 5), tl, br);
    // Top and left less their last pixel in the first colour, bottom and right in the second.
    EXPECT_EQ(s.Row(1, 0, 8, tl), ".#####..");
    EXPECT_EQ(s.Row(1, 0, 8, br), "......#.");
    EXPECT_EQ(s.Row(3, 0, 8, tl), ".#......");
    EXPECT_EQ(s.Row(3, 0, 8, br), "......#.");
    EXPECT_EQ(s.Row(4, 0, 8, br), ".######.");
    // FillSolidRect leaves the bk colour at the fill colour.
    EXPECT_EQ(s.dc.GetBkColor(), br);
}

TEST(MfcGdiObjects, OwnershipAndOldObjects) {
    Surface s(4, 4);
    HFONT handle = nullptr;
    {
        CFont font;
        LOGFONTA lf{};
        lf.lfHeight = -11;
        std::strcpy(lf.lfFaceName, "Tahoma");
        ASSERT_TRUE(font.CreateFontIndirect(&lf));
        handle = font;
        CFont* old = s.dc.SelectObject(&font);
        ASSERT_NE(old, nullptr);
        EXPECT_EQ(s.dc.GetCurrentFont(), &font);  // the attached wrapper, not a copy
        // Selecting the old font returns the one it replaces, and also frees the test's font from
        // the context before its wrapper deletes it.
        EXPECT_EQ(static_cast<HFONT>(*s.dc.SelectObject(old)), handle);
        LOGFONTA back{};
        font.GetLogFont(&back);
        EXPECT_STREQ(back.lfFaceName, "Tahoma");
    }
    EXPECT_EQ(GetObjectType(handle), 0u);  // the wrapper deleted its font

    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    {
        CPen* temporary = CPen::FromHandle(pen);
        EXPECT_EQ(CPen::FromHandle(pen), temporary);
        EXPECT_EQ(static_cast<HPEN>(*temporary), pen);
    }
    EXPECT_EQ(GetObjectType(pen), static_cast<DWORD>(OBJ_PEN));  // temporaries never delete
    DeleteObject(pen);

    CBrush brush(RGB(0, 128, 0));
    CBrush* oldBrush = s.dc.SelectObject(&brush);
    // The outline is drawn with the pen, so the brush colour is checked at (1, 1), inside the
    // border.
    s.dc.Rectangle(0, 0, 4, 4);
    EXPECT_EQ(s.dc.GetPixel(1, 1), RGB(0, 128, 0));
    s.dc.SelectObject(oldBrush);

    CRgn region;
    region.CreateRoundRectRgn(0, 0, 41, 31, 24, 24);
    EXPECT_FALSE(region.PtInRegion(0, 0));
    EXPECT_TRUE(region.PtInRegion(20, 15));
    CRgn both;
    // CombineRgn needs a destination region that already exists, hence the empty one.
    both.CreateRectRgn(0, 0, 0, 0);
    CRgn square;
    square.CreateRectRgn(0, 0, 5, 5);
    EXPECT_EQ(both.CombineRgn(&region, &square, RGN_OR), COMPLEXREGION);
    EXPECT_TRUE(both.PtInRegion(0, 0));

    CDC memory;
    ASSERT_TRUE(memory.CreateCompatibleDC(&s.dc));
    CBitmap bitmap;
    // Made compatible with the surface's context, not the memory one, whose initial bitmap is
    // monochrome.
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&s.dc, 2, 2));
    CBitmap* oldBitmap = memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 2, 2, RGB(9, 8, 7));
    s.dc.BitBlt(2, 2, 2, 2, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(s.dc.GetPixel(3, 3), RGB(9, 8, 7));
    memory.SelectObject(oldBitmap);
    EXPECT_EQ(CDC::FromHandle(s.dc.m_hDC)->GetPixel(3, 3), RGB(9, 8, 7));

    // An image list made from a bitmap, its key colour clear.
    CBitmap strip;
    strip.CreateCompatibleBitmap(&s.dc, 4, 2);
    memory.SelectObject(&strip);
    memory.FillSolidRect(0, 0, 4, 2, RGB(255, 0, 255));
    // The strip holds two 2 x 2 images, so pixel (3, 1) is (1, 1) of image 1, the one drawn below.
    memory.SetPixel(3, 1, RGB(1, 1, 1));
    memory.SelectObject(oldBitmap);
    CImageList list;
    ASSERT_TRUE(list.Create(2, 2, ILC_COLOR32 | ILC_MASK, 2, 0));
    EXPECT_EQ(list.Add(&strip, RGB(255, 0, 255)), 0);
    EXPECT_EQ(list.GetImageCount(), 2);
    const COLORREF before = s.dc.GetPixel(0, 0);
    EXPECT_TRUE(list.Draw(&s.dc, 1, CPoint(0, 0), ILD_TRANSPARENT));
    EXPECT_EQ(s.dc.GetPixel(1, 1), RGB(1, 1, 1));
    EXPECT_EQ(s.dc.GetPixel(0, 0), before);  // the key colour left the target alone
}

}  // namespace
