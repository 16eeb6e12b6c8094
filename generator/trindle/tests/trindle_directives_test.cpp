/*
 * Tests the defines reader and the block filter in memory, without files or a child process.
 * Tables of small texts go through ReadDefines and ProcessScript, with a fresh Defines for each
 * case so that nothing carries over. They check which branches stay, that kept bytes are
 * unchanged, and which input is refused.
 */
#include "generator/trindle/Trindle.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The inner block lies in the first branch of the outer one, so with "#cut" and no MENU_SCROLL
// both its branches must go, even "plain();", whose own condition holds. The indented directives
// and the last line without a line end are part of the test.
const char* const kScript =
    "a();\n"
    "//#ifdef MENU_SCROLL\n"
    "scroll();\n"
    "  //#ifndef MENU_FILTERS\n"
    "plain();\n"
    "  //#else\n"
    "filtered();\n"
    "  //#endif\n"
    "//#else\n"
    "noScroll();\n"
    "//#endif\n"
    "b();";

TEST(TrindleDirectives, KeepOrCut) {
    struct Case {
        const char* defines;
        const char* global;
        const char* expected;
    };
    const Case cases[] = {
        // Without "#cut" every block stays, whatever is defined.
        {"", "", "a();\nscroll();\nplain();\nfiltered();\nnoScroll();\nb();"},
        {"#define MENU_SCROLL\n", "", "a();\nscroll();\nplain();\nfiltered();\nnoScroll();\nb();"},
        {"#alldef\n", "#define X\n", "a();\nscroll();\nplain();\nfiltered();\nnoScroll();\nb();"},
        // With it, the blocks whose condition fails go, nested ones too.
        {"", "#cut\n", "a();\nnoScroll();\nb();"},
        {"#define MENU_SCROLL\n", "#cut\n", "a();\nscroll();\nplain();\nb();"},
        {"#define MENU_SCROLL\r\n#define MENU_FILTERS\r\n", "\n#cut\n", "a();\nscroll();\nfiltered();\nb();"},
        {"#define MENU_FILTERS\n", "#define MENU_SCROLL\n#cut\n", "a();\nscroll();\nfiltered();\nb();"},
        {"#define SOMETHING_UNKNOWN\n", "#cut", "a();\nnoScroll();\nb();"},
        // "#alldef" turns optimising off: both sides of an #else stay.
        {"#alldef\n", "#cut\n", "a();\nscroll();\nplain();\nfiltered();\nnoScroll();\nb();"},
    };
    for (const Case& c : cases) {
        trindle::Defines defines;
        std::string error, output;
        // Both texts fill the same Defines, in the order Run reads its files, so a name counts
        // whichever text defines it.
        ASSERT_TRUE(trindle::ReadDefines(c.defines, false, defines, error)) << error;
        ASSERT_TRUE(trindle::ReadDefines(c.global, true, defines, error)) << error;
        // With MENU_SCROLL and "#cut", for example, the outer condition holds and so does the
        // inner "//#ifndef", so "plain();" stays. The inner "//#else" then drops "filtered();" and
        // the outer one "noScroll();".
        ASSERT_TRUE(trindle::ProcessScript(kScript, defines, output, error)) << error;
        EXPECT_EQ(output, c.expected) << "[" << c.defines << "][" << c.global << "]";
    }
}

TEST(TrindleDirectives, BytesAndLineEndsStay) {
    trindle::Defines defines;
    std::string output, error;
    // The '\r' counts as a blank, so it doesn't become part of the name A. "// #ifdef" has "//" as
    // its first word and "//#region" an unknown keyword, so both are plain text. A is undefined,
    // yet its block stays without "#cut".
    const std::string script = "x = '\xE9\xFC';\r\n//#ifdef A\r\n\tkeep();\r\n//#endif\r\n// #ifdef is text\r\n//#region\r\n";
    ASSERT_TRUE(trindle::ProcessScript(script, defines, output, error)) << error;
    EXPECT_EQ(output, "x = '\xE9\xFC';\r\n\tkeep();\r\n// #ifdef is text\r\n//#region\r\n");
}

TEST(TrindleDirectives, Unbalanced) {
    // The first two are only found out at the end of the script, the next two close or switch a
    // block that isn't open, and the fifth has a second "//#else". The last three have the wrong
    // number of words.
    const char* const scripts[] = {
        "//#ifdef A\nx();\n",
        "//#ifdef A\n//#ifdef B\n//#endif\n",
        "x();\n//#endif\n",
        "//#else\n",
        "//#ifdef A\n//#else\n//#else\n//#endif\n",
        "//#ifdef\n//#endif\n",
        "//#ifdef A B\n//#endif\n",
        "//#ifdef A\n//#endif // A\n",
    };
    for (const char* script : scripts) {
        // Left empty: bad directives must fail even when nothing is to be cut.
        trindle::Defines defines;
        // A value that no run would produce, to show that a failure doesn't write to output.
        std::string output = "untouched", error;
        EXPECT_FALSE(trindle::ProcessScript(script, defines, output, error)) << script;
        EXPECT_EQ(output, "untouched");
        EXPECT_NE(error.find("line "), std::string::npos) << error;
    }
}

TEST(TrindleDirectives, DefinesLines) {
    struct Case {
        const char* text;
        bool global;
        bool accepted;
    };
    // Blanks around a line and empty lines are accepted, but comments are not, not even in the
    // global file. Extra words are refused as well: "#define A B" has three.
    const Case cases[] = {
        {"#define A\n\n  #define B  \r\n", false, true},
        {"#alldef", false, true},
        {"#cut\n", true, true},
        {"#cut\n", false, false},  // only the global file may ask for cutting
        {"#define\n", false, false},
        {"#define A B\n", false, false},
        {"define A\n", false, false},
        {"// comment\n", true, false},
        {"#alldef now\n", false, false},
    };
    for (const Case& c : cases) {
        trindle::Defines defines;
        std::string error;
        EXPECT_EQ(trindle::ReadDefines(c.text, c.global, defines, error), c.accepted) << c.text;
    }
    trindle::Defines defines;
    std::string error;
    ASSERT_TRUE(trindle::ReadDefines("#define A\n  #define B  \r\n", false, defines, error));
    // No "#cut" was read, so defining names alone doesn't drop anything.
    EXPECT_FALSE(defines.Cuts());
    EXPECT_TRUE(defines.IsDefined("A"));
    EXPECT_TRUE(defines.IsDefined("B"));
    EXPECT_FALSE(defines.IsDefined("C"));
}

}  // namespace
