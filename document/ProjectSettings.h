#pragma once
// CProjectSettings, the 'w' record: the project's output folder, the state of
// the last structure import and fields carried unchanged through the archive.
// Every field is addressed by its key number (see ProjectSettings.cpp).
#include "document/SettingsFields.h"
#include "platform/mfc/CArchive.h"

class CProjectSettings : public SettingsValues {
public:
    // The record version the writer produces.
    static constexpr int kArchiveVersion = 30010;

    CProjectSettings();

    static const SettingsFieldTable& Table();

    // Every field to its default; list 588 keeps its entries.
    void SetDefaults();

    // The archive form (SettingsArchive.cpp). Load reads what the stored
    // version holds and leaves the other fields as they are.
    void Store(CArchive& ar) const;
    void Load(CArchive& ar);
};
