#pragma once
// CMenuSettings, the 'g' record: the settings that decide how a menu looks and
// what the generator writes. Every field is addressed by its key number; the
// table is in MenuSettingsTable.cpp.
#include <iosfwd>

#include "document/SettingsFields.h"
#include "platform/mfc/CArchive.h"

class CProjectSettings;

class CMenuSettings : public SettingsValues {
public:
    // The record version the writer produces.
    static constexpr int kArchiveVersion = 323;
    static constexpr int kBlockCount = 20;

    // Key numbers of the fields other subsystems name by meaning.
    enum Key : int {
        kOrientation = 1944,      // 0 horizontal, 1 vertical
        kFadingTime = 1912,       // ms
        kSkinName = 2000,         // bitmap skin name
        kBitmapSchemeFlag = 2004, // 1: the skin has a bitmap part
        kSearchBoxItems = 2824,
        kResultFormatItems = 2932,
        kResultOverviewItems = 3052,
        kDelayBeforeOpen = 3308,  // ms
        kMenuKind = 3324,         // 0 drop-down menu, 1 tree menu
    };

    // The default of 2260: a stylesheet that transforms nothing yet.
    static const char* const kStylesheetSkeleton;

    CMenuSettings();

    static const SettingsFieldTable& Table();

    // Every field to its default (lists emptied first); 2592 keeps its value.
    void SetDefaults();
    void SetDefaultSearchBox();
    void SetDefaultResultFormat();
    void SetDefaultResultOverview();

    int& MenuKind() { return Int(kMenuKind); }
    int MenuKind() const { return Int(kMenuKind); }
    int& BitmapSchemeFlag() { return Int(kBitmapSchemeFlag); }
    int BitmapSchemeFlag() const { return Int(kBitmapSchemeFlag); }
    CString& SkinName() { return Text(kSkinName); }
    const CString& SkinName() const { return Text(kSkinName); }
    int& Orientation() { return Int(kOrientation); }
    int Orientation() const { return Int(kOrientation); }
    int& FadingTime() { return Int(kFadingTime); }
    int FadingTime() const { return Int(kFadingTime); }
    int& DelayBeforeOpen() { return Int(kDelayBeforeOpen); }
    int DelayBeforeOpen() const { return Int(kDelayBeforeOpen); }

    CSearchBoxItemList& SearchBox() { return SearchBoxItems(kSearchBoxItems); }
    const CSearchBoxItemList& SearchBox() const { return SearchBoxItems(kSearchBoxItems); }
    CResultFormatItemList& ResultFormat() { return ResultFormatItems(kResultFormatItems); }
    const CResultFormatItemList& ResultFormat() const { return ResultFormatItems(kResultFormatItems); }
    CResultOverviewItemList& ResultOverview() { return ResultOverviewItems(kResultOverviewItems); }
    const CResultOverviewItemList& ResultOverview() const { return ResultOverviewItems(kResultOverviewItems); }

    // The archive form (SettingsArchive.cpp). Load reads what the stored
    // version holds and leaves the other fields as they are.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // The scheme file's parts (SchemeFile.cpp); the 'w' record goes along unused.
    // ReadSchemePart answers false when it stopped at a refused list.
    static void WriteSchemePart(const CMenuSettings& g, const CProjectSettings& w, std::ostream& out);
    static void WriteBitmapPart(const CMenuSettings& g, const CProjectSettings& w, std::ostream& out);
    static bool ReadSchemePart(bool quiet, std::istream& in, CMenuSettings& g, CProjectSettings& w);
    static void ReadBitmapPart(std::istream& in, CMenuSettings& g, CProjectSettings& w);

private:
    static SettingsFieldTable BuildTable();
};
