// Normalising, taking the options back and normalising again must give what
// one normalisation gives: a project file stores both forms and is read back
// through UpdateDerivedSettings.
#include <gtest/gtest.h>

#include <functional>

#include "document/ElementTree.h"
#include "document/tests/normalize_support.h"

namespace {

using normalize_test::Differences;
using normalize_test::Records;

void NewDocument(CMenuProject& project) {
    project.Reset();
    CMenuProject::UpdateDerivedSettings(project);
}

// What the document does for its sample menu, on a new document.
void Sample(CMenuProject& project) {
    NewDocument(project);
    ElementTree::Clear(project.elements);
    CMenuProject::UpdateDerivedSettings(project);
    ElementTree::AddSampleItems(project, nullptr, nullptr);
    ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
}

// A project whose options reach every step: tree menu, frames, folders with
// trailing separators, fixed object number, bitmap skin, full-width bar.
void EditedOptions(CMenuProject& project) {
    NewDocument(project);
    CMenuSettings& g = project.menuSettings;
    CProjectSettings& w = project.projectSettings;
    g.Orientation() = 1;
    g.Int(2760) = 1;
    g.MenuKind() = 1;
    g.Int(3328) = 4;
    // In the joined form: a looser text is rewritten once (see the steps test).
    g.Text(2740) = "Tahoma, Arial, Sans serif";
    g.Text(2748) = "Georgia";
    g.Int(2744) = 3;
    g.Int(2752) = 2;
    g.Text(2532) = "main";
    g.Text(2700) = "nav";
    w.Text(4) = "/srv/www/site//";
    g.Text(2548) = "/srv/www/site//";
    g.Text(1764) = "scripts\\";
    g.Text(1756) = "js";
    g.Int(1768) = 7;
    g.Int(2692) = 1;
    g.Int(2648) = 3;
    g.Int(2004) = 1;
    g.SkinName() = "Gray";
    g.Int(1928) = 1;
    g.Int(3140) = 100;
    g.Int(3144) = 0;
    g.Text(1612) = "purple";
    g.Text(1444) = "";
    g.Text(1440 + 4 * 9) = "";
    g.Int(2800) = 3;
    w.Int(320) = 0;
    w.List(384).RemoveAll();
    w.List(384).AddTail("home.htm");
}

struct Case {
    const char* name;
    std::function<void(CMenuProject&)> make;
};
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class NormalizeFixedPointTest : public ::testing::TestWithParam<Case> {};

TEST_P(NormalizeFixedPointTest, NormalizeUpdateNormalizeEqualsNormalize) {
    CMenuProject once;
    GetParam().make(once);
    CMenuProject::NormalizeSettings(once);

    CMenuProject thrice;
    GetParam().make(thrice);
    CMenuProject::NormalizeSettings(thrice);
    Records normalized(thrice);
    CMenuProject::UpdateDerivedSettings(thrice);
    CMenuProject::NormalizeSettings(thrice);

    EXPECT_EQ(Differences(Records(once), thrice), std::vector<std::string>{});
    EXPECT_EQ(Differences(normalized, thrice), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Projects, NormalizeFixedPointTest,
                         ::testing::Values(Case{"NewDocument", NewDocument}, Case{"Sample", Sample},
                                           Case{"EditedOptions", EditedOptions}),
                         [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

// A top-level border size of -1 comes from a file older than the top-level
// border options: the first UpdateDerivedSettings takes the pop-up border over,
// once, so the round trip differs from one normalisation in exactly those two
// fields and is stable from then on.
TEST(NormalizeFixedPointTest, OldBorderSizeIsRepairedOnce) {
    struct Row {
        int noTopLevelBorder;  // 'g' 1992
        int popupBorderSize;   // 'g' 1916
        const char* popupBorderColour;  // 'g' 1960
        const char* topLevelBorderColour;  // 'g' 3096
    };
    const Row rows[] = {
        {0, 2, "Black", ""},
        {0, 5, "#112233", "red"},
        {1, 4, "silver", "red"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("1992=") + std::to_string(row.noTopLevelBorder) + " 1960=" +
                     row.popupBorderColour);
        auto make = [&](CMenuProject& project) {
            NewDocument(project);
            project.menuSettings.Int(1992) = row.noTopLevelBorder;
            project.menuSettings.Int(1916) = row.popupBorderSize;
            project.menuSettings.Text(1960) = row.popupBorderColour;
            project.menuSettings.Text(3096) = row.topLevelBorderColour;
            project.menuSettings.Int(3100) = -1;
        };
        CMenuProject once;
        make(once);
        CMenuProject::NormalizeSettings(once);
        Records expected(once);
        expected.g.Int(3100) = row.noTopLevelBorder != 0 ? 0 : row.popupBorderSize;
        expected.g.Text(3096) = row.popupBorderColour;

        CMenuProject project;
        make(project);
        CMenuProject::NormalizeSettings(project);
        CMenuProject::UpdateDerivedSettings(project);
        CMenuProject::NormalizeSettings(project);
        EXPECT_NE(Differences(Records(once), project), std::vector<std::string>{});
        EXPECT_EQ(Differences(expected, project), std::vector<std::string>{});

        Records repaired(project);
        CMenuProject::UpdateDerivedSettings(project);
        CMenuProject::NormalizeSettings(project);
        EXPECT_EQ(Differences(repaired, project), std::vector<std::string>{});
    }
}

}  // namespace
