/*
 * Walks the all-digit entries of /proc and pairs each pid with a name from its exe link, or from
 * its first argument when the link gives nothing. The helpers report failure as an empty string,
 * which moves ListProcesses on to the next source and finally to skipping the entry, so a process
 * that ends before its name is read is dropped without failing the call.
 */
#include "platform/process/ProcessList.h"

#include <cctype>
#include <dirent.h>
#include <fstream>
#include <limits.h>
#include <memory>
#include <unistd.h>

#include "platform/base/LastError.h"

namespace platform {
namespace {

std::string BaseName(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExecutableName(const std::string& folder) {
    char target[PATH_MAX];
    // readlink adds no terminating NUL, so the string is built from the returned size.
    ssize_t size = ::readlink((folder + "/exe").c_str(), target, sizeof target - 1);
    if (size <= 0) return std::string();
    std::string path(target, static_cast<std::size_t>(size));
    // A file replaced or removed while it runs still names the process.
    const std::string deleted = " (deleted)";
    // "/opt/app (deleted)" has 18 characters; erasing from 8 leaves "/opt/app", and so "app".
    if (path.size() > deleted.size() && path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.erase(path.size() - deleted.size());
    return BaseName(path);
}

std::string FirstArgumentName(const std::string& folder) {
    std::ifstream in(folder + "/cmdline", std::ios::binary);
    std::string first;
    std::getline(in, first, '\0');
    return BaseName(first);
}

bool IsNumber(const char* name) {
    if (*name == '\0') return false;
    for (; *name; ++name)
        if (!std::isdigit(static_cast<unsigned char>(*name))) return false;
    return true;
}

}  // namespace

bool ListProcesses(std::vector<RunningProcess>& processes) {
    std::unique_ptr<DIR, int (*)(DIR*)> proc(::opendir("/proc"), ::closedir);
    if (!proc) {
        SetLastErrorFromErrno();
        return false;
    }
    // Cleared only once /proc is open, so a failed call leaves the caller's list as it was.
    processes.clear();
    while (const dirent* entry = ::readdir(proc.get())) {
        if (!IsNumber(entry->d_name)) continue;
        std::string folder = std::string("/proc/") + entry->d_name;
        std::string name = ExecutableName(folder);
        if (name.empty()) name = FirstArgumentName(folder);
        if (name.empty()) continue;
        processes.push_back({static_cast<pid_t>(std::stol(entry->d_name)), name});
    }
    return true;
}

}  // namespace platform
