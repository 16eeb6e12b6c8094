#pragma once
// A skin database in a fresh temporary folder, with a second raw connection
// for looking at what the mapper wrote.
#include "skins/SkinDatabaseMapper.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace skindb_test {

inline SkinComponent Component(const std::string& name, const std::string& data,
                               const std::string& mimetype = "application/x-qbs", int timestamp = 7) {
    SkinComponent component;
    component.name = name;
    component.data = data;
    component.mimetype = mimetype;
    component.timestamp = timestamp;
    return component;
}

inline Skin MakeSkin(const std::string& guid, const std::string& name, Skin::Tags tags = {}) {
    Skin skin;
    skin.guid = guid;
    skin.name = name;
    skin.components.push_back(Component(name + ".qbs", "scheme of " + name));
    skin.tags = std::move(tags);
    return skin;
}

template <typename F>
std::string ErrorOf(F f) {
    try {
        f();
    } catch (const std::exception& e) {
        return e.what();
    }
    return "(no error)";
}

class SkinDbTest : public ::testing::Test {
protected:
    void SetUp() override {
        path = (folder / "a" / "b" / "skins").string();
        mapper = std::make_unique<SkinDatabaseMapper>(path);
        raw = std::make_unique<sqlite3x::sqlite3_connection>(path.c_str());
        raw->set_busy_timeout(SkinDatabaseMapper::kBusyTimeoutMs);
    }

    // Stores the skin and gives its row a fixed write time, so the order of
    // "newest first" does not depend on the clock.
    void PutAt(const Skin& skin, int timestamp) {
        mapper->PutSkin(skin);
        sqlite3x::sqlite3_command update(
            *raw, "UPDATE Skins SET timestamp = ? WHERE skin_id = (SELECT skin_id FROM Guids WHERE guid = ?)");
        update.bind(1, timestamp);
        update.bind(2, skin.guid);
        update.execute_non_query();
    }

    testsupport::TempFolder folder;
    std::string path;
    std::unique_ptr<SkinDatabaseMapper> mapper;
    std::unique_ptr<sqlite3x::sqlite3_connection> raw;
};

}  // namespace skindb_test
