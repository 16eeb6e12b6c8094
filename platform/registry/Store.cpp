/*
 * Keeps the key tree and its values in an SQLite database. Rows in keys point to their parent's
 * id, and rows in vals belong to a key id; both are found by the folded name that callers supply,
 * while name keeps the spelling. SQL goes through Statement, whose errors Fail turns into
 * StoreFailure. The constructor opens the file and checks or creates the tables before any other
 * method can run. The look-up and change methods start no transaction themselves, so callers group
 * them in Read or Write.
 */
#include "platform/registry/Store.h"

#include "platform/base/LastError.h"
#include "platform/registry/Registry.h"

#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>

namespace platform {
namespace registry {
namespace {

// Stored in the file's user_version. PrepareSchema refuses other non-zero numbers, so raising this
// without adding a conversion step shuts out existing files.
constexpr int kSchemaVersion = 1;
// How long SQLite waits for another connection's lock, 30 seconds, before a statement fails with
// SQLITE_BUSY.
constexpr int kBusyTimeoutMs = 30000;

// Must be called before the connection is closed or used again, since the message and system error
// are read from it. Without a connection, the text comes from rc alone.
[[noreturn]] void Fail(sqlite3* db, int rc, const std::string& what) {
    std::string text = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    // The low byte is the primary result code; extended codes add detail above it.
    // SQLITE_BUSY_SNAPSHOT, 517, gives 517 & 0xFF = 5, which is SQLITE_BUSY.
    switch (rc & 0xFF) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
        throw StoreFailure(ERROR_REGISTRY_CORRUPT, kErrorRegistryCorrupt, text);
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        throw StoreFailure(ERROR_REGISTRY_IO_FAILED, EBUSY, text);
    case SQLITE_FULL:
        throw StoreFailure(ERROR_REGISTRY_IO_FAILED, ENOSPC, text);
    case SQLITE_READONLY:
    case SQLITE_PERM:
        throw StoreFailure(ERROR_REGISTRY_IO_FAILED, EACCES, text);
    default: {
        int error = db ? sqlite3_system_errno(db) : 0;
        throw StoreFailure(ERROR_REGISTRY_IO_FAILED, error != 0 ? error : EIO, text);
    }
    }
}

// Creates every missing folder of `path`'s parent (mode 0700: the registry is
// the user's own).
void MakeParentFolders(const std::string& path) {
    // The search starts at 1 to pass over a leading "/". For "/a/b/registry.db" it makes "/a",
    // then "/a/b"; the file name has no slash after it and is left to SQLite. EEXIST is fine, also
    // when another process made the folder a moment earlier.
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        std::string folder = path.substr(0, slash);
        if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            throw StoreFailure(ERROR_REGISTRY_IO_FAILED, errno, "cannot create folder " + folder);
    }
}

// Owns one prepared statement for its lifetime. Bind first, then Step, then read columns;
// parameters count from 1, columns from 0.
class Statement {
public:
    // If this throws, the destructor doesn't run, but SQLite leaves stmt_ null on a failed
    // prepare, so nothing is left to finalize.
    Statement(sqlite3* db, const char* sql) : db_(db) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) Fail(db, rc, "prepare");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        Check(sqlite3_bind_int64(stmt_, index, value));
        return *this;
    }
    Statement& BindText(int index, const std::string& text) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes at once, so a temporary string may be
        // passed.
        Check(sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // A zero-length blob, not NULL, when `bytes` is empty: string data is never null.
    Statement& BindBlob(int index, const std::string& bytes) {
        Check(sqlite3_bind_blob(stmt_, index, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT));
        return *this;
    }
    // True while a row is available.
    bool Step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        Fail(db_, rc, "step");
    }
    void Run() {
        while (Step()) {
        }
    }
    std::int64_t Int(int column) { return sqlite3_column_int64(stmt_, column); }
    std::string Bytes(int column) {
        // SQLite returns a null pointer for a zero-length blob, which becomes an empty string. The
        // bytes are copied because the pointer is good only until the next step or finalize.
        const void* data = sqlite3_column_blob(stmt_, column);
        int size = sqlite3_column_bytes(stmt_, column);
        return data ? std::string(static_cast<const char*>(data), size) : std::string();
    }

private:
    void Check(int rc) {
        if (rc != SQLITE_OK) Fail(db_, rc, "bind");
    }
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

}  // namespace

Store::Store(const std::string& path) : path_(path) {
    MakeParentFolders(path);
    int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        try {
            Fail(db_, rc, "open " + path);
        } catch (...) {
            // SQLite usually hands out a connection even when opening fails, and ~Store doesn't
            // run after a throwing constructor, so it is closed here, after Fail has read its
            // message.
            sqlite3_close(db_);
            throw;
        }
    }
    try {
        // Set before the schema work, so processes starting together on a new file wait for each
        // other.
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        PrepareSchema();
        // WAL lets readers run beside a writer; set only once the file is known to be ours.
        Execute("PRAGMA journal_mode=WAL");
        // In WAL mode this skips a sync at each commit: a power cut may lose the latest commits
        // but doesn't corrupt the file.
        Execute("PRAGMA synchronous=NORMAL");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

Store::~Store() { sqlite3_close(db_); }

// SQLite compiles only the first statement of a string, so each one needs its own call.
void Store::Execute(const char* sql) { Statement(db_, sql).Run(); }

void Store::PrepareSchema() {
    auto version = [this] {
        Statement stmt(db_, "PRAGMA user_version");
        return stmt.Step() ? stmt.Int(0) : 0;
    };
    auto tables = [this] {
        Statement stmt(db_, "SELECT count(*) FROM sqlite_master");
        return stmt.Step() ? stmt.Int(0) : 0;
    };
    // The usual case ends here without a write transaction. The version is read again inside
    // Write, as another process may have created the tables in between.
    if (version() == kSchemaVersion) return;
    Write([&] {
        std::int64_t found = version();
        if (found == kSchemaVersion) return;
        // Another program's database, or a newer layout: leave it untouched.
        if (found != 0 || tables() != 0)
            throw StoreFailure(ERROR_REGISTRY_CORRUPT, kErrorRegistryCorrupt, path_ + " is not a registry file");
        Execute("CREATE TABLE keys(id INTEGER PRIMARY KEY, parent INTEGER NOT NULL,"
                " name TEXT NOT NULL, fold TEXT NOT NULL)");
        Execute("CREATE UNIQUE INDEX keys_by_parent ON keys(parent, fold)");
        Execute("CREATE TABLE vals(key INTEGER NOT NULL, name TEXT NOT NULL, fold TEXT NOT NULL,"
                " type INTEGER NOT NULL, data BLOB NOT NULL, PRIMARY KEY(key, fold))");
        static const char* const roots[] = {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE",
                                            "HKEY_USERS", nullptr, "HKEY_CURRENT_CONFIG"};
        for (unsigned i = 0; i < 6; ++i) {
            // Index 4 is HKEY_PERFORMANCE_DATA, which gets no row. Skipping it keeps the others at
            // their own index.
            if (!roots[i]) continue;
            Statement stmt(db_, "INSERT INTO keys(id, parent, name, fold) VALUES(?, 0, ?, ?)");
            stmt.Bind(1, RootId(i)).BindText(2, roots[i]).BindText(3, roots[i]).Run();
        }
        Execute(("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
    });
}

// IMMEDIATE takes the write lock at the start. A transaction that begins by reading and writes
// later can fail with SQLITE_BUSY without waiting, if another connection has written meanwhile.
void Store::Begin(bool write) { Execute(write ? "BEGIN IMMEDIATE" : "BEGIN"); }
void Store::Commit() { Execute("COMMIT"); }
// Ignores the result and avoids Execute, which throws: SQLite may already have rolled back by
// itself after some errors.
void Store::Rollback() noexcept { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

bool Store::KeyExists(std::int64_t id) {
    Statement stmt(db_, "SELECT 1 FROM keys WHERE id = ?");
    return stmt.Bind(1, id).Step();
}

// The unique index on (parent, fold) allows at most one match.
std::optional<std::int64_t> Store::FindChild(std::int64_t parent, const std::string& fold) {
    Statement stmt(db_, "SELECT id FROM keys WHERE parent = ? AND fold = ?");
    if (!stmt.Bind(1, parent).BindText(2, fold).Step()) return std::nullopt;
    return stmt.Int(0);
}

// The caller must have found no such child in the same transaction; a duplicate breaks the unique
// index and throws. The row id returned is the key's id, since id is the INTEGER PRIMARY KEY.
std::int64_t Store::AddChild(std::int64_t parent, const std::string& name, const std::string& fold) {
    Statement stmt(db_, "INSERT INTO keys(parent, name, fold) VALUES(?, ?, ?)");
    stmt.Bind(1, parent).BindText(2, name).BindText(3, fold).Run();
    return sqlite3_last_insert_rowid(db_);
}

std::vector<std::string> Store::ChildNames(std::int64_t parent) {
    Statement stmt(db_, "SELECT name FROM keys WHERE parent = ? ORDER BY fold");
    stmt.Bind(1, parent);
    std::vector<std::string> names;
    while (stmt.Step()) names.push_back(stmt.Bytes(0));
    return names;
}

// Uses the same order as ChildNames. An index past the last child yields no row and so nullopt.
std::optional<std::string> Store::ChildName(std::int64_t parent, std::int64_t index) {
    Statement stmt(db_, "SELECT name FROM keys WHERE parent = ? ORDER BY fold LIMIT 1 OFFSET ?");
    if (!stmt.Bind(1, parent).Bind(2, index).Step()) return std::nullopt;
    return stmt.Bytes(0);
}

// Removes the values and the key's row but not subkeys, so the caller must make sure there are
// none. Both deletes belong in one Write, or values could outlive their key.
void Store::DeleteKey(std::int64_t id) {
    Statement(db_, "DELETE FROM vals WHERE key = ?").Bind(1, id).Run();
    Statement(db_, "DELETE FROM keys WHERE id = ?").Bind(1, id).Run();
}

std::optional<StoredValue> Store::GetValue(std::int64_t key, const std::string& fold) {
    Statement stmt(db_, "SELECT type, data FROM vals WHERE key = ? AND fold = ?");
    if (!stmt.Bind(1, key).BindText(2, fold).Step()) return std::nullopt;
    return StoredValue{static_cast<std::uint32_t>(stmt.Int(0)), stmt.Bytes(1)};
}

void Store::SetValue(std::int64_t key, const std::string& name, const std::string& fold,
                     const StoredValue& value) {
    Statement stmt(db_,
                   "INSERT INTO vals(key, name, fold, type, data) VALUES(?, ?, ?, ?, ?)"
                   " ON CONFLICT(key, fold) DO UPDATE SET type = excluded.type, data = excluded.data");
    // On a conflict only type and data change, so the first spelling stays: setting "PATH" over
    // "Path" meets the same fold and the name remains "Path".
    stmt.Bind(1, key).BindText(2, name).BindText(3, fold).Bind(4, value.type).BindBlob(5, value.data).Run();
}

bool Store::DeleteValue(std::int64_t key, const std::string& fold) {
    Statement(db_, "DELETE FROM vals WHERE key = ? AND fold = ?").Bind(1, key).BindText(2, fold).Run();
    // Counts the rows of the DELETE just run: 1 if the value existed, otherwise 0.
    return sqlite3_changes(db_) > 0;
}

std::vector<std::pair<std::string, StoredValue>> Store::Values(std::int64_t key) {
    // Ordering by fold fixes the positions that RegEnumValueA uses as its index.
    Statement stmt(db_, "SELECT name, type, data FROM vals WHERE key = ? ORDER BY fold");
    stmt.Bind(1, key);
    std::vector<std::pair<std::string, StoredValue>> values;
    while (stmt.Step())
        values.emplace_back(stmt.Bytes(0), StoredValue{static_cast<std::uint32_t>(stmt.Int(1)), stmt.Bytes(2)});
    return values;
}

}  // namespace registry
}  // namespace platform
