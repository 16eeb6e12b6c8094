#include "platform/profile/Profile.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemPath.h"
#include "platform/base/SafeWrite.h"
#include "platform/profile/ProfileFile.h"
#include "platform/profile/ProfileText.h"

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

const char kWindowsProfile[] = "win.ini";

// Copies `text` (truncated) and answers the copied length, the way value mode does.
unsigned long CopyValue(const std::string& text, char* buffer, unsigned long size) {
    if (size == 0 || buffer == nullptr) return 0;
    unsigned long n = text.size() < size - 1 ? static_cast<unsigned long>(text.size()) : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return n;
}

// Names each ended by a NUL, the list by a second NUL. A list that does not fit is cut
// to size - 2 characters and ended by two NULs; the answer is then size - 2.
unsigned long CopyList(const std::vector<std::string>& names, char* buffer, unsigned long size) {
    if (size == 0 || buffer == nullptr) return 0;
    std::string list;
    for (const std::string& name : names) list.append(name).push_back('\0');
    if (list.size() + 1 <= size) {
        std::memcpy(buffer, list.data(), list.size());
        buffer[list.size()] = '\0';
        if (list.empty() && size >= 2) buffer[1] = '\0';
        return static_cast<unsigned long>(list.size());
    }
    if (size < 2) {
        buffer[0] = '\0';
        return 0;
    }
    std::memcpy(buffer, list.data(), size - 2);
    buffer[size - 2] = '\0';
    buffer[size - 1] = '\0';
    return size - 2;
}

std::vector<std::string> LegacyNames(std::vector<std::string> names) {
    for (std::string& name : names) name = platform::FromLegacyText(name);
    return names;
}

// The default as the profile calls use it: trailing blanks and one pair of quotes dropped.
std::string DefaultText(const char* defaultValue) {
    if (defaultValue == nullptr) return std::string();
    std::string text = defaultValue;
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.pop_back();
    return profile::Unquote(text);
}

}  // namespace

std::string ResolveProfilePath(const std::string& fileName) {
    std::string path = ToSystemPath(fileName);
    if (path.find('/') == std::string::npos) return ConfigFolder() + "/" + path;
    return path;
}

unsigned long GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, unsigned long size, const char* fileName) {
    std::string content;
    profile::ReadProfileFile(ResolveProfilePath(fileName ? fileName : ""), content);
    profile::ProfileText text(content);
    // Files of the Windows program hold code page 1252 where ours hold UTF-8.
    if (section == nullptr) return CopyList(LegacyNames(text.SectionNames()), buffer, size);
    if (key == nullptr) return CopyList(LegacyNames(text.KeyNames(section)), buffer, size);
    std::string value;
    if (text.Value(section, key, value))
        value = FromLegacyText(value);
    else
        value = DefaultText(defaultValue);
    return CopyValue(value, buffer, size);
}

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName) {
    if (section == nullptr || key == nullptr) return defaultValue;
    std::string content;
    profile::ReadProfileFile(ResolveProfilePath(fileName ? fileName : ""), content);
    std::string value;
    if (!profile::ProfileText(content).Value(section, key, value) || value.empty()) return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
    // Unsigned arithmetic: an out-of-range number wraps the way the 32-bit original does.
    unsigned number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = number * 10u + static_cast<unsigned>(value[i] - '0');
    return static_cast<int>(negative ? 0u - number : number);
}

bool WritePrivateProfileStringA(const char* section, const char* key, const char* value,
                                const char* fileName) {
    // A line break in a name or value would add lines of its own to the file.
    auto hasBreak = [](const char* text) { return text != nullptr && std::strpbrk(text, "\r\n") != nullptr; };
    if (section == nullptr || fileName == nullptr || hasBreak(section) || hasBreak(key) || hasBreak(value)) {
        SetLastError(EINVAL);
        return false;
    }
    std::string target = WriteTarget(ResolveProfilePath(fileName));
    profile::FolderLock lock(target);
    if (!lock.Usable()) return false;
    std::string content;
    if (!profile::ReadProfileFile(target, content) && GetLastError() != ENOENT) return false;
    profile::ProfileText text(content);
    bool changed;
    if (key == nullptr)
        changed = text.DeleteSection(section);
    else if (value == nullptr)
        changed = text.DeleteKey(section, key);
    else
        changed = text.SetValue(section, key, value);
    return !changed || SafeWriteFile(target, text.Content());
}

int GetProfileIntA(const char* section, const char* key, int defaultValue) {
    return GetPrivateProfileIntA(section, key, defaultValue, kWindowsProfile);
}

unsigned long GetProfileStringA(const char* section, const char* key, const char* defaultValue,
                                char* buffer, unsigned long size) {
    return GetPrivateProfileStringA(section, key, defaultValue, buffer, size, kWindowsProfile);
}

bool WriteProfileStringA(const char* section, const char* key, const char* value) {
    return WritePrivateProfileStringA(section, key, value, kWindowsProfile);
}

}  // namespace platform
