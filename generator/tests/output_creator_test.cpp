// The output creator: whole generations of the sample project into a folder
// (page, framesets, include types, dry run), the preview and its guard.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "document/MenuProject.h"
#include "generator/OutputCreator.h"
#include "testsupport/ScopedCodePage.h"
#include "generator/base/Utils.h"
#include "generator/tests/output_support.h"
#include "platform/win32/MessageBox.h"
#include "testsupport/TestSupport.h"

using outputtest::Contains;
using outputtest::ListFiles;
using outputtest::MakeSampleProject;
using outputtest::RecordingLog;
using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Turns CRLF into LF by erasing just the CR. The search resumes at the same index, which now holds
// the LF, so "a\r\nb" becomes "a\nb" and a CR without an LF behind it stays.
std::string Lf(std::string text) {
    for (size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at))
        text.erase(at, 1);
    return text;
}

// A temporary root of the test's own, so that what other test programs leave
// in the shared one for a moment does not count.
struct PrivateTemp {
    // Everything below the root's "QBTemp", folders included.
    std::vector<std::string> Leftovers() const {
        // Returns paths instead of a count, so that a failed comparison with an empty list prints
        // what was left behind. A missing "QBTemp" counts as nothing left; the error_code form of
        // exists reports a failed lookup without throwing.
        std::vector<std::string> entries;
        const std::filesystem::path qbtemp = std::filesystem::path(GetSystemTempFolder().str()) / "QBTemp";
        std::error_code error;
        if (!std::filesystem::exists(qbtemp, error)) return entries;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(qbtemp))
            entries.push_back(entry.path().string());
        return entries;
    }
    // The order of the two members matters: env takes its value from root.Path(), so root must be
    // built first. Destruction runs the other way round, and env is gone before the folder is.
    TempFolder root{"output-temp"};
    testsupport::ScopedEnv env{"TMPDIR", root.Path()};
};

// One sample project with an output folder and a log of its own. The constructor body runs after
// the members are built, so the project is filled when the folder already exists. Tests change
// settings through g() and then call Run.
struct Generation {
    Generation() { MakeSampleProject(project, folder.Path()); }
    // A reference into the project, so a value assigned through it is what the next Run or Preview
    // sees.
    CMenuSettings& g() { return project.menuSettings; }
    GenerateResult Run() { return OutputCreator::Generate(true, project); }
    // Line ends are reduced to LF here, which lets the expected texts be written with plain \n.
    // Tests that compare exact bytes, such as images, call ReadFile directly.
    std::string Read(const std::string& name) { return Lf(ReadFile(folder / name)); }

    TempFolder folder;
    CMenuProject project;
    RecordingLog log;
};

}  // namespace

TEST(OutputIncludeStatement, TextsAroundThePath) {
    // The field made is the expected return value: false for types 0, 7 and 8, which have no
    // statement.
    struct Case {
        int type;
        bool made;
        const char* text;
    } cases[] = {
        {0, false, ""},
        {1, true, "<?php include (\"./p.inc\") ?>\n"},
        {2, true, "<!--#include virtual=\"./p.inc\" -->\n"},
        {3, true, "<!--#include virtual=\"./p.inc\" -->\n"},
        {4, true, "<!--webbot bot=\"Include\" U-Include=\"./p.inc\" tag=\"body\"-->\n"},
        {5, true, "<cfinclude template=\"./p.inc\">\n"},
        {6, true, "<%@include file=\"./p.inc\" %>\n"},
        {7, false, ""},
        {8, false, ""},
    };
    for (const Case& c : cases) {
        // Starts with other text to show that the call replaces it. For a type without a statement
        // the result must be empty, not "old".
        CString text("old");
        EXPECT_EQ(OutputCreator::MakeIncludeStatement(c.type, "./p.inc", text), c.made) << c.type;
        EXPECT_EQ(std::string(text.GetString()), c.text) << c.type;
    }
    // Type 4 is the one wrapped here: "x" becomes an HTML page around "x", and the types 0, 1 and
    // 7 leave the text as it is.
    for (int type : {0, 1, 4, 7}) {
        CString text("x");
        OutputCreator::WrapInHtmlBody(type, text);
        EXPECT_EQ(std::string(text.GetString()), type == 4 ? "<html>\n<body>\nx\n</body></html>\n" : "x");
    }
}

TEST(OutputGenerate, SamplePageWithItsScriptsAndImages) {
    // Code page 65001 is UTF-8, and the charset=utf-8 expected in the page head follows from it.
    // It is set before the project is made and holds until the test ends.
    testsupport::ScopedCodePage utf8(65001);
    Generation run;
    ASSERT_EQ(run.Run(), GenerateResult::Done);
    const auto files = ListFiles(run.folder.Path());
    EXPECT_TRUE(Contains(files, "menu.htm"));
    EXPECT_TRUE(Contains(files, "menu_dom.js"));
    EXPECT_TRUE(Contains(files, "menu_m1_scr.js"));  // the separate configuration script
    EXPECT_TRUE(Contains(files, "menu_m1iad.gif"));   // a stock arrow under the menu's name
    const std::string page = run.Read("menu.htm");
    EXPECT_TRUE(Has(page, "src=\"./menu_m1_scr.js\"")) << page;
    // The head says which code page the texts are in (one line more than the
    // page of the Windows program, which left browsers to guess).
    EXPECT_EQ(page.rfind("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.1//EN\" "
                         "\"http://www.w3.org/TR/xhtml11/DTD/xhtml11.dtd\">\n"
                         "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n<head>\n"
                         "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\" />\n"
                         "<title></title>\n</head>\n<body>\n",
                         0),
              0u)
        << page;
    EXPECT_TRUE(Has(page, "m1tlm1")) << page;  // the sample's first top-level item
    // The tail is 16 characters long: 7 for each closing tag and 1 for each of the two line ends.
    EXPECT_EQ(page.substr(page.size() - 16), "</body>\n</html>\n");
    EXPECT_TRUE(run.log.Has("----------Generating----------"));
    EXPECT_TRUE(run.log.Has("Creating file: " + (run.folder / "menu.htm").string()));
    EXPECT_TRUE(run.log.Has("Generation completed. "));
}

TEST(OutputGenerate, IncludeTypes) {
    // A null statement marks the types that write the menu straight into the page. The other types
    // put it in the named include file and leave the page with a statement alone.
    struct Case {
        int type;
        const char* file;  // the include file, empty for none
        const char* statement;
    } cases[] = {
        {0, "", nullptr},
        {1, "body_menu.inc", "<?php include (\"./body_menu.inc\") ?>\n"},
        {2, "body_menu.inc", "<!--#include virtual=\"./body_menu.inc\" -->\n"},
        {3, "body_menu.inc", "<!--#include virtual=\"./body_menu.inc\" -->\n"},
        {4, "body_menu.html", "<!--webbot bot=\"Include\" U-Include=\"./body_menu.html\" tag=\"body\"-->\n"},
        {5, "body_menu.inc", "<cfinclude template=\"./body_menu.inc\">\n"},
        {6, "body_menu.inc", "<%@include file=\"./body_menu.inc\" %>\n"},
        {7, "", nullptr},
    };
    for (const Case& c : cases) {
        // A new project and folder for each type, so that an include file written for one type
        // cannot satisfy or spoil the check of the next.
        Generation run;
        run.g().Int(1768) = c.type;
        ASSERT_EQ(run.Run(), GenerateResult::Done) << c.type;
        const auto files = ListFiles(run.folder.Path());
        const std::string page = run.Read("menu.htm");
        if (c.statement) {
            ASSERT_TRUE(Contains(files, c.file)) << c.type;
            // Matching from the opening to the closing body tag proves that the statement is all
            // the body holds, with no second copy of the menu beside it.
            EXPECT_TRUE(Has(page, "<body>\n" + std::string(c.statement) + "</body>")) << page;
            const std::string include = run.Read(c.file);
            EXPECT_TRUE(Has(include, "m1tlm1")) << c.type;
            // rfind with position 0 can match only at the start, so this is a prefix test. Type 4
            // must have the HTML wrapper around its include file, and the others must not.
            EXPECT_EQ(include.rfind("<html>\n<body>\n", 0) == 0, c.type == 4);
        } else {
            EXPECT_TRUE(Has(page, "m1tlm1")) << c.type;  // inline
            EXPECT_FALSE(Contains(files, "body_menu.inc"));
        }
        // Type 7 keeps the menu's files in a folder of their own.
        EXPECT_EQ(Contains(files, "lzpmenu-menu/menu_dom.js"), c.type == 7) << c.type;
        // Together with the check before it, this demands the script in exactly one of the two
        // places: the subfolder for type 7, the output folder itself otherwise.
        EXPECT_EQ(Contains(files, "menu_dom.js"), c.type != 7) << c.type;
    }
}

// A later menu (object number 2) in a server language: a page written whole
// holds that menu alone, so it carries the language's library; an include
// file goes into a page that may hold the first menu and its library.
TEST(OutputGenerate, LaterServerMenuOnAPageOfItsOwnCarriesTheLibrary) {
    // Indexed by mode - 3, so mode 3 takes dynmenu.asp and mode 6 takes dynmenu.cfm. A change to
    // the range of the loop has to keep the list in step.
    const char* const libraries[] = {"dynmenu.asp", "dynmenu.jsp", "dynmenu.aspx", "dynmenu.cfm"};
    for (int mode = 3; mode <= 6; ++mode) {
        const std::string library =
            Lf(ReadFile(std::filesystem::path(GetAppFolder().str()) / "scripts" / libraries[mode - 3]));
        // An empty text is found in every string, so without this stop an unreadable library would
        // make the search below meaningless.
        ASSERT_FALSE(library.empty()) << libraries[mode - 3];
        // Types 0 and 7 write the menu into the page itself, and 6 stands for the types with an
        // include file. That choice decides below which file is read and whether the library is
        // expected in it.
        for (int includeType : {0, 7, 6}) {
            Generation run;
            run.g().Int(2692) = 2;  // a host asked for the number
            run.g().Int(2648) = 2;
            run.g().Int(2964) = mode;
            run.g().Int(1768) = includeType;
            ASSERT_EQ(run.Run(), GenerateResult::Done) << mode << " " << includeType;
            const std::string body = run.Read(includeType == 6 ? "body_menu.inc" : "menu.htm");
            // Shows that the object number took effect: the names carry m2 where the sample's
            // usual ones carry m1.
            EXPECT_TRUE(Has(body, "menubar_m2")) << mode << " " << includeType;
            EXPECT_EQ(Has(body, library), includeType != 6) << mode << " " << includeType;
        }
    }
}

TEST(OutputGenerate, TreeMenuAndBitmapSkinPages) {
    // Two independent generations share this test. The tree menu needs both the orientation and
    // the menu kind set, and is recognised by its own script, tree_dom.js.
    Generation tree;
    tree.g().Orientation() = 1;
    tree.g().MenuKind() = 1;
    ASSERT_EQ(tree.Run(), GenerateResult::Done);
    EXPECT_TRUE(Contains(ListFiles(tree.folder.Path()), "tree_dom.js"));
    EXPECT_TRUE(Has(tree.Read("menu.htm"), "tree_dom.js"));

    // The overrides do not belong to the Generation object, so they outlast it and have to be
    // cleared by hand with an empty CString.
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    SetGraphicsFolderOverride(LINTARO_FIXTURE_SKIN "/graphics");
    Generation skin;
    // The fixture's scheme file names the skin and sets its bitmap flag.
    ASSERT_TRUE(CMenuProject::ReadSchemeFile(true, LINTARO_FIXTURE_SKIN "/schemes/Fixture.qbs",
                                             skin.g(), skin.project.projectSettings));
    EXPECT_EQ(std::string(skin.g().SkinName().GetString()), "Fixture");
    EXPECT_EQ(skin.g().BitmapSchemeFlag(), 1);
    skin.g().Int(2660) = 0;  // HTML bar over the skin's images, no image plug-in
    // The result is kept and asserted after the overrides are cleared, because a failing ASSERT
    // returns from the test at once and would leave them set for the tests that follow.
    const GenerateResult result = skin.Run();
    SetSchemesFolderOverride(CString());
    SetGraphicsFolderOverride(CString());
    ASSERT_EQ(result, GenerateResult::Done) << ::testing::PrintToString(skin.log.texts);
    // The skin's drawn backgrounds, copied under the menu's names.
    const auto files = ListFiles(skin.folder.Path());
    // Compared byte for byte with the source image, so a copy of the wrong image under the right
    // name is noticed too.
    EXPECT_EQ(ReadFile(skin.folder / "menu_m1bg1.gif"),
              ReadFile(LINTARO_FIXTURE_SKIN "/graphics/fixture/tl_item.gif"));
    EXPECT_TRUE(Contains(files, "menu_m1bg5.gif"));
}

// A skin's images are copied from the graphics folder only: a name that
// climbs out of it, an absolute one and a link inside it that points out are
// neither copied nor read, and each is an error line, so the generation fails
// and writes no page.
TEST(OutputGenerate, SkinImagesOutsideTheGraphicsFolderAreNotCopied) {
    TempFolder place("hostile-skin");
    // The graphics folder lies two levels below the test's root, so "..\..\secret.gif" climbs from
    // graphics to site and from there to the root, where the file really exists. The refusal
    // therefore cannot be mistaken for a missing file.
    const std::filesystem::path graphics = place / "site" / "graphics";
    std::filesystem::create_directories(graphics / "fixture");
    std::filesystem::create_directories(place / "schemes");
    WriteFile(place / "secret.gif", "SECRET");
    std::filesystem::copy_file(LINTARO_FIXTURE_SKIN "/graphics/fixture/tl_close.gif", graphics / "fixture" / "close.gif");
    std::filesystem::create_symlink(place / "secret.gif", graphics / "link.gif");
    // Three entries lead out of the graphics folder, by a relative path, an absolute path and a
    // link. The fourth is an ordinary image inside it, there to show that its neighbours do not
    // stop it from being copied.
    WriteFile(place / "schemes" / "Hostile.qbb",
              "[BitmapSchemeFileSettings]\r\nPopupBitmaps=False\r\n[BitmapPaths]\r\n"
              "TopLevelOpen=..\\..\\secret.gif\r\nTopLevelItem=" + (place / "secret.gif").string() +
                  "\r\nTopLevelSeparator=link.gif\r\nTopLevelClose=fixture\\close.gif\r\n");
    SetSchemesFolderOverride((place / "schemes").c_str());
    SetGraphicsFolderOverride(graphics.c_str());
    Generation run;
    run.g().SkinName() = "Hostile";
    run.g().BitmapSchemeFlag() = 1;
    run.g().Int(2660) = 0;
    const GenerateResult result = run.Run();
    SetSchemesFolderOverride(CString());
    SetGraphicsFolderOverride(CString());
    EXPECT_EQ(result, GenerateResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(run.folder / "menu.htm"));
    // The content is compared, not the name, since a copied image gets a new name in the output
    // folder.
    for (const std::string& file : ListFiles(run.folder.Path()))
        EXPECT_NE(ReadFile(run.folder / file), "SECRET") << file;
    // The ordinary image still arrives under the menu's name, although the generation as a whole
    // fails.
    EXPECT_EQ(ReadFile(run.folder / "menu_m1bg3.gif"), ReadFile(graphics / "fixture" / "close.gif"));
    // The scheme file writes the first name with backslashes, while the log shows it with forward
    // slashes. The link is reported by its own name, not by the file it points to.
    for (const std::string& name : {std::string("../../secret.gif"), (place / "secret.gif").string(),
                                    std::string("link.gif")})
        EXPECT_TRUE(run.log.Has("Error: the skin's image \"" + name +
                                "\" lies outside the graphics folder; it is not used"))
            << name << ::testing::PrintToString(run.log.texts);
}

TEST(OutputGenerate, IncludeTypeWithoutStatementFails) {
    Generation run;
    // Type 8 has no include statement, as the table in OutputIncludeStatement shows. The failure
    // comes after the include file is written and before the page is, which is why one file is
    // expected and the other is not.
    run.g().Int(1768) = 8;
    EXPECT_EQ(run.Run(), GenerateResult::Failed);
    EXPECT_TRUE(std::filesystem::exists(run.folder / "body_menu.inc"));
    EXPECT_FALSE(std::filesystem::exists(run.folder / "menu.htm"));
    EXPECT_TRUE(run.log.HasPrefix("Internal Error has occured. Please contact us at"));
    EXPECT_TRUE(run.log.Has("Errors encountered"));
}

TEST(OutputGenerate, FramesetsInRowsAndColumns) {
    // The field content is the expected name of the second frame. The popup frame's name is taken
    // if it differs from the top frame's, ignoring case, and is not a reserved one like "_self".
    // If it equals the top frame's, the target is tried next, as with "body"; an empty or reserved
    // target such as "_top" gives "contentFrame". With "_self" the target "x" is passed over.
    struct Case {
        int orientation;
        const char* popupFrame;
        const char* topFrame;
        const char* target;
        const char* content;
        const char* layout;
    } cases[] = {
        {0, "main", "nav", "x", "main", "rows='80,*'"},
        {1, "main", "nav", "x", "main", "cols='200,*'"},
        {0, "NAV", "nav", "_top", "contentFrame", "rows='80,*'"},
        {0, "nav", "nav", "body", "body", "rows='80,*'"},
        {0, "nav", "nav", "", "contentFrame", "rows='80,*'"},
        {0, "_self", "nav", "x", "contentFrame", "rows='80,*'"},
    };
    for (const Case& c : cases) {
        Generation run;
        run.g().Int(1652) = 1;
        run.g().Int(1944) = c.orientation;
        run.g().Text(2532) = c.popupFrame;
        run.g().Text(2700) = c.topFrame;
        run.g().Text(2704) = c.target;
        ASSERT_EQ(run.Run(), GenerateResult::Done) << c.content;
        // Frame pages are named after the page and the frame: menu.htm with the frame "main" gives
        // menu_main.htm.
        const std::string content = std::string("menu_") + c.content + ".htm";
        EXPECT_EQ(run.Read("menu.htm"), std::string("<frameset ") + c.layout + ">\n" +
                                            "<frame name='nav' src='menu_nav.htm'>\n" +
                                            "<frame name='" + c.content + "' src='" + content +
                                            "'>\n</frameset>\n");
        // The content page is a bare skeleton for the author to fill, while the menu goes into the
        // page of the nav frame.
        EXPECT_EQ(run.Read(content), "<html>\n<body>\n</body>\n</html>\n");
        EXPECT_TRUE(Has(run.Read("menu_nav.htm"), "<body>\n"));
    }
}

TEST(OutputGenerate, ContentFramePageIsWrittenOnlyWhenMissing) {
    Generation run;
    run.g().Int(1652) = 1;
    run.g().Text(2532) = "main";
    run.g().Text(2700) = "nav";
    // Written before the run, under the very name that the generation would give its content page.
    WriteFile(run.folder / "menu_main.htm", "<p>the author's content</p>");
    SetQuietMode(true);
    GenerateResult result = run.Run();
    // Quiet mode is switched off before the ASSERT, which would otherwise leave it on for later
    // tests when it fails.
    SetQuietMode(false);
    ASSERT_EQ(result, GenerateResult::Done);
    EXPECT_EQ(ReadFile(run.folder / "menu_main.htm"), "<p>the author's content</p>");
    // The unchanged text alone does not show that the file was left out; the absent log line does.
    EXPECT_FALSE(run.log.Has("Creating file: " + (run.folder / "menu_main.htm").string()));
}

TEST(OutputGenerate, TemplatePageAndUndefinedInsertionPoint) {
    Generation run;
    const std::string text = "<html><head></head><body><h1>Site</h1></body></html>";
    run.g().Text(2708) = text.c_str();
    // The insertion point is a character offset into the template. Here it is 38, the length of
    // everything before the closing body tag, so the menu lands right behind the heading.
    run.g().Int(2716) = static_cast<int>(text.find("</body>"));
    ASSERT_EQ(run.Run(), GenerateResult::Done);
    const std::string page = run.Read("menu.htm");
    EXPECT_EQ(page.rfind("<html><head></head><body><h1>Site</h1><!--VELMORA-LZP-1-CODE-START-->", 0), 0u);
    // The rest of the template follows the end mark directly, so nothing of it is lost or doubled
    // at the insertion point.
    EXPECT_TRUE(Has(page, "<!--VELMORA-LZP-1-CODE-END--></body></html>")) << page;

    Generation unset;
    unset.g().Text(2708) = "<html><body></body></html>";
    // An offset of -1 means that no place was chosen. The generation stops with an error instead
    // of picking one, and no page appears.
    unset.g().Int(2716) = -1;
    EXPECT_EQ(unset.Run(), GenerateResult::Failed);
    EXPECT_FALSE(std::filesystem::exists(unset.folder / "menu.htm"));
    EXPECT_TRUE(unset.log.HasPrefix("Error: Insertion point for the menu is undefined."));
}

TEST(OutputGenerate, MissingOutputFolderFails) {
    Generation run;
    // The normalisation takes the project's output folder from the page's.
    run.project.projectSettings.Text(4) = "";
    // Both texts have to be empty. With the page's folder still set, the project's would be filled
    // from it and the run would not meet the missing folder.
    run.g().Text(2548) = "";
    EXPECT_EQ(run.Run(), GenerateResult::Failed);
    EXPECT_TRUE(run.log.Has(
        "Error: Output directory for menu files not specified. You can set this directory in the "
        "Options window (Output / Output directory for menu files)."));
    EXPECT_TRUE(run.log.Has("Errors encountered"));
}

TEST(OutputGenerate, MenuFilesThatCannotBeWrittenKeepTheOldPage) {
    struct Case {
        const char* what;
        const char* scriptFolder;  // under the output folder; "blocked" is a file
        const char* pageName;
        const char* error;  // the start of a logged line
    } cases[] = {
        {"script folder inside a file", "blocked/js", "menu.htm", "Error: could not create "},
        {"page name whose folder the script folder lacks", "js", "sub/menu.htm",
         "Error: could not create "},
        // Found only once the script's optimiser, still running while the
        // page's part is written, has ended.
        {"menu script whose name a folder holds", "js", "menu.htm", "Error: could not create "},
    };
    // The obstacles are laid out alike for every case: "blocked" is a file where a folder is
    // wanted, and js/menu_m1_scr.js is a folder where a file is wanted. The cases differ only in
    // the script folder and page name that run into them.
    for (const Case& c : cases) {
        Generation run;
        WriteFile(run.folder / "blocked", "a file");
        std::filesystem::create_directories(run.folder / "js" / "menu_m1_scr.js");
        std::filesystem::create_directories(run.folder / "sub");
        // Comes after the folder "sub" is made, since one case keeps its page in there.
        WriteFile(run.folder / c.pageName, "old page");
        run.g().Text(1764) = (run.folder / c.scriptFolder).c_str();
        run.g().Text(1848) = c.pageName;
        EXPECT_EQ(run.Run(), GenerateResult::Failed) << c.what;
        EXPECT_TRUE(run.log.HasPrefix(c.error)) << c.what;
        EXPECT_TRUE(run.log.Has("Errors encountered")) << c.what;
        // The old page must survive word for word, so a failure in the menu's files may not leave
        // a half-written or emptied page behind.
        EXPECT_EQ(run.Read(c.pageName), "old page") << c.what;
    }
}

TEST(OutputGenerate, DryRunWritesNothingAndLeavesNothingBehind) {
    // Run once with the menu inline and once with an include file, because the second way has one
    // more file that must not remain.
    for (int includeType : {0, 2}) {
        // Declared before the generation, so TMPDIR already points to the private root when the
        // run makes its temporary files.
        PrivateTemp temp;
        Generation run;
        run.g().Int(2540) = 1;
        run.g().Int(1768) = includeType;
        EXPECT_EQ(run.Run(), GenerateResult::DryRun);
        EXPECT_TRUE(ListFiles(run.folder.Path()).empty());
        // Folders count as leftovers too, so an empty one below "QBTemp" also fails the test.
        EXPECT_EQ(temp.Leftovers(), std::vector<std::string>());
        EXPECT_FALSE(run.log.HasPrefix("Creating file: "));
    }
}

TEST(OutputGenerate, DryRunFolderIsRemovedWhenTheGenerationFails) {
    PrivateTemp temp;
    Generation run;
    run.g().Int(2540) = 1;
    // This type fails late, when there is already something to clear away. A failure before the
    // first file would prove little about the removal.
    run.g().Int(1768) = 8;  // writes its include file, then fails
    EXPECT_EQ(run.Run(), GenerateResult::Failed);
    EXPECT_EQ(temp.Leftovers(), std::vector<std::string>());
    EXPECT_TRUE(ListFiles(run.folder.Path()).empty());
}

TEST(OutputPreview, ForcedValuesStayOutOfTheDocument) {
    Generation run;
    // The preview uses values of its own for these two settings: the menu inline and dynamic mode
    // 1. Starting from 2 and 4 makes it visible if one of them leaked into the document.
    run.g().Int(1768) = 2;
    run.g().Int(2964) = 4;
    OutputCreator::SetWorkSubfolder("preview-forced", true);
    OutputCreator::Preview(run.project);
    EXPECT_EQ(run.g().Int(1768), 2);
    EXPECT_EQ(run.g().Int(2964), 4);
    // The path is copied while this subfolder is current. After the switch at the end,
    // GetWorkFolder would name another folder and the last check would look in the wrong place.
    const std::filesystem::path work = std::string(GetWorkFolder().GetString());
    const std::string page = Lf(ReadFile(work / "index.htm"));
    // Inline, not an include statement, and built at run time (dynamic mode 1).
    EXPECT_TRUE(Has(page, "addTopLevelMenu(\"Sample folder 1\"")) << page;
    EXPECT_FALSE(Has(page, "#include"));
    EXPECT_FALSE(Has(page, "<?php"));
    EXPECT_TRUE(std::filesystem::exists(work / "menu_dom.js"));
    EXPECT_EQ(run.log.marks, 2);
    // Switching to another subfolder removes the one used until now, and it also puts back the
    // name that the other tests leave behind.
    OutputCreator::SetWorkSubfolder("preview", true);
    EXPECT_FALSE(std::filesystem::exists(work));
}

TEST(OutputPreview, ThrowingPreviewLeavesTheRecordsAndAllowsTheNext) {
    Generation run;
    // An image bar from the fixture skin: the program folder has no image
    // plug-in, so the writer throws.
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    SetGraphicsFolderOverride(LINTARO_FIXTURE_SKIN "/graphics");
    run.g().SkinName() = "Fixture";
    run.g().BitmapSchemeFlag() = 1;
    run.g().Int(2660) = 1;
    run.g().Int(1768) = 3;
    run.g().Int(2964) = 5;
    OutputCreator::SetWorkSubfolder("preview-throws", true);
    {
        // Limited to the throwing preview, so that the check sees its leftovers alone and the
        // second preview runs with the usual temporary folder again.
        PrivateTemp temp;
        EXPECT_THROW(OutputCreator::Preview(run.project), std::exception);
        EXPECT_EQ(temp.Leftovers(), std::vector<std::string>());  // the body's temporary file is gone
    }
    // The document's own values must be back even though the preview was left by an exception and
    // not by its normal end.
    EXPECT_EQ(run.g().Int(1768), 3);
    EXPECT_EQ(run.g().Int(2964), 5);

    run.g().Int(2660) = 0;  // no image bar: the next preview works
    // The same project is used again, so any state that the failed preview had left behind would
    // show up here.
    OutputCreator::Preview(run.project);
    const std::filesystem::path work = std::string(GetWorkFolder().GetString());
    EXPECT_TRUE(Has(Lf(ReadFile(work / "index.htm")), "addTopLevelMenu(\"Sample folder 1\""));
    SetSchemesFolderOverride(CString());
    SetGraphicsFolderOverride(CString());
    OutputCreator::SetWorkSubfolder("preview", true);
}

TEST(OutputPreview, PreviewFromAnotherThreadWaitsForTheRunningOne) {
    Generation run;
    OutputCreator::SetWorkSubfolder("preview-threads", true);
    // Atomic because one thread writes it while the other reads it.
    std::atomic<bool> done{false};
    // Declared outside the block so that it can be joined after the lock is released. Joining
    // inside would never return, since the thread waits for that same lock.
    std::thread other;
    {
        auto lock = OutputCreator::StateLock();
        other = std::thread([&] {
            OutputCreator::Preview(run.project);
            done = true;
        });
        // Gives the other thread time to reach the lock. On a slow machine it may not get that
        // far, in which case the check below still passes; the delay cannot cause a false failure.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_FALSE(done);  // held off by the running generation
    }
    other.join();
    EXPECT_TRUE(done);
    const std::filesystem::path work = std::string(GetWorkFolder().GetString());
    EXPECT_TRUE(std::filesystem::exists(work / "index.htm"));
    OutputCreator::SetWorkSubfolder("preview", true);
}

TEST(OutputAskedGenerate, RefusedIncludeFileKeepsTheOldPage) {
    // The test depends on a question being put to the user, which is what quiet mode leaves out,
    // so it is skipped there.
    if (IsQuietMode()) GTEST_SKIP() << "run by OutputQuestions.AskedOutsideQuietMode";
    Generation run;
    run.g().Int(1768) = 1;
    WriteFile(run.folder / "menu.htm", "old page");
    WriteFile(run.folder / "body_menu.inc", "old include");
    outputtest::ScriptedBoxes boxes;
    // Answers the one expected question, whether the existing include file may be replaced, with
    // No.
    boxes.answerer.Answer(IDNO);
    EXPECT_EQ(run.Run(), GenerateResult::Failed);
    EXPECT_EQ(ReadFile(run.folder / "menu.htm"), "old page");
    EXPECT_EQ(ReadFile(run.folder / "body_menu.inc"), "old include");
    // Exactly one box: the refusal ends the generation before the page, which also exists already,
    // could lead to a second question.
    ASSERT_EQ(boxes.answerer.Boxes().size(), 1u);
    EXPECT_TRUE(run.log.Has("Error: Could not create include file: " +
                            (run.folder / "body_menu.inc").string()));
}

TEST(OutputGenerate, WriterExceptionFailsTheGeneration) {
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    Generation run;
    run.g().SkinName() = "Fixture";
    run.g().BitmapSchemeFlag() = 1;
    run.g().Int(2660) = 1;  // an image bar; the program folder has no image plug-in
    // Created after the generation's own output folder, but before Run, so the temporary files of
    // the run fall under the private root.
    PrivateTemp temp;
    // Generate turns the writer's exception into a Failed result and logs its text, whereas
    // Preview lets the same exception through to its caller.
    EXPECT_EQ(run.Run(), GenerateResult::Failed);
    SetSchemesFolderOverride(CString());
    EXPECT_TRUE(run.log.Has("Glintwork initalization failed"));
    EXPECT_TRUE(run.log.Has("Errors encountered"));
    EXPECT_FALSE(std::filesystem::exists(run.folder / "menu.htm"));
    EXPECT_EQ(temp.Leftovers(), std::vector<std::string>());
}
