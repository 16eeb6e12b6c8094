// Trees as deep as readers accept, and far deeper: no walk may use the stack
// per level.
#include <gtest/gtest.h>

#include <string>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;

// A chain of `depth` items below the root: 1 holds 2, 2 holds 3, and so on.
void BuildChain(CMenuProject& project, int depth) {
    project.Reset();
    for (int id = 1; id <= depth; ++id) {
        CElementInfo element;
        element.id = id;
        element.parent = id == 1 ? kRootId : id - 1;
        element.data.text = ("L" + std::to_string(id)).c_str();
        if (id < depth)
            element.children.AddTail(id + 1);
        project.elements.SetAt(id, element);
    }
    CElementInfo* root = nullptr;
    GetElement(kRootId, project.elements, root);
    root->children.AddTail(1);
    project.lastElementId = depth;
}

bool IsId(void* context, int id, const CElementDict&) { return id == *static_cast<int*>(context); }

TEST(ProjectDeepTreeTest, EditsAndViewAtTheReadersLimit) {
    fixtures::UseUndoSize(nullptr);
    const int depth = kMaxDepth;
    CMenuProject project;
    BuildChain(project, depth);
    fixtures::RecordingSink sink;

    AddPlaceholders(kRootId, project, &sink);
    // One placeholder per chain element and one for the top level, deepest first.
    EXPECT_EQ(project.elements.GetCount(), 1 + 2 * depth + 1);
    EXPECT_EQ(GetParent(depth + 1, project.elements), depth);
    EXPECT_EQ(GetParent(2 * depth + 1, project.elements), kRootId);
    EXPECT_EQ(GetPosition(depth + 2, project.elements), 1);
    EXPECT_EQ(project.undoManager.GetRecords().size(), 200u);  // trimmed to the limit

    EXPECT_TRUE(IsDescendant(depth, 1, project.elements));
    int wanted = depth + 1;
    EXPECT_EQ(FindFirst(project.elements, kRootId, &wanted, IsId), wanted);

    CViewState view;
    Select(depth, project, view, nullptr);
    EXPECT_EQ(view.open.GetCount(), depth);  // the element itself (it has a placeholder) and its ancestors
    EXPECT_TRUE(CloseChildren(kRootId, project.elements, view));
    EXPECT_TRUE(view.open.IsEmpty());

    // The empty caption sorts first on every level of the chain.
    SortSubtree(kRootId, project);
    EXPECT_EQ(GetChild(depth - 1, 0, project.elements), depth + 2);
    EXPECT_EQ(GetChild(depth - 1, 1, project.elements), depth);
    EXPECT_EQ(GetChild(kRootId, 1, project.elements), 1);

    EXPECT_TRUE(MoveElement(true, depth, kRootId, 0, project, &sink));
    EXPECT_TRUE(MoveElement(true, depth, depth - 1, -1, project, &sink));
    EXPECT_FALSE(MoveElement(true, 1, depth, 0, project, &sink));

    sink.lines.clear();
    EXPECT_TRUE(RemoveElement(true, 1, project, &sink));
    EXPECT_EQ(sink.lines.size(), static_cast<size_t>(2 * depth));
    // Children first, each level from its front: the first to go is element 1's placeholder.
    EXPECT_EQ(sink.lines.front(), "removed " + std::to_string(2 * depth) + " from 1:0");
    EXPECT_EQ(sink.lines.back(), "removed 1 from -1:1");
    EXPECT_EQ(fixtures::DumpIds(project), "-" + std::to_string(2 * depth + 1));
}

TEST(ProjectDeepTreeTest, FarDeeperTreesDoNotExhaustTheStack) {
    const int depth = 100000;
    CMenuProject project;
    BuildChain(project, depth);
    project.undoManager.Enable(false);

    AddPlaceholders(kRootId, project, nullptr);
    EXPECT_EQ(project.elements.GetCount(), 1 + 2 * depth + 1);
    int missing = -5;
    EXPECT_EQ(FindFirst(project.elements, kRootId, &missing, IsId), 0);
    EXPECT_TRUE(IsDescendant(depth, 1, project.elements));
    SortSubtree(kRootId, project);

    // The open list is a plain list, so the view walks stay on a shorter chain.
    CViewState view;
    view.open.AddTail(1);
    view.open.AddTail(2);
    view.open.AddTail(3);
    EXPECT_TRUE(CloseChildren(kRootId, project.elements, view));
    EXPECT_TRUE(view.open.IsEmpty());

    EXPECT_TRUE(RemoveElement(true, 1, project, nullptr));
    EXPECT_EQ(project.elements.GetCount(), 2);
}

}  // namespace
