// Reading a bitmap skin's .qbb file (SkinFile), the embedded image
// marker of item texts, and the sound test.
#include <gtest/gtest.h>

#include <string>

#include "testsupport/TestSupport.h"
#include "document/MenuSettings.h"
#include "generator/DerivedSettings.h"
#include "generator/base/BitmapScheme.h"
#include "generator/base/Utils.h"

namespace {

// A .qbb in the layout the skin library writes, with the oddities a hand-edited
// one may have: CR LF, blanks, quotes, other letter case, a duplicate key.
const char kQbb[] =
    "[BitmapPaths]\r\n"
    "TopLevelOpen=bar\\open.gif\r\n"
    "toplevelitem = item.gif \r\n"
    "TopLevelSeparator=\"sep.gif\"\r\n"
    "TopLevelClose=close.gif\r\n"
    "PopupOpen=\r\n"
    "PopupItem=pitem.gif\r\n"
    "PopupClose=pclose.gif\r\n"
    "TopLevelOpenHover=openh.gif\r\n"
    "TopLevelCloseHover=closeh.gif\r\n"
    "TopLevelItemHover=itemh.gif\r\n"
    "TopLevelSeparatorLeftHover=seplh.gif\r\n"
    "TopLevelSeparatorRightHover=VERYLONG\r\n"
    "TopLevelItem=second.gif\r\n"
    "\r\n"
    "[bitmapschemefilesettings]\r\n"
    "TopLevelItemWidth=120\r\n"
    "TopLevelItemHeight= 24\r\n"
    "PopupItemWidth=abc\r\n"
    "Plain=12\r\n"
    "Signed=-5\r\n"
    "Plus=+3\r\n"
    "Trailing=12abc\r\n"
    "Word=abc\r\n"
    "Empty=\r\n"
    "Sign=-\r\n"
    "Quoted=\"8\"\r\n"
    "Wrapped=4294967295\r\n"
    "TopLevelVAlign=abcdefghijklmnopqrstuvwxyz\r\n"
    "Orientation=1\r\n";

// Writes two skin files into a temporary folder and makes that folder the one in which SkinFile
// looks up its names.
class QbbTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string qbb = kQbb;
        size_t at = qbb.find("VERYLONG");
        // Puts 300 characters in place of the marker word, more than a bitmap path may have, so
        // that the cut at 254 can be checked.
        qbb.replace(at, 8, std::string(300, 'x'));
        testsupport::WriteFile(schemes_ / "Skin.qbb", qbb);
        testsupport::WriteFile(schemes_ / "Lf.qbb",
                               "; written here\n[BitmapSchemeFileSettings]\nPlain=5\n");
        SetSchemesFolderOverride(schemes_.Path().c_str());
    }
    // The override is set through a free function and outlasts the fixture object, so it has to be
    // taken back or later tests would look in this folder.
    void TearDown() override { SetSchemesFolderOverride(""); }

    testsupport::TempFolder schemes_{"qbb"};
};

// A value that does not begin with a number gives the caller's default, as a missing key, section
// or file does. Digits followed by other characters count up to the first that is no digit, so
// "12abc" is 12.
TEST_F(QbbTest, ReadIntDefaultsForMissingKeysAndWords) {
    struct Case {
        const char* file;
        const char* key;
        int value;  // with the default 77
    } cases[] = {
        {"Skin.qbb", "Plain", 12},
        {"Skin.qbb", "plain", 12},      // names ignore case
        {"Skin.qbb", "Signed", -5},
        {"Skin.qbb", "Plus", 3},
        {"Skin.qbb", "TopLevelItemHeight", 24},
        {"Skin.qbb", "Trailing", 12},   // leading digits, as the profile reads them
        {"Skin.qbb", "Quoted", 8},
        {"Skin.qbb", "Wrapped", -1},    // 32-bit wrap of the profile rule
        {"Skin.qbb", "Word", 77},       // the profile rule would give 0
        {"Skin.qbb", "Sign", 77},
        {"Skin.qbb", "Empty", 77},
        {"Skin.qbb", "Missing", 77},
        {"skin.qbb", "Plain", 77},      // file names keep their case on this system
        {"None.qbb", "Plain", 77},
        {"Lf.qbb", "Plain", 5},         // LF line ends and a comment
    };
    for (const Case& c : cases) {
        // Neither a value in the table nor the default, so a call that wrote nothing would be
        // noticed.
        int value = -1234;
        SkinFile(c.file).ReadInt("BitmapSchemeFileSettings", c.key, value, 77);
        EXPECT_EQ(value, c.value) << c.file << " " << c.key;
    }
}

// The file has all 26 letters, and the text read ends at "s", the nineteenth.
TEST_F(QbbTest, ReadStringCutsAtNineteenAndDropsOldContent) {
    struct Case {
        const char* section;
        const char* key;
        const char* text;
    } cases[] = {
        {"BitmapSchemeFileSettings", "TopLevelVAlign", "abcdefghijklmnopqrs"},
        {"BitmapSchemeFileSettings", "Orientation", "1"},
        {"BitmapSchemeFileSettings", "Quoted", "8"},
        {"BitmapSchemeFileSettings", "Missing", ""},
        {"NoSection", "Orientation", ""},
    };
    for (const Case& c : cases) {
        // A missing key or section must empty the text and not leave what the caller had in it.
        CString text = "earlier content";
        SkinFile("Skin.qbb").ReadString(c.section, c.key, text);
        EXPECT_EQ(text, c.text) << c.key;
    }
}

// Twelve texts and three numbers are filled by one call. The numbers stand between the seventh and
// the eighth text, and the popup width comes before the height; the texts all have one type, so a
// swapped pair would show only in the comparison below.
TEST_F(QbbTest, ReadBitmapPathsReadsAllFifteenValues) {
    CString v[12] = {"old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old", "old"};
    int width = -1, popupWidth = -1, height = -1;
    SkinFile("Skin.qbb").ReadBitmapPaths(v[0], v[1], v[2], v[3], v[4], v[5], v[6], width, popupWidth,
                                         height, v[7], v[8], v[9], v[10], v[11]);
    EXPECT_EQ(width, 120);
    EXPECT_EQ(popupWidth, 0);  // "abc"
    EXPECT_EQ(height, 24);
    // The path bar\open.gif comes back with a forward slash, blanks and quotes around a value are
    // gone, and of the two TopLevelItem lines the first counts: item.gif and not second.gif. The
    // last value is cut from 300 to 254 characters.
    const std::string expected[12] = {"bar/open.gif", "item.gif",  "sep.gif",    "close.gif",
                                      "",             "pitem.gif", "pclose.gif", "openh.gif",
                                      "closeh.gif",   "itemh.gif", "seplh.gif",  std::string(254, 'x')};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(v[i].str(), expected[i]) << i;
}

// One generation reads the file once: what it reads stays what the file held then.
TEST_F(QbbTest, TheFileIsReadWhenTheSkinFileIsMade) {
    // Made before the file is overwritten. The object goes on giving the 12 it read, while a new
    // one made afterwards sees the 99.
    const SkinFile skin("Skin.qbb");
    testsupport::WriteFile(schemes_ / "Skin.qbb", "[BitmapSchemeFileSettings]\nPlain=99\n");
    int value = 0;
    skin.ReadInt("BitmapSchemeFileSettings", "Plain", value, 77);
    EXPECT_EQ(value, 12);
    SkinFile("Skin.qbb").ReadInt("BitmapSchemeFileSettings", "Plain", value, 77);
    EXPECT_EQ(value, 99);
}

TEST_F(QbbTest, MissingFileAndNamesThatAreNoBareFileReadAsEmpty) {
    // A real file one folder down: only a bare name may reach it.
    std::filesystem::create_directory(schemes_ / "sub");
    // The content is complete, so an empty result for "sub/Skin.qbb" comes from the name being
    // refused and not from a file that lacks the keys.
    testsupport::WriteFile(schemes_ / "sub" / "Skin.qbb", kQbb);
    // And the file itself, reached through its parent folder.
    std::string upAndBack =
        "../" + std::filesystem::path(schemes_.Path()).filename().string() + "/Skin.qbb";
    // The list mixes a bare name without a file, paths that lead to real files by either kind of
    // slash or through the parent folder, the two dot names and an empty name. They must all
    // behave alike: empty texts, zero numbers and the caller's default.
    for (const std::string& spelled : {std::string("None.qbb"), std::string("sub/Skin.qbb"),
                                    std::string("sub\\Skin.qbb"), upAndBack, std::string("."),
                                    std::string(".."), std::string()}) {
        CString name = spelled.c_str();
        CString v[12];
        // Old content in the texts and -1 in the numbers show that the call resets its results
        // even when there is nothing to read.
        for (CString& text : v) text = "old";
        int width = -1, popupWidth = -1, height = -1;
        const SkinFile skin(name);
        skin.ReadBitmapPaths(v[0], v[1], v[2], v[3], v[4], v[5], v[6], width, popupWidth, height, v[7],
                             v[8], v[9], v[10], v[11]);
        EXPECT_EQ(width, 0) << name;
        EXPECT_EQ(popupWidth, 0) << name;
        EXPECT_EQ(height, 0) << name;
        for (const CString& text : v) EXPECT_TRUE(text.IsEmpty()) << name;

        int value = 0;
        skin.ReadInt("BitmapSchemeFileSettings", "Plain", value, 77);
        EXPECT_EQ(value, 77) << name;
        CString text = "old";
        skin.ReadString("BitmapSchemeFileSettings", "Orientation", text);
        EXPECT_TRUE(text.IsEmpty()) << name;
    }
}

// A bare name is not empty, is not "." or "..", and has no slash, backslash or colon. Dots at the
// start are allowed as long as more follows, as in "..x" and ".hidden".
TEST(BareFileNameTest, Table) {
    struct Case {
        const char* name;
        bool bare;
    } cases[] = {
        {"ZedI", true}, {"my skin.qbb", true}, {"..x", true}, {".hidden", true},
        {"", false},    {".", false},          {"..", false}, {"a/b", false},
        {"a\\b", false}, {"/abs", false}, {"C:skin", false}, {"skin:stream", false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsBareFileName(c.name), c.bare) << c.name;
}

// Looks for img name='qbimg' src=' and returns what stands before the next quote. With cut set,
// the text ends where the marker begins: "Home<img ...>tail" becomes "Home<", so the bracket stays
// and the tail goes. Without cut the text is left as it was.
TEST(ExtractImgSrcTest, FindsCutsAndLeavesAlone) {
    // In the overlapping cases the search must step back after a failed match. In "img name='qbimg
    // name='qbimg' src='a.gif'" the first attempt fails after "qbimg", whose last three letters
    // begin the real marker, so the text left is "img name='qb".
    struct Case {
        const char* text;
        bool cut;
        const char* path;
        const char* textAfter;
    } cases[] = {
        {"Home<img name='qbimg' src='icons/home.gif'>", false, "icons/home.gif",
         "Home<img name='qbimg' src='icons/home.gif'>"},
        {"Home<img name='qbimg' src='icons/home.gif' />tail", true, "icons/home.gif", "Home<"},
        {"<img name='qbimg' src=''>", true, "", "<"},
        // No closing quote: nothing found, nothing cut.
        {"Home<img name='qbimg' src='icons/home.gif", true, "", "Home<img name='qbimg' src='icons/home.gif"},
        // The marker right after a partial match of itself.
        {"img name='qbimg name='qbimg' src='a.gif'", true, "a.gif", "img name='qb"},
        {"img name='qimg name='qbimg' src='a.gif'", true, "a.gif", "img name='q"},
        {"img nimg name='qbimg' src='b.png'x", true, "b.png", "img n"},
        {"IMG NAME='QBIMG' SRC='c.gif'", true, "", "IMG NAME='QBIMG' SRC='c.gif'"},  // case counts
        {"", true, "", ""},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, because the function shortens the text it is given.
        CString text = c.text;
        EXPECT_EQ(ExtractImgSrc(text, c.cut), c.path) << c.text;
        EXPECT_EQ(text, c.textAfter) << c.text;
    }
}

TEST(HasMenuSoundsTest, AnyOfTheThreeSounds) {
    CMenuSettings settings;
    EXPECT_FALSE(HasMenuSounds(settings));
    // Sets one sound at a time in new settings, so each of the three keys has to be enough by
    // itself.
    for (int key : {3108, 3112, 3116}) {
        CMenuSettings one;
        one.Text(key) = "click.wav";
        EXPECT_TRUE(HasMenuSounds(one)) << key;
    }
}

}  // namespace
