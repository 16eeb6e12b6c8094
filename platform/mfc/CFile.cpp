/*
 * Implements three kinds of file behind one interface: a POSIX descriptor, a bounded window onto
 * one, and a byte vector. Open reports failure by its return value and the thread's last error,
 * while the other operations go through Fail, which records the error and throws. CFileRange keeps
 * no position of its own but translates to and from the descriptor's, so its calls to the base
 * class are qualified where absolute offsets are meant.
 */
#include "platform/mfc/CFile.h"

#include "platform/base/SystemPath.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/base/PlainFile.h"

CFile::CFile(const char* path, UINT openFlags) {
    // A failed Open holds no descriptor, so nothing leaks although the destructor does not run
    // after this throw.
    if (!Open(path, openFlags))
        Fail("unable to open", platform::GetLastError());
}

CFile::~CFile() {
    if (fd_ >= 0)
        ::close(fd_);
}

bool CFile::Open(const char* path, UINT openFlags) {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    // Stored before the attempt, so that a failure message can name the path.
    path_ = path ? path : "";
    int flags = O_CLOEXEC;
    // Only the low two bits choose the access. For modeCreate | modeWrite, 0x1001, they give 1, so
    // the file is opened write-only, created if absent and emptied.
    switch (openFlags & 3) {
    case modeWrite: flags |= O_WRONLY; break;
    case modeReadWrite: flags |= O_RDWR; break;
    default: flags |= O_RDONLY; break;
    }
    if (openFlags & modeCreate) {
        flags |= O_CREAT;
        if (!(openFlags & modeNoTruncate))
            flags |= O_TRUNC;
    }
    int fd;
    if (flags == (O_CLOEXEC | O_RDONLY)) {
        // Reading a device or a pipe would never end or block.
        fd = platform::OpenPlainFile(platform::ToSystemPath(path_));
    } else {
        do
            fd = ::open(platform::ToSystemPath(path_).c_str(), flags, 0666);  // the umask decides the mode
        while (fd < 0 && errno == EINTR);
    }
    if (fd < 0) {
        platform::SetLastErrorFromErrno();
        return false;
    }
    struct stat st;
    // A directory can be opened for reading, so it is refused here instead of failing at the first
    // Read.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        platform::SetLastError(EISDIR);
        return false;
    }
    fd_ = fd;
    return true;
}

void CFile::Close() {
    if (fd_ < 0)
        return;
    int fd = fd_;
    // Cleared before closing, so that when Fail throws the object already counts as closed and the
    // destructor cannot close a descriptor number that may be in use again.
    fd_ = -1;
    if (::close(fd) != 0 && errno != EINTR)
        Fail("unable to close", errno);
}

UINT CFile::Read(void* buffer, UINT count) {
    if (fd_ < 0)
        Fail("unable to read", EBADF);
    UINT done = 0;
    auto* p = static_cast<char*>(buffer);
    // One read may deliver less than asked, so the loop goes on until the count is met or the file
    // ends. Asking for 10 bytes with 4 left returns 4.
    while (done < count) {
        ssize_t n = ::read(fd_, p + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("unable to read", errno);
        }
        if (n == 0)
            break;
        done += static_cast<UINT>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, UINT count) {
    if (fd_ < 0)
        Fail("unable to write", EBADF);
    auto* p = static_cast<const char*>(buffer);
    while (count > 0) {
        ssize_t n = ::write(fd_, p, count);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("unable to write", errno);
        }
        // Zero bytes written without an error would repeat forever, so it is reported as a full
        // disk.
        if (n == 0)
            Fail("unable to write", ENOSPC);
        p += n;
        count -= static_cast<UINT>(n);
    }
}

ULONGLONG CFile::Seek(LONGLONG offset, UINT from) {
    int whence = from == current ? SEEK_CUR : (from == end ? SEEK_END : SEEK_SET);
    // The comma expression gives a closed file the same path as a failed lseek: errno is set and
    // the result is -1.
    off_t r = fd_ < 0 ? (errno = EBADF, -1) : ::lseek(fd_, static_cast<off_t>(offset), whence);
    if (r < 0)
        Fail("unable to seek in", errno);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetPosition() const {
    off_t r = fd_ < 0 ? (errno = EBADF, -1) : ::lseek(fd_, 0, SEEK_CUR);
    if (r < 0)
        Fail("unable to seek in", errno);
    return static_cast<ULONGLONG>(r);
}

ULONGLONG CFile::GetLength() const {
    struct stat st;
    // On a closed file fstat is not called and errno says nothing, hence the explicit EBADF.
    if (fd_ < 0 || ::fstat(fd_, &st) != 0)
        Fail("unable to get the length of", fd_ < 0 ? EBADF : errno);
    return static_cast<ULONGLONG>(st.st_size);
}

void CFile::SetLength(ULONGLONG length) {
    if (fd_ < 0 || ::ftruncate(fd_, static_cast<off_t>(length)) != 0)
        Fail("unable to set the length of", fd_ < 0 ? EBADF : errno);
}

void CFile::Flush() {
    // EINVAL and EROFS mean that the descriptor does not support syncing, which is not treated as
    // a failure. A closed file is silently accepted.
    if (fd_ >= 0 && ::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS)
        Fail("unable to flush", errno);
}

std::string CFile::GetFileName() const {
    size_t slash = path_.find_last_of("/\\");
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

void CFile::Fail(const char* what, int error) const {
    platform::SetLastError(error);
    std::string text = std::string(what) + " \"" + path_ + "\"";
    std::string reason = platform::ErrorText(error);
    if (!reason.empty())
        text += ". " + reason;
    throw Exception(text);
}

bool CFileRange::OpenRange(const char* path, ULONGLONG offset, ULONGLONG length, const char* label) {
    // Qualified because this class's own Open refuses every call.
    if (!CFile::Open(path, modeRead))
        return false;
    offset_ = offset;
    length_ = length;
    // Replaced only after opening, since Open needs the real path.
    if (label)
        path_ = label;
    try {
        // The base Seek takes an absolute offset; the view's own would add offset_ again.
        CFile::Seek(static_cast<LONGLONG>(offset), begin);
        return true;
    } catch (const Exception&) {
    }
    try {
        CFile::Close();
    } catch (const Exception&) {
    }
    return false;
}

UINT CFileRange::Read(void* buffer, UINT count) {
    // The position is the file's own, so a read that failed halfway cannot
    // leave the bound behind it.
    ULONGLONG position = GetPosition();
    // Both values are relative to the view. With length 100 and position 90, a request for 20
    // bytes is cut to 10; at or past the end it becomes 0.
    ULONGLONG left = position < length_ ? length_ - position : 0;
    return CFile::Read(buffer, static_cast<UINT>(std::min<ULONGLONG>(count, left)));
}

ULONGLONG CFileRange::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == current ? static_cast<LONGLONG>(GetPosition())
                    : from == end   ? static_cast<LONGLONG>(length_)
                                    : 0;
    // The offset is compared with the room on either side, so no sum can overflow. In a view of
    // 100 bytes at position 40, offsets from -40 to 60 pass; landing exactly on the end is
    // allowed.
    if (offset < -base || offset > static_cast<LONGLONG>(length_) - base)
        Fail("unable to seek in", EINVAL);
    return CFile::Seek(static_cast<LONGLONG>(offset_) + base + offset, begin) - offset_;
}

UINT CMemFile::Read(void* buffer, UINT count) {
    size_t n = pos_ < data_.size() ? std::min<size_t>(count, data_.size() - pos_) : 0;
    if (n)
        std::memcpy(buffer, data_.data() + pos_, n);
    pos_ += n;
    return static_cast<UINT>(n);
}

void CMemFile::Write(const void* buffer, UINT count) {
    // After a seek past the end, resize fills the gap with zeros: 4 bytes of data, position 6 and
    // a write of 2 give 8 bytes, with bytes 4 and 5 zero.
    if (pos_ + count > data_.size())
        data_.resize(pos_ + count);
    if (count)
        std::memcpy(data_.data() + pos_, buffer, count);
    pos_ += count;
}

ULONGLONG CMemFile::Seek(LONGLONG offset, UINT from) {
    LONGLONG base = from == current ? static_cast<LONGLONG>(pos_)
                    : from == end   ? static_cast<LONGLONG>(data_.size())
                                    : 0;
    // Only a position before the start is refused. One past the end is kept, and the data does not
    // grow until a write.
    if (base + offset < 0)
        Fail("unable to seek in", EINVAL);
    pos_ = static_cast<size_t>(base + offset);
    return pos_;
}

void CMemFile::SetLength(ULONGLONG length) {
    data_.resize(static_cast<size_t>(length));
    // Shrinking pulls the position back to the new end, unlike ftruncate, which leaves a
    // descriptor's position alone.
    if (pos_ > data_.size())
        pos_ = data_.size();
}
