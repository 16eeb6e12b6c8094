#pragma once
// The skin database: Skin records in one SQLite file, with their files,
// descriptive values, tags and snapshots, the registry of skin GUIDs and the
// table of known schemes. Each thread gets its own connection.
#include "foundation/Exception.h"
#include "foundation/Version.h"
#include "skins/Skin.h"
#include "skins/sqlite3x.h"

#include <boost/thread/tss.hpp>

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

class SkinDatabaseMapper {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SkinDatabaseMapper");

    using Words = std::set<std::string>;
    using Skins = std::vector<Skin>;

    // A search statement and the texts bound to its "?" parameters, in order.
    struct Query {
        std::string text;
        std::vector<std::string> parameters;
    };

    // Long enough that an import on one thread and a search on another wait
    // for each other instead of failing with "database is locked".
    static constexpr int kBusyTimeoutMs = 30000;

    explicit SkinDatabaseMapper(const std::string& path);
    // Never throws: a failure to close this thread's connection is ignored.
    virtual ~SkinDatabaseMapper();
    SkinDatabaseMapper(const SkinDatabaseMapper&) = delete;
    SkinDatabaseMapper& operator=(const SkinDatabaseMapper&) = delete;

    sqlite3x::sqlite3_connection& GetConnection();

    Generic::Version GetSchemaVersion();
    int CountKnownSchemeGuids();
    int Count();
    std::string FindGuidForScheme(const std::string& qbsName);
    std::string FindGuidByComponentName(const std::string& name);
    int64_t GetSkinId(const std::string& guid);
    bool Has(const std::string& guid);
    bool HasTag(const std::string& guid, const std::string& tag);
    std::set<std::string> GetKnownSchemeTags(const std::string& qbsName);

    Skin GetSkin(const std::string& guid);
    // The stored skin, or nothing when no skin has the GUID (GetSkin throws then).
    std::optional<Skin> FindSkin(const std::string& guid);
    void PutSkin(const Skin& skin);
    int64_t RegisterGuid(const std::string& guid);
    int64_t InsertTag(const std::string& tag);
    void AddTag(const std::string& guid, const std::string& tag);
    void RemoveTag(const std::string& guid, const std::string& tag);

    // Search and paging, newest first.
    static Query BuildSearchQuery(const Words& words);
    Skins Find(const Words& words, int count, int offset);
    int CountFound(const Words& words);

protected:
    void CreateSchema();
    void ReadSkinEntry(int64_t skinId, Skin& skin);
    void ReadComponents(int64_t skinId, Skin::Components& components);
    void ReadMeta(int64_t skinId, Skin::Meta& meta);
    void ReadTags(int64_t skinId, Skin::Tags& tags);
    void WriteSkinEntry(int64_t skinId, const std::string& name, const SkinComponent& snapshot,
                        const std::string& status);
    void WriteComponents(int64_t skinId, const Skin::Components& components);
    void WriteMeta(int64_t skinId, const Skin::Meta& meta);
    void WriteTags(int64_t skinId, const Skin::Tags& tags);

private:
    std::string path_;
    boost::thread_specific_ptr<sqlite3x::sqlite3_connection> connection_;
};

// A LIKE pattern matching the text literally (with ESCAPE '\'): "%" and "_"
// in file names are ordinary characters; letters still match in any ASCII case.
std::string EscapeLike(const std::string& text);
