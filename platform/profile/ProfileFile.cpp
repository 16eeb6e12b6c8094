/*
 * Loads whole profile files and serialises work on a folder through flock, which holds back only
 * those who also take that lock. A FolderLock checks the folder first, then blocks until the lock
 * is granted, and keeps it for the object's lifetime.
 */
#include "platform/profile/ProfileFile.h"

#include "platform/base/LastError.h"
#include "platform/base/PlainFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace profile {
namespace {

// "a.ini" gives ".", "/a.ini" gives "/" and "/etc/a.ini" gives "/etc".
std::string FolderOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace

bool ReadProfileFile(const std::string& path, std::string& content) {
    content.clear();
    int fd = OpenPlainFile(path);
    if (fd < 0) return false;
    char buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // errno is saved before close, which may overwrite it.
            SetLastErrorFromErrno();
            ::close(fd);
            content.clear();
            return false;
        }
        if (n == 0) break;
        content.append(buffer, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

bool FolderExists(const std::string& path) {
    struct stat st;
    if (::stat(FolderOf(path).c_str(), &st) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        SetLastError(ENOTDIR);
        return false;
    }
    return true;
}

FolderLock::FolderLock(const std::string& path) {
    if (!FolderExists(path)) return;
    // Usable depends on the folder's existence alone, not on getting the lock.
    usable_ = true;
    // A folder we cannot open is still written to, only without the lock.
    fd_ = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // A signal can interrupt the wait, so only EINTR repeats the call.
    while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {
    }
}

FolderLock::~FolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

}  // namespace profile
}  // namespace platform
