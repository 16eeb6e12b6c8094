/*
 * Turns SQLite result codes into exceptions and ties statement handles to object lifetimes. A
 * connection's execute calls each build a temporary command, which prepares the statement, steps
 * it through a reader and finalizes it on the way out. Readers of one command share its statement
 * and a count; the last one to close resets it, which allows new values to be bound. Commands and
 * readers keep plain references and pointers to their owner, so a connection must outlive its
 * commands and a command its readers.
 */
#include "skins/sqlite3x.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite3x {

database_error::database_error(const char* message) : std::runtime_error(message) {}
database_error::database_error(const std::string& message) : std::runtime_error(message) {}
database_error::database_error(sqlite3_connection& connection)
    : std::runtime_error(sqlite3_errmsg(connection.handle())), code_(sqlite3_errcode(connection.handle())) {}

bool database_error::is_constraint() const { return code_ == SQLITE_CONSTRAINT; }

sqlite3_connection::sqlite3_connection(const char* path) {
    if (sqlite3_open(path, &db_) != SQLITE_OK) {
        // sqlite3_open hands back a handle even on failure; it must be released.
        sqlite3_close(db_);
        db_ = nullptr;
        // The handle is already gone here, so the text is fixed and code() stays 0.
        throw database_error("unable to open database");
    }
}

sqlite3_connection::~sqlite3_connection() {
    if (db_)
        sqlite3_close(db_);
}

void sqlite3_connection::close() {
    if (!db_)
        return;
    if (sqlite3_close(db_) != SQLITE_OK)
        throw database_error(*this);
    // Cleared only after a successful close; a second close() then returns at once and
    // ensure_open() refuses further work.
    db_ = nullptr;
}

void sqlite3_connection::ensure_open() const {
    if (!db_)
        throw database_error("database is not open");
}

int64_t sqlite3_connection::insert_id() {
    ensure_open();
    return sqlite3_last_insert_rowid(db_);
}

void sqlite3_connection::set_busy_timeout(int milliseconds) {
    ensure_open();
    if (sqlite3_busy_timeout(db_, milliseconds) != SQLITE_OK)
        throw database_error(*this);
}

void sqlite3_connection::execute_non_query(const std::string& sql) {
    ensure_open();
    sqlite3_command(*this, sql).execute_non_query();
}

int sqlite3_connection::execute_int(const std::string& sql) {
    ensure_open();
    return sqlite3_command(*this, sql).execute_int();
}

std::string sqlite3_connection::execute_string(const std::string& sql) {
    ensure_open();
    return sqlite3_command(*this, sql).execute_string();
}

sqlite3_command::sqlite3_command(sqlite3_connection& connection, const char* sql)
    : connection_(connection) {
    prepare(sql, -1);
}

sqlite3_command::sqlite3_command(sqlite3_connection& connection, const std::string& sql)
    : connection_(connection) {
    prepare(sql.c_str(), static_cast<int>(sql.size()));
}

void sqlite3_command::prepare(const char* sql, int length) {
    // The _v2 form keeps the real error text of a failing step; only the first
    // statement of the text is prepared.
    const char* tail = nullptr;
    // On failure SQLite leaves stmt_ null, so nothing leaks although the destructor does not run
    // for a half-built command.
    if (sqlite3_prepare_v2(connection_.handle(), sql, length, &stmt_, &tail) != SQLITE_OK)
        throw database_error(connection_);
    columns_ = sqlite3_column_count(stmt_);
}

sqlite3_command::~sqlite3_command() {
    sqlite3_finalize(stmt_);
}

// Parameters count from 1, unlike result columns, which count from 0. SQLite refuses to bind while
// a statement is mid-run, so open readers must be closed first; bound values outlast that reset.
void sqlite3_command::bind(int index, int value) {
    if (sqlite3_bind_int(stmt_, index, value) != SQLITE_OK)
        throw database_error(connection_);
}

void sqlite3_command::bind(int index, int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK)
        throw database_error(connection_);
}

void sqlite3_command::bind(int index, const std::string& value) {
    // SQLITE_TRANSIENT makes SQLite take its own copy at once, so value may be a temporary.
    if (sqlite3_bind_text(stmt_, index, value.data(), static_cast<int>(value.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK)
        throw database_error(connection_);
}

sqlite3_reader sqlite3_command::execute_reader() {
    return sqlite3_reader(this);
}

void sqlite3_command::execute_non_query() {
    sqlite3_reader reader = execute_reader();
    // One step carries a statement that returns no rows to its end; if it throws, the reader's
    // destructor still resets the statement.
    reader.read();
    reader.close();
}

int sqlite3_command::execute_int() {
    sqlite3_reader reader = execute_reader();
    if (!reader.read())
        throw database_error("nothing to read");
    int value = reader.get_int(0);
    reader.close();
    return value;
}

std::string sqlite3_command::execute_string() {
    sqlite3_reader reader = execute_reader();
    if (!reader.read())
        throw database_error("nothing to read");
    // Copied before close(), because the reset invalidates SQLite's column memory.
    std::string value = reader.get_string(0);
    reader.close();
    return value;
}

sqlite3_reader::sqlite3_reader(sqlite3_command* command) : command_(command) {
    ++command_->readers_;
}

// Moving hands over the one counted use: readers_ is unchanged and the emptied source closes as a
// no-op.
sqlite3_reader::sqlite3_reader(sqlite3_reader&& other) noexcept
    : command_(std::exchange(other.command_, nullptr)) {}

sqlite3_reader& sqlite3_reader::operator=(sqlite3_reader&& other) noexcept {
    if (this != &other) {
        close();
        command_ = std::exchange(other.command_, nullptr);
    }
    return *this;
}

sqlite3_reader::~sqlite3_reader() {
    close();
}

bool sqlite3_reader::read() {
    if (!command_)
        throw database_error("reader is closed");
    // Stop at the first false: a further sqlite3_step would start the statement again.
    switch (sqlite3_step(command_->stmt_)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        throw database_error(command_->connection_);
    }
}

void sqlite3_reader::check(int index) const {
    if (!command_)
        throw database_error("reader is closed");
    // With 3 columns, 0 to 2 pass; a statement without result columns has columns_ 0, so even
    // index 0 is refused.
    if (index < 0 || index > command_->columns_ - 1)
        throw std::out_of_range("index out of range");
}

int sqlite3_reader::get_int(int index) {
    check(index);
    return sqlite3_column_int(command_->stmt_, index);
}

std::string sqlite3_reader::get_string(int index) {
    check(index);
    // The text pointer first: the byte count refers to that conversion.
    auto text = reinterpret_cast<const char*>(sqlite3_column_text(command_->stmt_, index));
    if (!text)
        return {};
    return std::string(text, static_cast<size_t>(sqlite3_column_bytes(command_->stmt_, index)));
}

std::string sqlite3_reader::get_blob(int index) {
    check(index);
    auto data = static_cast<const char*>(sqlite3_column_blob(command_->stmt_, index));
    // SQLite gives a null pointer for NULL and for a zero-length blob, so both come back as an
    // empty string.
    if (!data)
        return {};
    return std::string(data, static_cast<size_t>(sqlite3_column_bytes(command_->stmt_, index)));
}

void sqlite3_reader::close() {
    if (!command_)
        return;
    if (--command_->readers_ == 0)
        sqlite3_reset(command_->stmt_);
    command_ = nullptr;
}

sqlite3_transaction::sqlite3_transaction(sqlite3_connection& connection, bool start)
    : connection_(connection), open_(false) {
    if (start) {
        connection_.execute_non_query("begin immediate;");
        open_ = true;
    }
}

sqlite3_transaction::~sqlite3_transaction() {
    if (!open_)
        return;
    try {
        connection_.execute_non_query("rollback;");
    } catch (...) {
        // A failed rollback cannot be reported from a destructor.
    }
}

void sqlite3_transaction::commit() {
    connection_.execute_non_query("commit;");
    // Reached only when the commit succeeded; if it throws, open_ stays true and the destructor
    // rolls back.
    open_ = false;
}

}  // namespace sqlite3x
