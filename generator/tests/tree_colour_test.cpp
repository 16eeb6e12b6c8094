// The named-colour table against the browser's fixture, the two lookups and the
// reading of colour texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "generator/ColorNames.h"

namespace {

// Red sits in the lowest byte and blue in the third, the reverse of the order in "#RRGGBB":
// Rgb(0x9A, 0xCD, 0x32) is 0x32CD9A.
constexpr COLORREF Rgb(unsigned r, unsigned g, unsigned b) { return r | (g << 8) | (b << 16); }

TEST(ColorNamesTest, TableEqualsTheBrowsersValuesInOrder) {
    std::ifstream fixture(LINTARO_COLOUR_FIXTURE);
    ASSERT_TRUE(fixture) << LINTARO_COLOUR_FIXTURE;
    std::vector<std::string> expected;
    for (std::string line; std::getline(fixture, line);) expected.push_back(line);
    // Stops here on a truncated fixture, before the long comparison of the two lists.
    ASSERT_EQ(expected.size(), 147u);

    std::vector<std::string> table;
    // The table has no stored length: an entry with a null name ends it, so that entry must stay
    // last.
    for (const NamedColor* entry = kNamedColors; entry->name != nullptr; ++entry) {
        char line[64];
        // Brings an entry into the fixture's line form, such as "AliceBlue #F0F8FF", with two
        // upper-case hex digits per channel. Comparing whole lines in sequence checks spelling,
        // values and order at once.
        std::snprintf(line, sizeof line, "%s #%02X%02X%02X", entry->name, entry->red, entry->green,
                      entry->blue);
        table.push_back(line);
    }
    EXPECT_EQ(table, expected);
}

TEST(ColorNamesTest, LookupColorByName) {
    struct Case {
        const char* name;
        bool found;
        COLORREF color;
    } cases[] = {
        {"AliceBlue", true, Rgb(0xF0, 0xF8, 0xFF)},
        {"aliceblue", true, Rgb(0xF0, 0xF8, 0xFF)},
        {"ALICEBLUE", true, Rgb(0xF0, 0xF8, 0xFF)},
        {" AliceBlue", false, 0},
        {"AliceBlue ", false, 0},
        {"grey", true, Rgb(0x80, 0x80, 0x80)},
        {"green", true, Rgb(0x00, 0x80, 0x00)},
        {"YellowGreen", true, Rgb(0x9A, 0xCD, 0x32)},  // the last entry
        {"", false, 0},
        {"Transparent", false, 0},
    };
    for (const Case& c : cases) {
        // A start value that no case expects: it must survive a failed lookup, which shows that
        // the colour is written on success only.
        COLORREF color = 0x12345678;
        EXPECT_EQ(LookupColorByName(c.name, color), c.found) << c.name;
        EXPECT_EQ(color, c.found ? c.color : 0x12345678u) << c.name;
    }
}

// Several colours have two names, and the reverse lookup gives the one that comes first in the
// table. Reordering the table would therefore change the names returned here.
TEST(ColorNamesTest, LookupColorNameGivesTheFirstOfTwins) {
    struct Case {
        COLORREF color;
        const char* name;  // null: none
    } cases[] = {
        {Rgb(0x00, 0xFF, 0xFF), "Aqua"},      // not Cyan
        {Rgb(0xFF, 0x00, 0xFF), "Fuchsia"},   // not Magenta
        {Rgb(0x80, 0x80, 0x80), "Gray"},      // not Grey
        {Rgb(0x2F, 0x4F, 0x4F), "DarkSlateGray"},
        {Rgb(0x9A, 0xCD, 0x32) | 0xFF000000u, "YellowGreen"},  // the top byte is not looked at
        {Rgb(0x12, 0x34, 0x56), nullptr},
    };
    for (const Case& c : cases) {
        CString name = "unchanged";
        EXPECT_EQ(LookupColorName(c.color, name), c.name != nullptr) << std::hex << c.color;
        EXPECT_EQ(name, c.name ? c.name : "unchanged");
    }
}

TEST(ColorNamesTest, ParseColorString) {
    // Fetched at run time because it depends on the system. It is the answer for a text that
    // cannot be read, so a failed parse is told from black, which "#000000" gives.
    const COLORREF face = GetButtonFaceColor();
    struct Case {
        const char* text;
        COLORREF color;
    } cases[] = {
        {" navy ", Rgb(0x00, 0x00, 0x80)},
        {"\tFuchsia\r\n", Rgb(0xFF, 0x00, 0xFF)},  // seven letters, yet a name
        {"gray", Rgb(0x80, 0x80, 0x80)},
        {"green", Rgb(0x00, 0x80, 0x00)},
        {"Silver", Rgb(0xC0, 0xC0, 0xC0)},
        {"#7b68ee", Rgb(0x7B, 0x68, 0xEE)},
        {"#7B68EE", Rgb(0x7B, 0x68, 0xEE)},
        {"x102030", Rgb(0x10, 0x20, 0x30)},   // the first character is not looked at
        {" #000000 ", Rgb(0, 0, 0)},
        {"#7b68e", face},
        {"#7b68eg", face},
        {"#7b68ee0", face},
        {"orange", face},                     // only the basic names are read
        {"", face},
    };
    // Blanks, tabs and line ends around the text are dropped before it is judged. What remains is
    // a basic name or exactly seven characters with six hex digits at the end: "#7b68e" is one
    // short, "#7b68ee0" one too long, and "#7b68eg" has a letter that is no digit.
    for (const Case& c : cases) EXPECT_EQ(ParseColorString(c.text), c.color) << c.text;
}

}  // namespace
