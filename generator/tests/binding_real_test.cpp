// The binding against the real image plug-in in each layout mode, including a
// second generation in the same process, which must render only its own items.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "generator/tests/binding_support.h"

// fontconfig keeps its configuration until the process ends.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

using namespace bindingtest;
namespace fs = std::filesystem;

namespace {

// Runs the plug-in library through ImagePlugIn and checks what it leaves on disk and in the HTML.
// BarOptions and Items build the input, and Generate fills a fresh folder and an html string.
// CheckImageMap (mode 0) or CheckImageTable (modes 1 and 2) then compares the two.
const CString kPlugIn = LINTARO_GLINTWORK_PLUGIN;
const std::string kData = LINTARO_PLUGIN_TEST_DATA;

CString Data(const char* name) { return (kData + "/" + name).c_str(); }

// Both folders are the same one, so an image path in the HTML is also a path on disk, which the
// exists check in CheckImageTable depends on. The base name page_m1 is the prefix that
// ExpectedFiles and the pop-up targets repeat.
ImagePlugIn::Options BarOptions(int layoutMode, const std::string& folder) {
    ImagePlugIn::Options o;
    o.layoutMode = layoutMode;
    o.imageUploadFolder = folder.c_str();
    o.imageHtmlFolder = folder.c_str();
    o.menuName = "m1";
    o.baseName = "page_m1";
    o.singleImagePath = (folder + "/page_m1.png").c_str();
    o.fontFamily = "DejaVu Sans";
    o.fontSize = 13;
    o.scale = 2;
    o.textColor = 0xFFFFFF;
    o.hoverTextColor = 0x202020;
    o.beginImage = Data("begin.png");
    o.itemImage = Data("item.png");
    o.endImage = Data("end.png");
    o.separatorImage = Data("sep.png");
    o.hoverBeginImage = Data("begin_h.png");
    o.hoverEndImage = Data("end_h.png");
    o.hoverItemImage = Data("item_h.png");
    o.hoverSeparatorLeftImage = Data("sep_lh.png");
    o.hoverSeparatorRightImage = Data("sep_rh.png");
    o.leftPadding = o.rightPadding = 8;
    return o;
}

// count must be 1 to 3: texts has three entries, and items[0] is used even if the loop adds
// nothing.
ImagePlugIn::ItemList Items(int count) {
    const char* texts[] = {"Home", "Products", "Contact"};
    ImagePlugIn::ItemList items;
    for (int i = 0; i < count; ++i) {
        items.push_back(Item(texts[i], ("m1tlm" + std::to_string(i)).c_str()));
        // Areas looks for this call again with the placeholder replaced, for example f(0,0,39,24).
        items.back().mouseOver = "f($c)";
    }
    items[0].imagesBefore.AddTail(Data("icon.png"));
    return items;
}

std::set<std::string> Listing(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Three items give 3 + 6 = 9 names in mode 1 and 3 + 4 + 6 = 13 in mode 2; one item gives 5 and 9.
std::set<std::string> ExpectedFiles(int layoutMode, int items) {
    std::set<std::string> names = {"page_m1_b.png", "page_m1_e.png", "page_m1_s.png"};
    if (layoutMode == 2)
        names.insert({"page_m1_bh.png", "page_m1_eh.png", "page_m1_slh.png", "page_m1_srh.png"});
    for (int i = 0; i < items; ++i) {
        names.insert("page_m1_i" + std::to_string(i) + ".png");
        names.insert("page_m1_i" + std::to_string(i) + "h.png");
    }
    return names;
}

// Width and height from the PNG header, read without the plug-in.
std::pair<int, int> PngSize(const std::string& path) {
    const std::string bytes = testsupport::ReadFile(path);
    // The width takes bytes 16 to 19 and the height 20 to 23, hence the minimum of 24. The letters
    // of the signature start at offset 1. Anything else yields 0 by 0, which cannot match the size
    // of a real image.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be = [&](size_t at) {
        int v = 0;
        // Big-endian: the bytes 00 00 01 2C give 300. Without the cast a byte of 0x80 or above
        // could be sign-extended and overwrite the higher bits.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
        return v;
    };
    return {be(16), be(20)};
}

struct Area {
    int left, top, right, bottom;
};

// The areas' coordinates, and that "$c" became those same coordinates.
std::vector<Area> Areas(const std::string& html) {
    std::vector<Area> areas;
    for (size_t at = html.find("coords=\""); at != std::string::npos; at = html.find("coords=\"", at + 1)) {
        Area a{};
        // EXPECT rather than ASSERT, because gtest's fatal macros need a function that returns
        // void.
        EXPECT_EQ(std::sscanf(html.c_str() + at, "coords=\"%d,%d,%d,%d\"", &a.left, &a.top, &a.right, &a.bottom),
                  4);
        const std::string handler = "f(" + std::to_string(a.left) + "," + std::to_string(a.top) + "," +
                                    std::to_string(a.right) + "," + std::to_string(a.bottom) + ")";
        // The search starts at this area's coords, so its handler has to come after them in the
        // HTML.
        EXPECT_NE(html.find(handler, at), std::string::npos) << handler;
        areas.push_back(a);
    }
    return areas;
}

void CheckImageMap(const std::string& folder, const CString& html, int items) {
    const std::string image = folder + "/page_m1.png";
    int w = 0, h = 0;
    ASSERT_EQ(ImagePlugIn::GetImageSize(kPlugIn, image.c_str(), w, h), 1);
    EXPECT_EQ(std::make_pair(w, h), PngSize(image));
    const std::vector<Area> areas = Areas(html.str());
    // An item kept from an earlier generation would show up here as an extra area.
    ASSERT_EQ(areas.size(), static_cast<size_t>(items)) << html.str();
    for (size_t i = 0; i < areas.size(); ++i) {
        const Area& a = areas[i];
        EXPECT_LT(a.left, a.right);
        EXPECT_LT(a.top, a.bottom);
        EXPECT_LE(a.right, w);
        EXPECT_LE(a.bottom, h);
        // Areas run from left to right; neighbours may share an edge but not overlap.
        if (i > 0) {
            EXPECT_LE(areas[i - 1].right, a.left);
        }
    }
}

// Every image the table names is a file the plug-in wrote.
void CheckImageTable(const std::string& folder, const CString& html, int layoutMode, int items) {
    // Compared as whole sets, so a surplus file fails as well as a missing one. With one item, a
    // stray page_m1_i1.png would give away a leftover.
    EXPECT_EQ(Listing(folder), ExpectedFiles(layoutMode, items));
    const std::string text = html.str();
    int sources = 0;
    for (size_t at = text.find("src=\""); at != std::string::npos; at = text.find("src=\"", at + 1), ++sources) {
        const std::string path = text.substr(at + 5, text.find('"', at + 5) - at - 5);
        EXPECT_TRUE(fs::exists(path)) << path;
    }
    // Begin, end, one image per item and a separator between neighbours add up to this: three
    // items make 2 + 3 + 2 = 7, one item makes 3.
    EXPECT_EQ(sources, 2 * items + 1);
}

TEST(BindingRealPlugIn, EachLayoutModeThenASecondSmallerBar) {
    for (int mode : {0, 1, 2}) {
        SCOPED_TRACE(mode);
        testsupport::TempFolder first("bar"), second("bar");
        CString html;
        ASSERT_EQ(ImagePlugIn::Generate(kPlugIn, BarOptions(mode, first.Path()), Items(3), "m1map", html), 1);
        if (mode == 0) {
            EXPECT_EQ(Listing(first.Path()), std::set<std::string>{"page_m1.png"});
            CheckImageMap(first.Path(), html, 3);
        } else {
            CheckImageTable(first.Path(), html, mode, 3);
        }

        // The html string is reused on purpose of the check: if the second run appended to it
        // instead of replacing it, the counts of areas or sources would be too high.
        ASSERT_EQ(ImagePlugIn::Generate(kPlugIn, BarOptions(mode, second.Path()), Items(1), "m1map", html), 1);
        if (mode == 0) {
            CheckImageMap(second.Path(), html, 1);
        } else {
            CheckImageTable(second.Path(), html, mode, 1);
        }
    }
}

TEST(BindingRealPlugIn, PopupBackgroundsAndMeasuring) {
    testsupport::TempFolder folder("bar");
    ImagePlugIn::Options o = BarOptions(1, folder.Path());
    o.popupBeginImage = Data("vbegin.png");
    o.popupItemImage = Data("vitem.png");
    o.popupEndImage = Data("vend.png");
    o.hueShift = 40;
    CString html;
    ASSERT_EQ(ImagePlugIn::Generate(kPlugIn, o, Items(2), "m1map", html), 1);
    const struct {
        const char* source;
        const char* target;
    } conversions[] = {{"vbegin.png", "page_m1bg4.png"}, {"vitem.png", "page_m1bg5.png"},
                       {"vend.png", "page_m1bg6.png"}};
    for (const auto& c : conversions) {
        const std::string target = folder.Path() + "/" + c.target;
        int w = 0, h = 0;
        ASSERT_EQ(ImagePlugIn::GetImageSize(kPlugIn, target.c_str(), w, h), 1) << c.target;
        // Only the dimensions are compared, since the hue shift is free to change the pixels but
        // not the size.
        EXPECT_EQ(std::make_pair(w, h), PngSize(kData + "/" + c.source)) << c.target;
    }
    int w = 0, h = 0;
    EXPECT_EQ(ImagePlugIn::GetImageSize(kPlugIn, Data("missing.png"), w, h), 0);
}

}  // namespace
