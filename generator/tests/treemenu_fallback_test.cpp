// A program folder without the script optimiser: the tree script still reaches
// the site unprocessed, and the copy counts as failed.
#include <filesystem>

#include "generator/TreeMenuScript.h"
#include "testsupport/TestSupport.h"
#include "treemenu_support.h"

using writers_test::Project;

namespace {

std::string StockScript() {
    return testsupport::ReadFile(std::filesystem::path(GetAppFolder().str()) / "scripts" / "tree_dom.js");
}

}  // namespace

TEST(TreeMenuFallback, UnprocessedScriptIsCopiedAndTheFailureReported) {
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(GetAppFolder().str()) / "extensions"));
    for (bool silent : {false, true}) {
        testsupport::TempFolder output("treemenu-out");
        auto p = Project(silent ? "context silent 1\n" : "");
        p->context.outputFolder = (output / "site").c_str();
        treemenu_test::Reports reports;

        EXPECT_FALSE(CopyTreeScript(p->context, p->settings));

        EXPECT_EQ(testsupport::ReadFile(output / "site" / "tree_dom.js"), StockScript());
        // The flag and the box belong to runs that are not silent.
        EXPECT_EQ(p->context.scriptCopyFailed, !silent);
        reports.ExpectReported({"Error: could not copy script file(s): tree_dom.js"}, !silent);
    }
}
