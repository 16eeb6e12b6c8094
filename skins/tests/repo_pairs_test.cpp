/*
 * Tests how a horizontal skin is matched with its vertical counterpart and the reverse, and how
 * stored skins are searched. The first tests need no database: they pin the candidate names
 * derived from a bitmap-path file name and the prefix rewriting. The later ones store skins in a
 * repository and rely on that candidate order, since the first candidate with a stored skin wins.
 * The search test sets the write times itself, because its results are ordered by them.
 */
#include "skins/tests/repo_fixture.h"

#include <vector>

using namespace repo_test;
using skindb_test::Component;
using skindb_test::ErrorOf;
using skindb_test::MakeSkin;

namespace {

using Names = std::vector<std::string>;

// The order of iteration is kept, as it is the order in which candidates are tried and so part of
// what is compared.
Names AsList(const SkinRepository::Names& names) {
    return Names(names.begin(), names.end());
}

// A bitmap skin whose bitmap-path file has the given name.
Skin BitmapSkin(const std::string& guid, const std::string& qbb) {
    // The file name also serves as the skin's name; the pair tests look only at the guid of what
    // is found.
    Skin skin = MakeSkin(guid, qbb);
    skin.components.push_back(Component(qbb, "[BitmapPaths]\n", "application/x-qbb"));
    return skin;
}

struct PairCase {
    const char* input;
    Names candidates;  // in the order tried
};

TEST(RepoPairNames, CandidatesInTheOrderTried) {
    // The expected lists are in byte order, where "_" sorts before lower-case and after upper-case
    // letters. For "hor_barh.qbb" the four vertical prefixes go before the whole name, and ver_
    // and vertical_ also replace hor_. For "vertical_barh.qbb" removing "vertical" gives
    // "_barh.qbb" and removing "vertical_" gives "barh.qbb".
    const PairCase cases[] = {
        {"hor_barh.qbb",
         {"v_hor_barh.qbb", "ver_barh.qbb", "ver_hor_barh.qbb", "vertical_barh.qbb", "vertical_hor_barh.qbb",
          "verticalhor_barh.qbb"}},
        {"vertical_barh.qbb",
         {"_barh.qbb", "barh.qbb", "hor_barh.qbb", "horizontal_barh.qbb", "v_vertical_barh.qbb",
          "ver_vertical_barh.qbb", "vertical_vertical_barh.qbb", "verticalvertical_barh.qbb"}},
        {"horizontal_bar.qbb",
         {"v_horizontal_bar.qbb", "ver_horizontal_bar.qbb", "vertical_bar.qbb", "vertical_horizontal_bar.qbb",
          "verticalhorizontal_bar.qbb"}},
        {"bar.qbb", {"v_bar.qbb", "ver_bar.qbb", "vertical_bar.qbb", "verticalbar.qbb"}},
        {"Ver_Bar.qbb",
         {"Bar.qbb", "hor_Bar.qbb", "v_Ver_Bar.qbb", "ver_Ver_Bar.qbb", "verticalVer_Bar.qbb",
          "vertical_Ver_Bar.qbb"}},
        // Upper-case prefixes are recognised; the table's spelling replaces them.
        {"HOR_Bar.qbb",
         {"v_HOR_Bar.qbb", "ver_Bar.qbb", "ver_HOR_Bar.qbb", "verticalHOR_Bar.qbb", "vertical_Bar.qbb",
          "vertical_HOR_Bar.qbb"}},
        // Exactly "vertical": the empty name is among the candidates.
        {"vertical", {"", "v_vertical", "ver_vertical", "vertical_vertical", "verticalvertical"}},
    };
    for (const PairCase& c : cases)
        EXPECT_EQ(c.candidates, AsList(SkinRepository::GetPairNames(c.input))) << c.input;
}

TEST(RepoPairNames, PrefixRewriting) {
    struct Case {
        const char* name;
        const char* prefix;
        const char* replacement;
        const char* replaced;
        const char* stripped;
    };
    // A prefix matches regardless of case and only as a whole, so "ver" does not match "ver_" and
    // comes back unchanged. An empty prefix matches at the start and puts the replacement in
    // front, and a name equal to the prefix strips to nothing.
    const Case cases[] = {
        {"hor_bar.qbb", "hor_", "ver_", "ver_bar.qbb", "bar.qbb"},
        {"HOR_bar.qbb", "hor_", "ver_", "ver_bar.qbb", "bar.qbb"},
        {"bar.qbb", "hor_", "ver_", "bar.qbb", "bar.qbb"},
        {"bar.qbb", "", "v_", "v_bar.qbb", "bar.qbb"},
        {"ver", "ver_", "", "ver", "ver"},
        {"ver_", "ver_", "hor_", "hor_", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.replaced, SkinRepository::ReplacePrefix(c.name, c.prefix, c.replacement)) << c.name;
        EXPECT_EQ(c.stripped, SkinRepository::StripPrefix(c.name, c.prefix)) << c.name;
    }
}

TEST_F(RepoTest, HorizontalFindsTheNearestVerticalName) {
    SkinRepository& repo = Open();
    repo.Put(BitmapSkin("G-VERTICAL", "vertical_barh.qbb"));
    repo.Put(BitmapSkin("G-VER", "ver_barh.qbb"));
    // Both skins are candidates; "ver_barh.qbb" is tried before "vertical_barh.qbb", so it wins
    // although it was stored second.
    EXPECT_EQ("G-VER", repo.FindPair("hor_barh.qbb").guid);
    // Letter case of the stored name does not matter.
    EXPECT_EQ("G-VER", repo.FindPair("HOR_BARH.QBB").guid);
}

TEST_F(RepoTest, VerticalFindsHorizontalOnlyWhenNearerNamesAreMissing) {
    // Skins are stored from the last matching candidate to the first: horizontal_barh, hor_barh,
    // barh, _barh. Each Put must therefore change the answer, which would not show if they were
    // stored the other way round.
    SkinRepository& repo = Open();
    repo.Put(BitmapSkin("G-HORIZONTAL", "horizontal_barh.qbb"));
    EXPECT_EQ("G-HORIZONTAL", repo.FindPair("vertical_barh.qbb").guid);
    repo.Put(BitmapSkin("G-HOR", "hor_barh.qbb"));
    EXPECT_EQ("G-HOR", repo.FindPair("vertical_barh.qbb").guid);
    repo.Put(BitmapSkin("G-PLAIN", "barh.qbb"));
    EXPECT_EQ("G-PLAIN", repo.FindPair("vertical_barh.qbb").guid);
    repo.Put(BitmapSkin("G-UNDERSCORE", "_barh.qbb"));
    EXPECT_EQ("G-UNDERSCORE", repo.FindPair("vertical_barh.qbb").guid);
}

TEST_F(RepoTest, NoCounterpartGivesAnInvalidSkin) {
    SkinRepository& repo = Open();
    // The candidate "ver_a_b.qbb" would match this name if its second "_" stood for any character.
    repo.Put(BitmapSkin("G-AXB", "ver_axb.qbb"));
    // "_" in a candidate is an ordinary character, not a single-character wildcard.
    EXPECT_FALSE(repo.FindPair("hor_a_b.qbb").IsValid());
    // The same skin is found by its proper counterpart, so the miss above is not due to a failed
    // Put.
    EXPECT_EQ("G-AXB", repo.FindPair("hor_axb.qbb").guid);
    // The empty candidate of "vertical" finds nothing.
    EXPECT_FALSE(repo.FindPair("vertical").IsValid());
    // An empty input is an error, unlike a name without a counterpart, which returns an invalid
    // skin.
    EXPECT_EQ("SkinRepository: unable to find pair", ErrorOf([&] { repo.FindPair(""); }));
}

TEST_F(RepoTest, SearchByTypedText) {
    SkinRepository& repo = Open();
    repo.Put(MakeSkin("G1", "Blue glass", {"blue", "glass"}));
    repo.Put(MakeSkin("G2", "Red glass", {"red", "glass"}));
    repo.Put(MakeSkin("G3", "Untagged blue"));
    // The times must be set after the Puts, since an UPDATE does nothing for a row that does not
    // exist. With 100, 300 and 200 the newest-first order is G2, G3, G1, which differs from the
    // order of storing.
    SetWriteTime("G1", 100);
    SetWriteTime("G2", 300);
    SetWriteTime("G3", 200);

    struct Case {
        const char* query;
        Names guids;
    };
    // Unquoted words must all match, in any order and case, so "glass blue" finds only G1. In the
    // last row "red glass" fits G2, but "blue" does not, and the result is empty.
    const Case cases[] = {
        {"", {"G2", "G3", "G1"}},             // everything, newest first
        {"   ", {"G2", "G3", "G1"}},
        {"GLASS", {"G2", "G1"}},
        {"blue glass", {"G1"}},
        {"glass blue", {"G1"}},
        {"'blue glass'", {"G1"}},             // one word: the name contains it
        {"\"red glass\" blue", {}},
    };
    for (const Case& c : cases) {
        Names found;
        for (const Skin& skin : repo.Find(c.query, 0, 0))
            found.push_back(skin.guid);
        EXPECT_EQ(c.guids, found) << c.query;
        // The count is obtained by a separate call and has to agree with the number of rows Find
        // returned.
        EXPECT_EQ(static_cast<int>(c.guids.size()), repo.CountFound(c.query)) << c.query;
    }
    ASSERT_EQ(1u, repo.Find("", 1, 1).size());
    // With 0, 0 all rows came back; with 1, 1 one row comes back, the second newest.
    EXPECT_EQ("G3", repo.Find("", 1, 1)[0].guid);
}

TEST_F(RepoTest, DefaultSkinIsTheOneWithTheDefaultGuid) {
    SkinRepository& repo = Open();
    // With no default skin stored GetDefault throws, while FindDefault returns an empty result
    // that a caller can test.
    EXPECT_EQ(Utils::FormatMessage("SkinDatabaseMapper: unable to get skin \"%1%\"", SkinRepository::kDefaultGuid),
              ErrorOf([&] { repo.GetDefault(); }));
    EXPECT_FALSE(repo.FindDefault());
    // A stored skin with another guid must not be taken as a substitute for the default.
    repo.Put(MakeSkin("0123456789ABCDEF0123456789ABCDEF", "other"));
    EXPECT_FALSE(repo.FindDefault());
    repo.Put(MakeSkin(SkinRepository::kDefaultGuid, "default"));
    EXPECT_EQ("default", repo.GetDefault().name);
    ASSERT_TRUE(repo.FindDefault());
    EXPECT_EQ("default", repo.FindDefault()->name);
    EXPECT_EQ("default", repo.Get(SkinRepository::kDefaultGuid).name);
}

}  // namespace
