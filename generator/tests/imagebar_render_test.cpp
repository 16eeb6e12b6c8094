// The image-drawn top-level bar through the recording plug-in, which stands in
// the test program's extensions folder and fills rectangle i with
// (40i, 0, 40i + 39, 24).
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/ImageTopLevel.h"
#include "generator/MenuTree.h"
#include "generator/base/Utils.h"
#include "generator/tests/binding_support.h"

using namespace bindingtest;
namespace fs = std::filesystem;

namespace {

// Keeps log lines in the order they arrive, so a test can compare the complete list or search it
// for a single line.
class LogSink : public GenerationLog::Sink {
public:
    void AddText(const CString& text) override { texts.push_back(text.str()); }
    void Mark() override {}
    std::vector<std::string> texts;
};

// Reads a 32-bit value whose lowest byte comes first: the bytes 00 00 80 00 give 0x800000. The
// cast to unsigned char matters where char is signed, since a byte of 0x80 would otherwise be
// widened to a negative number and set the higher bits.
int32_t IntAt(const std::string& block, size_t offset) {
    int32_t value = 0;
    for (int i = 3; i >= 0; --i) value = (value << 8) | static_cast<unsigned char>(block[offset + i]);
    return value;
}

// Common ground for the bar tests. A test writes the skin, changes settings_ or root_, and calls
// Render; afterwards rec_ holds the calls the plug-in received and the parameter block it was
// given. The skin has to be written before anything asks context_ for it.
class ImageBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(rec_.Folder() / "schemes");
        fs::create_directories(rec_.Folder() / "out");
        SetSchemesFolderOverride((rec_.Folder() / "schemes").c_str());
        // A fixed folder name keeps the image paths expected in the block independent of the
        // temporary folder, for example /gfx/open.png.
        SetGraphicsFolderOverride("/gfx");
        GenerationLog::SetSink(&log_);
        settings_.Int(2004) = 1;
        // Has to match the file name skin.qbb that WriteScheme writes into the schemes folder.
        settings_.Text(2000) = "skin";
        context_.preview = true;
        context_.outputFolder = (rec_.Folder() / "out").c_str();
        BuildBar();
    }
    // The sink and both folder overrides are global and would outlive the fixture. The sink in
    // particular points at a member that is destroyed with it.
    void TearDown() override {
        GenerationLog::SetSink(nullptr);
        SetSchemesFolderOverride("");
        SetGraphicsFolderOverride("");
    }

    // The skin's .qbb: its images, then the given settings lines.
    void WriteScheme(const std::string& settingsLines) {
        // The settings section comes last, so the caller's text continues it and must consist of
        // bare "key=value" lines, each with its line end. No hover image for the items is named
        // here, which OptionsFromSettingsAndSkin relies on.
        testsupport::WriteFile(rec_.Folder() / "schemes" / "skin.qbb",
                               "[BitmapPaths]\nTopLevelOpen=open.png\nTopLevelItem=item.png\n"
                               "TopLevelSeparator=sep.png\nTopLevelClose=close.png\n"
                               "TopLevelSeparatorLeftHover=slh.png\nTopLevelSeparatorRightHover=srh.png\n"
                               "[BitmapSchemeFileSettings]\n" +
                                   settingsLines);
    }

    // Home, Products (folder), About (frame, colour, style), Services (folder
    // without link).
    void BuildBar() {
        root_.depth = -1;
        // Items and folders go into two separate lists. The second number, 0 to 3, is the place on
        // the bar, and it is what lets the output alternate between the lists: Home, Products,
        // About, Services.
        root_.items.AddTail(FileDescription(0, 0, "index.htm", "index.htm", "Home", "", "", "", ""));
        root_.AddChild(0, 1, "products.htm", "products.htm", "Products", "", "", "", "");
        FileDescription about(0, 2, "about.htm", "about.htm", "About", "", "", "", "main");
        about.Extras().TextColor = "Red";
        about.Extras().TextStyle = "Bold Italic";
        root_.items.AddTail(about);
        // The empty link turns up in the output as href="javascript:void(0);".
        root_.AddChild(0, 3, "", "", "Services", "", "", "", "");
    }

    // Checks the return value without stopping the test, and hands back the markup. The string is
    // new for each call, so a test can render several times.
    std::string Render(int expected = 1) {
        CString html;
        EXPECT_EQ(RenderImageTopLevelMenu("m1", settings_, context_, root_, html), expected);
        return html.str();
    }

    Recording rec_;
    LogSink log_;
    CMenuSettings settings_;
    GenerationContext context_;
    TreeDescription root_;
};

TEST_F(ImageBarTest, ImageMapWithCoordinatesInTheHandlers) {
    WriteScheme("");
    settings_.Int(2660) = 2;  // image map
    // The coordinates follow from the recorder's rectangles: entry 1 covers 40 to 79 and entry 3
    // covers 120 to 159. Folders get handlers with pop-up numbers counted among folders, so
    // Products is m1mn1 and Services m1mn2; plain items get none.
    EXPECT_EQ(Render(),
              "<map name=\"m1map\">\n"
              "<area shape=\"rect\" coords=\"0,0,39,24\" href=\"index.htm\"    alt=\"\"/>\n"
              "<area shape=\"rect\" coords=\"40,0,79,24\" href=\"products.htm\"  "
              "onmouseover=\"exM(m1,'m1mn1','coords',0,40,0,79,24)\" onmouseout=\"coM(m1,'m1mn1')\" alt=\"\"/>\n"
              "<area shape=\"rect\" coords=\"80,0,119,24\" href=\"about.htm\"    target=\"main\" alt=\"\"/>\n"
              "<area shape=\"rect\" coords=\"120,0,159,24\" href=\"javascript:void(0);\"  "
              "onmouseover=\"exM(m1,'m1mn2','coords',0,120,0,159,24)\" onmouseout=\"coM(m1,'m1mn2')\" alt=\"\"/>\n"
              "</map>\n");
    // Horizontal bars carry the arrow on each folder; the block has none.
    const std::string arrow = JoinPath(GetAppFolder(), "graphics/exp2dsm.gif").str();
    // An image call comes right after the text of its entry and ends with that entry's index, 1
    // and 3 here. About's colour Red is passed as 0000FF because the blue byte stands first.
    const std::vector<std::string> expected = {
        "InitPlugIn array 16",
        "AddPlugInString [Home] 0 0 0 0 0 0 0 000000",
        "AddPlugInString [Products] 1 1 0 0 0 0 0 000000",
        "AddMenuItemImage 0 [" + arrow + "] 1",
        "AddPlugInString [About] 2 0 0 1 1 0 1 0000FF",
        "AddPlugInString [Services] 3 1 0 0 0 0 0 000000",
        "AddMenuItemImage 0 [" + arrow + "] 3",
        "RunPlugIn 4",
        "CleanUpPlugIn"};
    EXPECT_EQ(rec_.Calls(), expected);
    const std::string block = rec_.Block();
    // 7256 holds 0 for this horizontal bar and 1 for the vertical one further down. 7268 follows
    // the skin's HoverType: 0 when it is missing, 1 for Simple, 2 for Advanced.
    EXPECT_EQ(IntAt(block, 7256), 0);
    EXPECT_STREQ(block.data() + 6232, "");
    EXPECT_EQ(IntAt(block, 7268), 0);
}

TEST_F(ImageBarTest, ImageTableOnHover) {
    WriteScheme("HoverType=Simple\n");
    // Four entries give three separators, with one image before the first entry and one after the
    // last. Plain items pass 'none' to exM and a fourth argument to chgBg on leaving, while
    // folders pass their pop-up and call coM first.
    EXPECT_EQ(Render(),
              "<td><img src=\"./sitemap_m1_b.png\" alt=\"\" /></td>\n"
              "<td><a id=\"m1tlm0a\" href=\"index.htm\" onmouseover=\"exM(m1,'none','',event);chgBg(m1,'m1tlm0',3)\" "
              "onmouseout=\"chgBg(m1,'m1tlm0',0,1)\"><img style=\"border-style:none\" id=\"m1tlm0\" "
              "src=\"./sitemap_m1_i0.png\" alt=\"\" /></a></td>\n"
              "<td><img src=\"./sitemap_m1_s.png\" alt=\"\" /></td>\n"
              "<td><a id=\"m1tlm1a\" href=\"products.htm\" "
              "onmouseover=\"exM(m1,'m1mn1','m1tlm1',event);chgBg(m1,'m1tlm1',3)\" "
              "onmouseout=\"coM(m1,'m1mn1','m1tlm1');chgBg(m1,'m1tlm1',0)\"><img style=\"border-style:none\" "
              "id=\"m1tlm1\" src=\"./sitemap_m1_i1.png\" alt=\"\" /></a></td>\n"
              "<td><img src=\"./sitemap_m1_s.png\" alt=\"\" /></td>\n"
              "<td><a id=\"m1tlm2a\" href=\"about.htm\" target=\"main\" "
              "onmouseover=\"exM(m1,'none','',event);chgBg(m1,'m1tlm2',3)\" "
              "onmouseout=\"chgBg(m1,'m1tlm2',0,1)\"><img style=\"border-style:none\" id=\"m1tlm2\" "
              "src=\"./sitemap_m1_i2.png\" alt=\"\" /></a></td>\n"
              "<td><img src=\"./sitemap_m1_s.png\" alt=\"\" /></td>\n"
              "<td><a id=\"m1tlm3a\" href=\"javascript:void(0);\" "
              "onmouseover=\"exM(m1,'m1mn2','m1tlm3',event);chgBg(m1,'m1tlm3',3)\" "
              "onmouseout=\"coM(m1,'m1mn2','m1tlm3');chgBg(m1,'m1tlm3',0)\"><img style=\"border-style:none\" "
              "id=\"m1tlm3\" src=\"./sitemap_m1_i3.png\" alt=\"\" /></a></td>\n"
              "<td><img src=\"./sitemap_m1_e.png\" alt=\"\" /></td>\n");
}

TEST_F(ImageBarTest, VerticalClickOpenedTableWithBarImageIds) {
    WriteScheme("HoverType=Advanced\n");
    settings_.Int(1944) = 1;  // vertical
    settings_.Int(1956) = 1;  // pop-ups open on click
    // Opening on click moves exM from onmouseover to onclick and leaves the chgBg highlight on the
    // mouse. Products loses its own link to javascript:void(0), so that a click opens the pop-up
    // and does not leave the page. The five images around four entries are numbered lm1tlm0 to
    // lm1tlm4.
    EXPECT_EQ(Render(),
              "<tr><td><img id=\"lm1tlm0\" src=\"./sitemap_m1_b.png\" alt=\"\" /></td></tr>\n"
              "<tr><td><a id=\"m1tlm0a\" href=\"index.htm\" onclick=\"exM(m1,'none','',event)\" "
              "onmouseover=\"chgBg(m1,'m1tlm0',3)\" onmouseout=\"chgBg(m1,'m1tlm0',0,1)\">"
              "<img style=\"border-style:none\" id=\"m1tlm0\" src=\"./sitemap_m1_i0.png\" alt=\"\" /></a></td></tr>\n"
              "<tr><td><img id=\"lm1tlm1\" src=\"./sitemap_m1_s.png\" alt=\"\" /></td></tr>\n"
              "<tr><td><a id=\"m1tlm1a\" href=\"javascript:void(0);\" onclick=\"exM(m1,'m1mn1','m1tlm1',event)\" "
              "onmouseover=\"chgBg(m1,'m1tlm1',3)\" onmouseout=\"coM(m1,'m1mn1','m1tlm1');chgBg(m1,'m1tlm1',0)\">"
              "<img style=\"border-style:none\" id=\"m1tlm1\" src=\"./sitemap_m1_i1.png\" alt=\"\" /></a></td></tr>\n"
              "<tr><td><img id=\"lm1tlm2\" src=\"./sitemap_m1_s.png\" alt=\"\" /></td></tr>\n"
              "<tr><td><a id=\"m1tlm2a\" href=\"about.htm\" target=\"main\" onclick=\"exM(m1,'none','',event)\" "
              "onmouseover=\"chgBg(m1,'m1tlm2',3)\" onmouseout=\"chgBg(m1,'m1tlm2',0,1)\">"
              "<img style=\"border-style:none\" id=\"m1tlm2\" src=\"./sitemap_m1_i2.png\" alt=\"\" /></a></td></tr>\n"
              "<tr><td><img id=\"lm1tlm3\" src=\"./sitemap_m1_s.png\" alt=\"\" /></td></tr>\n"
              "<tr><td><a id=\"m1tlm3a\" href=\"javascript:void(0);\" onclick=\"exM(m1,'m1mn2','m1tlm3',event)\" "
              "onmouseover=\"chgBg(m1,'m1tlm3',3)\" onmouseout=\"coM(m1,'m1mn2','m1tlm3');chgBg(m1,'m1tlm3',0)\">"
              "<img style=\"border-style:none\" id=\"m1tlm3\" src=\"./sitemap_m1_i3.png\" alt=\"\" /></a></td></tr>\n"
              "<tr><td><img id=\"lm1tlm4\" src=\"./sitemap_m1_e.png\" alt=\"\" /></td></tr>\n");
    // Vertical bars: the arrow goes into the block, not onto the items.
    const std::string block = rec_.Block();
    EXPECT_EQ(IntAt(block, 7256), 1);
    EXPECT_EQ(std::string(block.data() + 6232), JoinPath(GetAppFolder(), "graphics/exp2sm.gif").str());
    EXPECT_EQ(IntAt(block, 7268), 2);
    // Goes through the calls one by one, since an arrow on even one item would come on top of the
    // arrow in the block.
    for (const auto& call : rec_.Calls()) EXPECT_EQ(call.find("AddMenuItemImage"), std::string::npos) << call;
}

TEST_F(ImageBarTest, MinimumTextMargins) {
    // The general margin goes to the side away from the alignment and the other side gets 1:
    // right-aligned text with 4 gives 4 and 1, left-aligned gives 1 and 4. Centred text gets it on
    // both sides. With no margin line both are 0, and -1 comes out as 1.
    const struct {
        int alignment;  // the setting: 0 centre, 1 right, 2 left
        const char* lines;
        // Expected values for the two sides. A line for one side overrules the general one
        // completely: Right=7 beside a general 4 gives 1 and 7, so the left side falls back to 1
        // and does not take the 4.
        int left, right;
    } cases[] = {
        {1, "TopLevelMinHorizontalMargin=4\n", 4, 1},
        {0, "TopLevelMinHorizontalMargin=4\n", 4, 4},
        {2, "TopLevelMinHorizontalMargin=4\n", 1, 4},
        {0, "", 0, 0},
        {0, "TopLevelMinHorizontalMargin=-1\n", 1, 1},
        {1, "TopLevelMinHorizontalMarginRight=7\nTopLevelMinHorizontalMargin=4\n", 1, 7},
        {1, "TopLevelMinHorizontalMarginLeft=3\n", 3, 1},
        {1, "TopLevelMinHorizontalMarginLeft=3\nTopLevelMinHorizontalMarginRight=5\n", 3, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.alignment << " " << c.lines);
        WriteScheme(c.lines);
        context_ = GenerationContext();  // each case a generation of its own: the skin is read again
        settings_.Int(1932) = c.alignment;
        Render();
        const std::string block = rec_.Block();
        // Reads the newest block, which belongs to the Render call just above. The new context no
        // longer has the preview flag and output folder from SetUp, and these two fields do not
        // need them.
        EXPECT_EQ(IntAt(block, 7260), c.left);
        EXPECT_EQ(IntAt(block, 7264), c.right);
    }
}

TEST_F(ImageBarTest, OptionsFromSettingsAndSkin) {
    WriteScheme("TopLevelMenuTransparency=false\nTopLevelMenuTrueColor=TRUE\nTopLevelVAlign=bottom\n"
                "TopLevelItemHeight=30\nHoverType=Simple\n");
    settings_.Int(3040) = 1;
    settings_.Text(1284) = "LARGE";
    settings_.Text(1608) = "";
    // Colours reach the block with blue in the highest of the three bytes: #102030 becomes
    // 0x302010 at 1036, and navy, #000080, becomes 0x800000 at 14440.
    settings_.Text(812) = "#102030";
    settings_.Text(816) = "navy";
    settings_.Int(1932) = 2;
    // The unit is dropped on the way: the block holds the number 640 at 14460.
    settings_.Text(2980) = "640px";
    // The extension is cut off and the menu's name added, giving index_m1 and the image path
    // index_m1.png. Tests that leave this setting alone get names starting with sitemap_m1.
    settings_.Text(1848) = "index.php";
    // This value and the next are each stored twice in the block: 5 at 6176 and 6180, 9 at 6184
    // and 6188.
    settings_.Int(1964) = 5;
    settings_.Int(1980) = 9;
    Render();
    const std::string block = rec_.Block();
    const std::string out = (rec_.Folder() / "out").string();
    const struct {
        size_t offset;
        int32_t value;
    } ints[] = {{1024, 2},  {1028, 0}, {1032, 0xFFFFFF}, {1036, 0x302010}, {2064, 18}, {2068, 1},
                {6176, 5},  {6180, 5}, {6184, 9},        {6188, 9},        {6192, 2},  {6196, 0},
                {6208, 1},  {6212, 2}, {6216, 1},        {6220, 30},       {7268, 1},  {14440, 0x800000},
                {14456, 1}, {14460, 640}};
    for (const auto& f : ints) EXPECT_EQ(IntAt(block, f.offset), f.value) << "offset " << f.offset;
    const struct {
        size_t offset;
        std::string text;
    } texts[] = {{0, out + "/index_m1.png"},
                 {2080, "/gfx/open.png"},
                 {3104, "/gfx/item.png"},
                 {4128, "/gfx/close.png"},
                 {5152, "/gfx/sep.png"},
                 {7272, out},
                 {8296, "index_m1"},
                 {9320, ""},
                 {11368, "/gfx/item.png"},  // no hover item image: the item image
                 {12392, "/gfx/srh.png"},
                 {13416, "/gfx/slh.png"}};
    // Building the string from a bare pointer stops at the first null byte, so just the text is
    // compared and not what may follow it in the field.
    for (const auto& f : texts) EXPECT_EQ(std::string(block.data() + f.offset), f.text) << "offset " << f.offset;
}

// A skin names its images relative to the graphics folder: one that is
// absolute or climbs out of it is not handed to the plug-in, and each
// refusal is an error line.
TEST_F(ImageBarTest, SkinImagesOutsideTheGraphicsFolderAreNotHandedOn) {
    // Four names leave the graphics folder in different ways: by climbing with backslashes, by a
    // leading slash, by going down one folder and up two, and by a drive letter. close.png is the
    // one ordinary name and shows that the others do not spoil it.
    testsupport::WriteFile(rec_.Folder() / "schemes" / "skin.qbb",
                           "[BitmapPaths]\nTopLevelOpen=..\\..\\etc\\passwd\nTopLevelItem=/etc/passwd\n"
                           "TopLevelSeparator=sub/../../x.png\nTopLevelClose=close.png\n"
                           "TopLevelItemHover=C:\\x.png\n[BitmapSchemeFileSettings]\n");
    // Render expects its usual result of 1, so a refused image leaves its field empty without
    // failing the bar. The field at 11368 is empty too, because the item image it would fall back
    // on is refused as well.
    Render();
    const std::string block = rec_.Block();
    const struct {
        size_t offset;
        std::string text;
    } texts[] = {{2080, ""}, {3104, ""}, {4128, "/gfx/close.png"}, {5152, ""}, {11368, ""}};
    for (const auto& f : texts) EXPECT_EQ(std::string(block.data() + f.offset), f.text) << "offset " << f.offset;
    // The log shows names with forward slashes, so ..\..\etc\passwd from the skin is reported as
    // ../../etc/passwd.
    for (const char* name : {"../../etc/passwd", "/etc/passwd", "sub/../../x.png", "C:/x.png"}) {
        const std::string line = std::string("Error: the skin's image \"") + name +
                                 "\" lies outside the graphics folder; it is not used";
        EXPECT_NE(std::find(log_.texts.begin(), log_.texts.end(), line), log_.texts.end()) << line;
    }
}

TEST_F(ImageBarTest, ItemTextsIconsAndLinks) {
    WriteScheme("");
    settings_.Int(2660) = 2;
    const std::string icon = (rec_.Folder() / "icon.gif").string();
    // The file has to exist for the icon to be passed on; its few bytes are enough because the
    // recorder draws nothing. The left icon, set below, has no file.
    testsupport::WriteFile(icon, "GIF89a");
    root_.children.GetHead()->Extras().LeftIcon = "/missing/left.gif";
    root_.children.GetHead()->Extras().RightIcon = icon.c_str();
    // Line breaks in any mix of case become \n in the text sent to the plug-in, and the qbimg
    // image tag disappears from it.
    root_.items.GetHead().text = "Two<br>lines<BR>and<Br>more<img name='qbimg' src='x.gif'>";
    root_.items.GetHead().link = "a\"b.htm";
    root_.items.GetHead().secondLink = "a\"b.htm";
    // With the arrows off, the one image call expected below can come only from the right icon of
    // Products.
    settings_.Int(1988) = 0;  // no arrows
    // The default target from setting 2704 goes to Home, which has none, while About keeps its own
    // "main".
    settings_.Int(1652) = 1;  // frames: entries without one get the default target
    settings_.Text(2704) = "content";
    const std::string html = Render();
    EXPECT_NE(html.find("href=\"a&quot;b.htm\"    target=\"content\""), std::string::npos) << html;
    EXPECT_NE(html.find("target=\"main\""), std::string::npos) << html;
    const std::vector<std::string> expected = {
        "InitPlugIn array 16",
        "AddPlugInString [Two\\nlines\\nand\\nmore] 0 0 0 0 0 0 0 000000",
        "AddPlugInString [Products] 1 1 0 0 0 0 0 000000",
        "AddMenuItemImage 0 [" + icon + "] 1",
        "AddPlugInString [About] 2 0 0 1 1 0 1 0000FF",
        "AddPlugInString [Services] 3 1 0 0 0 0 0 000000",
        "RunPlugIn 4",
        "CleanUpPlugIn"};
    EXPECT_EQ(rec_.Calls(), expected);
    // The whole list is compared: the missing left icon costs exactly one line and the run carries
    // on without it.
    EXPECT_EQ(log_.texts, std::vector<std::string>{"Error: Cannot copy file: /missing/left.gif"});
}

TEST_F(ImageBarTest, FixedWidthOnlyOnHorizontalBars) {
    WriteScheme("");
    settings_.Int(2660) = 2;
    settings_.Int(2804) = 1;
    settings_.Int(2808) = 90;
    ImagePlugIn::ItemList horizontal, vertical;
    // The item list is built directly, without the plug-in. The fifth argument is 1 for a
    // horizontal bar and 0 for a vertical one, and it alone decides whether the width of 90 is
    // used, as settings, skin and tree are the same in both calls.
    BuildImageItemData("m1", settings_, context_.Skin(settings_), root_, 1, horizontal);
    BuildImageItemData("m1", settings_, context_.Skin(settings_), root_, 0, vertical);
    // Both sizes have to be certain before the loop indexes the lists up to 3.
    ASSERT_EQ(horizontal.size(), 4u);
    ASSERT_EQ(vertical.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(horizontal[i].fixedWidth, 90);
        EXPECT_EQ(vertical[i].fixedWidth, 0);
    }
}

}  // namespace
