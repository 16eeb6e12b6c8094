#include "platform/profile/Profile.h"

#include "platform/base/CodePage.h"
#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/base/SystemPath.h"
#include "platform/base/SafeWrite.h"
#include "platform/profile/ProfileFile.h"
#include "platform/profile/ProfileText.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <sys/stat.h>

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

namespace {

// The same for the read calls, which come once per undo record of a long load:
// an ASCII name (its path does not depend on the code page) keeps its path
// while the configuration folder stays.
const std::string& ProfilePath(const char* fileName) {
    struct Memo {
        bool valid = false;
        std::string name, folder, path;
    };
    thread_local Memo memo;
    const char* name = fileName ? fileName : "";
    const std::string& folder = ConfigFolder();
    if (memo.valid && memo.name == name && memo.folder == folder) return memo.path;
    memo.path = ResolveProfilePath(name);
    memo.valid = std::all_of(name, name + std::strlen(name),
                             [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    memo.name = name;
    memo.folder = folder;
    return memo.path;
}

struct FileStamp {
    bool operator==(const FileStamp& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime == o.mtime && ctime == o.ctime;
    }
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    long long mtime = 0;  // nanoseconds
    long long ctime = 0;
};

struct CachedFile {
    long long lookedAt = 0;  // coarse clock tick of the last stat
    bool missing = false;
    int error = 0;           // why the file could not be read
    FileStamp stamp;
    std::shared_ptr<const profile::ProfileText> text;
};

long long Nanoseconds(const timespec& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }

// A clock of a few milliseconds' steps read without a system call.
long long CoarseTick() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC_COARSE, &now);
    return Nanoseconds(now);
}

// Made at first use and never destroyed: the calls may come from other objects'
// constructors and destructors.
std::mutex& CacheMutex() {
    static auto* mutex = new std::mutex;
    return *mutex;
}
std::map<std::string, CachedFile>& Cache() {
    static auto* cache = new std::map<std::string, CachedFile>;
    return *cache;
}

std::shared_ptr<const profile::ProfileText> EmptyText() {
    static const auto& empty = *new std::shared_ptr<const profile::ProfileText>(
        std::make_shared<const profile::ProfileText>(std::string()));
    return empty;
}

// The parsed file. Some callers ask one key per record of a long load, and each
// stat of the file costs more than the rest of the record: so the parse is kept
// while the file's identity, size and times stay, and within one step of the
// coarse clock (a few milliseconds, no finer than the file's own times) the file
// is not looked at again. A file changed within the last two seconds is read
// afresh each time, as its times may not yet tell a second change from the
// first; a write through this process empties the cache.
// Bumped whenever the cache forgets or replaces an entry, so the memo of the
// thread's last answer below can tell that it is out of date.
std::atomic<unsigned long long> cacheEpoch{0};

// The last file this thread read and the clock step it was looked at in: asked
// again within that step, the answer is the cache's, without its lock or search.
struct LastRead {
    unsigned long long epoch = 0;
    long long tick = -1;
    std::string path;
    CachedFile entry;
};
thread_local LastRead lastRead;

void RememberRead(const std::string& path, const CachedFile& entry, unsigned long long epoch) {
    lastRead.epoch = epoch;
    lastRead.tick = entry.lookedAt;
    if (lastRead.path != path) lastRead.path = path;
    lastRead.entry = entry;
}

// The thread's last read of the file when it still answers, else null; the text
// lives until the thread's next read.
const profile::ProfileText* RecentRead(const std::string& path) {
    if (lastRead.tick != CoarseTick() || lastRead.epoch != cacheEpoch.load(std::memory_order_acquire) ||
        lastRead.path != path)
        return nullptr;
    if (lastRead.entry.missing) SetLastError(lastRead.entry.error);
    return lastRead.entry.text.get();
}

// The thread's last integer answer, for a caller that asks one key once per
// undo record of a long load. It stands while a call would take the same read:
// the same key, default, file name and configuration folder, within the clock
// step of the thread's last read and with the cache unchanged since.
// A ProfileIntKey's id stands for its names and default; 0 (a plain call) does not.
// The folder is told by its version. The answer's marks are plain data, so that
// checking them needs no thread-local set-up; the names a plain call compares
// are kept apart.
struct LastIntNames {
    std::string section, key, name;
};
thread_local LastIntNames lastIntNames;

struct LastInt {
    bool Answers(unsigned long long keyId, const char* section, const char* key, int defaultValue,
                 const char* name, unsigned long long folderVersion) const {
        return valid && tick == CoarseTick() && epoch == cacheEpoch.load(std::memory_order_acquire) &&
               this->folderVersion == folderVersion &&
               ((keyId != 0 && keyId == this->keyId) ||
                (defaultValue == this->defaultValue && std::strcmp(lastIntNames.section.c_str(), section) == 0 &&
                 std::strcmp(lastIntNames.key.c_str(), key) == 0 &&
                 std::strcmp(lastIntNames.name.c_str(), name) == 0));
    }
    // Only after an answer from the thread's last read, whose step and epoch it keeps.
    void Remember(unsigned long long keyId, const char* section, const char* key, int defaultValue,
                  const char* name, unsigned long long folderVersion, int answer) {
        this->keyId = keyId;
        // A name that is not ASCII resolves by the code page, which the key does not hold.
        valid = std::all_of(name, name + std::strlen(name),
                            [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        tick = lastRead.tick;
        epoch = lastRead.epoch;
        missing = lastRead.entry.missing;
        error = lastRead.entry.error;
        this->defaultValue = defaultValue;
        this->answer = answer;
        this->folderVersion = folderVersion;
        LastIntNames& names = lastIntNames;
        if (names.section != section) names.section = section;
        if (names.key != key) names.key = key;
        if (names.name != name) names.name = name;
    }
    void Forget() { valid = false; }

    bool valid;
    bool missing;
    int error;
    int defaultValue;
    int answer;
    long long tick;
    unsigned long long epoch;
    unsigned long long keyId;
    unsigned long long folderVersion;
};
thread_local LastInt lastInt{};

std::shared_ptr<const profile::ProfileText> ReadProfile(const std::string& path) {
    const long long tick = CoarseTick();
    std::unique_lock<std::mutex> lock(CacheMutex());
    auto found = Cache().find(path);
    if (found != Cache().end() && found->second.lookedAt == tick) {
        if (found->second.missing) SetLastError(found->second.error);
        RememberRead(path, found->second, cacheEpoch.load(std::memory_order_relaxed));
        return found->second.text;
    }
    lock.unlock();

    CachedFile entry;
    entry.lookedAt = tick;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        SetLastErrorFromErrno();
        entry.missing = true;
        entry.error = GetLastError();
        entry.text = EmptyText();
    } else {
        entry.stamp = FileStamp{st.st_dev, st.st_ino, st.st_size, Nanoseconds(st.st_mtim),
                                Nanoseconds(st.st_ctim)};
        lock.lock();
        found = Cache().find(path);
        if (found != Cache().end() && !found->second.missing && found->second.stamp == entry.stamp) {
            found->second.lookedAt = tick;
            RememberRead(path, found->second, cacheEpoch.load(std::memory_order_relaxed));
            return found->second.text;
        }
        lock.unlock();
        std::string content;
        if (!profile::ReadProfileFile(path, content)) return EmptyText();
        entry.text = std::make_shared<const profile::ProfileText>(content);
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME, &now);
        if (Nanoseconds(now) - std::max(entry.stamp.mtime, entry.stamp.ctime) < 2000000000LL) {
            lock.lock();
            Cache().erase(path);
            cacheEpoch.fetch_add(1, std::memory_order_release);
            return entry.text;
        }
    }
    lock.lock();
    if (Cache().size() >= 32) Cache().clear();
    Cache()[path] = entry;
    const unsigned long long epoch = cacheEpoch.fetch_add(1, std::memory_order_release) + 1;
    RememberRead(path, entry, epoch);
    return entry.text;
}

void ForgetReadProfiles() {
    std::lock_guard<std::mutex> lock(CacheMutex());
    Cache().clear();
    cacheEpoch.fetch_add(1, std::memory_order_release);
}

unsigned long ProfileString(const profile::ProfileText& text, const char* section, const char* key,
                            const char* defaultValue, char* buffer, unsigned long size) {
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

int ProfileInt(const profile::ProfileText& text, const char* section, const char* key, int defaultValue) {
    // No file is the common case of a per-record read: no names to make for it.
    if (section == nullptr || key == nullptr || text.IsEmpty()) return defaultValue;
    std::string value;
    if (!text.Value(section, key, value) || value.empty()) return defaultValue;
    size_t i = 0;
    bool negative = false;
    if (value[i] == '+' || value[i] == '-') negative = value[i++] == '-';
    // Unsigned arithmetic: an out-of-range number wraps the way the 32-bit original does.
    unsigned number = 0;
    for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i)
        number = number * 10u + static_cast<unsigned>(value[i] - '0');
    return static_cast<int>(negative ? 0u - number : number);
}

}  // namespace

unsigned long GetPrivateProfileStringA(const char* section, const char* key, const char* defaultValue,
                                       char* buffer, unsigned long size, const char* fileName) {
    const std::string& path = ProfilePath(fileName);
    if (const profile::ProfileText* recent = RecentRead(path))
        return ProfileString(*recent, section, key, defaultValue, buffer, size);
    auto text = ReadProfile(path);
    return ProfileString(*text, section, key, defaultValue, buffer, size);
}

namespace {

int ReadInt(unsigned long long keyId, const char* section, const char* key, int defaultValue,
            const char* fileName) {
    const char* name = fileName ? fileName : "";
    const unsigned long long folderVersion = ConfigFolderVersion();
    if (lastInt.Answers(keyId, section, key, defaultValue, name, folderVersion)) {
        if (lastInt.missing) SetLastError(lastInt.error);
        return lastInt.answer;
    }
    const std::string& path = ProfilePath(fileName);
    const profile::ProfileText* recent = RecentRead(path);
    std::shared_ptr<const profile::ProfileText> read;
    if (!recent) {
        read = ReadProfile(path);
        recent = RecentRead(path);
    }
    const int answer = ProfileInt(recent ? *recent : *read, section, key, defaultValue);
    if (recent)
        lastInt.Remember(keyId, section, key, defaultValue, name, folderVersion, answer);
    else
        lastInt.Forget();
    return answer;
}

std::atomic<unsigned long long> nextKeyId{1};

}  // namespace

int GetPrivateProfileIntA(const char* section, const char* key, int defaultValue, const char* fileName) {
    if (section == nullptr || key == nullptr) return defaultValue;
    return ReadInt(0, section, key, defaultValue, fileName);
}

ProfileIntKey::ProfileIntKey(const char* section, const char* key, int defaultValue)
    : section_(section), key_(key), defaultValue_(defaultValue),
      id_(nextKeyId.fetch_add(1, std::memory_order_relaxed)) {}

int ProfileIntKey::Get() const {
    return ReadInt(id_, section_.c_str(), key_.c_str(), defaultValue_, kWindowsProfile);
}

ProfileSnapshot::ProfileSnapshot() : text_(EmptyText()) {}

ProfileSnapshot::ProfileSnapshot(const std::string& fileName) {
    std::string content;
    profile::ReadProfileFile(ResolveProfilePath(fileName), content);
    text_ = std::make_shared<const profile::ProfileText>(content);
}

unsigned long ProfileSnapshot::GetString(const char* section, const char* key, const char* defaultValue,
                                         char* buffer, unsigned long size) const {
    return ProfileString(*text_, section, key, defaultValue, buffer, size);
}

int ProfileSnapshot::GetInt(const char* section, const char* key, int defaultValue) const {
    return ProfileInt(*text_, section, key, defaultValue);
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
    const bool written = !changed || SafeWriteFile(target, text.Content());
    ForgetReadProfiles();
    return written;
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
