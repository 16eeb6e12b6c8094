#include <gtest/gtest.h>

#include "platform/win32/gdi/tests/GdiTestSupport.h"

namespace {

using gditest::Canvas;
using Rows = std::vector<std::string>;
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kKey = RGB(255, 0, 255);

TEST(GdiBitmap, CompatibleContextsAndBitmaps) {
    Canvas screen(4, 4);
    HDC memory = CreateCompatibleDC(screen.dc());
    EXPECT_EQ(GetObjectType(memory), static_cast<DWORD>(OBJ_MEMDC));
    BITMAP info{};
    // A new memory context holds a 1 x 1 monochrome bitmap, so a bitmap
    // compatible with it is monochrome; one compatible with the screen is not.
    HBITMAP mono = CreateCompatibleBitmap(memory, 8, 8);
    HBITMAP color = CreateCompatibleBitmap(screen.dc(), 8, 8);
    ASSERT_EQ(GetObject(mono, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    GetObject(color, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(info.bmWidth, 8);

    HBITMAP old = SelectObject(memory, color);
    EXPECT_EQ(GetObjectType(old), static_cast<DWORD>(OBJ_BITMAP));
    // A bitmap lives in one memory context at a time.
    HDC second = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SelectObject(second, color), nullptr);
    EXPECT_EQ(SelectObject(screen.dc(), color), nullptr);  // not a memory context
    SelectObject(memory, old);
    EXPECT_NE(SelectObject(second, color), nullptr);
    EXPECT_EQ(GetDeviceCaps(memory, BITSPIXEL), 1);
    DeleteDC(second);
    DeleteDC(memory);
    EXPECT_FALSE(DeleteDC(memory));
    DeleteObject(mono);
    DeleteObject(color);
}

// The transparent-image technique: a monochrome mask from the image's key
// colour, then AND with the mask and OR with the image whose key is black.
TEST(GdiBitmap, MaskBlitThroughMonochrome) {
    Canvas screen(8, 4);
    HBRUSH blue = CreateSolidBrush(kBlue);
    RECT all{0, 0, 8, 4};
    FillRect(screen.dc(), &all, blue);

    HDC image = CreateCompatibleDC(screen.dc());
    HBITMAP imageBits = CreateCompatibleBitmap(screen.dc(), 4, 2);
    SelectObject(image, imageBits);
    HBRUSH key = CreateSolidBrush(kKey), red = CreateSolidBrush(kRed);
    RECT left{0, 0, 2, 2}, right{2, 0, 4, 2};
    FillRect(image, &left, red);
    FillRect(image, &right, key);

    HDC mask = CreateCompatibleDC(nullptr);
    HBITMAP maskBits = CreateBitmap(4, 2, 1, 1, nullptr);
    SelectObject(mask, maskBits);
    // Colour to monochrome: the source's bk colour becomes 1 (white).
    SetBkColor(image, kKey);
    BitBlt(mask, 0, 0, 4, 2, image, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mask, 0, 0), kBlack);
    EXPECT_EQ(GetPixel(mask, 3, 1), kWhite);

    // Monochrome to colour: 0 bits take the target's text colour, 1 bits its bk colour.
    SetTextColor(screen.dc(), kBlack);
    SetBkColor(screen.dc(), kWhite);
    BitBlt(screen.dc(), 2, 1, 4, 2, mask, 0, 0, SRCAND);
    // Blacken the key in the image (mask white -> black through the inverse), then OR it in.
    SetTextColor(image, kWhite);
    SetBkColor(image, kBlack);
    BitBlt(image, 0, 0, 4, 2, mask, 0, 0, SRCAND);
    BitBlt(screen.dc(), 2, 1, 4, 2, image, 0, 0, SRCPAINT);
    EXPECT_EQ(screen.Map(0, 0, 8, 4, {{'r', kRed}, {'b', kBlue}}),
              (Rows{"bbbbbbbb", "bbrrbbbb", "bbrrbbbb", "bbbbbbbb"}));

    DeleteDC(image);
    DeleteDC(mask);
    for (HGDIOBJ o : {reinterpret_cast<HGDIOBJ>(imageBits), reinterpret_cast<HGDIOBJ>(maskBits),
                      reinterpret_cast<HGDIOBJ>(blue), reinterpret_cast<HGDIOBJ>(key),
                      reinterpret_cast<HGDIOBJ>(red)})
        DeleteObject(o);
}

TEST(GdiBitmap, MonochromeBitsAndRasterOperations) {
    // Rows of 16-bit words, high bit leftmost, 1 = white.
    const BYTE bits[] = {0xA0, 0x00, 0x50, 0x00};
    HBITMAP pattern = CreateBitmap(4, 2, 1, 1, bits);
    HDC source = CreateCompatibleDC(nullptr);
    SelectObject(source, pattern);
    Canvas canvas(4, 2);
    HBRUSH red = CreateSolidBrush(kRed);
    RECT all{0, 0, 4, 2};
    FillRect(canvas.dc(), &all, red);
    SetTextColor(canvas.dc(), kBlack);
    SetBkColor(canvas.dc(), kWhite);
    BitBlt(canvas.dc(), 0, 0, 4, 2, source, 0, 0, SRCINVERT);  // white inverts, black keeps
    EXPECT_EQ(canvas.Map(0, 0, 4, 2, {{'r', kRed}, {'c', RGB(0, 255, 255)}}), (Rows{"crcr", "rcrc"}));
    SelectObject(canvas.dc(), red);
    BitBlt(canvas.dc(), 1, 0, 2, 1, nullptr, 0, 0, PATCOPY);  // no source needed
    EXPECT_EQ(canvas.Map(0, 0, 4, 1, {{'r', kRed}, {'c', RGB(0, 255, 255)}}), (Rows{"crrr"}));
    EXPECT_FALSE(BitBlt(canvas.dc(), 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));  // one is needed
    DeleteDC(source);
    DeleteObject(pattern);
    DeleteObject(red);
}

TEST(GdiBitmap, CopiesClipOverlapAndStretch) {
    Canvas canvas(6, 3);
    for (int x = 0; x < 6; x++) SetPixel(canvas.dc(), x, 0, RGB(x * 40, 0, 0));
    // A block moved within one surface reads before it writes.
    BitBlt(canvas.dc(), 1, 0, 5, 1, canvas.dc(), 0, 0, SRCCOPY);
    for (int x = 1; x < 6; x++) EXPECT_EQ(canvas.At(x, 0), RGB((x - 1) * 40, 0, 0)) << x;
    // Clipped in the target; nothing comes from outside the source.
    IntersectClipRect(canvas.dc(), 0, 0, 6, 2);
    BitBlt(canvas.dc(), 0, 1, 6, 2, canvas.dc(), 3, 0, SRCCOPY);
    EXPECT_EQ(canvas.At(0, 1), RGB(80, 0, 0));
    EXPECT_EQ(canvas.At(2, 1), RGB(160, 0, 0));
    EXPECT_EQ(canvas.At(3, 1), kWhite);  // source column 6 does not exist
    EXPECT_EQ(canvas.At(0, 2), kWhite);  // clipped

    Canvas big(4, 4);
    HDC small = CreateCompatibleDC(big.dc());
    HBITMAP bits = CreateCompatibleBitmap(big.dc(), 2, 2);
    SelectObject(small, bits);
    SetPixel(small, 0, 0, kRed);
    SetPixel(small, 1, 1, kBlue);
    StretchBlt(big.dc(), 0, 0, 4, 4, small, 0, 0, 2, 2, SRCCOPY);
    EXPECT_EQ(big.Map(0, 0, 4, 4, {{'r', kRed}, {'b', kBlue}, {'.', kBlack}}),
              (Rows{"rr..", "rr..", "..bb", "..bb"}));
    DeleteDC(small);
    DeleteObject(bits);
}

}  // namespace
