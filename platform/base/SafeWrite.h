#pragma once
// Replacing a file in one step: the data goes to a new file beside it, is flushed
// to disk and renamed over the old one. Readers see the old file or the whole new
// one, never a part; a failure at any step leaves the old file as it was and no
// temporary file behind.
//
// - A replaced file keeps its mode (and, where allowed, its owner and group); a
//   new file gets 0666 less the umask.
// - Through a symlink the file it names is replaced and the link stays a link.
// - A file whose mode bits give this user no write permission is refused with
//   EACCES, for root too (root passes every access() check); a folder with
//   EISDIR, anything else that is not a plain file (a device, a pipe) with EINVAL.
// - Paths are in the system's form (see SystemPath.h).
//
// Failures answer false with errno and the thread's last error set.
#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The file a write of `path` replaces: through a symlink (or a chain of them) the
// file named at its end, which need not exist yet; `path` itself otherwise.
std::string WriteTarget(const std::string& path);

// Writes `content` as the whole file `path`.
bool SafeWriteFile(const std::string& path, std::string_view content);

// The streaming form, for output too big to build in memory first: append the
// pieces, then Commit. Without a successful Commit the old file stays and the
// temporary file is removed (at the latest by the destructor).
class SafeWriter {
public:
    // Checks the target and creates the temporary file; see Ok().
    explicit SafeWriter(const std::string& path);
    ~SafeWriter();
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // False once a step has failed; Error() is then its errno value, and every
    // later call does nothing and answers false.
    bool Ok() const { return error_ == 0; }
    int Error() const { return error_; }
    // The file that Commit replaces (the link's target for a symlink).
    const std::string& Target() const { return target_; }

    bool Append(const void* data, std::size_t size);
    bool Append(std::string_view text) { return Append(text.data(), text.size()); }
    // Writes what is buffered, flushes it to disk, sets the mode and renames the
    // temporary file over the target. (A big file's writeback is started as it
    // is written, so the flush waits for little more than its end.)
    bool Commit();
    // Drops the new data; the old file stays.
    void Discard();

private:
    bool Fail(int error);
    bool WriteBuffer();
    void StartWriteback();

    std::string target_;
    std::string temporary_;
    std::string buffer_;
    int fd_ = -1;
    unsigned long long written_ = 0;        // bytes written to the temporary file
    unsigned long long writebackFrom_ = 0;  // where writeback has not been started yet
    int error_ = 0;
    bool replaces_ = false;
    unsigned mode_ = 0;
    unsigned owner_ = 0;
    unsigned group_ = 0;
};

// Test seam: counts the steps of every safe write in the process (each write
// call, each flush to disk, each rename) and makes the nth one from now fail
// with EIO, as a full disk or a failing device would.
namespace safewrite {

enum class Step { Write, Flush, Rename };

// Arms the seam for the nth step from now (1 is the next); 0 disarms it.
void FailNth(int n);
// Whether the armed step has failed since FailNth; its kind in `step`.
bool Fired(Step* step = nullptr);

}  // namespace safewrite
}  // namespace platform
