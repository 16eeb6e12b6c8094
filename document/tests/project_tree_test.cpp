/*
 * Checks the queries and the whole-tree operations on a menu tree whose elements sit in a
 * dictionary keyed by id. Links between elements are ids too: the root is -1 with parent 0, and 0
 * also serves as the answer for "no such element". Trees are built from indented outlines, where a
 * dash stands for an empty element and ids count up from 1 line by line. The read tests share one
 * outline, while the arrange tests build their own project, change it and compare dumps of its
 * captions, ids or undo history.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;

// Ids in line order: A1 B2 G3 -4 C5 D6 E7 -8 -9 F10 -11 -12
const char* const kOutline =
    "A\n"
    "  B\n"
    "    G\n"
    "  -\n"
    "C\n"
    "  D\n"
    "    E\n"
    "    -\n"
    "  -\n"
    "  F\n"
    "  -\n"
    "-\n";

// GoogleTest creates a new fixture object for each test, so a test may add stray elements or break
// child lists without affecting the others.
class ProjectTreeReadTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::BuildTree(project, kOutline);
        // Dumping the tree back to the same outline proves that it was built as drawn. ASSERT
        // stops the test here if not, since the ids in the cases below would then mean nothing.
        ASSERT_EQ(fixtures::DumpTree(project), kOutline);
    }
    // Gives the dictionary as const, so GetElement fills in a const pointer. Tests that change an
    // element pass project.elements instead and get a pointer through which the stored element can
    // be written.
    const CElementDict& elements() const { return project.elements; }
    CMenuProject project;
};

// Positions count from 0 within the parent's child list. C5 holds 6, 9, 10 and 11, so 9 is at
// place 1 and 11 is at place 3 and last. The root and the missing id 99 give the same parent 0 and
// position -1; of these six queries only HasChildren and IsElementEmpty tell them apart.
TEST_F(ProjectTreeReadTest, ParentsAndPlaces) {
    struct Case {
        int id;
        int parent, position;
        bool topLevel, hasChildren, lastChild, empty;
    };
    // Being empty depends on the element's own data and not on its children: the root is empty
    // although it has children, and E7 has no children but is not empty. A missing id counts as
    // neither empty nor last.
    const Case cases[] = {
        {1, -1, 0, true, true, false, false},   {2, 1, 0, false, true, false, false},
        {4, 1, 1, false, false, true, true},    {7, 6, 0, false, false, false, false},
        {9, 5, 1, false, false, false, true},   {11, 5, 3, false, false, true, true},
        {12, -1, 2, true, false, true, true},   {-1, 0, -1, false, true, false, true},
        {99, 0, -1, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GetParent(c.id, elements()), c.parent);
        EXPECT_EQ(GetPosition(c.id, elements()), c.position);
        EXPECT_EQ(IsTopLevel(c.id, elements()), c.topLevel);
        EXPECT_EQ(HasChildren(c.id, elements()), c.hasChildren);
        EXPECT_EQ(IsLastChild(c.id, elements()), c.lastChild);
        EXPECT_EQ(IsElementEmpty(c.id, elements()), c.empty);
    }
}

// Every query that finds no element answers 0, whether the index is out of range, the sibling does
// not exist or the id itself is missing. Callers can therefore test a single value.
TEST_F(ProjectTreeReadTest, ChildrenAndSiblings) {
    struct Case {
        const char* what;
        int answer, expected;
    };
    // The calls run while the table is built; the loop below only compares. The valid places under
    // C5 are 0 to 3, so asking for 4, the number of children, already gives 0.
    const Case cases[] = {
        {"child 5,0", GetChild(5, 0, elements()), 6},
        {"child 5,3", GetChild(5, 3, elements()), 11},
        {"child 5,count", GetChild(5, 4, elements()), 0},
        {"child 5,-1", GetChild(5, -1, elements()), 0},
        {"child of missing", GetChild(99, 0, elements()), 0},
        {"next 6", GetNextSibling(6, elements()), 9},
        {"next of last", GetNextSibling(11, elements()), 0},
        {"next of root", GetNextSibling(-1, elements()), 0},
        {"next of missing", GetNextSibling(99, elements()), 0},
        {"prev 10", GetPrevSibling(10, elements()), 9},
        {"prev of first", GetPrevSibling(6, elements()), 0},
        {"following 6", GetFollowingSibling(6, elements()), 9},
        {"following of last", GetFollowingSibling(11, elements()), 0},
        {"following of missing", GetFollowingSibling(99, elements()), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.answer, c.expected) << c.what;

    const CElementInfo* c5 = nullptr;
    ASSERT_TRUE(GetElement(5, elements(), c5));
    // IndexOf looks only at the list it is given. Element 10 is third in 6, 9, 10, 11, while 1
    // exists in the tree but not in this list and gives -1.
    EXPECT_EQ(IndexOf(10, c5->children), 2);
    EXPECT_EQ(IndexOf(1, c5->children), -1);
}

// Shows where the two sibling queries differ. The stray has position -1, and the place after that
// is 0, so GetFollowingSibling answers the first child, 6. GetNextSibling answers 0 for the same
// element.
TEST_F(ProjectTreeReadTest, UnlistedElementFollowsWithTheFirstChild) {
    // An element that names 5 as its parent but is not among its children.
    CElementInfo stray;
    stray.id = 50;
    stray.parent = 5;
    stray.data.text = "stray";
    // Only the dictionary is changed. The child list of 5 is left alone on purpose, so the parent
    // link and the child list disagree.
    project.elements.SetAt(50, stray);
    EXPECT_EQ(GetFollowingSibling(50, elements()), 6);
    EXPECT_EQ(GetPosition(50, elements()), -1);
    EXPECT_EQ(GetNextSibling(50, elements()), 0);
    EXPECT_FALSE(IsLastChild(50, elements()));
}

// The relation is strict and runs one way: 7 is below 6, 5 and -1, but not below itself, and 5 is
// not below 7. The chain of G3 is 2, 1, -1 and never meets 5. A missing id is below nothing, not
// even the root.
TEST_F(ProjectTreeReadTest, Descendants) {
    struct Case {
        int id, ancestor;
        bool expected;
    };
    const Case cases[] = {
        {7, 6, true},   {7, 5, true},  {7, -1, true}, {7, 7, false}, {7, 99, false},
        {5, 7, false},  {3, 5, false}, {99, -1, false}, {-1, -1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsDescendant(c.id, c.ancestor, elements()), c.expected) << c.id << " below " << c.ancestor;
}

TEST_F(ProjectTreeReadTest, LevelsAndRemovability) {
    const CElementInfo* root = nullptr;
    const CElementInfo* d = nullptr;
    ASSERT_TRUE(GetElement(-1, elements(), root));
    ASSERT_TRUE(GetElement(6, elements(), d));
    EXPECT_TRUE(HasItems(root->children, elements()));
    EXPECT_TRUE(HasItems(d->children, elements()));
    // This list matches no real level of the tree. HasItems needs only ids to look up, so 8 and
    // 12, empty elements from different parents, can be put together.
    CElementHandleCollection level;
    EXPECT_FALSE(HasItems(level, elements()));
    level.AddTail(8);
    level.AddTail(12);
    EXPECT_FALSE(HasItems(level, elements()));
    level.AddTail(99);  // a missing id counts as an item
    EXPECT_TRUE(HasItems(level, elements()));

    struct Case {
        int id;
        bool removable;
        const char* why;
    };
    // An element can be removed only if its level still ends in an empty element afterwards. In
    // the level 6, 9, 10, 11 the empty 9 may go because 11 remains, but 11 itself may not. G3 is
    // alone in its level with no placeholder behind it, so it has to stay.
    const Case cases[] = {
        {2, true, "only item next to its placeholder"},
        {4, false, "trailing placeholder"},
        {9, true, "empty element in the middle, last one also empty"},
        {11, false, "trailing placeholder after a middle one"},
        {3, false, "level without a placeholder"},
        {1, true, "top-level item"},
        {-1, false, "root"},
        {0, false, "id 0"},
        {99, false, "missing"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CanRemove(c.id, elements()), c.removable) << c.why;
}

TEST_F(ProjectTreeReadTest, CaptionsAndProperties) {
    CString text = "unchanged";
    EXPECT_TRUE(GetElementText(5, elements(), text));
    EXPECT_EQ(text, "C");
    EXPECT_FALSE(GetElementText(99, elements(), text));

    // The pointer refers to the element stored in the project, so the property set through it is
    // seen by the lookups below.
    CElementInfo* b = nullptr;
    ASSERT_TRUE(GetElement(2, project.elements, b));
    b->data.properties.SetAt("url", "https://example.org/");
    CString value;
    // The property was stored as "url" and is found as "URL", so lookup ignores case. A name that
    // is not set and an element that does not exist both answer false.
    EXPECT_TRUE(GetElementProperty(2, "URL", elements(), value));
    EXPECT_EQ(value, "https://example.org/");
    EXPECT_FALSE(GetElementProperty(2, "Frame", elements(), value));
    EXPECT_FALSE(GetElementProperty(99, "URL", elements(), value));
    EXPECT_TRUE(IsItemEmpty(CItemData()));
}

// The walk hands the starting element itself to the predicate first, then each child with its
// whole subtree before the next child. It stops at the first match and answers that id, or 0 if
// nothing matches.
TEST_F(ProjectTreeReadTest, FindFirstWalksPreOrder) {
    struct Search {
        std::vector<int> visited;
        std::set<int> wanted;
    };
    // The lambda captures nothing, so it can be passed as a plain function pointer; its state
    // travels through the untyped context. The cast is valid only because each call below passes
    // the address of a Search.
    auto predicate = [](void* context, int id, const CElementDict&) {
        auto* search = static_cast<Search*>(context);
        search->visited.push_back(id);
        return search->wanted.count(id) > 0;
    };
    Search all;
    EXPECT_EQ(FindFirst(elements(), 5, &all, predicate), 0);
    EXPECT_EQ(all.visited, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));

    // Both 10 and 8 are wanted. Under C5 the subtree of D6 comes before F10, so 8 is met first and
    // ends the search.
    Search some{{}, {10, 8}};
    EXPECT_EQ(FindFirst(elements(), -1, &some, predicate), 8);

    // A listed id that is missing ends only its own branch.
    CElementInfo* c = nullptr;
    ASSERT_TRUE(GetElement(5, project.elements, c));
    // 77 has no entry in the dictionary. Putting it at the head shows that the siblings after it
    // are still visited and that the predicate is never called for it.
    c->children.AddHead(77);
    Search skip;
    EXPECT_EQ(FindFirst(elements(), 5, &skip, predicate), 0);
    EXPECT_EQ(skip.visited, (std::vector<int>{5, 6, 7, 8, 9, 10, 11}));
    Search none;
    EXPECT_EQ(FindFirst(elements(), 99, &none, predicate), 0);
    EXPECT_TRUE(none.visited.empty());
}

TEST(ProjectTreeArrangeTest, ClearLeavesTheRootAlone) {
    CMenuProject project;
    fixtures::BuildTree(project, "A\n  B\n");
    // A value above the two ids in use shows that Clear leaves the counter alone. Resetting the
    // numbering is a separate step, which SampleMenu below does by hand.
    project.lastElementId = 40;
    Clear(project.elements);
    EXPECT_EQ(project.elements.GetCount(), 1);
    const CElementInfo* root = nullptr;
    ASSERT_TRUE(GetElement(-1, project.elements, root));
    EXPECT_EQ(root->parent, 0);
    EXPECT_EQ(root->id, -1);
    EXPECT_TRUE(root->children.IsEmpty());
    EXPECT_EQ(project.lastElementId, 40);
}

// "A_" before "AB" shows that letters are compared in lower case: the underscore (0x5F) lies after
// "B" (0x42) but before "b" (0x62). Digits are compared as text, so "10" comes before "2".
TEST(ProjectTreeArrangeTest, SortIgnoresCaseAtEveryLevel) {
    CMenuProject project;
    fixtures::BuildTree(project,
                        "b\n"
                        "  z\n"
                        "  Y\n"
                        "AB\n"
                        "A_\n"
                        "  2\n"
                        "  10\n"
                        "a\n");
    SortSubtree(-1, project);
    EXPECT_EQ(fixtures::DumpTree(project),
              "a\n"
              "A_\n"
              "  10\n"
              "  2\n"
              "AB\n"
              "b\n"
              "  Y\n"
              "  z\n");

    // A missing element sorts as an empty caption, first.
    CElementInfo* root = nullptr;
    ASSERT_TRUE(GetElement(-1, project.elements, root));
    // The id goes to the tail, so finding it at the head afterwards proves that the sort moved it.
    root->children.AddTail(99);
    SortChildren(root->children, project.elements);
    EXPECT_EQ(root->children.GetHead(), 99);

    std::string before = fixtures::DumpIds(project);
    // Sorting below an id that does not exist changes nothing.
    SortSubtree(1234, project);
    EXPECT_EQ(fixtures::DumpIds(project), before);
}

TEST(ProjectTreeArrangeTest, PlaceholdersCompleteEveryLevel) {
    struct Case {
        const char* outline;
        const char* expected;
    };
    // In the id dumps a minus marks an empty element and parentheses hold its children, so "-1"
    // here is the empty element 1 and not the root. For "A" the placeholder under it is made first
    // and gets 2, then the top level gets 3. In the last case the empty 1 satisfies the top level,
    // and as it is not entered, its child 2 gets no placeholder.
    const Case cases[] = {
        {"", "-1"},
        {"A\n", "1(-2) -3"},
        // Deeper levels get theirs first.
        {"A\n  B\n    C\n", "1(2(3(-4) -5) -6) -7"},
        // An empty child anywhere satisfies its level and is not descended into.
        {"-\nA\n", "-1 2(-3)"},
        {"A\n-\nB\n", "1(-4) -2 3(-5)"},
        {"-\n  X\n", "-1(2)"},
    };
    for (const Case& c : cases) {
        CMenuProject project;
        fixtures::BuildTree(project, c.outline);
        AddPlaceholders(-1, project, nullptr);
        EXPECT_EQ(fixtures::DumpIds(project), c.expected) << c.outline;
        // Records that start an undo step are dumped with a leading star. A line beginning with
        // "add " therefore belongs to the step already under way, so undoing that step takes the
        // placeholders with it.
        for (const std::string& line : fixtures::DumpHistory(project))
            EXPECT_EQ(line.rfind("add ", 0), 0u) << "placeholders continue the step: " << line;
    }
}

TEST(ProjectTreeArrangeTest, FreshProjectHoldsOnlyTheTopLevelPlaceholder) {
    CMenuProject project;
    project.Reset();
    AddPlaceholders(-1, project, nullptr);
    // The two elements are the root and the placeholder with id 1.
    EXPECT_EQ(project.elements.GetCount(), 2);
    EXPECT_EQ(fixtures::DumpIds(project), "-1");
    const CElementInfo* root = nullptr;
    ASSERT_TRUE(GetElement(-1, project.elements, root));
    EXPECT_FALSE(HasItems(root->children, project.elements));
    CViewState view;
    ResetSelection(project, view, nullptr);
    EXPECT_EQ(GetSelection(view), 1);
}

TEST(ProjectTreeArrangeTest, SampleMenu) {
    CMenuProject project;
    CViewState view;
    // Clear keeps the counter, so it is set to 0 here to make the sample ids start at 1, as the
    // checks below expect.
    project.lastElementId = 0;
    Clear(project.elements);
    AddSampleItems(project, nullptr, &view);
    EXPECT_EQ(GetSelection(view), 1);  // the first folder
    AddPlaceholders(-1, project, nullptr);

    EXPECT_EQ(fixtures::DumpTree(project),
              "Sample folder 1\n"
              "  Item\n"
              "    -\n"
              "  Subfolder\n"
              "    Item opened in a new window\n"
              "      -\n"
              "    -\n"
              "  -\n"
              "Sample folder 2\n"
              "  Item\n"
              "    -\n"
              "  -\n"
              "-\n");
    // A1 B2 C3 D4 E5 F6, then the placeholders depth first.
    EXPECT_EQ(fixtures::DumpIds(project), "1(2(-7) 3(4(-8) -9) -10) 5(6(-11) -12) -13");

    // Which items carry which properties; the five addresses are distinct web addresses.
    struct Expect {
        int id;
        bool hasUrl;
        const char* frame;
    };
    std::set<std::string> urls;
    // Only the first folder has no address, which leaves five. Collecting them in a set makes its
    // size fall below 5 if two are equal.
    for (Expect e : {Expect{1, false, nullptr}, Expect{2, true, nullptr}, Expect{3, true, nullptr},
                     Expect{4, true, "_blank"}, Expect{5, true, nullptr}, Expect{6, true, nullptr}}) {
        CString url, frame;
        EXPECT_EQ(GetElementProperty(e.id, "URL", project.elements, url), e.hasUrl) << e.id;
        if (e.hasUrl) {
            EXPECT_EQ(url.Find("https://"), 0) << url.str();
            urls.insert(url.str());
        }
        EXPECT_EQ(GetElementProperty(e.id, "Frame", project.elements, frame), e.frame != nullptr) << e.id;
        if (e.frame) {
            EXPECT_EQ(frame, e.frame);
        }
    }
    EXPECT_EQ(urls.size(), 5u);

    // Only the first insertion starts a step.
    std::vector<std::string> history = fixtures::DumpHistory(project);
    // Six sample items and seven placeholders make 13 records. A line reads as id, then parent and
    // position, so "add 3 at 1:1" puts element 3 second under element 1.
    ASSERT_EQ(history.size(), 13u);
    EXPECT_EQ(history[0], "*add 1 at -1:0 \"Sample folder 1\"");
    EXPECT_EQ(history[2], "add 3 at 1:1 \"Subfolder\"");
    EXPECT_EQ(history[4], "add 5 at -1:1 \"Sample folder 2\"");
    for (size_t i = 1; i < history.size(); ++i)
        EXPECT_NE(history[i][0], '*') << history[i];
}

// The view is optional: with none passed, the items are still added. No placeholders appear,
// because they come only from a separate AddPlaceholders call.
TEST(ProjectTreeArrangeTest, SampleWithoutViewSelectsNothing) {
    CMenuProject project;
    project.Reset();
    AddSampleItems(project, nullptr, nullptr);
    EXPECT_EQ(fixtures::DumpTree(project),
              "Sample folder 1\n  Item\n  Subfolder\n    Item opened in a new window\n"
              "Sample folder 2\n  Item\n");
}

}  // namespace
