#pragma once
// Small helpers for the element-tree tests: build a tree from an outline, dump
// a tree, the undo history and the notifications as text.
#include <string>
#include <vector>

#include "document/Dispatch.h"
#include "document/MenuProject.h"
#include "document/ViewState.h"

namespace fixtures {

// Resets the project and builds the tree straight into its dictionary, without
// the edit operations. One line per element, two spaces of indent per level; "-"
// is a placeholder (empty caption). Ids run from 1 in line order.
void BuildTree(CMenuProject& project, const std::string& outline);

// The tree below the root in the outline form BuildTree reads.
std::string DumpTree(const CMenuProject& project);
// Captions only, one level in parentheses: "a(e -) b -" ("-" a placeholder).
std::string DumpShape(const CMenuProject& project, int from = -1);
// Ids only: "1(2 3(4) -5)" with "-" before a placeholder's id.
std::string DumpIds(const CMenuProject& project, int from = -1);

// One line per record, oldest first, "*" marking a record that starts a step:
//   *add 3 at -1:0 "text"   rm 3 at 1:0 "text"   mv 3 1:0->2:1   set 3 URL "a"->"b"
std::vector<std::string> DumpHistory(const CMenuProject& project);

// The open list and the selection: "open 1 2 / sel 3".
std::string DumpView(const CViewState& view);

// Writes each notification as a line.
class RecordingSink : public CBaseDispatch {
public:
    void ElementTextChanged(int id) override;
    void ElementPropertyChanged(int id) override;
    void ElementRemoved(int id, int parent, int position) override;
    void ElementMoved(int id) override;
    std::vector<std::string> lines;
};

// Points the Windows profile at a fresh folder of this test; value null leaves
// "UndoSize" absent.
void UseUndoSize(const char* value);

}  // namespace fixtures
