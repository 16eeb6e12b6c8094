/*
 * Checks the geometry of menu bars without real fonts or image files. Texts carry their own size,
 * as in "40x14", which a fake measurer reports, and images are blank bitmaps registered by name.
 * Most tests fill a settings block, measure the items and then compare the computed layout with
 * sums written out part by part. Measuring has to come before the layout, because the layout takes
 * each item's box size as given.
 */
#include "imageplugin/Layout.h"
#include "imageplugin/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace glintwork {
namespace {

using test::BaseSettings;
using test::FakeImages;
using test::FakeMeasurer;
using test::SetText;

// Texts measure as "<width>x<height>" says, in unscaled pixels.
void SizeFromText(const std::string& text, int scale, double& w, double& h) {
    // A text that is not in this form measures as 0 x 0.
    int width = 0, height = 0;
    std::sscanf(text.c_str(), "%dx%d", &width, &height);
    // Measurers report scaled pixels, so multiplying here lets the tests expect the same unscaled
    // boxes at each scale.
    w = width * scale;
    h = height * scale;
}

MenuItem Item(const std::string& text) {
    MenuItem item;
    item.text = text;
    return item;
}

// Works on its own copy of the items and returns it with the boxes filled in. The 0 means no fixed
// width.
std::vector<MenuItem> Measured(const PlugInSettings& s, std::vector<MenuItem> items, TextMeasurer& measurer) {
    for (MenuItem& item : items) EXPECT_TRUE(MeasureNewItem(s, item, 0, measurer));
    return items;
}

TEST(GlintworkLayout, HorizontalBarWidthAndRectangles) {
    struct Case {
        int scale, top, bottom;
    };
    for (Case c : {Case{1, 1, 21}, Case{2, 0, 20}}) {
        PlugInSettings s = BaseSettings();
        s.scaleFactor = c.scale;
        SetText(s.beginImage, "begin");
        SetText(s.separatorImage, "sep");
        SetText(s.endImage, "end");
        SetText(s.itemBackgroundImage, "item");
        s.spaceBefore = 2, s.spaceAfter = 2, s.leftPadding = 3, s.rightPadding = 4;
        FakeImages images;
        images.Add("begin", 10, 20), images.Add("sep", 6, 20), images.Add("end", 10, 20), images.Add("item", 1, 20);
        FakeMeasurer measurer([&](const std::string& t, int, double& w, double& h) { SizeFromText(t, c.scale, w, h); });
        auto items = Measured(s, {Item("40x14"), Item("50x14")}, measurer);

        BarLayout layout;
        ASSERT_TRUE(ComputeBarLayout(s, items, images, layout));
        // Begin image, space before, first item (3 + 40 + 4), separator, second item (3 + 50 + 4),
        // space after, end image: 134 in all, the same at both scales.
        EXPECT_EQ(layout.width, 10 + 2 + 47 + 6 + 57 + 2 + 10);
        EXPECT_EQ(layout.height, 20);
        // The rectangles leave no gap. The first starts behind the begin image and takes in the
        // space before; they meet at 62, the middle of the separator (59 to 65); the second runs
        // through the space after up to the end image at 124. At scale 1 they sit one pixel lower
        // than at scale 2.
        const int32_t expected[2][4] = {{10, c.top, 62, c.bottom}, {62, c.top, 124, c.bottom}};
        for (int i = 0; i < 2; ++i)
            for (int k = 0; k < 4; ++k) EXPECT_EQ(layout.items[i].rectangle[k], expected[i][k]) << i << "," << k;
        // The item images leave out the outer spaces and the separator.
        EXPECT_EQ(layout.items[0].cutStart, 12);
        EXPECT_EQ(layout.items[0].cutLength, 47);
        EXPECT_EQ(layout.items[1].cutStart, 65);
        EXPECT_EQ(layout.items[1].cutLength, 57);
        EXPECT_EQ(layout.separatorStarts, std::vector<int>{59});
        EXPECT_EQ(layout.endStart, 124);
        // Unlike the rectangles and cuts, the text position is in scaled pixels: 14 at scale 1 and
        // 29 at scale 2.
        EXPECT_EQ(layout.items[0].textX, c.scale * (12 + 3) - 1);
    }
}

TEST(GlintworkLayout, VerticalBarWithoutImagesFails) {
    PlugInSettings s = BaseSettings();
    s.horizontal = 0;
    FakeImages images;
    FakeMeasurer measurer([](const std::string& t, int, double& w, double& h) { SizeFromText(t, 1, w, h); });
    auto items = Measured(s, {Item("40x14")}, measurer);
    // Remeasuring succeeds even with no image to give the bar a width; it is ComputeBarLayout that
    // refuses, and it leaves the width at 0.
    ASSERT_TRUE(RemeasureForVerticalBar(s, items, measurer, images));
    BarLayout layout;
    EXPECT_FALSE(ComputeBarLayout(s, items, images, layout));
    EXPECT_EQ(layout.width, 0);
}

// Sizes that would overflow the sums or need a huge canvas fail the layout.
TEST(GlintworkLayout, OversizedBarsAreRefused) {
    struct Case {
        const char* what;
        // A pointer to member, so that each case can name the one field it spoils.
        int32_t PlugInSettings::*field;
        int32_t value;
        int scale;
    };
    const Case cases[] = {
        {"space before", &PlugInSettings::spaceBefore, 2147483647, 1},
        {"left padding", &PlugInSettings::leftPadding, 1 << 21, 1},
        {"space after", &PlugInSettings::spaceAfter, -2147483647 - 1, 1},
        {"canvas", &PlugInSettings::spaceAfter, 1000000, 2},  // 1000010 x 20, doubled
    };
    for (const Case& c : cases) {
        PlugInSettings s = BaseSettings();
        s.scaleFactor = c.scale;
        SetText(s.beginImage, "begin");
        SetText(s.itemBackgroundImage, "item");
        FakeImages images;
        images.Add("begin", 10, 20), images.Add("item", 4, 20);
        FakeMeasurer measurer([](const std::string& t, int, double& w, double& h) { SizeFromText(t, 1, w, h); });
        auto items = Measured(s, {Item("40x14"), Item("50x14")}, measurer);
        BarLayout layout;
        // The same settings must work before the field is changed, so the refusal below can only
        // come from that value.
        EXPECT_TRUE(ComputeBarLayout(s, items, images, layout)) << c.what;
        s.*c.field = c.value;
        EXPECT_FALSE(ComputeBarLayout(s, items, images, layout)) << c.what;
    }
}

TEST(GlintworkLayout, FixedItemHeightKeepsWholeLines) {
    PlugInSettings s = BaseSettings();
    s.horizontal = 0;
    s.fixedItemHeightOn = 1;
    s.fixedItemHeight = 20;
    s.minLeftMargin = 5, s.minRightMargin = 7;
    SetText(s.beginImage, "begin");
    FakeImages images;
    images.Add("begin", 100, 4);
    // Wraps to three 14-pixel lines unless the layout is wide enough for one.
    FakeMeasurer measurer([](const std::string&, int width, double& w, double& h) {
        // The height alone depends on the layout width, which tells a wrapped measurement from a
        // one-line one.
        w = 80;
        h = width >= kUnboundedLayoutWidth ? 14 : 42;
    });
    // Not passed through Measured, so the measurer's record holds only the calls made by
    // RemeasureForVerticalBar.
    std::vector<MenuItem> items = {Item("a long item text")};
    ASSERT_TRUE(RemeasureForVerticalBar(s, items, measurer, images));
    // The wrapped text is 42 high and the limit 20. Only one whole line of 14 fits, so the box is
    // 14 high and not 20, which would cut through the second line.
    EXPECT_EQ(items[0].boxHeight, 14);
    // The text got the bar width less both margins, then one unbounded line.
    EXPECT_EQ(measurer.layoutWidths, (std::vector<int>{100 - 5 - 7, kUnboundedLayoutWidth}));
}

TEST(GlintworkLayout, SpreadingToATargetWidth) {
    PlugInSettings s = BaseSettings();
    s.spreadToWidth = 1;
    s.targetWidth = 335;
    s.leftPadding = 9, s.rightPadding = 9;  // replaced by the spread
    SetText(s.beginImage, "begin");
    SetText(s.separatorImage, "sep");
    SetText(s.endImage, "end");
    FakeImages images;
    images.Add("begin", 10, 20), images.Add("sep", 5, 20), images.Add("end", 15, 20);
    FakeMeasurer measurer([](const std::string& t, int, double& w, double& h) { SizeFromText(t, 1, w, h); });
    auto items = Measured(s, {Item("65x14"), Item("65x14"), Item("65x14"), Item("65x14")}, measurer);
    ASSERT_TRUE(SpreadToWidth(s, items, images));  // 10 + 4 x 65 + 3 x 5 + 15 = 300
    // 335 - 300 leaves 35 pixels for the eight sides of four items: 35 / 8 is 4, rounded down.
    EXPECT_EQ(s.leftPadding, 4);
    EXPECT_EQ(s.rightPadding, 4);
    BarLayout layout;
    ASSERT_TRUE(ComputeBarLayout(s, items, images, layout));
    // 300 + 8 x 4. The 3 pixels that cannot be shared evenly are left over, so the bar stays below
    // the target.
    EXPECT_EQ(layout.width, 332);

    // A bar already as wide as the target gets no padding at all.
    s.targetWidth = 300;
    // The settings still hold the paddings of 4 from the first call. They must not count towards
    // the bar's own width, which is 300 again.
    ASSERT_TRUE(SpreadToWidth(s, items, images));
    EXPECT_EQ(s.leftPadding + s.rightPadding, 0);
}

TEST(GlintworkLayout, FixedWidthIsAMinimumOfTheTextBox) {
    PlugInSettings s = BaseSettings();
    s.scaleFactor = 2;
    // Scale 1 here although the settings say 2: the numbers in the texts are already scaled
    // pixels.
    FakeMeasurer measurer([](const std::string& t, int, double& w, double& h) { SizeFromText(t, 1, w, h); });
    struct Case {
        const char* text;
        int fixedWidth, layoutWidth, boxWidth, boxHeight;
    };
    // Measured sizes are scaled pixels: halved and rounded up.
    const Case cases[] = {{"41x15", 0, 2 * kUnboundedLayoutWidth, 21, 8},
                          {"41x15", 60, 120, 60, 8},
                          {"130x15", 60, 120, 65, 8}};
    for (const Case& c : cases) {
        MenuItem item = Item(c.text);
        // The measurer is shared by the cases and keeps adding to its record.
        measurer.layoutWidths.clear();
        ASSERT_TRUE(MeasureNewItem(s, item, c.fixedWidth, measurer));
        EXPECT_EQ(measurer.layoutWidths, std::vector<int>{c.layoutWidth});
        EXPECT_EQ(item.boxWidth, c.boxWidth);
        EXPECT_EQ(item.boxHeight, c.boxHeight);
    }
}

// Where the content of a vertical item starts for each text alignment, with
// an item image before the text and an arrow on the right.
TEST(GlintworkLayout, VerticalItemPlacement) {
    struct Case {
        int alignment;
        int textX;
    };
    // Bar 100 wide; margins 5 and 7; arrow 6 wide with spacing 2 on both sides
    // (10); the item image 12 wide plus spacing 2; text 30: content 44.
    const Case cases[] = {
        {0, 3 + 5 + 14},                      // left padding + left margin
        {2, 100 - 7 - 10 - 44 + 14},          // against the arrow
        {1, 5 + (100 - 7 - 5 - 10 - 44) / 2 + 14},
    };
    for (const Case& c : cases) {
        PlugInSettings s = BaseSettings();
        s.horizontal = 0;
        s.textAlignment = c.alignment;
        // The arrow needs this setting, its image and an item with a submenu, all given below.
        s.arrowOn = 1;
        s.imageSpacing = 2;
        s.minLeftMargin = 5, s.minRightMargin = 7;
        s.leftPadding = 3, s.rightPadding = 1, s.topPadding = 2, s.bottomPadding = 2;
        s.spaceBefore = 1;
        SetText(s.beginImage, "begin");
        SetText(s.arrowImage, "arrow");
        SetText(s.itemBackgroundImage, "item");
        FakeImages images;
        images.Add("begin", 100, 4), images.Add("arrow", 6, 10), images.Add("icon", 12, 12), images.Add("item", 100, 3);
        MenuItem item = Item("30x14");
        // Set by hand, since this test has no measurer.
        item.boxWidth = 30, item.boxHeight = 14;
        item.hasSubmenu = true;
        item.imagesA = {"icon"};
        BarLayout layout;
        ASSERT_TRUE(ComputeBarLayout(s, {item}, images, layout));
        const ItemPlacement& p = layout.items[0];
        EXPECT_EQ(p.textX, c.textX) << c.alignment;
        // Content 14 high (the box; the arrow is 10) after begin 4, space 1, padding 2.
        EXPECT_EQ(p.textY, 7);
        // The item's own image comes first and the arrow last.
        ASSERT_EQ(p.images.size(), 2u);
        EXPECT_EQ(p.images[0].x, c.textX - 14);
        EXPECT_EQ(p.images[0].y, 7 + (14 - 12) / 2);
        EXPECT_EQ(p.images[1].path, "arrow");
        // 85: the arrow covers 85 to 91, then come its spacing of 2 and the right margin of 7, up
        // to 100.
        EXPECT_EQ(p.images[1].x, 100 - 7 - 8);
        EXPECT_EQ(p.images[1].y, 7 + (14 - 10) / 2);
        EXPECT_EQ(layout.height, 4 + 1 + 2 + 14 + 2);
        // Here the one-pixel offset of scale 1 is across the bar, from 1 to 101. Downwards the
        // rectangle starts at the end of the begin image and includes the space before and both
        // paddings, which gives 4 to 23.
        const int32_t rectangle[4] = {1, 4, 101, 4 + 1 + 18};
        for (int k = 0; k < 4; ++k) EXPECT_EQ(p.rectangle[k], rectangle[k]);
    }
}

}  // namespace
}  // namespace glintwork
