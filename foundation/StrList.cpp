/*
 * Gives the string list and the pair list their copying: constructors and assignments go through
 * one helper that walks the source from its head.
 */
#include "foundation/StrList.h"

namespace {

template <class List>
void ReplaceWithCopies(List& target, const List& source) {
    // Without this test, assigning a list to itself would empty the source before it is read.
    if (&target == &source)
        return;
    target.RemoveAll();
    for (POSITION pos = source.GetHeadPosition(); pos;)
        target.AddTail(source.GetNext(pos));
}

}  // namespace

StrList::StrList(const StrList& other) : CList(10) { ReplaceWithCopies(*this, other); }

StrList& StrList::operator=(const StrList& other) {
    ReplaceWithCopies(*this, other);
    return *this;
}

StrPairList::StrPairList(const StrPairList& other) : CList(10) { ReplaceWithCopies(*this, other); }

StrPairList& StrPairList::operator=(const StrPairList& other) {
    ReplaceWithCopies(*this, other);
    return *this;
}
