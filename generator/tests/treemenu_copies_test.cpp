// The copies a tree menu makes: the run-time script through the optimiser with
// the tree's defines, the tree images and the spacer, and the refused names.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/TreeMenuScript.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/treemenu_support.h"

using writers_test::Project;

namespace fs = std::filesystem;

namespace {

fs::path ProgramFolder() { return fs::path(GetAppFolder().str()); }

std::string Stock(const std::string& name) {
    return testsupport::ReadFile(ProgramFolder() / "graphics" / name);
}

// Restores the graphics folder in use at the end of a test.
class GraphicsOverride {
public:
    explicit GraphicsOverride(const fs::path& folder) { SetGraphicsFolderOverride(folder.c_str()); }
    ~GraphicsOverride() { SetGraphicsFolderOverride(CString()); }
};

}  // namespace

TEST(TreeMenuCopies, ScriptIsOptimisedWithTheTreeDefines) {
    struct Case {
        const char* settings;
        const char* script;
    } const cases[] = {
        {"g 2696 1\n", "tree();\nnoDynamicUpdate();\n"},
        {"g 2696 1\ng 1676 1\ng 3044 1\ng 3112 click.wav\n",
         "tree();\nkeepVisible();\nsounds();\nnoDynamicUpdate();\ncookies();\n"},
        // Optimising off keeps every tree block.
        {"g 2696 0\n",
         "tree();\nsynchronization();\ndynamicUpdate();\nnoDynamicUpdate();\nsingleFolder();\n"
         "cookies();\n"},
    };
    for (const auto& c : cases) {
        testsupport::TempFolder output("treemenu-out");
        auto p = Project(std::string(c.settings) + "g 1764 js\n");
        p->context.outputFolder = output.Path().c_str();
        p->settings.Text(1764) = (output / "js").c_str();
        treemenu_test::Reports reports;
        EXPECT_TRUE(CopyTreeScript(p->context, p->settings)) << c.settings;
        EXPECT_EQ(testsupport::ReadFile(output / "js" / "tree_dom.js"), c.script) << c.settings;
        EXPECT_FALSE(p->context.scriptCopyFailed);
        reports.ExpectReported({}, true);
    }
}

TEST(TreeMenuCopies, ScriptThatCannotBeWrittenIsReported) {
    testsupport::TempFolder output("treemenu-out");
    // The upload folder is a file, so neither the optimiser nor the plain copy
    // can put the script there.
    testsupport::WriteFile(output / "js", "not a folder");
    auto p = Project("");
    p->context.outputFolder = output.Path().c_str();
    p->settings.Text(1764) = (output / "js").c_str();
    treemenu_test::Reports reports;
    EXPECT_FALSE(CopyTreeScript(p->context, p->settings));
    EXPECT_TRUE(p->context.scriptCopyFailed);
    reports.ExpectReported({"Error: could not copy script file(s): tree_dom.js"}, true);
}

TEST(TreeMenuCopies, StockImagesUnderThePageName) {
    testsupport::TempFolder output("treemenu-out");
    auto p = Project("g 1848 index.htm\ng 2604\n");
    p->context.outputFolder = output.Path().c_str();
    treemenu_test::Reports reports;
    EXPECT_TRUE(CopyTreeImages(p->context, p->settings));
    EXPECT_EQ(testsupport::ReadFile(output / "indexi0.gif"), Stock("exp5.gif"));
    EXPECT_EQ(testsupport::ReadFile(output / "indexi1.gif"), Stock("col5.gif"));
    EXPECT_FALSE(fs::exists(output / "indexi2.gif"));  // no name, no copy
    EXPECT_EQ(testsupport::ReadFile(output / "indexi3.gif"), Stock("open3.gif"));
    EXPECT_EQ(testsupport::ReadFile(output / "indexi4.gif"), Stock("file4.gif"));
    EXPECT_EQ(testsupport::ReadFile(output / "empty.gif"), Stock("empty.gif"));
    EXPECT_FALSE(p->context.scriptCopyFailed);
    reports.ExpectReported({}, true);

    // A second run replaces the copies.
    testsupport::WriteFile(output / "indexi0.gif", "old");
    EXPECT_TRUE(CopyTreeImages(p->context, p->settings));
    EXPECT_EQ(testsupport::ReadFile(output / "indexi0.gif"), Stock("exp5.gif"));
}

TEST(TreeMenuCopies, NamesWithAFolderPartOnlyFromTheGraphicsFolders) {
    testsupport::TempFolder skin("treemenu-skin");
    fs::create_directories(skin / "graphics" / "sub");
    testsupport::WriteFile(skin / "graphics" / "own.gif", "own image");
    testsupport::WriteFile(skin / "secret.txt", "not an image of the menu");
    fs::create_symlink(skin / "secret.txt", skin / "graphics" / "sub" / "link.gif");
    GraphicsOverride override(skin / "graphics");

    const std::string stock = (ProgramFolder() / "graphics" / "col5.gif").string();
    const std::string own = (skin / "graphics" / "own.gif").string();
    const std::string escape = (skin / "graphics" / ".." / "secret.txt").string();
    const std::string outside = (skin / "secret.txt").string();
    const std::string link = (skin / "graphics" / "sub" / "link.gif").string();
    std::string backslashed = own;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');

    testsupport::TempFolder output("treemenu-out");
    auto p = Project("g 1848 t.htm\n");
    p->context.outputFolder = output.Path().c_str();
    p->settings.Text(2596) = stock.c_str();        // inside the program's graphics
    p->settings.Text(2600) = backslashed.c_str();  // inside the folder in use, "\" separated
    p->settings.Text(2604) = escape.c_str();       // ".." leads out of it
    p->settings.Text(2608) = link.c_str();         // a link that points out of it
    p->settings.Text(2612) = "missing.gif";        // plain name without a stock file
    treemenu_test::Reports reports;

    EXPECT_FALSE(CopyTreeImages(p->context, p->settings));
    EXPECT_EQ(testsupport::ReadFile(output / "ti0.gif"), Stock("col5.gif"));
    EXPECT_EQ(testsupport::ReadFile(output / "ti1.gif"), "own image");
    for (const char* refused : {"ti2.gif", "ti3.gif", "ti4.gif"})
        EXPECT_FALSE(fs::exists(output / refused)) << refused;
    EXPECT_EQ(testsupport::ReadFile(output / "empty.gif"), Stock("empty.gif"));
    EXPECT_TRUE(p->context.scriptCopyFailed);
    reports.ExpectReported({"Error: could not copy bimap file(s): " + escape + ", " + link +
                            ", missing.gif"},
                           true);

    // An outside file is refused in a silent run too, which shows nothing and
    // leaves the context's flag alone.
    auto quiet = Project("g 1848 t.htm\ncontext silent 1\n");
    quiet->context.outputFolder = output.Path().c_str();
    quiet->settings.Text(2596) = outside.c_str();
    treemenu_test::Reports silentReports;
    EXPECT_FALSE(CopyTreeImages(quiet->context, quiet->settings));
    EXPECT_FALSE(quiet->context.scriptCopyFailed);
    silentReports.ExpectReported({"Error: could not copy bimap file(s): " + outside}, false);
}
