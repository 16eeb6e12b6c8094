/*
 * Drives SkinApplier against a real repository and document: applying stored skins, refusing
 * broken ones and rotating. Each test starts with four skins imported from freshly written scheme
 * files and a new document. Results are read through the fading time, which tells whose settings
 * are in force, and through full text dumps that reveal unwanted changes. Scheme files store the
 * orientation from 0, while the document reports it from 1.
 */
#include <gtest/gtest.h>

#include <boost/optional.hpp>

#include "document/Document.h"
#include "document/tools/RecordDump.h"
#include "skins/SchemeImporter.h"
#include "skins/SkinApplier.h"
#include "skins/tests/adapter_fixture.h"

namespace {

using namespace adapterfixture;

// Fading times tell the stored skins apart.
constexpr int kDefaultFading = 300;
constexpr int kHorizontalGlassFading = 200;
constexpr int kVerticalGlassFading = 150;
// lonely is the bitmap skin stored without a rotated counterpart, which the last test depends on.
constexpr int kLonelyFading = 120;

// A database filled from scheme files with test snapshots, and a new document.
struct ApplierTest : ::testing::Test {
    void SetUp() override {
        // Needed only while Run() converts the schemes; the previous snapshot factory returns when
        // SetUp ends, since the tests themselves only read stored skins.
        TestSnapshots snapshots;
        s.WriteSimple("default.qbs", kDefaultFading);
        s.WriteBitmap("hor_glass", 0, kHorizontalGlassFading);
        s.WriteBitmap("ver_glass", 1, kVerticalGlassFading);
        s.WriteBitmap("lonely", 0, kLonelyFading);
        SchemeImporter importer(&s.repository, s.schemes, s.graphics);
        ASSERT_TRUE(importer.ScanForChanges());
        importer.Run();
        ASSERT_EQ(importer.GetError(), "");
        ASSERT_EQ(s.repository.Count(), 4);
        document.New();
        document.changed.connect([this] { ++changes; });
    }

    Skin Stored(const std::string& qbsName) {
        return s.repository.Get(s.repository.FindGuidForScheme(qbsName));
    }
    CMenuSettings& Settings() { return document.GetProject().menuSettings; }
    std::string Dump() { return RecordDump::Dump(Settings()); }

    Skins s;
    Menu::Document document;
    SkinApplier applier{&document, &s.repository};
    int changes = 0;
};

TEST_F(ApplierTest, DefaultSkinAppliesToANewDocument) {
    // A setting that scheme files do not carry goes back to its default.
    const int defaultDelay = Settings().DelayBeforeOpen();
    // Moves the value off its default, so the check below can tell a reset from a field left
    // untouched.
    Settings().DelayBeforeOpen() = defaultDelay + 777;
    document.SyncSchemeOptions(1);

    applier.ApplyDefault();
    EXPECT_EQ(Settings().FadingTime(), kDefaultFading);
    EXPECT_EQ(Settings().DelayBeforeOpen(), defaultDelay);
    EXPECT_FALSE(document.HasQbb());
    EXPECT_EQ(document.GetOrientation(), 1);
    // Applying a skin neither marks the document modified nor emits changed.
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(changes, 0);

    // A bitmap skin in its turn.
    applier.Apply(Stored("hor_glass.qbs"));
    EXPECT_EQ(Settings().FadingTime(), kHorizontalGlassFading);
    EXPECT_EQ(document.GetQbbName(), "hor_glass.qbb");
}

TEST_F(ApplierTest, RefusedSkinsLeaveTheDocumentAlone) {
    applier.Apply(Stored("lonely.qbs"));
    const std::string before = Dump();
    Skin withoutScheme = Stored("lonely.qbs");
    withoutScheme.components.erase(withoutScheme.components.begin() + 1);  // the qbb stays, the qbs goes
    ASSERT_EQ(SkinComponents(withoutScheme).GetQbb().name, "lonely.qbb");

    struct Case { Skin skin; std::string error; };
    const Case cases[] = {
        {Skin(), "SkinApplier: invalid skin"},
        {withoutScheme, "SchemeAdapter: unable to access qbs component"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ErrorOf([&] { applier.Apply(c.skin); }), c.error);
        EXPECT_EQ(Dump(), before);
    }
}

// The default skin has no qbb, so turning needs no counterpart: 1 becomes 2 and then 1 again, and
// ConfirmDefault is not emitted.
TEST_F(ApplierTest, RotateWithoutBitmapPartTogglesTheOrientation) {
    applier.ApplyDefault();
    int asked = 0;
    applier.ConfirmDefault.connect([&asked] { ++asked; return true; });
    EXPECT_TRUE(applier.Rotate());
    EXPECT_EQ(document.GetOrientation(), 2);
    EXPECT_TRUE(applier.Rotate());
    EXPECT_EQ(document.GetOrientation(), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(Settings().FadingTime(), kDefaultFading);
}

TEST_F(ApplierTest, RotateSwitchesABitmapSkinToItsPair) {
    applier.Apply(Stored("hor_glass.qbs"));
    ASSERT_EQ(document.GetOrientation(), 1);
    struct Step { std::string qbb; int orientation; };
    const Step steps[] = {{"ver_glass.qbb", 2}, {"hor_glass.qbb", 1}};
    for (const Step& step : steps) {
        // Only the skin name and the orientation change.
        const CString name = Settings().SkinName();
        // Puts the expected result into the live settings, dumps it and restores them before
        // rotating. In the first step ver_glass.qbb loses its 4-character extension, the stored
        // orientation becomes 2 - 1 = 1 and is then put back to 2 - 2 = 0.
        Settings().SkinName() = step.qbb.substr(0, step.qbb.size() - 4);
        Settings().Orientation() = step.orientation - 1;
        const std::string expected = Dump();
        Settings().SkinName() = name;
        Settings().Orientation() = 2 - step.orientation;

        EXPECT_TRUE(applier.Rotate());
        EXPECT_EQ(document.GetQbbName(), step.qbb);
        EXPECT_EQ(document.GetOrientation(), step.orientation);
        EXPECT_EQ(Dump(), expected);
        // ver_glass was stored with 150; still seeing 200 shows that rotating keeps the current
        // settings instead of loading the counterpart's.
        EXPECT_EQ(Settings().FadingTime(), kHorizontalGlassFading);
    }
}

TEST_F(ApplierTest, RotateWithoutPairAsksForTheDefaultSkin) {
    struct Case { boost::optional<bool> answer; bool result; };
    const Case cases[] = {{boost::none, false}, {false, false}, {true, true}};
    for (const Case& c : cases) {
        // A fresh applier per case, so that an earlier case's slot is not asked as well; with
        // boost::none nothing is connected and Rotate() returns false.
        SkinApplier rotating(&document, &s.repository);
        int asked = 0;
        if (c.answer)
            rotating.ConfirmDefault.connect([&asked, &c] { ++asked; return *c.answer; });
        applier.Apply(Stored("lonely.qbs"));
        ASSERT_EQ(document.GetOrientation(), 1);
        const std::string before = Dump();

        EXPECT_EQ(rotating.Rotate(), c.result);
        EXPECT_EQ(asked, c.answer ? 1 : 0);
        if (!c.result) {
            EXPECT_EQ(Dump(), before);
            continue;
        }
        // The default skin, turned the other way.
        EXPECT_FALSE(document.HasQbb());
        EXPECT_EQ(Settings().FadingTime(), kDefaultFading);
        EXPECT_EQ(document.GetOrientation(), 2);
    }
    EXPECT_FALSE(document.modified);
    EXPECT_EQ(changes, 0);
}

}  // namespace
