#pragma once
// The template items of the menu settings record (search box, result format,
// result overview) and CListEx, the list that holds and archives them. Their
// type codes mean nothing here: they are built, stored, loaded and carried.
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

class CSearchBoxItem {
public:
    CSearchBoxItem() = default;
    CSearchBoxItem(int type, const char* first, const char* second = nullptr);

    // Text number index (0 to 2); any other index gives an empty text.
    CString GetText(int index) const;

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    int type = 0;
    CString texts[3];
};

class CResultFormatItem {
public:
    // The leading number of every stored item.
    static constexpr DWORD kItemVersion = 3;

    CResultFormatItem() = default;
    CResultFormatItem(int type, const char* first, const char* second = nullptr);

    CString GetText(int index) const;

    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    int type = 0;
    CString extra;
    int ints[3] = {0, 0, 0};
    CString texts[3];
};

class CResultOverviewItem {
public:
    CResultOverviewItem() = default;
    CResultOverviewItem(int type, const char* first, const char* second = nullptr);

    int type = 0;
    CString texts[2];
};

template <class T>
class CListEx : public CList<T, const T&> {
public:
    CListEx() : CList<T, const T&>(10) {}
    CListEx(const CListEx& other) : CList<T, const T&>(10) { *this = other; }
    CListEx& operator=(const CListEx& other) {
        if (this != &other) {
            this->RemoveAll();
            this->AddTail(&other);
        }
        return *this;
    }

    // u32 count, then the items in order.
    void Store(CArchive& ar) const {
        ar << static_cast<DWORD>(this->GetCount());
        for (POSITION pos = this->GetHeadPosition(); pos;)
            this->GetNext(pos).Store(ar);
    }
    // Empties the list; a count below 1 (taken as signed) leaves it empty.
    // Items are appended as they are read, so damaged data stops at its end.
    void Load(CArchive& ar) {
        this->RemoveAll();
        LONG count;
        ar >> count;
        for (LONG i = 0; i < count; ++i) {
            T item;
            item.Load(ar);
            this->AddTail(item);
        }
    }
};

using CSearchBoxItemList = CListEx<CSearchBoxItem>;
using CResultFormatItemList = CListEx<CResultFormatItem>;
using CResultOverviewItemList = CListEx<CResultOverviewItem>;
