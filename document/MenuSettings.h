#pragma once
// CMenuSettings, the 'g' record: the settings that decide how a menu looks and
// what the generator writes. Every field is addressed by its key number (the
// names code uses are in MenuSettingsKeys.h, the table in MenuSettingsTable.cpp).
#include <iosfwd>

#include "document/MenuSettingsKeys.h"
#include "document/SettingsFields.h"
#include "platform/mfc/CArchive.h"

class CProjectSettings;

class CMenuSettings : public SettingsValues {
public:
    // The record version the writer produces.
    static constexpr int kArchiveVersion = 323;
    static constexpr int kBlockCount = 20;

    // The default of 2260: a stylesheet that transforms nothing yet.
    static const char* const kStylesheetSkeleton;

    CMenuSettings();

    static const SettingsFieldTable& Table();

    // Every field to its default (lists emptied first); 2592 keeps its value.
    void SetDefaults();
    void SetDefaultSearchBox();
    void SetDefaultResultFormat();
    void SetDefaultResultOverview();

    int& MenuKind() { return Int(MenuKey::kMenuKind); }
    int MenuKind() const { return Int(MenuKey::kMenuKind); }
    int& BitmapSchemeFlag() { return Int(MenuKey::kBitmapSchemeFlag); }
    int BitmapSchemeFlag() const { return Int(MenuKey::kBitmapSchemeFlag); }
    CString& SkinName() { return Text(MenuKey::kSkinName); }
    const CString& SkinName() const { return Text(MenuKey::kSkinName); }
    int& Orientation() { return Int(MenuKey::kOrientation); }
    int Orientation() const { return Int(MenuKey::kOrientation); }
    int& FadingTime() { return Int(MenuKey::kFadingTime); }
    int FadingTime() const { return Int(MenuKey::kFadingTime); }
    int& DelayBeforeOpen() { return Int(MenuKey::kDelayBeforeOpen); }
    int DelayBeforeOpen() const { return Int(MenuKey::kDelayBeforeOpen); }

    CSearchBoxItemList& SearchBox() { return SearchBoxItems(MenuKey::kSearchBoxItems); }
    const CSearchBoxItemList& SearchBox() const { return SearchBoxItems(MenuKey::kSearchBoxItems); }
    CResultFormatItemList& ResultFormat() { return ResultFormatItems(MenuKey::kResultFormatItems); }
    const CResultFormatItemList& ResultFormat() const { return ResultFormatItems(MenuKey::kResultFormatItems); }
    CResultOverviewItemList& ResultOverview() { return ResultOverviewItems(MenuKey::kResultOverviewItems); }
    const CResultOverviewItemList& ResultOverview() const { return ResultOverviewItems(MenuKey::kResultOverviewItems); }

    // The archive form (SettingsArchive.cpp). Load reads what the stored
    // version holds and leaves the other fields as they are.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);

    // The scheme file's parts (MenuSettingsScheme.cpp); the 'w' record goes along unused.
    // ReadSchemePart answers false when it stopped at a refused list.
    static void WriteSchemePart(const CMenuSettings& g, const CProjectSettings& w, std::ostream& out);
    static void WriteBitmapPart(const CMenuSettings& g, const CProjectSettings& w, std::ostream& out);
    static bool ReadSchemePart(bool quiet, std::istream& in, CMenuSettings& g, CProjectSettings& w);
    static void ReadBitmapPart(std::istream& in, CMenuSettings& g, CProjectSettings& w);

private:
    static SettingsFieldTable BuildTable();
};
