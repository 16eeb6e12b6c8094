/*
 * Pins down the string class's comparison, cutting, editing, formatting and raw buffer access,
 * using literal inputs and expected results. Comparisons work on unsigned bytes and case changes
 * touch ASCII letters only, so bytes above 127 keep their value. Positions and counts outside the
 * string are clamped rather than refused. The last test uses CompareNoCase as a sort order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/mfc/CString.h"

namespace {

// Reduces a comparison to -1, 0 or 1, since only its sign matters.
int Sign(int v) { return v < 0 ? -1 : (v > 0 ? 1 : 0); }

TEST(CStringTest, CompareNoCaseFoldsToLowerThenComparesUnsignedBytes) {
    struct Case { const char* a; const char* b; int expected; };
    const Case cases[] = {
        {"A_", "AB", -1},          // '_' (0x5F) < 'b' (0x62) once folded to lower case
        {"abc", "ABC", 0},
        {"Zeta", "alpha", 1},
        {"ab", "abc", -1},
        {"", "", 0},
        {"\xE9", "e", 1},          // bytes above 127 compare unsigned, not folded
        {"\xC9", "\xE9", -1},      // no folding outside A-Z
    };
    // Swapping the operands must flip the sign, which a sort relies on.
    for (const Case& c : cases) {
        EXPECT_EQ(Sign(CString(c.a).CompareNoCase(c.b)), c.expected) << c.a << " vs " << c.b;
        EXPECT_EQ(Sign(CString(c.b).CompareNoCase(c.a)), -c.expected) << c.b << " vs " << c.a;
    }
}

TEST(CStringTest, CompareIsByteWiseUnsigned) {
    // Unfolded, 'B' (0x42) precedes '_' (0x5F), the opposite of CompareNoCase.
    EXPECT_LT(CString("AB").Compare("A_"), 0);
    EXPECT_LT(CString("abc").Compare("\xE0"), 0);
    EXPECT_GT(CString("b").Compare("abc"), 0);
    EXPECT_EQ(CString("x").Compare("x"), 0);
    // Embedded NULs take part in comparisons between CStrings.
    EXPECT_NE(CString("a\0b", 3), CString("a\0c", 3));
    EXPECT_EQ(CString("a\0b", 3).GetLength(), 3);
}

TEST(CStringTest, Substrings) {
    CString s("Hello, world");
    EXPECT_EQ(s.Left(5), "Hello");
    EXPECT_EQ(s.Left(99), s);
    EXPECT_EQ(s.Left(-1), "");
    EXPECT_EQ(s.Right(5), "world");
    EXPECT_EQ(s.Mid(7), "world");
    EXPECT_EQ(s.Mid(7, 2), "wo");
    EXPECT_EQ(s.Mid(50), "");
    EXPECT_EQ(s.Find(','), 5);
    // Starting at 5 skips the "o" at 4 and finds the one at 8.
    EXPECT_EQ(s.Find("o", 5), 8);
    EXPECT_EQ(s.Find('z'), -1);
    EXPECT_EQ(s.ReverseFind('o'), 8);
    // The earliest character from the set wins, whatever the order within the set.
    EXPECT_EQ(s.FindOneOf(" ,"), 5);
}

TEST(CStringTest, Editing) {
    CString s("  a;b;;c \t\r\n");
    s.Trim();
    EXPECT_EQ(s, "a;b;;c");
    EXPECT_EQ(s.Replace(";", ", "), 3);
    EXPECT_EQ(s, "a, b, , c");
    EXPECT_EQ(s.Remove(' '), 3);
    EXPECT_EQ(s, "a,b,,c");
    s.Insert(0, "<");
    // An index past the end appends.
    s.Insert(99, '>');
    EXPECT_EQ(s, "<a,b,,c>");
    s.Delete(1, 2);
    EXPECT_EQ(s, "<b,,c>");
    EXPECT_EQ(CString("MiXeD\xC4").MakeLower(), "mixed\xC4");
    EXPECT_EQ(CString("MiXeD\xE4").MakeUpper(), "MIXED\xE4");
    EXPECT_EQ(CString("xxabxx").Trim('x'), "ab");
    EXPECT_EQ(CString("--ab").TrimLeft("-"), "ab");
}

TEST(CStringTest, FormatAndBuffer) {
    CString s;
    s.Format("%d-%s-%04X", -7, "x", 0xBEEFu);
    EXPECT_EQ(s, "-7-x-BEEF");
    s.AppendFormat("+%c", 'z');
    EXPECT_EQ(s, "-7-x-BEEF+z");

    CString b;
    char* p = b.GetBuffer(10);
    // The count of 4 includes the terminating NUL, which ReleaseBuffer needs to find the length 3.
    std::copy_n("abc", 4, p);
    b.ReleaseBuffer();
    EXPECT_EQ(b.GetLength(), 3);
    EXPECT_EQ(b, "abc");
}

TEST(CStringTest, SortOrderWithCompareNoCase) {
    std::vector<CString> names = {"AB", "A_", "aa", "B"};
    std::sort(names.begin(), names.end(),
              [](const CString& a, const CString& b) { return a.CompareNoCase(b) < 0; });
    EXPECT_EQ(names, (std::vector<CString>{"A_", "aa", "AB", "B"}));
}

}  // namespace
