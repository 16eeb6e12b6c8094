/*
 * Maps the module calls onto the dynamic loader and serves resources from module files. A loaded
 * library's handle is its load address, which keys a table of counted loads and also leads back to
 * the file's path. FindResourceA opens that file once and answers a pointer into the kept
 * ResourceModule; LoadResource and SizeofResource read through that pointer, so they need a handle
 * from FindResourceA. The load table and the resource cache each have their own mutex.
 */
#include "platform/win32/Module.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/resources/ResourceModule.h"

namespace {

// One entry per load address: a single dlopen handle, and the number of LoadLibraryA calls not yet
// matched by FreeLibrary.
struct Loaded {
    void* handle = nullptr;
    int count = 0;
};

std::mutex modulesMutex;
std::map<HMODULE, Loaded>& Modules() {
    static auto* modules = new std::map<HMODULE, Loaded>;
    return *modules;
}

// Matches a bare name ending in .dll in either letter case: "Abc.DLL" does, while "./abc.dll" has
// a slash and goes on to dlopen.
bool IsSystemLibraryName(const std::string& name) {
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos || name.size() < 4)
        return false;
    std::string suffix = name.substr(name.size() - 4);
    for (char& c : suffix)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return suffix == ".dll";
}

// The file of a module, the program's for null.
std::string FileOf(HMODULE module) {
    // ModulePath takes an address inside an image, so for null the address of this very function
    // serves.
    return platform::ModulePath(module != nullptr ? reinterpret_cast<const void*>(module)
                                                  : reinterpret_cast<const void*>(&FileOf));
}

// A resource name or type: a number, "#digits" as a number, else a name.
platform::ResourceId IdOf(LPCSTR id) {
    const auto value = reinterpret_cast<std::uintptr_t>(id);
    if (IS_INTRESOURCE(id))
        return platform::ResourceId(static_cast<uint16_t>(value));
    // "#12" becomes number 12; "#70000" exceeds 16 bits and "#12a" has trailing text, so both stay
    // names, as does a lone "#".
    if (id[0] == '#' && id[1] != '\0') {
        char* end = nullptr;
        const unsigned long number = std::strtoul(id + 1, &end, 10);
        if (*end == '\0' && number <= 0xFFFF)
            return platform::ResourceId(static_cast<uint16_t>(number));
    }
    return platform::ResourceId(std::string(id));
}

// Each file's resources, read once and kept: handles point into them.
std::mutex resourcesMutex;
std::map<std::string, std::unique_ptr<platform::ResourceModule>>& ResourceFiles() {
    static auto* files = new std::map<std::string, std::unique_ptr<platform::ResourceModule>>;
    return *files;
}

const platform::Resource* AsResource(HRSRC resource) { return reinterpret_cast<const platform::Resource*>(resource); }

}  // namespace

HMODULE LoadLibraryA(LPCSTR name) {
    if (name == nullptr || *name == '\0' || IsSystemLibraryName(name)) {
        platform::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    void* handle = dlopen(name, RTLD_NOW | RTLD_LOCAL);
    link_map* map = nullptr;
    // A load address of zero is refused as well, because as a handle it would equal the null that
    // means failure.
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
        // The lock is held across dlsym so that a FreeLibrary on another thread cannot close the
        // handle in the middle of the lookup.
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

HMODULE GetModuleHandleA(LPCSTR name) {
    if (name != nullptr) {
        platform::SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    // An address inside this code, not a load address: FileOf resolves it like null, but it is not
    // entered in the load table by this call.
    return reinterpret_cast<HMODULE>(&FileOf);
}

DWORD GetModuleFileNameA(HMODULE module, LPSTR buffer, DWORD size) {
    const std::string path = FileOf(module);
    if (path.empty())
        return 0;
    if (buffer == nullptr || size == 0) {
        platform::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    // One byte is kept for the terminator. A path of 10 characters in a buffer of 8 gives 7
    // characters and the answer 8 with the error set; a buffer of 11 takes it whole and answers
    // 10.
    const std::size_t copied = std::min<std::size_t>(path.size(), size - 1);
    std::memcpy(buffer, path.data(), copied);
    buffer[copied] = '\0';
    if (copied < path.size()) {
        platform::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    return static_cast<DWORD>(copied);
}

HRSRC FindResourceA(HMODULE module, LPCSTR name, LPCSTR type) {
    if (name == nullptr || type == nullptr) {
        platform::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    const std::string path = FileOf(module);
    const platform::Resource* found = nullptr;
    if (!path.empty()) {
        std::lock_guard<std::mutex> lock(resourcesMutex);
        auto& file = ResourceFiles()[path];
        // A file that failed to open leaves an empty entry, so the next call tries it again.
        if (!file)
            file = platform::ResourceModule::Open(path);
        if (file)
            found = file->Find(IdOf(type), IdOf(name), 0);
    }
    if (found == nullptr)
        platform::SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return reinterpret_cast<HRSRC>(const_cast<platform::Resource*>(found));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
    if (resource == nullptr)
        return nullptr;
    // Points straight into the cached resource: nothing is copied, and the caller has nothing to
    // free.
    return reinterpret_cast<HGLOBAL>(const_cast<char*>(AsResource(resource)->data.data()));
}

LPVOID LockResource(HGLOBAL loaded) { return loaded; }

DWORD SizeofResource(HMODULE, HRSRC resource) {
    return resource == nullptr ? 0 : static_cast<DWORD>(AsResource(resource)->data.size());
}
