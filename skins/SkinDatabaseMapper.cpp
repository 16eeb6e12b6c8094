/*
 * Opens the SQLite skin database, creates its tables when needed and answers look-ups on GUIDs,
 * tags and component names. The constructor builds the schema, and the queries share one
 * connection that GetConnection opens on first use. Rows of one skin are tied across the tables by
 * skin_id, while callers name the skin by its GUID. Has and the look-ups by scheme or component
 * name report a database error as no match; HasTag, GetSkinId and the counts throw.
 */
#include "skins/SkinDatabaseMapper.h"

#include <ctime>
#include <filesystem>

using sqlite3x::sqlite3_command;
using sqlite3x::sqlite3_reader;
using sqlite3x::sqlite3_transaction;

namespace {

// The statements can run again on a partly built database: IF NOT EXISTS passes over what is
// there, and the version row is kept by OR IGNORE with the UNIQUE (skin_id, key) rule. That row
// sits in Meta under skin_id 0; the quoted "0" is stored as a number because the column is
// INTEGER.
const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS Skins (skin_id INTEGER NOT NULL PRIMARY KEY, name TEXT NOT NULL, "
    "snapshot BLOB NOT NULL, timestamp INTEGER DEFAULT 0, status TEXT DEFAULT NULL)",
    "CREATE TABLE IF NOT EXISTS Guids (skin_id INTEGER NOT NULL PRIMARY KEY, guid TEXT NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS SkinsTags (skin_id INTEGER NOT NULL, tag_id INTEGER NOT NULL, "
    "UNIQUE (skin_id, tag_id))",
    "CREATE TABLE IF NOT EXISTS Tags (tag_id INTEGER NOT NULL PRIMARY KEY, name TEXT NOT NULL UNIQUE)",
    "CREATE TABLE IF NOT EXISTS Components (comp_id INTEGER NOT NULL PRIMARY KEY, skin_id INTEGER NOT NULL, "
    "name TEXT NOT NULL, data BLOB NOT NULL, size INTEGER NOT NULL, mimetype TEXT NOT NULL, "
    "timestamp INTEGER NOT NULL, UNIQUE (skin_id, name))",
    "CREATE TABLE IF NOT EXISTS Meta (skin_id INTEGER NOT NULL, key TEXT NOT NULL, value TEXT NOT NULL, "
    "UNIQUE (skin_id, key))",
    "CREATE TABLE IF NOT EXISTS KnownSchemes (qbs TEXT NOT NULL PRIMARY KEY, guid TEXT NOT NULL UNIQUE)",
    "CREATE INDEX IF NOT EXISTS TagsByName ON Tags (name)",
    "INSERT OR IGNORE INTO Meta (skin_id, key, value) VALUES (\"0\", \"SchemaVersion\", \"1.0\")",
};

// LIKE ignores the case of ASCII letters, so "Blue.qbs" also finds "blue.qbs". The bound name must
// go through EscapeLike first.
const char kSkinsByComponent[] =
    "SELECT g.guid FROM Skins s, Guids g, Components c WHERE s.skin_id = g.skin_id "
    "AND s.skin_id = c.skin_id AND c.name LIKE ? ESCAPE '\\'";

// Every table, the index and the version row are there already, so that the
// schema statements would change nothing: most starts then parse two
// statements instead of nine and take no write lock.
bool SchemaComplete(sqlite3x::sqlite3_connection& db) {
    // Seven tables and one index make the 8 tested below. A table added to kSchema must be added
    // to this list and to the count, or databases that already exist would never get it. Only
    // names are checked, not columns.
    const int present = db.execute_int(
        "SELECT COUNT(*) FROM sqlite_master WHERE (type = 'table' AND name IN ('Skins', 'Guids', 'SkinsTags', "
        "'Tags', 'Components', 'Meta', 'KnownSchemes')) OR (type = 'index' AND name = 'TagsByName')");
    // The count comes first because the query on Meta would throw in a new database that has no
    // such table.
    return present == 8 &&
           db.execute_int("SELECT COUNT(*) FROM Meta WHERE skin_id = 0 AND key = 'SchemaVersion'") > 0;
}

// The first column of the first row as text; empty when there is no row.
std::string FirstString(sqlite3_command& command) {
    sqlite3_reader reader = command.execute_reader();
    return reader.read() ? reader.get_string(0) : std::string();
}

}  // namespace

// Makes LIKE match the text literally: "my_menu.qbs" becomes "my\_menu.qbs", where a bare "_"
// would stand for any one character. The backslash is escaped too, since the queries name it as
// their ESCAPE character.
std::string EscapeLike(const std::string& text) {
    std::string pattern;
    for (char c : text) {
        if (c == '%' || c == '_' || c == '\\')
            pattern += '\\';
        pattern += c;
    }
    return pattern;
}

SkinDatabaseMapper::SkinDatabaseMapper(const std::string& path) : path_(path) {
    std::filesystem::path file(path_);
    // SQLite creates a missing database file but not the folder it belongs in.
    if (!std::filesystem::exists(file) && file.has_parent_path())
        std::filesystem::create_directories(file.parent_path());
    CreateSchema();
}

SkinDatabaseMapper::~SkinDatabaseMapper() {
    // The connection's own destructor closes and ignores a failure.
    connection_.reset();
}

sqlite3x::sqlite3_connection& SkinDatabaseMapper::GetConnection() {
    if (!connection_.get()) {
        // The connection is kept only once its timeout is set, so a failure here leaves
        // connection_ empty and the next call tries again.
        auto connection = std::make_unique<sqlite3x::sqlite3_connection>(path_.c_str());
        connection->set_busy_timeout(kBusyTimeoutMs);
        connection_.reset(connection.release());
    }
    return *connection_;
}

void SkinDatabaseMapper::CreateSchema() {
    std::filesystem::path file(path_);
    if (file.has_parent_path() && !std::filesystem::exists(file.parent_path()))
        std::filesystem::create_directories(file.parent_path());
    try {
        auto& db = GetConnection();
        if (SchemaComplete(db))
            return;
        // One transaction around the statements: if one fails, the exception leaves before the
        // commit and the database does not keep half a schema.
        sqlite3_transaction transaction(db);
        for (const char* statement : kSchema)
            db.execute_non_query(statement);
        transaction.commit();
    } catch (const std::exception& e) {
        throw Exception("unable to create skin database structure", e);
    }
}

Generic::Version SkinDatabaseMapper::GetSchemaVersion() {
    // SQLite takes a double-quoted word that names no column as a string, which is how the key is
    // compared here.
    return Generic::Version(
        GetConnection().execute_string("SELECT value FROM Meta WHERE key = \"SchemaVersion\""));
}

int SkinDatabaseMapper::CountKnownSchemeGuids() {
    // GUIDs are unique in both tables, so a known scheme counts at most once. Skins is not
    // consulted.
    return GetConnection().execute_int(
        "SELECT COUNT(*) FROM KnownSchemes ks, Guids g WHERE ks.guid = g.guid");
}

int SkinDatabaseMapper::Count() {
    return GetConnection().execute_int("SELECT COUNT(*) FROM Skins");
}

std::string SkinDatabaseMapper::FindGuidForScheme(const std::string& qbsName) {
    // A stored skin's GUID wins over the known-scheme list's, so the two
    // look-ups run in that order rather than as one sorted UNION.
    std::string guid = FindGuidByComponentName(qbsName);
    // An empty result can also mean that the first query failed; the known-scheme list is then
    // still tried.
    if (!guid.empty())
        return guid;
    try {
        sqlite3_command command(GetConnection(),
                                "SELECT guid FROM KnownSchemes WHERE qbs LIKE ? ESCAPE '\\'");
        command.bind(1, EscapeLike(qbsName));
        // This GUID comes from the list alone, so it does not prove that a skin is stored under
        // it.
        return FirstString(command);
    } catch (const std::exception&) {
        return {};
    }
}

// Matches a component of any kind, not just scheme files. Without an ORDER BY, which GUID comes
// first is open when several skins hold the name.
std::string SkinDatabaseMapper::FindGuidByComponentName(const std::string& name) {
    try {
        sqlite3_command command(GetConnection(), kSkinsByComponent);
        command.bind(1, EscapeLike(name));
        return FirstString(command);
    } catch (const std::exception&) {
        return {};
    }
}

int64_t SkinDatabaseMapper::GetSkinId(const std::string& guid) {
    sqlite3_command command(GetConnection(), "SELECT skin_id FROM Guids WHERE guid = ?");
    command.bind(1, guid);
    sqlite3_reader reader = command.execute_reader();
    // An unknown GUID is an error here, so there is no id value that means "not found".
    if (!reader.read())
        throw sqlite3x::database_error("nothing to read");
    // get_int is 32-bit; the id is read as its decimal text to keep all 64 bits.
    return std::stoll(reader.get_string(0));
}

bool SkinDatabaseMapper::Has(const std::string& guid) {
    try {
        // The join asks for a row in Skins as well: a GUID listed in Guids alone does not count as
        // a stored skin.
        sqlite3_command command(GetConnection(),
                                "SELECT * FROM Skins s, Guids g WHERE s.skin_id = g.skin_id AND g.guid = ?");
        command.bind(1, guid);
        return command.execute_reader().read();
    } catch (const std::exception&) {
        return false;
    }
}

bool SkinDatabaseMapper::HasTag(const std::string& guid, const std::string& tag) {
    try {
        sqlite3_command command(GetConnection(),
                                "SELECT COUNT(t.name) FROM Guids g, SkinsTags st, Tags t WHERE "
                                "g.skin_id = st.skin_id AND st.tag_id = t.tag_id AND g.guid = ? AND t.name = ?");
        command.bind(1, guid);
        command.bind(2, tag);
        // The UNIQUE rules on GUIDs, tag names and their links keep this count at 0 or 1.
        return command.execute_int() > 0;
    } catch (const std::exception& e) {
        throw Exception(
            Utils::FormatMessage("unable to check if skin \"%1%\" is tagged with \"%2%\"", guid, tag), e);
    }
}

std::set<std::string> SkinDatabaseMapper::GetKnownSchemeTags(const std::string& qbsName) {
    // The tags the seed lists linked to the known scheme's GUID.
    std::set<std::string> tags;
    try {
        sqlite3_command command(GetConnection(),
                                "SELECT t.name FROM KnownSchemes ks, Guids g, SkinsTags st, Tags t WHERE "
                                "ks.qbs LIKE ? ESCAPE '\\' AND ks.guid = g.guid AND g.skin_id = st.skin_id "
                                "AND st.tag_id = t.tag_id");
        command.bind(1, EscapeLike(qbsName));
        // Several known schemes can match when their names differ only in case; the set then
        // merges their tags.
        sqlite3_reader reader = command.execute_reader();
        while (reader.read())
            tags.insert(reader.get_string(0));
    } catch (const std::exception&) {
        // Drops tags read before the failure, so the caller gets the full set or none.
        tags.clear();
    }
    return tags;
}
