#pragma once
// What the structure editor shows: which elements are open (their children
// shown) and which one is selected. The editor owns this record; the document
// and the tree operations read and change it through a pointer.
#include "document/ElementInfo.h"

struct CViewState {
    // Open element ids, none twice.
    CElementHandleCollection open;
    // The selected element id; 0 means none.
    int selected = 0;

    // Empties the open list; the selection stays.
    void RemoveAll() { open.RemoveAll(); }
};
