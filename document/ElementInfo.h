#pragma once
// One menu element: its children, its place in the tree and its editable data.
#include "document/SimpleDict.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

// A list of element ids: the children of an element, or the open elements of
// the structure editor's view state.
class CElementHandleCollection : public CList<int, int> {
public:
    CElementHandleCollection() = default;
    CElementHandleCollection(const CElementHandleCollection& other) : CList<int, int>() {
        AddTail(&other);
    }
    CElementHandleCollection& operator=(const CElementHandleCollection& other) {
        if (this != &other) {
            RemoveAll();
            AddTail(&other);
        }
        return *this;
    }

    // True and the id's position when the id is listed.
    bool Find(int id, POSITION& position) const;
    // Appends the id unless it is listed already.
    void AddUnique(int id);
    // Removes the id when it is listed.
    void Remove(int id);
};

// The editable part of an element. An empty caption marks the level's
// placeholder, the cell where the author types a new item.
struct CItemData {
    CString text;
    // Property name to value; names compared ignoring case.
    SimpleDictStr<CString> properties;
};

struct CElementInfo {
    CElementHandleCollection children;
    // -1 for a top-level element, 0 for the root.
    int parent = 0;
    // -1 for the root.
    int id = 0;
    CItemData data;
};

using CElementDict = SimpleDictInt<CElementInfo>;
