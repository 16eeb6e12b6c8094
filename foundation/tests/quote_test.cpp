#include "foundation/Quote.h"

#include <gtest/gtest.h>

namespace {

TEST(QuoteTest, QuoteAndUnquote) {
    struct Case {
        std::string text, quoted, unquoted;
    } cases[] = {
        {"", "\"\"", ""},
        {"a", "\"a\"", "a"},
        {"\"", "\"\"\"", "\""},          // one character: quoted, and nothing to remove
        {"a b", "\"a b\"", "a b"},
        {"\"a b", "\"a b", "\"a b"},     // starts with a quote: left as it is
        {"a b\"", "a b\"", "a b\""},
        {"\"a b\"", "\"a b\"", "a b"},
        {"\"\"", "\"\"", ""},
        {"\"\"x\"\"", "\"\"x\"\"", "\"x\""},  // one pair only
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Utils::Quote(c.text), c.quoted) << c.text;
        EXPECT_EQ(Utils::Unquote(c.text), c.unquoted) << c.text;
    }
}

}  // namespace
