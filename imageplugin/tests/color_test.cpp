/*
 * Checks the colour arithmetic on fixed examples and, for the range of HLS values, on every 24-bit
 * colour. The conversions between RGB and HLS come first, since the tests of the shifts use
 * RgbToHls to judge their results. The last tests cover the limits for shift amounts, the choice
 * of a key colour that an image does not use, and the joining of paths.
 */
#include "imageplugin/ColorTools.h"

#include <gtest/gtest.h>

namespace glintwork {
namespace {

// The way back has its own expected values because rounding loses a little: pure red returns as
// 255, 1, 1.
struct HlsCase {
    int r, g, b;
    Hls hls;
    int backR, backG, backB;  // what the HLS value converts back to
};

TEST(GlintworkColorTools, RgbToHlsAndBack) {
    // Greys, black and white have saturation 0, and their hue is then fixed at 170.
    const HlsCase cases[] = {
        {255, 0, 0, {0, 128, 255}, 255, 1, 1},
        {255, 255, 255, {170, 255, 0}, 255, 255, 255},
        {0, 0, 0, {170, 0, 0}, 0, 0, 0},
        {128, 128, 128, {170, 128, 0}, 128, 128, 128},
    };
    for (const HlsCase& c : cases) {
        Hls hls = RgbToHls(c.r, c.g, c.b);
        EXPECT_EQ(hls.hue, c.hls.hue) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.luminance, c.hls.luminance) << c.r << "," << c.g << "," << c.b;
        EXPECT_EQ(hls.saturation, c.hls.saturation) << c.r << "," << c.g << "," << c.b;
        int r, g, b;
        HlsToRgb(hls, r, g, b);
        EXPECT_EQ(r, c.backR);
        EXPECT_EQ(g, c.backG);
        EXPECT_EQ(b, c.backB);
    }
}

// RgbToHls stays on the scale; HlsToRgb's rounding can reach 256 (here from
// the colour 0, 249, 247), which a shifted pixel must not wrap to 0.
TEST(GlintworkColorTools, ShiftedChannelsAreLimitedNotWrapped) {
    // Runs through all 16,777,216 colours, with red in the top byte of x. ASSERT ends the test at
    // the first bad colour instead of reporting each one.
    for (int x = 0; x < 256 * 256 * 256; ++x) {
        Hls hls = RgbToHls(x >> 16, (x >> 8) & 0xFF, x & 0xFF);
        ASSERT_TRUE(hls.hue >= 0 && hls.hue <= 255 && hls.luminance >= 0 && hls.luminance <= 255 &&
                    hls.saturation >= 0 && hls.saturation <= 255)
            << x;
    }
    Hls hls = RgbToHls(0, 249, 247);
    int r, g, b;
    HlsToRgb(hls, r, g, b);
    EXPECT_EQ(g, 256);
    EXPECT_EQ(ShiftColorHls(0xFF00F9F7, 255, 0, 0), MakeArgb(255, r, 255, b));  // a full turn of hue
}

TEST(GlintworkColorTools, HueShiftWrapsModulo255) {
    const Argb samples[] = {0xFFFF0000, 0xFF20C040, 0x80123456, 0xFF0000FF, 0xFFFFFF00};
    for (Argb pixel : samples) {
        // Hue has 255 steps, not 256: 300 - 255 = 45, and -210 + 255 = 45.
        EXPECT_EQ(ShiftColorHls(pixel, 300, 0, 0), ShiftColorHls(pixel, 45, 0, 0)) << std::hex << pixel;
        EXPECT_EQ(ShiftColorHls(pixel, -210, 0, 0), ShiftColorHls(pixel, 45, 0, 0)) << std::hex << pixel;
        EXPECT_EQ(AlphaOf(ShiftColorHls(pixel, 45, 30, -20)), AlphaOf(pixel));
    }
    Hls red = RgbToHls(255, 0, 0);
    Argb shifted = ShiftColorHls(0xFFFF0000, 300, 0, 0);
    // Guards against both shifts above being wrong in the same way: red has hue 0, so the shifted
    // pixel must read back as 45.
    EXPECT_EQ(RgbToHls(RedOf(shifted), GreenOf(shifted), BlueOf(shifted)).hue, (red.hue + 45) % 255);
}

TEST(GlintworkColorTools, SaturationAndLuminanceShiftsAreLimited) {
    EXPECT_EQ(ShiftColorHls(0xFF808080, 0, 0, -255), 0xFF000000u);  // black, not white
    EXPECT_EQ(ShiftColorHls(0xFF808080, 0, 0, 255), 0xFFFFFFFFu);
    // A colour with saturation 200 ends at 255 after +100.
    Argb found = 0;
    // Searches for a green value that gives saturation 200. Zero can mark "not found" because a
    // found colour has alpha 255.
    for (int g = 0; g < 256 && !found; ++g)
        if (RgbToHls(200, g, 40).saturation == 200) found = MakeArgb(255, 200, g, 40);
    ASSERT_NE(found, 0u);
    // 200 + 100 would be 300, which has to stop at 255.
    Argb shifted = ShiftColorHls(found, 0, 100, 0);
    EXPECT_EQ(RgbToHls(RedOf(shifted), GreenOf(shifted), BlueOf(shifted)).saturation, 255);
}

TEST(GlintworkColorTools, ShiftBitmapColorsKeepsTheKeptColour) {
    Bitmap bitmap(3, 1);
    bitmap.SetPixel(0, 0, 0xFF102030);
    bitmap.SetPixel(1, 0, 0x00102030);  // same colour, other alpha: kept as well
    bitmap.SetPixel(2, 0, 0xFFFF0000);
    Bitmap unshifted = bitmap;
    // Shifts of zero must leave pixels untouched. A round trip through HLS would already turn the
    // red pixel into 255, 1, 1.
    ShiftBitmapColors(0xFF102030, 0, 0, 0, unshifted);
    EXPECT_EQ(unshifted.Pixels(), bitmap.Pixels());
    ShiftBitmapColors(0xFF102030, 85, 0, 0, bitmap);
    EXPECT_EQ(bitmap.Pixel(0, 0), 0xFF102030u);
    EXPECT_EQ(bitmap.Pixel(1, 0), 0x00102030u);
    EXPECT_EQ(bitmap.Pixel(2, 0), ShiftColorHls(0xFFFF0000, 85, 0, 0));
    EXPECT_NE(bitmap.Pixel(2, 0), 0xFFFF0000u);
}

TEST(GlintworkColorTools, ClampColorShifts) {
    // Amounts outside -255..255 become 0 rather than the nearest limit, while 255 and -255
    // themselves still pass.
    const int cases[][4] = {{300, -256, 0, 0}, {255, -255, 255, -255}, {-100, 40, -100, 40}};
    for (const auto& c : cases) {
        int s = c[0], l = c[1];
        ClampColorShifts(s, l);
        EXPECT_EQ(s, c[2]);
        EXPECT_EQ(l, c[3]);
    }
}

TEST(GlintworkColorTools, ChooseColorKey) {
    struct Case {
        std::set<uint32_t> used;
        uint32_t wished;
        uint32_t key;
    };
    // The order of preference is 0x0D5F85, then the wished colour, then the lowest unused value.
    // With 0, 1, 2 and 4 taken as well, that is 3.
    const Case cases[] = {
        {{}, 0x123456, 0x0D5F85},
        {{0x123456, 0}, 0x123456, 0x0D5F85},
        {{0x0D5F85}, 0x00FF00, 0x00FF00},
        {{0x0D5F85, 0x00FF00}, 0x00FF00, 0},
        {{0x0D5F85, 0x00FF00, 0, 1, 2, 4}, 0x00FF00, 3},
        {{0x0D5F85, 0, 1, 2}, 0, 3},
    };
    for (const Case& c : cases) {
        // Starts from a value no case expects, so a key that was never written shows up.
        uint32_t key = 0xDEAD;
        ASSERT_TRUE(ChooseColorKey(c.used, c.wished, key));
        EXPECT_EQ(key, c.key);
    }
    // With no gap the key is one past the largest value.
    std::set<uint32_t> dense;
    // The range takes in the preferred key and the wished 5, which leaves only the search for a
    // free value.
    for (uint32_t v = 0; v <= 0x0D5F85; ++v) dense.insert(v);
    uint32_t key = 0;
    ASSERT_TRUE(ChooseColorKey(dense, 5, key));
    EXPECT_EQ(key, 0x0D5F86u);
}

TEST(GlintworkColorTools, CombinePath) {
    // Exactly one separator ends up between the parts. One that the folder brings is kept, even a
    // backslash, and "/" is added only if neither part has one.
    const char* cases[][3] = {
        {"out", "menu.png", "out/menu.png"},
        {"out/", "menu.png", "out/menu.png"},
        {"out", "/menu.png", "out/menu.png"},
        {"out/", "/menu.png", "out/menu.png"},
        {"out\\", "menu.png", "out\\menu.png"},
        {"out\\", "\\menu.png", "out\\menu.png"},
    };
    for (const auto& c : cases) EXPECT_EQ(CombinePath(c[0], c[1]), c[2]) << c[0] << " + " << c[1];
}

}  // namespace
}  // namespace glintwork
