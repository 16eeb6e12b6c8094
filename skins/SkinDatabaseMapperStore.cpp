// Reading and storing whole skin records, and tagging one skin.
#include "skins/SkinDatabaseMapper.h"

#include <ctime>
#include <optional>

using sqlite3x::sqlite3_command;
using sqlite3x::sqlite3_reader;
using sqlite3x::sqlite3_transaction;

namespace {

// The new row's id, or nothing when a UNIQUE constraint refused the value.
// Only that constraint means "there already": a busy or broken database is
// an error of its own.
std::optional<int64_t> InsertUnique(sqlite3x::sqlite3_connection& db, const char* sql,
                                    const std::string& value) {
    try {
        sqlite3_command command(db, sql);
        command.bind(1, value);
        command.execute_non_query();
        // SQLite keeps the last inserted id per connection, so this must follow the insert
        // directly on the same connection; inserts on other connections do not disturb it.
        return db.insert_id();
    } catch (const sqlite3x::database_error& e) {
        if (!e.is_constraint())
            throw;
    }
    return std::nullopt;
}

// OR IGNORE skips a row that a uniqueness constraint would refuse, so linking a tag the skin
// already has is not an error.
void LinkTag(sqlite3x::sqlite3_connection& db, int64_t skinId, int64_t tagId) {
    sqlite3_command link(db, "INSERT OR IGNORE INTO SkinsTags (skin_id, tag_id) VALUES (?, ?)");
    link.bind(1, skinId);
    link.bind(2, tagId);
    link.execute_non_query();
}

}  // namespace

Skin SkinDatabaseMapper::GetSkin(const std::string& guid) {
    std::optional<Skin> skin = FindSkin(guid);
    if (!skin)
        throw Exception(Utils::FormatMessage("unable to get skin \"%1%\"", guid));
    // The skin sits inside the optional, so returning it without the move would copy the whole
    // record, snapshot and files included.
    return std::move(*skin);
}

// Builds the record from four separate reads that share the numeric skin id. Only a GUID unknown
// to Has gives an empty result; a failure in a later read is thrown to the caller.
std::optional<Skin> SkinDatabaseMapper::FindSkin(const std::string& guid) {
    if (!Has(guid))
        return std::nullopt;
    Skin skin;
    skin.guid = guid;
    int64_t skinId = GetSkinId(guid);
    ReadSkinEntry(skinId, skin);
    ReadComponents(skinId, skin.components);
    ReadMeta(skinId, skin.meta);
    ReadTags(skinId, skin.tags);
    return skin;
}

void SkinDatabaseMapper::ReadSkinEntry(int64_t skinId, Skin& skin) {
    sqlite3_command command(GetConnection(), "SELECT name, snapshot FROM Skins WHERE skin_id = ?");
    command.bind(1, skinId);
    sqlite3_reader reader = command.execute_reader();
    // The main row must exist, so its absence is an error. In the three reads below, no rows
    // simply means an empty collection.
    if (!reader.read())
        throw Exception("unable to read skin entry");
    skin.name = reader.get_string(0);
    // Only the image bytes are read back; the other fields of the snapshot keep the values they
    // had.
    skin.snapshot.data = reader.get_blob(1);
}

// The list is emptied first, so the result holds just what the database has. The query has no
// ORDER BY, so callers must not rely on the order of the components.
void SkinDatabaseMapper::ReadComponents(int64_t skinId, Skin::Components& components) {
    components.clear();
    sqlite3_command command(GetConnection(),
                            "SELECT name, data, mimetype, timestamp FROM Components WHERE skin_id = ?");
    command.bind(1, skinId);
    sqlite3_reader reader = command.execute_reader();
    while (reader.read()) {
        SkinComponent component;
        component.name = reader.get_string(0);
        component.data = reader.get_blob(1);
        component.mimetype = reader.get_string(2);
        component.timestamp = reader.get_int(3);
        components.push_back(component);
    }
}

void SkinDatabaseMapper::ReadMeta(int64_t skinId, Skin::Meta& meta) {
    meta.clear();
    sqlite3_command command(GetConnection(), "SELECT key, value FROM Meta WHERE skin_id = ?");
    command.bind(1, skinId);
    sqlite3_reader reader = command.execute_reader();
    while (reader.read())
        meta[reader.get_string(0)] = reader.get_string(1);
}

void SkinDatabaseMapper::ReadTags(int64_t skinId, Skin::Tags& tags) {
    tags.clear();
    sqlite3_command command(GetConnection(),
                            "SELECT t.name FROM Tags t, SkinsTags st WHERE t.tag_id = st.tag_id AND st.skin_id = ?");
    command.bind(1, skinId);
    sqlite3_reader reader = command.execute_reader();
    while (reader.read())
        tags.insert(reader.get_string(0));
}

// Checks the skin before touching the database, then writes the record as one unit. An invalid
// skin is reported directly, while a failure during the writes is wrapped with its cause.
void SkinDatabaseMapper::PutSkin(const Skin& skin) {
    if (!skin.IsValid())
        throw Exception(Utils::FormatMessage("invalid skin \"%1%\"", skin.name));
    try {
        // All writes below stand or fall together: an exception before commit destroys the
        // transaction object, which rolls them back. Has is asked before the first write, so it
        // answers for the state before this call.
        sqlite3_transaction transaction(GetConnection());
        std::string status = Has(skin.GetGuid()) ? "udpated" : "new";
        // The GUID comes first because the later rows are all keyed by the id it returns.
        int64_t skinId = RegisterGuid(skin.GetGuid());
        WriteSkinEntry(skinId, skin.name, skin.snapshot, status);
        WriteComponents(skinId, skin.components);
        WriteMeta(skinId, skin.meta);
        WriteTags(skinId, skin.tags);
        transaction.commit();
    } catch (const std::exception& e) {
        throw Exception(Utils::FormatMessage("unable to put skin \"%1%\"", skin.name), e);
    }
}

// Returns the same id however often a GUID is registered. The insert is tried first and the lookup
// follows only on refusal, which leaves no gap between a check and an insert for another thread to
// use.
int64_t SkinDatabaseMapper::RegisterGuid(const std::string& guid) {
    try {
        // A refused insert undoes only its own statement in SQLite, so a transaction opened by
        // PutSkin stays usable for the lookup and the writes after it.
        if (auto id = InsertUnique(GetConnection(), "INSERT INTO Guids (guid) VALUES (?)", guid))
            return *id;
        return GetSkinId(guid);
    } catch (const std::exception& e) {
        throw Exception("unable to register guid", e);
    }
}

void SkinDatabaseMapper::WriteSkinEntry(int64_t skinId, const std::string& name,
                                        const SkinComponent& snapshot, const std::string& status) {
    sqlite3_command command(GetConnection(),
                            "REPLACE INTO Skins (skin_id, name, snapshot, timestamp, status) VALUES (?, ?, ?, ?, ?)");
    command.bind(1, skinId);
    command.bind(2, name);
    command.bind(3, snapshot.data);
    // This is the time of storing, not a value from the skin. Find sorts by it, so a skin stored
    // again moves to the front of the results.
    command.bind(4, static_cast<int>(std::time(nullptr)));
    command.bind(5, status);
    command.execute_non_query();
}

// One prepared statement serves the whole list, with all six values bound anew on each pass.
void SkinDatabaseMapper::WriteComponents(int64_t skinId, const Skin::Components& components) {
    sqlite3_command command(GetConnection(),
                            "REPLACE INTO Components (skin_id, name, data, size, mimetype, timestamp) "
                            "VALUES (?, ?, ?, ?, ?, ?)");
    for (const SkinComponent& component : components) {
        // A component without a name, data or type stops the loop after earlier ones may have been
        // written. PutSkin's transaction takes those back, so a caller without a transaction would
        // keep a partial list.
        if (component.name.empty() || component.data.empty() || component.mimetype.empty())
            throw Exception(Utils::FormatMessage("invalid component \"%1%\"", component.name));
        command.bind(1, skinId);
        command.bind(2, component.name);
        command.bind(3, component.data);
        command.bind(4, static_cast<int>(component.data.size()));
        command.bind(5, component.mimetype);
        command.bind(6, component.timestamp);
        command.execute_non_query();
    }
}

void SkinDatabaseMapper::WriteMeta(int64_t skinId, const Skin::Meta& meta) {
    sqlite3_command command(GetConnection(), "REPLACE INTO Meta (skin_id, key, value) VALUES (?, ?, ?)");
    for (const auto& [key, value] : meta) {
        command.bind(1, skinId);
        command.bind(2, key);
        command.bind(3, value);
        command.execute_non_query();
    }
}

// Creates tags that do not exist yet and links each one to the skin. It adds links and removes
// none itself.
void SkinDatabaseMapper::WriteTags(int64_t skinId, const Skin::Tags& tags) {
    for (const std::string& tag : tags) {
        LinkTag(GetConnection(), skinId, InsertTag(tag));
    }
}

// Gives the id of the tag, new or existing, in the same way as RegisterGuid. It opens no
// transaction, so AddTag and PutSkin can call it inside theirs.
int64_t SkinDatabaseMapper::InsertTag(const std::string& tag) {
    try {
        if (auto id = InsertUnique(GetConnection(), "INSERT INTO Tags (name) VALUES (?)", tag))
            return *id;
        sqlite3_command command(GetConnection(), "SELECT tag_id FROM Tags WHERE name = ?");
        command.bind(1, tag);
        // The id is fetched as text and converted, which keeps the full 64-bit range.
        return std::stoll(command.execute_string());
    } catch (const std::exception& e) {
        throw Exception("unable to register tag", e);
    }
}

void SkinDatabaseMapper::AddTag(const std::string& guid, const std::string& tag) {
    // The lookup stands outside the try block, so an exception from it reaches the caller, unlike
    // a failure of the tagging itself.
    int64_t skinId = GetSkinId(guid);
    try {
        auto& db = GetConnection();
        sqlite3_transaction transaction(db);
        // Inside the write transaction: found or inserted, the same tag_id.
        LinkTag(db, skinId, InsertTag(tag));
        transaction.commit();
    } catch (const std::exception&) {
        // Tagging is best effort; the transaction has rolled back.
    }
}

// Removes only the link between skin and tag; the tag's own row stays for other skins. As in
// AddTag, an exception from the GUID lookup reaches the caller, while later failures are
// swallowed.
void SkinDatabaseMapper::RemoveTag(const std::string& guid, const std::string& tag) {
    int64_t skinId = GetSkinId(guid);
    try {
        auto& db = GetConnection();
        sqlite3_command find(db, "SELECT tag_id FROM Tags WHERE name = ?");
        find.bind(1, tag);
        int64_t tagId = std::stoll(find.execute_string());
        sqlite3_command unlink(db, "DELETE FROM SkinsTags WHERE skin_id = ? AND tag_id = ?");
        unlink.bind(1, skinId);
        unlink.bind(2, tagId);
        unlink.execute_non_query();
    } catch (const std::exception&) {
        // An unknown tag is simply not linked.
    }
}
