// Quiet mode and the product caption.
#include "generator/base/Utils.h"

#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

bool quietFlag = false;

// The program's arguments after its own path, as the kernel keeps them.
std::vector<std::string> CommandLineArguments() {
    std::vector<std::string> arguments;
    int fd = ::open("/proc/self/cmdline", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return arguments;
    std::string bytes;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
        bytes.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    size_t begin = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\0') {
            arguments.push_back(bytes.substr(begin, i - begin));
            begin = i + 1;
        }
    }
    if (!arguments.empty())
        arguments.erase(arguments.begin());
    return arguments;
}

// Every absolute path starts with "/", so "/q" and "/g" count only as whole
// switches; the dash forms also cover "--generate", "--graphics" and "--guid".
bool IsQuietArgument(const std::string& argument) {
    if (argument == "/q" || argument == "/g")
        return true;
    for (const char* prefix : {"-q", "-g", "--q", "--g"}) {
        if (argument.compare(0, std::string(prefix).size(), prefix) == 0)
            return true;
    }
    return false;
}

}  // namespace

std::unique_lock<std::recursive_mutex> LockGeneratorState() {
    static std::recursive_mutex mutex;
    return std::unique_lock<std::recursive_mutex>(mutex);
}

void SetQuietMode(bool quiet) {
    auto lock = LockGeneratorState();
    quietFlag = quiet;
}

bool IsQuietMode() {
    auto lock = LockGeneratorState();
    if (quietFlag)
        return true;
    for (const std::string& argument : CommandLineArguments()) {
        if (IsQuietArgument(argument))
            return true;
    }
    return false;
}

CString GetProductCaption() { return "Lintaro Studio"; }
