/*
 * Checks the edit operations on the element tree: changing captions and properties, inserting,
 * removing and moving. A test builds a small tree from an outline, runs an operation and compares
 * its result with text dumps of the tree and the undo history, and often with the notifications
 * held by the sink. Refused edits are expected to leave history and sink untouched, except where a
 * removal stops halfway.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;
using Lines = std::vector<std::string>;

// Holds the project and the sink that one test works on. SetUp picks a profile without an undo
// size before the test body runs.
class ProjectEditTest : public ::testing::Test {
protected:
    void SetUp() override { fixtures::UseUndoSize(nullptr); }
    // May be called repeatedly in one test, since BuildTree resets the project first. It doesn't
    // clear the sink, so loops that compare notifications empty it themselves. The assertion makes
    // sure that records seen later come from the tested edit.
    void Build(const char* outline) {
        fixtures::BuildTree(project, outline);
        ASSERT_TRUE(fixtures::DumpHistory(project).empty());
    }
    CMenuProject project;
    fixtures::RecordingSink sink;
};

TEST_F(ProjectEditTest, CaptionChangesOnlyWhenTheTextDiffers) {
    Build("Home\n");
    EXPECT_FALSE(SetElementText(true, 1, "Home", project, &sink));
    EXPECT_FALSE(SetElementText(true, 99, "x", project, &sink));
    EXPECT_TRUE(fixtures::DumpHistory(project).empty());
    EXPECT_TRUE(sink.lines.empty());

    // The comparison of captions is case-sensitive: "HOME" counts as a change from "Home".
    EXPECT_TRUE(SetElementText(true, 1, "HOME", project, &sink));
    CString text;
    GetElementText(1, project.elements, text);
    EXPECT_EQ(text, "HOME");
    EXPECT_EQ(fixtures::DumpHistory(project), (Lines{"*set 1 text \"Home\"->\"HOME\""}));
    EXPECT_EQ(sink.lines, (Lines{"text 1"}));
}

TEST_F(ProjectEditTest, PropertiesKeepTheirFirstLetters) {
    Build("Home\n");
    // A missing property reads as empty, so setting it to empty changes nothing.
    EXPECT_FALSE(SetElementProperty(true, 1, "URL", "", project, &sink));
    EXPECT_FALSE(SetElementProperty(true, 99, "URL", "a", project, &sink));

    EXPECT_TRUE(SetElementProperty(true, 1, "url", "a.htm", project, &sink));
    // Passing false adds the record to the step already begun, so it has no "*" in the dump below.
    // The name matches "url" without regard to case, and that spelling stays in the dictionary.
    EXPECT_TRUE(SetElementProperty(false, 1, "URL", "b.htm", project, &sink));
    EXPECT_FALSE(SetElementProperty(true, 1, "Url", "b.htm", project, &sink));

    const CElementInfo* home = nullptr;
    ASSERT_TRUE(GetElement(1, project.elements, home));
    ASSERT_EQ(home->data.properties.GetCount(), 1);
    CString name;
    home->data.properties.GetKeyAt(0, name);
    EXPECT_EQ(name, "url");
    CString value;
    EXPECT_TRUE(GetElementProperty(1, "URL", project.elements, value));
    EXPECT_EQ(value, "b.htm");
    // The record keeps the name as passed.
    EXPECT_EQ(fixtures::DumpHistory(project),
              (Lines{"*set 1 url \"\"->\"a.htm\"", "set 1 URL \"a.htm\"->\"b.htm\""}));
    EXPECT_EQ(sink.lines, (Lines{"property 1", "property 1"}));
}

TEST_F(ProjectEditTest, InsertPositions) {
    struct Case {
        int position;
        const char* ids;
        const char* record;
    };
    // The tree starts as "1 2". Position 5 lies past the end, so the element is appended while the
    // record keeps 5. Both -1 and -2 append and are recorded as the real index 2, but -3 appends
    // and is recorded as passed.
    const Case cases[] = {
        {0, "3 1 2", "*add 3 at -1:0 \"new\""},
        {1, "1 3 2", "*add 3 at -1:1 \"new\""},
        {2, "1 2 3", "*add 3 at -1:2 \"new\""},
        {5, "1 2 3", "*add 3 at -1:5 \"new\""},
        {-1, "1 2 3", "*add 3 at -1:2 \"new\""},
        {-2, "1 2 3", "*add 3 at -1:2 \"new\""},
        {-3, "1 2 3", "*add 3 at -1:-3 \"new\""},
    };
    for (const Case& c : cases) {
        Build("a\nb\n");
        CItemData data;
        data.text = "new";
        data.properties.SetAt("Frame", "_top");
        EXPECT_EQ(InsertElement(true, 0, data, -1, c.position, project, &sink), 3) << c.position;
        EXPECT_EQ(fixtures::DumpIds(project), c.ids) << c.position;
        EXPECT_EQ(fixtures::DumpHistory(project), (Lines{c.record})) << c.position;
        EXPECT_EQ(GetParent(3, project.elements), -1);
        CString frame;
        EXPECT_TRUE(GetElementProperty(3, "Frame", project.elements, frame));
        EXPECT_EQ(frame, "_top");
        EXPECT_EQ(project.lastElementId, 3);
    }
    // Nothing clears the sink between the cases, so this covers every insertion above: none sends
    // a notification that the sink records.
    EXPECT_TRUE(sink.lines.empty());
}

TEST_F(ProjectEditTest, InsertUnderAMissingParentUsesUpAnId) {
    Build("a\n");
    // The refused insertion returns 0 but still raises lastElementId from 1 to 2, so the next
    // element gets id 3.
    EXPECT_EQ(InsertEmptyElement(true, 0, 42, -1, project, &sink), 0);
    EXPECT_EQ(project.lastElementId, 2);
    EXPECT_EQ(InsertEmptyElement(true, 0, 1, -1, project, &sink), 3);
    EXPECT_EQ(fixtures::DumpIds(project), "1(-3)");
    EXPECT_EQ(fixtures::DumpHistory(project), (Lines{"*add 3 at 1:0 \"\""}));
}

TEST_F(ProjectEditTest, RemoveWritesChildrenFirst) {
    Build("F\n  a\n  b\nz\n");
    EXPECT_TRUE(RemoveElement(true, 1, project, &sink));
    EXPECT_EQ(fixtures::DumpIds(project), "4");
    // The root counts as an element, so it and element 4 remain.
    EXPECT_EQ(project.elements.GetCount(), 2);
    // Each child is removed from the front of the list the ones before it left.
    EXPECT_EQ(fixtures::DumpHistory(project),
              (Lines{"*rm 2 at 1:0 \"a\"", "rm 3 at 1:0 \"b\"", "rm 1 at -1:0 \"F\""}));
    EXPECT_EQ(sink.lines, (Lines{"removed 2 from 1:0", "removed 3 from 1:0", "removed 1 from -1:0"}));
}

TEST_F(ProjectEditTest, RemoveStartsTheStepAtTheFirstRecordOnly) {
    Build("A\n  B\n    C\n    D\n  E\n    F\n-\n");
    // Each branch is emptied before its top goes: C and D before B, then F before E, and A last.
    // Only the first of the six records has the "*".
    EXPECT_TRUE(RemoveElement(true, 1, project, nullptr));
    EXPECT_EQ(fixtures::DumpHistory(project),
              (Lines{"*rm 3 at 2:0 \"C\"", "rm 4 at 2:0 \"D\"", "rm 2 at 1:0 \"B\"", "rm 6 at 5:0 \"F\"",
                     "rm 5 at 1:0 \"E\"", "rm 1 at -1:0 \"A\""}));
    EXPECT_EQ(fixtures::DumpIds(project), "-7");

    Build("x\ny\n");
    // With false even the first record in an empty history doesn't start a step.
    EXPECT_TRUE(RemoveElement(false, 2, project, nullptr));
    EXPECT_EQ(fixtures::DumpHistory(project), (Lines{"rm 2 at -1:1 \"y\""}));
}

TEST_F(ProjectEditTest, RemoveRefusals) {
    Build("A\n  B\n  C\n");
    EXPECT_FALSE(RemoveElement(true, 99, project, &sink));
    EXPECT_FALSE(RemoveElement(true, -1, project, &sink));  // the root has no parent
    EXPECT_TRUE(fixtures::DumpHistory(project).empty());

    // A listed child that is missing stops the removal where it stands.
    CElementInfo* a = nullptr;
    ASSERT_TRUE(GetElement(1, project.elements, a));
    // The child list becomes 2, 77, 3, where 77 has no element. Element 2 is already gone when the
    // walk meets 77, and it isn't put back: A and C stay and one record remains.
    a->children.InsertAfter(a->children.GetHeadPosition(), 77);
    EXPECT_FALSE(RemoveElement(true, 1, project, &sink));
    EXPECT_EQ(fixtures::DumpHistory(project), (Lines{"*rm 2 at 1:0 \"B\""}));
    EXPECT_EQ(fixtures::DumpIds(project), "1(77 3)");
}

TEST_F(ProjectEditTest, MovePositions) {
    struct Case {
        int id, parent, position;
        const char* shape;
        const char* record;
    };
    // Ids: a1 e2 b3 c4 d5.
    const Case cases[] = {
        {3, -1, 3, "a(e) c b d", "*mv 3 -1:1->-1:2"},
        {3, -1, 4, "a(e) c d b", "*mv 3 -1:1->-1:3"},
        {4, -1, 0, "c a(e) b d", "*mv 4 -1:2->-1:0"},
        {1, -1, -1, "b c d a(e)", "*mv 1 -1:0->-1:-1"},
        {5, -1, -2, "a(e) b c d", "*mv 5 -1:3->-1:-2"},
        {5, 1, 0, "a(d e) b c", "*mv 5 -1:3->1:0"},
        {5, 1, 7, "a(e d) b c", "*mv 5 -1:3->1:7"},
        {2, 4, -1, "a b c(e) d", "*mv 2 1:0->4:-1"},
        {2, -1, 1, "a e b c d", "*mv 2 1:0->-1:1"},
    };
    for (const Case& c : cases) {
        Build("a\n  e\nb\nc\nd\n");
        sink.lines.clear();
        std::string what = std::to_string(c.id) + "->" + std::to_string(c.parent) + ":" + std::to_string(c.position);
        EXPECT_TRUE(MoveElement(true, c.id, c.parent, c.position, project, &sink)) << what;
        EXPECT_EQ(fixtures::DumpShape(project), c.shape) << what;
        EXPECT_EQ(fixtures::DumpHistory(project), (Lines{c.record})) << what;
        EXPECT_EQ(GetParent(c.id, project.elements), c.parent) << what;
        EXPECT_EQ(sink.lines, (Lines{"moved " + std::to_string(c.id)})) << what;
    }
}

TEST_F(ProjectEditTest, MoveRefusals) {
    struct Case {
        int id, parent, position;
        const char* why;
    };
    // Ids: a1 e2 -3 b4 -5, and a stray 6 that names a as its parent but is not listed.
    const Case cases[] = {
        {4, -1, 1, "onto its own place"},
        {4, -1, 2, "just behind its own place"},
        {1, 2, 0, "into its own child"},
        {1, 1, 0, "into itself"},
        {1, 3, 0, "below its own placeholder"},
        {3, -1, 0, "a placeholder to another level"},
        {99, -1, 0, "missing element"},
        {4, 99, 0, "missing new parent"},
        {6, -1, 0, "element not listed by its parent"},
    };
    for (const Case& c : cases) {
        Build("a\n  e\n  -\nb\n-\n");
        // Written straight into the dictionary and left out of element 1's child list. The dumps
        // follow child lists, so the expected shape doesn't show it.
        CElementInfo stray;
        stray.id = 6;
        stray.parent = 1;
        stray.data.text = "stray";
        project.elements.SetAt(6, stray);
        sink.lines.clear();
        EXPECT_FALSE(MoveElement(true, c.id, c.parent, c.position, project, &sink)) << c.why;
        EXPECT_EQ(fixtures::DumpShape(project), "a(e -) b -") << c.why;
        EXPECT_TRUE(fixtures::DumpHistory(project).empty()) << c.why;
        EXPECT_TRUE(sink.lines.empty()) << c.why;
    }

    // Within its own level a placeholder may move.
    Build("a\n  e\n  -\nb\n-\n");
    EXPECT_TRUE(MoveElement(true, 3, 1, 0, project, &sink));
    EXPECT_EQ(fixtures::DumpShape(project), "a(- e) b -");
}

}  // namespace
