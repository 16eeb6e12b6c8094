// Writes many values and keys into the registry named by $LINTARO_REGISTRY, so a
// test can run several of these at once against one file.
//   registry_writer <tag> <count> <go-file>
// Waits until <go-file> exists, then under HKEY_CURRENT_USER\Software\Stress sets
// the values "<tag>-<i>" = "<tag>:<i>" and creates the subkeys "<tag>-<i>" for
// every tenth i. Exits 1 at the first failing call.
#include "platform/registry/Registry.h"

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <unistd.h>

using namespace platform;

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: registry_writer <tag> <count> <go-file>\n");
        return 2;
    }
    std::string tag = argv[1];
    int count = std::stoi(argv[2]);
    while (access(argv[3], F_OK) != 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    for (int i = 0; i < count; ++i) {
        std::string name = tag + "-" + std::to_string(i);
        std::string data = tag + ":" + std::to_string(i);
        // Open and close around each write, as the programs do.
        HKEY key = nullptr;
        std::int32_t rc = RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Stress", 0, nullptr, 0, KEY_ALL_ACCESS,
                                          nullptr, &key, nullptr);
        if (rc == ERROR_SUCCESS)
            rc = RegSetValueExA(key, name.c_str(), 0, REG_SZ, reinterpret_cast<const unsigned char*>(data.c_str()),
                                static_cast<std::uint32_t>(data.size() + 1));
        if (rc == ERROR_SUCCESS && i % 10 == 0) {
            HKEY sub = nullptr;
            rc = RegCreateKeyExA(key, name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &sub, nullptr);
            RegCloseKey(sub);
        }
        RegCloseKey(key);
        if (rc != ERROR_SUCCESS) {
            std::fprintf(stderr, "registry_writer %s: write %d failed with %d\n", tag.c_str(), i, rc);
            return 1;
        }
    }
    return 0;
}
