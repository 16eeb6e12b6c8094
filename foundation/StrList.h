#pragma once
// Ordered lists of strings, string pairs and string triples, as the legacy
// menu code keeps its settings lists. Entries are owned copies; order, count
// and duplicates are kept.
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

class StrList : public CList<CString, const CString&> {
public:
    StrList() : CList(10) {}
    StrList(const StrList& other);
    StrList& operator=(const StrList& other);
};

struct StrPair {
    StrPair() = default;
    StrPair(const CString& first, const CString& second) : first(first), second(second) {}
    StrPair(const StrPair& other) = default;
    StrPair& operator=(const StrPair& other) = default;

    CString first;   // a name, a source, a key
    CString second;  // its value, target or text
};

class StrPairList : public CList<StrPair, const StrPair&> {
public:
    StrPairList() : CList(10) {}
    StrPairList(const StrPairList& other);
    StrPairList& operator=(const StrPairList& other);
};

struct StrTrio {
    CString first;
    CString second;
    CString third;
};

// Not copyable as a whole.
class StrTrioList : public CList<StrTrio, const StrTrio&> {
public:
    StrTrioList() : CList(10) {}
};
