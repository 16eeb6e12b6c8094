#pragma once
// Each test gets a registry file of its own, so tests can run in parallel.
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testing_registry {

using testsupport::ScopedEnv;
using testsupport::TempFolder;

class RegistryTest : public ::testing::Test {
protected:
    TempFolder folder_;
    std::string file_ = folder_.Path() + "/registry.db";
    ScopedEnv env_{"LINTARO_REGISTRY", file_};
};

}  // namespace testing_registry
