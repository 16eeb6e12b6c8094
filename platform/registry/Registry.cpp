/*
 * Each registry call here runs its body inside Call, which holds one process-wide lock and turns
 * failures into a Windows code plus the last error. The body checks its arguments, then Resolve
 * maps the key to a Target: a store, a row id and the granted rights. Allow tests those rights,
 * and the store work runs inside Read or Write, where Require comes first, so the key's existence
 * is checked together with the work on it. Text is converted from the ANSI code page on the way in
 * and back on the way out. Handles and the one open connection live in State.
 */
#include "platform/registry/Registry.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/registry/Names.h"
#include "platform/registry/Store.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <unistd.h>

// Owned by the handle set in State: NewHandle allocates it, RegCloseKey removes it from the set
// and frees it.
struct platform::RegistryKeyHandle {
    // Kept per handle, so a handle goes on using its own file even if LINTARO_REGISTRY changes
    // after it was opened.
    std::string file;  // the registry file the key lives in
    std::int64_t id;
    // The samDesired of the opening call, stored as passed and tested by Target::Allow in later
    // calls.
    std::uint32_t access;
};

namespace platform {
namespace {

using registry::Store;
using registry::StoreFailure;
using registry::StoredValue;

// Codes without a case of their own, ERROR_INVALID_PARAMETER among them, end up as EINVAL.
int ErrnoFor(std::int32_t code) {
    switch (code) {
    case ERROR_FILE_NOT_FOUND: return ENOENT;
    case ERROR_ACCESS_DENIED: return EACCES;
    case ERROR_INVALID_HANDLE: return EBADF;
    case ERROR_MORE_DATA: return kErrorMoreData;
    case ERROR_NO_MORE_ITEMS: return ENODATA;
    case ERROR_KEY_DELETED: return ENOENT;
    default: return EINVAL;
    }
}

// For failures found inside a Read or Write body, where throwing leaves the body at once; Call
// takes both the code and the errno from the exception.
StoreFailure Failure(std::int32_t code) { return StoreFailure(code, ErrnoFor(code), std::string()); }

// Process-wide state, guarded by Mutex(). Never destroyed, so a call made while
// the program exits still finds it.
struct State {
    // Null until the first Open and again after a failed one.
    Store* store = nullptr;
    // The process that opened the store; a different getpid() means this is a forked child.
    pid_t pid = 0;
    // Handles given out and not yet closed. Membership is what makes a non-root HKEY valid.
    std::set<HKEY> handles;
};

std::mutex& Mutex() {
    static std::mutex* mutex = new std::mutex;
    return *mutex;
}

State& Global() {
    static State* state = new State;
    return *state;
}

// An empty LINTARO_REGISTRY counts as unset. The variable is read again for each call on a root,
// so a change takes effect with the next such call.
std::string RegistryFile() {
    const char* env = std::getenv("LINTARO_REGISTRY");
    if (env && *env) return env;
    std::string folder = ConfigFolder();
    if (folder.empty()) throw StoreFailure(ERROR_REGISTRY_IO_FAILED, ENOENT, "no configuration folder");
    return folder + "/registry.db";
}

// One connection per process, to the file last used; reopened when the file changes.
Store& Open(const std::string& file) {
    // Must run under Mutex(). The returned reference lasts until a call for another file deletes
    // the store, so callers use it within one Call and don't keep it.
    State& state = Global();
    if (state.store && state.pid == getpid() && state.store->Path() == file) return *state.store;
    // A connection inherited over fork() belongs to the parent: leave it alone.
    if (state.store && state.pid == getpid()) delete state.store;
    // Cleared before the new store is built: if the constructor throws, the next call finds null
    // and tries again, not a pointer to the deleted store.
    state.store = nullptr;
    state.store = new Store(file);
    state.pid = getpid();
    return *state.store;
}

// The types whose data is text and goes through code page conversion. Other data is passed on byte
// for byte, since converting it would alter it.
bool IsString(std::uint32_t type) { return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ; }

// A key resolved for the length of one Call; store is borrowed from State.
struct Target {
    Store* store;
    std::int64_t id;
    std::uint32_t access;
    // Roots are created with the schema and RegDeleteKeyA refuses them, so Require skips the
    // look-up for them.
    bool root;

    // The handle's key may have been deleted since it was opened.
    void Require() const {
        if (!root && !store->KeyExists(id)) throw Failure(ERROR_KEY_DELETED);
    }
    // All bits of right must be granted. A handle opened with KEY_READ (0x20019) fails for
    // KEY_SET_VALUE (0x0002), as 0x20019 & 0x0002 is 0, and passes for KEY_QUERY_VALUE (0x0001).
    void Allow(std::uint32_t right) const {
        if ((access & right) != right) throw Failure(ERROR_ACCESS_DENIED);
    }
};

Target Resolve(HKEY key) {
    auto value = reinterpret_cast<std::uintptr_t>(key);
    // Predefined keys are plain numbers, not pointers, and must be recognized before anything
    // reads through them. HKEY_PERFORMANCE_DATA has no root row; it falls through to the handle
    // check and gives ERROR_INVALID_HANDLE.
    if (value >= 0x80000000u && value <= 0x80000005u && key != HKEY_PERFORMANCE_DATA) {
        Store& store = Open(RegistryFile());
        // The offset from 0x80000000 is the root's index: HKEY_LOCAL_MACHINE (0x80000002) gives 2,
        // the same position as in the table of names the store creates its roots from.
        return {&store, Store::RootId(static_cast<unsigned>(value - 0x80000000u)), KEY_ALL_ACCESS, true};
    }
    // Looked up by pointer value before key-> is used, so null or an already closed handle is
    // rejected without being read.
    if (!Global().handles.count(key)) throw Failure(ERROR_INVALID_HANDLE);
    return {&Open(key->file), key->id, key->access, false};
}

// The new handle takes its file from the parent, so a whole chain of opened keys stays in one
// file.
HKEY NewHandle(const Target& parent, std::int64_t id, std::uint32_t access) {
    auto* handle = new RegistryKeyHandle{parent.store->Path(), id, access};
    Global().handles.insert(handle);
    return handle;
}

// Names in the file are UTF-8; the path is split after converting, since "\" may
// be the second byte of a double-byte character.
std::vector<std::string> KeyNames(const char* path) {
    return registry::SplitKeyPath(path ? AnsiToUtf8(path) : std::string());
}

// Null becomes the empty name, under which the key's default value is stored.
std::string ValueName(const char* name) { return name ? AnsiToUtf8(name) : std::string(); }

// Follows the names down from id, one look-up per level, and stops at the first missing one. With
// no names it returns id itself, which is how an empty subKey comes to mean the key at hand.
std::optional<std::int64_t> Walk(Store& store, std::int64_t id, const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        auto child = store.FindChild(id, registry::FoldName(name));
        if (!child) return std::nullopt;
        id = *child;
    }
    return id;
}

// Runs one call under the lock; failures become the Windows code and the last error.
template <class Body>
std::int32_t Call(Body&& body) {
    // The mutex is not recursive: a body that called another of the public registry functions
    // would deadlock.
    std::lock_guard<std::mutex> lock(Mutex());
    try {
        std::int32_t code = body();
        // A body that returns a code has not set the last error itself, so it is derived here.
        // Success leaves the previous last error as it was.
        if (code != ERROR_SUCCESS) SetLastError(ErrnoFor(code));
        return code;
    } catch (const StoreFailure& failure) {
        SetLastError(failure.Error());
        return failure.Code();
    } catch (const std::bad_alloc&) {
        SetLastError(ENOMEM);
        return ERROR_REGISTRY_IO_FAILED;
    }
}

// Shared by the plain and the shell query; expand selects the shell's behaviour.
std::int32_t QueryValue(HKEY key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type, void* data,
                        std::uint32_t* dataSize, bool expand) {
    return Call([&] {
        // A buffer without a size can't be checked for room. A size without a buffer is a valid
        // question for the needed length.
        if (reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        target.Allow(KEY_QUERY_VALUE);
        std::string fold = registry::FoldName(ValueName(valueName));
        auto stored = target.store->Read([&] {
            target.Require();
            return target.store->GetValue(target.id, fold);
        });
        if (!stored) {
            // As recorded: the plain query clears the type, the shell's leaves it.
            if (!expand && type) *type = 0;
            return ERROR_FILE_NOT_FOUND;
        }
        // Converted before measuring, since the caller's buffer holds ANSI bytes and their number
        // can differ from that of the UTF-8 text.
        std::string bytes = IsString(stored->type) ? Utf8ToAnsi(stored->data) : stored->data;
        std::uint32_t reportedType = stored->type;
        std::string expanded;
        if (expand && stored->type == REG_EXPAND_SZ) {
            // Expansion works on the UTF-8 text up to the first NUL. Without a NUL, find returns
            // npos and substr takes everything. The terminator is put back after conversion.
            std::string text = stored->data.substr(0, stored->data.find('\0'));
            expanded = Utf8ToAnsi(registry::ExpandVariables(text));
            expanded.push_back('\0');
            reportedType = REG_SZ;
        }
        // The shell reads the stored text into the buffer before expanding it there,
        // so it asks for room for the longer of the two.
        auto needed = static_cast<std::uint32_t>(std::max(bytes.size(), expanded.size()));
        // Set before the size check, so a caller told ERROR_MORE_DATA learns the type as well.
        if (type) *type = reportedType;
        if (data && *dataSize < needed) {
            *dataSize = needed;
            return ERROR_MORE_DATA;
        }
        if (data) {
            // The order matters: expanded text must end up on top. With HOME=/a, a stored "%HOME%"
            // takes 7 bytes with its NUL and "/a" takes 3; needed is 7, and the buffer starts with
            // "/a" and a NUL, followed by leftover stored bytes. Without expansion, expanded is
            // empty and the second copy does nothing.
            std::memcpy(data, bytes.data(), bytes.size());
            std::memcpy(data, expanded.data(), expanded.size());
        }
        if (dataSize) *dataSize = needed;
        return ERROR_SUCCESS;
    });
}

}  // namespace

std::int32_t RegOpenKeyExA(HKEY key, const char* subKey, std::uint32_t options, std::uint32_t samDesired,
                           HKEY* result) {
    return Call([&] {
        if (!result) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        Target target = Resolve(key);
        std::vector<std::string> names = KeyNames(subKey);
        auto id = target.store->Read([&] {
            target.Require();
            return Walk(*target.store, target.id, names);
        });
        // *result is already null here, so a failed open leaves no stale handle with the caller.
        if (!id) return ERROR_FILE_NOT_FOUND;
        *result = NewHandle(target, *id, samDesired);
        return ERROR_SUCCESS;
    });
}

std::int32_t RegCreateKeyExA(HKEY key, const char* subKey, std::uint32_t reserved, const char* keyClass,
                             std::uint32_t options, std::uint32_t samDesired, const void* securityAttributes,
                             HKEY* result, std::uint32_t* disposition) {
    return Call([&] {
        // Unlike RegOpenKeyExA, a null subKey is refused. An empty one is accepted and opens the
        // key itself, reported as REG_OPENED_EXISTING_KEY.
        if (!result || !subKey) return ERROR_INVALID_PARAMETER;
        *result = nullptr;
        Target target = Resolve(key);
        target.Allow(KEY_CREATE_SUB_KEY);
        std::vector<std::string> names = KeyNames(subKey);
        bool created = false;
        // Looking up and adding share one Write body, so the path is built as a unit.
        std::int64_t id = target.store->Write([&] {
            target.Require();
            std::int64_t current = target.id;
            for (const std::string& name : names) {
                std::string fold = registry::FoldName(name);
                if (auto child = target.store->FindChild(current, fold)) {
                    current = *child;
                } else {
                    current = target.store->AddChild(current, name, fold);
                    // Below a newly added key nothing can exist yet, so created is true exactly
                    // when the last key is new. For "A\B\C" with only A present, A is found and B
                    // and C are added.
                    created = true;
                }
            }
            return current;
        });
        *result = NewHandle(target, id, samDesired);
        if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
        return ERROR_SUCCESS;
    });
}

std::int32_t RegCloseKey(HKEY key) {
    return Call([&] {
        auto value = reinterpret_cast<std::uintptr_t>(key);
        // Closing a predefined key succeeds and does nothing, as there is no handle to free.
        if (value >= 0x80000000u && value <= 0x80000005u) return ERROR_SUCCESS;
        // Erased before the delete, so a second close of the same handle gets ERROR_INVALID_HANDLE
        // and does not free it twice.
        if (Global().handles.erase(key) == 0) return ERROR_INVALID_HANDLE;
        delete key;
        return ERROR_SUCCESS;
    });
}

std::int32_t RegDeleteKeyA(HKEY key, const char* subKey) {
    return Call([&] {
        if (!subKey) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        std::vector<std::string> names = KeyNames(subKey);
        return target.store->Write([&] {
            target.Require();
            // An empty subKey on an opened handle names that handle's own key. The handle itself
            // stays allocated and still has to be closed.
            auto id = Walk(*target.store, target.id, names);
            if (!id) return ERROR_FILE_NOT_FOUND;
            // Store::DeleteKey doesn't look at subkeys, so this check is what keeps them from
            // losing their parent row.
            if ((target.root && names.empty()) || !target.store->ChildNames(*id).empty())
                return ERROR_ACCESS_DENIED;
            target.store->DeleteKey(*id);
            return ERROR_SUCCESS;
        });
    });
}

std::int32_t RegQueryInfoKeyA(HKEY key, char* keyClass, std::uint32_t* classLength, std::uint32_t* reserved,
                              std::uint32_t* subKeys, std::uint32_t* maxSubKeyLength,
                              std::uint32_t* maxClassLength, std::uint32_t* values,
                              std::uint32_t* maxValueNameLength, std::uint32_t* maxValueLength,
                              std::uint32_t* securityDescriptorLength, FILETIME* lastWriteTime) {
    return Call([&] {
        if (reserved) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        target.Allow(KEY_QUERY_VALUE);
        std::vector<std::string> names;
        std::vector<std::pair<std::string, StoredValue>> stored;
        // Subkeys and values are fetched in one Read body, so the counts and lengths describe the
        // same state of the key.
        target.store->Read([&] {
            target.Require();
            names = target.store->ChildNames(target.id);
            stored = target.store->Values(target.id);
        });
        std::size_t longestName = 0, longestValueName = 0, longestData = 0;
        // Lengths are taken after conversion because callers size ANSI buffers from them. Name
        // lengths leave out the NUL, so a buffer needs one byte more; string data already counts
        // its own.
        for (const std::string& name : names) longestName = std::max(longestName, Utf8ToAnsi(name).size());
        for (const auto& [name, value] : stored) {
            longestValueName = std::max(longestValueName, Utf8ToAnsi(name).size());
            std::size_t size = IsString(value.type) ? Utf8ToAnsi(value.data).size() : value.data.size();
            longestData = std::max(longestData, size);
        }
        // The class buffer is touched only if its stated size has room for the NUL.
        if (keyClass && classLength && *classLength > 0) keyClass[0] = '\0';
        if (classLength) *classLength = 0;
        if (subKeys) *subKeys = static_cast<std::uint32_t>(names.size());
        if (maxSubKeyLength) *maxSubKeyLength = static_cast<std::uint32_t>(longestName);
        if (maxClassLength) *maxClassLength = 0;
        if (values) *values = static_cast<std::uint32_t>(stored.size());
        if (maxValueNameLength) *maxValueNameLength = static_cast<std::uint32_t>(longestValueName);
        if (maxValueLength) *maxValueLength = static_cast<std::uint32_t>(longestData);
        if (securityDescriptorLength) *securityDescriptorLength = 0;
        if (lastWriteTime) *lastWriteTime = FILETIME{0, 0};
        return ERROR_SUCCESS;
    });
}

std::int32_t SHEnumKeyExA(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength) {
    return Call([&] {
        if (!name || !nameLength) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        target.Allow(KEY_ENUMERATE_SUB_KEYS);
        auto found = target.store->Read([&] {
            target.Require();
            // The position is counted afresh in each call, so adding or deleting subkeys during an
            // enumeration shifts the indexes after them.
            return target.store->ChildName(target.id, index);
        });
        if (!found) return ERROR_NO_MORE_ITEMS;
        std::string text = Utf8ToAnsi(*found);
        // The NUL needs room too: "abc" fits from a *nameLength of 4. When it doesn't fit,
        // *nameLength is left as it was. On success it shrinks to 3, so a loop must reset it
        // before each call.
        if (text.size() + 1 > *nameLength) return ERROR_MORE_DATA;
        std::memcpy(name, text.c_str(), text.size() + 1);
        *nameLength = static_cast<std::uint32_t>(text.size());
        return ERROR_SUCCESS;
    });
}

std::int32_t RegQueryValueExA(HKEY key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                              unsigned char* data, std::uint32_t* dataSize) {
    return QueryValue(key, valueName, reserved, type, data, dataSize, false);
}

std::int32_t SHQueryValueExA(HKEY key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                             void* data, std::uint32_t* dataSize) {
    return QueryValue(key, valueName, reserved, type, data, dataSize, true);
}

std::int32_t RegEnumValueA(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength,
                           std::uint32_t* reserved, std::uint32_t* type, unsigned char* data,
                           std::uint32_t* dataSize) {
    return Call([&] {
        if (!name || !nameLength || reserved || (data && !dataSize)) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        target.Allow(KEY_QUERY_VALUE);
        auto values = target.store->Read([&] {
            target.Require();
            return target.store->Values(target.id);
        });
        // Checked before indexing; a key without values ends the enumeration at index 0.
        if (index >= values.size()) return ERROR_NO_MORE_ITEMS;
        const auto& [stored, value] = values[index];
        std::string text = Utf8ToAnsi(stored);
        std::string bytes = IsString(value.type) ? Utf8ToAnsi(value.data) : value.data;
        // Name and data are checked together before either is copied, so a failure leaves both
        // buffers untouched. *dataSize then gets the needed size even if only the name was too
        // long, while *nameLength stays unchanged.
        if (text.size() + 1 > *nameLength || (data && bytes.size() > *dataSize)) {
            if (dataSize) *dataSize = static_cast<std::uint32_t>(bytes.size());
            return ERROR_MORE_DATA;
        }
        std::memcpy(name, text.c_str(), text.size() + 1);
        *nameLength = static_cast<std::uint32_t>(text.size());
        if (type) *type = value.type;
        if (data) std::memcpy(data, bytes.data(), bytes.size());
        if (dataSize) *dataSize = static_cast<std::uint32_t>(bytes.size());
        return ERROR_SUCCESS;
    });
}

std::int32_t RegSetValueExA(HKEY key, const char* valueName, std::uint32_t reserved, std::uint32_t type,
                            const unsigned char* data, std::uint32_t dataSize) {
    return Call([&] {
        if (!data && dataSize > 0) return ERROR_INVALID_PARAMETER;
        Target target = Resolve(key);
        target.Allow(KEY_SET_VALUE);
        // Null data with size 0 makes an empty value. Empty string data also stays empty, as the
        // NUL is added only to non-empty text: "ab" with size 2 becomes 3 bytes.
        std::string bytes(reinterpret_cast<const char*>(data), data ? dataSize : 0);
        if (IsString(type)) {
            // Readers rely on the terminating NUL that string data always has.
            if (!bytes.empty() && bytes.back() != '\0') bytes.push_back('\0');
            bytes = AnsiToUtf8(bytes);
        }
        std::string name = ValueName(valueName);
        target.store->Write([&] {
            target.Require();
            // The name goes in as spelled and the folded form beside it; an existing value with
            // the same folded name is overwritten.
            target.store->SetValue(target.id, name, registry::FoldName(name), StoredValue{type, bytes});
        });
        return ERROR_SUCCESS;
    });
}

std::int32_t RegDeleteValueA(HKEY key, const char* valueName) {
    return Call([&] {
        Target target = Resolve(key);
        // Deleting a value needs the same right as setting one.
        target.Allow(KEY_SET_VALUE);
        std::string fold = registry::FoldName(ValueName(valueName));
        bool deleted = target.store->Write([&] {
            target.Require();
            return target.store->DeleteValue(target.id, fold);
        });
        return deleted ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
    });
}

}  // namespace platform
