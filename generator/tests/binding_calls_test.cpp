// The binding against the recording plug-in: the settings block, the order of
// the calls, failures, background conversions and measuring.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "generator/tests/binding_support.h"
#include "platform/base/CodePage.h"

using namespace bindingtest;
using ImagePlugIn::Options;

namespace {

// Drives the ImagePlugIn binding with a recording plug-in and checks what reached it. A Recording
// collects the calls and the settings block of the run; a test fills Options and an ItemList,
// calls Generate or GetImageSize, and then reads Calls or Block. The block tests check byte
// offsets, text lengths and cutting, the call tests check order, arguments and clean-up after
// failures. The code page is process-wide, so tests that change it put it back through a local
// object's destructor.
int32_t IntAt(const std::string& block, size_t offset) {
    int32_t value = 0;
    // Reads four bytes with the lowest first, whatever the byte order of the machine. The bytes E2
    // 04 00 00 give 0x04E2, which is 1250. The cast to unsigned keeps a byte such as E2 from being
    // sign-extended and overwriting the higher ones.
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(block[offset + i]);
    return value;
}

// The texts all differ from one another, so two swapped text fields would show in the block.
// Several numbers repeat, such as the flags, and those are told apart just by their offsets.
Options DistinctOptions() {
    Options o;
    o.singleImagePath = "/up/page_m1.png";
    o.scale = 2;
    o.transparent = 0;
    o.backgroundColor = 0x112233;
    o.textColor = 0x445566;
    o.fontFamily = "Verdana";
    o.fontSize = 13;
    o.trueColor = 1;
    o.bold = 1;
    o.italic = 1;
    o.beginImage = "/g\\open.png";  // a backslash separates
    o.itemImage = "/g/item.png";
    o.endImage = "/g/close.png";
    o.separatorImage = "/g/sep.png";
    o.topPadding = 3;
    o.bottomPadding = 4;
    o.leftPadding = 5;
    o.rightPadding = 6;
    o.verticalAlignment = 2;
    o.textAlignment = 0;
    o.spaceBefore = 7;
    o.spaceAfter = 8;
    o.horizontal = 0;
    o.imageSpacing = 9;
    o.fixedHeightOn = 1;
    o.fixedHeight = 31;
    o.reserved = 0;
    o.arrowOn = 1;
    o.arrowImage = "/app/graphics/exp2.gif";
    o.minMarginLeft = 11;
    o.minMarginRight = 12;
    o.layoutMode = 2;
    o.spread = 1;
    o.barWidth = 640;
    o.imageUploadFolder = "/up";
    // This folder and the menu name below have no place in the expected block. If either were
    // copied into it, the check for stray bytes would fail.
    o.imageHtmlFolder = "img";
    o.menuName = "m1";
    o.baseName = "page_m1";
    o.hoverBeginImage = "/g/open_h.png";
    o.hoverEndImage = "/g/close_h.png";
    o.hoverItemImage = "/g/item_h.png";
    o.hoverSeparatorLeftImage = "/g/sep_lh.png";
    o.hoverSeparatorRightImage = "/g/sep_rh.png";
    o.hoverTextColor = 0x778899;
    o.hueShift = 13;
    o.saturationShift = 14;
    o.luminanceShift = 15;
    return o;
}

// Checks the layout in both directions: each listed field has its value at its offset, and
// whatever the lists do not cover is zero.
TEST(BindingBlock, EveryFieldAtItsOffsetAndNothingElse) {
    Recording rec;
    // The destructor puts the code page back even when an ASSERT leaves the test early.
    struct Restore {
        ~Restore() { platform::SetAnsiCodePage(1252); }
    } restore;
    // Differs from the value restored at the end, so the 1250 expected at offset 6228 shows that
    // the current code page is written into the block.
    platform::SetAnsiCodePage(1250);
    ImagePlugIn::ItemList items;
    CString html;
    ASSERT_EQ(ImagePlugIn::Generate(kDouble, DistinctOptions(), items, "m1map", html), 1);
    const std::string block = rec.Block();
    // The last number starts at 14460 and takes four bytes, which gives 14464.
    ASSERT_EQ(block.size(), 14464u);

    const struct {
        size_t offset;
        int32_t value;
    } ints[] = {{1024, 2},      {1028, 0},     {1032, 0x112233}, {1036, 0x445566}, {2064, 13},  {2068, 1},
                {2072, 1},      {2076, 1},     {6176, 3},        {6180, 4},        {6184, 5},   {6188, 6},
                {6192, 2},      {6196, 0},     {6200, 7},        {6204, 8},        {6208, 0},   {6212, 9},
                {6216, 1},      {6220, 31},    {6224, 0},        {6228, 1250},     {7256, 1},   {7260, 11},
                {7264, 12},     {7268, 2},     {14440, 0x778899}, {14444, 13},     {14448, 14}, {14452, 15},
                {14456, 1},     {14460, 640}};
    // Each text has room for 1024 bytes, so the field at 6232 ends where the number at 7256
    // begins. The right hover separator at 12392 comes before the left one at 13416, the reverse
    // of their order in DistinctOptions.
    const struct {
        size_t offset;
        const char* text;
    } texts[] = {{0, "/up/page_m1.png"},   {1040, "Verdana"},          {2080, "/g/open.png"},
                 {3104, "/g/item.png"},    {4128, "/g/close.png"},     {5152, "/g/sep.png"},
                 {6232, "/app/graphics/exp2.gif"}, {7272, "/up"},      {8296, "page_m1"},
                 {9320, "/g/open_h.png"},  {10344, "/g/close_h.png"},  {11368, "/g/item_h.png"},
                 {12392, "/g/sep_rh.png"}, {13416, "/g/sep_lh.png"}};

    std::vector<bool> covered(block.size(), false);
    for (const auto& f : ints) {
        EXPECT_EQ(IntAt(block, f.offset), f.value) << "offset " << f.offset;
        for (size_t i = 0; i < 4; ++i) covered[f.offset + i] = true;
    }
    for (const auto& f : texts) {
        EXPECT_STREQ(block.data() + f.offset, f.text) << "offset " << f.offset;
        // Includes the terminating zero. Bytes behind it stay uncovered and must be zero, so
        // leftovers after a short text are noticed.
        for (size_t i = 0; i <= std::strlen(f.text); ++i) covered[f.offset + i] = true;
    }
    for (size_t i = 0; i < block.size(); ++i) {
        if (covered[i]) continue;
        ASSERT_EQ(block[i], 0) << "stray byte at " << i;
    }
}

TEST(BindingBlock, LongTextsAreCutTo1023Bytes) {
    Recording rec;
    Options o;
    o.fontFamily = CString('f', 1500);
    // Exactly the longest text that fits with its terminator, so it must arrive whole. The texts
    // of 1024, 1100 and 1500 characters lose their ends.
    o.baseName = CString('b', 1023);
    ImagePlugIn::ItemList items{Item("", "m1tlm0")};
    items[0].text = CString('t', 1100);
    items[0].imagesAfter.AddTail(CString('p', 1024));
    CString html;
    ImagePlugIn::Generate(kDouble, o, items, "m1map", html);

    const std::string block = rec.Block();
    EXPECT_EQ(std::string(block.data() + 1040), std::string(1023, 'f'));
    EXPECT_EQ(std::string(block.data() + 8296), std::string(1023, 'b'));
    const auto calls = rec.Calls();
    ASSERT_GE(calls.size(), 3u);
    // The part before the text is 17 characters long and the closing bracket adds one. The flags
    // after it are not compared here.
    EXPECT_EQ(calls[1].substr(0, 17 + 1023 + 1), "AddPlugInString [" + std::string(1023, 't') + "]");
    EXPECT_EQ(calls[2], "AddMenuItemImage 0 [" + std::string(1023, 'p') + "] 0");
}

TEST(BindingBlock, Utf8TextsAreCutBetweenCharacters) {
    Recording rec;
    struct Restore {
        ~Restore() { platform::SetAnsiCodePage(1252); }
    } restore;
    platform::SetAnsiCodePage(65001);
    Options o;
    // A cut at 1023 bytes would keep the first byte of the letter and lose the second, so the
    // whole letter goes and 1022 bytes remain.
    o.fontFamily = CString(std::string(1022, 'a') + "\xC3\xA9z");  // the two bytes of one letter at 1022
    // Here 1021 bytes and the two of the letter make 1023, so the letter stays and just the z is
    // dropped.
    o.baseName = CString(std::string(1021, 'b') + "\xC3\xA9z");   // ends exactly at 1023
    CString html;
    ImagePlugIn::Generate(kDouble, o, {}, "m1map", html);
    const std::string block = rec.Block();
    EXPECT_EQ(std::string(block.data() + 1040), std::string(1022, 'a'));
    EXPECT_EQ(std::string(block.data() + 8296), std::string(1021, 'b') + "\xC3\xA9");
}

// Each item is announced first and its images follow, those before the text ahead of those after
// it, and the run comes once the last item is in.
TEST(BindingCalls, ItemsAndImagesInOrderThenRunAndCleanUp) {
    Recording rec;
    ImagePlugIn::ItemList items{Item("Home", "m1tlm0"), Item("Products", "m1tlm1")};
    items[0].imagesBefore.AddTail("/i\\left.png");
    items[0].imagesAfter.AddTail("/i/right.png");
    items[0].imagesAfter.AddTail("/app/graphics/exp2d.gif");
    items[1].hasSubMenu = 1;
    items[1].fixedWidth = 120;
    items[1].bold = 1;
    items[1].italic = 1;
    items[1].colorOverride = 1;
    items[1].textColor = 0x0000FF;
    CString html;
    ASSERT_EQ(ImagePlugIn::Generate(kDouble, Options(), items, "m1map", html), 1);
    const std::vector<std::string> expected = {
        "InitPlugIn array 8",
        "AddPlugInString [Home] 0 0 0 0 0 0 0 000000",
        "AddMenuItemImage 1 [/i/left.png] 0",
        "AddMenuItemImage 0 [/i/right.png] 0",
        "AddMenuItemImage 0 [/app/graphics/exp2d.gif] 0",
        "AddPlugInString [Products] 1 1 120 1 1 0 1 0000FF",
        "RunPlugIn 2",
        "CleanUpPlugIn",
    };
    EXPECT_EQ(rec.Calls(), expected);
}

TEST(BindingCalls, NoItemsMeansNoRectangleArray) {
    Recording rec;
    // Starts with text so that the test can see the result being cleared rather than left as it
    // was.
    CString html = "old";
    EXPECT_EQ(ImagePlugIn::Generate(kDouble, Options(), {}, "m1map", html), 1);
    const std::vector<std::string> expected = {"InitPlugIn null 0", "RunPlugIn 0", "CleanUpPlugIn"};
    EXPECT_EQ(rec.Calls(), expected);
    EXPECT_EQ(html, "");
}

// Whichever step fails, Generate returns 0, the steps after it are skipped and CleanUpPlugIn is
// still the last call. Conversions are the exception, as they continue after one of them fails.
TEST(BindingCalls, FailuresGiveZeroAndStillCleanUp) {
    const struct {
        const char* fail;
        int layoutMode;
        const char* lastBeforeCleanUp;  // the call before CleanUpPlugIn
        bool ran;
    } cases[] = {
        {"AddPlugInString#2", 0, "AddPlugInString [B] 1 0 0 0 0 0 0 000000", false},
        {"AddMenuItemImage", 0, "AddMenuItemImage 1 [/i/a.png] 0", false},
        {"RunPlugIn", 0, "RunPlugIn 2", true},
        // The conversions all run; one failure fails the whole.
        {"SaveFormattedImgAsPng#2", 1, "SaveFormattedImgAsPng 0 0 0 0 1 FFFFFF [/g/pe.png] [/up/p_m1bg6.png]",
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        Recording rec;
        testsupport::ScopedEnv fail("LINTARO_PLUGIN_FAIL", c.fail);
        Options o;
        o.layoutMode = c.layoutMode;
        o.imageUploadFolder = "/up";
        o.baseName = "p_m1";
        o.popupBeginImage = "/g/pb.png";
        o.popupItemImage = "/g/pi.png";
        o.popupEndImage = "/g/pe.png";
        ImagePlugIn::ItemList items{Item("A", "m1tlm0"), Item("B", "m1tlm1")};
        items[0].imagesBefore.AddTail("/i/a.png");
        CString html;
        EXPECT_EQ(ImagePlugIn::Generate(kDouble, o, items, "m1map", html), 0);
        const auto calls = rec.Calls();
        ASSERT_GE(calls.size(), 2u);
        EXPECT_EQ(calls.back(), "CleanUpPlugIn");
        EXPECT_EQ(calls[calls.size() - 2], c.lastBeforeCleanUp);
        // Tells failures before the run from those during or after it.
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "RunPlugIn 2"), c.ran ? 1 : 0);
    }
}

// The two problems are reported differently: a library that lacks an export gives 0, while one
// that cannot be loaded throws.
TEST(BindingCalls, MissingExportOrLibrary) {
    Recording rec;
    CString html;
    EXPECT_EQ(ImagePlugIn::Generate(LINTARO_RECORDING_PLUGIN_NORUN, Options(), {Item("A", "m1tlm0")}, "m", html), 0);
    EXPECT_TRUE(rec.Calls().empty());  // nothing called without all four
    // Written out instead of using EXPECT_THROW because the message is compared as well, and it
    // must match letter for letter.
    try {
        ImagePlugIn::Generate(rec.Folder().Path() + "/none.so", Options(), {}, "m", html);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Glintwork initalization failed");
    }
    int w = 0, h = 0;
    EXPECT_THROW(ImagePlugIn::GetImageSize(rec.Folder().Path() + "/none.so", "x", w, h), std::runtime_error);
}

// Conversion needs all three pop-up images plus a reason: a layout mode other than 0 or a colour
// shift that changes something.
TEST(BindingCalls, PopupBackgroundsOnlyWhenColoursOrLayoutAskForThem) {
    const struct {
        int layoutMode, hue, saturation, luminance;
        bool allThreeImages;
        bool converted;
    } cases[] = {
        {0, 0, 0, 0, true, false},    {0, 0, 100, 100, true, false}, {0, 100, 0, 0, true, true},
        {0, 0, 50, 0, true, true},    {0, 0, 0, 120, true, true},    {1, 0, 0, 0, true, true},
        {2, 0, 100, 0, true, true},   {1, 30, 0, 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.layoutMode << " " << c.hue << " " << c.saturation << " "
                                        << c.luminance << " " << c.allThreeImages);
        Recording rec;
        Options o;
        o.layoutMode = c.layoutMode;
        o.hueShift = c.hue;
        o.saturationShift = c.saturation;
        o.luminanceShift = c.luminance;
        o.trueColor = 1;
        o.transparent = 0;
        o.backgroundColor = 0xABCDEF;
        // The trailing slash must not be doubled: the expected path is /up/page_m2bg4.png. The
        // failure test passes the folder without one and gets a single slash too.
        o.imageUploadFolder = "/up/";
        o.baseName = "page_m2";
        o.popupBeginImage = "/g/pb.png";
        o.popupItemImage = c.allThreeImages ? "/g/pi.png" : "";
        o.popupEndImage = "/g/pe.png";
        CString html;
        EXPECT_EQ(ImagePlugIn::Generate(kDouble, o, {Item("A", "m2tlm0")}, "m2map", html), 1);
        std::vector<std::string> conversions;
        for (const auto& line : rec.Calls())
            if (line.rfind("SaveFormattedImgAsPng", 0) == 0) conversions.push_back(line);
        if (!c.converted) {
            EXPECT_TRUE(conversions.empty());
            continue;
        }
        // The three shifts are followed by the true colour flag, the transparency flag and the
        // background colour, here 1, 0 and ABCDEF. They are passed on as given, even when they are
        // neutral and the layout mode is the reason.
        const std::string args = "SaveFormattedImgAsPng " + std::to_string(c.hue) + " " +
                                 std::to_string(c.saturation) + " " + std::to_string(c.luminance) + " 1 0 ABCDEF ";
        const std::vector<std::string> expected = {args + "[/g/pb.png] [/up/page_m2bg4.png]",
                                                   args + "[/g/pi.png] [/up/page_m2bg5.png]",
                                                   args + "[/g/pe.png] [/up/page_m2bg6.png]"};
        EXPECT_EQ(conversions, expected);
    }
}

// Runs four calls in a row and checks that each begins with InitPlugIn and ends with
// CleanUpPlugIn, with nothing carried over from the one before.
TEST(BindingCalls, EachCallStartsWithAFreshLibrary) {
    Recording rec;
    testsupport::WriteFile(rec.Folder() / "icon.txt", "17 23");
    const CString icon = (rec.Folder() / "icon.txt").c_str();
    int w = -1, h = -1;
    EXPECT_EQ(ImagePlugIn::GetImageSize(kDouble, icon, w, h), 1);
    EXPECT_EQ(w, 17);
    EXPECT_EQ(h, 23);
    // The measuring call hands over a block of zeros.
    EXPECT_EQ(rec.Block(), std::string(14464, '\0'));
    w = h = -1;
    EXPECT_EQ(ImagePlugIn::GetImageSize(kDouble, icon + ".missing", w, h), 0);
    // A failed measurement leaves the caller's width as it was, so a caller must look at the
    // return value before using the sizes.
    EXPECT_EQ(w, -1);

    CString html;
    ImagePlugIn::Generate(kDouble, Options(), {Item("A", "m1tlm0"), Item("B", "m1tlm1"), Item("C", "m1tlm2")},
                          "m1map", html);
    // After a run with three items, this one must get an array of 4 numbers and item index 0, and
    // its map must replace the earlier HTML instead of being added to it.
    ImagePlugIn::Generate(kDouble, Options(), {Item("D", "m1tlm0")}, "m1map", html);
    const std::vector<std::string> expected = {
        "InitPlugIn null 0", "GetImgSize [" + std::string(icon) + "]", "CleanUpPlugIn",
        "InitPlugIn null 0", "GetImgSize [" + std::string(icon) + ".missing]", "CleanUpPlugIn",
        "InitPlugIn array 12", "AddPlugInString [A] 0 0 0 0 0 0 0 000000",
        "AddPlugInString [B] 1 0 0 0 0 0 0 000000", "AddPlugInString [C] 2 0 0 0 0 0 0 000000", "RunPlugIn 3",
        "CleanUpPlugIn",
        "InitPlugIn array 4", "AddPlugInString [D] 0 0 0 0 0 0 0 000000", "RunPlugIn 1", "CleanUpPlugIn"};
    EXPECT_EQ(rec.Calls(), expected);
    EXPECT_EQ(html, "<map name=\"m1map\">\n<area shape=\"rect\" coords=\"0,0,39,24\" href=\"x.htm\"    alt=\"\"/>\n"
                    "</map>\n");
}

// The size names are matched without regard to case and as whole words, so larger is not taken for
// large. Otherwise the leading number counts and its unit is ignored, so 12pt gives 12. Text
// without a number, and zero, give 10.
TEST(BindingOptions, FontSizeInPixels) {
    const struct {
        const char* text;
        int pixels;
    } cases[] = {{"xx-small", 10}, {"X-Small", 12}, {"small", 14}, {"MEDIUM", 16}, {"large", 18},
                 {"LaRgE", 18},    {"x-large", 20}, {"xx-large", 22}, {"12pt", 12}, {"9px", 9},
                 {"", 10},         {"0", 10},       {"larger", 10}, {"31", 31}};
    for (const auto& c : cases) EXPECT_EQ(ImagePlugIn::FontSizeInPixels(c.text), c.pixels) << c.text;
}

}  // namespace
