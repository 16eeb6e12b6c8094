/*
 * Checks what the undo history records for edits of a menu project: when edits merge into one
 * record, what happens while recording is off, and how the history is kept within its limit. Edits
 * go through the element functions, which change the tree and add a record to the project's undo
 * manager. Some tests add records to the manager directly to get a known sequence. The limit comes
 * from a profile setting that is read on each use, so a test has to set it before it adds records.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/ElementTree.h"
#include "document/tests/project_fixtures.h"

namespace {

using namespace ElementTree;
using Lines = std::vector<std::string>;

// Starts each test with the default limit and the elements 1 "a" and 2 "b". Building the tree
// leaves no records behind, so the expected histories hold just the test's own edits.
class ProjectUndoTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixtures::UseUndoSize(nullptr);
        fixtures::BuildTree(project, "a\nb\n");
    }
    CMenuProject project;
};

// An edit merges into the record before it only if it starts a step and has the same element and
// the same field name, spelt the same. The merged record keeps the oldest old value and the newest
// new one: "a" to "x" and "x" to "xy" become "a" to "xy", so one undo brings back "a".
TEST_F(ProjectUndoTest, RunsOfOneFieldMerge) {
    struct Step {
        bool startsStep;
        int id;
        const char* name;  // null: the caption
        const char* value;
    };
    // A leading star in a history line marks a record that starts a step. In the last case "url"
    // finds the value "u" stored under "URL", since lookup ignores case, yet gets its own record.
    // Only the third edit, spelt like the second, merges, which gives "u" to "w".
    struct Case {
        const char* what;
        std::vector<Step> steps;
        Lines history;
    };
    const Case cases[] = {
        {"typing into one caption",
         {{true, 1, nullptr, "x"}, {true, 1, nullptr, "xy"}},
         {"*set 1 text \"a\"->\"xy\""}},
        {"another field in between",
         {{true, 1, nullptr, "x"}, {true, 1, "URL", "u"}, {true, 1, nullptr, "xy"}},
         {"*set 1 text \"a\"->\"x\"", "*set 1 URL \"\"->\"u\"", "*set 1 text \"x\"->\"xy\""}},
        {"same field of another element",
         {{true, 1, nullptr, "x"}, {true, 2, nullptr, "y"}},
         {"*set 1 text \"a\"->\"x\"", "*set 2 text \"b\"->\"y\""}},
        {"a continuing record does not merge",
         {{true, 1, nullptr, "x"}, {false, 1, nullptr, "xy"}},
         {"*set 1 text \"a\"->\"x\"", "set 1 text \"x\"->\"xy\""}},
        {"property names merge only when spelt alike",
         {{true, 1, "URL", "u"}, {true, 1, "url", "v"}, {true, 1, "url", "w"}},
         {"*set 1 URL \"\"->\"u\"", "*set 1 url \"u\"->\"w\""}},
    };
    for (const Case& c : cases) {
        // Rebuilding gives each case a new tree and an empty history, so nothing can merge with
        // the last record of the case before.
        fixtures::BuildTree(project, "a\nb\n");
        for (const Step& s : c.steps) {
            if (s.name)
                EXPECT_TRUE(SetElementProperty(s.startsStep, s.id, s.name, s.value, project, nullptr));
            else
                EXPECT_TRUE(SetElementText(s.startsStep, s.id, s.value, project, nullptr));
        }
        EXPECT_EQ(fixtures::DumpHistory(project), c.history) << c.what;
    }
}

TEST_F(ProjectUndoTest, StructuralEditsEndARun) {
    SetElementText(true, 1, "x", project, nullptr);
    // Id 0 asks for the next free id, here 3, and position -1 appends. The record holds the
    // resulting values, 3 at 1:0, and not the 0 and -1 passed in.
    InsertEmptyElement(true, 0, 1, -1, project, nullptr);
    SetElementText(true, 1, "xy", project, nullptr);
    EXPECT_EQ(fixtures::DumpHistory(project),
              (Lines{"*set 1 text \"a\"->\"x\"", "*add 3 at 1:0 \"\"", "*set 1 text \"x\"->\"xy\""}));
    ASSERT_NE(project.undoManager.GetCurrent(), nullptr);
    // After an edit the current record is the newest one.
    EXPECT_EQ(project.undoManager.GetCurrent(), project.undoManager.GetRecords().back().get());
}

// Turning recording off stops the records but not the edits, which still report success and change
// the tree. The records made before stay as they were.
TEST_F(ProjectUndoTest, DisabledRecordingKeepsTheHistory) {
    SetElementText(true, 1, "x", project, nullptr);
    project.undoManager.Enable(false);
    EXPECT_TRUE(SetElementText(true, 2, "y", project, nullptr));
    EXPECT_NE(InsertEmptyElement(true, 0, -1, -1, project, nullptr), 0);
    EXPECT_TRUE(RemoveElement(true, 1, project, nullptr));
    // Element 1 is gone, element 2 now reads "y" and the dash is the newly inserted empty element.
    EXPECT_EQ(fixtures::DumpShape(project), "y -");
    EXPECT_EQ(fixtures::DumpHistory(project), (Lines{"*set 1 text \"a\"->\"x\""}));

    project.undoManager.Enable(true);
    SetElementText(true, 2, "z", project, nullptr);
    EXPECT_EQ(fixtures::DumpHistory(project).size(), 2u);
}

TEST_F(ProjectUndoTest, ClearEmptiesButKeepsTheSwitch) {
    SetElementText(true, 1, "x", project, nullptr);
    project.undoManager.Enable(false);
    project.undoManager.Clear();
    EXPECT_TRUE(project.undoManager.GetRecords().empty());
    EXPECT_EQ(project.undoManager.GetCurrent(), nullptr);
    EXPECT_FALSE(project.undoManager.IsEnabled());

    // Reset clears the history too.
    project.undoManager.Enable(true);
    SetElementText(true, 1, "y", project, nullptr);
    project.Reset();
    EXPECT_TRUE(project.undoManager.GetRecords().empty());
}

// Adds n records that never merge and answers the ids of the kept ones.
std::vector<int> FillHistory(CMenuProject& project, int n) {
    // Each record has its own name and id, which keeps neighbours from merging. Numbering starts
    // at 0 on every call, so a second call on the same project repeats ids.
    for (int i = 0; i < n; ++i)
        project.undoManager.Add(std::make_unique<CSetPropertyCommandAction>(true, "N" + std::to_string(i),
                                                                            "", "v", i));
    std::vector<int> ids;
    // The cast holds only while every record in the history was added by this function.
    for (const auto& record : project.undoManager.GetRecords())
        ids.push_back(static_cast<const CSetPropertyCommandAction&>(*record).id);
    return ids;
}

// Both ends are included, so Range(1, 200) holds 200 ids.
std::vector<int> Range(int first, int last) {
    std::vector<int> ids;
    for (int i = first; i <= last; ++i)
        ids.push_back(i);
    return ids;
}

// Values below 10 are raised to 10. An empty value counts as absent and gives the default of 200,
// while text that is not a number ends at the minimum.
TEST(ProjectUndoLimitTest, LimitComesFromTheWindowsProfile) {
    struct Case {
        const char* value;  // null: absent
        int limit;
    };
    for (Case c : {Case{nullptr, 200}, Case{"3", 10}, Case{"-5", 10}, Case{"10", 10}, Case{"15", 15},
                   Case{"", 200}, Case{"junk", 10}}) {
        fixtures::UseUndoSize(c.value);
        EXPECT_EQ(CUndoManager::GetLimit(), c.limit) << (c.value ? c.value : "absent");
    }
}

TEST(ProjectUndoLimitTest, TrimDropsTheOldest) {
    fixtures::UseUndoSize(nullptr);
    CMenuProject project;
    // Records 0 to 200 are one more than the limit of 200, so only record 0 is dropped.
    EXPECT_EQ(FillHistory(project, 201), Range(1, 200));

    fixtures::UseUndoSize("3");
    CMenuProject small;
    // The setting 3 is raised to 10, so of the records 0 to 11 the two oldest go and 2 to 11
    // remain.
    EXPECT_EQ(FillHistory(small, 12), Range(2, 11));
    EXPECT_EQ(small.undoManager.GetCurrent(), small.undoManager.GetRecords().back().get());
}

// A record that the history drops is filled again for a later one of its kind:
// none of its old fields may show through.
TEST(ProjectUndoLimitTest, RefilledRecordsHoldOnlyTheirOwnFields) {
    fixtures::UseUndoSize("10");
    CMenuProject project;
    fixtures::BuildTree(project, "a\n");
    // Each pass leaves two records, an add and a property change, so five passes fill the limit of
    // 10 exactly. Long texts and a property are used so that anything left over in a reused record
    // would show.
    for (int i = 0; i < 5; ++i) {
        CItemData data;
        data.text = "a caption too long to be kept in place";
        data.properties.SetAt("URL", "https://example.org/a/long/address/");
        int id = InsertElement(true, 0, data, -1, -1, project, nullptr);
        SetElementProperty(true, id, "StatusText", "a status text too long to be kept in place", project,
                           nullptr);
    }
    // Ten more records push out all of the first ten. These edits are short, have no properties
    // and do not start a step, so they differ from the old records in each of those respects.
    for (int i = 0; i < 5; ++i) {
        int id = InsertEmptyElement(false, 0, 1, -1, project, nullptr);
        SetElementText(false, id, "n", project, nullptr);
    }
    EXPECT_EQ(fixtures::DumpHistory(project),
              (Lines{"add 7 at 1:0 \"\"", "set 7 text \"\"->\"n\"", "add 8 at 1:1 \"\"", "set 8 text \"\"->\"n\"",
                     "add 9 at 1:2 \"\"", "set 9 text \"\"->\"n\"", "add 10 at 1:3 \"\"",
                     "set 10 text \"\"->\"n\"", "add 11 at 1:4 \"\"", "set 11 text \"\"->\"n\""}));
    for (const auto& record : project.undoManager.GetRecords()) {
        // The kind is tested before the cast because the history mixes add and set records. The
        // text dump does not show an add record's properties, so they are checked here.
        if (record->kind == CCommandAction::Add) {
            EXPECT_EQ(static_cast<const CAddCommandAction&>(*record).data.properties.GetCount(), 0);
        }
    }
    EXPECT_EQ(project.undoManager.GetCurrent(), project.undoManager.GetRecords().back().get());
}

TEST(ProjectUndoLimitTest, ShrinkingTheLimitDropsOneRecordPerAdd) {
    fixtures::UseUndoSize("15");
    CMenuProject project;
    FillHistory(project, 15);
    // The 15 records are already there. Changing the setting drops nothing by itself.
    fixtures::UseUndoSize("10");
    // Read afresh on each call: every add now drops one old record until the
    // history fits again.
    std::vector<int> kept = FillHistory(project, 1);
    // Adding one makes 16 and dropping one leaves 15, still above the new limit. The oldest, 0, is
    // gone, so 1 is now in front.
    EXPECT_EQ(kept.size(), 15u);
    EXPECT_EQ(kept.front(), 1);
    // Trim removes a single record per call, so this leaves 14 and not 10.
    project.undoManager.Trim();
    EXPECT_EQ(project.undoManager.GetRecords().size(), 14u);
}

}  // namespace
