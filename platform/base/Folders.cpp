#include "platform/base/Folders.h"

#include "platform/base/LastError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dlfcn.h>
#include <link.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string HomeFolder() {
    std::string home = Env("HOME");
    if (!home.empty()) return home;
    if (passwd* pw = getpwuid(getuid())) return pw->pw_dir ? pw->pw_dir : "";
    return std::string();
}

std::string StripTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// An XDG base folder: the variable when it holds an absolute path, else ~/<fallback>.
std::string XdgFolder(const char* variable, const char* fallback) {
    std::string value = Env(variable);
    if (!value.empty() && value[0] == '/') return StripTrailingSlashes(value);
    std::string home = HomeFolder();
    if (home.empty()) return std::string();
    return StripTrailingSlashes(home) + "/" + fallback;
}

}  // namespace

const std::string& ConfigFolder() {
    // Profile calls ask for it at every undo record: the answer is kept while the
    // variables it comes from hold the same text.
    // The variables' own addresses are compared first: the C library keeps every
    // value it was given and never writes over one, so a string at the same
    // address still holds the same text.
    struct Memo {
        bool valid = false;
        const char* configAt = nullptr;
        const char* homeAt = nullptr;
        std::string config, home, folder;
    };
    thread_local Memo memo;
    const char* config = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    if (memo.valid && config == memo.configAt && home == memo.homeAt) return memo.folder;
    auto same = [](const std::string& kept, const char* value) { return kept == (value ? value : ""); };
    if (!memo.valid || !same(memo.config, config) || !same(memo.home, home)) {
        std::string base = XdgFolder("XDG_CONFIG_HOME", ".config");
        memo.folder = base.empty() ? base : base + "/Velmora";
        memo.config = config ? config : "";
        memo.home = home ? home : "";
        memo.valid = true;
    }
    memo.configAt = config;
    memo.homeAt = home;
    return memo.folder;
}

std::string DataFolder() { return XdgFolder("XDG_DATA_HOME", ".local/share"); }

std::string SystemTempFolder() {
    std::string value = Env("TMPDIR");
    if (!value.empty() && value[0] == '/') return StripTrailingSlashes(value);
    return "/tmp";
}

std::string UserTempFolder() {
    std::string root = SystemTempFolder() + "/lintaro-" + std::to_string(getuid());
    if (mkdir(root.c_str(), 0700) != 0 && errno != EEXIST) {
        SetLastErrorFromErrno();
        return std::string();
    }
    struct stat st;
    if (lstat(root.c_str(), &st) != 0) {
        SetLastErrorFromErrno();
        return std::string();
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        SetLastError(ENOTDIR);
        return std::string();
    }
    if (st.st_uid != getuid()) {
        SetLastError(EACCES);
        return std::string();
    }
    if ((st.st_mode & 077) != 0 && chmod(root.c_str(), 0700) != 0) {
        SetLastErrorFromErrno();
        return std::string();
    }
    return root;
}

namespace {

// The path with every link resolved; empty, with the error set, when that fails.
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    if (realpath(path.c_str(), resolved) == nullptr) {
        SetLastErrorFromErrno();
        return std::string();
    }
    return resolved;
}

}  // namespace

std::string ModulePath(const void* address) {
    Dl_info info{};
    link_map* map = nullptr;
    if (dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) == 0 ||
        info.dli_fname == nullptr || info.dli_fname[0] == '\0') {
        SetLastError(ENOENT);
        return std::string();
    }
    std::string name = info.dli_fname;
    // The main program is reported by the name it was started with, which may be
    // bare or relative to a folder that is no longer current; /proc knows its file.
    bool mainProgram = map != nullptr && (map->l_name == nullptr || map->l_name[0] == '\0');
    if (mainProgram) {
        // Resolved once: a start asks for the program's folder many times, and
        // each resolution reads every link on the way.
        static const std::string program = Resolved("/proc/self/exe");
        if (!program.empty()) return program;
    }
    if (mainProgram || name.find('/') == std::string::npos) name = "/proc/self/exe";
    return Resolved(name);
}

std::string SpecialFolder(int csidl) {
    switch (csidl) {
    case kCsidlCommonAppData: return DataFolder();
    default: return std::string();
    }
}

}  // namespace platform
