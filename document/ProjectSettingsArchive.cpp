// The archive form of the 'w' record.
#include "document/ProjectSettings.h"
#include "document/RecordLayout.h"
#include "document/SettingsArchive.h"
#include "document/ProjectSettingsKeys.h"

using RecordLayout::Entry;
using RecordLayout::Op;

namespace {

// Load compares the first text of the record with this, ignoring case, to tell whether the marker
// block comes before K0.
const char kMarker[] = "...WOM...";

// Written after K0 and the version; read group by group while the stored
// version reaches an entry's version.
const std::vector<Entry>& VersionedFields() {
    // The entries must stay sorted by version, because Load stops at the first one above the
    // stored version. A record of version 30002 yields 132, 192 and 124 and stops at 240. A new
    // field goes at the end with a higher version, and kArchiveVersion has to rise with it.
    static const std::vector<Entry> entries = {
        {Op::Int, 132, 0, 30000},
        {Op::Int, 192, 0, 30002}, {Op::Int, 124, 0, 30002},
        {Op::Int, 240, 0, 30003}, {Op::Int, 304, 0, 30003}, {Op::Int, 308, 0, 30003},
        {Op::Text, 168, 0, 30003},
        {Op::Text, 172, 0, 30004}, {Op::Int, 244, 0, 30004}, {Op::List, 260, 0, 30004},
        {Op::Int, 288, 0, 30004}, {Op::Int, 248, 0, 30004}, {Op::Int, 292, 0, 30004},
        {Op::Text, 256, 0, 30004}, {Op::Int, 296, 0, 30004},
        {Op::Int, 312, 0, 30005},
        {Op::Int, 188, 0, 30006}, {Op::Int, 252, 0, 30006}, {Op::Text, 300, 0, 30006},
        {Op::Int, 324, 0, 30007},
        {Op::Int, 200, 0, 30008},
        {Op::Text, 332, 0, 30009}, {Op::Text, 336, 0, 30009}, {Op::Text, 340, 0, 30009},
        {Op::TextIf, 344, 372, 30009}, {Op::Int, 348, 0, 30009},
        {Op::Text, 352, 0, 30009}, {Op::Text, 356, 0, 30009},
        {Op::Int, 360, 0, 30009}, {Op::Int, 364, 0, 30009}, {Op::Text, 368, 0, 30009},
        {Op::Int, 372, 0, 30009}, {Op::Int, 376, 0, 30009}, {Op::Int, 380, 0, 30009},
        {Op::Text, 412, 0, 30010},
    };
    return entries;
}

// Written for every version from 30001 on.
const std::vector<Entry>& LaterFields() {
    // These entries carry no version of their own; the test for 30001 stands in both the writer
    // and the reader. They follow the whole versioned run, so even fields added in 30010 come
    // before them.
    static const std::vector<Entry> entries = {
        {Op::Int, 216}, {Op::Int, 220}, {Op::Int, 224}, {Op::Int, 228},
        {Op::Int, 232}, {Op::Int, 236}, {Op::Int, 212},
        {Op::List, 92}, {Op::Text, 4}, {Op::Pairs, 136},
    };
    return entries;
}

// The marker block's fields after K320 and K176.
const int kMarkerInts[] = {180, 184, 196, 128, 200, 204, 208};

}  // namespace

void CProjectSettings::Store(CArchive& ar) const { RecordLayout::StoreAtVersion(*this, ar, kArchiveVersion); }

void RecordLayout::StoreAtVersion(const CProjectSettings& s, CArchive& ar, int version) {
    int mode = s.Int(ProjectKey::kMarkerMode);
    // A mode outside 1 to 3 writes no block and is not kept: a record stored with 5 loads with 0.
    if (mode >= 1 && mode <= 3) {
        ar << CString(kMarker) << static_cast<DWORD>(0) << static_cast<LONG>(mode) << s.Text(ProjectKey::kMarkerText);
        for (int key : kMarkerInts)
            ar << static_cast<LONG>(s.Int(key));
    }
    ar << s.Text(0);
    if (version >= 30000) {
        ar << static_cast<DWORD>(version);
        for (const Entry& e : VersionedFields())
            if (e.version <= version)
                Write(ar, s, e);
        if (version >= 30001)
            for (const Entry& e : LaterFields())
                Write(ar, s, e);
    }
    // The list has to begin with its entry count. In the form without a version that count stands
    // where the version would be, and Load tells the two apart by size.
    SettingsArchive::StoreList(ar, s.List(8));
    SettingsArchive::StoreList(ar, s.List(36));
    SettingsArchive::StoreList(ar, s.List(64));
    // Field 128 is also in the marker block. This copy is read last, so it decides the loaded
    // value.
    ar << static_cast<LONG>(s.Int(120)) << static_cast<LONG>(s.Int(128));
}

void CProjectSettings::Load(CArchive& ar) {
    CString first;
    ar >> first;
    if (first.CompareNoCase(kMarker) == 0) {
        DWORD ignored;
        LONG v;
        ar >> ignored >> v;
        Int(ProjectKey::kMarkerMode) = v;
        ar >> Text(ProjectKey::kMarkerText);
        for (int key : kMarkerInts) {
            ar >> v;
            Int(key) = v;
        }
        CString k0;
        ar >> k0;
        Text(0) = k0;
    } else {
        // Without a block the mode is cleared, so that a value from before the load does not make
        // the next Store write one.
        Int(ProjectKey::kMarkerMode) = 0;
        Text(0) = first;
    }

    List(8).RemoveAll();
    DWORD version;
    ar >> version;
    DWORD count8;
    // A word of 3 after K0 means three entries in list 8, while 30004 means a version and the
    // count comes later.
    if (version < 30000) {
        // The form without a version: the number is the entry count of list 8.
        count8 = version;
    } else {
        if (version > static_cast<DWORD>(kArchiveVersion))
            version = kArchiveVersion;
        for (const Entry& e : VersionedFields()) {
            // Fields introduced after the stored version keep the values they had before the load.
            if (e.version > static_cast<int>(version))
                break;
            RecordLayout::Read(ar, *this, e);
        }
        if (version >= 30001)
            for (const Entry& e : LaterFields())
                RecordLayout::Read(ar, *this, e);
        ar >> count8;
    }
    SettingsArchive::LoadListEntries(ar, List(8), count8);
    SettingsArchive::LoadList(ar, List(36));
    SettingsArchive::LoadList(ar, List(64));
    LONG v;
    ar >> v;
    Int(120) = v;
    ar >> v;
    Int(128) = v;
}
