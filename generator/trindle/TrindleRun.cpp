#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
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
// page by page, then copied. Anything else is read.
class InputScript {
public:
    InputScript() = default;
    ~InputScript() {
        if (mapped_ != nullptr) ::munmap(mapped_, size_);
    }
    InputScript(const InputScript&) = delete;
    InputScript& operator=(const InputScript&) = delete;

    // False with errno set when the file cannot be read.
    bool Open(const std::string& path) {
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        struct stat status;
        if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && status.st_size > 0) {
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
    const std::string out = argv[2], definesPath = argv[3], globalPath = argv[4], in = argv[5];
    Defines defines;
    int code = kOk;
    if (!ReadDefinesFile(definesPath, false, defines, code) || !ReadDefinesFile(globalPath, true, defines, code))
        return code;
    InputScript script;
    if (!script.Open(in)) return Fail(kCannotRead, "cannot read " + in + ": " + std::strerror(errno));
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
