#pragma once
// Shorthands for the storage column of the field tables; for the table
// sources only (the short names would clash elsewhere).
#include "document/SettingsFields.h"

namespace FieldTableRows {

// Q: the record archive from `since` on (0: every version); M: the 'w' marker
// block; MQ: both; L: the project's second entry; None: not stored.
inline StorageRule Q(int since = 0) { return {FieldStorage::Archive, since}; }
inline StorageRule M() { return {FieldStorage::Marker, 0}; }
inline StorageRule MQ(int since = 0) { return {FieldStorage::MarkerAndArchive, since}; }
inline StorageRule L() { return {FieldStorage::ProjectFile, 0}; }
inline StorageRule None() { return {FieldStorage::Memory, 0}; }

}  // namespace FieldTableRows
