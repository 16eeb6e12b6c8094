#pragma once
// A thin object layer over the SQLite 3 C interface: connections, prepared
// commands, readers and scoped transactions. Every failure becomes a
// database_error carrying SQLite's own message.
#include <cstdint>
#include <stdexcept>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace sqlite3x {

class sqlite3_connection;

class database_error : public std::runtime_error {
public:
    explicit database_error(const char* message);
    explicit database_error(const std::string& message);
    explicit database_error(sqlite3_connection& connection);

    // SQLite's primary result code; 0 for the layer's own errors.
    int code() const { return code_; }
    // A UNIQUE, NOT NULL or other constraint refused the statement.
    bool is_constraint() const;

private:
    int code_ = 0;
};

class sqlite3_connection {
public:
    explicit sqlite3_connection(const char* path);
    ~sqlite3_connection();
    sqlite3_connection(const sqlite3_connection&) = delete;
    sqlite3_connection& operator=(const sqlite3_connection&) = delete;

    // Throws and keeps the handle open while statements are still alive.
    void close();
    int64_t insert_id();
    void set_busy_timeout(int milliseconds);
    void execute_non_query(const std::string& sql);
    int execute_int(const std::string& sql);
    std::string execute_string(const std::string& sql);

    sqlite3* handle() const { return db_; }

private:
    void ensure_open() const;

    sqlite3* db_ = nullptr;
};

class sqlite3_reader;

class sqlite3_command {
public:
    sqlite3_command(sqlite3_connection& connection, const char* sql);
    sqlite3_command(sqlite3_connection& connection, const std::string& sql);
    ~sqlite3_command();
    sqlite3_command(const sqlite3_command&) = delete;
    sqlite3_command& operator=(const sqlite3_command&) = delete;

    void bind(int index, int value);
    void bind(int index, int64_t value);
    // Text and bytes alike: bound with their exact length, so zero bytes survive.
    void bind(int index, const std::string& value);

    sqlite3_reader execute_reader();
    void execute_non_query();
    int execute_int();
    std::string execute_string();

private:
    friend class sqlite3_reader;
    void prepare(const char* sql, int length);

    sqlite3_connection& connection_;
    sqlite3_stmt* stmt_ = nullptr;
    int readers_ = 0;
    int columns_ = 0;
};

class sqlite3_reader {
public:
    explicit sqlite3_reader(sqlite3_command* command);
    sqlite3_reader(sqlite3_reader&& other) noexcept;
    sqlite3_reader& operator=(sqlite3_reader&& other) noexcept;
    ~sqlite3_reader();

    bool read();
    int get_int(int index);
    std::string get_string(int index);
    std::string get_blob(int index);
    void close();

private:
    void check(int index) const;

    sqlite3_command* command_;
};

// A write transaction: it takes the write lock when it begins, so a concurrent
// writer makes it wait for the busy time-out instead of failing on the first
// write after a read.
class sqlite3_transaction {
public:
    explicit sqlite3_transaction(sqlite3_connection& connection, bool start = true);
    ~sqlite3_transaction();
    sqlite3_transaction(const sqlite3_transaction&) = delete;
    sqlite3_transaction& operator=(const sqlite3_transaction&) = delete;

    void commit();

private:
    sqlite3_connection& connection_;
    bool open_;
};

}  // namespace sqlite3x
