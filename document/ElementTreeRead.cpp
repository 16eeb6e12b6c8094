// Read-only questions about the element tree.
#include <vector>

#include "document/ElementTree.h"

namespace ElementTree {

// On a miss element is set to null, whatever it held before. A pointer found belongs to the
// dictionary and must not be used after the element's removal.
bool GetElement(int id, CElementDict& elements, CElementInfo*& element) {
    int index = 0;
    element = elements.Lookup(id, index);
    return element != nullptr;
}

bool GetElement(int id, const CElementDict& elements, const CElementInfo*& element) {
    int index = 0;
    element = elements.Lookup(id, index);
    return element != nullptr;
}

// A miss leaves text untouched, so callers can preset the answer they want for a missing element;
// SortChildren presets an empty caption.
bool GetElementText(int id, const CElementDict& elements, CString& text) {
    const CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element))
        return false;
    text = element->data.text;
    return true;
}

// value keeps its content when the property is missing. SetElementProperty relies on this to see
// an absent property as empty.
bool GetItemProperty(const CItemData& data, const CString& name, CString& value) {
    int index = 0;
    const CString* found = data.properties.Lookup(name, index);
    if (!found)
        return false;
    value = *found;
    return true;
}

bool GetElementProperty(int id, const CString& name, const CElementDict& elements, CString& value) {
    const CElementInfo* element = nullptr;
    return GetElement(id, elements, element) && GetItemProperty(element->data, name, value);
}

// Only the caption counts: an element with properties but no caption is still a placeholder.
bool IsItemEmpty(const CItemData& data) { return data.text.IsEmpty(); }

// A missing element gives false here, so CanRemove does not take it for a placeholder.
bool IsElementEmpty(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    return GetElement(id, elements, element) && IsItemEmpty(element->data);
}

bool IsTopLevel(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    return GetElement(id, elements, element) && element->parent == kRootId;
}

int GetParent(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    return GetElement(id, elements, element) ? element->parent : 0;
}

bool IsDescendant(int id, int ancestor, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element))
        return false;
    // A chain is never longer than the dictionary; the bound only guards a
    // damaged tree against an endless walk.
    int current = element->parent;
    // The comparison precedes the lookup, so the ancestor itself need not be in the dictionary.
    // For 7 under 3 under the root, asking for -1 compares 3, then -1, and answers true; asking
    // for 9 goes on to the root's parent 0 and, finding no such element, answers false.
    for (int steps = 0; steps <= elements.GetCount(); ++steps) {
        if (current == ancestor)
            return true;
        if (!GetElement(current, elements, element))
            return false;
        current = element->parent;
    }
    return false;
}

bool HasChildren(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    return GetElement(id, elements, element) && !element->children.IsEmpty();
}

bool HasItems(const CElementHandleCollection& ids, const CElementDict& elements) {
    for (POSITION pos = ids.GetHeadPosition(); pos;) {
        const CElementInfo* element = nullptr;
        if (!GetElement(ids.GetNext(pos), elements, element) || !IsItemEmpty(element->data))
            return true;
    }
    return false;
}

int IndexOf(int id, const CElementHandleCollection& ids) {
    int index = 0;
    for (POSITION pos = ids.GetHeadPosition(); pos; ++index)
        if (ids.GetNext(pos) == id)
            return index;
    return -1;
}

int GetPosition(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    const CElementInfo* parent = nullptr;
    if (!GetElement(id, elements, element) || !GetElement(element->parent, elements, parent))
        return -1;
    return IndexOf(id, parent->children);
}

int GetChild(int parent, int index, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    if (!GetElement(parent, elements, element))
        return 0;
    // SiblingAt may ask for -1 or for the child count, and relies on a null position for both.
    POSITION pos = element->children.FindIndex(index);
    return pos ? element->children.GetAt(pos) : 0;
}

bool IsLastChild(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    const CElementInfo* parent = nullptr;
    if (!GetElement(id, elements, element) || !GetElement(element->parent, elements, parent))
        return false;
    return parent->children.IsEmpty() || parent->children.GetTail() == id;
}

static int SiblingAt(int id, int offset, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    if (!GetElement(id, elements, element) || element->parent == 0)
        return 0;
    int position = GetPosition(id, elements);
    // Without this test an unlisted element would pass for position -1, and its next sibling would
    // be index 0, the first child.
    if (position == -1)
        return 0;
    return GetChild(element->parent, position + offset, elements);
}

int GetNextSibling(int id, const CElementDict& elements) { return SiblingAt(id, 1, elements); }

int GetPrevSibling(int id, const CElementDict& elements) { return SiblingAt(id, -1, elements); }

int GetFollowingSibling(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    const CElementInfo* parent = nullptr;
    if (!GetElement(id, elements, element) || !GetElement(element->parent, elements, parent))
        return 0;
    const CElementHandleCollection& siblings = parent->children;
    POSITION pos = nullptr;
    // Differs from GetNextSibling for an element its parent does not list: the answer is the first
    // sibling instead of 0.
    if (!siblings.Find(id, pos))
        return siblings.IsEmpty() ? 0 : siblings.GetHead();
    // Called only to step past id; pos is null afterwards when id was the last child.
    siblings.GetNext(pos);
    return pos ? siblings.GetAt(pos) : 0;
}

bool CanRemove(int id, const CElementDict& elements) {
    const CElementInfo* element = nullptr;
    const CElementInfo* parent = nullptr;
    if (id == 0 || !GetElement(id, elements, element) || element->parent == 0 ||
        !GetElement(element->parent, elements, parent) || parent->children.IsEmpty())
        return false;
    // With children 5 "File" and 8 empty, 5 can go because 8 remains, but 8 cannot. With 8 empty,
    // 5 "File" and 9 empty, 8 can go because 9 remains, while 9 is refused as the trailing
    // placeholder.
    bool otherEmpty = false;
    bool isEmptyLast = false;
    for (POSITION pos = parent->children.GetHeadPosition(); pos;) {
        int child = parent->children.GetNext(pos);
        if (!IsElementEmpty(child, elements))
            continue;
        // GetNext has already moved on, so a null pos means child is the last one.
        if (child != id)
            otherEmpty = true;
        else if (!pos)
            isEmptyLast = true;
    }
    return otherEmpty && !isEmptyLast;
}

int FindFirst(const CElementDict& elements, int id, void* context, Predicate predicate) {
    // With children 1 and 2 under the root and 3 under 1, the visits go root, 1, 3, 2. A search
    // from kRootId tests the root as well, so -1 is a possible hit.
    std::vector<int> pending{id};
    while (!pending.empty()) {
        int current = pending.back();
        pending.pop_back();
        const CElementInfo* element = nullptr;
        if (!GetElement(current, elements, element))
            continue;
        if (predicate(context, current, elements))
            return current;
        // Pushed last to first, so the first child's subtree comes next.
        for (POSITION pos = element->children.GetTailPosition(); pos;)
            pending.push_back(element->children.GetPrev(pos));
    }
    return 0;
}

}  // namespace ElementTree
