#pragma once
// The registry calls with the Windows numbers and semantics, over one SQLite file
// that every process of the user shares: $LINTARO_REGISTRY, or "registry.db" in
// platform::ConfigFolder() when that is unset (the folder is created if missing).
//
// - Paths use "\" between key names, as on Windows; "/" is an ordinary character.
// - Key and value names match ignoring letter case and keep the spelling they were
//   created with. Subkeys enumerate in the order of their lower-cased names.
// - Names and string data (REG_SZ, REG_EXPAND_SZ, REG_MULTI_SZ) are ANSI code page
//   bytes at these calls and UTF-8 in the file; other types are stored as given.
// - Each call returns a Windows error code. A failing call also sets the thread's
//   last error (platform/base/LastError.h) to the errno value closest in meaning,
//   whose text describes the failure.
#include <cstdint>

namespace platform {

struct RegistryKeyHandle;
using HKEY = RegistryKeyHandle*;

inline const HKEY HKEY_CLASSES_ROOT = reinterpret_cast<HKEY>(std::uintptr_t{0x80000000u});
inline const HKEY HKEY_CURRENT_USER = reinterpret_cast<HKEY>(std::uintptr_t{0x80000001u});
inline const HKEY HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(std::uintptr_t{0x80000002u});
inline const HKEY HKEY_USERS = reinterpret_cast<HKEY>(std::uintptr_t{0x80000003u});
inline const HKEY HKEY_PERFORMANCE_DATA = reinterpret_cast<HKEY>(std::uintptr_t{0x80000004u});
inline const HKEY HKEY_CURRENT_CONFIG = reinterpret_cast<HKEY>(std::uintptr_t{0x80000005u});

// Value types.
constexpr std::uint32_t REG_SZ = 1;
constexpr std::uint32_t REG_EXPAND_SZ = 2;
constexpr std::uint32_t REG_BINARY = 3;
constexpr std::uint32_t REG_DWORD = 4;
constexpr std::uint32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr std::uint32_t REG_MULTI_SZ = 7;
constexpr std::uint32_t REG_QWORD = 11;

// Access rights of an opened key.
constexpr std::uint32_t KEY_QUERY_VALUE = 0x0001;
constexpr std::uint32_t KEY_SET_VALUE = 0x0002;
constexpr std::uint32_t KEY_CREATE_SUB_KEY = 0x0004;
constexpr std::uint32_t KEY_ENUMERATE_SUB_KEYS = 0x0008;
constexpr std::uint32_t KEY_READ = 0x20019;
constexpr std::uint32_t KEY_WRITE = 0x20006;
constexpr std::uint32_t KEY_ALL_ACCESS = 0xF003F;

// RegCreateKeyExA dispositions.
constexpr std::uint32_t REG_CREATED_NEW_KEY = 1;
constexpr std::uint32_t REG_OPENED_EXISTING_KEY = 2;

// Results.
constexpr std::int32_t ERROR_SUCCESS = 0;
constexpr std::int32_t ERROR_FILE_NOT_FOUND = 2;
constexpr std::int32_t ERROR_ACCESS_DENIED = 5;
constexpr std::int32_t ERROR_INVALID_HANDLE = 6;
constexpr std::int32_t ERROR_INVALID_PARAMETER = 87;
constexpr std::int32_t ERROR_MORE_DATA = 234;
constexpr std::int32_t ERROR_NO_MORE_ITEMS = 259;
constexpr std::int32_t ERROR_REGISTRY_CORRUPT = 1015;    // the file is no registry file
constexpr std::int32_t ERROR_REGISTRY_IO_FAILED = 1016;  // the file cannot be opened or written
constexpr std::int32_t ERROR_KEY_DELETED = 1018;         // the handle's key was deleted

struct FILETIME {
    std::uint32_t dwLowDateTime;
    std::uint32_t dwHighDateTime;
};

// Opens an existing key below `key` (a root or an open handle); an empty or null
// subKey opens `key` itself again. The handle must be closed with RegCloseKey.
std::int32_t RegOpenKeyExA(HKEY key, const char* subKey, std::uint32_t options, std::uint32_t samDesired,
                           HKEY* result);
// Opens the key, creating it and every missing key above it. The class, options
// and security attributes are accepted and not kept.
std::int32_t RegCreateKeyExA(HKEY key, const char* subKey, std::uint32_t reserved, const char* keyClass,
                             std::uint32_t options, std::uint32_t samDesired, const void* securityAttributes,
                             HKEY* result, std::uint32_t* disposition);
std::int32_t RegCloseKey(HKEY key);
// Deletes a key that has no subkeys, with its values (ERROR_ACCESS_DENIED when it
// has subkeys or is a root).
std::int32_t RegDeleteKeyA(HKEY key, const char* subKey);

// The number of subkeys and values and the longest names (in bytes, without the
// NUL) and data. No class, security descriptor or write time is kept: the class
// comes back empty, the others as 0.
std::int32_t RegQueryInfoKeyA(HKEY key, char* keyClass, std::uint32_t* classLength, std::uint32_t* reserved,
                              std::uint32_t* subKeys, std::uint32_t* maxSubKeyLength,
                              std::uint32_t* maxClassLength, std::uint32_t* values,
                              std::uint32_t* maxValueNameLength, std::uint32_t* maxValueLength,
                              std::uint32_t* securityDescriptorLength, FILETIME* lastWriteTime);
// The name of subkey `index`; ERROR_NO_MORE_ITEMS past the last one. *nameLength is
// the buffer's size on entry and the name's length (without the NUL) on return.
std::int32_t SHEnumKeyExA(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength);

// A value's type and data as stored (string data with its terminating NUL).
// ERROR_MORE_DATA with the needed size in *dataSize when the buffer is too small;
// data == nullptr asks only for type and size. A null or empty name is the key's
// default value.
std::int32_t RegQueryValueExA(HKEY key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                              unsigned char* data, std::uint32_t* dataSize);
// As RegQueryValueExA, but REG_EXPAND_SZ data comes back with %NAME% replaced by
// the environment variable NAME (unknown names stay as written), reported as REG_SZ.
// Its size is the larger of the stored and the expanded text's, as the shell does.
std::int32_t SHQueryValueExA(HKEY key, const char* valueName, std::uint32_t* reserved, std::uint32_t* type,
                             void* data, std::uint32_t* dataSize);
// The name, type and data of value `index`, values in the order of their
// lower-cased names; ERROR_NO_MORE_ITEMS past the last one. *nameLength is the
// buffer's size on entry and the name's length (without the NUL) on return;
// ERROR_MORE_DATA when the name or the data does not fit. Type and data may be null.
std::int32_t RegEnumValueA(HKEY key, std::uint32_t index, char* name, std::uint32_t* nameLength,
                           std::uint32_t* reserved, std::uint32_t* type, unsigned char* data,
                           std::uint32_t* dataSize);
// Stores a value; string data that does not end in a NUL gets one.
std::int32_t RegSetValueExA(HKEY key, const char* valueName, std::uint32_t reserved, std::uint32_t type,
                            const unsigned char* data, std::uint32_t dataSize);
std::int32_t RegDeleteValueA(HKEY key, const char* valueName);

}  // namespace platform
