#pragma once
// The archive forms of the settings lists, shared by the two records and the
// project file. A list is a u32 entry count and then each entry's texts in
// field order; reading empties the list and appends entries as they are read.
#include "foundation/StrList.h"
#include "platform/mfc/CArchive.h"

namespace SettingsArchive {

void StoreList(CArchive& ar, const StrList& list);
void LoadList(CArchive& ar, StrList& list);
// Reads count texts into the (already emptied) list.
void LoadListEntries(CArchive& ar, StrList& list, DWORD count);
void StorePairs(CArchive& ar, const StrPairList& list);
void LoadPairs(CArchive& ar, StrPairList& list);
void StoreTrios(CArchive& ar, const StrTrioList& list);
void LoadTrios(CArchive& ar, StrTrioList& list);

}  // namespace SettingsArchive
