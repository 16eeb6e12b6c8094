#include "imageplugin/Octree.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace glintwork {
namespace {

Bitmap Row(const std::vector<Argb>& colors) {
    Bitmap bitmap(static_cast<int>(colors.size()), 1);
    for (size_t i = 0; i < colors.size(); ++i) bitmap.SetPixel(static_cast<int>(i), 0, colors[i]);
    return bitmap;
}

Argb Red(int r) { return MakeArgb(255, r, 0, 0); }

TEST(GlintworkOctree, FewColoursAreKeptExactly) {
    std::vector<Argb> colors;
    for (int i = 0; i < 200; ++i) colors.push_back(MakeArgb(i % 3 == 0 ? 0 : 255, i, (i * 7) & 0xFF, (i * 13) & 0xFF));
    IndexedBitmap out;
    ASSERT_TRUE(ConvertToPalette(Row(colors), false, 0, out));
    EXPECT_EQ(out.palette.size(), 200u);
    for (size_t i = 0; i < colors.size(); ++i) {
        Argb entry = out.palette[out.Index(static_cast<int>(i), 0)];
        EXPECT_EQ(entry, colors[i] | 0xFF000000) << i;  // source alpha ignored, entries opaque
    }
}

TEST(GlintworkOctree, ManyColoursFitInto256) {
    Bitmap gradient(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) gradient.SetPixel(x, y, MakeArgb(255, x * 4, y * 4, (x + y) * 2));
    IndexedBitmap out;
    ASSERT_TRUE(ConvertToPalette(gradient, false, 0, out));
    EXPECT_LE(out.palette.size(), 256u);
    EXPECT_GT(out.palette.size(), 64u);
    // No node above level 3 is ever merged for a 256-colour tree, so every
    // pixel shares its top three bits per channel with its entry.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            Argb source = gradient.Pixel(x, y), entry = out.palette[out.Index(x, y)];
            ASSERT_LT(std::abs(RedOf(source) - RedOf(entry)), 32);
            ASSERT_LT(std::abs(GreenOf(source) - GreenOf(entry)), 32);
            ASSERT_LT(std::abs(BlueOf(source) - BlueOf(entry)), 32);
        }
}

// 256 reds in 128 pairs that share a level-7 node, then one more colour: the
// pair with the fewest pixels is merged, on a tie the newest.
TEST(GlintworkOctree, ReductionMergesTheSmallestNewestNode) {
    struct Case {
        int extraPixelsExceptPair;  // -1: every pair equally often
        int mergedPair;
    };
    for (Case c : {Case{-1, 127}, Case{5, 5}}) {
        std::vector<Argb> colors;
        for (int pair = 0; pair < 128; ++pair) {
            colors.push_back(Red(2 * pair));
            colors.push_back(Red(2 * pair + 1));
            if (c.extraPixelsExceptPair >= 0 && pair != c.extraPixelsExceptPair) colors.push_back(Red(2 * pair));
        }
        colors.push_back(MakeArgb(255, 0, 0, 2));
        Bitmap source = Row(colors);
        IndexedBitmap out;
        ASSERT_TRUE(ConvertToPalette(source, false, 0, out));
        EXPECT_EQ(out.palette.size(), 256u);
        std::set<int> changedPairs;
        for (int x = 0; x < source.Width(); ++x)
            if (out.palette[out.Index(x, 0)] != source.Pixel(x, 0)) changedPairs.insert(RedOf(source.Pixel(x, 0)) / 2);
        EXPECT_EQ(changedPairs, std::set<int>{c.mergedPair});
    }
}

TEST(GlintworkOctree, KeyEntryBecomesTransparent) {
    Bitmap source = Row({Red(10), MakeArgb(255, 0, 200, 0), Red(10), MakeArgb(255, 0, 0, 200)});
    const Argb key = MakeArgb(255, 0, 200, 0);
    IndexedBitmap out;
    ASSERT_TRUE(ConvertToPalette(source, true, key, out));
    EXPECT_EQ(out.palette[out.Index(1, 0)], 0x0000C800u);
    for (int x : {0, 2, 3}) EXPECT_EQ(AlphaOf(out.palette[out.Index(x, 0)]), 255);

    // A key that does not occur leaves every entry opaque.
    ASSERT_TRUE(ConvertToPalette(source, true, MakeArgb(255, 1, 2, 3), out));
    for (Argb entry : out.palette) EXPECT_EQ(AlphaOf(entry), 255);

    // One colour that is the key: all of it transparent.
    ASSERT_TRUE(ConvertToPalette(Row({key, key}), true, key, out));
    ASSERT_EQ(out.palette.size(), 1u);
    EXPECT_EQ(AlphaOf(out.palette[0]), 0);
}

// When another colour falls into the key's entry, only the key stays
// transparent; the other colour moves to the nearest opaque entry.
TEST(GlintworkOctree, ColoursMergedWithTheKeyMoveAway) {
    std::vector<Argb> colors;
    for (int r = 0; r < 256; ++r) colors.push_back(Red(r));
    colors.push_back(MakeArgb(255, 0, 0, 2));  // forces reds 254 and 255 together
    IndexedBitmap out;
    ASSERT_TRUE(ConvertToPalette(Row(colors), true, Red(255), out));
    EXPECT_EQ(AlphaOf(out.palette[out.Index(255, 0)]), 0);
    Argb moved = out.palette[out.Index(254, 0)];
    EXPECT_EQ(moved, Red(253));
    int transparentPixels = 0;
    for (int x = 0; x < out.width; ++x) transparentPixels += AlphaOf(out.palette[out.Index(x, 0)]) == 0;
    EXPECT_EQ(transparentPixels, 1);
}

}  // namespace
}  // namespace glintwork
