// The appearance writers: bar style attribute, font declarations, the top-level
// style statement, `.attr` and the extra colours.
#include <sstream>
#include <string>

#include "generator/DerivedSettings.h"
#include "generator/FeatureDefines.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;

// At opacity 100 no filter text is written, and with no border or extra text either the whole
// attribute is left out. Below 100 the percentage appears once as it is and twice as a fraction
// with two decimals, so 5 gives 0.05, not 0.5.
TEST(WritersCss, BarStyleAttribute) {
    struct Case {
        const char* settings;
        // Appended last and unchanged, so it brings its own leading semicolon. The null and empty
        // cases both add nothing.
        const char* extra;
        const char* expected;
    } const cases[] = {
        {"g 2976 100\n", nullptr, ""},
        {"g 2976 100\n", ";width:80px", "style=\";width:80px\""},
        {"g 2976 75\n", nullptr,
         "style=\"Filter:Alpha(Opacity=75);-moz-opacity:0.75;opacity:0.75\""},
        {"g 2976 5\n", "", "style=\"Filter:Alpha(Opacity=5);-moz-opacity:0.05;opacity:0.05\""},
        {"g 2976 0\n", nullptr, "style=\"Filter:Alpha(Opacity=0);-moz-opacity:0.00;opacity:0.00\""},
        // A border only for the variable-size vertical menu.
        {"g 2976 100\ng 3100 3\ng 3096 red\n", nullptr, ""},
        {"g 2976 100\ng 3324 1\ng 3100 3\ng 3096 red\n", nullptr,
         "style=\";border-style:solid;border-color:red;border-width:3px\""},
        {"g 2976 50\ng 3324 1\ng 3100 1\ng 3096 red\ng 1984 1\n", ";x",
         "style=\"Filter:Alpha(Opacity=50);-moz-opacity:0.50;opacity:0.50"
         ";border-style:solid;border-color:red;border-width:1px;border-bottom-width:0px;x\""},
    };
    for (const auto& c : cases) {
        auto p = Project(c.settings);
        std::ostringstream out;
        WriteBarStyleAttribute(p->settings, out, c.extra);
        EXPECT_EQ(out.str(), c.expected) << c.settings;
    }
}

// The setting numbers of the three blocks lie at fixed distances: the colours at 812, 824 and 836,
// the sizes at 1284, 1288 and 1292. A bare size such as 12 gets px, while 9pt and x-small stay as
// they are, and the space after the comma in a font list is dropped.
TEST(WritersCss, FontStyle) {
    // Block 1 (level 0), block 3 (level 1), block 2 (level 1, variant).
    const std::string blocks =
        "g 1600 5\n"
        "g 812 red\ng 1052 1\ng 644 1\ng 1284 12\ng 4 1\ng 108 Arial, Verdana\n"
        "g 836 blue\ng 1076 1\ng 732 1\ng 1292 x-small\ng 12 0\n"
        "g 824 green\ng 1064 0\ng 1288 9pt\ng 1368 1\ng 8 1\ng 136 Tahoma\n";
    struct Case {
        int level;
        bool variant;
        bool colourOnly;
        // Writes font-weight:normal where the block isn't bold. The level 1 block shows both
        // forms: with the flag the weight is spelled out, without it the declaration is missing.
        bool explicitNormal;
        // Added after the shared blocks, where a later line for the same number replaces the
        // earlier one: "g 1600 1" lowers the depth from 5 to 1, so level 4 falls back to the level
        // 1 block.
        const char* extra;
        const char* expected;
    } const cases[] = {
        {0, false, false, false, "",
         "color:red; font-weight:bold; font-family:Arial,Verdana; font-size:12px; "},
        {0, false, true, false, "", "color:red; "},
        {1, false, false, true, "",
         "color:blue; font-weight:normal; font-style:italic; font-size:x-small; "},
        {1, true, false, false, "", "font-family:Tahoma; font-size:9pt; "},
        // Deeper than the appearance depth: the deepest block is used.
        {4, false, false, false, "g 1600 1\n",
         "color:blue; font-style:italic; font-size:x-small; "},
        {0, false, false, false, "g 1052 0\ng 1364 0\n", "font-weight:bold; font-family:Arial,Verdana; "},
        // Written into a JavaScript string.
        {0, false, true, false, "g 812 a\"b\\c</d\n", "color:a\\\"b\\\\c<\\/d; "},
    };
    for (const auto& c : cases) {
        auto p = Project(blocks + c.extra);
        std::ostringstream out;
        // The function takes variant before level, the reverse of the order in Case. Both convert
        // silently between bool and int, so the compiler wouldn't report a swap.
        WriteFontStyle(p->settings, out, c.variant, c.level, c.colourOnly, c.explicitNormal);
        EXPECT_EQ(out.str(), c.expected) << c.level << c.variant << c.extra;
    }
}

// The base sets a space of 31. Centred text gets 31 / 2 = 15 on both sides and loses the odd
// pixel; text aligned to a side gets 5 on one side and 26 on the other, which together make 31.
// The vertical padding of 7 is halved the same way, to 3.
TEST(WritersCss, TopLevelStatement) {
    // Level-0 block stripped to its colour so the rules stay short.
    const std::string base =
        "g 2648 2\ng 812 red\ng 1052 1\ng 640 0\ng 644 0\ng 4 0\ng 1364 0\ng 1980 31\ng 1620 0\n";
    // The extra settings follow the base and override it. Both flags go straight to
    // WriteTopLevelCss and don't depend on the settings.
    auto css = [&](const std::string& extra, bool background = false, bool skin = false) {
        auto p = Project(base + extra);
        std::ostringstream out;
        WriteTopLevelCss(out, p->settings, background, skin);
        return out.str();
    };
    // The doubled backslash puts the two characters \n into the output, where JavaScript turns
    // them into a line break. A real newline here would break the string literal on the page.
    const std::string open = "document.write(\"<style type='text/css'>\\n";
    // The closing tag is split in the output, so the page's source holds no complete one inside
    // the script.
    const std::string close = "\"+\"</\"+\"style>\");\n";
    EXPECT_EQ(css(""), open +
                           ".m2CL0,.m2CL0:link{text-decoration:none;width:100%;color:red; }\\n"
                           ".m2CL0:visited{color:red}\\n"
                           ".m2mit{padding-left:15px;padding-right:15px;color:red; }\\n" +
                           close);
    // The visited colour purple is used because 1616 is on. In the case after this one 1616 is not
    // set, so 1612 is ignored and visited links keep the normal red.
    EXPECT_EQ(css("g 1620 1\ng 1612 purple\ng 1616 1\ng 1932 2\n", false, true),
              open +
                  ".m2CL0,.m2CL0:link{text-decoration:none;width:100%;color:red; }\\n"
                  ".m2CL0:visited{color:purple}\\n"
                  ".m2CL0:hover{text-decoration:underline}\\n"
                  ".m2mit{padding-left:5px;padding-right:26px;color:red; }\\n" +
                  close);
    // Underlined always, bitmap background with an image bar: no width; a
    // vertical bitmap skin gets the vertical padding.
    EXPECT_EQ(css("g 1620 2\ng 1932 1\ng 2660 1\ng 1944 1\ng 1964 7\ng 1612 x\n", true, true),
              open +
                  ".m2CL0,.m2CL0:link{text-decoration:underline;color:red; }\\n"
                  ".m2CL0:visited{color:red}\\n"
                  ".m2mit{padding-left:26px;padding-right:5px;color:red; "
                  "padding-top:3px;padding-bottom:3px}\\n" +
                  close);
    // An alignment outside 0 to 2 is centred; a negative space divides toward zero.
    EXPECT_NE(css("g 1932 7\ng 1980 -31\n").find("padding-left:-15px;padding-right:-15px;"),
              std::string::npos);
}

// The last two entries are the top level's 812 and 1444 at any depth. The others come from the
// block that the depth selects, and each of them that is switched off has its own fallback.
TEST(WritersCss, MenuAttributes) {
    auto attr = [](const std::string& settings) {
        auto p = Project(settings);
        std::ostringstream out;
        WriteMenuAttributes(p->settings, out, "m4");
        return out.str();
    };
    // Block 3 (the first pop-up level) with everything set.
    const std::string full =
        "g 1600 3\ng 812 navy\ng 1444 silver\n"
        "g 1292 11\ng 1372 1\ng 652 1\ng 732 1\ng 836 black\ng 1076 1\ng 1452 #eee\ng 1532 1\n"
        "g 840 red\ng 1080 1\ng 12 1\ng 164 Arial, Verdana\ng 844 yellow\ng 1084 1\n";
    // The size 11 becomes 11px and the font list loses its space, as in WriteFontStyle. The two
    // flags are written as bare true and false, not as strings.
    EXPECT_EQ(attr(full), "m4.attr = new Array (\"11px\",true,true,\"black\",\"#eee\",\"red\","
                          "\"Arial,Verdana\",\"yellow\",\"navy\",\"silver\");\n\n");
    // Nothing set: the fallbacks; the highlight background follows position 5.
    const std::string unset = "g 1600 3\ng 812 navy\ng 1444 silver\ng 1372 0\ng 1076 0\ng 1532 0\n"
                              "g 12 0\ng 2004 0\n";
    EXPECT_EQ(attr(unset), "m4.attr = new Array (\"x-small\",false,false,\"black\",\"white\","
                           "\"blue\",\"Arial\",\"white\",\"navy\",\"silver\");\n\n");
    // With 2004 on, the fallback for both backgrounds is an empty string instead of white; the
    // text colours keep their fallbacks.
    EXPECT_EQ(attr(unset + "g 2004 1\n"),
              "m4.attr = new Array (\"x-small\",false,false,\"black\",\"\",\"blue\",\"Arial\","
              "\"\",\"navy\",\"silver\");\n\n");
    // Appearance depth 0: block 1, the top-level block.
    EXPECT_EQ(attr("g 1600 0\ng 812 navy\ng 1444 silver\ng 1284 x-large\ng 1052 1\ng 1524 0\n"
                   "g 4 0\ng 2004 0\n"),
              "m4.attr = new Array (\"x-large\",false,false,\"navy\",\"white\",\"blue\","
              "\"Arial\",\"white\",\"navy\",\"silver\");\n\n");
    // Texts are JavaScript strings.
    EXPECT_NE(attr(full + "g 1444 a\"b\n").find(",\"a\\\"b\");"), std::string::npos);
}

// Commas and semicolons both separate colours, and spaces around them are dropped. Numbers past
// the end wrap around: 3 among two colours gives the second, 4 among three also the second. For
// negative numbers the results match the C++ remainder: -2 % 2 is 0 and gives the first, -1 % 2 is
// -1 and gives an empty text.
TEST(WritersCss, ExtraColours) {
    auto p = Project("g 2988 red, blue\ng 2992 green;white,black\n");
    struct Case {
        int number;
        bool highlight;
        const char* colour;
    } const cases[] = {
        {0, false, "red"},   {1, false, "blue"},   {2, false, "red"},  {3, false, "blue"},
        {-1, false, ""},     {-2, false, "red"},   {0, true, "green"}, {4, true, "white"},
        {2, true, "black"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(GetExtraColor(p->settings, c.number, c.highlight)), c.colour)
            << c.number << c.highlight;
    // An empty list must give an empty text without a division by its length. The temporary
    // project lives to the end of the full expression, so its settings are valid throughout the
    // call.
    EXPECT_EQ(Str(GetExtraColor(Project("")->settings, 3, false)), "");
}
