// The configuration object of a drop-down menu: its lines in order, the value
// rules, the bitmap pop-up metrics, and setting texts that must stay inside
// their literals.
#include <cstdlib>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include "generator/tests/dropdown_support.h"
#include "generator/MenuConfiguration.h"

using dropdown_test::SkinFolders;
using writers_test::Project;

namespace {

// Turns short settings descriptions into the configuration script of a drop-down menu and compares
// the script with expected lines. Config builds a new project for each call, so no setting carries
// over from one case to the next, and passes the values in Flags next to it to
// WriteMenuConfiguration. Lines, HasLine and Properties cut the resulting text up for the checks.
// The last test also runs the script in node, which therefore has to be on the PATH.
struct Flags {
    // The tests fill this struct by position, so the order of the fields matters: Flags{2, false,
    // false, true} means two levels with only popups switched on.
    int levels = 1;
    bool backgrounds = false, imageBar = false, popups = false;
};

// Each "g <key> <value>" line of the description sets one setting. Key 1848 is the page's file
// name, passed on without its extension, so menu.htm ends up as menu_m1 in the script.
std::string Config(const std::string& description, const Flags& flags = Flags()) {
    auto p = Project(description);
    std::ostringstream out;
    WriteMenuConfiguration(out, p->settings, p->context, p->MenuName(),
                           RemoveExtension(p->settings.Text(1848)), flags.levels, flags.backgrounds,
                           flags.imageBar, flags.popups);
    return out.str();
}

// A last line without a line feed is returned too. A carriage return would stay on its line and
// make the comparison in HasLine fail.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The whole line has to match, spaces included: "m1.v60 = 0;" and "m1.v60=0;" are different lines
// here.
bool HasLine(const std::string& text, const std::string& line) {
    for (const auto& l : Lines(text))
        if (l == line) return true;
    return false;
}

// The property name of each "m1.<name>=" or "m1.<name> = " line, in order.
std::vector<std::string> Properties(const std::string& text) {
    std::vector<std::string> names;
    for (const auto& line : Lines(text)) {
        if (line.rfind("m1.", 0) != 0) continue;
        // The name starts after the three characters of "m1." and ends before the first equals
        // sign, blank or semicolon. For "m1.v60 = 0;" that is position 6, so 6 - 3 = 3 characters,
        // "v60".
        names.push_back(line.substr(3, line.find_first_of("= ;", 3) - 3));
    }
    return names;
}

}  // namespace

TEST(DropdownConfig, ObjectLinesComeFirst) {
    std::string text = Config("g 2648 1\ng 1848 menu.htm\n");
    // Everything before m1.v17 is compared as one piece, so an added or reordered line among these
    // fails as well.
    EXPECT_EQ(text.substr(0, text.find("m1.v17=")),
              "var ver='4.0.3D';\n"
              "var m1=new Object;\n"
              "m1.name='m1';\n"
              "m1.fnm='menu_m1';\n"
              "if(!window.lastm||window.lastm<1)lastm=1;\n");
    // Key 2648 gives the number of the menu object. On a page with several menus lastm ends up as
    // the highest number, because each script only ever raises it.
    std::string third = Config("g 2648 3\ng 1848 index.htm\n");
    EXPECT_TRUE(HasLine(third, "m3.fnm='index_m3';"));
    EXPECT_TRUE(HasLine(third, "if(!window.lastm||window.lastm<3)lastm=3;"));
}

TEST(DropdownConfig, PropertiesInOrder) {
    // Frames on, track path with a root, every optional line switched on.
    std::string text = Config(
        "g 1652 1\ng 3216 1\ng 3304 <root>\ng 2984 1\ng 2996 1\ng 2988 red\ng 2992 blue\n",
        Flags{2, false, false, true});
    // "bord" is listed twice because the popups flag adds a second assignment after v11. The later
    // one takes effect when the script runs, so moving either line could change the border. v21,
    // v57 and v56 come from the track path lines.
    const std::vector<std::string> expected = {
        "name", "fnm", "v17", "v17Timeout", "v18", "targetFrame", "bIncBorder", "v29", "v29Str", "v55",
        "scrollStep", "fadingSteps", "itemOverDelay", "transTLO", "fixSB", "v62", "v21", "v57",
        "v56", "maxlev", "v22", "sepH", "bHlNL", "showA", "bVarWidth", "bShowDel", "scrDel", "v23",
        "levelOffset", "bord", "vertSpace", "sep", "v19", "bkv", "rev", "shs", "popu", "xOff",
        "yOff", "xSOff", "ySOff", "v20", "cntFrame", "menuFrame", "v24", "mout", "iconSize",
        "closeDelay", "tlmOrigBg", "tlmOrigCol", "boh", "adbg", "adbg2", "v25", "v52", "v60", "v11",
        "bord", "v10", "ppLeftPad", "v54", "v01", "tlmHlBg", "tlmHlCol", "borderCol", "menuPos",
        "menuHorizontal", "scrollHeight"};
    EXPECT_EQ(Properties(text), expected);
    for (const auto& line : Lines(text))
        if (line.rfind("m1.", 0) == 0) {
            // Each property has to be a complete statement on one line; a raw line break inside a
            // text would split it and fail here.
            EXPECT_EQ(line.back(), ';') << line;
        }
}

// Several rules limit or shift a number: fadingSteps is at least 2, vertSpace turns 0 into 1, v22
// is key 2640 minus 100, and v60 turns 100 into 0 but keeps 75. levelOffset takes only a leading
// number, so " -5px" gives -5, while "abc" and "alert(1)" give 0 and never reach the script as
// code.
TEST(DropdownConfig, ValueRules) {
    // Where two settings compete, the cases fix which one wins. With key 2788 on, shs is the
    // positive value of key 2772, here 4, even if key 2792 is on too; with only 2792 on, it is key
    // 2780 negated, here -3; with neither it is 0.
    struct Case {
        // A key without a value, such as "g 2704", sets an empty text, which is how the fallbacks
        // are reached: cntFrame then takes the text of key 2532. In the colour lists blank entries
        // are dropped and an empty string is put first, so the real colours start at index 1.
        const char* settings;
        const char* line;
    } const cases[] = {
        {"g 3144 0\n", "m1.fadingSteps=2;"},
        {"g 3144 1\n", "m1.fadingSteps=2;"},
        {"g 3144 5\n", "m1.fadingSteps=5;"},
        {"g 2640 100\n", "m1.v22=0;"},
        {"g 2640 101\n", "m1.v22=1;"},
        {"g 2640 102\n", "m1.v22=2;"},
        {"g 3044 1\ng 3048 0\n", "m1.bkv=-1;"},
        {"g 3044 1\ng 3048 15\n", "m1.bkv=15;"},
        {"g 3044 0\ng 3048 15\n", "m1.bkv=0;"},
        {"g 1920 100\n", "m1.v60 = 0;"},
        {"g 1920 75\n", "m1.v60 = 75;"},
        {"g 2676 1\ng 3208 40\n", "m1.v55=40;"},
        {"g 2676 0\ng 3208 40\n", "m1.v55=0;"},
        {"g 2652 1\ng 1652 1\n", "m1.v62=2;"},
        {"g 2652 1\ng 1652 0\n", "m1.v62=1;"},
        {"g 2652 0\ng 1652 1\n", "m1.v62=0;"},
        {"g 3140 30\ng 1912 200\n", "m1.bShowDel=0;"},
        {"g 3140 0\ng 1912 200\n", "m1.bShowDel=200;"},
        {"g 1940 0\n", "m1.vertSpace=1;"},
        {"g 1940 4\n", "m1.vertSpace=4;"},
        {"g 2788 1\ng 2772 4\ng 2776 gray\ng 2792 1\ng 2780 3\n", "m1.shc='gray';"},
        {"g 2788 1\ng 2772 4\ng 2792 1\ng 2780 3\n", "m1.shs=4;"},
        {"g 2788 0\ng 2792 1\ng 2780 3\ng 2784 yellow\n", "m1.shs=-3;"},
        {"g 2788 0\ng 2792 1\ng 2784 yellow\n", "m1.shc='yellow';"},
        {"g 2788 0\ng 2792 0\n", "m1.shs=0;"},
        {"g 1056 0\ng 816 red\n", "m1.tlmHlCol=\"blue\";"},
        {"g 1056 1\ng 816 red\n", "m1.tlmHlCol=\"red\";"},
        {"g 1056 1\ng 816\n", "m1.tlmHlCol=\"blue\";"},
        {"g 1060 0\ng 820 red\n", "m1.tlmHlBg=\"\";"},
        {"g 1060 1\ng 820 red\n", "m1.tlmHlBg=\"red\";"},
        {"g 1524 0\ng 1444 navy\n", "m1.tlmOrigBg=\"\";"},
        {"g 1524 1\ng 1444 navy\n", "m1.tlmOrigBg=\"navy\";"},
        {"g 1652 1\ng 2504 1\n", "m1.menuPos=1;"},
        {"g 1944 0\n", "m1.menuHorizontal=true;"},
        {"g 1944 1\n", "m1.menuHorizontal=false;"},
        {"g 2704\ng 2532 pop\n", "m1.cntFrame=\"pop\";"},
        {"g 2704 main\ng 2532 pop\n", "m1.cntFrame=\"main\";"},
        {"g 1996 1\ng 1652 1\ng 2700 top\ng 2532 pop\n", "m1.v24=\"top\";"},
        {"g 1996 1\ng 1652 0\ng 2700 top\ng 2532 pop\n", "m1.v24=\"pop\";"},
        {"g 1996 1\n", "m1.v20=true;"},
        {"g 1976 1\n", "m1.mout=true;"},
        {"g 1976 0\n", "m1.mout=false;"},
        {"g 1948 1\n", "m1.iconSize=8;"},
        {"g 1948 0\n", "m1.iconSize=16;"},
        {"g 2760 1\n", "m1.rev=1;"},
        {"g 3320 7\n", "m1.showA=1;"},
        {"g 3148 2\n", "m1.transTLO=1;"},
        {"g 3092 1\n", "m1.fixSB=1;"},
        {"g 1924 3\n", "m1.sep=1;"},
        {"g 1936 140\n", "m1.v23=140;"},
        {"g 1752 img/menu\n", "m1.v21=\"img/menu\";"},
        {"g 2988  ;red, ,#00ff00;\n", "m1.adbg=new Array(\"\",\"red\",\"#00ff00\");"},
        {"g 2992 a,b\n", "m1.adbg2=new Array(\"\",\"a\",\"b\");"},
        {"g 1716 20\n", "m1.levelOffset=20;"},
        {"g 1716  -5px\n", "m1.levelOffset=-5;"},
        {"g 1716\n", "m1.levelOffset=0;"},
        {"g 1716 abc\n", "m1.levelOffset=0;"},
        {"g 1716 alert(1)\n", "m1.levelOffset=0;"},
    };
    for (const auto& c : cases) EXPECT_TRUE(HasLine(Config(c.settings), c.line)) << c.settings << c.line;
}

TEST(DropdownConfig, OptionalLinesLeftOut) {
    struct Case {
        const char* settings;
        // Mostly just the start of a line, so the case fails whatever value is written after it.
        // In the last case "m1.shs=-" rules out the negative form while both shadow switches are
        // on.
        const char* absent;
    } const cases[] = {
        {"g 2984 0\n", "m1.popu="},
        {"g 2996 0\n", "m1.boh="},
        {"g 2988  ; , ;\n", "m1.adbg="},
        {"g 2992\n", "m1.adbg2="},
        {"g 1652 0\ng 2504 1\n", "m1.menuPos="},
        {"g 3216 1\ng 3304\n", "m1.v56="},
        {"g 3216 1\ng 3304\n", "m1.v57="},
        {"g 2788 1\ng 2792 1\n", "m1.shs=-"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Config(c.settings).find(c.absent), std::string::npos) << c.settings;
}

TEST(DropdownConfig, PathLines) {
    std::string text = Config("g 3216 1\ng 3304 <root>\n");
    // The script works out its folders in the browser by cutting the image's address twice. With
    // src x/y/z.gif, v21 becomes x/y and v57 becomes x; when no separator is left the result is
    // ".". The separator is chosen once, from whichever of backslash and slash comes last.
    const std::string trackLines =
        "var pth = document.getElementById('TrackPath_m1').src;\n"
        "if (pth.lastIndexOf(\"\\\\\")>pth.lastIndexOf(\"/\")) {sepCh = \"\\\\\";} else {sepCh = \"/\";}\n"
        "var pths = pth.lastIndexOf(sepCh);\n"
        "pth = (pths==-1)?'.':pth.substring(0,pths);\n"
        "m1.v21=pth;\n"
        "pths = pth.lastIndexOf(sepCh);\n"
        "pth = (pths==-1)?'.':pth.substring(0,pths);\n"
        "m1.v57=pth;\n"
        "m1.v56=\"<root>\";\n"
        "m1.maxlev=";
    EXPECT_NE(text.find("m1.v62=0;\n" + trackLines), std::string::npos) << text;
    // With a track path, v21 must not be written as a fixed text as well, or there would be two
    // assignments competing.
    EXPECT_EQ(text.find("m1.v21=\""), std::string::npos);
}

TEST(DropdownConfig, BitmapPopupMetricsFromTheSkin) {
    SkinFolders skin("PopupOpenHeight=6\r\nPopupLeftPadding=8\r\nPopupRightPadding=4\r\n");
    std::string with = Config(dropdown_test::kSkinMenu, Flags{1, true, true, true});
    // The same menu and skin as above with only the flags changed, which shows that the skin's 6,
    // 8 and 4 are used only on request; otherwise the values are 0, 5 and 2.
    std::string without = Config(dropdown_test::kSkinMenu, Flags{1, false, false, false});
    for (const char* line : {"m1.v25=true;", "m1.v52=true;", "m1.v11=true;", "m1.v10=6;",
                             "m1.ppLeftPad = 8;", "m1.v01=4;"})
        EXPECT_TRUE(HasLine(with, line)) << line;
    EXPECT_NE(with.find("m1.v11=true;\nm1.bord=0;\nm1.v10=6;\n"), std::string::npos);
    for (const char* line : {"m1.v25=false;", "m1.v52=false;", "m1.v11=false;", "m1.v10=0;",
                             "m1.ppLeftPad = 5;", "m1.v01=2;"})
        EXPECT_TRUE(HasLine(without, line)) << line;
    EXPECT_EQ(without.find("m1.bord=0;"), std::string::npos);
}

TEST(DropdownConfig, IconColumnOnlyWithLeftIcons) {
    // The "context" line sets a field of the project's context, not a numbered setting. The width
    // of 20 counts only when that field is on.
    EXPECT_TRUE(HasLine(Config("g 3104 20\ncontext leftIcons 1\n"), "m1.v54 = 20;"));
    EXPECT_TRUE(HasLine(Config("g 3104 20\ncontext leftIcons 0\n"), "m1.v54 = 0;"));
}

// The level count is written unchanged, neither capped at the top nor raised from 0.
TEST(DropdownConfig, LevelCountAsGiven) {
    EXPECT_TRUE(HasLine(Config("", Flags{9}), "m1.maxlev=9;"));
    EXPECT_TRUE(HasLine(Config("", Flags{0}), "m1.maxlev=0;"));
}

TEST(DropdownConfig, HostileTextsStayInTheirLiterals) {
    // Each text would end its literal or the script element if written as it stands.
    const std::string hostile = "a'b\\\"c</script><x>\\r\\nd";
    std::string description;
    for (int key : {812, 816, 820, 1444, 1752, 1960, 2532, 2700, 2704, 2776, 3304})
        description += "g " + std::to_string(key) + " " + hostile + "\n";
    // These switches are needed for the colours to be written at all: with key 1056 off, for
    // instance, tlmHlCol would be "blue" and the hostile text would go untested.
    description += "g 1056 1\ng 1060 1\ng 1524 1\ng 2788 1\ng 1848 we'ird.htm\n";
    // Two scripts are needed because key 3216 decides where the texts go: off, v21 is written as a
    // literal; on, v21 is computed and v56 carries the text of key 3304.
    std::string text = Config(description + "g 3216 0\n");
    std::string tracked = Config(description + "g 3216 1\n");
    EXPECT_EQ(text.find("</script"), std::string::npos);
    // Quotes and backslashes each gain a backslash, "</" becomes "<\/", and the line break is
    // written as the escapes \r\n, so the literal stays on one line.
    EXPECT_TRUE(HasLine(text, "m1.borderCol=\"a\\'b\\\\\\\"c<\\/script><x>\\r\\nd\";")) << text;
    EXPECT_TRUE(HasLine(text, "m1.fnm='we\\'ird_m1';"));

    // The script parses, and every text arrives unchanged.
    testsupport::TempFolder folder("dropdown-js");
    const std::pair<const std::string*, const char*> scripts[] = {{&text, "want"},
                                                                   {&tracked, "'x/y'"}};
    for (const auto& [script, v21] : scripts) {
        std::string check = "var document={getElementById:function(){return {src:'x/y/z.gif'};}};\n"
                            "var window={};\n" + *script +
                            "var want='a\\'b\\\\\"c</'+'script><x>\\r\\nd';\n"
                            "var got=[m1.tlmOrigCol,m1.tlmHlCol,m1.tlmHlBg,m1.tlmOrigBg,m1.borderCol,"
                            "m1.shc,m1.menuFrame,m1.cntFrame];\n"
                            "if (m1.v21 !== " + v21 + ") throw 'v21';\n"
                            "if (typeof pth!=='undefined' && m1.v56 !== want) throw 'v56';\n"
                            "for (var i=0;i<got.length;i++) if (got[i]!==want) throw 'text '+i;\n"
                            "if (m1.fnm !== \"we'ird_m1\") throw 'fnm';\n";
        testsupport::WriteFile(folder / "check.js", check);
        std::string command = "node " + (folder / "check.js").string() + " 2>&1";
        // A syntax error or any of the throws ends node with a non-zero status, so this one check
        // covers both parsing and values.
        EXPECT_EQ(std::system(command.c_str()), 0) << check;
    }
}
