// Sets one string value in the registry named by $LINTARO_REGISTRY, so that
// scripted tests can build their fixture registries:
//   registry_set HKCU|HKLM <key path> <value name> <data>
// Creates the key when it is missing. Exits 1 when a call fails, 2 on bad use.
#include "platform/registry/Registry.h"

#include <cstdio>
#include <string>

using namespace platform;

int main(int argc, char** argv) {
    const std::string root = argc == 5 ? argv[1] : "";
    if (root != "HKCU" && root != "HKLM") {
        std::fprintf(stderr, "usage: registry_set HKCU|HKLM <key path> <value name> <data>\n");
        return 2;
    }
    const std::string data = argv[4];
    HKEY key = nullptr;
    std::int32_t rc = RegCreateKeyExA(root == "HKCU" ? HKEY_CURRENT_USER : HKEY_LOCAL_MACHINE, argv[2], 0, nullptr,
                                      0, KEY_ALL_ACCESS, nullptr, &key, nullptr);
    if (rc == ERROR_SUCCESS) {
        rc = RegSetValueExA(key, argv[3], 0, REG_SZ, reinterpret_cast<const unsigned char*>(data.c_str()),
                            static_cast<std::uint32_t>(data.size() + 1));
        RegCloseKey(key);
    }
    if (rc != ERROR_SUCCESS) {
        std::fprintf(stderr, "registry_set: setting \"%s\" under \"%s\" failed with %d\n", argv[3], argv[2], rc);
        return 1;
    }
    return 0;
}
