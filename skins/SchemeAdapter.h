#pragma once
// Converts a skin between its two forms: a Scheme of files in the scheme
// folders and a Skin record of the database.
#include <memory>
#include <string>

#include "foundation/Exception.h"
#include "skins/Scheme.h"
#include "skins/SchemeSnapshotTaker.h"
#include "skins/Skin.h"

class SchemeDiskMapper;
class SkinRepository;

class SchemeAdapter {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SchemeAdapter");

    // Neither is owned. The snapshot taker is made at the first ToSkin.
    SchemeAdapter(SkinRepository* repository, SchemeDiskMapper* mapper);
    ~SchemeAdapter();
    SchemeAdapter(const SchemeAdapter&) = delete;
    SchemeAdapter& operator=(const SchemeAdapter&) = delete;

    // The record with its GUID (known or new), typed files, descriptive
    // values, known tags and a snapshot. Snapshot errors propagate.
    Skin ToSkin(const Scheme& scheme);
    Scheme ToScheme(const Skin& skin) const;

    static SkinComponent ToSkinComponent(const SchemeComponent& component);
    static SchemeComponent ToSchemeComponent(const SkinComponent& component);

private:
    SkinRepository* repository_;
    SchemeDiskMapper* mapper_;
    std::unique_ptr<SchemeSnapshotTaker> taker_;
};

// The scheme file and the bitmap-path file of one record (not owned).
class SkinComponents {
public:
    explicit SkinComponents(const Skin& skin) : skin_(&skin) {}

    const SkinComponent& GetQbs() const;
    const SkinComponent& GetQbb() const;

private:
    const Skin* skin_;
};
