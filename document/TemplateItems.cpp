/*
 * Builds template items from a type and two optional strings, gives out their texts by index and
 * moves them through a CArchive. The archive data carries no field names, so each Load must read
 * exactly what its Store wrote, in the same order.
 */
#include "document/TemplateItems.h"

namespace {

// A null pointer becomes an empty string, so callers may leave a text out.
CString TextOrEmpty(const char* text) { return text ? CString(text) : CString(); }

}  // namespace

CSearchBoxItem::CSearchBoxItem(int type, const char* first, const char* second) : type(type) {
    texts[0] = TextOrEmpty(first);
    texts[1] = TextOrEmpty(second);
}

// An index outside 0 to 2 gives an empty string.
CString CSearchBoxItem::GetText(int index) const {
    return index >= 0 && index < 3 ? texts[index] : CString();
}

void CSearchBoxItem::Store(CArchive& ar) const {
    ar << static_cast<LONG>(type);
    for (const CString& t : texts)
        ar << t;
}

void CSearchBoxItem::Load(CArchive& ar) {
    LONG v;
    ar >> v;
    type = v;
    for (CString& t : texts)
        ar >> t;
}

CResultFormatItem::CResultFormatItem(int type, const char* first, const char* second) : type(type) {
    texts[0] = TextOrEmpty(first);
    texts[1] = TextOrEmpty(second);
}

CString CResultFormatItem::GetText(int index) const {
    return index >= 0 && index < 3 ? texts[index] : CString();
}

// The version comes first, ahead of the type.
void CResultFormatItem::Store(CArchive& ar) const {
    ar << kItemVersion << static_cast<LONG>(type);
    for (const CString& t : texts)
        ar << t;
    ar << extra;
    for (int v : ints)
        ar << static_cast<LONG>(v);
}

void CResultFormatItem::Load(CArchive& ar) {
    DWORD itemVersion;
    LONG v;
    // The version must still be read to bring the archive to the type.
    ar >> itemVersion >> v;  // the item version is not checked
    type = v;
    for (CString& t : texts)
        ar >> t;
    ar >> extra;
    for (int& i : ints) {
        ar >> v;
        i = v;
    }
}

CResultOverviewItem::CResultOverviewItem(int type, const char* first, const char* second) : type(type) {
    texts[0] = TextOrEmpty(first);
    texts[1] = TextOrEmpty(second);
}
