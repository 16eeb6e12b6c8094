#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <string>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "generator/trindle/Trindle.h"
#include "platform/base/SafeWrite.h"

namespace trindle {

namespace {

bool ReadWhole(const std::string& path, std::string& text) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat status;
    if (fd < 0) return false;
    if (::fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        int error = S_ISDIR(status.st_mode) ? EISDIR : errno;
        ::close(fd);
        errno = error;
        return false;
    }
    // Read straight into the text, sized by the file; a file that grows
    // meanwhile is read to its end all the same.
    text.assign(status.st_size > 0 ? static_cast<std::size_t>(status.st_size) + 1 : 65536, '\0');
    std::size_t used = 0;
    for (;;) {
        if (used == text.size()) text.resize(text.size() * 2);
        ssize_t n = ::read(fd, &text[used], text.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return false;
        }
        if (n == 0) break;
        used += static_cast<std::size_t>(n);
    }
    text.resize(used);
    ::close(fd);
    return true;
}

// The script to process. A plain file is mapped as it lies in the page cache:
// read into fresh memory, a big script would first be faulted in and filled
// page by page, then copied. A pipe is streamed (StreamScript); anything else
// is read.
class InputScript {
public:
    InputScript() = default;
    ~InputScript() {
        if (mapped_ != nullptr) ::munmap(mapped_, size_);
    }
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // False with errno set when the file cannot be read. A pipe is left open
    // in `stream` (else -1) for StreamScript.
    bool Open(const std::string& path, int& stream) {
        stream = -1;
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat status;
        const bool known = ::fstat(fd, &status) == 0;
        if (known && S_ISFIFO(status.st_mode)) {
            stream = fd;
            return true;
        }
        if (known && S_ISREG(status.st_mode) && status.st_size > 0) {
            const auto size = static_cast<std::size_t>(status.st_size);
            void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
            if (mapped != MAP_FAILED) {
                ::close(fd);
                mapped_ = mapped;
                size_ = size;
                return true;
            }
        }
        ::close(fd);
        return ReadWhole(path, text_);
    }

    std::string_view Text() const {
        return mapped_ != nullptr ? std::string_view(static_cast<const char*>(mapped_), size_)
                                  : std::string_view(text_);
    }

private:
    void* mapped_ = nullptr;
    std::size_t size_ = 0;
    std::string text_;
};

int Fail(int code, const std::string& message) {
    std::fprintf(stderr, "Trindle: %s\n", message.c_str());
    return code;
}

volatile std::sig_atomic_t g_stopped = 0;

void OnStop(int) { g_stopped = 1; }

// Whether the process that started this one has ended or is ending. A writer
// that dies closes its end of the pipe too, which must not pass for the end of
// the script; the flag PF_EXITING (0x4, the 9th field of /proc/PID/stat) is set
// before a dying process closes its files.
bool ParentEnding(pid_t parent) {
    if (::getppid() != parent) return true;  // ended and gone: this one was handed on
    std::string stat;
    if (!ReadWhole("/proc/" + std::to_string(parent) + "/stat", stat)) return true;
    std::size_t at = stat.rfind(')');  // the name in parentheses may hold anything
    for (int field = 2; at != std::string::npos && field < 9; ++field) at = stat.find(' ', at + 1);
    if (at == std::string::npos) return true;
    return (std::strtoul(stat.c_str() + at + 1, nullptr, 10) & 0x4) != 0;
}

// A script coming through a pipe is filtered as it arrives, whole lines at a
// time, and what stays goes to the output at once: when the writer closes its
// end only the last piece, the flush and the rename are left.
int StreamScript(int fd, const std::string& in, const Defines& defines, platform::SafeWriter& writer,
                 const std::string& out, pid_t parent) {
    LineFilter filter(defines);
    std::string error;
    // The writer sends 64 KB at a time; a buffer of that size, left unset, is
    // all the fresh memory a piped script needs (page faults are dear).
    std::size_t size = std::size_t(64) << 10;
    std::unique_ptr<char[]> buffer(new char[size]);
    std::size_t used = 0;  // bytes in the buffer, a partial line at the end
    bool ended = false;
    while (!ended) {
        if (used == size) {  // a line longer than the buffer
            std::unique_ptr<char[]> bigger(new char[size * 2]);
            std::memcpy(bigger.get(), buffer.get(), used);
            buffer.swap(bigger);
            size *= 2;
        }
        const ssize_t n = ::read(fd, buffer.get() + used, size - used);
        if (g_stopped) return Fail(kCannotRead, "stopped before the end of " + in);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(kCannotRead, "cannot read " + in + ": " + std::strerror(errno));
        ended = n == 0;
        const std::size_t before = used;
        used += static_cast<std::size_t>(n);
        // Whole lines only, except for the last one of the script.
        std::size_t complete = used;
        if (!ended) {
            const void* newline = ::memrchr(buffer.get() + before, '\n', used - before);
            if (newline == nullptr) continue;
            complete = static_cast<std::size_t>(static_cast<const char*>(newline) - buffer.get()) + 1;
        }
        const std::string_view text(buffer.get(), complete);
        std::size_t at = 0, keptFrom = 0;
        bool written = true;
        while (at < text.size()) {
            std::size_t end = text.find('\n', at);
            end = end == std::string_view::npos ? text.size() : end + 1;
            bool keep = false;
            if (!filter.Keep(text.substr(at, end - at), keep, error)) return Fail(kBadDirectives, in + ": " + error);
            if (!keep) {
                if (keptFrom < at) written = written && writer.Append(text.substr(keptFrom, at - keptFrom));
                keptFrom = end;
            }
            at = end;
        }
        if (keptFrom < at) written = written && writer.Append(text.substr(keptFrom, at - keptFrom));
        if (!written) return Fail(kCannotWrite, "cannot write " + out + ": " + std::strerror(writer.Error()));
        std::memmove(buffer.get(), buffer.get() + complete, used - complete);
        used -= complete;
    }
    if (ParentEnding(parent)) return Fail(kCannotRead, "the writer of " + in + " ended before the script");
    if (!filter.End(error)) return Fail(kBadDirectives, in + ": " + error);
    if (!writer.Commit()) return Fail(kCannotWrite, "cannot write " + out + ": " + std::strerror(writer.Error()));
    return kOk;
}

bool ReadDefinesFile(const std::string& path, bool global, Defines& defines, int& code) {
    if (path.empty()) return true;
    std::string text, error;
    if (!ReadWhole(path, text)) {
        code = Fail(kCannotRead, "cannot read " + path + ": " + std::strerror(errno));
        return false;
    }
    if (!ReadDefines(text, global, defines, error)) {
        code = Fail(kBadDefines, path + ": " + error);
        return false;
    }
    return true;
}

}  // namespace

int Run(int argc, const char* const* argv) {
    if (argc != 6 || std::strcmp(argv[1], "-x") != 0 || argv[2][0] == '\0' || argv[5][0] == '\0')
        return Fail(kBadArguments, "usage: Trindle -x OUT DEFINES GLOBAL IN (DEFINES and GLOBAL may be empty)");
    const pid_t parent = ::getppid();
    const std::string out = argv[2], definesPath = argv[3], globalPath = argv[4], in = argv[5];
    Defines defines;
    int code = kOk;
    if (!ReadDefinesFile(definesPath, false, defines, code) || !ReadDefinesFile(globalPath, true, defines, code))
        return code;
    InputScript script;
    int stream = -1;
    if (!script.Open(in, stream)) return Fail(kCannotRead, "cannot read " + in + ": " + std::strerror(errno));
    if (stream >= 0) {
        // The writer closes the pipe at the end of the script, and also when it
        // gives up; then it stops this program first (SIGTERM), so the end of a
        // pipe is never taken for the end of the script. Caught before there is
        // a temporary file to leave behind.
        struct sigaction stop = {};
        stop.sa_handler = OnStop;
        sigemptyset(&stop.sa_mask);
        ::sigaction(SIGTERM, &stop, nullptr);
        platform::SafeWriter writer(out);
        const int result = writer.Ok() ? StreamScript(stream, in, defines, writer, out, parent)
                                       : Fail(kCannotWrite, "cannot write " + out + ": " + std::strerror(writer.Error()));
        ::close(stream);
        return result;
    }
    std::vector<std::string_view> parts;
    std::string error;
    if (!KeptParts(script.Text(), defines, parts, error)) return Fail(kBadDirectives, in + ": " + error);
    platform::SafeWriter writer(out);
    bool written = writer.Ok();
    for (std::size_t i = 0; written && i < parts.size(); ++i) written = writer.Append(parts[i]);
    if (!written || !writer.Commit())
        return Fail(kCannotWrite, "cannot write " + out + ": " + std::strerror(writer.Error()));
    return kOk;
}

}  // namespace trindle
