#include <gtest/gtest.h>

#include "platform/win32/gdi/tests/GdiTestSupport.h"
#include "platform/base/LastError.h"
#include "platform/win32/gdi/Icon.h"

namespace {

// Any address inside a module stands for it, as its base address does.
HINSTANCE ThisProgram() { return reinterpret_cast<HINSTANCE>(&ThisProgram); }

TEST(GdiIcon, GroupIconsFromTheModulesOwnResources) {
    for (HINSTANCE module : {static_cast<HINSTANCE>(nullptr), ThisProgram()}) {
        HICON byNumber = LoadIconA(module, MAKEINTRESOURCEA(101));
        HICON byName = LoadIconA(module, "Icon_Lintaro");  // names ignore case
        ASSERT_NE(byNumber, nullptr);
        ASSERT_NE(byName, nullptr);
        SIZE size{};
        ASSERT_TRUE(platform::win32::gdi::IconInfo(byNumber, &size, nullptr));
        EXPECT_EQ(size.cx, 32);  // of 16, 24 and 32: the standard size
        EXPECT_TRUE(DestroyIcon(byNumber));
        EXPECT_FALSE(DestroyIcon(byNumber));
        DestroyIcon(byName);
    }
    EXPECT_EQ(LoadIconA(nullptr, "NO_SUCH_ICON"), nullptr);
    EXPECT_EQ(platform::GetLastError(), 1814u);
}

TEST(GdiIcon, DrawnCentredAtTwentyFourPixels) {
    gditest::Canvas canvas(120, 80);
    RECT r{10, 20, 110, 60};
    HBRUSH face = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(canvas.dc(), &r, face);
    DeleteObject(face);
    DrawEdge(canvas.dc(), &r, EDGE_RAISED, BF_RECT);
    HICON icon = LoadIconA(nullptr, "ICON_LINTARO");
    ASSERT_NE(icon, nullptr);
    const int x = r.left + (r.right - r.left - 24) / 2, y = r.top + (r.bottom - r.top - 24) / 2;
    EXPECT_EQ(x, 48);
    EXPECT_EQ(y, 28);
    EXPECT_TRUE(DrawIconEx(canvas.dc(), x, y, icon, 24, 24, 0, nullptr, DI_NORMAL));
    // The icon's clear corner leaves the face; its bar is drawn in its blues.
    EXPECT_EQ(canvas.At(x, y), RGB(240, 240, 240));
    const COLORREF bar = canvas.At(x + 12, y + 5);
    EXPECT_GT(GetBValue(bar), GetRValue(bar));
    EXPECT_EQ(canvas.At(x + 24, y + 12), RGB(240, 240, 240));  // nothing past 24 pixels
    canvas.Save("gdi-icon");
    DestroyIcon(icon);
}

TEST(GdiIcon, CursorsAndBitmaps) {
    for (WORD id : {11001, 11002}) {
        HCURSOR cursor = platform::win32::gdi::LoadCursorResource(nullptr, MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << id;
        SIZE size{};
        POINT hot{};
        platform::win32::gdi::IconInfo(cursor, &size, &hot);
        EXPECT_EQ(size.cx, 32);
        EXPECT_EQ(hot.x, 16);
        EXPECT_EQ(hot.y, 16);
        DestroyIcon(cursor);
    }
    // The toolbar bitmaps: 16 x 16 on magenta, which marks what is transparent.
    for (WORD id : {2004, 2002}) {
        HBITMAP bitmap = LoadBitmapA(nullptr, MAKEINTRESOURCEA(id));
        ASSERT_NE(bitmap, nullptr) << id;
        BITMAP info{};
        GetObject(bitmap, sizeof info, &info);
        EXPECT_EQ(info.bmWidth, 16);
        EXPECT_EQ(info.bmHeight, 16);
        HDC memory = CreateCompatibleDC(nullptr);
        HBITMAP old = SelectObject(memory, bitmap);
        EXPECT_EQ(GetPixel(memory, 0, 0), RGB(255, 0, 255));
        EXPECT_EQ(GetPixel(memory, 1, 2), id == 2004 ? RGB(0, 0, 0) : RGB(0, 0, 160));
        SelectObject(memory, old);
        DeleteDC(memory);
        DeleteObject(bitmap);
    }
    EXPECT_EQ(LoadBitmapA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
}

}  // namespace

namespace {

TEST(GdiImageList, MaskedStripDrawnByIndex) {
    HBITMAP strip = LoadBitmapA(nullptr, MAKEINTRESOURCEA(2004));  // one 16 x 16 image on magenta
    HIMAGELIST list = ImageList_Create(8, 16, ILC_COLOR32 | ILC_MASK, 2, 1);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(255, 0, 255)), 0);  // two 8-pixel images
    EXPECT_EQ(ImageList_GetImageCount(list), 2);
    gditest::Canvas canvas(20, 20);
    EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc(), 2, 2, ILD_TRANSPARENT));
    EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc(), 2, 2, ILD_NORMAL));
    // The second image is the right half: magenta became clear, the lines stay.
    EXPECT_EQ(canvas.At(2, 2), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(2 + 0, 2 + 2), RGB(0, 0, 0));  // x 8 of the strip, row 2: a heading line
    EXPECT_EQ(canvas.At(10, 2), RGB(255, 255, 255));   // nothing past the image's width
    EXPECT_TRUE(ImageList_Destroy(list));
    EXPECT_FALSE(ImageList_Destroy(list));
    DeleteObject(strip);
}

}  // namespace
