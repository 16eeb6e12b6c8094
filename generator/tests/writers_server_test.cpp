// Head, tail and item-adding statements of dynamic menus per language.
#include <sstream>
#include <string>

#include "generator/ServerCode.h"
#include "generator/base/Utils.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;

namespace {

// Home stands before the first folder so that folder numbers and child positions differ: Products
// is the second child but the first folder. News has no children and shows that an empty top-level
// folder still gets its variable.
const char kTree[] =
    "item Home | link=index.htm | frame=main\n"
    "folder Products | link=p.htm\n"
    "  item A | link=a.htm\n"
    "  folder B | link=b.htm\n"
    "    item B1 | link=b1.htm\n"
    "  item C | link=c.htm\n"
    "folder News | link=n.htm\n";

// The first setting selects the language of the statements, the second is the menu's number, which
// appears as m2 or m3 in the results.
std::string Settings(int mode, int number) {
    return "g 2964 " + std::to_string(mode) + "\ng 2648 " + std::to_string(number) + "\n";
}

std::string Head(int mode, int number, bool wholePage = false) {
    auto p = Project(Settings(mode, number));
    std::ostringstream out;
    WriteServerHead(p->settings, out, wholePage);
    return out.str();
}

std::string Tail(int mode) {
    auto p = Project(Settings(mode, 1));
    std::ostringstream out;
    WriteServerTail(p->settings, out);
    return out.str();
}

// skip is the number of upper levels that are walked without being written, levels the depth at
// which the walk stops, with 0 and -1 meaning no limit. parent is the variable name from which the
// folders' names are built, and getTop fetches existing top-level menus instead of adding them.
std::string Code(int mode, int number, int skip, int levels, const char* parent, bool getTop) {
    auto p = Project(Settings(mode, number) + kTree);
    std::ostringstream out;
    WriteServerItemCode(out, p->settings, p->context, *p->root, p->MenuName(), skip, levels,
                        parent, getTop);
    return out.str();
}

// The stand-in library beside this program.
std::string Library(const char* name) {
    // Read from the scripts folder below the program's own folder, so the expected heads contain
    // whatever text is there now.
    return testsupport::ReadFile(std::string(Str(GetAppFolder())) + "/scripts/" + name);
}

const std::string kStart = "<script type=\"text/javascript\">\n<!--\n";
const std::string kEnd = "//-->\n</script>\n\n";
const std::string kScriptComments =
    "// --------------------------\n// Add items to the menu here\n// --------------------------\n\n";
const std::string kBasicComments =
    "' --------------------------\n' Add items to the menu here\n' --------------------------\n\n";
const std::string kSitemapComments =
    "// -----------------------------\n// Add items to the sitemap here\n"
    "// -----------------------------\n\n";

}  // namespace

TEST(WritersServer, HeadOfTheFirstMenu) {
    // With an empty library the heads below would match without proving that its text is written
    // at all.
    ASSERT_FALSE(Library("dynmenu.php").empty());
    struct Case {
        int mode;
        std::string head;
    } const cases[] = {
        {0, kStart},
        {1, kStart + "\n" + kScriptComments},
        {2, kStart + "<?php\n\n" + Library("dynmenu.php") + kScriptComments},
        {3, kStart + "<%\n\n" + Library("dynmenu.asp") + kBasicComments},
        {4, kStart + "<%!\n\n" + Library("dynmenu.jsp") + kSitemapComments},
        {5, kStart + "<%@ Page Language=\"VB\" %>\n<script runat=\"server\" language=\"VB\">\n\n" +
                Library("dynmenu.aspx") + "\n</script>\n<%\n" + kBasicComments},
        {6, kStart + "<cfscript>\n\n" + Library("dynmenu.cfm") + kSitemapComments},
    };
    // Number 0 gives the same head as number 1: both count as the first menu on a page.
    for (const auto& c : cases) {
        EXPECT_EQ(Head(c.mode, 1), c.head) << c.mode;
        EXPECT_EQ(Head(c.mode, 0), c.head) << c.mode;
    }
}

TEST(WritersServer, HeadOfALaterMenu) {
    struct Case {
        int mode;
        std::string head;
    } const cases[] = {
        {1, kStart + "\n" + kScriptComments},
        // PHP's library guards itself and comes with every menu.
        {2, kStart + "<?php\n\n" + Library("dynmenu.php") + kScriptComments},
        {3, kStart + "<%\n\n"},
        {4, kStart + "<%!\n\n"},
        {5, kStart + "<%\n"},
        {6, kStart + "<cfscript>\n\n"},
    };
    // For a later menu, modes 3 to 6 leave out the library and the comment block, since the first
    // menu's head has brought them. Mode 1 has no library and keeps its comments.
    for (const auto& c : cases) {
        EXPECT_EQ(Head(c.mode, 3), c.head) << c.mode;
        // A page the generator writes whole holds this menu alone: it needs the library.
        EXPECT_EQ(Head(c.mode, 3, true), Head(c.mode, 1)) << c.mode;
    }
}

TEST(WritersServer, Tails) {
    struct Case {
        int mode;
        std::string tail;
    } const cases[] = {
        {0, kEnd},
        {1, kEnd},
        {2, "?>\n\n" + kEnd},
        {3, "%>\n\n" + kEnd},
        {4, "%>\n\n<%=outCode%>\n\n" + kEnd},
        {5, "\nResponse.Write (outCode)\n%>\n\n" + kEnd},
        {6, "</cfscript>\n\n" + kEnd},
    };
    // Each tail closes the block its head has opened, such as <?php or <cfscript>, before it ends
    // the script. Modes 4 and 5 also have to print outCode: mode 4 needs an expression of its own
    // after the block, because a JSP declaration cannot write to the page, while mode 5 does it
    // inside the block.
    for (const auto& c : cases) EXPECT_EQ(Tail(c.mode), c.tail) << c.mode;
}

// Modes 1 and 2 leave out the menu name for menu 1, and mode 1 adds it from menu 2 on; modes 3, 5
// and 6 pass it even for menu 1. An item without a parent gets null in modes 1 to 4 and an empty
// string in modes 5 and 6.
TEST(WritersServer, FirstLevelStatementsPerMode) {
    struct Case {
        int mode;
        int number;
        const char* parent;
        std::string code;
    } const cases[] = {
        {1, 1, "e",
         "addMenuItem (\"Home\",\"index.htm\",\"main\",null,\"\");\n"
         "var e_1=addTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\");\n"
         "var e_2=addTopLevelMenu(\"News\",\"n.htm\",\"\",\"\");\n"},
        {1, 2, "m2e",
         "addMenuItem (\"Home\",\"index.htm\",\"main\",null,\"\",\"m2\");\n"
         "var m2e_1=addTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m2\");\n"
         "var m2e_2=addTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m2\");\n"},
        {2, 1, "$e",
         "SSAddMenuItem (\"Home\",\"index.htm\",\"main\",null,\"\");\n"
         "$e_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\");\n"
         "$e_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\");\n"},
        {3, 1, "e",
         "SSAddMenuItem \"Home\",\"index.htm\",\"main\",null,\"\",\"m1\" \n"
         "Dim e_1\ne_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m1\")\n"
         "Dim e_2\ne_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m1\")\n"},
        {4, 3, "m3e",
         "String m3e_1_i1=SSAddMenuItem (\"Home\",\"index.htm\",\"main\",null,\"\",\"m3\");\n"
         "String m3e_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m3\");\n"
         "String m3e_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m3\");\n"},
        {5, 1, "e",
         "Dim e_1_i1=SSAddMenuItem (\"Home\",\"index.htm\",\"main\",\"\",\"\",\"m1\")\n"
         "Dim e_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m1\")\n"
         "Dim e_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m1\")\n"},
        {6, 1, "e",
         "SSAddMenuItem (\"Home\",\"index.htm\",\"main\",\"\",\"\",\"m1\");\n"
         "e_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m1\");\n"
         "e_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m1\");\n"},
    };
    // Mode 3 calls without parentheses and splits Dim from the assignment, because VBScript allows
    // neither a statement call with several arguments in parentheses nor a value in Dim. Mode 4
    // stores even an item's result in a variable, as its head opens a JSP declaration block, where
    // a bare call is not allowed.
    for (const auto& c : cases)
        EXPECT_EQ(Code(c.mode, c.number, 0, 1, c.parent, false), c.code) << c.mode;
}

// In an item's variable, the number before "_i" is the one the next folder would get, and the
// number after it is the child's position. Below Products, A is m3e_1_1_i1; B then takes m3e_1_1,
// so C, the third child, becomes m3e_1_2_i3. The position keeps two items between the same folders
// apart.
TEST(WritersServer, LowerLevelsAfterTheTopLevel) {
    // The second pass: the top level is walked but not written again; its
    // variables are the parents below.
    EXPECT_EQ(Code(1, 1, 1, -1, "e", false),
              "addMenuItem (\"A\",\"a.htm\",\"\",e_1,\"\");\n"
              "var e_1_1=addSubMenu(\"B\",\"b.htm\",\"\",e_1,\"\");\n"
              "addMenuItem (\"B1\",\"b1.htm\",\"\",e_1_1,\"\");\n"
              "addMenuItem (\"C\",\"c.htm\",\"\",e_1,\"\");\n");
    // Item variables count folders (k) and every child (n).
    EXPECT_EQ(Code(4, 3, 1, 0, "m3e", false),
              "String m3e_1_1_i1=SSAddMenuItem (\"A\",\"a.htm\",\"\",m3e_1,\"\",\"m3\");\n"
              "String m3e_1_1=SSAddSubMenu(\"B\",\"b.htm\",\"\",m3e_1,\"\",\"m3\");\n"
              "String m3e_1_1_1_i1=SSAddMenuItem (\"B1\",\"b1.htm\",\"\",m3e_1_1,\"\",\"m3\");\n"
              "String m3e_1_2_i3=SSAddMenuItem (\"C\",\"c.htm\",\"\",m3e_1,\"\",\"m3\");\n");
    // No limit and no skip: everything in tree order.
    EXPECT_EQ(Code(6, 1, 0, 0, "e", false),
              "SSAddMenuItem (\"Home\",\"index.htm\",\"main\",\"\",\"\",\"m1\");\n"
              "e_1=SSAddTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\",\"m1\");\n"
              "SSAddMenuItem (\"A\",\"a.htm\",\"\",e_1,\"\",\"m1\");\n"
              "e_1_1=SSAddSubMenu(\"B\",\"b.htm\",\"\",e_1,\"\",\"m1\");\n"
              "SSAddMenuItem (\"B1\",\"b1.htm\",\"\",e_1_1,\"\",\"m1\");\n"
              "SSAddMenuItem (\"C\",\"c.htm\",\"\",e_1,\"\",\"m1\");\n"
              "e_2=SSAddTopLevelMenu(\"News\",\"n.htm\",\"\",\"\",\"m1\");\n");
    // Two levels from the top, then stop.
    EXPECT_EQ(Code(1, 1, 0, 2, "e", false),
              "addMenuItem (\"Home\",\"index.htm\",\"main\",null,\"\");\n"
              "var e_1=addTopLevelMenu(\"Products\",\"p.htm\",\"\",\"\");\n"
              "addMenuItem (\"A\",\"a.htm\",\"\",e_1,\"\");\n"
              "var e_1_1=addSubMenu(\"B\",\"b.htm\",\"\",e_1,\"\");\n"
              "addMenuItem (\"C\",\"c.htm\",\"\",e_1,\"\");\n"
              "var e_2=addTopLevelMenu(\"News\",\"n.htm\",\"\",\"\");\n");
}

TEST(WritersServer, TopLevelMenusFetched) {
    // Only folders are fetched, so Home writes nothing. The argument is the folder's number from
    // 1, not its position among the children: Products is 1 although it comes second.
    EXPECT_EQ(Code(1, 1, 0, 1, "e", true),
              "var e_1=getTopLevelMenu(1);\nvar e_2=getTopLevelMenu(2);\n");
    // A later menu passes its name as well, so that the lookup finds the folder of the right menu.
    EXPECT_EQ(Code(3, 2, 0, 1, "m2e", true),
              "Dim m2e_1\nm2e_1=SSGetTopLevelMenu(1,\"m2\")\n"
              "Dim m2e_2\nm2e_2=SSGetTopLevelMenu(2,\"m2\")\n");
}

TEST(WritersServer, VariableRoots) {
    struct Case {
        int mode;
        int number;
        const char* root;
    } const cases[] = {
        {1, 1, "e"}, {1, 0, "e"}, {2, 1, "$e"}, {2, 4, "$m4e"}, {3, 2, "m2e"}, {6, 12, "m12e"},
    };
    // Numbers 0 and 1 both give plain "e"; a higher number is built in, as in m12e, so the
    // variables of two menus on one page do not clash. PHP puts its dollar sign in front. The
    // temporary project lives until the call has returned its text.
    for (const auto& c : cases)
        EXPECT_EQ(Str(GetServerVariableRoot(Project(Settings(c.mode, c.number))->settings)), c.root);
}
