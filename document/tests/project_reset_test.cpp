/*
 * Compares a newly constructed project with one that has been reset. The main test changes
 * settings, areas, elements and history, calls Reset, and expects default settings, a lone root
 * and an empty history.
 */
#include <gtest/gtest.h>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;

// Copies the list into a vector, so that a comparison covers both entries and order.
std::vector<CString> Entries(const StrList& list) {
    std::vector<CString> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos));
    return out;
}

// Before Reset there isn't even a root and lastElementId is 1, whereas Reset creates the root and
// sets it to 0.
TEST(ProjectResetTest, ConstructionLeavesTheTreeRootless) {
    CMenuProject project;
    EXPECT_EQ(project.lastElementId, 1);
    EXPECT_EQ(project.elements.GetCount(), 0);
    EXPECT_TRUE(project.undoManager.IsEnabled());
    EXPECT_TRUE(project.undoManager.GetRecords().empty());
    EXPECT_EQ(project.areas.GetCount(), 0);
}

TEST(ProjectResetTest, ResetGivesTheNewDocumentState) {
    fixtures::UseUndoSize(nullptr);
    const CMenuSettings menuDefaults;
    CMenuProject project;
    fixtures::BuildTree(project, "a\n  b\n");
    SetElementText(true, 1, "x", project, nullptr);
    project.lastElementId = 30;
    project.areas.SetAt(4, CAreaInfo());
    // For any integer x, 1 - x differs from x, so this can't happen to equal the default.
    project.menuSettings.Orientation() = 1 - menuDefaults.Orientation();
    project.menuSettings.Text(1848) = "page.htm";
    project.menuSettings.Text(2532) = "left";
    project.menuSettings.Text(2700) = "top";
    project.menuSettings.Text(2704) = "main";
    project.menuSettings.List(1724).AddTail("start.htm");
    project.projectSettings.Int(120) = 7;
    project.projectSettings.List(384).RemoveAll();

    project.Reset();

    EXPECT_EQ(project.menuSettings.Orientation(), menuDefaults.Orientation());
    EXPECT_EQ(project.menuSettings.Text(1848), "menu.htm");
    EXPECT_EQ(project.menuSettings.Int(1720), 2);
    for (int key : {2532, 2700, 2704})
        EXPECT_TRUE(project.menuSettings.Text(key).IsEmpty()) << key;
    EXPECT_EQ(project.projectSettings.Int(120), 0);
    // Two empty lists would compare equal and prove nothing, so the default must have entries.
    ASSERT_FALSE(menuDefaults.List(1724).IsEmpty());
    EXPECT_EQ(Entries(project.menuSettings.List(1724)), Entries(menuDefaults.List(1724)));
    EXPECT_EQ(Entries(project.projectSettings.List(384)), Entries(menuDefaults.List(1724)));
    EXPECT_EQ(project.areas.GetCount(), 0);
    EXPECT_TRUE(project.undoManager.GetRecords().empty());

    EXPECT_EQ(project.elements.GetCount(), 1);
    EXPECT_EQ(fixtures::DumpIds(project), "");
    EXPECT_EQ(project.lastElementId, 0);
    // Ids start again from 1, although lastElementId was 30 before the reset.
    EXPECT_EQ(InsertEmptyElement(true, 0, kRootId, -1, project, nullptr), 1);
}

}  // namespace
