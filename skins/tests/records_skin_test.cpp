/*
 * Checks the skin record by changing one field of a complete skin and asking for its validity or
 * for its equality with an untouched one. The tables take functions without captures, and a row
 * starts from a new skin, so no change carries over to the next row. Generated identifiers are
 * tested apart, for their form and for repeats over many calls.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <set>

#include "skins/Skin.h"

namespace {

Skin MakeSkin() {
    Skin skin;
    skin.guid = "2B943C70A6E14C2991BF859C5377D5E5";
    skin.name = "Blue";
    // The explicit length 4 keeps the three zero bytes, at which a plain literal would be cut.
    skin.components = {{"Blue.qbs", std::string("\x02\0\0\0", 4), "application/x-qbs", 10},
                       {"Blue.qbb", "[BitmapPaths]\n", "application/x-qbb", 11}};
    skin.meta = {{"Type", "dropdown"}, {"Style", "bitmap"}};
    skin.tags = {"blue", "shiny"};
    skin.snapshot = {"Snapshot", "png", "image/png", 12};
    return skin;
}

TEST(SkinTest, ValidNeedsGuidNameAndOneComponent) {
    struct Case { const char* what; void (*change)(Skin&); bool valid; };
    // Validity is about presence alone: one component is enough, but an empty guid or name is not
    // made up for by the other fields.
    const Case cases[] = {
        {"full", [](Skin&) {}, true},
        {"one component", [](Skin& s) { s.components.resize(1); }, true},
        {"no components", [](Skin& s) { s.components.clear(); }, false},
        {"no guid", [](Skin& s) { s.guid.clear(); }, false},
        {"no name", [](Skin& s) { s.name.clear(); }, false},
    };
    for (const Case& c : cases) {
        Skin skin = MakeSkin();
        c.change(skin);
        EXPECT_EQ(skin.IsValid(), c.valid) << c.what;
    }
    EXPECT_FALSE(Skin().IsValid());
}

TEST(SkinTest, EqualityIgnoresTimestampsOnly) {
    struct Case { const char* what; void (*change)(Skin&); bool equal; };
    // Only the two time rows expect equality. The others show that component order counts and that
    // names compare with case, as "Blue" differs from "blue".
    const Case cases[] = {
        {"component time", [](Skin& s) { s.components[0].timestamp = 99; }, true},
        {"snapshot time", [](Skin& s) { s.snapshot.timestamp = 99; }, true},
        {"component data", [](Skin& s) { s.components[0].data += 'x'; }, false},
        {"component mime", [](Skin& s) { s.components[1].mimetype = "image/png"; }, false},
        {"component order", [](Skin& s) { std::swap(s.components[0], s.components[1]); }, false},
        {"meta value", [](Skin& s) { s.meta["Type"] = "tree"; }, false},
        {"tags", [](Skin& s) { s.tags.insert("big"); }, false},
        {"snapshot data", [](Skin& s) { s.snapshot.data = "other"; }, false},
        {"guid", [](Skin& s) { s.guid[0] = '3'; }, false},
        {"name", [](Skin& s) { s.name = "blue"; }, false},
    };
    for (const Case& c : cases) {
        Skin skin = MakeSkin();
        c.change(skin);
        EXPECT_EQ(skin == MakeSkin(), c.equal) << c.what;
        // Both operators are called, so that they cannot drift apart.
        EXPECT_EQ(skin != MakeSkin(), !c.equal) << c.what;
    }
}

TEST(SkinTest, CreateGuidGivesNewUpperCaseHex) {
    std::set<std::string> seen;
    for (int i = 0; i < 200; ++i) {
        Skin skin;
        skin.CreateGuid();
        const std::string& guid = skin.GetGuid();
        ASSERT_EQ(guid.size(), 32u) << guid;
        // The cast matters because isdigit is undefined for negative values, which a plain char
        // may have. Lower-case hex digits fail here.
        for (char c : guid)
            EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << guid;
        seen.insert(guid);
    }
    // A repeated guid would be stored once in the set and bring the size below 200.
    EXPECT_EQ(seen.size(), 200u);
}

}  // namespace
