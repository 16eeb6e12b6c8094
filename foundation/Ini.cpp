/*
 * Reads and writes INI entries through the platform's profile calls. An Ini turns its path into a
 * usable form once and hands copies of it down to sections and keys, which add their names and
 * pass everything to the profile calls when used. Nothing is cached, so each read sees the file as
 * it is then. The read helpers retry with a larger buffer until the answer surely fits.
 */
#include "foundation/Ini.h"

#include "platform/profile/Profile.h"

#include <utility>

namespace Utils {
namespace {

const unsigned long kFirstBufferSize = 256;

// The answers below these limits are complete; at the limit the call may have cut.
std::string ReadValue(const std::string& path, const std::string& section, const std::string& key) {
    // A cut answer has length size - 1, so that length cannot be trusted and the buffer doubles. A
    // value of 300 characters fills 255 of the first 256 bytes, then fits into 512. One of exactly
    // 255 also takes the second round.
    for (unsigned long size = kFirstBufferSize;; size *= 2) {
        std::string buffer(size, '\0');
        unsigned long length = platform::GetPrivateProfileStringA(section.c_str(), key.c_str(), "",
                                                                  &buffer[0], size, path.c_str());
        if (length < size - 1) return buffer.substr(0, length);
    }
}

std::vector<std::string> ReadKeyNames(const std::string& path, const std::string& section) {
    for (unsigned long size = kFirstBufferSize;; size *= 2) {
        std::string buffer(size, '\0');
        // With a null key the call lists the key names, each ended by a zero byte and the list by
        // one more. A cut list is therefore reported as size - 2, not size - 1.
        unsigned long length = platform::GetPrivateProfileStringA(section.c_str(), nullptr, "", &buffer[0],
                                                                  size, path.c_str());
        if (length >= size - 2) continue;
        std::vector<std::string> names;
        // For "A", zero, "BC", zero the length is 5: the first name ends at 1, the second runs
        // from 2 to 4, and pos 5 stops the loop. Empty names are skipped.
        for (size_t pos = 0; pos < length;) {
            size_t end = buffer.find('\0', pos);
            if (end == std::string::npos || end > length) end = length;
            if (end > pos) names.push_back(buffer.substr(pos, end - pos));
            pos = end + 1;
        }
        return names;
    }
}

// Folds ASCII letters only, independent of the locale; other bytes must match exactly.
char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

// Backslashes are turned first, so that "conf\app.ini" is seen to have a folder and becomes
// "conf/app.ini", while "app.ini" becomes "./app.ini".
std::string SystemPath(const std::string& path) {
    std::string result = path;
    for (char& c : result)
        if (c == '\\') c = '/';
    // Without a folder part the profile calls would look in the configuration folder.
    if (result.find('/') == std::string::npos) result = "./" + result;
    return result;
}

}  // namespace

Ini::Key::Key(std::string path, std::string section, std::string name)
    : path_(std::move(path)), section_(std::move(section)), name_(std::move(name)) {}

Ini::Key::~Key() = default;

std::string Ini::Key::GetValue() const { return ReadValue(path_, section_, name_); }

void Ini::Key::SetValue(const std::string& value) const {
    // The line break test stands first, so a refused value never reaches the file. Both a refusal
    // and a failed write end in the same exception.
    bool ok = value.find_first_of("\r\n") == std::string::npos &&
              platform::WritePrivateProfileStringA(section_.c_str(), name_.c_str(), value.c_str(),
                                                   path_.c_str());
    if (!ok)
        throw Exception(FormatMessage("unable to set key \"%1%\" in section \"%2%\" of \"%3%\" file", name_,
                                      section_, path_));
}

Ini::Section::Section(std::string path, std::string name) : path_(std::move(path)), name_(std::move(name)) {}

// Does not look into the file: the key may be missing there, and SetValue can then create it.
Ini::Key Ini::Section::GetKey(const std::string& name) const {
    if (name.empty()) throw Exception("invalid key name");
    return Key(path_, name_, name);
}

std::vector<Ini::Key> Ini::Section::GetKeys() const {
    std::vector<Key> keys;
    for (std::string& name : ReadKeyNames(path_, name_)) keys.emplace_back(path_, name_, std::move(name));
    return keys;
}

std::string Ini::Section::GetValue(const std::string& keyName) const {
    return ReadValue(path_, name_, keyName);
}

// Searches the name list because GetValue gives an empty string both for a missing key and for one
// without a value.
bool Ini::Section::HasKey(const std::string& keyName) const {
    for (const std::string& name : ReadKeyNames(path_, name_))
        if (SameName(name, keyName)) return true;
    return false;
}

Ini::Ini(const std::string& path) {
    if (path.empty()) throw Exception("invalid filename");
    // Sections and keys get this converted path, so they need no conversion of their own.
    path_ = SystemPath(path);
}

Ini::Section Ini::GetSection(const std::string& name) const {
    if (name.empty()) throw Exception("invalid section name");
    return Section(path_, name);
}

}  // namespace Utils
