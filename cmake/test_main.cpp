// main() of every GoogleTest program: points the configuration, data, registry and
// temp locations into the build tree before any test runs, so no test touches the
// user's files. A test that starts this program again with other locations sets
// them itself; the marker keeps them.
#include "lintaro_test_env.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (std::getenv("LINTARO_TEST_ENV_SET") == nullptr) {
        for (const char* entry : kLintaroTestEnv) {
            std::string pair(entry);
            std::string::size_type eq = pair.find('=');
            setenv(pair.substr(0, eq).c_str(), pair.substr(eq + 1).c_str(), 1);
        }
        setenv("LINTARO_TEST_ENV_SET", "1", 1);
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
