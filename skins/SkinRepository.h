#pragma once
// The skin store the editor uses: the skin database at its default location,
// seeded with the known schemes when it is created, plus the default skin, the
// search by typed text and the look-up of a skin's rotated counterpart.
#include "skins/KnownSchemes.h"
#include "skins/SkinDatabaseMapper.h"

#include <set>
#include <string>
#include <utility>

class SkinRepository : public SkinDatabaseMapper {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("SkinRepository");

    using Names = std::set<std::string>;
    // (vertical prefix, horizontal prefix); an empty horizontal prefix means
    // the horizontal name has none.
    using PrefixPairs = std::set<std::pair<std::string, std::string>>;

    static constexpr const char* kDefaultGuid = "2B943C70A6E14C2991BF859C5377D5E5";

    // The database at GetDefaultDatabasePath().
    SkinRepository();
    // Builds the database (folders and tables) and imports the known schemes.
    explicit SkinRepository(const std::string& path);

    // <common application-data folder>/Velmora/Lintaro/skins; throws
    // "internal error" when that folder is unknown, never a relative path.
    static std::string GetDefaultDatabasePath();

    // Same as the mapper's operations, under the names the editor uses.
    void Put(const Skin& skin) { PutSkin(skin); }
    Skin Get(const std::string& guid) { return GetSkin(guid); }

    // The stored skin with kDefaultGuid.
    Skin GetDefault();
    // The same, or nothing when it is not stored.
    std::optional<Skin> FindDefault() { return FindSkin(kDefaultGuid); }

    // Search by typed text (see TagParser); a count below 1 returns all matches.
    using SkinDatabaseMapper::CountFound;
    using SkinDatabaseMapper::Find;
    Skins Find(const std::string& query, int count, int offset);
    int CountFound(const std::string& query);

    // The stored skin that is the rotated counterpart of the skin whose
    // bitmap-path file is `name`; a default (invalid) Skin when none is stored.
    Skin FindPair(const std::string& name);
    static Names GetPairNames(const std::string& name);
    static std::string ReplacePrefix(const std::string& name, const std::string& prefix,
                                     const std::string& replacement);
    static std::string StripPrefix(const std::string& name, const std::string& prefix);
    static const PrefixPairs& GetPrefixPairs();

private:
    KnownSchemes knownSchemes_;
};
