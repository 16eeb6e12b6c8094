#pragma once
// Operations on the element tree of a CMenuProject. The root has id -1 and
// parent 0; top-level elements are its children. Reads never throw; they answer
// false, 0 or -1 for what is missing. Edits record undo steps and report to the
// sink (which may be null).
//
// Every walk here is iterative, so no depth of tree can overflow the stack.
#include "document/Dispatch.h"
#include "document/ElementInfo.h"
#include "document/MenuProject.h"
#include "document/ViewState.h"

namespace ElementTree {

constexpr int kRootId = -1;
// The deepest nesting below the root that readers of outside data accept; a
// file that nests deeper is malformed.
constexpr int kMaxDepth = 1000;

// --- Reading -------------------------------------------------------------

bool GetElement(int id, CElementDict& elements, CElementInfo*& element);
bool GetElement(int id, const CElementDict& elements, const CElementInfo*& element);
bool GetElementText(int id, const CElementDict& elements, CString& text);
// Names are compared ignoring case.
bool GetItemProperty(const CItemData& data, const CString& name, CString& value);
bool GetElementProperty(int id, const CString& name, const CElementDict& elements, CString& value);
bool IsItemEmpty(const CItemData& data);
bool IsElementEmpty(int id, const CElementDict& elements);
bool IsTopLevel(int id, const CElementDict& elements);
// 0 when missing, so the root answers 0 and a top-level element -1.
int GetParent(int id, const CElementDict& elements);
// Whether ancestor lies on id's parent chain (id itself does not count).
bool IsDescendant(int id, int ancestor, const CElementDict& elements);
bool HasChildren(int id, const CElementDict& elements);
// Whether a level holds more than placeholders (a missing id counts as an item).
bool HasItems(const CElementHandleCollection& ids, const CElementDict& elements);
int IndexOf(int id, const CElementHandleCollection& ids);
int GetPosition(int id, const CElementDict& elements);
int GetChild(int parent, int index, const CElementDict& elements);
bool IsLastChild(int id, const CElementDict& elements);
int GetNextSibling(int id, const CElementDict& elements);
int GetPrevSibling(int id, const CElementDict& elements);
int GetFollowingSibling(int id, const CElementDict& elements);
// Whether the level keeps a placeholder without this element, and the element is
// not the level's trailing placeholder.
bool CanRemove(int id, const CElementDict& elements);

using Predicate = bool (*)(void* context, int id, const CElementDict& elements);
// Depth-first, pre-order from id (id itself first); the first id the predicate
// accepts, else 0. A missing id ends its branch.
int FindFirst(const CElementDict& elements, int id, void* context, Predicate predicate);

// --- Rearranging without undo records ------------------------------------

// Leaves the root alone in the dictionary; the last element id stays.
void Clear(CElementDict& elements);
// By caption, ignoring case; a missing element counts as an empty caption.
void SortChildren(CElementHandleCollection& ids, const CElementDict& elements);
void SortSubtree(int id, CMenuProject& project);
// Gives every level below id (kRootId: the whole tree) without an empty child
// one at its end; deeper levels first.
void AddPlaceholders(int id, CMenuProject& project, CBaseDispatch* sink);
// The sample menu; with a view state its first folder is selected.
void AddSampleItems(CMenuProject& project, CBaseDispatch* sink, CViewState* view);

// --- Edits (each recorded for undo) --------------------------------------
// startsStep marks the first record of one user operation. Positions are
// indexes among the parent's children; -1 and -2 mean the end.

bool SetElementText(bool startsStep, int id, const CString& text, CMenuProject& project,
                    CBaseDispatch* sink);
// A missing property counts as empty.
bool SetElementProperty(bool startsStep, int id, const CString& name, const CString& value,
                        CMenuProject& project, CBaseDispatch* sink);
// id is always 0: the element gets the next id. The new id, or 0 when the parent
// is missing (the id is used up all the same).
int InsertElement(bool startsStep, int id, CItemData data, int parent, int position,
                  CMenuProject& project, CBaseDispatch* sink);
int InsertEmptyElement(bool startsStep, int id, int parent, int position, CMenuProject& project,
                       CBaseDispatch* sink);
// Removes the element with its subtree, children first.
bool RemoveElement(bool startsStep, int id, CMenuProject& project, CBaseDispatch* sink);
bool MoveElement(bool startsStep, int id, int newParent, int newPosition, CMenuProject& project,
                 CBaseDispatch* sink);

// --- View state -----------------------------------------------------------

bool IsOpen(int id, const CViewState& view);
int GetSelection(const CViewState& view);
// Closes the element's open children and their open descendants.
bool CloseChildren(int id, const CElementDict& elements, CViewState& view);
// Opens the element after closing its siblings' subtrees, so one element per
// level is open; an element without children is not added (false).
bool Open(int id, const CElementDict& elements, CViewState& view);
// Opens id and its ancestors below the root.
void OpenPath(int id, const CElementDict& elements, CViewState& view);
// kRootId selects the first top-level element and marks the root open.
void Select(int id, CMenuProject& project, CViewState& view, CBaseDispatch* sink);
// Selects the top-level placeholder, or nothing when there is none.
void ResetSelection(CMenuProject& project, CViewState& view, CBaseDispatch* sink);

}  // namespace ElementTree
