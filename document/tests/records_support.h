/*
 * Fills settings records with recognisable values, stores them to bytes in memory, loads them back
 * and gives single fields as text for comparison. A round trip runs from MakeDistinct through
 * Stored to LoadInto, and Field then compares the records key by key. The functions are driven by
 * the record's field table, or are templates over the record type, so both records use the same
 * code.
 */
#pragma once
// Helpers shared by the settings record tests.
#include <sstream>
#include <string>
#include <vector>

#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"
#include "document/tools/RecordDump.h"
#include "platform/mfc/CArchive.h"

namespace records_test {

// Gives every field a value unlike its default, valid for a round trip:
// lists get two entries (one pair with an empty first string), 'w' 320 keeps
// the marker block, 1720 and 2640 stay clear of the values fixed on reading.
inline void MakeDistinct(SettingsValues& v) {
    // Walks the table, so the value of a field follows from its key: int field 2592 gets 1002595
    // and text field 2000 gets "t2000". Two fields mixed up in storage therefore can't look alike.
    for (const FieldInfo& f : v.Table().Fields()) {
        std::string tag = std::to_string(f.key);
        switch (f.kind) {
        case FieldKind::Int: v.Int(f.key) = 1000003 + f.key; break;
        case FieldKind::Text: v.Text(f.key) = CString(("t" + tag).c_str()); break;
        case FieldKind::TextList:
            // The defaults may already hold entries, as list 1724 does with 18, so the list is
            // emptied before adding.
            v.List(f.key).RemoveAll();
            v.List(f.key).AddTail(CString(("la" + tag).c_str()));
            v.List(f.key).AddTail(CString(("lb" + tag).c_str()));
            break;
        case FieldKind::PairList:
            v.Pairs(f.key).RemoveAll();
            v.Pairs(f.key).AddTail(StrPair("", ("pa" + tag).c_str()));
            v.Pairs(f.key).AddTail(StrPair(("pb" + tag).c_str(), "second"));
            break;
        case FieldKind::SearchBoxItems:
            v.SearchBoxItems(f.key).RemoveAll();
            for (int i = 0; i < 2; ++i) {
                CSearchBoxItem item(40 + i, ("b1" + tag).c_str(), "");
                item.texts[2] = "b3";
                v.SearchBoxItems(f.key).AddTail(item);
            }
            break;
        case FieldKind::ResultFormatItems:
            v.ResultFormatItems(f.key).RemoveAll();
            for (int i = 0; i < 2; ++i) {
                CResultFormatItem item(50 + i, "", ("r2" + tag).c_str());
                item.texts[2] = "r3";
                item.extra = "extra";
                // -1 and the largest signed 32-bit value check that sign and full width survive
                // storing.
                item.ints[0] = -1;
                item.ints[1] = i;
                item.ints[2] = 0x7FFFFFFF;
                v.ResultFormatItems(f.key).AddTail(item);
            }
            break;
        case FieldKind::ResultOverviewItems:
            v.ResultOverviewItems(f.key).RemoveAll();
            v.ResultOverviewItems(f.key).AddTail(CResultOverviewItem(60, "o1", "o2"));
            break;
        }
    }
    // Runs after the loop because it overwrites values set there: 'w' 320 becomes 3 in place of
    // 1000323.
    if (v.Table().Letter() == 'w')
        v.Int(320) = 3;
    else
        v.Int(2640) = 101;
}

// The caller supplies the writing step, so parts of a record can be stored in the same way as a
// whole one.
template <class Record, class Write>
std::vector<BYTE> Bytes(const Record& record, Write write) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(record, ar);
    // The archive buffers its output, so it must be closed before the file's data is taken.
    ar.Close();
    return file.Data();
}

template <class Record>
std::vector<BYTE> Stored(const Record& record) {
    return Bytes(record, [](const Record& r, CArchive& ar) { r.Store(ar); });
}

// Loads bytes into a record; the error text when the archive raised one.
template <class Record>
std::string LoadInto(Record& record, const std::vector<BYTE>& bytes, ULONGLONG* consumed = nullptr) {
    // The file is declared before the archive that points to it, so it is destroyed after it.
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    try {
        record.Load(ar);
    } catch (const CArchive::EndOfFile& e) {
        return e.what();
    }
    // Set only after a full load, so on an error the caller's variable stays unchanged.
    if (consumed)
        *consumed = ar.GetBytesDone();
    return "";
}

// The key must be in the record's table, because the result of Find is dereferenced directly.
inline std::string Field(const SettingsValues& v, int key) {
    return RecordDump::DumpField(v, *v.Table().Find(key));
}

inline std::vector<std::string> Split(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string t; in >> t;)
        out.push_back(t);
    return out;
}

}  // namespace records_test
