// The edits of the element tree, each written to the undo history.
#include <memory>
#include <utility>
#include <vector>

#include "document/ElementTree.h"

namespace ElementTree {

bool SetElementText(bool startsStep, int id, const CString& text, CMenuProject& project,
                    CBaseDispatch* sink) {
    CElementInfo* element = nullptr;
    if (!GetElement(id, project.elements, element) || element->data.text == text)
        return false;
    CString old = element->data.text;
    element->data.text = text;
    project.undoManager.AddSetProperty(startsStep, CString(), old, text, id);
    if (sink)
        sink->ElementTextChanged(id);
    return true;
}

bool SetElementProperty(bool startsStep, int id, const CString& name, const CString& value,
                        CMenuProject& project, CBaseDispatch* sink) {
    CElementInfo* element = nullptr;
    if (!GetElement(id, project.elements, element))
        return false;
    CString old;
    GetItemProperty(element->data, name, old);
    if (old == value)
        return false;
    element->data.properties.SetAt(name, value);
    project.undoManager.AddSetProperty(startsStep, name, old, value, id);
    if (sink)
        sink->ElementPropertyChanged(id);
    return true;
}

namespace {

// data == null: a placeholder, whose data is empty.
int Insert(bool startsStep, CItemData* data, int parent, int position, CMenuProject& project) {
    int newId = ++project.lastElementId;
    CElementInfo* parentElement = nullptr;
    if (!GetElement(parent, project.elements, parentElement))
        return 0;
    CElementHandleCollection& siblings = parentElement->children;
    if (position == -1 || position == -2)
        position = static_cast<int>(siblings.GetCount());
    if (POSITION before = siblings.FindIndex(position))
        siblings.InsertBefore(before, newId);
    else
        siblings.AddTail(newId);

    // Made in its place: an element moved in costs a copy of its list and a
    // temporary to destroy, once per element of a load.
    CElementInfo* stored = project.elements.Emplace(newId);
    stored->parent = parent;
    stored->id = newId;
    if (data)
        stored->data = std::move(*data);
    project.undoManager.AddInsert(startsStep, parent, position, stored->data, newId);
    return newId;
}

}  // namespace

int InsertElement(bool startsStep, int /*id*/, CItemData data, int parent, int position,
                  CMenuProject& project, CBaseDispatch* /*sink*/) {
    return Insert(startsStep, &data, parent, position, project);
}

int InsertEmptyElement(bool startsStep, int /*id*/, int parent, int position, CMenuProject& project,
                       CBaseDispatch* /*sink*/) {
    return Insert(startsStep, nullptr, parent, position, project);
}

namespace {

// Removes one element whose children are gone: record, unlink, forget, notify.
// False when the element, its parent or its entry there is missing.
bool RemoveSingle(bool startsStep, int id, CMenuProject& project, CBaseDispatch* sink) {
    CElementInfo* element = nullptr;
    CElementInfo* parent = nullptr;
    POSITION entry = nullptr;
    if (!GetElement(id, project.elements, element) ||
        !GetElement(element->parent, project.elements, parent) || !parent->children.Find(id, entry))
        return false;
    int parentId = element->parent;
    int position = IndexOf(id, parent->children);
    // The element goes next, so the record takes its data.
    project.undoManager.Add(std::make_unique<CRemoveCommandAction>(startsStep, parentId, position,
                                                                   std::move(element->data), id));
    parent->children.RemoveAt(entry);
    project.elements.RemoveKey(id);
    if (sink)
        sink->ElementRemoved(id, parentId, position);
    return true;
}

bool CanBeRemoved(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    const CElementInfo* parent = nullptr;
    POSITION entry = nullptr;
    return GetElement(id, elements, element) && GetElement(element->parent, elements, parent) &&
           parent->children.Find(id, entry);
}

}  // namespace

bool RemoveElement(bool startsStep, int id, CMenuProject& project, CBaseDispatch* sink) {
    // Post-order without recursion. The caller's startsStep travels down the
    // first-child chain; the other children continue the step, and an element
    // that had children continues it too, so only the first record written can
    // start the step.
    struct Frame {
        int id;
        bool startsStep;
        bool hadChildren;
        std::vector<int> children;
        size_t next;
    };
    std::vector<Frame> frames;
    auto enter = [&](int childId, bool flag) {
        if (!CanBeRemoved(childId, project.elements))
            return false;
        CElementInfo* element = nullptr;
        GetElement(childId, project.elements, element);
        std::vector<int> children;
        for (POSITION pos = element->children.GetHeadPosition(); pos;)
            children.push_back(element->children.GetNext(pos));
        bool hadChildren = !children.empty();
        frames.push_back(Frame{childId, flag, hadChildren, std::move(children), 0});
        return true;
    };
    if (!enter(id, startsStep))
        return false;
    while (!frames.empty()) {
        Frame& top = frames.back();
        if (top.next < top.children.size()) {
            bool flag = top.next == 0 ? top.startsStep : false;
            int child = top.children[top.next++];
            if (!enter(child, flag))
                return false;
            continue;
        }
        if (!RemoveSingle(top.hadChildren ? false : top.startsStep, top.id, project, sink))
            return false;
        frames.pop_back();
    }
    return true;
}

bool MoveElement(bool startsStep, int id, int newParent, int newPosition, CMenuProject& project,
                 CBaseDispatch* sink) {
    CElementDict& elements = project.elements;
    if (newParent == id || IsDescendant(newParent, id, elements))
        return false;
    CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element))
        return false;
    int oldParent = element->parent;
    // Placeholders move only within their own level.
    if (IsItemEmpty(element->data) && newParent != oldParent)
        return false;
    CElementInfo* oldParentElement = nullptr;
    POSITION entry = nullptr;
    if (!GetElement(oldParent, elements, oldParentElement) || !oldParentElement->children.Find(id, entry))
        return false;
    CElementInfo* newParentElement = nullptr;
    if (!GetElement(newParent, elements, newParentElement))
        return false;
    int oldPosition = IndexOf(id, oldParentElement->children);
    if (newParent == oldParent && (newPosition == oldPosition || newPosition == oldPosition + 1))
        return false;

    oldParentElement->children.RemoveAt(entry);
    // Within one parent the element's own slot has gone.
    if (newParent == oldParent && newPosition > oldPosition)
        --newPosition;
    int recordedPosition = newPosition;
    CElementHandleCollection& siblings = newParentElement->children;
    if (newPosition == -1 || newPosition == -2)
        newPosition = static_cast<int>(siblings.GetCount());
    if (POSITION before = siblings.FindIndex(newPosition))
        siblings.InsertBefore(before, id);
    else
        siblings.AddTail(id);
    element->parent = newParent;

    project.undoManager.Add(std::make_unique<CMoveCommandAction>(
        startsStep, oldParent, oldPosition, newParent, recordedPosition, element->data, id));
    if (sink)
        sink->ElementMoved(id);
    return true;
}

}  // namespace ElementTree
