// A program folder without the script optimiser: the tree script still reaches
// the site unprocessed, which works, so the copy counts as done.
#include <filesystem>

#include "generator/TreeMenuScript.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/treemenu_support.h"

using writers_test::Project;

namespace {

std::string StockScript() {
    return testsupport::ReadFile(std::filesystem::path(GetAppFolder().str()) / "scripts" / "tree_dom.js");
}

}  // namespace

TEST(TreeMenuFallback, UnprocessedScriptIsCopiedAndNoErrorReported) {
    ASSERT_FALSE(std::filesystem::exists(std::filesystem::path(GetAppFolder().str()) / "extensions"));
    for (bool silent : {false, true}) {
        testsupport::TempFolder output("treemenu-out");
        auto p = Project(silent ? "context silent 1\n" : "");
        p->context.outputFolder = (output / "site").c_str();
        treemenu_test::Reports reports;

        EXPECT_TRUE(CopyTreeScript(p->context, p->settings));

        EXPECT_EQ(testsupport::ReadFile(output / "site" / "tree_dom.js"), StockScript());
        EXPECT_FALSE(p->context.scriptCopyFailed);
        reports.ExpectReported({}, !silent);
    }
}
