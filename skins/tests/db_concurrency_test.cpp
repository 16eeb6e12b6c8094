// Several writers on one skin database: other processes, the import thread and
// the user-interface thread. None may fail or lose a write while another holds
// the write lock.
#include "skins/tests/db_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

using namespace skindb_test;

namespace {

std::string Guid(const std::string& who, int i) { return who + "-" + std::to_string(i); }

// Stores and tags `count` skins; the first error's text, or "".
std::string StoreAndTag(SkinDatabaseMapper& mapper, const std::string& who, int count) {
    try {
        for (int i = 0; i < count; ++i) {
            mapper.PutSkin(MakeSkin(Guid(who, i), who + std::to_string(i), {"shared", who}));
            mapper.AddTag(Guid(who, i), "favorite");
        }
    } catch (const std::exception& e) {
        return e.what();
    }
    return "";
}

TEST_F(SkinDbTest, WritesWaitForAnotherWriterInsteadOfFailing) {
    mapper->PutSkin(MakeSkin("G1", "one"));
    raw->execute_non_query("BEGIN IMMEDIATE");
    raw->execute_non_query("INSERT INTO Meta (skin_id, key, value) VALUES (99, 'k', 'v')");
    std::thread other([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        raw->execute_non_query("COMMIT");
    });
    // Both read before they write: the lock must be taken before the read.
    mapper->AddTag("G1", "favorite");
    const std::string error = ErrorOf([&] { mapper->PutSkin(MakeSkin("G2", "two", {"t"})); });
    other.join();
    EXPECT_EQ("(no error)", error);
    EXPECT_TRUE(mapper->HasTag("G1", "favorite"));
    EXPECT_TRUE(mapper->HasTag("G2", "t"));
}

TEST_F(SkinDbTest, OnlyAConstraintMeansRegisteredAlready) {
    const int64_t guidId = mapper->RegisterGuid("OLD");
    const int64_t tagId = mapper->InsertTag("old");
    EXPECT_EQ(guidId, mapper->RegisterGuid("OLD"));
    EXPECT_EQ(tagId, mapper->InsertTag("old"));

    // A busy database is its own error, not "registered already".
    raw->execute_non_query("BEGIN IMMEDIATE");
    mapper->GetConnection().set_busy_timeout(20);
    struct Case {
        const char* what;
        std::function<void()> call;
    } cases[] = {
        {"unable to register guid", [&] { mapper->RegisterGuid("NEW"); }},
        {"unable to register tag", [&] { mapper->InsertTag("new"); }},
    };
    for (const Case& c : cases) {
        const std::string error = ErrorOf(c.call);
        EXPECT_NE(std::string::npos, error.find(c.what)) << error;
        EXPECT_NE(std::string::npos, error.find("database is locked")) << error;
        EXPECT_EQ(std::string::npos, error.find("nothing to read")) << error;
    }
    raw->execute_non_query("ROLLBACK");
}

TEST_F(SkinDbTest, WriterProcessesAndTwoThreadsAllSucceed) {
    const int kProcesses = 3, kSkins = 12;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            // A process of its own: its own mapper and connection. Nothing may
            // leave this block, or the child would go on as the test program.
            std::string error;
            try {
                SkinDatabaseMapper own(path);
                error = StoreAndTag(own, "P" + std::to_string(p), kSkins);
            } catch (const std::exception& e) {
                error = e.what();
            }
            if (!error.empty())
                std::fprintf(stderr, "process %d: %s\n", p, error.c_str());
            _exit(error.empty() ? 0 : 1);
        }
        children.push_back(pid);
    }
    std::string importError;
    std::thread importer([&] { importError = StoreAndTag(*mapper, "import", kSkins); });
    const std::string uiError = StoreAndTag(*mapper, "ui", kSkins);
    importer.join();
    for (pid_t pid : children) {
        int status = 0;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "writer process " << pid;
    }
    EXPECT_EQ("", importError);
    EXPECT_EQ("", uiError);
    const int total = (kProcesses + 2) * kSkins;
    EXPECT_EQ(total, mapper->Count());
    EXPECT_EQ(total, raw->execute_int("SELECT COUNT(*) FROM SkinsTags st, Tags t "
                                      "WHERE st.tag_id = t.tag_id AND t.name = 'favorite'"));
    EXPECT_EQ(total, mapper->CountFound({"shared"}));
}

}  // namespace
