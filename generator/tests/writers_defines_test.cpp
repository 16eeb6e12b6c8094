// Optimiser defines and the bitmap-skin tests behind them.
#include <string>
#include <vector>

#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "generator/GenerationContext.h"
#include "generator/base/Utils.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::kPlainMenu;
using writers_test::Project;
using writers_test::Str;

namespace {

// Takes the optimise switch from setting 2696 in the text, so a test can flip it there. The string
// starts non-empty to show that the writer replaces what it is given.
std::string Defines(const std::string& text, bool bitmapPopups = false) {
    auto p = Project(text);
    CString defines = "left over";
    WriteMenuDefines(p->settings.Int(2696), bitmapPopups, p->settings, p->context, defines);
    return Str(defines);
}

// Joins the names into one text, so a comparison checks their order and that nothing extra was
// written, not just their presence.
std::string Lines(const std::vector<std::string>& names) {
    std::string text;
    for (const auto& name : names) text += "#define " + name + "\n";
    return text;
}

// A schemes folder with one bitmap-scheme file "skin.qbb".
class SchemesFolder {
public:
    // A project finds this scheme by the name in "g 2000 skin". The object has to exist before the
    // skin is looked up, as the override decides where to search.
    explicit SchemesFolder(const std::string& qbb) {
        testsupport::WriteFile(folder_ / "skin.qbb", qbb);
        SetSchemesFolderOverride(folder_.Path().c_str());
    }
    // The override outlasts this object unless it is reset, and later tests would then search this
    // folder. The body runs before folder_ is destroyed, so the override is cleared while the
    // folder still exists. Two such objects must not overlap, since the first to end clears it for
    // both.
    ~SchemesFolder() { SetSchemesFolderOverride(CString()); }

private:
    testsupport::TempFolder folder_{"writers-schemes"};
};

}  // namespace

// One line replaces the whole list. Neither the settings nor the bitmapPopups argument changes it,
// though each would show up with optimising on.
TEST(WritersDefines, OptimiseOffGivesAllDefinesWhateverIsSet) {
    EXPECT_EQ(Defines("g 2696 0\ng 1920 50\ng 2964 3\ng 1944 1\ng 3108 a.wav\n", true),
              "#alldef\n");
}

// The lines come in a fixed order that doesn't depend on the order of the settings. Some are one
// of a pair, such as MENU_VERTICAL or MENU_HORIZONTAL, so one of the two appears in every case;
// the optional ones are simply missing when off.
TEST(WritersDefines, LinesFollowTheSettings) {
    struct Case {
        const char* settings;
        // Held in the context, not in the settings. SHOW_ICONS needs both this and a column width
        // in 3104: 1 with a width of 20 gives the line, 1 with a width of 0 doesn't.
        int leftIcons;
        bool bitmapPopups;
        std::vector<std::string> lines;
    } const cases[] = {
        {"", 0, false, {"MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
        {"", 0, true, {"MENU_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
        {"g 1920 80\ng 2676 1\n", 0, false,
         {"MENU_TRANSPARENCY_EFFECT", "MENU_SCROLL", "MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL",
          "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
        // Every optional line at once shows the order.
        {"g 1920 0\ng 3140 5\ng 1912 200\ng 2676 1\ng 2792 1\ng 2760 1\ng 1944 1\ng 1652 1\n"
         "g 2964 1\ng 2652 1\ng 2984 1\ng 2992 red\ng 2996 1\ng 3044 1\ng 3092 1\ng 3104 20\n"
         "g 3116 open.wav\n",
         1, false,
         {"MENU_TRANSPARENCY_EFFECT", "MENU_SCROLL_EFFECT", "MENU_DELAY_EFFECT", "MENU_SCROLL",
          "MENU_FILTERS", "MENU_NO_BITMAP_POPUPS", "MENU_ENABLE_REVERSED_POPUPS", "MENU_VERTICAL",
          "MENU_SEPARATE_FRAME", "MENU_TOP_DYNAMIC_CREATION", "MENU_SYNCHRONIZATION",
          "MENU_POPUP_DYNAMIC_CREATION", "MENU_POPUP_UNDERLINE_ITEMS", "MENU_MULTIPLE_BACKGROUNDS",
          "MENU_BOLD_ON_HOVER", "MENU_NO_BITMAP_TOP_LEVEL_ITEMS", "MENU_KEEP_VISIBLE",
          "FIX_IE_SELECT_BUG", "SHOW_ICONS", "PLAY_SOUNDS"}},
        // The same frame for bar and pop-ups: no separate frame; icons need a column.
        {"g 1652 1\ng 1996 1\ng 3104 0\ng 2788 1\ng 2988 red\n", 1, false,
         {"MENU_FILTERS", "MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_MULTIPLE_BACKGROUNDS",
          "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
        // An image-drawn bar on a bitmap skin creates its top level itself.
        {"g 2964 2\ng 2004 1\ng 2660 1\n", 0, false,
         {"MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_POPUP_DYNAMIC_CREATION",
          "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
        {"g 2964 2\ng 2004 1\ng 2660 0\n", 0, false,
         {"MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_TOP_DYNAMIC_CREATION",
          "MENU_POPUP_DYNAMIC_CREATION", "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}},
    };
    for (const auto& c : cases) {
        // The case's settings come after the plain menu and so override what it sets.
        auto p = Project(std::string(kPlainMenu) + c.settings);
        p->context.leftIcons = c.leftIcons;
        CString defines;
        // Passes 1 directly, so optimising is on whatever 2696 says.
        WriteMenuDefines(1, c.bitmapPopups, p->settings, p->context, defines);
        EXPECT_EQ(Str(defines), Lines(c.lines)) << c.settings;
    }
}

// Method 2 or 3 gives mode 0 whatever the hover type. Method 1 gives 2 for "advanced" and 1
// otherwise, even for an unknown type or a missing key. Method 0 leaves it to the hover type: 1
// for "simple", 2 for "advanced", 0 without a key. Upper and lower case don't matter.
TEST(WritersDefines, BitmapTopLevelModeFromHoverTypeAndMethod) {
    struct Case {
        const char* hoverType;  // null: no key
        int method;
        int mode;
    } const cases[] = {
        {nullptr, 0, 0}, {nullptr, 1, 1}, {nullptr, 2, 0},
        {"Simple", 0, 1}, {"simple", 1, 1}, {"SIMPLE", 2, 0},
        {"advanced", 1, 2}, {"Advanced", 0, 2}, {"Advanced", 2, 0},
        {"Fancy", 1, 1}, {"Fancy", 3, 0},
    };
    for (const auto& c : cases) {
        std::string qbb = "[BitmapSchemeFileSettings]\n";
        if (c.hoverType) qbb += std::string("HoverType=") + c.hoverType + "\n";
        SchemesFolder schemes(qbb);
        auto p = Project("g 2000 skin\ng 2004 1\ng 2660 " + std::to_string(c.method) + "\n");
        EXPECT_EQ(GetBitmapTopLevelMode(p->settings, p->context.Skin(p->settings)), c.mode)
            << (c.hoverType ? c.hoverType : "-") << " " << c.method;
        // A mode other than 0 isn't enough: "Simple" with method 0 has mode 1, yet the bar has no
        // bitmap items, because method 0 doesn't draw it from images.
        EXPECT_EQ(HasBitmapTopLevelItems(p->settings, p->context.Skin(p->settings)),
                  c.method != 0 && c.mode != 0);
    }
}

TEST(WritersDefines, AdvancedHoverGivesBothBitmapTopLevelLines) {
    SchemesFolder schemes("[BitmapSchemeFileSettings]\nHoverType=advanced\n");
    std::string skin = std::string(kPlainMenu) + "g 2000 skin\ng 2004 1\n";
    // The advanced line is added to MENU_BITMAP_TOP_LEVEL_ITEMS and doesn't replace it, so blocks
    // for either define are kept.
    EXPECT_EQ(Defines(skin + "g 2660 1\n"),
              Lines({"MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_BITMAP_TOP_LEVEL_ITEMS",
                     "MENU_EX_BITMAP_TOP_LEVEL_ITEMS"}));
    EXPECT_EQ(Defines(skin + "g 2660 2\n"),
              Lines({"MENU_NO_BITMAP_POPUPS", "MENU_HORIZONTAL", "MENU_NO_BITMAP_TOP_LEVEL_ITEMS"}));
    // Without the skin flag or name the bar is never drawn from the skin.
    for (const char* off : {"g 2004 0\n", "g 2000\n"}) {
        // The switch-off line comes last and overrides the skin text: the first clears the flag,
        // the second empties the name.
        auto p = Project(skin + "g 2660 1\n" + off);
        EXPECT_FALSE(HasBitmapTopLevelItems(p->settings, p->context.Skin(p->settings))) << off;
    }
}

// Both conditions are needed. A PopupItem key with an empty value counts as no image, and an image
// for the top level alone doesn't help.
TEST(WritersDefines, BitmapPopupsNeedTheOptionAndThePopupImage) {
    struct Case {
        const char* qbb;
        int option;
        bool popups;
    } const cases[] = {
        {"[BitmapPaths]\nPopupItem=item.gif\n", 1, true},
        {"[BitmapPaths]\nPopupItem=item.gif\n", 0, false},
        {"[BitmapPaths]\nPopupItem=\n", 1, false},
        {"[BitmapPaths]\nTopLevelItem=top.gif\n", 1, false},
    };
    for (const auto& c : cases) {
        SchemesFolder schemes(c.qbb);
        auto p = Project("g 2000 skin\ng 2680 " + std::to_string(c.option) + "\n");
        EXPECT_EQ(HasBitmapPopups(p->settings, p->context.Skin(p->settings)), c.popups)
            << c.qbb << c.option;
    }
    // No scheme file at all.
    auto none = Project("g 2000 nowhere\ng 2680 1\n");
    // A name without a scheme file must give plain false, even though the option is on.
    EXPECT_FALSE(HasBitmapPopups(none->settings, none->context.Skin(none->settings)));
}

// A size of -1 means that width and colour are taken from the pop-up border in 1916 and 1960. A
// derived border is dropped when 1992 is on or a named skin is active; the flag 2004 without a
// name doesn't count as a skin. A size of 0 or more is used as given, and 0 means no border.
TEST(WritersDefines, TopLevelBorder) {
    struct Case {
        const char* settings;
        bool border;
        // The width is reported even where the result is false: a derived border of 2 on a skin
        // still returns 2. Callers have to test the result and can't go by the width.
        int width;
        const char* colour;
    } const cases[] = {
        {"g 3100 3\ng 3096 red\n", true, 3, "red"},
        {"g 3100 0\ng 3096 red\n", false, 0, "red"},
        // Derived from the pop-up border.
        {"g 3100 -1\ng 1916 2\ng 1960 blue\n", true, 2, "blue"},
        {"g 3100 -1\ng 1916 0\ng 1960 blue\n", false, 0, "blue"},
        {"g 3100 -1\ng 1916 2\ng 1960 blue\ng 1992 1\n", false, 2, "blue"},
        {"g 3100 -1\ng 1916 2\ng 1960 blue\ng 2004 1\ng 2000 skin\n", false, 2, "blue"},
        {"g 3100 -1\ng 1916 2\ng 1960 blue\ng 2004 1\ng 2000\n", true, 2, "blue"},
        // An own border size counts even on a bitmap skin.
        {"g 3100 4\ng 3096 red\ng 2004 1\ng 2000 skin\ng 1992 1\n", true, 4, "red"},
    };
    for (const auto& c : cases) {
        auto p = Project(c.settings);
        // A value that no case expects, so a path that left the width unwritten would be noticed.
        int width = -7;
        CString colour;
        EXPECT_EQ(GetTopLevelBorder(p->settings, width, colour), c.border) << c.settings;
        EXPECT_EQ(width, c.width) << c.settings;
        EXPECT_EQ(Str(colour), c.colour) << c.settings;
    }
}
