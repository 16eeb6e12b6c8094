// The tree's script settings block, its CSS rules and its optimiser defines.
#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "generator/TreeMenuScript.h"
#include "generator/tests/treemenu_support.h"

using writers_test::Project;
using writers_test::Str;

namespace {

// CssRules expects each rule as one JavaScript statement between these two texts. The prefix has a
// space before the bracket, which the settings block's own writes of the script and style tags
// lack. The parser therefore reads the output of WriteTreeCss alone, not a whole settings block.
const char kPrefix[] = "document.write (\"";
const char kSuffix[] = "\");";

// The CSS rules in the order written, without the statement around them; a
// statement glued to the next one is marked with a trailing "+".
std::vector<std::string> CssRules(const std::string& description) {
    auto p = Project(description);
    std::ostringstream out;
    WriteTreeCss(out, p->settings, *p->root);
    const std::string css = out.str();
    std::vector<std::string> rules;
    size_t at = 0;
    // On each pass, at stands on the first character of a statement, and a completed pass moves it
    // beyond a prefix and a suffix, so the loop ends.
    while (at < css.size()) {
        // sizeof counts the array's terminating zero, so one is taken off to compare just the
        // visible characters.
        EXPECT_EQ(css.compare(at, sizeof kPrefix - 1, kPrefix), 0) << css.substr(at);
        // A failed EXPECT doesn't leave the function, and ASSERT can't be used in one that returns
        // a value. The break is needed because going on would cut rules from wrong offsets; the
        // rules found so far are still returned.
        if (css.compare(at, sizeof kPrefix - 1, kPrefix) != 0) break;
        at += sizeof kPrefix - 1;
        // The rule ends at the first suffix after the prefix, so a rule that contained those three
        // characters itself would be cut short there.
        size_t end = css.find(kSuffix, at);
        if (end == std::string::npos) {
            ADD_FAILURE() << "unterminated statement: " << css.substr(at);
            break;
        }
        std::string rule = css.substr(at, end - at);
        at = end + sizeof kSuffix - 1;
        // Here at may equal css.size(), which compare accepts as an empty range. A last statement
        // without a newline therefore gets the "+" too.
        if (css.compare(at, 1, "\n") == 0)
            ++at;
        else
            rule += "+";
        rules.push_back(rule);
    }
    return rules;
}

// Compares whole rules, so the "+" mark belongs to the text asked for: a glued rule isn't found
// under its bare text.
bool Has(const std::vector<std::string>& rules, const std::string& rule) {
    return std::find(rules.begin(), rules.end(), rule) != rules.end();
}

// Counts rules, not occurrences: a rule that holds the part twice counts once. A part matches
// whether or not the rule carries the "+" mark.
size_t CountContaining(const std::vector<std::string>& rules, const std::string& part) {
    return std::count_if(rules.begin(), rules.end(),
                         [&](const std::string& r) { return r.find(part) != std::string::npos; });
}

// Two spaces of indent make one level: A and F are on level 0, B on level 1. Folder classes carry
// their level, as in QBP1. Item classes are one behind: QBR on level 0, QBC0 on level 1.
const char kTwoLevels[] = "item A | link=a.htm\nfolder F | link=f.htm\n  item B | link=b.htm\n";
// Level 1 holds a folder but no item, yet a case below expects QBC0. The classes follow the depth
// of the tree, not what a level contains. C on level 2 falls under QBC1.
const char kThreeLevels[] =
    "folder F | link=f.htm\n  folder G | link=g.htm\n    item C | link=c.htm\n";

}  // namespace

TEST(TreeMenuScript, SettingsBlock) {
    struct Case {
        const char* name;
        std::string settings;
        // The text up to the opening style tag. Several values are derived: nav.php gives the
        // prefix nav, used again in navi0.gif; img/ loses its slash, while js gains one before
        // tree_dom.js; 1780 at 3 gives n04 = 2, and at 0 gives -1. The closing script tag is
        // written in pieces because an HTML parser would end the surrounding script element at a
        // complete one.
        std::string head;
    } const cases[] = {
        {"defaults",
         "g 1848 index.htm\n",
         "\n<script type=\"text/javascript\">\n<!--\n"
         "var ver='4.0.3';\n"
         "var n03=0;\n"
         "var dynPref='index';\n"
         "var n04 = 0 ;\n"
         "document.n05 = 0;\n"
         "var imf = \".\" ;\n"
         "var imf0 = imf+\"/indexi0.gif\";\n"
         "var imf1 = imf+\"/indexi1.gif\";\n"
         "var imf2 = imf+\"/indexi2.gif\";\n"
         "var imf3 = imf+\"/indexi3.gif\";\n"
         "var syncEl = null;\n"
         "var singleFolder = false;\n"
         "var autoSync = 0;\n"
         "var syncBgColor='yellow';\n"
         "var syncTxColor='';\n"
         "function doAutoSync(){if(autoSync==2)setTimeout(\"doAutoSync()\",2000);"
         "if(autoSync)synchronize(document.location);}\n"
         "var n02 = true ;\n"
         "var nDays = 0 ;\n"
         "document.write(\"<\"+\"script language='JavaScript1.2' src='./tree_dom.js'><\"+\"/\"+\"script>\");\n"
         "document.write(\"<\"+\"style type='text/css'>\");\n"},
        {"frames, synchronisation, remembered folders, single folder, own folders",
         "g 1848 nav.php\ng 1652 1\ng 2532 main\ng 2652 1\ng 1676 1\ng 2628 1\ng 1668 1\n"
         "g 1780 3\ng 2604\ng 1752 img/\ng 1756 js\ng 816 #f00\ng 2668 #ff0\n",
         "\n<script type=\"text/javascript\">\n<!--\n"
         "var ver='4.0.3';\n"
         "var n03=0;\n"
         "var dynPref='nav';\n"
         "var n04 = 2 ;\n"
         "document.n05 = 1;\n"
         "var imf = \"img\" ;\n"
         "var imf0 = imf+\"/navi0.gif\";\n"
         "var imf1 = imf+\"/navi1.gif\";\n"
         "var imf2 = imf+\"/navi2.gif\";\n"
         "var imf3 = imf+\"/navi3.gif\";\n"
         "var syncEl = null;\n"
         "var singleFolder = true;\n"
         "var autoSync = 2;\n"
         "var syncBgColor='#ff0';\n"
         "var syncTxColor='#f00';\n"
         "function doAutoSync(){if(autoSync==2)setTimeout(\"doAutoSync()\",2000);"
         "if(autoSync)synchronize(parent.frames['main'].location);}\n"
         "var n02 = false ;\n"
         "var nDays = 30 ;\n"
         "document.write(\"<\"+\"script language='JavaScript1.2' src='js/tree_dom.js'><\"+\"/\"+\"script>\");\n"
         "document.write(\"<\"+\"style type='text/css'>\");\n"},
        {"synchronisation without frames",
         "g 1848 a.htm\ng 2652 1\ng 1780 0\n",
         "\n<script type=\"text/javascript\">\n<!--\n"
         "var ver='4.0.3';\n"
         "var n03=0;\n"
         "var dynPref='a';\n"
         "var n04 = -1 ;\n"
         "document.n05 = 0;\n"
         "var imf = \".\" ;\n"
         "var imf0 = imf+\"/ai0.gif\";\n"
         "var imf1 = imf+\"/ai1.gif\";\n"
         "var imf2 = imf+\"/ai2.gif\";\n"
         "var imf3 = imf+\"/ai3.gif\";\n"
         "var syncEl = null;\n"
         "var singleFolder = false;\n"
         "var autoSync = 1;\n"
         "var syncBgColor='yellow';\n"
         "var syncTxColor='';\n"
         "function doAutoSync(){if(autoSync==2)setTimeout(\"doAutoSync()\",2000);"
         "if(autoSync)synchronize(document.location);}\n"
         "var n02 = true ;\n"
         "var nDays = 0 ;\n"
         "document.write(\"<\"+\"script language='JavaScript1.2' src='./tree_dom.js'><\"+\"/\"+\"script>\");\n"
         "document.write(\"<\"+\"style type='text/css'>\");\n"},
    };
    for (const auto& c : cases) {
        const std::string description = c.settings + kTwoLevels;
        auto p = Project(description);
        std::ostringstream block;
        WriteTreeSettingsScript(p->context, p->settings, block, *p->root);
        std::ostringstream css;
        // The rules are taken from WriteTreeCss itself, so this test only checks that the block
        // embeds them unchanged and in the right place. Their content is held by the two CSS tests
        // below.
        WriteTreeCss(css, p->settings, *p->root);
        EXPECT_EQ(block.str(), c.head + css.str() +
                                   "document.write(\"</\"+\"style>\");\n\n//-->\n</script>\n")
            << c.name;
    }
}

// The left padding is the level times the offset plus the vertical padding: 1 * 20 + 2 gives the
// 22px on level 1. Level 0 has no padding-left at all.
TEST(TreeMenuScript, CssRulesPerLevel) {
    // Defaults: level 1 and below hidden on load, offset "20" per level.
    auto rules = CssRules(kTwoLevels);
    EXPECT_TRUE(Has(rules, ".QBP0{padding:2px;background-color:White;text-align:center;}"));
    // Item rules carry one more semicolon than folder rules, placed before any display part. Since
    // whole rules are compared, this is part of the expected text.
    EXPECT_TRUE(Has(rules, ".QBR{padding:2px;background-color:White;text-align:center;;}"));
    EXPECT_TRUE(Has(rules, ".QBP1{padding:3px;background-color:White;text-align:left;"
                           "padding-left:22px;display:none}"));
    EXPECT_TRUE(Has(rules, ".QBC0{padding:3px;background-color:White;text-align:left;"
                           "padding-left:22px;;display:none}"));
    // Item and folder classes of both levels, none of a third.
    for (const char* start : {".QBLR,.QBR {", ".QBLC0,.QBC0 {", ".QBP0,.QBLP0 {", ".QBP1,.QBLP1 {"})
        EXPECT_EQ(CountContaining(rules, start), 1u) << start;
    // C1 would be an item and P2 a folder on level 2. As substrings they also catch the link
    // classes QBLC1 and QBLP2.
    EXPECT_EQ(CountContaining(rules, "C1"), 0u);
    EXPECT_EQ(CountContaining(rules, "P2"), 0u);
    // The "text-decoration:none" statement runs straight into the next one.
    EXPECT_TRUE(Has(rules, ".QBLP0,.QBLR {text-decoration:none}+"));
    EXPECT_TRUE(Has(rules, ".QBLP1,.QBLC0 {text-decoration:none}+"));
    EXPECT_TRUE(Has(rules, ".tbl {width:'100%'}"));
    // The default icon column is wide enough to need this margin; the next test shows that a
    // column of 16 pixels leaves the rule out.
    EXPECT_TRUE(Has(rules, ".im{margin-left:4px}"));
}

// Most cases set 1780 high enough to keep display:none out of the rules they compare. An offset of
// 0, or the non-number x, drops padding-left completely instead of leaving the vertical padding
// there: compare the first case with the one that expects 25px and 45px.
TEST(TreeMenuScript, CssHiddenLevelsIndentsAndIconColumn) {
    struct Case {
        const char* name;
        std::string description;
        // Whole rules. In the case with visited colours, links below the top are underlined all
        // the time, so hovering adds no underline there, and bold goes to folder links alone. That
        // is why QBLP1 has a hover rule with just the weight and QBLC0 has none.
        std::vector<std::string> present;
        // Parts that no rule may contain, so a short part can cover many rules: "display:"
        // excludes hiding on every level, and ":hover" excludes hover rules for items and folders
        // alike.
        std::vector<std::string> absent;
    } const cases[] = {
        {"hide above level 1: every level from 1 on hidden",
         std::string("g 1780 1\ng 1716 0\n") + kThreeLevels,
         {".QBP0{padding:2px;background-color:White;text-align:center;}",
          ".QBP1{padding:3px;background-color:White;text-align:left;display:none}",
          ".QBC1{padding:3px;background-color:White;text-align:left;;display:none}"},
         {}},
        {"remembered folders: nothing hidden",
         std::string("g 1780 1\ng 1676 1\n") + kThreeLevels,
         {},
         {"display:"}},
        {"offset 20 and vertical padding 5: 25 and 45 pixels below the top",
         std::string("g 1716 20px\ng 1964 5\ng 1780 9\n") + kThreeLevels,
         {".QBP0{padding:5px;background-color:White;text-align:center;}",
          ".QBC0{padding:3px;background-color:White;text-align:left;padding-left:25px;;}",
          ".QBC1{padding:3px;background-color:White;text-align:left;padding-left:45px;;}"},
         {}},
        {"an icon column of 16 pixels or less has no .im rule",
         std::string("g 3104 16\n") + kTwoLevels,
         {},
         {".im{"}},
        {"alignments, separators with and without a border, no backgrounds",
         std::string("g 1932 1\ng 2640 101\ng 1984 1\ng 3100 2\ng 3096 navy\ng 1924 1\n"
                     "g 1444\ng 1452\ng 1780 9\ng 1716 x\n") +
             kTwoLevels,
         {".QBP0{padding:2px;border-bottom:1px solid navy;text-align:right;}",
          ".QBC0{padding:3px;border-bottom:1px solid navy;text-align:center;;}"},
         {}},
        {"separators without a border",
         std::string("g 1984 1\ng 3100 0\ng 1932 7\ng 1780 9\n") + kTwoLevels,
         {".QBR{padding:2px;margin-bottom:1px;background-color:White;text-align:;;}"},
         {}},
        {"visited colour, underline on hover at the top, always below, bold selection",
         std::string("g 1616 1\ng 1612 purple\ng 1620 1\ng 2984 2\ng 2996 1\n") + kTwoLevels,
         {".QBLP0:visited {color:purple}", ".QBLP0:hover {text-decoration:underline;font-weight:bold}",
          ".QBLR:visited {color:purple}", ".QBLR:hover {text-decoration:underline}",
          ".QBLP1:visited {color:purple}", ".QBLP1:hover {font-weight:bold}",
          ".QBLC0:visited {color:purple}"},
         {".QBLC0:hover", ".QBLP1,.QBLC0 {text-decoration:none}"}},
        {"folder names that toggle have no visited folder links",
         std::string("g 1616 1\ng 1612 purple\ng 1668 1\n") + kTwoLevels,
         {".QBLR:visited {color:purple}"},
         {".QBLP0:visited", ".QBLP1:visited", ":hover"}},
    };
    for (const auto& c : cases) {
        auto rules = CssRules(c.description);
        for (const auto& rule : c.present) EXPECT_TRUE(Has(rules, rule)) << c.name << ": " << rule;
        for (const auto& part : c.absent)
            EXPECT_EQ(CountContaining(rules, part), 0u) << c.name << ": " << part;
    }
}

// With optimize 0 all the tree lines come out, even the opposing TREE_DYNAMIC_UPDATE and
// TREE_NO_DYNAMIC_UPDATE together, while MENU_KEEP_VISIBLE and PLAY_SOUNDS still follow the
// settings. With 1 the tree lines follow the settings too, and these cases then expect one of the
// two dynamic update lines.
TEST(TreeMenuScript, Defines) {
    const std::string kAllTree =
        "#define TREE_SYNCHRONIZATION\n#define TREE_DYNAMIC_UPDATE\n"
        "#define TREE_NO_DYNAMIC_UPDATE\n#define TREE_SINGLE_FOLDER\n#define TREE_COOKIES\n";
    struct Case {
        int optimize;
        std::string settings;
        // The order of the lines counts. One sound in 3108, 3112 or 3116 is enough for
        // PLAY_SOUNDS, and 2652 brings TREE_SYNCHRONIZATION at 2 as well as at 1.
        std::string defines;
    } const cases[] = {
        {0, "", "#define MENU\n" + kAllTree},
        {0, "g 3044 1\ng 3112 click.wav\n",
         "#define MENU\n#define MENU_KEEP_VISIBLE\n#define PLAY_SOUNDS\n" + kAllTree},
        {1, "", "#define MENU\n#define TREE_NO_DYNAMIC_UPDATE\n"},
        {1, "g 2652 1\ng 1868 1\ng 2628 1\ng 1676 1\ng 3108 over.wav\n",
         "#define MENU\n#define PLAY_SOUNDS\n#define TREE_SYNCHRONIZATION\n"
         "#define TREE_DYNAMIC_UPDATE\n#define TREE_SINGLE_FOLDER\n#define TREE_COOKIES\n"},
        {1, "g 3116 open.wav\ng 2652 2\n",
         "#define MENU\n#define PLAY_SOUNDS\n#define TREE_SYNCHRONIZATION\n"
         "#define TREE_NO_DYNAMIC_UPDATE\n"},
    };
    for (const auto& c : cases) {
        auto p = Project(c.settings);
        // Starts with text so that a writer that appended instead of replacing would fail every
        // case.
        CString defines = "old text";
        WriteTreeDefines(c.optimize, p->settings, defines);
        EXPECT_EQ(Str(defines), c.defines) << c.optimize << " " << c.settings;
    }
}
