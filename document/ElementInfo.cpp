/*
 * Adding and removing both search for the id first, so adding a listed id or removing an unlisted
 * one changes nothing.
 */
#include "document/ElementInfo.h"

bool CElementHandleCollection::Find(int id, POSITION& position) const {
    position = CList<int, int>::Find(id);
    return position != nullptr;
}

void CElementHandleCollection::AddUnique(int id) {
    POSITION position = nullptr;
    if (!Find(id, position))
        AddTail(id);
}

void CElementHandleCollection::Remove(int id) {
    POSITION position = nullptr;
    if (Find(id, position))
        RemoveAt(position);
}
