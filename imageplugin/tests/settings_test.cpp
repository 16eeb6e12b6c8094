#include "imageplugin/Settings.h"
#include "imageplugin/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace glintwork {
namespace {

using test::AnyFont;
using test::BaseSettings;
using test::FakeImages;
using test::SetText;

// Out-of-range values are replaced by a default, not moved to the nearest limit: layoutMode 5
// becomes 0 and luminanceShift -256 becomes 0, not -255. A hue shift has no such range, and 1000
// passes through unchanged.
TEST(GlintworkValidateSettings, ClampsOutOfRangeFields) {
    PlugInSettings s = BaseSettings();
    s.scaleFactor = 0;
    s.fontSize = -1;
    SetText(s.fontFamily, "");
    s.layoutMode = 5;
    s.fixedItemHeight = 0;
    s.imageSpacing = -3;
    s.reserved = -1;
    s.verticalAlignment = 7;
    s.textAlignment = -2;
    s.topPadding = -4;
    s.saturationShift = 300;
    s.luminanceShift = -256;
    s.hueShift = 1000;
    AnyFont fonts;
    FakeImages images;
    ASSERT_TRUE(ValidateSettings(s, fonts, images));
    EXPECT_EQ(s.scaleFactor, 2);
    EXPECT_EQ(s.fontSize, 12);
    EXPECT_EQ(FieldText(s.fontFamily), "Arial");
    EXPECT_EQ(s.layoutMode, 0);
    EXPECT_EQ(s.fixedItemHeight, 20);
    EXPECT_EQ(s.imageSpacing, 0);
    EXPECT_EQ(s.reserved, 2);
    EXPECT_EQ(s.verticalAlignment, 1);
    EXPECT_EQ(s.textAlignment, 1);
    EXPECT_EQ(s.topPadding, 0);
    EXPECT_EQ(s.saturationShift, 0);
    EXPECT_EQ(s.luminanceShift, 0);
    EXPECT_EQ(s.hueShift, 1000);
}

// Padding on the side the text is aligned to moves to the opposite side, so the total stays the
// same: left 4 and right 6 become 0 and 10 for left-aligned text. This applies to horizontal bars;
// a vertical bar with textAlignment 0 keeps 4 and 6.
TEST(GlintworkValidateSettings, AdjustsPaddingsToTheAlignment) {
    struct Case {
        int horizontal, fixedHeightOn, verticalAlignment, textAlignment;
        int top, bottom, left, right;  // after validation, from 3, 5, 4, 6
    };
    const Case cases[] = {
        {1, 0, 0, 0, 3, 5, 0, 10},  // left text: all horizontal padding on the right
        {1, 0, 2, 2, 3, 5, 10, 0},  // right text: all on the left
        {1, 0, 1, 1, 0, 0, 4, 6},   // middle: no vertical padding
        {0, 1, 0, 0, 0, 0, 4, 6},   // vertical bar with fixed item height
        {0, 0, 1, 0, 3, 5, 4, 6},   // vertical bar: nothing moves
    };
    for (const Case& c : cases) {
        PlugInSettings s = BaseSettings();
        s.horizontal = c.horizontal;
        s.fixedItemHeightOn = c.fixedHeightOn;
        s.verticalAlignment = c.verticalAlignment;
        s.textAlignment = c.textAlignment;
        // Four different values, so that swapped or wrongly summed sides cannot pass by chance.
        s.topPadding = 3, s.bottomPadding = 5, s.leftPadding = 4, s.rightPadding = 6;
        AnyFont fonts;
        FakeImages images;
        ASSERT_TRUE(ValidateSettings(s, fonts, images));
        EXPECT_EQ(s.topPadding, c.top);
        EXPECT_EQ(s.bottomPadding, c.bottom);
        EXPECT_EQ(s.leftPadding, c.left);
        EXPECT_EQ(s.rightPadding, c.right);
    }
}

// Installed families, each with the styles it has (bold, italic).
class TableFonts : public FontProbe {
public:
    std::map<std::string, std::set<std::pair<bool, bool>>> families;
    // Counts the probes, which lets a test check that the search for a font ends.
    int calls = 0;
    FontCheck Check(const std::string& family, bool bold, bool italic) override {
        ++calls;
        auto found = families.find(family);
        // A family that is absent and a family listed with no styles give different answers, and
        // the validation reacts differently: the first leads to "Arial", the second to failure.
        if (found == families.end()) return FontCheck::FamilyNotFound;
        return found->second.count({bold, italic}) ? FontCheck::Ok : FontCheck::StyleNotFound;
    }
};

// A missing family is replaced by Arial with the requested style kept. A missing style keeps the
// family and changes the style instead: "Heavy" asked for italic ends as plain bold although it
// also has bold italic, and "Slanted" asked for bold ends as italic.
TEST(GlintworkValidateSettings, SettlesOnAFontThatExists) {
    struct Case {
        const char* family;
        bool bold, italic;
        bool ok;
        const char* family2;
        bool bold2, italic2;
    };
    const std::set<std::pair<bool, bool>> all = {{false, false}, {true, false}, {false, true}, {true, true}};
    const Case cases[] = {
        {"Verdana", true, false, true, "Arial", true, false},     // not installed
        {"Heavy", false, true, true, "Heavy", true, false},       // regular missing, bold there
        {"Slanted", true, false, true, "Slanted", false, true},   // only italic
        {"Nothing", false, false, false, "Nothing", false, false} // no style at all
    };
    for (const Case& c : cases) {
        TableFonts fonts;
        fonts.families = {{"Arial", all}, {"Heavy", {{true, false}, {true, true}}},
                          {"Slanted", {{false, true}}}, {"Nothing", {}}};
        PlugInSettings s = BaseSettings();
        SetText(s.fontFamily, c.family);
        s.bold = c.bold, s.italic = c.italic;
        FakeImages images;
        EXPECT_EQ(ValidateSettings(s, fonts, images), c.ok) << c.family;
        // After a refusal the block's contents are not specified here, so only the return value is
        // checked.
        if (!c.ok) continue;
        EXPECT_EQ(FieldText(s.fontFamily), c.family2);
        EXPECT_EQ(s.bold != 0, c.bold2) << c.family;
        EXPECT_EQ(s.italic != 0, c.italic2) << c.family;
    }

    // Without "Arial" the fallback runs out of tries.
    TableFonts none;
    PlugInSettings s = BaseSettings();
    FakeImages images;
    EXPECT_FALSE(ValidateSettings(s, none, images));
    // The empty table answers FamilyNotFound to each probe, Arial included. The exact count pins
    // the limit that keeps the fallback from repeating for ever.
    EXPECT_EQ(none.calls, 11);
}

// Zero is not handled like -1, which the clamping test sees turned into 12: it makes validation
// fail. The family is already filled in by then, so a refused block may still have been changed.
TEST(GlintworkValidateSettings, FontSizeZeroFails) {
    PlugInSettings s;
    std::memset(&s, 0, sizeof s);
    AnyFont fonts;
    FakeImages images;
    EXPECT_FALSE(ValidateSettings(s, fonts, images));
    EXPECT_EQ(FieldText(s.fontFamily), "Arial");
}

TEST(GlintworkValidateSettings, CentredVerticalTextMakesRoomForTheArrow) {
    PlugInSettings s = BaseSettings();
    s.horizontal = 0;
    s.arrowOn = 1;
    s.imageSpacing = 2;
    s.minLeftMargin = 5;
    SetText(s.arrowImage, "arrow");
    AnyFont fonts;
    FakeImages images;
    images.Add("arrow", 6, 10);
    // Validation changes the margin in place, so it works on a copy and s keeps its original 5 for
    // the second half.
    PlugInSettings valid = s;
    ASSERT_TRUE(ValidateSettings(valid, fonts, images));
    // The left margin grows by the arrow's width of 6 and the spacing of 2 on both sides, 5 + 6 +
    // 4 = 15. The arrow's height of 10 plays no part.
    EXPECT_EQ(valid.minLeftMargin, 5 + 6 + 2 * 2);

    SetText(s.arrowImage, "missing");
    // The arrow's width is needed for the margin, so an arrow image that cannot be measured fails
    // the whole validation.
    EXPECT_FALSE(ValidateSettings(s, fonts, images));
}

// The sums made during validation must be checked without wrapping: two paddings of 2147483647 do
// not fit in 32 signed bits and could come out as a small or negative number. The accepted case
// adds 2^19 twice, giving 2^20 or 1048576.
TEST(GlintworkValidateSettings, SizesBeyondAnyBarAreRefused) {
    const int32_t kHuge = 2147483647;
    struct Case {
        const char* what;
        int horizontal, textAlignment, left, right, spacing, margin;
        bool ok;
    };
    const Case cases[] = {
        {"left text: paddings summed on the right", 1, 0, kHuge, kHuge, 0, 0, false},
        {"right text: paddings summed on the left", 1, 2, kHuge, kHuge, 0, 0, false},
        {"centred arrow: spacing twice", 0, 1, 0, 0, kHuge, 0, false},
        {"centred arrow: margin", 0, 1, 0, 0, 0, kHuge, false},
        {"largest bar", 1, 0, 1 << 19, 1 << 19, 0, 0, true},
    };
    for (const Case& c : cases) {
        PlugInSettings s = BaseSettings();
        s.horizontal = c.horizontal;
        s.textAlignment = c.textAlignment;
        s.leftPadding = c.left;
        s.rightPadding = c.right;
        s.imageSpacing = c.spacing;
        s.minLeftMargin = c.margin;
        s.arrowOn = 1;
        SetText(s.arrowImage, "arrow");
        AnyFont fonts;
        FakeImages images;
        images.Add("arrow", 6, 10);
        EXPECT_EQ(ValidateSettings(s, fonts, images), c.ok) << c.what;
    }
}

// A full field without a terminator is read as 1023 bytes, its last byte being reserved.
// TerminateTextFields must run before strlen, which would otherwise read on past the field.
TEST(GlintworkSettings, TextFieldsStopAt1023Bytes) {
    PlugInSettings s = BaseSettings();
    std::memset(s.baseName, 'a', sizeof s.baseName);  // no terminator
    EXPECT_EQ(FieldText(s.baseName).size(), 1023u);
    TerminateTextFields(s);
    EXPECT_EQ(s.baseName[1023], '\0');
    EXPECT_EQ(std::strlen(s.baseName), 1023u);
}

// Bytes are mapped through the code page to UTF-8: E9 in 1252 is U+00E9 or C3 A9, while C0 in 1251
// is the Cyrillic U+0410 or D0 90. With 65001 the text comes back as it was.
TEST(GlintworkSettings, ItemTextConversion) {
    std::string utf8;
    EXPECT_TRUE(ConvertItemText("caf\xE9 \x80", 1252, utf8));
    EXPECT_EQ(utf8, "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_TRUE(ConvertItemText("caf\xC3\xA9", 65001, utf8));
    EXPECT_EQ(utf8, "caf\xC3\xA9");
    EXPECT_TRUE(ConvertItemText("\xC0\xE1", 1251, utf8));
    EXPECT_EQ(utf8, "\xD0\x90\xD0\xB1");
    // 1023 bytes and the terminator just fill 1024, so one more byte is refused and not cut off.
    EXPECT_TRUE(ConvertItemText(std::string(1023, 'x'), 1252, utf8));
    EXPECT_FALSE(ConvertItemText(std::string(1024, 'x'), 1252, utf8));  // no room for the terminator
    EXPECT_FALSE(ConvertItemText("abc", 99999, utf8));  // unknown code page
}

// An item that sets no flag inherits the settings' style, and one that sets bold or italic adds to
// it. Underline switches to the item's own flags altogether, so in the fourth row the bold from
// the settings is lost.
TEST(GlintworkSettings, ItemFontFollowsTheItemOnlyWhenItAsksForMore) {
    struct Case {
        bool settingsBold, itemBold, itemItalic, itemUnderline;
        bool bold, italic, underline;
    };
    const Case cases[] = {
        {false, false, false, false, false, false, false},
        {true, false, false, false, true, false, false},   // the item cannot take bold away alone
        {false, true, false, false, true, false, false},
        {true, false, false, true, false, false, true},    // underline: exactly the item's flags
        {false, false, true, false, false, true, false},
    };
    for (const Case& c : cases) {
        PlugInSettings s = BaseSettings();
        s.bold = c.settingsBold;
        // Fixed here because the expected pixel size of 24 depends on it.
        s.scaleFactor = 2;
        MenuItem item;
        item.bold = c.itemBold, item.italic = c.itemItalic, item.underline = c.itemUnderline;
        FontRequest font;
        ASSERT_TRUE(ItemFont(s, item, font));
        EXPECT_EQ(font.family, "Arial");
        EXPECT_EQ(font.pixelSize, 24);
        EXPECT_EQ(font.bold, c.bold);
        EXPECT_EQ(font.italic, c.italic);
        EXPECT_EQ(font.underline, c.underline);
    }
}

// fontconfig offers a best match for almost any name, so a match alone does not prove that a
// family exists. A metric-compatible substitute for Arial counts as found and letter case is
// ignored, but an unknown name or the generic "sans-serif" does not count, even though fontconfig
// would supply some font for it.
TEST(GlintworkFonts, KnowsInstalledFamiliesAndMetricAliases) {
    FontconfigProbe fonts;
    EXPECT_EQ(fonts.Check("Arial", false, false), FontCheck::Ok);  // answered by its metric alias
    EXPECT_EQ(fonts.Check("arial", true, true), FontCheck::Ok);
    EXPECT_EQ(fonts.Check("Liberation Sans", true, false), FontCheck::Ok);
    EXPECT_EQ(fonts.Check("No Such Family 7f3a", false, false), FontCheck::FamilyNotFound);
    EXPECT_EQ(fonts.Check("sans-serif", false, false), FontCheck::FamilyNotFound);
}

}  // namespace
}  // namespace glintwork
