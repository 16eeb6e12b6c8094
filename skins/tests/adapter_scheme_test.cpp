/*
 * Converts schemes to skin records and back through SchemeAdapter and compares the results field
 * by field. The helpers build components and schemes in memory, while the Skins object supplies
 * the repository and the disk mapper that an adapter is constructed with. Component conversion is
 * static and needs neither. ToSkin also takes a snapshot, so tests that expect it to succeed keep
 * a TestSnapshots object alive; ToScheme runs without one. ToSkin does not store its result, so a
 * test that needs the record in the database calls Put itself.
 */
#include <gtest/gtest.h>

#include <ctime>

#include "skins/SchemeAdapter.h"
#include "skins/tests/adapter_fixture.h"

namespace {

using namespace adapterfixture;

// The fixed timestamp lets a test see that conversion carries the component's own time over
// instead of setting a new one.
SchemeComponent Part(const std::string& name, int kind, const std::string& data = "bytes") {
    SchemeComponent component;
    component.name = name;
    component.kind = kind;
    component.data = data;
    component.timestamp = 1234;
    return component;
}

// The numbers go in unchecked, so a test can pass values that have no text form. The scheme file's
// name is derived from the scheme's: "plain" gives "plain.qbs". The bitmap path file and the
// images stay empty until a test adds them.
Scheme Made(const std::string& name, int type, int style, int orientation) {
    Scheme scheme;
    scheme.name = name;
    scheme.type = type;
    scheme.style = style;
    scheme.orientation = orientation;
    scheme.qbs = Part(name + ".qbs", SchemeComponent::SchemeFile);
    return scheme;
}

SkinComponent Stored(const std::string& name, const std::string& mimetype, const std::string& data = "bytes") {
    SkinComponent component;
    component.name = name;
    component.mimetype = mimetype;
    component.data = data;
    return component;
}

// A conversion that cannot get a snapshot must throw and leave no record behind. Both ways of
// lacking a renderer are tried, and the whole message is compared, line breaks included.
TEST(SchemeAdapterTest, WithoutARendererConversionsFailCleanly) {
    struct Case { SchemeSnapshotTaker::Factory factory; std::string error; };
    // The null factory leads to an attempt to start a browser, which fails on the path in the
    // message. The second factory runs but returns an empty pointer, which has its own message.
    const Case cases[] = {
        {nullptr, "SchemeSnapshotTaker: unable to render snapshots\ncannot create browser instance\n"
                  "cannot start \"/nonexistent/chromium\": No such file or directory"},
        {[](SchemeDiskMapper&) { return std::unique_ptr<SchemeSnapshotTaker>(); },
         "SchemeSnapshotTaker: unable to render snapshots: the snapshot renderer could not be created"},
    };
    for (const Case& c : cases) {
        Skins s;
        s.WriteSimple("default.qbs", 300);
        // The factory is static and outlives the loop, so the previous one is put back below. The
        // check in between is an EXPECT, which does not leave the function on a mismatch, so the
        // restoring line is still reached.
        const SchemeSnapshotTaker::Factory previous = SchemeSnapshotTaker::SetFactory(c.factory);
        SchemeAdapter adapter(&s.repository, &s.mapper);
        EXPECT_EQ(ErrorOf([&] { adapter.ToSkin(s.mapper.Load("default.qbs")); }), c.error);
        SchemeSnapshotTaker::SetFactory(previous);
        EXPECT_EQ(s.repository.Count(), 0);
    }
}

TEST(SchemeAdapterTest, ComponentTypesByKindAndExtension) {
    struct Case { std::string name; int kind; std::string mimetype; };
    // For images the type follows the text after the last dot, ignoring case: "c.Jpg" is a jpeg,
    // "x.gif.txt" counts as txt, and "gif" has no extension at all. Images without a listed
    // extension become "application/x-unknown", while the kind Other gives an empty type.
    const Case cases[] = {
        {"Bar.qbs", SchemeComponent::SchemeFile, "application/x-qbs"},
        {"Bar.qbb", SchemeComponent::BitmapPathFile, "application/x-qbb"},
        {"Logo.GIF", SchemeComponent::ImageFile, "image/gif"},
        {"a.png", SchemeComponent::ImageFile, "image/png"},
        {"b.jpeg", SchemeComponent::ImageFile, "image/jpeg"},
        {"c.Jpg", SchemeComponent::ImageFile, "image/jpeg"},
        {"a.bmp", SchemeComponent::ImageFile, "application/x-unknown"},
        {"gif", SchemeComponent::ImageFile, "application/x-unknown"},
        {"x.gif.txt", SchemeComponent::ImageFile, "application/x-unknown"},
        {"notes.txt", SchemeComponent::Other, ""},
    };
    for (const Case& c : cases) {
        const SkinComponent component = SchemeAdapter::ToSkinComponent(Part(c.name, c.kind));
        EXPECT_EQ(component.mimetype, c.mimetype) << c.name;
        EXPECT_EQ(component.name, c.name);
        EXPECT_EQ(component.data, "bytes");
        EXPECT_EQ(component.timestamp, 1234);
    }
}

TEST(SchemeAdapterTest, ComponentKindsByType) {
    struct Case { std::string mimetype; int kind; };
    // The two application types must match exactly, but image types are matched without regard to
    // case. The unknown type maps to Other, so an image such as "a.bmp" would not come back from a
    // record as an image.
    const Case cases[] = {
        {"application/x-qbs", SchemeComponent::SchemeFile},
        {"application/x-qbb", SchemeComponent::BitmapPathFile},
        {"Application/X-Qbs", SchemeComponent::Other},
        {"image/gif", SchemeComponent::ImageFile},
        {"IMAGE/PNG", SchemeComponent::ImageFile},
        {"application/x-unknown", SchemeComponent::Other},
        {"", SchemeComponent::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SchemeAdapter::ToSchemeComponent(Stored("f", c.mimetype)).kind, c.kind) << c.mimetype;
}

TEST(SchemeAdapterTest, BitmapSchemeBecomesARecordWithSnapshot) {
    Skins s;
    TestSnapshots snapshots;
    s.WriteBitmap("hor_glass", 0, 200);
    const Scheme scheme = s.mapper.Load("hor_glass.qbs");
    SchemeAdapter adapter(&s.repository, &s.mapper);
    // Taken before the conversion so that, with the clock read again later, it brackets the
    // snapshot's timestamp without needing an exact value.
    const std::time_t before = std::time(nullptr);
    const Skin skin = adapter.ToSkin(scheme);

    EXPECT_EQ(skin.guid, s.repository.FindGuidForScheme("hor_glass.qbs"));
    EXPECT_EQ(skin.name, "Hor Glass");
    ASSERT_EQ(skin.components.size(), 4u);
    // The order is part of the expectation: scheme file, bitmap path file, then the images with
    // "back" before "top".
    const std::string expected[][2] = {{"hor_glass.qbs", "application/x-qbs"},
                                       {"hor_glass.qbb", "application/x-qbb"},
                                       {"hor_glass_back.png", "image/png"},
                                       {"hor_glass_top.gif", "image/gif"}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(skin.components[i].name, expected[i][0]);
        EXPECT_EQ(skin.components[i].mimetype, expected[i][1]);
    }
    EXPECT_EQ(skin.components[0].data, scheme.qbs.data);
    const Skin::Meta meta{{"Type", "dropdown"}, {"Style", "bitmap"}, {"Orientation", "horizontal"}};
    EXPECT_EQ(skin.meta, meta);
    // Without this check the next comparison would also pass if both tag sets were empty.
    EXPECT_FALSE(skin.tags.empty());
    EXPECT_EQ(skin.tags, s.repository.GetKnownSchemeTags("hor_glass.qbs"));

    EXPECT_EQ(skin.snapshot.name, "Snapshot");
    EXPECT_EQ(skin.snapshot.mimetype, "image/png");
    EXPECT_GE(skin.snapshot.timestamp, before);
    EXPECT_LE(skin.snapshot.timestamp, std::time(nullptr));
    // Starts at one pixel by one, so the size checks below can pass only if Load really decoded
    // the snapshot's data.
    gfx::Image picture(1, 1, gfx::PixelFormat32bppARGB);
    picture.Load(skin.snapshot.data);
    EXPECT_EQ(picture.GetWidth(), kSnapshotWidth);
    EXPECT_EQ(picture.GetHeight(), kSnapshotHeight);

    // One taker serves every later conversion of the adapter.
    adapter.ToSkin(scheme);
    EXPECT_EQ(snapshots.log.takersMade, 1);
    EXPECT_EQ(snapshots.log.taken.size(), 2u);
}

// Style 0 is simple, and for it the adapter leaves out the bitmap path file and the images even
// when the scheme holds them.
TEST(SchemeAdapterTest, SimpleSchemeKeepsItsSchemeFileOnly) {
    Skins s;
    TestSnapshots snapshots;
    SchemeAdapter adapter(&s.repository, &s.mapper);
    // Type 2, style 0 and orientation 2 come out below as "tree", "simple" and "vertical".
    Scheme scheme = Made("plain", 2, 0, 2);
    scheme.qbb = Part("plain.qbb", SchemeComponent::BitmapPathFile);
    scheme.images.insert(Part("a.gif", SchemeComponent::ImageFile));
    const Skin skin = adapter.ToSkin(scheme);
    ASSERT_EQ(skin.components.size(), 1u);
    EXPECT_EQ(skin.components[0].name, "plain.qbs");
    const Skin::Meta meta{{"Type", "tree"}, {"Style", "simple"}, {"Orientation", "vertical"}};
    EXPECT_EQ(skin.meta, meta);
    EXPECT_TRUE(skin.tags.empty());
    // Asking a record for a bitmap path file it lacks throws; no empty component is returned.
    EXPECT_THROW(SkinComponents(skin).GetQbb(), SchemeAdapter::Exception);
    EXPECT_EQ(ErrorOf([&] { SkinComponents(skin).GetQbb(); }), "SchemeAdapter: unable to access qbb component");
}

TEST(SchemeAdapterTest, MetaValuesOutsideTheTables) {
    Skins s;
    TestSnapshots snapshots;
    SchemeAdapter adapter(&s.repository, &s.mapper);
    // Each number out of range is treated differently: type 5 becomes "unknown", style 2 yields no
    // Style entry at all, and orientation 7 becomes "none".
    const Skin skin = adapter.ToSkin(Made("odd", 5, 2, 7));
    const Skin::Meta meta{{"Type", "unknown"}, {"Orientation", "none"}};
    EXPECT_EQ(skin.meta, meta);
    EXPECT_EQ(skin.components.size(), 1u);
}

TEST(SchemeAdapterTest, RecordBecomesAScheme) {
    Skins s;
    SchemeAdapter adapter(&s.repository, &s.mapper);
    Skin skin;
    skin.guid = "G";
    skin.name = "Record";
    // One entry for each rule. Of two scheme files the later wins, so "second.qbs" replaces
    // "first.qbs"; the type in mixed case is not recognised. Images without a name or without data
    // are skipped, and of two with the same name the first stays, leaving "b.png" with the data
    // "png". The text file is ignored.
    skin.components = {Stored("first.qbs", "application/x-qbs", "one"),
                       Stored("Odd.qbs", "Application/X-Qbs", "dropped"),
                       Stored("b.png", "IMAGE/PNG", "png"),
                       Stored("second.qbs", "application/x-qbs", "two"),
                       Stored("", "image/gif", "nameless"),
                       Stored("empty.gif", "image/gif", ""),
                       Stored("b.png", "image/png", "same name again"),
                       Stored("bar.qbb", "application/x-qbb", "[BitmapPaths]"),
                       Stored("readme.txt", "text/plain", "other")};
    // Meta values are matched without regard to case, so "DropDown" and "BITMAP" both give 1,
    // while the unrecognised "sideways" falls back to 0.
    skin.meta = {{"Type", "DropDown"}, {"Style", "BITMAP"}, {"Orientation", "sideways"}};
    skin.tags = {"blue"};
    // The snapshot is an image too, but it must not turn up among the scheme's images, which the
    // size check below confirms.
    skin.snapshot = Stored("Snapshot", "image/png", "picture");

    const Scheme scheme = adapter.ToScheme(skin);
    EXPECT_EQ(scheme.name, "Record");
    EXPECT_EQ(scheme.type, 1);
    EXPECT_EQ(scheme.style, 1);
    EXPECT_EQ(scheme.orientation, 0);
    EXPECT_EQ(scheme.qbs.name, "second.qbs");
    EXPECT_EQ(scheme.qbs.kind, SchemeComponent::SchemeFile);
    EXPECT_EQ(scheme.qbb.name, "bar.qbb");
    ASSERT_EQ(scheme.images.size(), 1u);
    EXPECT_EQ(scheme.images.begin()->data, "png");
    // The first scheme file of the record, not the last.
    EXPECT_EQ(SkinComponents(skin).GetQbs().data, "one");

    struct Case { Skin::Meta meta; int type, style, orientation; };
    // A missing key and an unrecognised value both give 0. Type 5 from the earlier test would
    // therefore come back as 0, not 5, since it is written as "unknown".
    const Case cases[] = {
        {{}, 0, 0, 0},
        {{{"Type", "tree"}, {"Style", "simple"}, {"Orientation", "Vertical"}}, 2, 0, 2},
        {{{"Type", "unknown"}, {"Style", "fancy"}, {"Orientation", "HORIZONTAL"}}, 0, 0, 1},
    };
    for (const Case& c : cases) {
        skin.meta = c.meta;
        const Scheme converted = adapter.ToScheme(skin);
        EXPECT_EQ(converted.type, c.type);
        EXPECT_EQ(converted.style, c.style);
        EXPECT_EQ(converted.orientation, c.orientation);
    }
}

// Uses a bitmap scheme and a simple one, because they keep different sets of components. Put has
// to come before Get, and the result is compared with the scheme as loaded from disk.
TEST(SchemeAdapterTest, SchemeSurvivesTheRoundTripThroughTheDatabase) {
    Skins s;
    TestSnapshots snapshots;
    s.WriteBitmap("ver_glass", 1, 150);
    s.WriteSimple("ocean.qbs", 90, 1);
    SchemeAdapter adapter(&s.repository, &s.mapper);
    for (const char* name : {"ver_glass.qbs", "ocean.qbs"}) {
        const Scheme scheme = s.mapper.Load(name);
        const Skin skin = adapter.ToSkin(scheme);
        s.repository.Put(skin);
        EXPECT_EQ(adapter.ToScheme(s.repository.Get(skin.guid)), scheme) << name;
    }
}

TEST(SchemeAdapterTest, GuidOfKnownStoredAndUnknownSchemes) {
    Skins s;
    TestSnapshots snapshots;
    SchemeAdapter adapter(&s.repository, &s.mapper);
    Scheme scheme = Made("default", 1, 0, 1);
    EXPECT_EQ(adapter.ToSkin(scheme).guid, SkinRepository::kDefaultGuid);
    EXPECT_EQ(adapter.ToSkin(scheme).guid, SkinRepository::kDefaultGuid);

    // Only the scheme file's name changes here, not the scheme's own name, which shows that the
    // GUID is looked up by file name. Nothing knows "mine.qbs", so each conversion makes a fresh
    // GUID of 32 characters.
    scheme.qbs.name = "mine.qbs";
    const std::string first = adapter.ToSkin(scheme).guid;
    const std::string second = adapter.ToSkin(scheme).guid;
    EXPECT_EQ(first.size(), 32u);
    EXPECT_NE(first, second);

    // Once stored, the scheme keeps the GUID it was stored with.
    Skin stored = adapter.ToSkin(scheme);
    // From here the repository can find the file name, so the next conversion returns this GUID
    // instead of making another.
    s.repository.Put(stored);
    EXPECT_EQ(adapter.ToSkin(scheme).guid, stored.guid);
}

}  // namespace
