#include "platform/win32/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <map>
#include <mutex>
#include <string>

#include "platform/base/LastError.h"

namespace {

struct Loaded {
    void* handle = nullptr;
    int count = 0;
};

std::mutex modulesMutex;
std::map<HMODULE, Loaded>& Modules() {
    static auto* modules = new std::map<HMODULE, Loaded>;
    return *modules;
}

bool IsSystemLibraryName(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.size() < 4)
        return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix == ".dll";
}

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
    if (name == nullptr || *name == '\0' || IsSystemLibraryName(name)) {
        platform::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    link_map* map = nullptr;
    if (handle == nullptr || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || map == nullptr || map->l_addr == 0) {
        if (handle != nullptr)
            dlclose(handle);
        platform::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    const auto module = reinterpret_cast<HMODULE>(map->l_addr);
    std::lock_guard<std::mutex> lock(modulesMutex);
    Loaded& loaded = Modules()[module];
    if (loaded.count > 0)
        dlclose(handle);  // the loader counts one load per handle we keep
    else
        loaded.handle = handle;
    ++loaded.count;
    return module;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
    void* symbol = nullptr;
    {
        std::lock_guard<std::mutex> lock(modulesMutex);
        auto it = Modules().find(module);
        if (it != Modules().end() && name != nullptr)
            symbol = dlsym(it->second.handle, name);
    }
    if (symbol == nullptr)
        platform::SetLastError(ERROR_PROC_NOT_FOUND);
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module) {
    std::lock_guard<std::mutex> lock(modulesMutex);
    auto it = Modules().find(module);
    if (it == Modules().end()) {
        platform::SetLastError(ERROR_MOD_NOT_FOUND);
        return FALSE;
    }
    if (--it->second.count == 0) {
        dlclose(it->second.handle);
        Modules().erase(it);
    }
    return TRUE;
}
