/*
 * Moves single fields between a settings record and an archive, as directed by the entries of a
 * layout table. Write and Read are mirror images: for each operation Read must consume exactly the
 * bytes that Write produced, or the entries after it are read from the wrong place. Neither looks
 * at an entry's version; the record's Store and Load choose the entries and their order.
 */
#include "document/RecordLayout.h"

#include "document/SettingsArchive.h"

namespace RecordLayout {

namespace {

void WriteZeros(CArchive& ar, int bytes) {
    // Content goes out in blocks of at most 64 bytes: 100 bytes become one write of 64 and one of
    // 36. A count of 0 writes nothing.
    static const BYTE zeros[64] = {};
    for (; bytes > 0; bytes -= 64)
        ar.Write(zeros, static_cast<UINT>(bytes < 64 ? bytes : 64));
}

void SkipBytes(CArchive& ar, int bytes) {
    BYTE scratch[64];
    for (; bytes > 0; bytes -= 64)
        ar.ReadExactly(scratch, static_cast<UINT>(bytes < 64 ? bytes : 64));
}

// The packed pair: "a;b" splits at the first semicolon; the second part falls
// back to the first when empty and otherwise loses its leading white space.
void UnpackTexts(const CString& packed, CString& first, CString& second) {
    first.Empty();
    second.Empty();
    int p = packed.Find(';');
    // A text without a semicolon leaves both parts empty, and one that starts with a semicolon
    // leaves the first part empty.
    if (p > 0)
        first = packed.Left(p);
    if (p >= 0 && p + 1 < packed.GetLength())
        second = packed.Mid(p + 1);
    if (second.IsEmpty())
        second = first;
    else
        second.TrimLeft();
}

}  // namespace

void Write(CArchive& ar, const SettingsValues& values, const Entry& e) {
    switch (e.op) {
    case Op::Int: ar << static_cast<LONG>(values.Int(e.key)); break;
    case Op::Text: ar << values.Text(e.key); break;
    case Op::List: SettingsArchive::StoreList(ar, values.List(e.key)); break;
    case Op::Pairs: SettingsArchive::StorePairs(ar, values.Pairs(e.key)); break;
    case Op::SearchBox: values.SearchBoxItems(e.key).Store(ar); break;
    case Op::ResultFormat: values.ResultFormatItems(e.key).Store(ar); break;
    case Op::EmptyText: ar << CString(); break;
    // An empty text is still written when the condition is off, so the reader can take one text
    // without knowing the condition. It could not know it for field 344 of the 'w' record, as 372
    // is stored later.
    case Op::TextIf: ar << (values.Int(e.other) != 0 ? values.Text(e.key) : CString()); break;
    case Op::ZeroInts: WriteZeros(ar, 4 * e.other); break;
    case Op::ZeroBytes: WriteZeros(ar, e.other); break;
    case Op::ClearList: break;
    case Op::PackedText: {
        const CString& second = values.Text(e.other);
        // The space keeps an empty second part empty. "a; " unpacks to "a" and an empty text after
        // trimming, while "a;" would give "a" twice.
        ar << values.Text(e.key) + ";" + (second.IsEmpty() ? CString(" ") : second);
        break;
    }
    }
}

void Read(CArchive& ar, SettingsValues& values, const Entry& e) {
    switch (e.op) {
    case Op::Int: {
        LONG v;
        ar >> v;
        values.Int(e.key) = v;
        break;
    }
    case Op::Text:
    case Op::TextIf: {
        CString text;
        ar >> text;
        values.Text(e.key) = text;
        break;
    }
    case Op::List: SettingsArchive::LoadList(ar, values.List(e.key)); break;
    case Op::Pairs: SettingsArchive::LoadPairs(ar, values.Pairs(e.key)); break;
    case Op::SearchBox: values.SearchBoxItems(e.key).Load(ar); break;
    case Op::ResultFormat: values.ResultFormatItems(e.key).Load(ar); break;
    case Op::EmptyText: {
        CString dropped;
        ar >> dropped;
        break;
    }
    case Op::ZeroInts: SkipBytes(ar, 4 * e.other); break;
    case Op::ZeroBytes: SkipBytes(ar, e.other); break;
    case Op::ClearList: values.List(e.key).RemoveAll(); break;
    case Op::PackedText: {
        CString packed;
        ar >> packed;
        UnpackTexts(packed, values.Text(e.key), values.Text(e.other));
        break;
    }
    }
}

}  // namespace RecordLayout
