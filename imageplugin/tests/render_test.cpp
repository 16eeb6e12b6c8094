/*
 * Drives CPlugInApp from settings to finished PNG files and checks the result by reading those
 * files back. The fixture writes small single-colour images, so a pixel's exact colour tells which
 * decoration it came from. A test adjusts the shared settings, calls InitPlugIn, adds strings and
 * images, calls RunPlugIn, and then compares pixels, file names and the rectangles written to the
 * caller's array. Two further tests check the bitmap scaling and blending on their own, without
 * the app.
 */
#include "imageplugin/ColorTools.h"
#include "imageplugin/ImageFile.h"
#include "imageplugin/Settings.h"
#include "imageplugin/PlugInApp.h"
#include "imageplugin/tests/TestSupport.h"

#include <gtest/gtest.h>

namespace glintwork {
namespace {

using namespace test;

// Opaque 0xAARRGGBB values, all different, so that Count can attribute a pixel to one source. The
// colours inside PlugInSettings use the other order, 0x00BBGGRR.
constexpr Argb kBegin = 0xFF204080, kItem = 0xFF3060A0, kSeparator = 0xFF102030, kEnd = 0xFF405060;
constexpr Argb kIcon = 0xFFE0C020, kArrow = 0xFF20E040;

// Solid decoration images in an input folder and an empty output folder.
class GlintworkRender : public ::testing::Test {
protected:
    // The widths chosen here are the numbers the tests expect later: 8 for the begin and end
    // images, 2 for the separator, and 20 for the height of a horizontal bar.
    void SetUp() override {
        in = FreshFolder("in");
        out = FreshFolder("out");
        settings = BaseSettings();
        SetText(settings.beginImage, WriteSolidPng(in, "begin.png", 8, 20, kBegin));
        SetText(settings.itemBackgroundImage, WriteSolidPng(in, "item.png", 4, 20, kItem));
        SetText(settings.separatorImage, WriteSolidPng(in, "sep.png", 2, 20, kSeparator));
        SetText(settings.endImage, WriteSolidPng(in, "end.png", 8, 20, kEnd));
        // Only the hover item background gets a colour of its own, which is how a hover image is
        // told from a normal one. The other hover fields reuse the normal files.
        SetText(settings.hoverItemBackgroundImage, WriteSolidPng(in, "item_h.png", 4, 20, 0xFFA06030));
        SetText(settings.hoverBeginImage, settings.beginImage);
        SetText(settings.hoverEndImage, settings.endImage);
        SetText(settings.hoverSeparatorRightImage, settings.separatorImage);
        SetText(settings.hoverSeparatorLeftImage, settings.separatorImage);
        SetText(settings.outputFolder, out.string());
        SetText(settings.baseName, "menu");
        SetText(settings.singleImagePath, (out / "bar.png").string());
        settings.leftPadding = settings.rightPadding = 5;
        settings.textColor = 0x00FFFFFF;
        icon = WriteSolidPng(in, "icon.png", 12, 12, kIcon);
    }

    // Renders the items; the rectangles land in `rectangles`.
    bool Render(const std::vector<std::string>& texts, int32_t* array = nullptr, int32_t length = -1) {
        // The -1 filling makes a rectangle that was never written stand out, as no expected
        // coordinate is negative.
        rectangles.assign(texts.size() * 4, -1);
        // A negative length selects the fixture's own array, four integers per item. Passing a
        // length of 0 or more hands over the caller's array and length unchanged, even if they are
        // unsuitable.
        if (length < 0) array = rectangles.data(), length = static_cast<int32_t>(rectangles.size());
        EXPECT_TRUE(app.InitPlugIn(&settings, array, length));
        // Item ids are the indices, and only item 0 is given a submenu.
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_TRUE(app.AddPlugInString(texts[i].c_str(), static_cast<int32_t>(i), i == 0, 0, 0, 0, 0, 0, 0));
        return app.RunPlugIn();
    }

    // Matches all four channels exactly, so blended pixels, such as the soft edges of text, are
    // not counted.
    static int Count(const Bitmap& image, Argb color) {
        return static_cast<int>(std::count(image.Pixels().begin(), image.Pixels().end(), color));
    }

    fs::path in, out;
    PlugInSettings settings;
    std::string icon;
    // InitPlugIn receives a pointer into this vector and the results arrive during RunPlugIn, so
    // it must not be resized between the two calls.
    std::vector<int32_t> rectangles;
    CPlugInApp app;
};

// Mode 0 writes one file. Mode 1 writes nine: a normal and a hover image for three items, plus
// begin, end and separator. Mode 2 adds the four hover decorations and so writes thirteen.
TEST_F(GlintworkRender, EachLayoutModeWritesItsFiles) {
    const std::set<std::string> itemFiles = {"menu_i0.png", "menu_i1.png", "menu_i2.png", "menu_i0h.png",
                                             "menu_i1h.png", "menu_i2h.png", "menu_b.png", "menu_e.png",
                                             "menu_s.png"};
    std::set<std::string> hoverFiles = itemFiles;
    hoverFiles.insert({"menu_bh.png", "menu_eh.png", "menu_srh.png", "menu_slh.png"});
    const std::pair<int, std::set<std::string>> cases[] = {{0, {"bar.png"}}, {1, itemFiles}, {2, hoverFiles}};
    for (const auto& [mode, files] : cases) {
        // Files of the previous mode would otherwise show up in FileNames and break the exact
        // comparison.
        fs::remove_all(out);
        fs::create_directories(out);
        settings.layoutMode = mode;
        ASSERT_TRUE(Render({"Home", "Products", "Contact"})) << mode;
        EXPECT_EQ(FileNames(out), files) << mode;
    }
    // Item images span the bar's height and the item's own width.
    Bitmap bar = ReadImage((out / "menu_b.png").string());
    // These images are the ones left by the last pass, mode 2.
    Bitmap first = ReadImage((out / "menu_i0.png").string());
    Bitmap firstHover = ReadImage((out / "menu_i0h.png").string());
    EXPECT_EQ(bar.Width(), 8);
    EXPECT_EQ(first.Height(), 20);
    // A rectangle reaches to the middle of the separator beside it, which is 2 pixels wide, so it
    // is 1 pixel wider than the first item's image.
    EXPECT_EQ(first.Width(), rectangles[2] - rectangles[0] - 1);  // less half the separator
    EXPECT_EQ(firstHover.Width(), first.Width());
    EXPECT_EQ(first.Pixel(0, 0), kItem);
    EXPECT_EQ(firstHover.Pixel(0, 0), 0xFFA06030u);
}

// Each item owns four integers: left, top, right, bottom. Horizontally they start after the
// 8-pixel begin image and stop before the 8-pixel end image. Vertically they depend on the scale:
// at scale 1 a 20-pixel bar gives 1 to 21, at scale 2 it gives 0 to 20.
TEST_F(GlintworkRender, RectanglesCoverTheBarBetweenItsEnds) {
    struct Case {
        int scale, top, bottomLessHeight;
    };
    for (Case c : {Case{1, 1, 1}, Case{2, 0, 0}}) {
        settings.scaleFactor = c.scale;
        settings.trueColor = 1;
        ASSERT_TRUE(Render({"One", "Two two", "Three"}));
        Bitmap bar = ReadImage((out / "bar.png").string());
        EXPECT_EQ(rectangles[0], 8);
        // Index 10 is 2 * 4 + 2, the right edge of the third item.
        EXPECT_EQ(rectangles[10], bar.Width() - 8);
        for (int i = 0; i < 3; ++i) {
            EXPECT_EQ(rectangles[i * 4 + 1], c.top);
            EXPECT_EQ(rectangles[i * 4 + 3], bar.Height() + c.bottomLessHeight);
            if (i > 0) {
                // Neighbours share an edge: for i = 1 this compares index 4, the second item's
                // left, with index 2, the first item's right.
                EXPECT_EQ(rectangles[i * 4], rectangles[i * 4 - 2]);
            }
        }
    }
}

TEST_F(GlintworkRender, PaletteOutputMakesOnlyTheBackgroundTransparent) {
    // The top row of the item background lets the bar background through.
    Bitmap item(4, 20, kItem);
    for (int x = 0; x < 4; ++x) item.SetPixel(x, 0, 0);
    // Replaces item.png under the path the settings already hold, so the field itself needs no
    // change.
    ASSERT_TRUE(SavePng(FieldText(settings.itemBackgroundImage), item));
    settings.transparent = 1;
    settings.backgroundColor = 0x00FFFFFF;
    // Red sits in the low byte, so this is pure red and appears in the output as 0xFFFF0000, the
    // colour counted at the end.
    settings.textColor = 0x000000FF;
    settings.imageSpacing = 2;  // keeps the icon clear of the text rectangle
    rectangles.assign(4, 0);
    ASSERT_TRUE(app.InitPlugIn(&settings, rectangles.data(), 4));
    ASSERT_TRUE(app.AddPlugInString("HEH", 1, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(app.AddMenuItemImage(1, icon.c_str(), 1));
    ASSERT_TRUE(app.RunPlugIn());

    Bitmap bar = ReadImage((out / "bar.png").string());
    int transparent = 0;
    for (Argb c : bar.Pixels()) transparent += AlphaOf(c) == 0;
    // The single item has no separators, so the bar is 8 + block + 8 wide. One clear pixel per
    // block column gives width - 16; a higher count would mean that the colour key also hit other
    // pixels.
    EXPECT_EQ(transparent, bar.Width() - 16);  // the item block's top row, nothing else
    for (int x = 8; x < bar.Width() - 8; ++x) EXPECT_EQ(AlphaOf(bar.Pixel(x, 0)), 0) << x;
    EXPECT_EQ(bar.Pixel(0, 0), kBegin);
    EXPECT_EQ(bar.Pixel(bar.Width() - 1, 19), kEnd);
    // The 12 x 12 icon has 144 pixels. Finding them all shows that it was neither scaled,
    // recoloured nor covered by text.
    EXPECT_EQ(Count(bar, kIcon), 144);
    EXPECT_GT(Count(bar, 0xFFFF0000), 0);  // text in its own colour
}

TEST_F(GlintworkRender, TrueColourTransparentKeepsAlpha) {
    settings.trueColor = 1;
    settings.transparent = 1;
    settings.backgroundColor = 0x00336699;
    // A bar with no item background: everything between the ends is background.
    SetText(settings.itemBackgroundImage, WriteSolidPng(in, "clear.png", 4, 20, 0));
    ASSERT_TRUE(Render({"A"}));
    Bitmap bar = ReadImage((out / "bar.png").string());
    // Column 8 is the first one after the begin image. The setting 0x00336699 has red 0x99, green
    // 0x66 and blue 0x33, which gives 0x00996633: alpha 0, but with the background's colour kept.
    EXPECT_EQ(bar.Pixel(8, 0), 0x00996633u);
    EXPECT_EQ(bar.Pixel(0, 0), kBegin);
}

// Hue and luminance shifts apply to the begin, end and item background images, while an icon added
// to an item keeps its own colours.
TEST_F(GlintworkRender, DecorationsAreShiftedItemImagesAreNot) {
    settings.trueColor = 1;
    settings.hueShift = 85;
    settings.luminanceShift = 20;
    rectangles.assign(4, 0);
    ASSERT_TRUE(app.InitPlugIn(&settings, rectangles.data(), 4));
    ASSERT_TRUE(app.AddPlugInString("Home", 3, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(app.AddMenuItemImage(0, icon.c_str(), 3));
    ASSERT_TRUE(app.RunPlugIn());
    Bitmap bar = ReadImage((out / "bar.png").string());
    EXPECT_EQ(bar.Pixel(0, 0), ShiftColorHls(kBegin, 85, 0, 20));
    EXPECT_EQ(bar.Pixel(bar.Width() - 1, 0), ShiftColorHls(kEnd, 85, 0, 20));
    // Only "more than none" can be asked here, because text and icon cover part of the background.
    // The zero count of the unshifted colour shows that no background pixel was missed.
    EXPECT_GT(Count(bar, ShiftColorHls(kItem, 85, 0, 20)), 0);
    EXPECT_EQ(Count(bar, kItem), 0);
    EXPECT_EQ(Count(bar, kIcon), 144);
}

// In a vertical bar the items are stacked, so the width comes from the decorations and the begin
// and end heights bound the rectangles.
TEST_F(GlintworkRender, VerticalBarDrawsArrowsForSubmenus) {
    settings.horizontal = 0;
    settings.trueColor = 1;
    settings.arrowOn = 1;
    settings.imageSpacing = 2;
    SetText(settings.beginImage, WriteSolidPng(in, "vbegin.png", 120, 4, kBegin));
    SetText(settings.itemBackgroundImage, WriteSolidPng(in, "vitem.png", 120, 3, kItem));
    SetText(settings.separatorImage, WriteSolidPng(in, "vsep.png", 120, 2, kSeparator));
    SetText(settings.endImage, WriteSolidPng(in, "vend.png", 120, 4, kEnd));
    SetText(settings.arrowImage, WriteSolidPng(in, "arrow.png", 5, 9, kArrow));
    ASSERT_TRUE(Render({"First", "Second", "Third"}));  // only the first has a submenu
    Bitmap bar = ReadImage((out / "bar.png").string());
    EXPECT_EQ(bar.Width(), 120);
    // One 5 x 9 arrow is 45 pixels; a second arrow would give 90.
    EXPECT_EQ(Count(bar, kArrow), 45);
    EXPECT_EQ(rectangles[0], 1);
    EXPECT_EQ(rectangles[1], 4);
    // The horizontal range is 1 to 121 for a 120-pixel bar, the same offset of 1 that a horizontal
    // bar shows vertically at scale 1.
    EXPECT_EQ(rectangles[2], 121);
    // Index 11 is the third item's bottom, which stops above the 4-pixel end image.
    EXPECT_EQ(rectangles[11], bar.Height() - 4);

    // Without the begin, separator and end images the bar has no width.
    SetText(settings.beginImage, "");
    SetText(settings.separatorImage, "");
    SetText(settings.endImage, "");
    // The item background is still 120 pixels wide, but it does not count towards the bar's width.
    // Init succeeds and only the run fails.
    EXPECT_FALSE(Render({"First"}));
}

// Two items need exactly 8 integers, so null, 4 and 7 are refused, and the last case has a fitting
// array but no target path.
TEST_F(GlintworkRender, FailuresBeforeDrawingWriteNothing) {
    struct Case {
        const char* what;
        bool nullArray;
        int32_t length;
        bool emptySinglePath;
    };
    const Case cases[] = {{"no rectangle array", true, 0, false},
                          {"array too short", false, 4, false},
                          {"length not a multiple of 4", false, 7, false},
                          {"no single-image path", false, 8, true}};
    for (const Case& c : cases) {
        // Works on a copy, so the emptied path does not carry over into another case.
        PlugInSettings s = settings;
        if (c.emptySinglePath) SetText(s.singleImagePath, "");
        std::vector<int32_t> array(8, 0);
        // Init accepts an unsuitable array because the item count is not known yet; the check
        // happens in RunPlugIn.
        ASSERT_TRUE(app.InitPlugIn(&s, c.nullArray ? nullptr : array.data(), c.length));
        ASSERT_TRUE(app.AddPlugInString("One", 0, 0, 0, 0, 0, 0, 0, 0));
        ASSERT_TRUE(app.AddPlugInString("Two", 1, 0, 0, 0, 0, 0, 0, 0));
        EXPECT_FALSE(app.RunPlugIn()) << c.what;
        EXPECT_TRUE(FileNames(out).empty()) << c.what;
    }
}

// Ids may repeat. An image goes to the first match only, with 1 selecting imagesA and 0 selecting
// imagesB. An unknown id or a null pointer is refused and leaves the lists as they were.
TEST_F(GlintworkRender, ItemImagesGoToTheFirstItemWithTheId) {
    ASSERT_TRUE(app.InitPlugIn(&settings, nullptr, 0));
    ASSERT_TRUE(app.AddPlugInString("One", 7, 0, 0, 0, 0, 0, 0, 0));
    ASSERT_TRUE(app.AddPlugInString("Two", 7, 0, 0, 0, 0, 0, 0, 0));
    EXPECT_TRUE(app.AddMenuItemImage(1, "a.png", 7));
    EXPECT_TRUE(app.AddMenuItemImage(0, "b.png", 7));
    EXPECT_FALSE(app.AddMenuItemImage(1, "c.png", 8));
    EXPECT_FALSE(app.AddMenuItemImage(1, nullptr, 7));
    EXPECT_EQ(app.Items()[0].imagesA, std::vector<std::string>{"a.png"});
    EXPECT_EQ(app.Items()[0].imagesB, std::vector<std::string>{"b.png"});
    EXPECT_TRUE(app.Items()[1].imagesA.empty() && app.Items()[1].imagesB.empty());
    EXPECT_FALSE(app.AddPlugInString(nullptr, 9, 0, 0, 0, 0, 0, 0, 0));
}

TEST_F(GlintworkRender, EveryInitStartsAnEmptyItemList) {
    ASSERT_TRUE(Render({"One", "Two", "Three"}));
    // Had the first three items survived, four items would need 16 integers and this run would
    // fail.
    ASSERT_TRUE(Render({"Only"}));  // a 4-integer array is enough
    EXPECT_EQ(app.Items().size(), 1u);
}

// Paths arrive in the settings' code page and are opened by their UTF-8 names.
TEST_F(GlintworkRender, PathsFollowTheCodePage) {
    // In code page 1252 byte E4 is U+00E4, in UTF-8 C3 A4, and byte 80 is the euro sign U+20AC, in
    // UTF-8 E2 82 AC. With 65001 the bytes are already UTF-8 and stay unchanged.
    const std::tuple<int, const char*, const char*> cases[] = {
        {1252, "b\xE4r.png", "b\xC3\xA4r.png"},
        {0, "\x80uro.png", "\xE2\x82\xACuro.png"},  // 0 stands for 1252
        {65001, "b\xC3\xA4r-utf8.png", "b\xC3\xA4r-utf8.png"},
    };
    for (const auto& [codePage, name, utf8] : cases) {
        settings.codePage = codePage;
        SetText(settings.singleImagePath, out.string() + "/" + name);
        ASSERT_TRUE(Render({"One"})) << codePage;
        EXPECT_TRUE(fs::exists(out / utf8)) << codePage;
    }
    settings.codePage = 99999;  // no such code page: nothing can be opened
    EXPECT_FALSE(app.InitPlugIn(&settings, nullptr, 0));
    int32_t w, h;
    // The path worked on is an ordinary fixture file, so the refusal comes from the failed init.
    EXPECT_FALSE(app.GetImgSize(DataFile("icon.png").c_str(), &w, &h));
}

// The same existing file is asked for before init, after it and after clean-up, and only the
// middle call may succeed.
TEST_F(GlintworkRender, GetImgSizeNeedsInitAndReadsEveryFormat) {
    int32_t w = 0, h = 0;
    EXPECT_FALSE(app.GetImgSize(DataFile("icon.png").c_str(), &w, &h));
    ASSERT_TRUE(app.InitPlugIn(&settings, nullptr, 0));
    const std::tuple<const char*, int, int> cases[] = {{"icon.png", 12, 12}, {"icon.gif", 12, 10}, {"photo.jpg", 30, 20}};
    for (const auto& [name, width, height] : cases) {
        ASSERT_TRUE(app.GetImgSize(DataFile(name).c_str(), &w, &h)) << name;
        EXPECT_EQ(w, width);
        EXPECT_EQ(h, height);
    }
    // This file exists but is no image, which separates a decoding failure from the missing file
    // below.
    EXPECT_FALSE(app.GetImgSize(DataFile("make-fixtures.sh").c_str(), &w, &h));
    EXPECT_FALSE(app.GetImgSize((in / "missing.png").c_str(), &w, &h));
    EXPECT_TRUE(app.CleanUpPlugIn());
    EXPECT_FALSE(app.GetImgSize(DataFile("icon.png").c_str(), &w, &h));
}

TEST_F(GlintworkRender, FormattedSave) {
    Bitmap source(3, 1);
    source.SetPixel(0, 0, 0xFFFF0000);
    source.SetPixel(1, 0, 0xFF00FF00);
    source.SetPixel(2, 0, 0x00000000);  // takes the background colour
    std::string path = (in / "source.png").string();
    ASSERT_TRUE(SavePng(path, source));
    ASSERT_TRUE(app.InitPlugIn(&settings, nullptr, 0));
    // Hue shift 30, luminance shift 0 and the background stay fixed, so two results differ only by
    // the arguments varied here.
    auto save = [&](int saturation, bool trueColor, bool transparent, const std::string& name) {
        std::string target = (out / name).string();
        EXPECT_TRUE(app.SaveFormattedImgAsPng(30, saturation, 0, trueColor, transparent, 0x00FF0000,
                                              path.c_str(), target.c_str()));
        return ReadImage(target);
    };
    // A saturation of 300 is out of range and counts as 0, not as the nearest limit, so the image
    // must equal the plain one.
    Bitmap clamped = save(300, true, false, "clamped.png");
    Bitmap plain = save(0, true, false, "plain.png");
    Bitmap saturated = save(-100, true, false, "saturated.png");
    EXPECT_EQ(clamped.Pixels(), plain.Pixels());
    EXPECT_NE(saturated.Pixels(), plain.Pixels());
    EXPECT_EQ(plain.Pixel(0, 0), ShiftColorHls(0xFFFF0000, 30, 0, 0));
    // The background 0x00FF0000 is blue in 0x00BBGGRR order. Hue shift 30 would have changed it,
    // so the fill is not part of the shift.
    EXPECT_EQ(plain.Pixel(2, 0), 0xFF0000FFu);  // background, opaque and unshifted

    // A palette with a colour key: only the formerly transparent pixel is clear.
    Bitmap keyed = save(0, false, true, "keyed.png");
    EXPECT_EQ(keyed.Pixel(0, 0), plain.Pixel(0, 0));
    EXPECT_EQ(keyed.Pixel(1, 0), plain.Pixel(1, 0));
    EXPECT_EQ(AlphaOf(keyed.Pixel(2, 0)), 0);

    std::string target = (out / "none.png").string();
    EXPECT_FALSE(app.SaveFormattedImgAsPng(0, 0, 0, 1, 0, 0, "", target.c_str()));
    EXPECT_FALSE(app.SaveFormattedImgAsPng(0, 0, 0, 1, 0, 0, (in / "missing.png").c_str(), target.c_str()));
    // Both failed calls name the same target, and neither may leave a file there.
    EXPECT_FALSE(fs::exists(target));
}

TEST(GlintworkBitmap, EnlargeThenReduceRestoresEveryPixel) {
    // The pixel values all differ, so a swapped or misplaced pixel shows up, and alpha varies from
    // 251 to 255 to cover that channel too.
    Bitmap image(5, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) image.SetPixel(x, y, MakeArgb(x * 50, y * 100, x * y * 10, 255 - x));
    for (int factor : {1, 2, 3}) {
        Bitmap canvas = image.Enlarged(factor);
        EXPECT_EQ(canvas.Width(), 5 * factor);
        EXPECT_EQ(canvas.Reduced(factor).Pixels(), image.Pixels()) << factor;
    }
    // Reducing averages each channel, truncated.
    Bitmap pair(2, 2, 0xFF000000);
    pair.SetPixel(0, 0, 0xFFFFFFFF);
    // One white and three black pixels average to 255 / 4 = 63.75, cut to 63. Alpha is 255 in all
    // four and stays 255.
    EXPECT_EQ(pair.Reduced(2).Pixel(0, 0), MakeArgb(255, 63, 63, 63));
}

// The columns are destination, source and expected result. In the last row alpha is 128 + 128 *
// 127 / 255, about 192 or C0. Red is 255 * 128 / 191.75, about 170 or AA, and the blue underneath
// keeps the remaining 85 or 55.
TEST(GlintworkBitmap, BlendingOverStraightAlpha) {
    const Argb cases[][3] = {
        {0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF},  // opaque source wins
        {0xFF102030, 0x00FFFFFF, 0xFF102030},  // clear source leaves it
        {0xFF000000, 0x80FFFFFF, 0xFF808080},
        {0x00000000, 0x80FF0000, 0x80FF0000},  // onto nothing: the source as it is
        {0x800000FF, 0x80FF0000, 0xC0AA0055},
    };
    for (const auto& c : cases) EXPECT_EQ(BlendOver(c[0], c[1]), c[2]) << std::hex << c[0] << " " << c[1];
}

}  // namespace
}  // namespace glintwork
