/*
 * Opens the skin database at a given or default path, imports the known schemes, and adds text
 * searches and the pairing of vertical with horizontal skins to the mapper. Text queries are split
 * into words by TagParser and handed to the word-based searches. Pairing works on names alone: a
 * table of prefix pairs turns one component name into candidate names for the other orientation,
 * and the database is asked for each until one is found.
 */
#include "skins/SkinRepository.h"

#include "foundation/Filesystem.h"
#include "skins/TagParser.h"

#include <boost/algorithm/string/predicate.hpp>

#include <filesystem>

namespace {

constexpr int kCommonAppDataFolder = 35;

bool StartsWith(const std::string& name, const std::string& prefix) {
    return boost::algorithm::istarts_with(name, prefix);
}

}  // namespace

SkinRepository::SkinRepository() : SkinRepository(GetDefaultDatabasePath()) {}

SkinRepository::SkinRepository(const std::string& path) : SkinDatabaseMapper(path), knownSchemes_(this) {
    // Runs in the constructor body, when the mapper base and the scheme member are both built.
    knownSchemes_.Import();
}

std::string SkinRepository::GetDefaultDatabasePath() {
    try {
        std::string folder = Utils::Filesystem::GetSpecialFolder(kCommonAppDataFolder);
        // An empty or relative answer would put the database in the current folder.
        if (folder.empty() || !std::filesystem::path(folder).is_absolute())
            throw Utils::Filesystem::Exception(Utils::FormatMessage(
                "the common application-data folder is unknown (\"%1%\")", folder));
        return (std::filesystem::path(folder) / "Velmora" / "Lintaro" / "skins").generic_string();
    } catch (const std::exception& e) {
        // The exception thrown above for a bad folder also ends here, so callers see one exception
        // type with the cause kept.
        throw Exception("internal error", e);
    }
}

Skin SkinRepository::GetDefault() {
    return Get(kDefaultGuid);
}

SkinRepository::Skins SkinRepository::Find(const std::string& query, int count, int offset) {
    return Find(TagParser::ParseString(query), count, offset);
}

// Parses the text just as Find does, so the total belongs to the same matches that Find pages
// through.
int SkinRepository::CountFound(const std::string& query) {
    return CountFound(TagParser::ParseString(query));
}

const SkinRepository::PrefixPairs& SkinRepository::GetPrefixPairs() {
    static const PrefixPairs pairs{{"vertical_", "horizontal_"}, {"vertical_", "hor_"}, {"vertical_", ""},
                                   {"vertical", ""},             {"ver_", "hor_"},       {"ver_", ""},
                                   {"v_", ""}};
    return pairs;
}

std::string SkinRepository::StripPrefix(const std::string& name, const std::string& prefix) {
    return StartsWith(name, prefix) ? name.substr(prefix.size()) : name;
}

// The prefix is matched in any letter case and the rest of the name keeps its own: "Ver_Blue" with
// "ver_" and "hor_" gives "hor_Blue". A name without the prefix comes back unchanged.
std::string SkinRepository::ReplacePrefix(const std::string& name, const std::string& prefix,
                                          const std::string& replacement) {
    if (prefix.empty())
        return replacement + name;
    return StartsWith(name, prefix) ? replacement + StripPrefix(name, prefix) : name;
}

// Tries each pair in both directions. "hor_a" gives "vertical_a" and "ver_a", and the four pairs
// with an empty side add "vertical_hor_a", "verticalhor_a", "ver_hor_a" and "v_hor_a".
SkinRepository::Names SkinRepository::GetPairNames(const std::string& name) {
    Names names;
    for (const auto& [vertical, horizontal] : GetPrefixPairs()) {
        if (StartsWith(name, vertical))
            names.insert(ReplacePrefix(name, vertical, horizontal));
        // An empty horizontal prefix matches every name.
        if (StartsWith(name, horizontal))
            names.insert(ReplacePrefix(name, horizontal, vertical));
    }
    return names;
}

Skin SkinRepository::FindPair(const std::string& name) {
    // An empty name would otherwise yield bare prefixes such as "vertical_" as candidates.
    if (name.empty())
        throw Exception("unable to find pair");
    for (const std::string& candidate : GetPairNames(name)) {
        std::string guid = FindGuidByComponentName(candidate);
        if (!guid.empty())
            return Get(guid);
    }
    // Finding no pair is an ordinary result: the caller gets a default-built skin, not an
    // exception.
    return Skin();
}
