#pragma once
// A scheme file's data parsed into a fresh pair of settings records.
#include <memory>
#include <string>

#include "foundation/Exception.h"

class CMenuSettings;
class CProjectSettings;

class Qbs {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("Qbs");

    explicit Qbs(const std::string& bytes);
    ~Qbs();
    Qbs(const Qbs&) = delete;
    Qbs& operator=(const Qbs&) = delete;

    // Replaces both records by fresh ones read from the bytes.
    void Load(const std::string& bytes);

    const CMenuSettings& GetMenuSettings() const { return *menuSettings_; }
    const CProjectSettings& GetProjectSettings() const { return *projectSettings_; }

private:
    std::unique_ptr<CMenuSettings> menuSettings_;
    std::unique_ptr<CProjectSettings> projectSettings_;
};
