/*
 * Builds element trees for the tests and turns trees, undo records and view state into text that
 * can be compared in one line. BuildTree writes elements and child lists directly, so that a
 * test's history holds only its own edits, while the dump functions only read the project.
 * RecordingSink gathers notifications in the order they arrive. UseUndoSize redirects the profile
 * through the process environment, and the folders it makes are removed at program exit.
 */
#include "document/tests/project_fixtures.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <sstream>

#include "platform/profile/Profile.h"

namespace fixtures {

namespace {

// Gives null when the id has no element. Lookup insists on an index to write to, which the callers
// here don't need.
CElementInfo* Find(CMenuProject& project, int id) {
    int index = 0;
    return project.elements.Lookup(id, index);
}

const CElementInfo* Find(const CMenuProject& project, int id) {
    int index = 0;
    return project.elements.Lookup(id, index);
}

std::string Quoted(const CString& text) { return "\"" + text.str() + "\""; }

}  // namespace

void BuildTree(CMenuProject& project, const std::string& outline) {
    project.Reset();
    // For the lines F, a, b, z with a and b indented under F, the list is {-1} at first, {-1, 1}
    // after F and {-1, 1, 2} after a. Line b cuts it back to {-1, 1} and gets parent 1, and z cuts
    // it to {-1}.
    std::vector<int> parents{-1};  // parents[level] is the parent of that level
    std::istringstream in(outline);
    std::string line;
    int id = 0;
    while (std::getline(in, line)) {
        size_t indent = line.find_first_not_of(' ');
        // Blank lines are skipped before an id is given out, so they leave no gap in the ids.
        if (indent == std::string::npos)
            continue;
        size_t level = indent / 2;
        ASSERT_EQ(indent % 2, 0u) << line;
        // A line may be at most one level deeper than the element line before it. A failed
        // assertion returns from this function only, not from the calling test.
        ASSERT_LT(level, parents.size()) << line;
        parents.resize(level + 1);
        std::string caption = line.substr(indent);
        CElementInfo element;
        element.id = ++id;
        element.parent = parents[level];
        element.data.text = caption == "-" ? "" : caption.c_str();
        project.elements.SetAt(element.id, element);
        // The parent is there already: the root comes from Reset, and other parents were stored by
        // an earlier line.
        Find(project, element.parent)->children.AddTail(element.id);
        parents.push_back(element.id);
    }
    // Later insertions count on from here, so the first one in a tree of two elements gets id 3.
    project.lastElementId = id;
}

std::string DumpTree(const CMenuProject& project) {
    std::string out;
    // Iterative, so the deep-tree tests can dump too.
    std::vector<std::pair<int, int>> pending;  // id, level
    const CElementInfo* root = Find(project, -1);
    if (!root)
        return "<no root>\n";
    // Children are pushed from last to first, so the first child is popped next and the lines come
    // out in outline order.
    for (POSITION pos = root->children.GetTailPosition(); pos;)
        pending.emplace_back(root->children.GetPrev(pos), 0);
    while (!pending.empty()) {
        auto [id, level] = pending.back();
        pending.pop_back();
        const CElementInfo* element = Find(project, id);
        out += std::string(2 * level, ' ');
        if (!element) {
            // A listed id without an element is shown and the walk goes on, so damaged trees can
            // be dumped too.
            out += "<missing " + std::to_string(id) + ">\n";
            continue;
        }
        out += element->data.text.IsEmpty() ? std::string("-") : element->data.text.str();
        out += "\n";
        for (POSITION pos = element->children.GetTailPosition(); pos;)
            pending.emplace_back(element->children.GetPrev(pos), level + 1);
    }
    return out;
}

// Recurses once per level. A listed child without an element prints as its bare id, as in "1(77
// 3)", while "?" appears only when the starting element itself is missing.
std::string DumpIds(const CMenuProject& project, int from) {
    const CElementInfo* element = Find(project, from);
    if (!element)
        return "?";
    std::string out;
    for (POSITION pos = element->children.GetHeadPosition(); pos;) {
        int child = element->children.GetNext(pos);
        const CElementInfo* info = Find(project, child);
        if (!out.empty())
            out += " ";
        if (info && info->data.text.IsEmpty())
            out += "-";
        out += std::to_string(child);
        if (info && !info->children.IsEmpty())
            out += "(" + DumpIds(project, child) + ")";
    }
    return out;
}

std::string DumpShape(const CMenuProject& project, int from) {
    const CElementInfo* element = Find(project, from);
    if (!element)
        return "?";
    std::string out;
    for (POSITION pos = element->children.GetHeadPosition(); pos;) {
        int child = element->children.GetNext(pos);
        const CElementInfo* info = Find(project, child);
        if (!out.empty())
            out += " ";
        if (!info) {
            // Unlike DumpIds, this marks a missing child with "?", since it has no caption to
            // print.
            out += "?" + std::to_string(child);
            continue;
        }
        out += info->data.text.IsEmpty() ? std::string("-") : info->data.text.str();
        if (!info->children.IsEmpty())
            out += "(" + DumpShape(project, child) + ")";
    }
    return out;
}

std::vector<std::string> DumpHistory(const CMenuProject& project) {
    std::vector<std::string> lines;
    for (const auto& record : project.undoManager.GetRecords()) {
        std::ostringstream line;
        line << (record->startsStep ? "*" : "");
        // The record's class decides the form of the line, and each EXPECT checks that its kind
        // number agrees with that class.
        if (auto* add = dynamic_cast<const CAddCommandAction*>(record.get())) {
            EXPECT_EQ(add->kind, 0);
            line << "add " << add->id << " at " << add->parent << ":" << add->position << " "
                 << Quoted(add->data.text);
        } else if (auto* rm = dynamic_cast<const CRemoveCommandAction*>(record.get())) {
            EXPECT_EQ(rm->kind, 1);
            line << "rm " << rm->id << " at " << rm->parent << ":" << rm->position << " "
                 << Quoted(rm->data.text);
        } else if (auto* mv = dynamic_cast<const CMoveCommandAction*>(record.get())) {
            EXPECT_EQ(mv->kind, 2);
            line << "mv " << mv->id << " " << mv->oldParent << ":" << mv->oldPosition << "->"
                 << mv->newParent << ":" << mv->newPosition;
        } else if (auto* set = dynamic_cast<const CSetPropertyCommandAction*>(record.get())) {
            EXPECT_EQ(set->kind, 3);
            // An empty property name stands for the caption, which prints as "text".
            line << "set " << set->id << " " << (set->name.IsEmpty() ? "text" : set->name.str()) << " "
                 << Quoted(set->oldValue) << "->" << Quoted(set->newValue);
        } else {
            line << "unknown kind " << record->kind;
        }
        lines.push_back(line.str());
    }
    return lines;
}

std::string DumpView(const CViewState& view) {
    std::string out = "open";
    for (POSITION pos = view.open.GetHeadPosition(); pos;)
        out += " " + std::to_string(view.open.GetNext(pos));
    return out + " / sel " + std::to_string(view.selected);
}

void RecordingSink::ElementTextChanged(int id) { lines.push_back("text " + std::to_string(id)); }
void RecordingSink::ElementPropertyChanged(int id) { lines.push_back("property " + std::to_string(id)); }
void RecordingSink::ElementRemoved(int id, int parent, int position) {
    lines.push_back("removed " + std::to_string(id) + " from " + std::to_string(parent) + ":" +
                    std::to_string(position));
}
void RecordingSink::ElementMoved(int id) { lines.push_back("moved " + std::to_string(id)); }

namespace {

// Profile folders made by UseUndoSize, removed when the test program ends.
struct ProfileFolders {
    // Runs when static objects are destroyed. The error_code overload reports failures without
    // throwing a filesystem error, which would end the program if it left a destructor.
    ~ProfileFolders() {
        std::error_code ignored;
        for (const std::string& path : paths)
            std::filesystem::remove_all(path, ignored);
    }
    std::vector<std::string> paths;
} profileFolders;

}  // namespace

void UseUndoSize(const char* value) {
    const char* tmp = getenv("TMPDIR");
    // An unset or empty TMPDIR falls back to /tmp. The string must be writable, because mkdtemp
    // replaces the X's in place and so turns it into the real path.
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/undo-profile-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    // Noted before the steps that can still fail, so the folder is removed even if one of them
    // does.
    profileFolders.paths.push_back(pattern);
    // The setting holds for the whole process and lasts into later tests until the next call.
    ASSERT_EQ(setenv("XDG_CONFIG_HOME", pattern.c_str(), 1), 0);
    std::string folder = pattern + "/Velmora";
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    if (value) {
        ASSERT_TRUE(platform::WriteProfileStringA("Settings", "UndoSize", value));
    }
}

}  // namespace fixtures
