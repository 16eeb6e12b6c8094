/*
 * Parses scheme bytes through the project's stream reader and reports both a reader exception and
 * a false result as the same load failure.
 */
#include "skins/Qbs.h"

#include <sstream>

#include "document/MenuProject.h"
#include "document/MenuSettings.h"
#include "document/ProjectSettings.h"

Qbs::Qbs(const std::string& bytes) {
    Load(bytes);
}

Qbs::~Qbs() = default;

void Qbs::Load(const std::string& bytes) {
    bool read = false;
    try {
        // The new records stay local until the reader returns, so an exception from it leaves the
        // previous pair in place.
        auto menuSettings = std::make_unique<CMenuSettings>();
        auto projectSettings = std::make_unique<CProjectSettings>();
        std::istringstream in(bytes);
        read = CMenuProject::ReadSchemeStream(in, *menuSettings, *projectSettings, true);
        menuSettings_ = std::move(menuSettings);
        projectSettings_ = std::move(projectSettings);
    } catch (const std::exception& e) {
        throw Exception("unable to load .qbs file", e);
    }
    if (!read)
        throw Exception("unable to load .qbs file");
}
