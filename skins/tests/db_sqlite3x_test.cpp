/*
 * Pins down the SQLite wrapper's behaviour against a real database file: scalar queries, bound
 * commands, readers, transactions and closing. Each fixture test starts with a fresh connection
 * and an empty table t. Failures are compared by their message text, which ErrorOf takes from the
 * exception.
 */
#include "skins/sqlite3x.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace sqlite3x;

namespace {

class Sqlite3xTest : public ::testing::Test {
protected:
    void SetUp() override {
        db = std::make_unique<sqlite3_connection>((folder / "t.db").c_str());
        db->execute_non_query("CREATE TABLE t (id INTEGER PRIMARY KEY, v TEXT)");
    }
    int Rows() { return db->execute_int("SELECT COUNT(*) FROM t"); }

    // Declared before db, so the connection is destroyed first and the folder outlives the open
    // file.
    testsupport::TempFolder folder;
    std::unique_ptr<sqlite3_connection> db;
};

// A call that does not throw yields "(no error)", which then fails the comparison with readable
// text.
template <typename F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

TEST_F(Sqlite3xTest, ScalarQueries) {
    EXPECT_EQ(0, Rows());
    // A scalar query without a row throws; it does not return 0 or an empty string.
    EXPECT_EQ("nothing to read", ErrorOf([&] { db->execute_int("SELECT id FROM t WHERE id = 5"); }));
    EXPECT_EQ("nothing to read", ErrorOf([&] { db->execute_string("SELECT v FROM t"); }));
    db->execute_non_query("INSERT INTO t (v) VALUES ('x')");
    EXPECT_EQ(1, db->insert_id());
    EXPECT_EQ("x", db->execute_string("SELECT v FROM t"));
}

TEST_F(Sqlite3xTest, ReboundCommandRunsAgainAndKeepsOtherBindings) {
    sqlite3_command insert(*db, "INSERT INTO t (id, v) VALUES (?, ?)");
    insert.bind(1, 1);
    insert.bind(2, std::string("same"));
    insert.execute_non_query();
    // Only the first parameter changes. The second keeps "same" from the first run, so both rows
    // match the count below.
    insert.bind(1, int64_t(2));
    insert.execute_non_query();
    EXPECT_EQ(2, Rows());
    EXPECT_EQ(2, db->execute_int("SELECT COUNT(*) FROM t WHERE v = 'same'"));
}

TEST_F(Sqlite3xTest, BytesWithZerosRoundTrip) {
    // The explicit length 6 keeps both zero bytes; without it the string would end after "a".
    const std::string bytes("a\0b\xff\xfe\0", 6);
    sqlite3_command insert(*db, "INSERT INTO t (v) VALUES (?)");
    insert.bind(1, bytes);
    insert.execute_non_query();
    sqlite3_command select(*db, "SELECT v FROM t");
    sqlite3_reader reader = select.execute_reader();
    ASSERT_TRUE(reader.read());
    EXPECT_EQ(bytes, reader.get_blob(0));
    EXPECT_FALSE(reader.read());
}

TEST_F(Sqlite3xTest, ReaderErrors) {
    db->execute_non_query("INSERT INTO t (v) VALUES (NULL)");
    sqlite3_command select(*db, "SELECT v FROM t");
    sqlite3_reader reader = select.execute_reader();
    ASSERT_TRUE(reader.read());
    // A NULL column reads as an empty string, not as an error.
    EXPECT_EQ("", reader.get_string(0));
    // Columns count from 0 and the query selects one, so index 1 is already outside.
    EXPECT_THROW(reader.get_int(1), std::out_of_range);
    EXPECT_EQ("index out of range", ErrorOf([&] { reader.get_string(1); }));
    reader.close();
    EXPECT_EQ("reader is closed", ErrorOf([&] { reader.read(); }));
    EXPECT_EQ("reader is closed", ErrorOf([&] { reader.get_int(0); }));
}

TEST_F(Sqlite3xTest, TransactionRollsBackUnlessCommitted) {
    {
        // Leaving the block destroys tx without a commit, which undoes the insert.
        sqlite3_transaction tx(*db);
        db->execute_non_query("INSERT INTO t (v) VALUES ('gone')");
    }
    EXPECT_EQ(0, Rows());
    {
        sqlite3_transaction tx(*db);
        db->execute_non_query("INSERT INTO t (v) VALUES ('kept')");
        tx.commit();
    }
    EXPECT_EQ(1, Rows());
}

TEST_F(Sqlite3xTest, OnlyFirstStatementRuns) {
    db->execute_non_query("INSERT INTO t (v) VALUES ('a'); INSERT INTO t (v) VALUES ('b')");
    EXPECT_EQ(1, Rows());
}

TEST_F(Sqlite3xTest, ErrorsCarrySqliteText) {
    db->execute_non_query("INSERT INTO t (id, v) VALUES (1, 'a')");
    EXPECT_NE(std::string::npos,
              ErrorOf([&] { db->execute_non_query("INSERT INTO t (id, v) VALUES (1, 'b')"); })
                  .find("UNIQUE constraint failed"));
    // The statement is prepared in the constructor, so bad SQL throws before anything is executed.
    EXPECT_NE(std::string::npos, ErrorOf([&] { sqlite3_command(*db, "SELEC nonsense"); })
                                     .find("syntax error"));
}

TEST_F(Sqlite3xTest, CloseWithLiveStatementKeepsConnectionOpen) {
    {
        sqlite3_command live(*db, "SELECT v FROM t");
        // A refused close leaves the connection usable, as the query below shows. Once the command
        // is destroyed, closing works, and closing twice is harmless.
        EXPECT_NE(std::string::npos, ErrorOf([&] { db->close(); }).find("unfinalized"));
        EXPECT_EQ(0, Rows());
    }
    db->close();
    db->close();
    EXPECT_EQ("database is not open", ErrorOf([&] { Rows(); }));
    EXPECT_EQ("database is not open", ErrorOf([&] { db->insert_id(); }));
    EXPECT_EQ("database is not open", ErrorOf([&] { db->set_busy_timeout(10); }));
}

TEST(Sqlite3xOpen, MissingFolderFails) {
    // SQLite can create a missing file but not the folder it belongs in.
    EXPECT_EQ("unable to open database",
              ErrorOf([] { sqlite3_connection("/nonexistent-folder/x/y.db"); }));
}

}  // namespace
