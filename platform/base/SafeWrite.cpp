#include "platform/base/SafeWrite.h"

#include "platform/base/LastError.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

constexpr std::size_t kBufferSize = 65536;
// Pieces from this size on are written as they come when nothing is buffered:
// copied into the buffer first, they would cost its memory for nothing.
constexpr std::size_t kDirectSize = 16384;
// Written data is sent to the disk in steps of this size, not all at the flush.
constexpr unsigned long long kWritebackStep = 1 << 20;
constexpr int kMaxLinks = 40;  // the kernel's own limit for a chain of links
// ".", the kept part of the name, "." and the random part must fit one name.
constexpr std::size_t kRandomLength = 6;
constexpr std::size_t kMaxKeptName = NAME_MAX - 2 - kRandomLength;

std::atomic<int> faultCountdown{0};
std::atomic<int> faultStep{-1};

// True when the seam makes this step fail (errno is then EIO).
bool Injected(safewrite::Step step) {
    int n = faultCountdown.load();
    while (n > 0) {
        if (faultCountdown.compare_exchange_weak(n, n - 1)) {
            if (n != 1) return false;
            faultStep.store(static_cast<int>(step));
            errno = EIO;
            return true;
        }
    }
    return false;
}

std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Follows symlinks to the file they name; false (errno set) for a loop.
bool ResolveLinks(const std::string& path, std::string& target) {
    target = path;
    for (int depth = 0; depth < kMaxLinks; ++depth) {
        struct stat st;
        if (::lstat(target.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        std::string link(static_cast<size_t>(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        ssize_t n = ::readlink(target.c_str(), &link[0], link.size());
        if (n < 0) return false;
        link.resize(static_cast<size_t>(n));
        target = !link.empty() && link[0] == '/' ? link : FolderOf(target) + "/" + link;
    }
    errno = ELOOP;
    return false;
}

// The start of a name, cut to at most `limit` bytes without splitting a UTF-8 character.
std::string KeptName(const std::string& name, std::size_t limit) {
    if (name.size() <= limit) return name;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    return name.substr(0, end);
}

std::string RandomPart() {
    static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()));
    std::string part;
    for (std::size_t i = 0; i < kRandomLength; ++i) part += kChars[random() % (sizeof kChars - 1)];
    return part;
}

// Root passes access() for every file, so for root the mode bits decide alone.
bool MayWrite(const std::string& path, const struct stat& st) {
    if (::geteuid() == 0) {
        if (st.st_mode & 0222) return true;
        errno = EACCES;
        return false;
    }
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

// A user in the file's group keeps that group when the owner cannot be kept.
void KeepGroup(int fd, unsigned group) {
    if (::fchown(fd, static_cast<uid_t>(-1), group) != 0) errno = 0;
}

}  // namespace

std::string WriteTarget(const std::string& path) {
    std::string target;
    return ResolveLinks(path, target) ? target : path;
}

SafeWriter::SafeWriter(const std::string& path) {
    if (path.empty()) {
        Fail(ENOENT);
        return;
    }
    if (!ResolveLinks(path, target_)) {
        Fail(errno);
        return;
    }
    struct stat st;
    if (::stat(target_.c_str(), &st) == 0) {
        // A rename would put a plain file in place of a device or a pipe.
        if (!S_ISREG(st.st_mode)) {
            Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
            return;
        }
        if (!MayWrite(target_, st)) {
            Fail(errno);
            return;
        }
        replaces_ = true;
        mode_ = st.st_mode & 07777;
        owner_ = st.st_uid;
        group_ = st.st_gid;
    } else if (errno != ENOENT) {
        Fail(errno);
        return;
    }
    // Never wider than the final mode while the data is incomplete.
    const mode_t createMode = replaces_ ? (mode_ & 0666) : 0666;
    const std::string stem = FolderOf(target_) + "/." + KeptName(NameOf(target_), kMaxKeptName) + ".";
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = stem + RandomPart();
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, createMode);
        if (fd_ >= 0) return;
        if (errno != EEXIST) break;
    }
    temporary_.clear();
    Fail(errno);
}

SafeWriter::~SafeWriter() {
    int saved = errno;
    Discard();
    errno = saved;
}

void SafeWriter::Discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
    buffer_.clear();
}

bool SafeWriter::Fail(int error) {
    if (error == 0) error = EIO;
    if (error_ == 0) error_ = error;
    Discard();
    SetLastError(error_);
    errno = error_;
    return false;
}

bool SafeWriter::Append(const void* data, std::size_t size) {
    if (!Ok()) return Fail(error_);
    if (fd_ < 0) return Fail(EBADF);
    const char* bytes = static_cast<const char*>(data);
    if (buffer_.empty() && size >= kDirectSize) {
        // Big pieces go straight to the file.
        while (size > 0) {
            ssize_t n = Injected(safewrite::Step::Write) ? -1 : ::write(fd_, bytes, size);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) return Fail(n < 0 ? errno : EIO);
            bytes += n;
            size -= static_cast<std::size_t>(n);
            written_ += static_cast<unsigned long long>(n);
        }
        StartWriteback();
        return true;
    }
    buffer_.append(bytes, size);
    return buffer_.size() < kBufferSize || WriteBuffer();
}

bool SafeWriter::WriteBuffer() {
    std::size_t done = 0;
    while (done < buffer_.size()) {
        ssize_t n = Injected(safewrite::Step::Write) ? -1 : ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return Fail(n < 0 ? errno : EIO);
        done += static_cast<std::size_t>(n);
        written_ += static_cast<unsigned long long>(n);
    }
    buffer_.clear();
    StartWriteback();
    return true;
}

void SafeWriter::StartWriteback() {
    if (written_ - writebackFrom_ < kWritebackStep) return;
    // Only a start: errors of the writeback are the flush's to report.
    ::sync_file_range(fd_, static_cast<off_t>(writebackFrom_), static_cast<off_t>(written_ - writebackFrom_),
                      SYNC_FILE_RANGE_WRITE);
    writebackFrom_ = written_;
}

bool SafeWriter::Commit() {
    if (!Ok()) return Fail(error_);
    if (fd_ < 0) return Fail(EBADF);
    if (!buffer_.empty() && !WriteBuffer()) return false;
    if (replaces_) {
        // Owner and group are kept where allowed (only root may give a file
        // away); the mode must hold, and is set last since chown clears set-id bits.
        if (::fchown(fd_, owner_, group_) != 0) KeepGroup(fd_, group_);
        if (::fchmod(fd_, mode_) != 0) return Fail(errno);
    }
    if (Injected(safewrite::Step::Flush) || ::fsync(fd_) != 0) return Fail(errno);
    int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR) return Fail(errno);
    if (Injected(safewrite::Step::Rename) || ::rename(temporary_.c_str(), target_.c_str()) != 0)
        return Fail(errno);
    temporary_.clear();
    return true;
}

bool SafeWriteFile(const std::string& path, std::string_view content) {
    SafeWriter writer(path);
    return writer.Append(content) && writer.Commit();
}

namespace safewrite {

void FailNth(int n) {
    faultStep.store(-1);
    faultCountdown.store(n > 0 ? n : 0);
}

bool Fired(Step* step) {
    int fired = faultStep.load();
    if (fired < 0) return false;
    if (step) *step = static_cast<Step>(fired);
    return true;
}

}  // namespace safewrite
}  // namespace platform
