#pragma once
// The names of the 'w' record's fields that code reads, by what they mean; the
// defaults and storage rules of every field are in ProjectSettings.cpp, the
// archive's field order in ProjectSettingsArchive.cpp. Callers write them
// qualified (ProjectKey::kOutputFolder): several share a word with a 'g' name.

namespace ProjectKey {

enum : int {
    kOutputFolder = 4,
    kClearedByReset = 120,         // the document reset sets 0
    kImportMode = 128,             // structure import: 0 updates the items of an earlier import
    kImportSortByText = 132,       // structure import: sort the items by text
    kImportedStructureFile = 168,  // the last imported structure file
    kImportedStylesheet = 172,     // its stylesheet
    kMarkerText = 176,             // carried in the marker block
    kMarkerMode = 320,             // 1, 2 or 3 writes the marker block
    kIndexPages = 384,             // kept equal to the 'g' record's index pages
};

}  // namespace ProjectKey
