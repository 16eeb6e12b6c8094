#pragma once
// A repository in a fresh temporary folder. The test programs' own folder
// holds no seed lists, so the fixture runs in a folder that does (the
// current-folder fallback), with the shipped lists or lists of the test's own.
#include "skins/SkinRepository.h"

#include "testsupport/TestSupport.h"
#include "skins/tests/db_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace repo_test {

// Changes the current folder for the lifetime of the object.
class ScopedCurrentFolder {
public:
    explicit ScopedCurrentFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~ScopedCurrentFolder() {
        std::error_code ignored;
        std::filesystem::current_path(old_, ignored);
    }
    ScopedCurrentFolder(const ScopedCurrentFolder&) = delete;
    ScopedCurrentFolder& operator=(const ScopedCurrentFolder&) = delete;

private:
    std::filesystem::path old_;
};

inline const char* const kListNames[] = {KnownSchemes::kGuidFile, KnownSchemes::kTagFile,
                                          KnownSchemes::kTagGroupFile};

inline void CopyShippedLists(const std::filesystem::path& to) {
    for (const char* name : kListNames)
        std::filesystem::copy_file(std::filesystem::path(LINTARO_SEED_SOURCE) / name, to / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

// The folder of the running test program, found without the code under test.
inline std::string ProgramFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().generic_string();
}

class RepoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(lists);
        CopyShippedLists(lists);
        path = (folder / "db" / "skins").string();
    }

    SkinRepository& Open() {
        ScopedCurrentFolder in(lists);
        repository = std::make_unique<SkinRepository>(path);
        return *repository;
    }

    // Gives a stored skin a fixed write time, so "newest first" does not depend on the clock.
    void SetWriteTime(const std::string& guid, int seconds) {
        sqlite3x::sqlite3_connection raw(path.c_str());
        raw.set_busy_timeout(SkinDatabaseMapper::kBusyTimeoutMs);
        sqlite3x::sqlite3_command update(
            raw, "UPDATE Skins SET timestamp = ? WHERE skin_id = (SELECT skin_id FROM Guids WHERE guid = ?)");
        update.bind(1, seconds);
        update.bind(2, guid);
        update.execute_non_query();
    }

    testsupport::TempFolder folder;
    std::filesystem::path lists = folder / "lists";
    std::string path;
    std::unique_ptr<SkinRepository> repository;
};

}  // namespace repo_test
