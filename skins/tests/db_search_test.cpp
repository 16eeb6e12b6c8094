/*
 * Checks the path from typed search text to a list of skins: the parser turns text into a sorted
 * set of words, the mapper turns the set into one query, and the query picks rows newest first.
 * The parser and the query text are tested without a database; the other tests share six stored
 * skins whose one-letter guids spell out each result.
 */
#include "skins/tests/db_fixture.h"

#include "skins/TagParser.h"

using namespace skindb_test;
using Words = std::set<std::string>;

namespace {

TEST(TagParserTest, SplitsTypedText) {
    struct Case {
        const char* text;
        Words words;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"Blue  SHINY blue", {"blue", "shiny"}},
        {"big modern \"dark blue bar\" x", {"big", "modern", "dark blue bar", "x"}},
        {"a'b c'd", {"a", "b cd"}},  // a closing quote leaves the word open
        {"\"it's\" x", {"its", " x"}},  // both quote kinds share one flag
        {"''", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.words, TagParser::ParseString(c.text)) << c.text;
}

TEST(SearchQueryTest, OneSubSelectPerWordInSetOrder) {
    EXPECT_EQ("", SkinDatabaseMapper::BuildSearchQuery({}).text);
    auto query = SkinDatabaseMapper::BuildSearchQuery({"zeta", "alpha"});
    // Each word gives two parameters, and the set sorts alpha before zeta whatever the order
    // typed.
    EXPECT_EQ((std::vector<std::string>{"%alpha%", "%alpha%", "%zeta%", "%zeta%"}), query.parameters);
    size_t at = query.text.find(" INTERSECT ");
    ASSERT_NE(std::string::npos, at);
    // The 11 skips " INTERSECT " itself. Equal halves show that words reach the query only as
    // parameters, not as part of its text.
    EXPECT_EQ(query.text.substr(0, at), query.text.substr(at + 11));
}

class SearchTest : public SkinDbTest {
protected:
    void SetUp() override {
        SkinDbTest::SetUp();
        // Write times 1..n: the last listed is the newest.
        const Skin skins[] = {
            MakeSkin("A", "Yellow Sun", {"warm"}),
            MakeSkin("B", "plain", {"yellow", "dark blue"}),
            MakeSkin("C", "Blue Sea", {"cold", "shiny"}),
            MakeSkin("D", "yellowish", {}),  // no tags: never found by a word
            MakeSkin("E", "Night", {"dark", "blue"}),
            MakeSkin("F", "Shiny Yellow", {"Bright"}),
        };
        int t = 1;
        for (const Skin& skin : skins)
            PutAt(skin, t++);
    }

    std::string Guids(const Words& words, int count = 0, int offset = 0) {
        std::string guids;
        // Joining the guids checks both content and order with one string comparison.
        for (const Skin& skin : mapper->Find(words, count, offset))
            guids += skin.guid;
        return guids;
    }
};

TEST_F(SearchTest, WordsMatchTagsOrNamesAndIntersect) {
    struct Case {
        const char* typed;
        const char* guids;  // newest first
    } cases[] = {
        {"", "FEDCBA"},
        {"yellow", "FBA"},
        {"YELLOW", "FBA"},
        {"blue shiny", "C"},
        {"shiny blue", "C"},
        {"\"dark blue\"", "B"},
        {"dark", "EB"},
        {"yellowish", ""},
        {"bright sun", ""},
        {"b_ight", "F"},  // a typed wildcard keeps its meaning
    };
    for (const Case& c : cases) {
        // "blue" alone would match B, C and E, and "shiny" C and F, which leaves C for both.
        // "bright sun" is empty because F has one word and A the other.
        Words words = TagParser::ParseString(c.typed);
        EXPECT_EQ(c.guids, Guids(words)) << c.typed;
        EXPECT_EQ(static_cast<int>(std::string(c.guids).size()), mapper->CountFound(words)) << c.typed;
    }
}

TEST_F(SearchTest, Paging) {
    struct Case {
        int count, offset;
        const char* guids;
    } cases[] = {
        {2, 0, "FE"}, {2, 2, "DC"}, {4, 4, "BA"}, {3, 6, ""}, {0, 3, "FEDCBA"}, {-1, 0, "FEDCBA"},
    };
    // An offset counts only with a positive count: {0, 3} still returns all six.
    for (const Case& c : cases)
        EXPECT_EQ(c.guids, Guids({}, c.count, c.offset)) << c.count << "," << c.offset;
    // The matches are F, B, A; skipping one leaves B and A.
    EXPECT_EQ("BA", Guids({"yellow"}, 2, 1));
}

TEST_F(SearchTest, StoringAgainMovesToTheFront) {
    PutAt(mapper->GetSkin("A"), 100);
    EXPECT_EQ("AFB", Guids({"yellow"}));
}

TEST_F(SearchTest, FailuresAreReportedAsSearchErrors) {
    raw->execute_non_query("DROP TABLE SkinsTags");
    // Two lambdas have different types, so std::function gives the list a single one.
    for (auto search : {std::function<void()>([&] { mapper->Find({"x"}, 0, 0); }),
                        std::function<void()>([&] { mapper->CountFound({"x"}); })}) {
        std::string error = ErrorOf(search);
        EXPECT_NE(std::string::npos, error.find("error while performing search")) << error;
        EXPECT_NE(std::string::npos, error.find("no such table")) << error;
    }
}

}  // namespace
