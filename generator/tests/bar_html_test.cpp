// The visible part of a drop-down menu: text bars, bitmap-skin bars, image
// bars through the recording plug-in in the test's extensions folder, the
// dynamic placeholder with its item code, sounds, copies and the link list.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "document/ProjectSettings.h"
#include "generator/ImageTopLevel.h"
#include "generator/ItemArrays.h"
#include "generator/ServerCode.h"
#include "generator/TopLevelBar.h"
#include "generator/base/Utils.h"
#include "generator/tests/binding_support.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;
namespace fs = std::filesystem;

namespace {

// Horizontal text bar without border, top-level background or bitmap skin.
const std::string kPlainBar = std::string(writers_test::kPlainMenu) +
                              "g 1916 0\n"   // no border
                              "g 1524 0\n";  // no top-level background

// Home becomes the top-level entry with cell id m1tlm0 and Products the one with m1tlm1. Widgets
// belongs to the popup m1mn1 and gets no cell in the bar.
const std::string kHomeAndProducts =
    "item Home | link=index.htm\n"
    "folder Products | link=products.htm\n"
    "  item Widgets | link=widgets.htm\n";

// The project is taken by reference, so a test can change p.context, such as its output folder,
// before the bar is written.
std::string Bar(WritersProject& p) {
    std::ostringstream out;
    CProjectSettings project;
    WriteTopLevelMenuHtml(out, p.settings, project, p.context, *p.root, GetAppFolder());
    return out.str();
}

// The start tag of the element whose id attribute is `id`.
std::string StartTag(const std::string& html, const std::string& id) {
    // The closing quote is part of the search, so "m1tlm1" doesn't find the link "m1tlm1a". An
    // unknown id gives an empty string, on which a check that some text is absent would pass; pair
    // such a check with one for text that must be there. The tag ends at the first ">" after the
    // id, so a ">" inside an attribute value would cut it short.
    size_t at = html.find("id=\"" + id + "\"");
    if (at == std::string::npos) return std::string();
    size_t start = html.rfind('<', at);
    return html.substr(start, html.find('>', at) - start + 1);
}

size_t Count(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after each hit, so overlapping matches count: "aa" occurs
    // twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

class LogSink : public GenerationLog::Sink {
public:
    // Keeps the messages in the order they arrive, so a test can compare the whole log at once.
    void AddText(const CString& text) override { texts.push_back(text.str()); }
    void Mark() override {}
    std::vector<std::string> texts;
};

TEST(TopLevelBar, HorizontalBarHasOneRowOfCellsAndOpensThePopupOnHover) {
    auto p = Project(kPlainBar + kHomeAndProducts);
    std::string html = Bar(*p);
    // Position 0 shows that nothing comes before the inner table. Without a border the outer
    // table, whose id ends in mainQBMenu1, is left out, as the next check confirms.
    EXPECT_EQ(html.find("<table id=\"m1mainQBMenu2\" cellspacing=\"0\" cellpadding=\"2\" "), 0u) << html;
    EXPECT_EQ(html.find("mainQBMenu1"), std::string::npos);
    EXPECT_NE(html.find(">\n<tr style=\"text-align:center\">\n<td "), std::string::npos) << html;
    EXPECT_EQ(Count(html, "<tr"), 1u);
    std::string home = StartTag(html, "m1tlm0");
    std::string products = StartTag(html, "m1tlm1");
    // Home has no popup, so exM gets 'none' and an empty cell id. Products passes its popup m1mn1
    // and its own cell m1tlm1, and its onmouseout names the same popup in coM.
    EXPECT_NE(home.find("onmouseover=\"chgBg(m1,'m1tlm0',3);exM(m1,'none','',event)\""), std::string::npos)
        << home;
    EXPECT_NE(products.find("onmouseover=\"chgBg(m1,'m1tlm1',3);exM(m1,'m1mn1','m1tlm1',event)\""),
              std::string::npos)
        << products;
    EXPECT_NE(products.find("onmouseout=\"chgBg(m1,'m1tlm1',0);coM(m1,'m1mn1')\""), std::string::npos);
    EXPECT_NE(html.find("href=\"products.htm\""), std::string::npos);
    EXPECT_NE(html.find("\n</tr>\n</table>\n"), std::string::npos);
}

TEST(TopLevelBar, OpeningByClickGivesTheFolderAnOnclickAndNoLink) {
    auto p = Project(kPlainBar + "g 1956 1\n" + kHomeAndProducts);
    std::string html = Bar(*p);
    std::string products = StartTag(html, "m1tlm1");
    // Setting 1956 moves the exM call from onmouseover to onclick, while the highlight stays on
    // hover.
    EXPECT_NE(products.find("onmouseover=\"chgBg(m1,'m1tlm1',3)\" onclick=\"exM(m1,'m1mn1','m1tlm1',event)\""),
              std::string::npos)
        << products;
    EXPECT_NE(products.find("chgBg(m1,'m1tlm1',0,1);coM(m1,'m1mn1')"), std::string::npos);
    // The id with the "a" suffix belongs to the link inside the cell. The folder's link does
    // nothing, so a click opens the popup without leaving the page, and products.htm must not
    // appear anywhere in the bar.
    EXPECT_NE(StartTag(html, "m1tlm1a").find("href=\"javascript:void(0);\""), std::string::npos);
    EXPECT_EQ(html.find("products.htm"), std::string::npos);
    // Items are still followed on click.
    EXPECT_NE(StartTag(html, "m1tlm0a").find("href=\"index.htm\""), std::string::npos);
}

TEST(TopLevelBar, VerticalBarWritesEachItemAsItsOwnRow) {
    auto p = Project(kPlainBar + "g 1944 1\ng 1988 0\n" + kHomeAndProducts + "item Contact | link=c.htm\n");
    std::string html = Bar(*p);
    // No row around the items: the head ends where the first item's row starts.
    EXPECT_NE(html.find("\">\n<tr style=\"text-align:center\"><td "), std::string::npos) << html;
    // Three rows for Home, Products and Contact; Widgets is in the popup and adds none.
    EXPECT_EQ(Count(html, "<tr"), 3u);
    EXPECT_EQ(Count(html, "</td>\n</tr>"), 3u);
    EXPECT_NE(html.find("</tr>\n</table>"), std::string::npos);
}

TEST(TopLevelBar, VerticalBarWithArrowsPutsTheContentInALayoutTable) {
    auto p = Project(kPlainBar + "g 1944 1\ng 1988 1\ng 1948 0\n" + kHomeAndProducts);
    EXPECT_TRUE(UsesItemLayoutTable(p->settings, p->context));
    std::string html = Bar(*p);
    // One layout table for each of the two top-level entries, although the arrow image itself
    // appears once, for Products.
    EXPECT_EQ(Count(html, "<table cellpadding='0' cellspacing='0' style='width:100%'>"), 2u);
    // The arrow column holds the arrow of the folder only.
    EXPECT_NE(html.find("<td style='text-align:right;width:16px'><img width=\"16\" height=\"16\" "
                        "src=\"./sitemap_m1ia.gif\""),
              std::string::npos)
        << html;
    EXPECT_EQ(Count(html, "m1ia.gif"), 1u);
    EXPECT_EQ(html.find("class=\"m1mit\""), std::string::npos);
}

TEST(TopLevelBar, BorderAndOpacityShareOneStyleAttributeOnTheOuterTable) {
    auto p = Project(std::string(writers_test::kPlainMenu) +
                     "g 1916 3\ng 1960 Navy\ng 2976 80\ng 2980 300\ng 1524 0\n" + kHomeAndProducts);
    std::string html = Bar(*p);
    std::string outer = StartTag(html, "m1mainQBMenu1");
    // The whole tag is compared because opacity, border colour and width come from separate
    // settings but must end up in one style attribute: HTML parsers ignore a repeated attribute,
    // so a second one would have no effect. The border of 3 becomes cellpadding, with Navy as the
    // background behind it, and the opacity of 80 is also written as the fraction 0.80.
    EXPECT_EQ(outer,
              "<table  id=\"m1mainQBMenu1\" cellspacing=\"0\" cellpadding=\"3\" "
              "style=\"Filter:Alpha(Opacity=80);-moz-opacity:0.80;opacity:0.80;"
              "background-color:Navy;width:300px\">");
    // The width of 300px is on the outer table, and the inner one fills it with 100%.
    EXPECT_NE(html.find("<table id=\"m1mainQBMenu2\" cellspacing=\"0\" cellpadding=\"2\" "
                        "style=\"width:100%\">"),
              std::string::npos);
    EXPECT_NE(html.find("</table></td></tr></table>\n"), std::string::npos);
}

TEST(TopLevelBar, TopLevelLinksAreEscapedForTheirAttribute) {
    // Written as it stands, the first link would end the href at its quote and add an onmouseover
    // attribute of its own. The later check for a raw quote before x.htm makes sure that no
    // unescaped form is left anywhere in the bar.
    auto p = Project(kPlainBar +
                     "item Quote | link=a\"onmouseover=\"x.htm\n"
                     "folder Back | link=dir\\b.htm\n"
                     "  item Sub | link=s.htm\n");
    std::string html = Bar(*p);
    EXPECT_NE(html.find("href=\"a&quot;onmouseover=&quot;x.htm\""), std::string::npos) << html;
    EXPECT_NE(html.find("href=\"dir&#92;b.htm\""), std::string::npos) << html;
    EXPECT_EQ(html.find("\"x.htm"), std::string::npos);
}

TEST(TopLevelBar, FixedWidthColoursStylesAndStatusText) {
    // Silver is the background for the whole top level. Red has its own BgColor, so Yellow wins
    // there, while Plain falls back to Silver.
    auto p = Project(kPlainBar + "g 2804 1\ng 2808 120\ng 1524 1\ng 1444 Silver\n"
                                 "item Red | link=r.htm | TextColor=red | BgColor=Yellow | "
                                 "StatusText=Go red | TextStyle=Bold Italic\n"
                                 "item Plain | secondLink= | TextStyle=Bold\n");
    std::string html = Bar(*p);
    EXPECT_NE(StartTag(html, "m1tlm0").find(
                  "style=\"width:120px;color:red;background-color:Yellow;\" class=\"m1mit\" >"),
              std::string::npos)
        << html;
    // Where an entry has a link, bold and italic go on the link, and the text colour on both link
    // and cell. Plain has no link, so its bold has to be on the cell.
    EXPECT_NE(StartTag(html, "m1tlm0a").find(
                  "onmouseover=\"window.status='Go red';return true\" "
                  "onmouseout=\"window.status='';return true\" "
                  "style=\"color:red;font-weight:bold;font-style:italic;\" class=\"m1CL0\" "),
              std::string::npos)
        << html;
    // An entry without a link is a plain text in a cell that carries its style.
    std::string plain = StartTag(html, "m1tlm1");
    EXPECT_NE(plain.find("style=\"width:120px;font-weight:bold;background-color:Silver;\""),
              std::string::npos)
        << plain;
    EXPECT_EQ(plain.find("onmousedown"), std::string::npos);
    EXPECT_NE(html.find(">Plain</td>"), std::string::npos);
}

TEST(TopLevelBar, DummyItemsWithoutHighlightHaveNoBackgroundChange) {
    auto p = Project(kPlainBar + "g 3316 0\nitem Plain | secondLink=\n");
    std::string cell = StartTag(Bar(*p), "m1tlm0");
    // The handler starts with ";" because the highlight call before it is left out; an empty
    // statement is valid JavaScript. The exM call stays, and onmouseout is left empty.
    EXPECT_NE(cell.find("onmouseover=\";exM(m1,'none','',event)\" onmouseout=\"\" "), std::string::npos)
        << cell;
}

TEST(TopLevelBar, KeepVisibleWrapsTheBar) {
    auto p = Project(kPlainBar + "g 3044 1\n" + kHomeAndProducts);
    std::string html = Bar(*p);
    // The wrapper must be the first thing written, with the table directly inside it, and its
    // closing tag must follow the end of the table.
    EXPECT_EQ(html.find("<div style=\"position:absolute\" id=\"menubar_m1\">\n<table "), 0u);
    EXPECT_NE(html.find("</table></div>\n"), std::string::npos);
}

// A named bitmap skin: the fixture skin (open, close 6, separator 2, item 16)
// or a scheme file of the test's own.
class BitmapBar : public ::testing::Test {
protected:
    // The schemes folder set by a test outlives the fixture object. TearDown runs even after a
    // failed ASSERT, so the next test doesn't start with this one's folder.
    void TearDown() override { SetSchemesFolderOverride(""); }
    // About is added as a third top-level entry, so a horizontal bar has two gaps for separators.
    // Setting 1848 gives the page name from which the image names start, as in page_m1bg0.gif.
    std::string Render(const std::string& extra) {
        auto p = Project(kPlainBar + "g 2004 1\ng 2660 0\ng 1848 page.htm\n" + extra + kHomeAndProducts +
                         "item About | link=about.htm\n");
        return Bar(*p);
    }
};

TEST_F(BitmapBar, HorizontalBarHasBeginSeparatorAndEndImages) {
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    std::string html = Render("g 2000 Fixture\n");
    // The number after "bg" tells the images apart: 0 opens the bar, 1 is the background of an
    // item, 2 separates two items and 3 closes the bar.
    const std::string open = "<tr style=\"\">\n<td style=\";width:6px\"><img src=\"./page_m1bg0.gif\" alt=\"\" /></td>";
    const std::string separator = "<td style=\"width:2px\"><img src=\"./page_m1bg2.gif\" alt=\"\" /></td>";
    const std::string close = "<td style=\";width:6px\"><img src=\"./page_m1bg3.gif\" alt=\"\" /></td></tr>\n</table>";
    size_t openAt = html.find(open), closeAt = html.find(close);
    ASSERT_NE(openAt, std::string::npos) << html;
    ASSERT_NE(closeAt, std::string::npos) << html;
    EXPECT_LT(openAt, html.find("id=\"m1tlm0\""));
    EXPECT_GT(closeAt, html.find("id=\"m1tlm2\""));
    // Three entries have two gaps between them, so there is no separator before the first or after
    // the last.
    EXPECT_EQ(Count(html, separator), 2u);
    EXPECT_LT(html.find(separator), html.find("id=\"m1tlm1\""));
    EXPECT_NE(html.find("<table id=\"m1mainQBMenu2\" cellspacing=\"0\" cellpadding=\"0\"  "
                        "style=\";width:\">\n"),
              std::string::npos)
        << html;
    EXPECT_NE(StartTag(html, "m1tlm0").find(
                  "style=\"background-repeat:repeat-x;background-image:url(./page_m1bg1.gif);\" class=\"m1mit\" >"),
              std::string::npos)
        << html;
}

TEST_F(BitmapBar, ZeroWidthsAndVerticalBars) {
    testsupport::TempFolder schemes("bar-schemes");
    // With a width of 0 no width is written: the separator cell then has no style attribute at
    // all, while the opening and closing cells keep an empty one. The item width of 90 doesn't
    // show until the bar is vertical.
    testsupport::WriteFile(schemes / "Own.qbb",
                           "[BitmapSchemeFileSettings]\nTopLevelOpenWidth=0\nTopLevelCloseWidth=0\n"
                           "TopLevelSepWidth=0\nTopLevelItemWidth=90\nTopLevelVAlign=TOP\n");
    SetSchemesFolderOverride(schemes.Path().c_str());
    std::string html = Render("g 2000 Own\n");
    // A close width of 0 still closes the style attribute.
    EXPECT_NE(html.find("<td style=\"\"><img src=\"./page_m1bg3.gif\" alt=\"\" /></td></tr>"), std::string::npos)
        << html;
    EXPECT_NE(html.find("<tr style=\"vertical-align:top;\">\n<td style=\"\"><img src=\"./page_m1bg0.gif\""),
              std::string::npos);
    EXPECT_NE(html.find("<td><img src=\"./page_m1bg2.gif\" alt=\"\" /></td>"), std::string::npos);

    // The same skin as a vertical bar: the item width becomes the width of the table, each skin
    // image gets a row of its own with a line height of 0, and the background repeats along y
    // instead of x.
    std::string vertical = Render("g 2000 Own\ng 1944 1\n");
    EXPECT_NE(vertical.find("style=\";width:90px\">\n"), std::string::npos) << vertical;
    EXPECT_NE(vertical.find("<td style=\";line-height:0px\"><img src=\"./page_m1bg0.gif\" alt=\"\" /></td></tr>"),
              std::string::npos)
        << vertical;
    EXPECT_NE(vertical.find("<tr><td style=\"line-height:0px;\"><img src=\"./page_m1bg2.gif\" alt=\"\" /></td></tr>"),
              std::string::npos);
    EXPECT_NE(vertical.find("<tr><td style=\";line-height:0px\"><img src=\"./page_m1bg3.gif\" alt=\"\" /></td></tr>\n</table>"),
              std::string::npos);
    EXPECT_NE(vertical.find("background-repeat:repeat-y;"), std::string::npos);
}

// Builds the expected text by calling the server code writers directly, in the order head, items,
// tail. Tests look for it as one piece in the bar's output, so order and arguments must agree with
// what the bar itself does. Just the first of the two item calls depends on imageBar.
std::string ServerCode(WritersProject& p, const CString& variable, bool imageBar) {
    std::ostringstream out;
    CString menu = p.MenuName();
    WriteServerHead(p.settings, out);
    if (imageBar) WriteServerItemCode(out, p.settings, p.context, *p.root, menu, 0, 1, variable, true);
    else WriteServerItemCode(out, p.settings, p.context, *p.root, menu, 0, 1, variable, false);
    WriteServerItemCode(out, p.settings, p.context, *p.root, menu, 1, -1, variable, false);
    WriteServerTail(p.settings, out);
    return out.str();
}

TEST(TopLevelBar, DynamicMenuWritesThePlaceholderAndTheItemCode) {
    struct Case {
        int mode;
        int object;
        const char* variable;
    };
    // Each row pairs a mode and an object number with the variable name the item code must use.
    // Object 3 in mode 2 gives "$m3e" and the placeholder menubar_m3, while object 1 in mode 4
    // gives "e" without a number.
    for (const Case& c : {Case{4, 1, "e"}, Case{1, 2, "m2e"}, Case{2, 3, "$m3e"}, Case{6, 2, "m2e"}}) {
        auto p = Project(kPlainBar + "g 2964 " + std::to_string(c.mode) + "\ng 2648 " +
                         std::to_string(c.object) + "\n" + kHomeAndProducts);
        // The whole output is compared, so a dynamic menu writes nothing but the placeholder and
        // the item code, and no table of its own.
        std::string expected = "<div id=\"menubar_m" + std::to_string(c.object) + "\"></div>\n" +
                               ServerCode(*p, c.variable, false) + "\n";
        EXPECT_EQ(Bar(*p), expected) << "mode " << c.mode;
    }
}

TEST(TopLevelBar, NoscriptListsEveryLinkOnceFoldersFirst) {
    auto p = Project(kPlainBar + "g 3360 1\n" + kHomeAndProducts + "item Plain | secondLink=\n");
    std::string html = Bar(*p);
    // Links of the top level come before those in the popup. Each is followed by " | ", the last
    // one too, and Plain is missing because it has no link.
    EXPECT_NE(html.find("\n<noscript>\n<a href=\"index.htm\">Home</a> | \n"
                        "<a href=\"products.htm\">Products</a> | \n"
                        "<a href=\"widgets.htm\">Widgets</a> | \n</noscript>\n"),
              std::string::npos)
        << html;
}

TEST(TopLevelBar, HoverSoundIsPlayedEmbeddedAndCopiedWithTheIcons) {
    testsupport::TempFolder folder("bar-copies");
    // Four bytes are enough, since the sound is copied and never decoded here; the check at the
    // end compares these same bytes in the output folder.
    testsupport::WriteFile(folder / "hover.wav", "RIFF");
    testsupport::WriteFile(folder / "home.gif", "30 20");  // the recording plug-in's size
    fs::create_directories(folder / "out");
    auto p = Project(kPlainBar + "g 3108 " + (folder / "hover.wav").string() +
                     "\nitem Home | link=index.htm | LeftIcon=" + (folder / "home.gif").string() + "\n");
    p->context.outputFolder = (folder / "out").c_str();
    std::string html = Bar(*p);
    EXPECT_NE(StartTag(html, "m1tlm0").find(";exM(m1,'none','',event);f55('sndMnu1')\""), std::string::npos)
        << html;
    // Icon and sound share one running number: the icon takes index_m1_0.gif, so the sound becomes
    // index_m1_1.wav. The id sndMnu1 has to be the same as in the f55 call of the cell, or
    // hovering would find no sound to play.
    EXPECT_NE(html.find("<embed src='./index_m1_1.wav' autostart='false' hidden='true' id='sndMnu1' "
                        "enablejavascript='true' />\n"),
              std::string::npos)
        << html;
    EXPECT_NE(html.find("> <img src='./index_m1_0.gif' width='30' height='20' "), std::string::npos) << html;
    EXPECT_EQ(testsupport::ReadFile(folder / "out" / "index_m1_0.gif"), "30 20");
    EXPECT_EQ(testsupport::ReadFile(folder / "out" / "index_m1_1.wav"), "RIFF");
}

// An image bar drawn by the recording plug-in.
class ImageBar : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(rec_.Folder() / "schemes");
        fs::create_directories(rec_.Folder() / "out");
        testsupport::WriteFile(rec_.Folder() / "schemes" / "skin.qbb",
                               "[BitmapPaths]\nTopLevelItem=item.png\n[BitmapSchemeFileSettings]\n");
        SetSchemesFolderOverride((rec_.Folder() / "schemes").c_str());
        GenerationLog::SetSink(&log_);
    }
    void TearDown() override {
        // The sink is a member of this fixture, so the log must let go of it before the fixture is
        // destroyed, or later messages would go through a dangling pointer.
        GenerationLog::SetSink(nullptr);
        SetSchemesFolderOverride("");
    }
    // Each call builds a new project, so a test can use one for the bar and another with the same
    // settings for the expected text. Files go to the folder of the recording plug-in.
    std::unique_ptr<WritersProject> Make(const std::string& extra) {
        auto p = Project(kPlainBar + "g 2004 1\ng 2000 skin\ng 1848 page.htm\n" + extra + kHomeAndProducts);
        p->context.preview = true;
        p->context.outputFolder = (rec_.Folder() / "out").c_str();
        return p;
    }
    // What the image bar writer gives for the same project.
    std::string Drawn(WritersProject& p) {
        // A result of 1 stands for success. The check doesn't stop the test, so callers make sure
        // themselves that the returned text isn't empty.
        CString html;
        EXPECT_EQ(RenderImageTopLevelMenu(p.MenuName(), p.settings, p.context, *p.root, html), 1);
        return html.str();
    }

    bindingtest::Recording rec_;
    LogSink log_;
};

TEST_F(ImageBar, ImageMapFormShowsTheImageThenTheMap) {
    auto p = Make("g 2660 2\n");
    std::string map = Drawn(*Make("g 2660 2\n"));
    // The map is part of the expected text, so an empty or wrong one could match itself in the
    // comparison below. This check rules that out first.
    ASSERT_NE(map.find("<map name=\"m1map\">"), std::string::npos);
    EXPECT_EQ(Bar(*p),
              "\n<table style=\"line-height:0px\" cellpadding='0' cellspacing='0'>"
              "<tr><td style='vertical-align:top'><div id='m1tln'></div></td><td><div id='m1tl' "
              "style='position:static'><img style='border-style:none' src='./page_m1.png' "
              "usemap=\"#m1map\" alt=\"\"/></div></td></tr></table>\n" +
                  map + "\n");
    EXPECT_TRUE(log_.texts.empty());
}

TEST_F(ImageBar, TableFormPutsTheDrawnCellsInTheTable) {
    // Orientation is kept as text because it goes straight into the settings. For "0", horizontal,
    // the bar puts one row around all the cells; for "1" the drawn text is placed in the table
    // without a row around it.
    for (const char* orientation : {"0", "1"}) {
        const std::string extra = std::string("g 2660 1\ng 1944 ") + orientation + "\n";
        auto p = Make(extra);
        std::string cells = Drawn(*Make(extra));
        ASSERT_FALSE(cells.empty());
        bool horizontal = orientation[0] == '0';
        EXPECT_EQ(Bar(*p), "\n<table style=\"line-height:0px\" cellpadding='0' cellspacing='0'>" +
                               std::string(horizontal ? "<tr>" : "") + cells +
                               (horizontal ? "</tr>" : "") + "</table>\n\n")
            << "orientation " << orientation;
    }
}

TEST_F(ImageBar, FailedDrawingIsLoggedAndTheBarStillWritten) {
    // Makes the plug-in's RunPlugIn step fail for as long as this object lives, so it has to be
    // set before the bar is written.
    testsupport::ScopedEnv fail("LINTARO_PLUGIN_FAIL", "RunPlugIn");
    auto p = Make("g 2660 2\ng 2976 50\ng 3044 1\n");
    std::string html = Bar(*p);
    // Comparing the whole list shows that the failure is reported once and that nothing else is
    // logged.
    EXPECT_EQ(log_.texts, std::vector<std::string>{"Error: Could not generate top-level menu images"});
    // The bar is still complete: the wrapper comes first, and the opacity goes into the table's
    // style attribute ahead of the line height.
    EXPECT_EQ(html.find("<div style=\"position:absolute\" id=\"menubar_m1\">\n\n<table "
                        "style=\"Filter:Alpha(Opacity=50);-moz-opacity:0.50;opacity:0.50;line-height:0px\" "
                        "cellpadding='0' cellspacing='0'>"),
              0u)
        << html;
    EXPECT_NE(html.find("usemap=\"#m1map\""), std::string::npos);
}

TEST_F(ImageBar, DynamicImageBarFetchesTheDrawnTopLevel) {
    auto p = Make("g 2660 2\ng 2964 1\n");
    std::string html = Bar(*p);
    // The expected code comes from a second project with the same settings. Object 1 in mode 1
    // uses the variable "e".
    std::string code = ServerCode(*Make("g 2660 2\ng 2964 1\n"), "e", true);
    EXPECT_EQ(html.find("menubar_m1"), std::string::npos);
    size_t table = html.find("</table>\n");
    ASSERT_NE(table, std::string::npos);
    // This check must come before the next one: if the code were missing, find would return npos,
    // which is greater than any position, and the comparison with the table's end would pass.
    EXPECT_NE(html.find(code), std::string::npos) << html;
    EXPECT_GT(html.find(code), table);
    EXPECT_NE(code.find("getTopLevelMenu"), std::string::npos);
}

}  // namespace
