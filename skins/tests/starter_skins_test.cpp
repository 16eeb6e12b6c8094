// The shipped starter skins, read back through the program's own readers and
// compared with the table they were written from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "document/MenuProject.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"
#include "skins/SchemeDiskMapper.h"
#include "skins/SchemeGallery.h"
#include "skins/tools/StarterSkins.h"
#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using StarterSkins::Skin;

// The two paths below are built from this one when the program starts. Globals in one source file
// are initialised in the order they are written, so this must stay first.
const std::string kRoot = LINTARO_STARTER_SKINS;
const std::string kSchemes = kRoot + "/schemes";
const std::string kGraphics = kRoot + "/graphics";

// A missing key fails the test but does not stop it: the caller goes on with -1, which no
// orientation uses.
int IntOf(const Skin& skin, int key) {
    for (const auto& setting : skin.ints)
        if (setting.key == key) return setting.value;
    ADD_FAILURE() << skin.fileName << " sets no key " << key;
    return -1;
}

// The empty string for a missing key is not a colour, so callers must check the length before they
// cut digits out of it.
std::string TextOf(const Skin& skin, int key) {
    for (const auto& setting : skin.texts)
        if (setting.key == key) return setting.value;
    ADD_FAILURE() << skin.fileName << " sets no key " << key;
    return std::string();
}

// Relative luminance of a "#RRGGBB" colour, as the usual contrast rule takes it.
double Luminance(const std::string& colour) {
    double sum = 0;
    const double weights[] = {0.2126, 0.7152, 0.0722};
    for (int i = 0; i < 3; ++i) {
        // The pairs of hex digits start at positions 1, 3 and 5. For "#333333" each is 51, so c is
        // 0.2 and its linear value about 0.033; the weights add up to 1, so the sum is about 0.033
        // too.
        const double c = std::stoi(colour.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        sum += weights[i] * (c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
    }
    return sum;
}

// The order of the arguments does not matter. The result runs from 1 for equal colours to 21 for
// black on white; "#333333" on "#F5F5F5" gives about 11.6.
double Contrast(const std::string& a, const std::string& b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Sections are compared as text, not as pointers. The set drops repeats and order, so an image
// used under two keys counts once.
std::set<std::string> ImageNames(const Skin& skin) {
    std::set<std::string> names;
    for (const auto& value : skin.qbb)
        if (std::string(value.section) == StarterSkins::kImageSection) names.insert(value.value);
    return names;
}

// Looks through both sections and takes the first match. A missing key gives an empty string
// without a failure, so callers that compare with it also check that the value read is not empty.
std::string QbbValue(const Skin& skin, const std::string& key) {
    for (const auto& value : skin.qbb)
        if (key == value.key) return value.value;
    return std::string();
}

std::string Stem(const std::string& fileName) { return fileName.substr(0, fileName.rfind('.')); }

// Points the generator's readers at the shipped schemes folder for one test.
class SchemesFolder {
public:
    SchemesFolder() { SetSchemesFolderOverride(CString(kSchemes)); }
    // Runs also when a fatal assertion leaves the test early, so the shipped folder does not stay
    // set for later tests.
    ~SchemesFolder() { SetSchemesFolderOverride(CString()); }
};

TEST(StarterSkins, GalleryLoadsEverySkinWithItsComponents) {
    SchemeGallery gallery(kSchemes, kGraphics, StarterSkins::kGalleryFile);
    const std::vector<Scheme> schemes = gallery.LoadAll();
    const std::vector<Skin>& skins = StarterSkins::All();
    // The loop pairs the two lists by index, so a difference in length has to end the test here.
    // It also means the gallery must return the skins in table order.
    ASSERT_EQ(schemes.size(), skins.size());
    for (size_t i = 0; i < skins.size(); ++i) {
        const Skin& skin = skins[i];
        const Scheme& scheme = schemes[i];
        SCOPED_TRACE(skin.fileName);
        EXPECT_EQ(scheme.name, SchemeDiskMapper::CleanupName(Stem(skin.fileName)));
        EXPECT_EQ(scheme.type, 1);
        // The two sides count differently: the setting has 0 for horizontal and 1 for vertical,
        // the loaded scheme 1 and 2.
        EXPECT_EQ(scheme.orientation, IntOf(skin, 1944) == 0 ? 1 : 2);
        EXPECT_EQ(scheme.qbs.name, skin.fileName);
        EXPECT_EQ(scheme.qbs.data, testsupport::ReadFile(kSchemes + "/" + skin.fileName));
        if (skin.qbb.empty()) {
            EXPECT_EQ(scheme.style, 0);
            EXPECT_TRUE(scheme.qbb.name.empty());
            EXPECT_TRUE(scheme.images.empty());
            continue;
        }
        EXPECT_EQ(scheme.style, 1);
        EXPECT_EQ(scheme.qbb.name, StarterSkins::QbbFileName(skin));
        // The shipped file must match the text built from the table byte for byte, line ends and
        // the blank line between sections included. After a change to the table the files have to
        // be written again.
        EXPECT_EQ(scheme.qbb.data, StarterSkins::QbbText(skin));
        std::set<std::string> loaded;
        for (const SchemeComponent& image : scheme.images) {
            loaded.insert(image.name);
            EXPECT_EQ(image.kind, SchemeComponent::ImageFile);
            EXPECT_EQ(image.data.compare(0, 6, "GIF89a"), 0) << image.name;
        }
        // Comparing whole sets catches a missing image as well as an extra one.
        EXPECT_EQ(loaded, ImageNames(skin));
    }
}

TEST(StarterSkins, SchemeFilesReadBackWithTheValuesSet) {
    for (const Skin& skin : StarterSkins::All()) {
        SCOPED_TRACE(skin.fileName);
        std::ifstream in(kSchemes + "/" + skin.fileName, std::ios::binary);
        ASSERT_TRUE(in) << "missing";
        // As a skin is applied: read quietly, then take the option form back.
        CMenuProject project;
        ASSERT_TRUE(CMenuProject::ReadSchemeQuiet(in, project));
        const CMenuSettings& g = project.menuSettings;
        // This has to be read before the update below, because g refers to the project's own
        // settings and sees whatever that call changes.
        EXPECT_EQ(g.Int(1720), 2) << "without the bitmap part";
        CMenuProject::UpdateDerivedSettings(project);
        for (const auto& setting : skin.ints) EXPECT_EQ(g.Int(setting.key), setting.value) << "key " << setting.key;
        for (const auto& setting : skin.texts)
            EXPECT_EQ(std::string(g.Text(setting.key)), setting.value) << "key " << setting.key;
    }
}

// Every value of a bitmap-path file that the menu writers read.
const char* const kWriterKeys[] = {
    "Orientation", "HoverType", "PopupBitmaps", "TopLevelMenuTransparency", "TopLevelMenuTrueColor",
    "TopLevelVAlign", "TopLevelItemWidth", "TopLevelItemHeight", "PopupItemWidth", "TopLevelOpenWidth",
    "TopLevelCloseWidth", "TopLevelSepWidth", "TopLevelMinHorizontalMargin",
    "TopLevelMinHorizontalMarginLeft", "TopLevelMinHorizontalMarginRight", "PopupOpenHeight",
    "PopupLeftPadding", "PopupRightPadding",
};

TEST(StarterSkins, BitmapPathFilesGiveTheWritersEveryValue) {
    // Must be set before any SkinFile is made, since those get a bare file name, and must last
    // until the loop is done.
    SchemesFolder folder;
    int bitmapSkins = 0;
    for (const Skin& skin : StarterSkins::All()) {
        if (skin.qbb.empty()) continue;
        ++bitmapSkins;
        SCOPED_TRACE(skin.fileName);
        const SkinFile qbb(StarterSkins::QbbFileName(skin));
        CString images[12];
        // Zero is a real width here, as in the horizontal glass skin, so the start value is -1: a
        // number left unread then cannot match the table.
        int itemWidth = -1, popupItemWidth = -1, itemHeight = -1;
        qbb.ReadBitmapPaths(images[0], images[1], images[2], images[3], images[4], images[5], images[6],
                            itemWidth, popupItemWidth, itemHeight, images[7], images[8], images[9],
                            images[10], images[11]);
        // Same order as the image arguments above, where the three sizes sit between images[6] and
        // images[7]. Index 7 is therefore TopLevelOpenHover.
        const char* const imageKeys[12] = {
            "TopLevelOpen", "TopLevelItem", "TopLevelSeparator", "TopLevelClose", "PopupOpen", "PopupItem",
            "PopupClose", "TopLevelOpenHover", "TopLevelCloseHover", "TopLevelItemHover",
            "TopLevelSeparatorLeftHover", "TopLevelSeparatorRightHover"};
        for (int i = 0; i < 12; ++i) {
            EXPECT_FALSE(images[i].IsEmpty()) << imageKeys[i];
            EXPECT_EQ(std::string(images[i]), QbbValue(skin, imageKeys[i])) << imageKeys[i];
        }
        EXPECT_EQ(std::to_string(itemWidth), QbbValue(skin, "TopLevelItemWidth"));
        EXPECT_EQ(std::to_string(popupItemWidth), QbbValue(skin, "PopupItemWidth"));
        EXPECT_EQ(std::to_string(itemHeight), QbbValue(skin, "TopLevelItemHeight"));

        for (const char* key : kWriterKeys) {
            // A fresh string for each key, so a value left from the key before cannot pass for
            // this one.
            CString text;
            qbb.ReadString(StarterSkins::kValueSection, key, text);
            EXPECT_FALSE(text.IsEmpty()) << key;
            EXPECT_EQ(std::string(text), QbbValue(skin, key)) << key;
        }
        // The orientation the writers take from the file is the scheme's own.
        EXPECT_EQ(QbbValue(skin, "Orientation"), IntOf(skin, 1944) == 0 ? "Horizontal" : "Vertical");
    }
    // Text skins are skipped, so without this count the test would pass on a table with no bitmap
    // skin at all.
    EXPECT_GT(bitmapSkins, 0);
}

TEST(StarterSkins, EveryImageNamedExistsAsABareName) {
    for (const Skin& skin : StarterSkins::All()) {
        for (const std::string& name : ImageNames(skin)) {
            // The name is joined to the graphics folder as it stands, so it must not carry a path
            // of its own.
            EXPECT_TRUE(SchemeDiskMapper::IsBareName(name)) << skin.fileName << ": " << name;
            EXPECT_TRUE(fs::is_regular_file(kGraphics + "/" + name)) << skin.fileName << ": " << name;
        }
    }
}

TEST(StarterSkins, TextColoursAreReadableOnTheirBackgrounds) {
    // Text and background of the top-level bar and of the pop-ups, at rest and
    // under the pointer; 4.5 is the usual floor for body text. Over a bitmap
    // skin's images the background stays under the pointer, and the images are
    // drawn in about the resting background colours.
    const std::vector<std::pair<int, int>> pairs = {{812, 1444}, {816, 820}, {836, 1452}, {840, 844}};
    // Hover text against the resting background, such as "#0A4F96" on "#E6EEF6" for the glass bar.
    const std::vector<std::pair<int, int>> overImages = {{816, 1444}, {840, 1452}};
    for (const Skin& skin : StarterSkins::All()) {
        // A copy for each skin, so the extra pairs of a bitmap skin do not carry over to a text
        // skin after it.
        std::vector<std::pair<int, int>> checked = pairs;
        if (!skin.qbb.empty()) checked.insert(checked.end(), overImages.begin(), overImages.end());
        for (const auto& pair : checked) {
            const std::string text = TextOf(skin, pair.first), background = TextOf(skin, pair.second);
            // Contrast cuts digits at fixed positions and would throw on an empty string, so a
            // missing colour must end the test here.
            ASSERT_EQ(text.size(), 7u) << skin.fileName << " key " << pair.first;
            ASSERT_EQ(background.size(), 7u) << skin.fileName << " key " << pair.second;
            EXPECT_GE(Contrast(text, background), 4.5)
                << skin.fileName << ": " << text << " on " << background;
        }
    }
}

TEST(StarterSkins, PairsAndSeedListAgree) {
    // Every starter skin is a known scheme, and each horizontal bitmap skin
    // has its vertical twin, so rotating finds it.
    std::ifstream list(std::string(std::getenv("LINTARO_BIN_DIR")) + "/qbsguid.tsv");
    ASSERT_TRUE(list);
    std::set<std::string> known;
    std::string line;
    while (std::getline(list, line)) known.insert(line.substr(0, line.find('\t')));
    // All names are gathered before twins are looked up, because a vertical skin may stand after
    // its horizontal one in the table.
    std::set<std::string> names;
    for (const Skin& skin : StarterSkins::All()) {
        names.insert(skin.fileName);
        EXPECT_TRUE(known.count(skin.fileName)) << skin.fileName;
    }
    EXPECT_EQ(std::string(StarterSkins::All().front().fileName), "default.qbs");
    for (const Skin& skin : StarterSkins::All()) {
        const std::string name = skin.fileName;
        if (name.compare(0, 4, "hor_") != 0) continue;
        // Dropping the first four characters of "hor_glass.qbs" leaves "glass.qbs", so the twin is
        // "ver_glass.qbs".
        const std::string twin = "ver_" + name.substr(4);
        // Without this check a missing twin would go unnoticed, as the loop below would match
        // nothing and compare nothing.
        ASSERT_TRUE(names.count(twin)) << twin;
        for (const Skin& other : StarterSkins::All())
            if (twin == other.fileName) {
                EXPECT_EQ(IntOf(skin, 1944), 0);
                EXPECT_EQ(IntOf(other, 1944), 1);
            }
    }
}

}  // namespace
