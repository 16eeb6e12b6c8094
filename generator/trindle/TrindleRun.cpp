#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "generator/trindle/Trindle.h"
#include "platform/base/HeapReserve.h"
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
    // The script is processed where it was read: one buffer of the input's size.
    struct stat input;
    if (::stat(in.c_str(), &input) == 0 && input.st_size > 0)
        platform::ReserveHeap(static_cast<std::size_t>(input.st_size) + (std::size_t(1) << 20));
    std::string script, error;
    if (!ReadWhole(in, script)) return Fail(kCannotRead, "cannot read " + in + ": " + std::strerror(errno));
    if (!ProcessScriptInPlace(script, defines, error)) return Fail(kBadDirectives, in + ": " + error);
    if (!platform::SafeWriteFile(out, script))
        return Fail(kCannotWrite, "cannot write " + out + ": " + std::strerror(errno));
    return kOk;
}

}  // namespace trindle
