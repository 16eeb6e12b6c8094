// The whole tree menu of one menu: the order of its parts, the cleared
// dynamic update field, the script list and the files it leaves in the site.
#include <filesystem>
#include <sstream>
#include <string>

#include "generator/ItemArrays.h"
#include "generator/TopLevelBar.h"
#include "generator/TreeMenuScript.h"
#include "generator/TreeMenuWriter.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/treemenu_support.h"

using writers_test::Project;
using writers_test::Str;

namespace fs = std::filesystem;

// Runs WriteTreeMenu on one project and builds the expected page from a second, equal project by
// calling the part writers one by one. Only the pieces between those parts are spelled out as
// text, so a change inside a part writer does not break this test, but a changed order does.
TEST(TreeMenuWhole, PartsInOrderAndFilesInTheSite) {
    struct Case {
        const char* name;
        std::string settings;
        // When 3044 is set this ends with an opened div, which afterBar has to close. Its top is
        // -1px without setting 3048 and 12px when that is 12. The id carries the menu number, m3
        // after "g 2648 3".
        std::string beforeBar;  // between the settings block and the bar head
        std::string afterBar;   // between the bar tail and the sound elements
    } const cases[] = {
        {"plain", "", "", ""},
        {"synchronise link in the page, kept on top at the default margin",
         "g 2652 2\ng 2656 Where am I?\ng 3044 1\ng 2648 3\n",
         "<a href=\"javascript:void(0);\" onclick=\"synchronize(document.location); return false\">\n"
         "<span class=\"QBLR\">Where am I?</span></a>\n"
         "<div style=\"position:absolute;top:-1px\" id=\"menubar_m3\">\n",
         "</div>\n"},
        {"synchronising the content frame, kept on top 12 pixels down",
         "g 2652 2\ng 1652 1\ng 2532 main\ng 3044 1\ng 3048 12\ng 3112 click.wav\n",
         "<a href=\"javascript:void(0);\" onclick=\"synchronize(parent.frames['main'].location); "
         "return false\">\n"
         "<span class=\"QBLR\">Synchronize</span></a>\n"
         "<div style=\"position:absolute;top:12px\" id=\"menubar_m1\">\n",
         "</div>\n"},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder output("treemenu-out");
        fs::create_directories(output / "source");
        testsupport::WriteFile(output / "source" / "left.gif", "left icon");
        const std::string icon = (output / "source" / "left.gif").string();
        auto p = Project(c.settings + "g 1848 index.htm\ng 1868 1\ncontext leftIcons 1\ng 3328 0\n"
                         "folder F | link=f.htm | LeftIcon=" + icon + "\n  item X | link=x.htm\n");
        // The site folder is not created here, so the files checked below also show that the call
        // makes it.
        p->context.outputFolder = (output / "site").c_str();
        treemenu_test::Reports reports;
        // Starts with an entry, so that a script list which is replaced instead of extended would
        // be noticed.
        CString scripts = "other.js\r\n";
        std::ostringstream out;

        WriteTreeMenu(out, *p->root, p->context, p->settings, scripts);

        // The project set this field to 1, so the 0 can only come from the call. The second
        // project leaves it out for that reason.
        EXPECT_EQ(p->settings.Int(1868), 0) << c.name;
        EXPECT_EQ(Str(scripts), "other.js\r\ntree_dom.js\r\n") << c.name;

        // The pieces the other writers add, written from the same state.
        auto q = Project(c.settings + "g 1848 index.htm\ncontext leftIcons 1\ng 3328 0\n"
                         "folder F | link=f.htm | LeftIcon=" + icon + "\n  item X | link=x.htm\n");
        q->context.outputFolder = p->context.outputFolder;
        const CString menuName = q->MenuName();
        std::ostringstream settingsBlock, head, levels, tail, sounds;
        WriteTreeSettingsScript(q->context, q->settings, settingsBlock, *q->root);
        WriteTopLevelBarHead(head, q->settings, q->context, menuName);
        CString containerId;
        // Has to equal the number WriteTreeMenu starts from, or the ids in the two outputs differ.
        int counter = 5;
        WriteTreeLevel(q->context, q->settings, levels, *q->root, containerId, counter);
        WriteTopLevelBarTail(tail, q->settings, q->context, menuName);
        WriteSoundEmbeds(q->settings, q->context, sounds);
        // The sound elements come last, outside the positioned div.
        EXPECT_EQ(out.str(), settingsBlock.str() + c.beforeBar + head.str() + "<tr><td>" +
                                 levels.str() + "</td></tr>" + tail.str() + c.afterBar +
                                 sounds.str())
            << c.name;
        // Makes sure the compared levels hold the folder, as two empty outputs would be equal too.
        EXPECT_NE(levels.str().find("<div id=\"I0QBE5QBP\""), std::string::npos);

        // Copies: script, images, spacer and the listed user image.
        for (const char* name :
             {"tree_dom.js", "indexi0.gif", "indexi1.gif", "indexi4.gif", "empty.gif"})
            EXPECT_TRUE(fs::is_regular_file(output / "site" / name)) << c.name << ": " << name;
        // The icon gets a new name in the site, so it is looked up by its source path.
        const CString target = p->context.fileList.FindTarget(icon.c_str());
        // Stops the test here, because an empty name would make the next path the site folder
        // itself.
        ASSERT_FALSE(target.IsEmpty()) << c.name;
        EXPECT_EQ(testsupport::ReadFile(output / "site" / target.str()), "left icon") << c.name;
        EXPECT_FALSE(p->context.scriptCopyFailed) << c.name;
        reports.ExpectReported({}, true);
    }
}
