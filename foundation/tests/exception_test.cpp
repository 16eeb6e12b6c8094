/*
 * Checks the text and the cause of exception classes made by two macros, and the filling of
 * numbered message placeholders. The two structs stand for the two policies: after a throw and
 * copy, one keeps the cause's text alone, the other the cause object too. CaughtCopy supplies such
 * a copy to the tests that compare them.
 */
#include "foundation/Exception.h"

#include <gtest/gtest.h>

namespace {

struct Ini {
    LINTARO_EXCEPTION("Ini");
};
struct Document {
    LINTARO_EXCEPTION_KEEPING_CAUSE("Document");
};

// The throw copies e into the exception object and the return copies it again, so what the caller
// gets has been through two copies.
template <class E>
E CaughtCopy(const E& e) {
    try {
        throw e;
    } catch (const E& caught) {
        return caught;
    }
}

TEST(ExceptionTest, TextIsClassWordAndMessage) {
    EXPECT_STREQ(Ini::Exception("").what(), "Ini: ");
    EXPECT_STREQ(Ini::Exception(std::string("bad")).what(), "Ini: bad");
    EXPECT_EQ(Ini::Exception("x").GetCause(), nullptr);
}

TEST(ExceptionTest, FromOtherExceptionKeepsTextVerbatim) {
    // Text taken from another exception gets no second class word in front.
    EXPECT_STREQ(Ini::Exception(std::runtime_error("Ini: already")).what(), "Ini: already");
    EXPECT_STREQ(Ini::Exception(std::runtime_error("")).what(), "");
}

TEST(ExceptionTest, CauseFollowsAfterLineFeed) {
    Ini::Exception withEmptyCause("outer", std::runtime_error(""));
    EXPECT_STREQ(withEmptyCause.what(), "Ini: outer\n");
    ASSERT_NE(withEmptyCause.GetCause(), nullptr);
    EXPECT_STREQ(withEmptyCause.GetCause()->what(), "");
}

TEST(ExceptionTest, ThreeLevelsSurviveThrowAsTextOnly) {
    Ini::Exception inner("inner");
    Ini::Exception middle("middle", inner);
    Ini::Exception outer("outer", middle);
    const char* expected = "Ini: outer\nIni: middle\nIni: inner";
    // Outer's text ends with the whole text of middle, which already ends with inner's, so one
    // level of cause is enough to show all three.
    EXPECT_STREQ(outer.what(), expected);
    ASSERT_NE(outer.GetCause(), nullptr);
    Ini::Exception copy = CaughtCopy(outer);
    EXPECT_STREQ(copy.what(), expected);
    EXPECT_EQ(copy.GetCause(), nullptr);
}

TEST(ExceptionTest, KeepingPolicyCopiesTheCause) {
    Document::Exception outer("cannot open", std::runtime_error("Ini: inner"));
    Document::Exception copy = CaughtCopy(outer);
    EXPECT_STREQ(copy.what(), "Document: cannot open\nIni: inner");
    ASSERT_NE(copy.GetCause(), nullptr);
    EXPECT_STREQ(copy.GetCause()->what(), "Ini: inner");
    Document::Exception assigned("x");
    // Assignment must replace the old text "x" as well.
    assigned = copy;
    EXPECT_STREQ(assigned.what(), "Document: cannot open\nIni: inner");
}

TEST(ExceptionTest, FormatMessageFillsNumberedPlaceholders) {
    // The number picks the argument, whatever its type or place in the text.
    EXPECT_EQ(Utils::FormatMessage("unable to set key \"%1%\" in section \"%2%\" of \"%3%\" file", "k",
                                   std::string("s"), 7),
              "unable to set key \"k\" in section \"s\" of \"7\" file");
    EXPECT_EQ(Utils::FormatMessage("%2%-%1%", 1, 2), "2-1");
}

}  // namespace
