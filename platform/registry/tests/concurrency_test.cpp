/*
 * Starts two writer programs on one registry file and checks that the values and subkeys they
 * wrote can all be read back. Both writers poll for a go file, so the test creates it only after
 * both have started, which lets their writes overlap. Reading begins once both have exited.
 */
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

using namespace platform;
using testing_registry::RegistryTest;

namespace {

pid_t Spawn(const std::vector<std::string>& args) {
    // The pointers in argv refer to the strings in args, which outlive the posix_spawn call. The
    // closing null marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

TEST_F(RegistryTest, TwoProcessesWritingAtOnceLoseNothing) {
    const int count = 1000;
    std::string go = folder_.Path() + "/go";
    pid_t first = Spawn({LINTARO_REGISTRY_WRITER, "first", std::to_string(count), go});
    pid_t second = Spawn({LINTARO_REGISTRY_WRITER, "second", std::to_string(count), go});
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);
    std::ofstream(go) << "go";
    for (pid_t pid : {first, second}) {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    }

    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\Stress", 0, KEY_READ, &key), ERROR_SUCCESS);
    std::uint32_t subkeys = 0, values = 0;
    ASSERT_EQ(RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr, nullptr,
                               nullptr, nullptr),
              ERROR_SUCCESS);
    // Each writer adds a subkey when i % 10 is 0, so 1000 rounds give 100 subkeys. Two writers
    // make 2000 values and 200 subkeys.
    EXPECT_EQ(values, 2u * count);
    EXPECT_EQ(subkeys, 2u * (count / 10));
    int wrong = 0;
    for (const char* tag : {"first", "second"}) {
        for (int i = 0; i < count; ++i) {
            std::string name = std::string(tag) + "-" + std::to_string(i);
            char data[64] = {};
            std::uint32_t size = sizeof data;
            if (RegQueryValueExA(key, name.c_str(), nullptr, nullptr, reinterpret_cast<unsigned char*>(data), &size) !=
                    ERROR_SUCCESS ||
                std::string(data) != std::string(tag) + ":" + std::to_string(i))
                ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0);
    RegCloseKey(key);
}

}  // namespace
