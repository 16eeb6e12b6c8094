/*
 * Runs the gallery against real files: a test fills a fresh folder with scheme files or index
 * text, calls the gallery, then compares the bytes of the index or the names that were loaded. The
 * index holds one scheme per line, as the file name without its folder and without .qbs, and a
 * missing index counts as an empty gallery. Within a test the calls build on each other, since the
 * index left by one call is the input of the next.
 */
#include <gtest/gtest.h>

#include <vector>

#include "skins/SchemeGallery.h"
#include "skins/tests/records_fixture.h"
#include "testsupport/SafeWriteFaults.h"

namespace {

using namespace recordsfixture;
namespace fs = std::filesystem;

// The members are initialised in this order, so root must stay first: the paths and the gallery
// are built from it.
struct GalleryFolder {
    testsupport::TempFolder root{"skrecgal"};
    std::string schemes = root.Path();
    SchemeGallery gallery{schemes, schemes, "starter.gal"};
    fs::path index = root / "starter.gal";

    void Scheme(const std::string& name) { WriteQbs(root / (name + ".qbs"), {}); }
};

std::vector<std::string> Names(const std::vector<Scheme>& schemes) {
    std::vector<std::string> names;
    for (const Scheme& s : schemes)
        names.push_back(s.qbs.name);
    return names;
}

TEST(SchemeGalleryTest, LoadAllSkipsMissingAndKeepsIndexOrder) {
    struct Case { const char* what; const char* index; std::vector<std::string> loaded; };
    // Index lines carry no extension while loaded names do: "zeta" gives "zeta.qbs", and "missing"
    // is passed over because no such file was written.
    const Case cases[] = {
        {"one missing", "zeta\nmissing\nalpha\n", {"zeta.qbs", "alpha.qbs"}},
        {"CR LF and empty lines", "zeta\r\n\r\nalpha\r\n", {"zeta.qbs", "alpha.qbs"}},
        {"no last line break", "alpha", {"alpha.qbs"}},
        {"trailing spaces are part of the entry", "alpha \nzeta\n", {"zeta.qbs"}},
        {"folders in lines are not followed", "../skrecgal/alpha\nsub/alpha\nzeta\n", {"zeta.qbs"}},
    };
    for (const Case& c : cases) {
        GalleryFolder f;
        f.Scheme("alpha");
        f.Scheme("zeta");
        Write(f.index, c.index);
        EXPECT_EQ(Names(f.gallery.LoadAll()), c.loaded) << c.what;
    }
}

TEST(SchemeGalleryTest, AddHasRemove) {
    GalleryFolder f;
    EXPECT_TRUE(f.gallery.ReadIndex().empty());
    EXPECT_FALSE(f.gallery.Has("Blue.qbs"));

    f.gallery.Add("/some/folder/Blue.qbs");
    f.gallery.Add("Red.qbs");
    EXPECT_EQ(testsupport::ReadFile(f.index), "Blue\nRed\n");
    // Without its folder and extension this is Blue again, which is already listed, so the index
    // must not grow.
    f.gallery.Add("other/Blue.qbs");
    EXPECT_EQ(testsupport::ReadFile(f.index), "Blue\nRed\n");
    EXPECT_TRUE(f.gallery.Has("x/Red.qbs"));
    EXPECT_FALSE(f.gallery.Has("red.qbs"));

    Write(f.index, "Blue\nRed\nBlue\n");
    f.gallery.Remove("Blue.qbs");
    EXPECT_EQ(testsupport::ReadFile(f.index), "Red\n");
    // Taking out the last entry deletes the index instead of leaving an empty file.
    f.gallery.Remove("Red.qbs");
    EXPECT_FALSE(fs::exists(f.index));
    EXPECT_FALSE(f.gallery.Has("Red.qbs"));
    EXPECT_FALSE(f.gallery.Has("Blue.qbs"));
}

TEST(SchemeGalleryTest, AnAddThatFailsAtAnyStepKeepsTheOldIndex) {
    GalleryFolder f;
    Write(f.index, "Blue\n");
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            try {
                f.gallery.Add("Red.qbs");
                return true;
            } catch (const SchemeGallery::Exception&) {
                return false;
            }
        },
        [&](int n) {
            EXPECT_EQ(testsupport::ReadFile(f.index), "Blue\n") << "step " << n;
            // The index must be the only file left, so a failed write may not leave a temporary
            // file behind either.
            EXPECT_EQ(testsupport::FolderNames(f.root.Path()), std::vector<std::string>{"starter.gal"})
                << "step " << n;
        });
    testsupport::ExpectEveryStepFailed(sweep);
    EXPECT_EQ(testsupport::ReadFile(f.index), "Blue\nRed\n");
}

TEST(SchemeGalleryTest, EmptyFileNameIsRefused) {
    testsupport::TempFolder root{"skrecgal"};
    try {
        SchemeGallery(root.Path(), root.Path(), "");
        FAIL() << "no exception";
    } catch (const SchemeGallery::Exception& e) {
        EXPECT_STREQ(e.what(), "SchemeGallery: invalid filename");
    }
}

}  // namespace
