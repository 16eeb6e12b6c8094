/*
 * Checks which elements of a menu tree count as open and which one is selected. The view state is
 * kept apart from the project: it holds a list of open ids and one selected id, and the functions
 * under test read the tree to update it. Results are compared as text that lists the open ids in
 * list order, followed by the selection, so the order in which ids are added matters too.
 */
#include <gtest/gtest.h>

#include <string>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;

// Ids: A1 B2 C3 -4 -5 D6 E7 -8 -9 -10
const char* const kOutline =
    "A\n"
    "  B\n"
    "    C\n"
    "    -\n"
    "  -\n"
    "D\n"
    "  E\n"
    "    -\n"
    "  -\n"
    "-\n";

class ProjectViewTest : public ::testing::Test {
protected:
    void SetUp() override { fixtures::BuildTree(project, kOutline); }
    // Replaces the whole view state and keeps the ids in the order given. Without a second
    // argument the selection becomes 0, meaning none.
    void SetOpen(std::initializer_list<int> ids, int selected = 0) {
        view.open.RemoveAll();
        for (int id : ids)
            view.open.AddTail(id);
        view.selected = selected;
    }
    CMenuProject project;
    CViewState view;
};

TEST_F(ProjectViewTest, HandleCollectionKeepsEachIdOnce) {
    CElementHandleCollection ids;
    // The repeats are ignored and the first place is kept, which leaves 3, 1, 2.
    for (int id : {3, 1, 3, 2, 1})
        ids.AddUnique(id);
    POSITION pos = nullptr;
    EXPECT_TRUE(ids.Find(2, pos));
    EXPECT_EQ(ids.GetAt(pos), 2);
    // A failed search also sets the position to null, so the one from the search before cannot be
    // used by mistake.
    EXPECT_FALSE(ids.Find(7, pos));
    EXPECT_EQ(pos, nullptr);
    // Removing an id that is not in the list does nothing. Removing 1 then leaves 3, 2.
    ids.Remove(7);
    ids.Remove(1);
    CViewState state;
    state.open = ids;
    state.selected = 3;
    // RemoveAll empties the open list and keeps the selection. The count of ids, still 2, shows
    // that the state held its own copy.
    state.RemoveAll();
    EXPECT_EQ(fixtures::DumpView(state), "open / sel 3");
    EXPECT_EQ(ids.GetCount(), 2);
    EXPECT_EQ(ids.GetHead(), 3);
    EXPECT_EQ(ids.GetTail(), 2);
}

// Select replaces the open list instead of adding to it, and lists the nearest ancestor first. An
// id that does not exist is still stored as the selection, with nothing open.
TEST_F(ProjectViewTest, SelectOpensThePath) {
    struct Case {
        int id;
        const char* view;
    };
    const Case cases[] = {
        {3, "open 2 1 / sel 3"},  // a leaf: its ancestors only
        {7, "open 7 6 / sel 7"},  // with children: itself too
        {-1, "open 1 -1 / sel 1"},  // the first top-level element, and the root marked open
        {10, "open / sel 10"},
        {99, "open / sel 99"},
        {0, "open / sel 0"},
    };
    for (const Case& c : cases) {
        // 6, 7 and 4 are open beforehand so that any id wrongly kept would show in the dump.
        SetOpen({6, 7, 4}, 5);
        Select(c.id, project, view, nullptr);
        EXPECT_EQ(fixtures::DumpView(view), c.view) << c.id;
        EXPECT_EQ(GetSelection(view), view.selected);
    }
}

TEST_F(ProjectViewTest, OpenClosesTheSiblingsSubtrees) {
    struct Case {
        std::initializer_list<int> before;
        int id;
        bool answer;
        const char* view;
    };
    // Opening D6 closes its sibling A1 together with B2 below it, so only 6 is left. A missing id
    // changes nothing.
    const Case cases[] = {
        {{2, 1}, 6, true, "open 6 / sel 0"},
        {{2, 1}, 2, true, "open 2 1 / sel 0"},      // already open
        {{2, 1}, 3, false, "open 2 1 / sel 0"},     // no children: only its siblings close
        {{2, 1}, 5, false, "open 1 / sel 0"},       // closes its open sibling B
        {{2, 1}, 99, false, "open 2 1 / sel 0"},
        {{}, -1, true, "open -1 / sel 0"},
    };
    for (const Case& c : cases) {
        SetOpen(c.before);
        EXPECT_EQ(Open(c.id, project.elements, view), c.answer) << c.id;
        EXPECT_EQ(fixtures::DumpView(view), c.view) << c.id;
        // Open ids stand between two spaces in the dump, the last one before the slash. The
        // selection ends the text with no space after it, so it cannot be taken for an open id.
        EXPECT_EQ(IsOpen(c.id, view), std::string(c.view).find(" " + std::to_string(c.id) + " ") !=
                                          std::string::npos)
            << c.id;
    }
}

TEST_F(ProjectViewTest, CloseChildrenFollowsOnlyOpenChildren) {
    SetOpen({7, 6, 2});
    EXPECT_TRUE(CloseChildren(-1, project.elements, view));
    EXPECT_EQ(fixtures::DumpView(view), "open 2 / sel 0");  // A is closed, so B is not reached

    // The starting element need not be open itself: 6 is closed, yet its open child 7 is closed.
    // The other branch is untouched.
    SetOpen({7, 2, 1});
    EXPECT_TRUE(CloseChildren(6, project.elements, view));
    EXPECT_EQ(fixtures::DumpView(view), "open 2 1 / sel 0");
    EXPECT_FALSE(CloseChildren(99, project.elements, view));
}

TEST_F(ProjectViewTest, OpenPathStopsBelowTheRoot) {
    // The path holds the ancestors only, so 3 itself is not opened.
    OpenPath(3, project.elements, view);
    EXPECT_EQ(fixtures::DumpView(view), "open 2 1 / sel 0");
    OpenPath(-1, project.elements, view);
    OpenPath(0, project.elements, view);
    EXPECT_EQ(fixtures::DumpView(view), "open 2 1 / sel 0");
}

TEST_F(ProjectViewTest, ResetSelectionPicksTheLastTopLevelPlaceholder) {
    struct Case {
        const char* outline;
        const char* view;
    };
    // Of the two top-level placeholders 1 and 4 in the second outline the last one wins. In the
    // third the only placeholder lies below A, so nothing is selected.
    const Case cases[] = {
        {kOutline, "open / sel 10"},
        {"-\nA\n  B\n-\n", "open / sel 4"},
        {"A\n  -\n", "open / sel 0"},
    };
    for (const Case& c : cases) {
        fixtures::BuildTree(project, c.outline);
        // Leaves an open element and an old selection behind, which the reset has to clear even
        // when it finds no placeholder.
        SetOpen({1}, 2);
        ResetSelection(project, view, nullptr);
        EXPECT_EQ(fixtures::DumpView(view), c.view) << c.outline;
    }
}

}  // namespace
