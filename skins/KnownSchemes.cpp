/*
 * Seeds the skin database from three tab-separated lists that must lie together in one folder.
 * Import first asks the database whether enough known schemes are registered, then picks the first
 * seed folder that holds the lists, and within one transaction reads them into maps and writes the
 * scheme, GUID, tag and link rows. The list readers share one line splitter, which passes the
 * split fields to a callback that checks their number. Tags are widened through the group list
 * before the first row is written.
 */
#include "skins/KnownSchemes.h"

#include "foundation/Process.h"
#include "skins/SkinDatabaseMapper.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

using sqlite3x::sqlite3_command;
using sqlite3x::sqlite3_reader;
using sqlite3x::sqlite3_transaction;

namespace {

using Fields = std::vector<std::string>;

// Every line of a list file split at each tab; fields are not trimmed. Lines
// end in LF, a CR before it belongs to the ending. `visit` sees each line with
// its number (from 1) and its text, and may throw.
template <typename Visit>
void ReadListFile(const std::string& fileName, Visit visit) {
    // Binary mode leaves the line endings as they are in the file, so the CR handling below works
    // the same on every platform.
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw KnownSchemes::Exception(Utils::FormatMessage("unable to open \"%1%\"", fileName));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw KnownSchemes::Exception(Utils::FormatMessage("unable to read \"%1%\"", fileName));

    // A final LF closes the last line and does not start another: "a\tb\n" is one line, and an
    // empty file has none. An empty line in between is still visited, with a single empty field,
    // so the callbacks reject it as too few tokens.
    std::string::size_type start = 0;
    int number = 0;
    while (start < content.size()) {
        std::string::size_type end = content.find('\n', start);
        std::string line;
        if (end == std::string::npos) {
            line = content.substr(start);
            start = content.size();
        } else {
            line = content.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            start = end + 1;
        }
        Fields fields;
        std::string::size_type from = 0;
        // At least one field is pushed for every line. A trailing tab adds an empty field: "a\t"
        // gives "a" and "", which passes as two tokens.
        for (;;) {
            std::string::size_type tab = line.find('\t', from);
            fields.push_back(line.substr(from, tab == std::string::npos ? std::string::npos : tab - from));
            if (tab == std::string::npos)
                break;
            from = tab + 1;
        }
        visit(++number, line, fields);
    }
}

// `what` is "few" or "many" and completes the message. This throws std::runtime_error, while a
// list that cannot be opened or read throws KnownSchemes::Exception.
[[noreturn]] void TokenError(const std::string& fileName, int number, const std::string& line,
                             const char* what) {
    throw std::runtime_error(Utils::FormatMessage("\"%1%\"(%2%): \"%3%\", too %4% tokens, 2 expected",
                                                  fileName, number, line, what));
}

void RequireAtLeastTwo(const std::string& fileName, int number, const std::string& line, const Fields& fields) {
    if (fields.size() < 2)
        TokenError(fileName, number, line, "few");
}

// A folder with only some of the lists is passed over, so lists from different folders are never
// mixed.
bool HasAllLists(const std::string& folder) {
    for (const char* name : {KnownSchemes::kGuidFile, KnownSchemes::kTagFile, KnownSchemes::kTagGroupFile})
        if (!std::filesystem::is_regular_file(std::filesystem::path(folder) / name))
            return false;
    return true;
}

std::string InFolder(const std::string& folder, const char* name) {
    return folder + "/" + name;
}

}  // namespace

KnownSchemes::KnownSchemes(SkinDatabaseMapper* database) : database_(database) {}

std::vector<std::string> KnownSchemes::GetSeedFolders() {
    std::string program =
        std::filesystem::path(Utils::Process::GetModuleFileName()).parent_path().generic_string();
    // Both paths are in generic form, with forward slashes, so the plain text comparison below can
    // tell that they are the same folder and list it once.
    std::string current = std::filesystem::current_path().generic_string();
    std::vector<std::string> folders{program};
    if (current != program)
        folders.push_back(current);
    return folders;
}

bool KnownSchemes::Import() {
    // Asked before the folder search, so a database that is already seeded does not need the list
    // files at all.
    if (database_->CountKnownSchemeGuids() >= kKnownSchemeCount)
        return false;

    std::vector<std::string> folders = GetSeedFolders();
    std::string folder;
    for (const std::string& candidate : folders) {
        if (HasAllLists(candidate)) {
            folder = candidate;
            break;
        }
    }
    if (folder.empty())
        throw Exception(Utils::FormatMessage("required files not found in \"%1%\"", folders.front()));

    auto& db = database_->GetConnection();
    // Leaving before commit(), by return or by exception, makes the destructor roll back. A
    // malformed list therefore leaves no rows behind.
    sqlite3_transaction transaction(db);
    // Another process may have seeded the database while this one waited.
    if (database_->CountKnownSchemeGuids() >= kKnownSchemeCount)
        return false;
    GuidMap guids = ReadGuidFile(InFolder(folder, kGuidFile));
    TagMap tags = ReadTags(InFolder(folder, kTagFile), InFolder(folder, kTagGroupFile));

    // OR IGNORE skips rows that would break a uniqueness constraint, so schemes registered earlier
    // do not stop the import. Tags get a plain INSERT because each name is looked up first.
    sqlite3_command insertKnown(db, "INSERT OR IGNORE INTO KnownSchemes (qbs, guid) VALUES (?, ?)");
    sqlite3_command insertGuid(db, "INSERT OR IGNORE INTO Guids (guid) VALUES (?)");
    sqlite3_command insertTag(db, "INSERT INTO Tags (name) VALUES (?)");
    sqlite3_command insertLink(db, "INSERT OR IGNORE INTO SkinsTags (skin_id, tag_id) VALUES (?, ?)");
    sqlite3_command selectTag(db, "SELECT tag_id FROM Tags WHERE name = ?");

    for (const auto& [qbs, guid] : guids) {
        insertKnown.bind(1, qbs);
        insertKnown.bind(2, guid);
        insertKnown.execute_non_query();
        insertGuid.bind(1, guid);
        insertGuid.execute_non_query();
        // Looked up, not taken from the last insert: an ignored insert leaves
        // the row id of another table's insert behind.
        const int64_t skinId = database_->GetSkinId(guid);

        // A scheme without tags is still registered. Tags of a scheme that the GUID list does not
        // name are never reached, since the loop runs over the GUID list.
        auto schemeTags = tags.find(qbs);
        if (schemeTags == tags.end())
            continue;
        for (const std::string& tag : schemeTags->second) {
            int64_t tagId;
            selectTag.bind(1, tag);
            // The reader must be closed on both paths before the next round: SQLite refuses to
            // bind a statement that is still being stepped.
            sqlite3_reader reader = selectTag.execute_reader();
            if (reader.read()) {
                tagId = std::stoll(reader.get_string(0));
                reader.close();
            } else {
                reader.close();
                insertTag.bind(1, tag);
                insertTag.execute_non_query();
                // Valid only directly after this insert, which either adds the tag or throws; the
                // later link insert would change the connection's last row id.
                tagId = db.insert_id();
            }
            insertLink.bind(1, skinId);
            insertLink.bind(2, tagId);
            insertLink.execute_non_query();
        }
    }
    transaction.commit();
    return true;
}

KnownSchemes::GuidMap KnownSchemes::ReadGuidFile(const std::string& fileName) {
    GuidMap guids;
    ReadListFile(fileName, [&](int number, const std::string& line, const Fields& fields) {
        if (fields.size() > 2)
            TokenError(fileName, number, line, "many");
        RequireAtLeastTwo(fileName, number, line, fields);
        // When a file name appears twice, the GUID on the later line wins.
        guids[fields[0]] = fields[1];
    });
    return guids;
}

KnownSchemes::TagMap KnownSchemes::ReadTagFile(const std::string& fileName) {
    TagMap tags;
    ReadListFile(fileName, [&](int number, const std::string& line, const Fields& fields) {
        RequireAtLeastTwo(fileName, number, line, fields);
        // The first field is the scheme, the rest are its tags, as many as there are. Several
        // lines for one scheme add up.
        tags[fields[0]].insert(fields.begin() + 1, fields.end());
    });
    return tags;
}

KnownSchemes::TagMap KnownSchemes::ReadTagGroupFile(const std::string& fileName) {
    TagMap groups;
    ReadListFile(fileName, [&](int number, const std::string& line, const Fields& fields) {
        RequireAtLeastTwo(fileName, number, line, fields);
        // Each tag on the line becomes a key for the whole line, itself included. The lines "a b
        // c" and "a d" (tabs between) give a -> {a,b,c,d}, b -> {a,b,c} and d -> {a,d}: sharing a
        // does not bring b and d together.
        for (const std::string& tag : fields)
            groups[tag].insert(fields.begin(), fields.end());
    });
    return groups;
}

KnownSchemes::TagMap KnownSchemes::ReadTags(const std::string& tagFileName, const std::string& groupFileName) {
    TagMap tags = ReadTagFile(tagFileName);
    TagMap groups = ReadTagGroupFile(groupFileName);
    ExpandTags(tags, groups);
    return tags;
}

void KnownSchemes::ExpandTags(TagMap& tags, const TagMap& groups) {
    for (auto& [scheme, schemeTags] : tags) {
        // Built in a separate set because inserting into the set being walked would also visit the
        // added tags and so chain one group to the next. A scheme whose tags are in no group keeps
        // its entry with an empty set.
        Tags expanded;
        for (const std::string& tag : schemeTags) {
            auto group = groups.find(tag);
            if (group != groups.end())
                expanded.insert(group->second.begin(), group->second.end());
        }
        schemeTags = std::move(expanded);
    }
}
