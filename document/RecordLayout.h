#pragma once
// The writing order of a settings record as data: each entry names one field
// (by key) or one piece of fixed content. Shared by the two records' Store and
// Load; not for use elsewhere.
#include "document/SettingsFields.h"
#include "platform/mfc/CArchive.h"

class CProjectSettings;
class CMenuSettings;

namespace RecordLayout {

enum class Op {
    Int,           // u32
    Text,          // text
    List,          // text list
    Pairs,         // pair list
    SearchBox,     // search-box item list
    ResultFormat,  // result-format item list
    EmptyText,     // an empty text; read and dropped
    TextIf,        // text of key while the int field `other` is not 0, else an empty text
    ZeroInts,      // `other` u32 zeros; read and dropped
    ZeroBytes,     // `other` zero bytes; read and dropped
    PackedText,    // key, ";", then field `other` or a space when it is empty
    ClearList,     // nothing stored; reading empties text list key
};

struct Entry {
    Op op;
    int key = 0;
    int other = 0;
    int version = 0;  // the first record version that holds the entry
};

void Write(CArchive& ar, const SettingsValues& values, const Entry& entry);
void Read(CArchive& ar, SettingsValues& values, const Entry& entry);

// The records as an earlier version wrote them (the records' Store writes the
// newest); tests make old files with these. A 'w' version below 30000 gives
// the form without a version.
void StoreAtVersion(const CProjectSettings& record, CArchive& ar, int version);
void StoreAtVersion(const CMenuSettings& record, CArchive& ar, int version);

}  // namespace RecordLayout
