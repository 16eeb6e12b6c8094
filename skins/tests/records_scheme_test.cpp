/*
 * Checks how schemes compare and how Update brings the content of one scheme into another. The
 * builders give a simple scheme and a bitmap one, which has style 1, a bitmap-path file and two
 * images; a test alters one copy and compares it with a fresh one or with literal values. The
 * style decides which parts count in a comparison and whether an update copies, reduces to simple
 * or merges. Missing data is settled before names are compared, so the tests with an empty side
 * can use different names and expect no exception.
 */
#include <gtest/gtest.h>

#include "skins/Scheme.h"

namespace {

SchemeComponent Part(const std::string& name, const std::string& data, int kind, int time = 0) {
    return SchemeComponent{name, data, kind, time};
}

Scheme Simple(const std::string& qbsName = "bar.qbs", const std::string& data = "v1") {
    Scheme s;
    s.name = "Bar";
    s.type = 1;
    s.orientation = 1;
    s.qbs = Part(qbsName, data, SchemeComponent::SchemeFile);
    return s;
}

Scheme Bitmap(const std::string& qbsData = "v1") {
    Scheme s = Simple("bar.qbs", qbsData);
    s.style = 1;
    s.qbb = Part("bar.qbb", "[BitmapPaths]\n", SchemeComponent::BitmapPathFile);
    s.images.insert(Part("a.gif", "A", SchemeComponent::ImageFile));
    s.images.insert(Part("b.png", "B", SchemeComponent::ImageFile));
    return s;
}

TEST(SchemeTest, ComponentEqualityIgnoresTimestamp) {
    // The length 3 is given because the data holds a zero byte; without it the string would end at
    // "x" and the change from y to z would go unseen.
    SchemeComponent a = Part("a.gif", std::string("x\0y", 3), 3, 1);
    EXPECT_EQ(a, Part("a.gif", std::string("x\0y", 3), 3, 2));
    EXPECT_NE(a, Part("a.gif", std::string("x\0z", 3), 3, 1));
    EXPECT_NE(a, Part("A.gif", std::string("x\0y", 3), 3, 1));
    EXPECT_NE(a, Part("a.gif", std::string("x\0y", 3), 0, 1));
}

TEST(SchemeTest, SimpleSchemesCompareOnlyTheSchemeFile) {
    Scheme a = Simple(), b = Simple();
    b.qbb = Part("x.qbb", "x", 2);
    b.images.insert(Part("c.gif", "C", 3));
    EXPECT_EQ(a, b);
    // With style 1 on both sides the bitmap-path file and the images added above start to count,
    // so the same two objects now differ.
    a.style = b.style = 1;
    EXPECT_NE(a, b);
    EXPECT_EQ(Bitmap(), Bitmap());
    Scheme c = Bitmap();
    // The old image has to go first: the set keeps the entry it already has for a name, so
    // inserting "a.gif" again would change nothing.
    c.images.erase(c.images.begin());
    c.images.insert(Part("a.gif", "changed", 3));
    EXPECT_NE(Bitmap(), c);
}

TEST(SchemeTest, ImagesAreKeptOncePerName) {
    Scheme s = Bitmap();
    s.images.insert(Part("a.gif", "second", 3));
    ASSERT_EQ(s.images.size(), 2u);
    EXPECT_EQ(s.images.begin()->data, "A");
}

TEST(SchemeUpdateTest, EmptyOtherChangesNothing) {
    Scheme s = Simple();
    // The names differ here too, so this also shows that an empty other scheme returns false
    // before the name check can throw.
    Scheme other = Simple("other.qbs", "");
    EXPECT_FALSE(s.Update(other));
    EXPECT_EQ(s, Simple());
}

TEST(SchemeUpdateTest, NameMismatchThrowsAndKeepsReceiver) {
    Scheme s = Simple();
    try {
        s.Update(Simple("other.qbs", "v2"));
        FAIL() << "no exception";
    } catch (const Scheme::Exception& e) {
        EXPECT_STREQ(e.what(), "Scheme: cannot update \"bar.qbs\" scheme with \"other.qbs\"");
    }
    // The name check comes before any assignment, so a caller that catches the exception still
    // holds the old scheme.
    EXPECT_EQ(s, Simple());
}

TEST(SchemeUpdateTest, ReceiverWithoutDataOrSimpleByBitmapBecomesCopy) {
    // A receiver without data takes over everything, the file name included, so "bar.qbs" against
    // "other.qbs" is no mismatch here.
    Scheme empty = Simple("bar.qbs", "");
    Scheme other = Simple("other.qbs", "v2");
    other.name = "Other";
    EXPECT_TRUE(empty.Update(other));
    EXPECT_EQ(empty, other);

    // File names match regardless of letter case, otherwise this would throw; the later equality
    // is exact and so proves that "bar.qbs" was copied over "BAR.QBS".
    Scheme simple = Simple("BAR.QBS", "v1");
    Scheme bitmap = Bitmap("v2");
    EXPECT_TRUE(simple.Update(bitmap));
    EXPECT_EQ(simple, bitmap);
}

TEST(SchemeUpdateTest, BitmapBySimpleBecomesSimple) {
    Scheme s = Bitmap("v1");
    s.name = "Kept";
    Scheme other = Simple("bar.qbs", "v2");
    other.name = "Other";
    other.type = 2;
    // Only the scheme file's content comes from the other side: name and type stay, while style,
    // bitmap-path file and images are reset.
    EXPECT_TRUE(s.Update(other));
    EXPECT_EQ(s.name, "Kept");
    EXPECT_EQ(s.type, 1);
    EXPECT_EQ(s.style, 0);
    EXPECT_EQ(s.qbs.data, "v2");
    EXPECT_EQ(s.qbb, SchemeComponent());
    EXPECT_TRUE(s.images.empty());
}

TEST(SchemeUpdateTest, BitmapMergeOfFilesAndImages) {
    struct Case {
        const char* what;
        void (*change)(Scheme& other);
        bool changed;
        std::vector<std::pair<std::string, std::string>> images;  // after the merge
    };
    // Images are matched without regard to case, and the data decides: "A.GIF" with data "A"
    // leaves "a.gif" alone, but with "A2" the whole entry is replaced, spelling included. Images
    // that the other scheme lacks are kept.
    const Case cases[] = {
        {"identical", [](Scheme&) {}, false, {{"a.gif", "A"}, {"b.png", "B"}}},
        {"name and type are not taken",
         [](Scheme& o) { o.name = "X"; o.type = 2; o.orientation = 2; }, false,
         {{"a.gif", "A"}, {"b.png", "B"}}},
        {"scheme file", [](Scheme& o) { o.qbs.data = "v2"; }, true, {{"a.gif", "A"}, {"b.png", "B"}}},
        {"bitmap-path file", [](Scheme& o) { o.qbb.data += "x=a.gif\n"; }, true,
         {{"a.gif", "A"}, {"b.png", "B"}}},
        {"new image", [](Scheme& o) { o.images.insert(Part("c.jpg", "C", 3)); }, true,
         {{"a.gif", "A"}, {"b.png", "B"}, {"c.jpg", "C"}}},
        {"image only here stays", [](Scheme& o) { o.images.erase(o.images.begin()); }, false,
         {{"a.gif", "A"}, {"b.png", "B"}}},
        {"other case, same data", [](Scheme& o) {
             o.images.erase(o.images.begin());
             o.images.insert(Part("A.GIF", "A", 3));
         }, false, {{"a.gif", "A"}, {"b.png", "B"}}},
        {"other case, new data", [](Scheme& o) {
             o.images.erase(o.images.begin());
             o.images.insert(Part("A.GIF", "A2", 3));
         }, true, {{"A.GIF", "A2"}, {"b.png", "B"}}},
    };
    for (const Case& c : cases) {
        Scheme s = Bitmap();
        Scheme other = Bitmap();
        c.change(other);
        EXPECT_EQ(s.Update(other), c.changed) << c.what;
        EXPECT_EQ(s.name, "Bar") << c.what;
        EXPECT_EQ(s.type, 1) << c.what;
        EXPECT_EQ(s.orientation, 1) << c.what;
        // This holds in the unchanged rows too, because there both sides began with equal files.
        EXPECT_EQ(s.qbs, other.qbs) << c.what;
        EXPECT_EQ(s.qbb, other.qbb) << c.what;
        std::vector<std::pair<std::string, std::string>> images;
        for (const SchemeComponent& image : s.images)
            images.emplace_back(image.name, image.data);
        EXPECT_EQ(images, c.images) << c.what;
    }
}

}  // namespace
