#include "foundation/Version.h"

#include <gtest/gtest.h>

namespace {

using Generic::Version;
constexpr uint32_t U = Version::kUnset;

struct ParseCase {
    const char* text;
    uint32_t parts[4];
};

const ParseCase kParsed[] = {
    {"1.0", {1, 0, U, U}},
    {"1", {1, U, U, U}},
    {"1.2.3.4", {1, 2, 3, 4}},
    {"1.2.3.4.5", {1, 2, 3, 4}},      // text after the fourth part is ignored
    {"1.2.3.4.", {1, 2, 3, 4}},
    {"1.2.3.4..x", {1, 2, 3, 4}},
    {"1.x", {1, 0, U, U}},            // no digits read as 0
    {"12abc.7 ", {12, 7, U, U}},      // reading stops at the first other character
    {" \t3.+4.-1.-2", {3, 4, U, 0xFFFFFFFE}},  // -1 is the unset pattern
    {"0x1F. .-", {0, 0, 0, U}},
    {"2147483647.0", {2147483647, 0, U, U}},
    // Beyond the range of int: clamped, not overflowed.
    {"2147483648.99999999999999999999", {2147483647, 2147483647, U, U}},
    {"-2147483648.-2147483649.-99999999999999999999", {0x80000000, 0x80000000, 0x80000000, U}},
};

TEST(VersionTest, ParsesPartsAsAtoiReadsThem) {
    for (const ParseCase& c : kParsed) {
        Version v(c.text);
        for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(v.GetPart(i), c.parts[i]) << c.text << " part " << i;
    }
}

TEST(VersionTest, EmptyPartsAreInvalid) {
    for (const char* text : {"", ".1", "1.", "1..2", "1.2.3.", ".", "1.2..4.5"}) {
        try {
            Version v(text);
            ADD_FAILURE() << "accepted \"" << text << "\"";
        } catch (const Version::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "Version: invalid string format \"" + std::string(text) + "\"");
        }
    }
}

struct CompareCase {
    Version x, y;
    int sign;  // of Compare(x, y): negative when x is the greater
};

const CompareCase kCompared[] = {
    {Version("1.0"), Version("1.0.0.0"), 0},
    {Version("1.0"), Version("1"), 0},
    {Version(), Version(0, 0, 0, 0), 0},
    {Version(U, U, U, U), Version("0.0"), 0},
    {Version("2"), Version("1.9.9.9"), -1},
    {Version("1.10"), Version("1.9"), -1},
    {Version("1.2.3.4"), Version("1.2.3.5"), 1},
    {Version("1.5"), Version("1.2"), -1},         // only the sign, not the difference
    {Version("0.0.0.1"), Version(), -1},
    // Parts are unsigned: differences of 2^31 and more keep their sign.
    {Version(0, 0, 0, 0), Version(0x80000000, 0, 0, 0), 1},
    {Version("-2"), Version("1"), -1},
    {Version("3.-2"), Version("3.4000000000"), -1},
    {Version(1, 0xFFFFFFFE, 0, 0), Version(1, 1, 0, 0), -1},
};

TEST(VersionTest, CompareAndOperatorsAgree) {
    for (const CompareCase& c : kCompared) {
        SCOPED_TRACE(testing::Message() << c.x.GetPart(0) << "." << c.x.GetPart(1) << " vs "
                                        << c.y.GetPart(0) << "." << c.y.GetPart(1));
        EXPECT_EQ(Version::Compare(c.x, c.y), c.sign);
        EXPECT_EQ(Version::Compare(c.y, c.x), -c.sign);
        EXPECT_EQ(c.x >= c.y, c.sign <= 0);
        EXPECT_EQ(c.y >= c.x, c.sign >= 0);
        EXPECT_EQ(c.x == c.y, c.sign == 0);
        EXPECT_EQ(c.x < c.y, c.sign > 0);
        EXPECT_EQ(c.y < c.x, c.sign < 0);
    }
}

TEST(VersionTest, UnsetPartsKeepTheirValue) {
    Version v("1.0");
    Version copy;
    copy = v;
    EXPECT_EQ(copy.GetPart(1), 0u);
    EXPECT_EQ(copy.GetPart(2), U);  // equal to 0 in comparisons only
}

}  // namespace
