// The script part of a drop-down menu: inline and separate configuration, the
// optimiser and its fallback, track path, bitmap skins, preloads, item data.
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "document/ProjectSettings.h"
#include "generator/tests/dropdown_support.h"
#include "generator/DropDownWriter.h"
#include "generator/FeatureDefines.h"
#include "generator/ItemArrays.h"
#include "generator/ItemTemplates.h"
#include "generator/MenuConfiguration.h"
#include "generator/MenuTree.h"

using dropdown_test::Boxes;
using dropdown_test::FileNames;
using dropdown_test::ProgramFolder;
using dropdown_test::RecordingLog;
using dropdown_test::SkinFolders;
using dropdown_test::Str;
using writers_test::Project;

namespace {

// Top level: folder, item, folder. A two-space indent puts an entry inside the folder above it.
// Pop-up numbers count folders alone, so File is pop-up 1, Edit is pop-up 2 and Help has none.
// Tests rely on this shape: two folders in InlineScriptPart, three bar entries in
// ImageBarPreloadsEveryTopLevelEntry and one level below the bar in LevelCountAtMostNine.
const char kTree[] =
    "folder File\n"
    "  item Open | link=open.htm\n"
    "item Help | link=help.htm\n"
    "folder Edit\n"
    "  item Cut | link=cut.htm\n";

// What one run leaves behind. The project stays alive with the text because tests go on to read
// settings and context the run may have changed, and rebuild expected fragments from the same
// tree.
struct Written {
    std::unique_ptr<WritersProject> project;
    std::string page;
    CString scriptNames;
};

// Runs WriteMenuScript once on a described project. The page name index.htm goes in front of the
// description and gives the written files their stem, as in index_m1_scr.js. The caller keeps the
// output folder, so it can plant an old file there beforehand and read the results afterwards.
Written Write(const std::string& description, const testsupport::TempFolder& out,
          const CString& programFolder, bool copyScripts = true) {
    Written run;
    run.project = Project("g 1848 index.htm\n" + description);
    run.project->context.outputFolder = out.Path().c_str();
    CProjectSettings projectSettings;
    std::ostringstream page;
    WriteMenuScript(page, run.project->settings, projectSettings, run.project->context,
                    *run.project->root, programFolder, run.scriptNames, copyScripts);
    run.page = page.str();
    return run;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The tag is cut into "<"+"script" and "</"+"script>" because a literal closing tag inside an
// inline script would end that script early in an HTML parser. The "./" is the folder part, which
// SeparateScriptFile exchanges for its own.
const char kLoader[] =
    "document.write(\"<\"+\"script type='text/javascript' src='./menu_dom.js'></\"+\"script>\");\n";

}  // namespace

// With "g 2796 0" the configuration stands in the page itself; with 1, as in the next test, the
// page gets just a script element with a src. The order of the parts is checked piece by piece,
// from the opening lines to the closing tag.
TEST(DropdownWriter, InlineScriptPart) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 0\n" + kTree, out, program.Path());
    const std::string& page = run.page;
    // rfind with position 0 can match at index 0 alone, so this is a "starts with" test. The same
    // idiom is used for the other prefixes in these tests.
    ASSERT_EQ(page.rfind("<script type=\"text/javascript\">\n<!--\nvar ver='4.0.3D';\n", 0), 0u) << page;
    const std::string tail = std::string(kLoader) + "//-->\n</script>\n\n";
    // Without this stop a page shorter than the tail would make the unsigned subtraction below
    // wrap round, and substr would throw instead of giving a readable failure.
    ASSERT_GE(page.size(), tail.size());
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
    EXPECT_EQ(Str(run.scriptNames), "menu_dom.js\r\n");
    // Configuration, a line end, the attributes, the arrays, the path preamble.
    auto& s = run.project->settings;
    auto& ctx = run.project->context;
    // The expected pieces come from calling the part writers directly with the settings and
    // context of the finished run. The test therefore pins how the parts are ordered and joined,
    // and stays valid when the text inside a part changes.
    std::ostringstream attributes, arrays1, arrays2;
    WriteMenuAttributes(s, attributes, "m1");
    TreeDescription::ChildIterator children(*run.project->root);
    bool isFolder = false;
    std::vector<TreeDescription*> folders;
    // Next reports through isFolder what kind of entry it returned. The cast to TreeDescription is
    // valid only when that flag is set.
    while (FileDescription* child = children.Next(isFolder))
        if (isFolder) folders.push_back(static_cast<TreeDescription*>(child));
    // A hard stop, since the next two calls index folders[0] and folders[1].
    ASSERT_EQ(folders.size(), 2u);
    WritePopupArrays(arrays1, s, ctx, *folders[0], "m1", 1, CString());
    WritePopupArrays(arrays2, s, ctx, *folders[1], "m1", 2, CString());
    EXPECT_TRUE(Contains(page, "m1.scrollHeight=6;\n\n" + attributes.str() + arrays1.str() +
                                   arrays2.str() + "\nabsPath=\"\";\nif (m1.v19 && !m1.v20)\n{\n"))
        << page;
    EXPECT_TRUE(Contains(page, "m1.v02=m1.v23;\n"));
    std::ostringstream css;
    WriteTopLevelCss(css, s, false, false);
    // The style rules must follow the path assignment directly, and the loader must follow the
    // rules with nothing in between; joining the three strings into one search checks that
    // adjacency.
    EXPECT_TRUE(Contains(page, "m1.v02=m1.v23;\n" + css.str() + kLoader)) << page;
    // No preloads without bitmaps; the run-time script was copied.
    EXPECT_FALSE(Contains(page, "var stp="));
    EXPECT_EQ(testsupport::ReadFile(out / "menu_dom.js"), "runtime();\n");
    EXPECT_FALSE(std::filesystem::exists(out / "index_m1_scr.js"));
}

// "g 2648 3" numbers the menu, so both the object and the file name carry m3. "g 1756 js" changes
// the address written into the page, not the place on disk: the page says js/index_m3_scr.js while
// the file lies directly in the output folder.
TEST(DropdownWriter, SeparateScriptFile) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    Boxes boxes;
    Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 1\ng 2648 3\ng 1756 js\n" + kTree,
                    out, program.Path());
    EXPECT_EQ(run.page, "<script type=\"text/javascript\" src=\"js/index_m3_scr.js\"></script>\n\n");
    const std::string script = testsupport::ReadFile(out / "index_m3_scr.js");
    EXPECT_EQ(script.rfind("var ver='4.0.3D';\nvar m3=new Object;\n", 0), 0u);
    EXPECT_TRUE(Contains(script, "if(!window.lastm||window.lastm<3)lastm=3;\n"));
    std::string loader = kLoader;
    // Replaces one character, the dot, and keeps the slash: "./menu_dom.js" becomes
    // "js/menu_dom.js".
    loader.replace(loader.find("./"), 1, "js");
    ASSERT_GE(script.size(), loader.size());
    EXPECT_EQ(script.substr(script.size() - loader.size()), loader);
    EXPECT_FALSE(std::filesystem::exists(out / "index_m3_scr.js.tmp"));
    EXPECT_TRUE(boxes.All().empty());
    EXPECT_FALSE(run.project->context.scriptCopyFailed);
}

// The script written with the real optimiser serves as the reference, and each failing optimiser
// has to end with the same bytes. Two program folders are needed because the optimiser is looked
// up in the folder handed to the run.
TEST(DropdownWriter, SeparateScriptWithoutOptimiserStandsUnprocessed) {
    ProgramFolder withOptimiser(true);
    const std::string menu = std::string(writers_test::kPlainMenu) + "g 2796 1\n" + kTree;
    testsupport::TempFolder good("dropdown-out");
    Write(menu, good, withOptimiser.Path());
    // None at all, one that ends without reading its input, one that dies
    // while reading it: the script it was sent still stands.
    const char* const optimisers[] = {nullptr, "exit 3\n", "head -c 100 >/dev/null\nkill -9 $$\n"};
    // Six runs cover three optimisers with the silent flag off and on. For example i = 3 gives i /
    // 2 = 1, the script that exits with 3, and i % 2 = 1, silent.
    for (int i = 0; i < 6; ++i) {
        const char* const optimiser = optimisers[i / 2];
        const bool silent = i % 2 != 0;
        ProgramFolder program(false);
        if (optimiser != nullptr) program.SetOptimiser(optimiser);
        testsupport::TempFolder out("dropdown-out");
        // An older script is planted so that the comparison below also shows that the fallback
        // replaces it and does not merely leave a file standing.
        testsupport::WriteFile(out / "index_m1_scr.js", "old");
        Boxes boxes;
        RecordingLog log;
        Written run = Write(menu + "context silent " + (silent ? "1" : "0") + "\n", out,
                        program.Path());
        // The same configuration as the optimised one, which keeps every line here.
        EXPECT_EQ(testsupport::ReadFile(out / "index_m1_scr.js"),
                  testsupport::ReadFile(good / "index_m1_scr.js"));
        for (const std::string& name : FileNames(out.Path())) EXPECT_NE(name[0], '.') << name;  // no temporary file
        // The fallback is reported in the log whether or not the run is silent, and it neither
        // opens a message box nor counts as a failed script copy.
        EXPECT_TRUE(log.Has("Failed to optimize JavaScript file: " + (out / "index_m1_scr.js").string() +
                            "; the unprocessed script was used"));
        EXPECT_TRUE(boxes.All().empty());
        EXPECT_FALSE(run.project->context.scriptCopyFailed);
    }
}

TEST(DropdownWriter, UncreatableScriptFileIsLogged) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    // The script upload folder is a file, so nothing can be created in it.
    testsupport::WriteFile(out / "blocked", "");
    RecordingLog log;
    Boxes boxes;
    // The last argument switches off copying of the run-time script, so the single box expected
    // below can only be about the configuration script.
    Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 1\ng 1764 " +
                        (out / "blocked").string() + "\n",
                    out, program.Path(), false);
    const std::string path = (out / "blocked" / "index_m1_scr.js").string();
    EXPECT_TRUE(log.Has("Error: could not create " + path));
    EXPECT_TRUE(log.Has("Error: Failed to optimize JavaScript file: " + path));
    // The page is written as usual and still names the script that could not be created; the
    // failure shows in the log and the box.
    EXPECT_EQ(run.page, "<script type=\"text/javascript\" src=\"./index_m1_scr.js\"></script>\n\n");
    ASSERT_EQ(boxes.All().size(), 1u);
    EXPECT_EQ(boxes.All()[0].text, "Error: could not copy script file(s): index_m1_scr.js");
}

// The unprocessed script is the one the optimiser was sent, byte for byte,
// whether it fits one 64 KB window, spans several or ends on a window's edge;
// it replaces the old script as a save does, keeping its mode.
TEST(DropdownWriter, UnprocessedScriptIsWhatTheOptimiserWasSent) {
    // 64 << 10 is 65536 bytes. The library sizes further down are worked out from it.
    constexpr std::size_t kWindow = 64 << 10;
    // Dynamic mode streams the program folder's library into the script.
    const std::string menu = std::string(writers_test::kPlainMenu) + "g 2796 1\ng 2964 3\n" + kTree;
    ProgramFolder program(false);
    // The record lies in the program folder, outside the output folder. The shell's ">" truncates
    // it on each configuration run, so every size is compared with what that very run sent.
    const std::filesystem::path sent = std::filesystem::path(Str(program.Path())) / "sent.js";
    // Only the configuration script's run (from its pipe) records what it was
    // sent: the run for the menu library, at the same time, must not truncate it.
    program.SetOptimiser("[ \"$5\" = /dev/stdin ] && cat > '" + sent.string() + "'\nexit 3\n");
    // Makes text of an exact size in which each line names the offset it starts at: "f0();", then
    // "f6();", "f12();" and so on. As no two full lines are alike, a window that was lost,
    // repeated or swapped changes the text.
    auto library = [](std::size_t size) {
        std::string text;
        while (text.size() < size) text += "f" + std::to_string(text.size()) + "();\n";
        // The loop stops at or just past the size, so this cuts the last line short and the fill
        // character is not needed.
        text.resize(size, '\n');
        return text;
    };
    testsupport::WriteFile(sent.parent_path() / "scripts" / "dynmenu.js", "");
    // Measured with an empty library, so that a library of a chosen size yields a script of a
    // chosen size.
    std::size_t rest = 0;  // the script without its library
    {
        testsupport::TempFolder out("dropdown-out");
        Write(menu, out, program.Path());
        rest = testsupport::ReadFile(out / "index_m1_scr.js").size();
        // With the rest below one window, 3 * kWindow - rest cannot wrap and still leaves a
        // library of more than two windows.
        ASSERT_LT(rest, kWindow);
    }
    // The second size makes the whole script rest + (3 * 65536 - rest) = 196608 bytes, ending
    // exactly on a window's edge. The third is a library of 340025 bytes, which spans more than
    // five windows.
    for (const std::size_t size : {std::size_t(1000), 3 * kWindow - rest, 5 * kWindow + 12345}) {
        testsupport::WriteFile(sent.parent_path() / "scripts" / "dynmenu.js", library(size));
        testsupport::TempFolder out("dropdown-out");
        testsupport::WriteFile(out / "index_m1_scr.js", "old");
        // 0640 differs from the 0644 a newly created file gets under the common umask of 022, so a
        // replacement that forgot to carry the mode over would show.
        std::filesystem::permissions(out / "index_m1_scr.js", std::filesystem::perms(0640));
        RecordingLog log;
        Write(menu, out, program.Path());
        const std::string script = testsupport::ReadFile(out / "index_m1_scr.js");
        // The script has to grow by exactly the library's size, which rules out lost bytes and
        // converted line ends.
        EXPECT_EQ(script.size(), rest + size);
        // Compared inside EXPECT_TRUE, so a mismatch prints the library size and not two texts of
        // up to several hundred kilobytes.
        EXPECT_TRUE(script == testsupport::ReadFile(sent)) << size;
        EXPECT_EQ(std::filesystem::status(out / "index_m1_scr.js").permissions(), std::filesystem::perms(0640));
        EXPECT_TRUE(log.Has("Failed to optimize JavaScript file: " + (out / "index_m1_scr.js").string() +
                            "; the unprocessed script was used"));
        EXPECT_FALSE(log.Has("Error: could not create " + (out / "index_m1_scr.js").string()));
    }
}

// A script whose writing stops with an exception never becomes the script:
// the optimiser is stopped before it sees the end of its input.
TEST(DropdownWriter, ScriptLeftUnfinishedLeavesTheOldOne) {
    // Fails the page's closing tag, the last step before the script ends.
    class FailingPage : public std::stringbuf {
        // Returning fewer characters than asked makes the stream set badbit. The match needs the
        // closing tag to begin a write, so it depends on the page writer sending that tag as a
        // piece of its own.
        std::streamsize xsputn(const char* text, std::streamsize size) override {
            // The buffer handed in has a length and need not end with a null, so the string is
            // built from both.
            if (std::string(text, static_cast<std::size_t>(size)).rfind("</script>", 0) == 0) return 0;
            return std::stringbuf::xsputn(text, size);
        }
    };
    ProgramFolder program(true);
    // 200000 bytes is more than three windows of 65536, so the library is not something that fits
    // one buffer when the failure comes.
    testsupport::WriteFile(std::filesystem::path(Str(program.Path())) / "scripts" / "dynmenu.js",
                           std::string(200000, '\n'));
    testsupport::TempFolder out("dropdown-out");
    testsupport::WriteFile(out / "index_m1_scr.js", "old");
    // Built by hand because Write makes its own string stream, while this test has to pass in the
    // failing page.
    auto project = Project(std::string("g 1848 index.htm\n") + writers_test::kPlainMenu + "g 2796 1\ng 2964 3\n" +
                           kTree);
    project->context.outputFolder = out.Path().c_str();
    CProjectSettings projectSettings;
    FailingPage pageBuffer;
    std::ostream page(&pageBuffer);
    // Without this the stream would just turn bad in silence, WriteMenuScript would run to its end
    // and no exception would leave it.
    page.exceptions(std::ios::badbit);
    CString names;
    RecordingLog log;
    EXPECT_THROW(WriteMenuScript(page, project->settings, projectSettings, project->context, *project->root,
                                 program.Path(), names, false),
                 std::ios::failure);
    EXPECT_EQ(testsupport::ReadFile(out / "index_m1_scr.js"), "old");
    for (const std::string& name : FileNames(out.Path())) EXPECT_NE(name[0], '.') << name;  // no temporary file
    // Both optimiser messages, the fallback and the error, contain "JavaScript". Neither may
    // appear, because the run was broken off from outside and the optimiser did not fail.
    for (const std::string& line : log.lines) EXPECT_FALSE(Contains(line, "JavaScript")) << line;
}

TEST(DropdownWriter, LevelCountAtMostNine) {
    ProgramFolder program(true);
    std::string deep;
    // Twelve folders, one inside the other, indented by 0 to 22 spaces. The leaf below them has 24
    // spaces and so lies twelve levels under the bar, three more than the count may show.
    for (int level = 0; level < 12; ++level) deep += std::string(level * 2, ' ') + "folder L\n";
    deep += std::string(24, ' ') + "item Leaf\n";
    struct Case {
        std::string tree;
        // The count leaves out the bar itself: an empty menu gives 0, and a folder holding plain
        // items gives 1.
        const char* line;
    } const cases[] = {{deep, "m1.maxlev=9;\n"}, {kTree, "m1.maxlev=1;\n"}, {"", "m1.maxlev=0;\n"}};
    for (const auto& c : cases) {
        testsupport::TempFolder out("dropdown-out");
        Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 0\n" + c.tree, out,
                        program.Path());
        EXPECT_TRUE(Contains(run.page, c.line)) << c.line;
    }
}

TEST(DropdownWriter, TrackPathUsesTheImageFoundAtRunTime) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 0\ng 3216 1\ng 1752 img\n" + kTree,
                    out, program.Path());
    // The image comes before the script element, so it is already in the document when the script
    // runs. Its address uses the "g 1752" folder, while the file is copied to the output folder
    // itself.
    EXPECT_EQ(run.page.rfind("\n<img id=\"TrackPath_m1\" src=\"img/empty.gif\" width=\"1\" "
                             "height=\"1\" style=\"display:none\" alt=\"\" />\n"
                             "<script type=\"text/javascript\">\n",
                             0),
              0u);
    // The folder is not fixed in the text: the browser reads it from the newest menu object. With
    // lastm = 3 the address is window.m3.v21 followed by "/menu_dom.js".
    EXPECT_TRUE(Contains(run.page, "document.write(\"<\"+\"script type='text/javascript' "
                                   "src='\"+eval('window.m'+lastm).v21+\"/menu_dom.js'></\"+\"script>\");\n"));
    // The image the path is found from is copied.
    EXPECT_TRUE(std::filesystem::exists(out / "empty.gif"));
}

TEST(DropdownWriter, BitmapSkinTurnsTheMenuAndSetsThePopupWidth) {
    ProgramFolder program(true);
    SkinFolders skin("Orientation=Vertical\r\nPopupBitmaps=True\r\nPopupItemWidth=130\r\n"
                     "PopupOpenHeight=6\r\n");
    testsupport::TempFolder out("dropdown-out");
    // Generation method 0: the bar is HTML, the backgrounds are copied as they are.
    Written run = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 1944 0\ng 2660 0\n" + kTree,
                    out, program.Path());
    // The skin's values are written back into the project's settings, not just into the page:
    // Vertical becomes orientation 1, and the width 130 lands in setting 1936 and from there in
    // v23.
    EXPECT_EQ(run.project->settings.Orientation(), 1);
    EXPECT_EQ(run.project->settings.Int(1936), 130);
    for (const char* line : {"m1.menuHorizontal=false;\n", "m1.v23=130;\n", "m1.v25=true;\n",
                             "m1.v11=true;\n", "m1.v52=false;\n", "m1.v10=6;\n"})
        EXPECT_TRUE(Contains(run.page, line)) << line;
    // Pop-up background preloads name the copied GIFs.
    EXPECT_TRUE(Contains(run.page,
                         "var stp=\"<img id=\";\n"
                         "var stq=\" width='1' height='1' style='display:none' src='./index_m1\";\n"
                         "document.write(stp+\"'m1menubg4'\"+stq+\"bg4.gif'>\");\n"
                         "document.write(stp+\"'m1menubg5'\"+stq+\"bg5.gif'>\");\n"
                         "document.write(stp+\"'m1menubg6'\"+stq+\"bg6.gif'>\");\n"))
        << run.page;
    // One file for each of the seven paths in kPaths, four for the bar and then three for the
    // pop-ups. The preload strings above join to src='./index_m1bg4.gif' and so on, so their
    // numbers must agree with these names.
    for (int n = 0; n < 7; ++n)
        EXPECT_TRUE(std::filesystem::exists(out / ("index_m1bg" + std::to_string(n) + ".gif"))) << n;
}

// Each case starts from an orientation of 1 or from the setting it gives, then checks what the
// skin did to it. HORIZONTAL turns 1 into 0 whatever its case, and a skin without a PopupBitmaps
// line still has bitmap pop-ups.
TEST(DropdownWriter, SkinSettingsThatLeaveTheMenuAlone) {
    ProgramFolder program(true);
    struct Case {
        const char* qbb;
        const char* settings;
        int orientation;
        const char* popups;
    } const cases[] = {
        // "False" in any case turns bitmap pop-ups off; other orientation words are ignored.
        {"Orientation=Sideways\r\nPopupBitmaps=false\r\n", "g 1944 1\n", 1, "m1.v11=false;\n"},
        {"Orientation=HORIZONTAL\r\n", "g 1944 1\n", 0, "m1.v11=true;\n"},
        // No skin name: no bitmap skin at all, the orientation stays.
        {"Orientation=Horizontal\r\n", "g 1944 1\ng 2000\n", 1, "m1.v11=false;\n"},
    };
    for (const auto& c : cases) {
        SkinFolders skin(c.qbb);
        testsupport::TempFolder out("dropdown-out");
        // The case's own lines go last because a later line replaces an earlier one: the bare "g
        // 2000" has to clear the skin name that kSkinMenu has set.
        Written run = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 2660 0\n" + c.settings,
                        out, program.Path());
        EXPECT_EQ(run.project->settings.Orientation(), c.orientation) << c.qbb;
        EXPECT_TRUE(Contains(run.page, c.popups)) << c.qbb;
    }
}

TEST(DropdownWriter, FailedBackgroundCopyClearsBitmapBackgrounds) {
    ProgramFolder program(true);
    SkinFolders skin("PopupBitmaps=True\r\n");
    // Has to come after the skin is set up and before the run. A single missing image out of seven
    // is enough to turn v25 off for the whole menu.
    std::filesystem::remove(skin.Graphics() / "skin" / "close.gif");
    testsupport::TempFolder out("dropdown-out");
    Boxes boxes;
    Written run = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 2660 0\n" + kTree, out,
                    program.Path());
    EXPECT_TRUE(Contains(run.page, "m1.v25=false;\n"));
    std::ostringstream css;
    WriteTopLevelCss(css, run.project->settings, false, true);
    EXPECT_TRUE(Contains(run.page, css.str()));
    // Not reported.
    EXPECT_TRUE(boxes.All().empty());
}

TEST(DropdownWriter, ColourShiftedSkinPreloadsPngBackgrounds) {
    ProgramFolder program(true);
    SkinFolders skin("PopupBitmaps=True\r\n");
    testsupport::TempFolder out("dropdown-out");
    Written run = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 2660 0\ng 3000 40\n", out,
                    program.Path());
    // Generation method 0 still copies plain backgrounds.
    EXPECT_TRUE(Contains(run.page, "\"bg5.gif'>\");\n"));
    // A second folder, because both runs use the same file names: the GIFs copied by the first
    // would hide that the second copies none.
    testsupport::TempFolder shifted("dropdown-out");
    // An image bar with a colour shift: backgrounds come from elsewhere, as PNG.
    Written image = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 2660 1\ng 3000 40\n",
                      shifted, program.Path());
    EXPECT_TRUE(Contains(image.page, "document.write(stp+\"'m1menubg5'\"+stq+\"bg5.png'>\");\n"))
        << image.page;
    EXPECT_FALSE(std::filesystem::exists(shifted / "index_m1bg0.gif"));
}

TEST(DropdownWriter, ImageBarPreloadsEveryTopLevelEntry) {
    ProgramFolder program(true);
    SkinFolders skin("PopupBitmaps=False\r\nHoverType=Advanced\r\n");
    testsupport::TempFolder out("dropdown-out");
    Written run = Write(std::string(dropdown_test::kSkinMenu) + "g 2796 0\ng 2660 1\n" + kTree, out,
                    program.Path());
    // The expected text starts at the stq line and runs on without a gap, so it also proves that
    // no pop-up background is preloaded first when the skin switches pop-up bitmaps off.
    std::string expected = "var stq=\" width='1' height='1' style='display:none' src='./index_m1\";\n";
    for (const char* part : {"_bh", "_b", "_eh", "_e", "_slh", "_srh", "_s"})
        expected += std::string("document.write(stp+\"'m1") + part + "'\"+stq+\"" + part + ".png'>\");\n";
    // Help counts here although it has no pop-up: the numbers follow bar entries, not folders.
    // Entry 1 gives 'pre0m1tlm1' for _i1.png and 'pre1m1tlm1' for _i1h.png.
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        expected += "document.write(stp+\"'pre0m1tlm" + n + "'\"+stq+\"_i" + n + ".png'>\");\n";
        expected += "document.write(stp+\"'pre1m1tlm" + n + "'\"+stq+\"_i" + n + "h.png'>\");\n";
    }
    EXPECT_TRUE(Contains(run.page, expected)) << run.page;
    EXPECT_TRUE(Contains(run.page, "m1.v52=true;\n"));
}

// WriteSubMenuArrays is compared with a loop that numbers by hand. B gets 1 and D gets 2, while A
// and C use up no number.
TEST(DropdownWriter, SubMenuArraysNumberFoldersOnly) {
    auto p = Project("item A\nfolder B\n  item B1\nitem C\nfolder D\n  item D1\n");
    std::ostringstream walked, direct;
    WriteSubMenuArrays(walked, p->settings, p->context, *p->root, "m1");
    TreeDescription::ChildIterator children(*p->root);
    bool isFolder = false;
    int number = 0;
    while (FileDescription* child = children.Next(isFolder))
        if (isFolder)
            WritePopupArrays(direct, p->settings, p->context, *static_cast<TreeDescription*>(child),
                             "m1", ++number, CString());
    // Shows that the loop really met both folders; two empty texts would compare equal as well.
    EXPECT_EQ(number, 2);
    EXPECT_EQ(walked.str(), direct.str());
    EXPECT_TRUE(Contains(walked.str(), "m1mn2")) << walked.str();
}

TEST(DropdownWriter, DynamicModeCarriesTemplatesAndLibrary) {
    ProgramFolder program(true);
    SkinFolders skin("");
    struct Case {
        const char* settings;
        // Whether the page declares the m1mn array. It is left out only when settings 2660 and
        // 2004 are both 1; either one at 0 brings it back.
        bool itemArray;
    } const cases[] = {
        {"g 2660 0\ng 2004 1\n", true},
        {"g 2660 1\ng 2004 0\n", true},
        {"g 2660 1\ng 2004 1\n", false},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder out("dropdown-out");
        Written run = Write(std::string("g 2000 Skin\ng 2796 0\ng 2964 3\n") + c.settings + kTree, out,
                        program.Path());
        std::ostringstream templates;
        WriteItemTemplates(templates, run.project->settings, run.project->context, "m1");
        // One unbroken text fixes the order: templates, the array if there is one, the library
        // from the program folder, then the path preamble. The per-folder arrays such as m1mn1
        // must be absent in this mode.
        const std::string expected =
            templates.str() + (c.itemArray ? "m1mn = new Array ();\n" : "") + "library();\nabsPath=";
        EXPECT_TRUE(Contains(run.page, expected)) << c.settings << run.page;
        EXPECT_FALSE(Contains(run.page, "m1mn1")) << c.settings;
    }
}

// Two menus with object numbers 1 and 2 write into one folder. Their own files differ by the
// number in the name, while menu_dom.js and empty.gif are shared and appear once.
TEST(DropdownWriter, MenusSharingAFolder) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    CString names;
    for (int object : {1, 2}) {
        Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 1\ng 1944 1\ng 2648 " +
                            std::to_string(object) + "\n" + kTree,
                        out, program.Path());
        names += run.scriptNames;
    }
    // FileNames sorts its result, so the expected list has to be in the same order.
    EXPECT_EQ(FileNames(out.Path()),
              (std::vector<std::string>{"empty.gif", "index_m1_scr.js", "index_m1ia.gif",
                                        "index_m1iad.gif", "index_m1sdown.gif", "index_m1sup.gif",
                                        "index_m2_scr.js", "index_m2ia.gif", "index_m2iad.gif",
                                        "index_m2sdown.gif", "index_m2sup.gif", "menu_dom.js"}));
    EXPECT_TRUE(Contains(testsupport::ReadFile(out / "index_m2_scr.js"), "var m2=new Object;\n"));
    // The lists are simply joined: the shared script is named once per menu although one file lies
    // on disk.
    EXPECT_EQ(Str(names), "menu_dom.js\r\nmenu_dom.js\r\n");
}

TEST(DropdownWriter, CopyScriptsFlagLeavesTheRuntimeScript) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    // Even with copying switched off the run-time script is reported in scriptNames, so that list
    // says what the page needs and not what was written.
    Written run = Write(std::string(writers_test::kPlainMenu) + "g 2796 0\n", out, program.Path(), false);
    EXPECT_FALSE(std::filesystem::exists(out / "menu_dom.js"));
    EXPECT_EQ(Str(run.scriptNames), "menu_dom.js\r\n");
}
