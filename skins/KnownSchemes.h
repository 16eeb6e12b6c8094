#pragma once
// Copies the three seed lists of known schemes (scheme file name and GUID,
// tags, tag groups) into the skin database, so that an imported scheme gets
// its published GUID and is found by its tags.
#include "foundation/Exception.h"

#include <map>
#include <set>
#include <string>
#include <vector>

class SkinDatabaseMapper;

class KnownSchemes {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("KnownSchemes");

    using Tags = std::set<std::string>;
    using GuidMap = std::map<std::string, std::string>;  // scheme file name -> GUID
    using TagMap = std::map<std::string, Tags>;          // scheme file name or tag -> tags

    // The number of schemes in qbsguid.tsv: once that many are registered,
    // later starts skip the import.
    static constexpr int kKnownSchemeCount = 5;

    static constexpr const char* kGuidFile = "qbsguid.tsv";
    static constexpr const char* kTagFile = "qbstags.tsv";
    static constexpr const char* kTagGroupFile = "qbstaggroups.tsv";

    // The database is not owned.
    explicit KnownSchemes(SkinDatabaseMapper* database);

    // True when the lists were imported, false when enough known schemes are
    // registered already. One transaction: all rows or none.
    bool Import();

    // Where the lists are looked for, in order: the program folder, then the
    // current folder (a host may start the editor in its own folder).
    static std::vector<std::string> GetSeedFolders();

    static GuidMap ReadGuidFile(const std::string& fileName);
    static TagMap ReadTagFile(const std::string& fileName);
    static TagMap ReadTagGroupFile(const std::string& fileName);
    static TagMap ReadTags(const std::string& tagFileName, const std::string& groupFileName);
    // Replaces each scheme's tags by the union of their groups; a tag that is
    // in no group is dropped.
    static void ExpandTags(TagMap& tags, const TagMap& groups);

private:
    SkinDatabaseMapper* database_;
};
