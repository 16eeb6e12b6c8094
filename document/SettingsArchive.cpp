/*
 * Writes string lists, pairs and trios to an archive and reads them back, each as a count followed
 * by its texts. The data holds no field names or separators, so a loader must extract the texts in
 * exactly the order its storing counterpart wrote them.
 */
#include "document/SettingsArchive.h"

namespace SettingsArchive {

// Entries are read one by one: a damaged count runs into the end of the data
// after at most one entry per remaining byte, and nothing is allocated ahead.

void StoreList(CArchive& ar, const StrList& list) {
    ar << static_cast<DWORD>(list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;)
        ar << list.GetNext(pos);
}

void LoadList(CArchive& ar, StrList& list) {
    list.RemoveAll();
    DWORD count;
    ar >> count;
    LoadListEntries(ar, list, count);
}

// Appends without emptying, so a caller that has read the count itself must clear the list first.
void LoadListEntries(CArchive& ar, StrList& list, DWORD count) {
    for (DWORD i = 0; i < count; ++i) {
        CString text;
        ar >> text;
        list.AddTail(text);
    }
}

void StorePairs(CArchive& ar, const StrPairList& list) {
    ar << static_cast<DWORD>(list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        // GetNext returns the current entry and moves pos on, so it may be called just once per
        // round.
        const StrPair& pair = list.GetNext(pos);
        ar << pair.first << pair.second;
    }
}

void LoadPairs(CArchive& ar, StrPairList& list) {
    list.RemoveAll();
    DWORD count;
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        // The pair joins the list after both texts are read, so an extraction that throws leaves
        // no half-filled entry behind.
        StrPair pair;
        ar >> pair.first >> pair.second;
        list.AddTail(pair);
    }
}

void StoreTrios(CArchive& ar, const StrTrioList& list) {
    ar << static_cast<DWORD>(list.GetCount());
    for (POSITION pos = list.GetHeadPosition(); pos;) {
        const StrTrio& trio = list.GetNext(pos);
        ar << trio.first << trio.second << trio.third;
    }
}

void LoadTrios(CArchive& ar, StrTrioList& list) {
    list.RemoveAll();
    DWORD count;
    ar >> count;
    for (DWORD i = 0; i < count; ++i) {
        StrTrio trio;
        ar >> trio.first >> trio.second >> trio.third;
        list.AddTail(trio);
    }
}

}  // namespace SettingsArchive
