// Item values, attribute strings, pop-up arrays, links, icons, arrows, sounds,
// the plain link list and preloads.
#include <sstream>
#include <string>

#include "generator/ImagePlugIn.h"
#include "generator/ItemArrays.h"
#include "generator/MenuTree.h"
#include "generator/OutputFolders.h"
#include "generator/base/Utils.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;

namespace {

// The item values of the tree's first entry as the arrays write them.
std::string Values(const std::string& text, LiteralLanguage language = LiteralLanguage::JavaScript) {
    auto p = Project(text);
    bool isFolder = false;
    TreeDescription::ChildIterator children(*p->root);
    FileDescription* entry = children.Next(isFolder);
    // The three writers append to one stream, so the order of these calls is the order of the
    // values in the result. WriteItemAttributes writes its own leading comma.
    std::ostringstream out;
    WriteItemTextAndLink(out, p->settings, p->context, *entry, language);
    WriteItemFrame(out, p->settings, p->context, *entry, language);
    WriteItemAttributes(out, p->settings, p->context, *entry, language);
    return out.str();
}

std::string Arrays(const std::string& text) {
    auto p = Project(text);
    std::ostringstream out;
    bool isFolder = false;
    TreeDescription::ChildIterator children(*p->root);
    int number = 0;
    // The number rises only for folders, because ++number sits behind the folder check. An item
    // between two folders therefore leaves no gap in the array names, while a folder that writes
    // nothing still uses up its number.
    while (FileDescription* child = children.Next(isFolder))
        if (isFolder)
            WritePopupArrays(out, p->settings, p->context, *static_cast<TreeDescription*>(child),
                             "m1", ++number, CString());
    return out.str();
}

}  // namespace

// Each case has one entry and the four values expected for it: text, link, frame and attribute
// string. An attribute that is not set leaves no trace, so a plain entry ends in an empty string.
// Style words count only with a capital: "Bold Italic" gives h:bold;i:italic, "bold italic" gives
// nothing.
TEST(WritersItems, ValuesAndAttributeString) {
    struct Case {
        const char* entry;
        const char* values;
    } const cases[] = {
        {"item Home | link=index.htm | frame=main | TextColor=red",
         R"("Home","index.htm","main",";c:red")"},
        {"item A | link=a.htm | BgColor=#fff | TextColor=red | StatusText=go | TextStyle=Bold Italic "
         "| PopupWidth=120 | PopupBgColor=blue",
         R"("A","a.htm","",";b:#fff;c:red;s:go;h:bold;i:italic;w:120;p:blue")"},
        {"item A | link=a.htm | TextStyle=bold italic", R"("A","a.htm","","")"},
        // The second link decides whether there is a link at all.
        {"item A | link=a.htm | secondLink=", R"("A","","","")"},
        {"item Say \"hi\" \\o/ | link=a.htm | textPrefix=<b> | textSuffix=</b>",
         R"("<b>Say &quot;hi&quot; &#92;o/<\/b>","a.htm","","")"},
        // The syntax has no escape: a ";" goes through as stored.
        {"item A | link=a.htm | StatusText=a;c:b", R"("A","a.htm","",";s:a;c:b")"},
    };
    // The entry passes through Unescape first. In the case with quotes, \o is no escape there, so
    // its backslash reaches the writer and comes out as &#92;. The quotes become &quot;, which
    // cannot end the script string, and </b> becomes <\/b>, which keeps "</" out of an inline
    // script.
    for (const auto& c : cases) EXPECT_EQ(Values(std::string("g 2680 0\n") + c.entry), c.values) << c.entry;
}

TEST(WritersItems, BitmapPopupsLeaveOutBackgroundsAndWidths) {
    const std::string entry =
        "folder F | link=f.htm | BgColor=#fff | TextColor=red | PopupWidth=120 | PopupBgColor=blue\n"
        "  item A | link=a.htm\n";
    // With both options on, b, w and p are dropped although the entry sets them, and the text
    // colour stays.
    EXPECT_EQ(Values("g 2680 1\ng 2004 1\n" + entry), R"("F","f.htm","",";c:red")");
    // Width and background were the folder's only pop-up attributes, so with both dropped there is
    // no "document.m1mn1prop" line before the array either.
    EXPECT_EQ(Arrays("g 2680 1\ng 2004 1\n" + entry),
              "m1mn1 = new Array\n(\n\"A\",\"a.htm\",0,\"\",\"\"\n)\n\n");
    // Either option alone is not a bitmap pop-up.
    EXPECT_EQ(Values("g 2680 1\ng 2004 0\n" + entry), R"("F","f.htm","",";b:#fff;c:red;w:120;p:blue")");
}

TEST(WritersItems, LeftIconGoesOnTheCopyList) {
    auto p = Project("item A | link=a.htm | LeftIcon=/icons/home.gif | TextColor=red\n");
    bool isFolder = false;
    TreeDescription::ChildIterator children(*p->root);
    FileDescription* entry = children.Next(isFolder);
    std::ostringstream out;
    // Writing the attributes also enters the icon in the copy list, so the target name can be
    // looked up only after this call.
    WriteItemAttributes(out, p->settings, p->context, *entry);
    CString target = p->context.fileList.FindTarget("/icons/home.gif");
    ASSERT_FALSE(target.IsEmpty());
    // The icon stands before the first semicolon. That is why the attribute strings of entries
    // without an icon start with ";".
    EXPECT_EQ(out.str(), ",\"(imgdir)/" + Str(target) + ";c:red\"");
}

TEST(WritersItems, PopupArraysAreNamedByPosition) {
    const std::string tree =
        "item Top | link=top.htm\n"
        "folder F | link=f.htm | PopupWidth=200\n"
        "  item A | link=a.htm\n"
        "  folder B | link=b.htm | PopupBgColor=red\n"
        "    item B1 | link=b1.htm\n"
        "  item C | link=c.htm\n"
        "  folder D | link=\n"
        "    folder D1 | link=d1.htm\n"
        "      item D11 | link=d11.htm\n"
        "folder G | link=g.htm\n"
        "folder Empty | link=e.htm\n";
    // A top-level folder is named by its number among the folders: F is m1mn1 although Top comes
    // before it. Below that, the suffix is the position among all children, counted from 1: F
    // holds A, B, C, D, so D's array is m1mn1_4 and D1's is m1mn1_4_1. The third value in a row is
    // 1 for a folder with children and 0 for an item. A folder's pop-up width and background go
    // into its own prop line, so B's red shows up both in its row and in m1mn1_2prop. In the
    // second tree G writes nothing but takes number 1, so H's array is m1mn2.
    EXPECT_EQ(Arrays(tree),
              "document.m1mn1prop=\";w:200\";\n"
              "m1mn1 = new Array\n(\n"
              "\"A\",\"a.htm\",0,\"\",\"\"\n"
              ",\"B\",\"b.htm\",1,\"\",\";p:red\"\n"
              ",\"C\",\"c.htm\",0,\"\",\"\"\n"
              ",\"D\",\"\",1,\"\",\"\"\n"
              ")\n\n"
              "document.m1mn1_2prop=\";p:red\";\n"
              "m1mn1_2 = new Array\n(\n\"B1\",\"b1.htm\",0,\"\",\"\"\n)\n\n"
              "m1mn1_4 = new Array\n(\n\"D1\",\"d1.htm\",1,\"\",\"\"\n)\n\n"
              "m1mn1_4_1 = new Array\n(\n\"D11\",\"d11.htm\",0,\"\",\"\"\n)\n\n");
    // Folders without children write nothing; G is the second top-level folder.
    EXPECT_EQ(Arrays("folder G | link=g.htm\nfolder H | link=h.htm\n  item X | link=x.htm\n"),
              "m1mn2 = new Array\n(\n\"X\",\"x.htm\",0,\"\",\"\"\n)\n\n");
}

TEST(WritersItems, EscapeBackslashes) {
    struct Case {
        const char* text;
        const char* escaped;
    } const cases[] = {
        {"plain", "plain"},
        {R"(a\b)", R"(a\\b)"},
        {R"(a\"b)", R"(a\\\"b)"},
        {R"(a\'b)", R"(a\\\'b)"},
        {R"(end\)", R"(end\\)"},
        {R"(\\)", R"(\\\\)"},
        {"a\"b", "a\"b"},
    };
    // Every backslash is doubled, and a quote is escaped only when it directly follows a
    // backslash: a\"b becomes a\\\"b, while a"b is left for a later step. Raw strings show both
    // sides as they really are.
    for (const auto& c : cases) EXPECT_EQ(Str(EscapeBackslashes(c.text)), c.escaped) << c.text;
}

TEST(WritersItems, LiteralsPerLanguage) {
    using L = LiteralLanguage;
    struct Case {
        const char* text;
        L language;
        // Tells EscapeLiteral that the text already holds escape pairs, which it must then keep
        // instead of doubling their backslashes.
        bool backslashesEscaped;
        const char* literal;
    } const cases[] = {
        {"page.htm#top?a=1&b='2'", L::JavaScript, false, "page.htm#top?a=1&b='2'"},
        {"page.htm#top?a=1&b='2'", L::Php, false, "page.htm#top?a=1&b='2'"},
        {"page.htm#top?a=1&b='2'", L::VisualBasic, false, "page.htm#top?a=1&b='2'"},
        {"say \"x\"", L::JavaScript, false, R"(say \"x\")"},
        {"say \"x\"", L::Java, false, R"(say \"x\")"},
        {"say \"x\"", L::VisualBasic, false, R"(say ""x"")"},
        {"say \"x\"", L::Cfml, false, R"(say ""x"")"},
        {"a\r\nb", L::JavaScript, false, R"(a\r\nb)"},
        {"a\r\nb", L::VisualBasic, false, "a\" & Chr(13) & \"\" & Chr(10) & \"b"},
        {"a</b>", L::JavaScript, false, R"(a<\/b>)"},
        {"a</b>", L::Php, false, R"(a<\/b>)"},
        {"a</b>", L::Java, false, "a</b>"},
        {"$x", L::Php, false, R"(\$x)"},
        {"$x", L::JavaScript, false, "$x"},
        {"#top", L::Cfml, false, "##top"},
        {"#top", L::VisualBasic, false, "#top"},
        // A raw backslash is doubled; escape pairs already made stay whole.
        {R"(a\b)", L::JavaScript, false, R"(a\\b)"},
        {R"(a\\b)", L::JavaScript, true, R"(a\\b)"},
        {R"(a\\\"b)", L::Php, true, R"(a\\\"b)"},
        {R"(a\\"b)", L::JavaScript, true, R"(a\\\"b)"},
        {R"(a\b)", L::Cfml, false, R"(a\b)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Str(EscapeLiteral(c.text, c.language, c.backslashesEscaped)), c.literal)
            << c.text << " " << static_cast<int>(c.language);
}

TEST(WritersItems, LinksPerLanguage) {
    // Unescape leaves \" as it is, so the stored link really contains a backslash followed by a
    // quote. JavaScript and PHP turn that into \\\", and the other two languages keep the single
    // backslash and double the quote.
    const std::string entry = R"(item A | link=a\"b$c#d.htm | frame=f"1)" "\n";
    EXPECT_EQ(Values(entry, LiteralLanguage::JavaScript), R"("A","a\\\"b$c#d.htm","f\"1","")");
    EXPECT_EQ(Values(entry, LiteralLanguage::Php), R"("A","a\\\"b\$c#d.htm","f\"1","")");
    EXPECT_EQ(Values(entry, LiteralLanguage::VisualBasic), R"("A","a\""b$c#d.htm","f""1","")");
    EXPECT_EQ(Values(entry, LiteralLanguage::Cfml), R"("A","a\""b$c##d.htm","f""1","")");
}

TEST(WritersItems, TrackedLinksGetTheRoot) {
    struct Case {
        const char* link;
        int trackPath;
        const char* result;
    } const cases[] = {
        {"a/b.htm", 1, "<root>/a/b.htm"},
        {"a/b.htm", 0, "a/b.htm"},
        {"mailto:x@y.z", 1, "mailto:x@y.z"},
        {"/abs/b.htm", 1, "/abs/b.htm"},
        {"<root>/a.htm", 1, "<root>/a.htm"},
        {"", 1, ""},
    };
    // The root goes only before a relative link: a/b.htm becomes <root>/a/b.htm. A link with a
    // scheme, one starting with a slash, one that already has the root and an empty one come back
    // unchanged, so the root is never added twice.
    for (const auto& c : cases) {
        auto p = Project("g 3304 <root>\ng 3216 " + std::to_string(c.trackPath) + "\n");
        // Only the link is set. GetItemLink returns it even though secondLink was not filled in;
        // the rule that an empty second link means no link is applied when the item's text and
        // link are written.
        FileDescription entry;
        entry.link = c.link;
        EXPECT_EQ(Str(GetItemLink(p->settings, entry)), c.result) << c.link;
    }
    // With an empty root, tracking changes nothing: the link must not turn into /a.htm, which
    // would point to the site's top.
    auto p = Project("g 3304\ng 3216 1\n");
    FileDescription entry;
    entry.link = "a.htm";
    EXPECT_EQ(Str(GetItemLink(p->settings, entry)), "a.htm");
}

TEST(WritersItems, IconImage) {
    auto p = Project("context outputFolder /out\n");
    CString folder = GetImageHtmlFolder(p->context, p->settings);
    auto icon = [&](const char* path, const char* className, bool trailing, int minimum) {
        std::ostringstream out;
        WriteIconImage(path, p->context, p->settings, out, className, trailing, minimum);
        return out.str();
    };
    EXPECT_EQ(icon("", "c", true, 10), "");
    // This text is written as it stands, without an img tag, and is not entered in the copy list,
    // as the empty list below proves.
    EXPECT_EQ(icon("(icon)", "c", true, 10), "(icon)");
    EXPECT_TRUE(p->context.fileList.pairs.IsEmpty());

    // This program's folder holds no plug-in: the icon cannot be measured,
    // which leaves out the size and the margin but is no failure.
    ASSERT_FALSE(FileExists(ImagePlugIn::GetLibraryPath()));
    std::string written = icon("/img/a.gif", "ic", true, 40);
    // The name in the page is the copy list's target, not the source path, so it has to be read
    // after the icon was written.
    std::string source = Str(JoinPath(folder, p->context.fileList.FindTarget("/img/a.gif"), true));
    EXPECT_EQ(written, " <img src='" + source +
                           "' style='border-style:none;vertical-align:middle' class='ic' alt='' /> ");
    // A null class leaves out the class attribute, and without the trailing flag the tag ends
    // without a space.
    EXPECT_EQ(icon("/img/a.gif", nullptr, false, 0),
              " <img src='" + source + "' style='border-style:none;vertical-align:middle' alt='' />");
    // Writing the same picture twice leaves one pair in the copy list, and both tags use the same
    // target.
    EXPECT_EQ(p->context.fileList.pairs.GetCount(), 1);
}

TEST(WritersItems, ArrowNames) {
    struct Case {
        int style;
        const char* vertical;
        const char* horizontal;
    } const cases[] = {
        {0, "exp2sm.gif", "exp2dsm.gif"},   {1, "exp2.gif", "exp2d.gif"},
        {2, "exp2smw.gif", "exp2dsmw.gif"}, {3, "exp2w.gif", "exp2dw.gif"},
        {4, "expn1sm.gif", "expn1dsm.gif"}, {12, "expn9sm.gif", "expn9dsm.gif"},
        {-1, "", ""},
    };
    // Styles 0 to 3 have names of their own. From 4 on, the number in the name is the style minus
    // 3: 4 gives expn1sm.gif and 12 gives expn9sm.gif. The horizontal name has a "d" right after
    // the digit. Style -1 has no picture, so both names are empty.
    for (const auto& c : cases) {
        EXPECT_EQ(Str(GetArrowImageName(c.style, true)), c.vertical) << c.style;
        EXPECT_EQ(Str(GetArrowImageName(c.style, false)), c.horizontal) << c.style;
    }
}

TEST(WritersItems, ArrowPath) {
    struct Case {
        const char* settings;
        bool skip;
        const char* name;  // null: no arrow
    } const cases[] = {
        {"g 1988 1\ng 2800 1\ng 1944 1\n", false, "exp2.gif"},
        {"g 1988 1\ng 2800 5\ng 1944 0\n", false, "expn2dsm.gif"},
        {"g 1988 1\n", true, nullptr},
        {"g 1988 0\n", false, nullptr},
    };
    for (const auto& c : cases) {
        auto p = Project(c.settings);
        CString path = "old";
        // Starts as the opposite of the expected answer, and the path starts as "old", so the test
        // passes only if the function sets both itself, also when there is no arrow.
        bool found = !c.name;
        // Setting 1988 has to be on and skip off for an arrow. 2800 picks the style and 1944 the
        // direction: style 5 with 1944 at 0 gives expn2dsm.gif, as 5 minus 3 is 2.
        GetArrowImagePath(c.skip, p->settings, path, found);
        EXPECT_EQ(found, c.name != nullptr) << c.settings;
        EXPECT_EQ(Str(path), c.name ? Str(JoinPath(GetAppFolder(), CString("graphics\\") + c.name))
                                    : std::string())
            << c.settings;
    }
}

TEST(WritersItems, SoundEmbedsKeepTheirIds) {
    auto p = Project("g 3108 /snd/hover.wav\ng 3112\ng 3116 /snd/open.wav\n");
    std::ostringstream out;
    // The second sound is empty and gets no tag, but the third keeps the id sndMnu3 rather than
    // moving up to sndMnu2.
    WriteSoundEmbeds(p->settings, p->context, out);
    CString folder = GetImageHtmlFolder(p->context, p->settings);
    // Works only after WriteSoundEmbeds has run, since that call puts the sound files on the copy
    // list.
    auto source = [&](const char* path) {
        CString target = p->context.fileList.FindTarget(path);
        EXPECT_FALSE(target.IsEmpty()) << path;
        return Str(JoinPath(folder, target, true));
    };
    EXPECT_EQ(out.str(), "<embed src='" + source("/snd/hover.wav") +
                             "' autostart='false' hidden='true' id='sndMnu1' enablejavascript='true' />\n"
                             "<embed src='" + source("/snd/open.wav") +
                             "' autostart='false' hidden='true' id='sndMnu3' enablejavascript='true' />\n");
}

TEST(WritersItems, NoscriptLinksDepthFirst) {
    auto p = Project(
        "item Home | link=index.htm | textPrefix=* \n"
        "folder F | link=f.htm\n"
        "  item A | link=a.htm\n"
        "  folder G | link=\n"
        "    item B | link=b\"c.htm\n"
        "item Last | link=last.htm\n");
    std::ostringstream out;
    // A folder's own link comes before its children's. G has no link and writes no line, yet its
    // child B is still reached. Home's prefix keeps its trailing space, which gives "* Home".
    WriteNoscriptLinks(*p->root, out);
    EXPECT_EQ(out.str(),
              "<a href=\"index.htm\">* Home</a> | \n"
              "<a href=\"f.htm\">F</a> | \n"
              "<a href=\"a.htm\">A</a> | \n"
              // Escaped for the attribute, as the bar's links are: a quote in a
              // link cannot end it and add attributes of its own.
              "<a href=\"b&quot;c.htm\">B</a> | \n"
              "<a href=\"last.htm\">Last</a> | \n");
}

TEST(WritersItems, ImagePreload) {
    std::ostringstream out;
    // The script joins the tag from parts: stp comes before the quoted name and stq between the
    // name and the path. The literal holds only the closing quote of the path, so the opening one
    // has to come from stq.
    WriteImagePreload(out, "m1ia", "img/m1ia.gif");
    EXPECT_EQ(out.str(), "document.write(stp+\"'m1ia'\"+stq+\"img/m1ia.gif'>\");\n");
}
