// The markup of a tree menu: element ids and classes per level, the element
// counter, containers, folder lines with their expand/collapse images, styles,
// highlight handlers, link targets and icon columns.
#include <sstream>
#include <string>

#include "generator/TreeMenuWriter.h"
#include "generator/tests/treemenu_support.h"

using writers_test::Project;

namespace {

// The entries below the root, as WriteTreeMenu writes them between its
// "<tr><td>" and "</td></tr>".
std::string Levels(const std::string& description) {
    // Builds a project from the description, in which "g" lines give settings and the "item" and
    // "folder" lines give the tree, and passes its root to WriteTreeLevel. The project, the stream
    // and both id variables are new on every call, so no case sees numbers or settings left by
    // another one.
    auto p = Project(description);
    std::ostringstream out;
    CString containerId;
    // Each entry takes one number in document order, starting here. With folder F, item X and item
    // Y these are 5, 6 and 7, yet X shows 5 because the first item below a folder reuses the
    // folder's number. That is why Y appears as I0QBE7QBC and 6 is in no id. Another start value
    // would change the numbered ids in all expected markup.
    int counter = 5;
    WriteTreeLevel(p->context, p->settings, out, *p->root, containerId, counter);
    return out.str();
}

// No item image, so most cases show only the structure.
const std::string kNoItemImage = "g 2612\n";

}  // namespace

TEST(TreeMenuMarkup, IdsClassesAndCounterPerLevel) {
    struct Case {
        const char* name;
        std::string description;
        // Compared as a whole string, so the double space before class, the tabs and the blank
        // line after each container count as well.
        std::string markup;
    } const cases[] = {
        {"three top-level items: QBR, then their own numbers",
         "item A | link=a.htm\nitem B | link=b.htm\nitem C | secondLink=\n",
         "<div id=\"QBR\"  class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBRA\" href=\"a.htm\" >A</a>\n"
         "</div>\n\n"
         "<div id=\"QBR6\"  class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBR6A\" href=\"b.htm\" >B</a>\n"
         "</div>\n\n"
         "<div id=\"QBR7\"  class=\"QBR\">\n"
         "C\n"
         "</div>\n\n"},
        {"a folder and its items: the first item shares the folder's number",
         "folder F | link=f.htm\n  item X | link=x.htm\n  item Y | link=y.htm\n",
         "<div id=\"I0QBE5QBP\"  class=\"QBP0\">\n"
         "\t<a href=\"javascript:void(0);\" onclick=\"p06(null,0,5);return false\">\n"
         "\t<img id=\"MI0QBE5QBP\" src=\"./sitemapi0.gif\"  style=\"border-style:none;\" "
         "alt=\"Click to expand or collapse folder\"  /></a>"
         "<a class=\"QBLP0\" id=\"I0QBE5QBPA\" href=\"f.htm\" >F</a>\n"
         "</div>\n\n"
         "<div id=\"I0QBE5QBC\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE5QBCA\" href=\"x.htm\" >X</a>\n"
         "</div>\n\n"
         "<div id=\"I0QBE7QBC\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE7QBCA\" href=\"y.htm\" >Y</a>\n"
         "</div>\n\n"},
        {"an item after a folder opens a new container",
         "folder F | secondLink=\n  item X | link=x.htm\nitem B | link=b.htm\n",
         "<div id=\"I0QBE5QBP\"  class=\"QBP0\">\n"
         "\t<a href=\"javascript:void(0);\" onclick=\"p06(null,0,5);return false\">\n"
         "\t<img id=\"MI0QBE5QBP\" src=\"./sitemapi0.gif\"  style=\"border-style:none;\" "
         "alt=\"Click to expand or collapse folder\"  /></a>F\n"
         "</div>\n\n"
         "<div id=\"I0QBE5QBC\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE5QBCA\" href=\"x.htm\" >X</a>\n"
         "</div>\n\n"
         "<div id=\"QBR7\"  class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBR7A\" href=\"b.htm\" >B</a>\n"
         "</div>\n\n"},
        {"clicking the folder name toggles: no folder link, no image link; sounds; "
         "upper levels start with the collapse image",
         "g 1668 1\ng 1784 1\ng 1780 2\ng 2816 0\ng 3116 open.wav\ng 3112 click.wav\n"
         "folder F | link=f.htm\n  folder G | link=g.htm\n    item Z | link=z.htm\n",
         "<div id=\"I0QBE5QBP\" onclick=\"p06(null,0,5);f55('sndMnu3')\"  class=\"QBP0\">\n"
         "\t<img id=\"MI0QBE5QBP\" src=\"./sitemapi1.gif\" class=\"im\" "
         "style=\"border-style:none;vertical-align:bottom\"  /> F\n"
         "</div>\n\n"
         "<div id=\"I1QBE6QBP\" onclick=\"p06(null,1,6);f55('sndMnu3')\"  class=\"QBP1\">\n"
         "\t<img id=\"MI1QBE6QBP\" src=\"./sitemapi0.gif\" class=\"im\" "
         "style=\"border-style:none;vertical-align:bottom\"  /> G\n"
         "</div>\n\n"
         "<div id=\"I1QBE6QBC\"  class=\"QBC1\">\n"
         "<a class=\"QBLC1\" id=\"I1QBE6QBCA\" onclick=\"f55('sndMnu2')\" href=\"z.htm\" >Z</a>\n"
         "</div>\n\n"},
        {"without expand/collapse images a folder link carries the item click sound",
         "g 3328 0\ng 3112 click.wav\nfolder F | link=f.htm\n  item X | secondLink=\n",
         "<div id=\"I0QBE5QBP\"  class=\"QBP0\">\n"
         "<a class=\"QBLP0\" id=\"I0QBE5QBPA\" onclick=\"f55('sndMnu2')\" href=\"f.htm\" >F</a>\n"
         "</div>\n\n"
         "<div id=\"I0QBE5QBC\"  class=\"QBC0\">\n"
         "X\n"
         "</div>\n\n"},
    };
    // The prefix comes first, so the settings of a case are added to it. Without it every item
    // would start with the sitemapi4.gif picture, as the icon column test shows.
    for (const auto& c : cases)
        EXPECT_EQ(Levels(kNoItemImage + c.description), c.markup) << c.name;
}

// Highlight colours depend on the level. Folder F on level 0 uses the same pair as top-level
// items, '' and 'red', while item B below it gets '#ddd' and 'blue'. Lists such as "#111, #222"
// are read by the position of the top-level folder: R is the second one, so the container of its
// item is #222. P would give #111, but its own PopupBgColor wins and Q lies on #abc. An entry's
// frame likewise goes before the general target, so T opens in main and S in content.
TEST(TreeMenuMarkup, SeparatorsStylesHighlightsAndTargets) {
    struct Case {
        const char* name;
        std::string description;
        // The separator in the first case uses up a number like any other entry: it is QBR, and
        // the link after it is QBR6 instead of QBR.
        std::string markup;
    } const cases[] = {
        {"a separator has no link and no handlers; dummies light up only when asked",
         "g 1060 1\ng 820 #ccc\ng 816 red\ng 3316 0\n"
         "item -\nitem A | link=a.htm\nitem D | secondLink=\n",
         // With its unit: a bare number is no height on the generated page,
         // which is in standards mode.
         "<div id=\"QBR\" style=\"height:10px;\"  class=\"QBR\">\n"
         "\n"
         "</div>\n\n"
         "<div id=\"QBR6\" onmouseover=\"itemHL(this,'#ccc','red')\" onmouseout=\"itemHL(this)\"  "
         "class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBR6A\" href=\"a.htm\" >A</a>\n"
         "</div>\n\n"
         "<div id=\"QBR7\"  class=\"QBR\">\n"
         "D\n"
         "</div>\n\n"},
        {"a disabled background is left empty; lower levels use their own colours",
         "g 3328 0\ng 816 red\ng 844 #ddd\ng 1084 1\ng 840 blue\n"
         "item A | link=a.htm\nfolder F | secondLink=\n  item B | link=b.htm\n",
         "<div id=\"QBR\" onmouseover=\"itemHL(this,'','red')\" onmouseout=\"itemHL(this)\"  "
         "class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBRA\" href=\"a.htm\" >A</a>\n"
         "</div>\n\n"
         "<div id=\"I0QBE6QBP\"  onmouseover=\"itemHL(this,'','red')\" onmouseout=\"itemHL(this)\"  "
         "class=\"QBP0\">\nF\n"
         "</div>\n\n"
         "<div id=\"I0QBE6QBC\" onmouseover=\"itemHL(this,'#ddd','blue')\" "
         "onmouseout=\"itemHL(this)\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE6QBCA\" href=\"b.htm\" >B</a>\n"
         "</div>\n\n"},
        {"status text, colours and style words; frames",
         "g 1652 1\ng 2532 content\n"
         "item S | link=s.htm | StatusText=Go | BgColor=#eee | TextColor=#111 | "
         "TextStyle=Bold Italic\n"
         "item T | link=t.htm | frame=main\n",
         "<div id=\"QBR\" st=\"Go\" "
         "style=\"background-color:#eee;color:#111;font-weight:bold;font-style:italic;\"  "
         "class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBRA\" href=\"s.htm\" target=\"content\">S</a>\n"
         "</div>\n\n"
         "<div id=\"QBR6\"  class=\"QBR\">\n"
         "<a class=\"QBLR\" id=\"QBR6A\" href=\"t.htm\" target=\"main\">T</a>\n"
         "</div>\n\n"},
        {"backgrounds: the parent's pop-up colour, else the extra colour of the top-level "
         "folder; folders light up in their extra highlight colour",
         "g 3328 0\ng 2988 #111, #222\ng 2992 lime, aqua\n"
         "folder P | secondLink= | PopupBgColor=#abc\n  item Q | link=q.htm\n"
         "folder R | secondLink=\n  item S | link=s.htm\n",
         "<div id=\"I0QBE5QBP\"  onmouseover=\"itemHL(this,'lime')\" onmouseout=\"itemHL(this)\"  "
         "class=\"QBP0\">\nP\n"
         "</div>\n\n"
         "<div id=\"I0QBE5QBC\" style=\"background-color:#abc;\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE5QBCA\" href=\"q.htm\" >Q</a>\n"
         "</div>\n\n"
         "<div id=\"I0QBE7QBP\"  onmouseover=\"itemHL(this,'aqua')\" onmouseout=\"itemHL(this)\"  "
         "class=\"QBP0\">\nR\n"
         "</div>\n\n"
         "<div id=\"I0QBE7QBC\" style=\"background-color:#222;\"  class=\"QBC0\">\n"
         "<a class=\"QBLC0\" id=\"I0QBE7QBCA\" href=\"s.htm\" >S</a>\n"
         "</div>\n\n"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run shows every case that differs,
    // each with its name.
    for (const auto& c : cases)
        EXPECT_EQ(Levels(kNoItemImage + c.description), c.markup) << c.name;
}

// The icon column keeps its width for entries without a left icon: they get empty.gif, 20 wide,
// where others have their picture. Item X shows this below folder F, which has l.gif. User icons
// appear under names made for the site, numbered in order of first use: l.gif becomes
// index_m1_0.gif and r.gif index_m1_1.gif. The folder and its item both name r.gif and share that
// one number. A right icon comes before the line break of a folder's text, but after the line
// break of an item.
TEST(TreeMenuMarkup, ItemImagesIconColumnAndSuffixes) {
    struct Case {
        const char* name;
        std::string description;
        std::string markup;
    } const cases[] = {
        {"the item image (the entry's own icon when it has one), the spacer of the icon "
         "column, and the text prefix and suffix around the link",
         "context leftIcons 1\n"
         "item A | link=a.htm | textPrefix=<b> | textSuffix=</b>\n"
         "item B | link=b.htm | icon=pics/i.gif\n",
         "<div id=\"QBR\"  class=\"QBR\">\n"
         "<img src=\"./sitemapi4.gif\" alt=\"Item\" style=\"vertical-align:bottom\" "
         "class=\"im\" />"
         " <img src='./empty.gif' width='20' height='1' "
         "style='border-style:none;vertical-align:middle' alt='' /> "
         "<a class=\"QBLR\" id=\"QBRA\" href=\"a.htm\" ><b>A</a></b>\n"
         "</div>\n\n"
         "<div id=\"QBR6\"  class=\"QBR\">\n"
         "<img src=\"pics/i.gif\" alt=\"Item\" style=\"vertical-align:bottom\" class=\"im\" />"
         " <img src='./empty.gif' width='20' height='1' "
         "style='border-style:none;vertical-align:middle' alt='' /> "
         "<a class=\"QBLR\" id=\"QBR6A\" href=\"b.htm\" >B</a>\n"
         "</div>\n\n"},
        {"left icons in the column of a folder without expand/collapse images; right icons "
         "after a folder's text and after an item's line",
         kNoItemImage + "context leftIcons 1\ng 3328 0\n"
             "folder F | secondLink= | LeftIcon=l.gif | RightIcon=r.gif\n"
             "  item X | link=x.htm | RightIcon=r.gif\n",
         "<div id=\"I0QBE5QBP\"  class=\"QBP0\">\n"
         " <img src='./index_m1_0.gif' style='border-style:none;vertical-align:middle' "
         "class='im' alt='' /> F"
         " <img src='./index_m1_1.gif' style='border-style:none;vertical-align:middle' "
         "class='im' alt='' />\n"
         "</div>\n\n"
         "<div id=\"I0QBE5QBC\"  class=\"QBC0\">\n"
         " <img src='./empty.gif' width='20' height='1' "
         "style='border-style:none;vertical-align:middle' alt='' /> "
         "<a class=\"QBLC0\" id=\"I0QBE5QBCA\" href=\"x.htm\" >X</a>\n"
         " <img src='./index_m1_1.gif' style='border-style:none;vertical-align:middle' "
         "class='im' alt='' /></div>\n\n"},
    };
    // No common prefix here, because the first case needs the item image. The second case switches
    // it off in its own description.
    for (const auto& c : cases) EXPECT_EQ(Levels(c.description), c.markup) << c.name;
}

// Calls the spacer writer directly, since the entries above only ever show it with width 20 and no
// class. The folder in front of empty.gif is "./" unless setting 1752 names another one, as "img/"
// does in the second case.
TEST(TreeMenuMarkup, SpacerImage) {
    struct Case {
        const char* settings;
        // With nullptr the class attribute is left out altogether instead of being written empty.
        const char* className;
        // Adds one space behind the tag; the space in front of it is there in both cases.
        bool trailing;
        // Only the width varies, the height stays 1.
        int width;
        std::string markup;
    } const cases[] = {
        {"", nullptr, false, 20,
         " <img src='./empty.gif' width='20' height='1' "
         "style='border-style:none;vertical-align:middle' alt='' />"},
        {"g 1752 img/\n", "im", true, 16,
         " <img src='img/empty.gif' width='16' height='1' class='im' "
         "style='border-style:none;vertical-align:middle' alt='' /> "},
    };
    for (const auto& c : cases) {
        auto p = Project(c.settings);
        std::ostringstream out;
        WriteSpacerImage(p->context, p->settings, out, c.className, c.trailing, c.width);
        EXPECT_EQ(out.str(), c.markup) << c.settings;
    }
}
