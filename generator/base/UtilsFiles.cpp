// Small file helpers: existence, permissions, text-mode reads and writes, copies.
#include "generator/base/Utils.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "generator/base/UtilsSystemPath.h"
#include "platform/base/PlainFile.h"
#include "platform/base/SafeWrite.h"
#include "platform/base/TextMode.h"

namespace {

// Lasting writes hand converted text or copied bytes to the SafeWrite helpers, while WriteTempFile
// writes straight to its target. Reads collect the raw bytes first and convert them from text mode
// afterwards. Descriptor closes its file on every return path, so the functions can leave as soon
// as a step fails.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { if (fd_ >= 0) ::close(fd_); }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A short read is not the end of the file, so the loop runs until read returns 0. After a failure
// bytes may hold part of the file.
bool ReadAll(int fd, std::string& bytes) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            return true;
        bytes.append(buffer, static_cast<size_t>(n));
    }
}

bool WriteText(const char* data, size_t size, const char* path) {
    return platform::SafeWriteFile(SystemPath(path), platform::ToTextMode(std::string_view(data, size)));
}

}  // namespace

bool FileExists(const CString& path) {
    struct stat st;
    if (::stat(SystemPath(path).c_str(), &st) != 0)
        return false;
    // The change time stands in for a creation time this file system may not keep.
    std::tm local{};
    // tm_year counts from 1900, so a change time in 1900 or earlier gives false although stat
    // succeeded.
    return localtime_r(&st.st_ctime, &local) != nullptr && local.tm_year > 0;
}

bool ClearReadOnly(const CString& path) {
    struct stat st;
    if (::stat(SystemPath(path).c_str(), &st) != 0)
        return false;
    if (st.st_mode & S_IWUSR)
        return true;
    // The mask drops the file type bits that st_mode also carries; a file with mode 0444 becomes
    // 0644.
    return ::chmod(SystemPath(path).c_str(), (st.st_mode & 07777) | S_IWUSR) == 0;
}

bool ReadTextFile(const CString& path, CString& text) {
    Descriptor file(platform::OpenPlainFile(SystemPath(path)));
    std::string bytes;
    // The caller's text is touched only after the whole file has been read, so a failure leaves it
    // as it was.
    if (file.get() < 0 || !ReadAll(file.get(), bytes))
        return false;
    text += CString(platform::FromTextMode(bytes));
    return true;
}

bool ReadFileToString(const CString& path, CString& text) {
    text.Empty();
    return ReadTextFile(path, text);
}

bool WriteTextFile(const char* text, const char* path) {
    if (path == nullptr)
        return false;
    // A null text writes an empty file, while a null path is refused.
    return WriteText(text ? text : "", text ? std::strlen(text) : 0, path);
}

bool WriteStringToFile(const CString& text, const CString& path) {
    return WriteText(text.GetString(), static_cast<size_t>(text.GetLength()), path);
}

bool WriteTempFile(const CString& text, const CString& path) {
    // Mode 0600 applies only when the file is created; an existing file is emptied and keeps its
    // permissions.
    Descriptor file(::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (file.get() < 0)
        return false;
    const std::string bytes = platform::ToTextMode(text.str());
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t n = ::write(file.get(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        // write may take fewer bytes than asked, so the next pass goes on from here.
        done += static_cast<std::size_t>(n);
    }
    return true;
}

bool CopyFileOverwrite(const CString& source, const CString& target) {
    Descriptor in(platform::OpenPlainFile(SystemPath(source)));
    // Both are compared by device and inode, which also catches one file reached through a link or
    // another spelling of its path.
    struct stat from, to;
    if (in.get() < 0 || ::fstat(in.get(), &from) != 0 || !S_ISREG(from.st_mode))
        return false;
    // A copy onto itself is refused, as the system's copy does.
    if (::stat(SystemPath(target).c_str(), &to) == 0 && from.st_dev == to.st_dev && from.st_ino == to.st_ino)
        return false;
    platform::SafeWriter out(SystemPath(target));
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(in.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        // Only the end of the input commits; a failed read or append returns without replacing the
        // target.
        if (n == 0)
            return out.Commit();
        if (!out.Append(buffer, static_cast<size_t>(n)))
            return false;
    }
}

bool TimeToDateParts(std::int64_t time, SYSTEMTIME& parts) {
    std::time_t value = static_cast<std::time_t>(time);
    std::tm local{};
    // wYear is a 16-bit WORD, so only years 0 to 65535 pass, and the check comes before parts is
    // written.
    if (localtime_r(&value, &local) == nullptr || local.tm_year < -1900 || local.tm_year > 65535 - 1900)
        return false;
    // Years count from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    parts.wYear = static_cast<WORD>(local.tm_year + 1900);
    parts.wMonth = static_cast<WORD>(local.tm_mon + 1);
    parts.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    parts.wDay = static_cast<WORD>(local.tm_mday);
    parts.wHour = static_cast<WORD>(local.tm_hour);
    parts.wMinute = static_cast<WORD>(local.tm_min);
    parts.wSecond = static_cast<WORD>(local.tm_sec);
    parts.wMilliseconds = 0;
    return true;
}
