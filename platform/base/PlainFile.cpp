/*
 * Opens a path for reading only if it leads to a regular file, and can name the error without
 * opening.
 */
#include "platform/base/PlainFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/LastError.h"

namespace platform {

namespace {

int KindError(mode_t mode) {
    if (S_ISREG(mode)) return 0;
    return S_ISDIR(mode) ? EISDIR : EINVAL;
}

int Fail(int error) {
    errno = error;
    SetLastError(error);
    return -1;
}

}  // namespace

int OpenPlainFile(const std::string& path) {
    // Non-blocking, so that a pipe without a writer does not hold the open.
    int fd;
    do
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return Fail(errno);
    struct stat st;
    // Judged on the open descriptor, so the answer holds for the very file that is returned.
    const int error = ::fstat(fd, &st) != 0 ? errno : KindError(st.st_mode);
    if (error == 0 && ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) == 0) return fd;
    // Saved first, as close may change errno.
    const int reported = error != 0 ? error : errno;
    ::close(fd);
    return Fail(reported);
}

// Leaves the last error alone; 0 means a regular file.
int PlainFileError(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return errno;
    return KindError(st.st_mode);
}

}  // namespace platform
