// Which elements the structure editor shows open, and which one is selected.
#include <vector>

#include "document/ElementTree.h"

namespace ElementTree {

bool IsOpen(int id, const CViewState& view) {
    POSITION pos = nullptr;
    return view.open.Find(id, pos);
}

int GetSelection(const CViewState& view) { return view.selected; }

// Closes what is open below id along unbroken runs of open elements; id itself keeps its state.
bool CloseChildren(int id, const CElementDict& elements, CViewState& view) {
    const CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element))
        return false;
    // Only open children are descended into; closing order does not change the
    // order of what stays open.
    std::vector<int> pending{id};
    while (!pending.empty()) {
        int current = pending.back();
        pending.pop_back();
        if (!GetElement(current, elements, element))
            continue;
        for (POSITION pos = element->children.GetHeadPosition(); pos;) {
            int child = element->children.GetNext(pos);
            POSITION open = nullptr;
            // A closed child ends its branch, so open elements further down stay listed; OpenPath
            // relies on that.
            if (view.open.Find(child, open)) {
                view.open.RemoveAt(open);
                pending.push_back(child);
            }
        }
    }
    return true;
}

bool Open(int id, const CElementDict& elements, CViewState& view) {
    if (IsOpen(id, view))
        return true;
    const CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element))
        return false;
    // The siblings are closed even when the element then proves to have no children and is not
    // opened itself.
    CloseChildren(element->parent, elements, view);
    if (element->children.IsEmpty())
        return false;
    view.open.AddTail(id);
    return true;
}

// Works from the element up towards the root. Opening a parent closes that parent's siblings but
// not the child opened just before, because the parent is not open yet and CloseChildren does not
// look below it.
void OpenPath(int id, const CElementDict& elements, CViewState& view) {
    // Bounded by the dictionary's size against a damaged parent chain.
    for (int steps = 0; id != 0 && id != kRootId && steps <= elements.GetCount(); ++steps) {
        Open(id, elements, view);
        id = GetParent(id, elements);
    }
}

void Select(int id, CMenuProject& project, CViewState& view, CBaseDispatch* sink) {
    int target = id == kRootId ? GetChild(kRootId, 0, project.elements) : id;
    view.selected = target;
    view.open.RemoveAll();
    OpenPath(target, project.elements, view);
    // OpenPath stops short of the root, so when id is the root it is this call that opens it.
    Open(id, project.elements, view);
}

void ResetSelection(CMenuProject& project, CViewState& view, CBaseDispatch* sink) {
    int placeholder = 0;
    const CElementInfo* root = nullptr;
    if (GetElement(kRootId, project.elements, root)) {
        for (POSITION pos = root->children.GetHeadPosition(); pos;) {
            int child = root->children.GetNext(pos);
            // A later empty child replaces an earlier one: of children 4, 7 and 9, with 4 and 9
            // empty, 9 is taken. With none empty, Select gets 0.
            if (IsElementEmpty(child, project.elements))
                placeholder = child;
        }
    }
    Select(placeholder, project, view, sink);
}

}  // namespace ElementTree
