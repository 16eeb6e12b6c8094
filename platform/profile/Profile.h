#pragma once
// The Windows profile (INI) calls with their documented semantics. A file name
// without a folder resolves in platform::ConfigFolder(), the way Windows resolves
// it in the Windows folder. The Windows profile is "win.ini" there.
#include <memory>
#include <string>

namespace platform {

// Value mode (key != nullptr): copies the value (or the default) into buffer and
// returns its length. Key-list mode (key == nullptr): the section's key names, each
// NUL-terminated, the list ended by a second NUL. Truncation answers size-1
// (value) or size-2 (list), as Windows does. section == nullptr lists the sections.
unsigned long GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, unsigned long size, const char* fileName);
// Missing key or empty value: the default; otherwise an optional sign and the
// leading decimal digits; no digits give 0.
int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName);
// Creates the file and the section as needed; keeps every other line and its line
// ending. value == nullptr deletes the key, key == nullptr the section. Fails
// (false, last error set) when the folder is missing.
bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName);

// The same on the Windows profile, "win.ini".
int GetProfileIntA(const char* section, const char* key, int defaultValue);
unsigned long GetProfileStringA(const char* section, const char* key, const char* defaultValue,
                                char* buffer, unsigned long size);
bool WriteProfileStringA(const char* section, const char* key, const char* value);

// One integer key of the Windows profile, for a caller that asks it again and
// again (the undo limit, once per record of a long load). Each Get answers as
// GetProfileIntA would at that moment; the key is fixed when made, so a repeated
// call compares no names.
class ProfileIntKey {
public:
    ProfileIntKey(const char* section, const char* key, int defaultValue);
    int Get() const;

private:
    std::string section_;
    std::string key_;
    int defaultValue_;
    // Tells this key from every other in the thread's memo of its last answer.
    unsigned long long id_;
};

namespace profile {
class ProfileText;
}

// One profile file read when made (never from the cache of the calls above), for
// a caller that asks it for many keys; the calls answer as GetPrivateProfileStringA
// and GetPrivateProfileIntA on the file as it was read. A missing or unreadable
// file reads as empty.
class ProfileSnapshot {
public:
    ProfileSnapshot();
    explicit ProfileSnapshot(const std::string& fileName);

    unsigned long GetString(const char* section, const char* key, const char* defaultValue, char* buffer,
                            unsigned long size) const;
    int GetInt(const char* section, const char* key, int defaultValue) const;

private:
    std::shared_ptr<const profile::ProfileText> text_;
};

// The file, in the system's form, that a profile call with this name reads.
std::string ResolveProfilePath(const std::string& fileName);

}  // namespace platform
