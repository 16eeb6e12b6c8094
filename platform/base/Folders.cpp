#include "platform/base/Folders.h"

#include "platform/base/LastError.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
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

namespace {

// Profile calls ask for the configuration folder at every undo record, so the
// answer is kept while the environment visibly stays as it was: the same array,
// as long, with the same entries in the variables' slots and the last one. The C
// library sets a variable by putting a new entry (never a rewritten one) in its
// slot, adds one at the end and removes one by moving the later ones down, so a
// change to either variable shows in one of those slots. Otherwise the variables
// are looked up again, and the folder is made anew when their text changed.
// The marks are plain data, so that checking them needs no thread-local set-up.
struct EnvironmentMark {
    bool valid;
    char** environment;
    size_t count;
    const char* last;
    long configSlot;
    long homeSlot;
    const char* configEntry;
    const char* homeEntry;
    unsigned long long version;  // counts the folder's changes of text
    const std::string* folder;
};
thread_local EnvironmentMark mark{};

bool EnvironmentUnchanged(char** environment) {
    return mark.valid && environment == mark.environment && environment != nullptr &&
           environment[mark.count] == nullptr && (mark.count == 0 || environment[mark.count - 1] == mark.last) &&
           (mark.configSlot < 0 || environment[mark.configSlot] == mark.configEntry) &&
           (mark.homeSlot < 0 || environment[mark.homeSlot] == mark.homeEntry);
}

const std::string& RefreshConfigFolder(char** environment) {
    struct Texts {
        bool made = false;
        std::string config, home, folder;
    };
    thread_local Texts texts;
    // Both variables in one pass; the first entry of a name counts, as with getenv.
    long configSlot = -1;
    long homeSlot = -1;
    size_t count = 0;
    for (; environment && environment[count]; ++count) {
        const char* text = environment[count];
        if (configSlot < 0 && text[0] == 'X' && std::strncmp(text, "XDG_CONFIG_HOME=", 16) == 0)
            configSlot = static_cast<long>(count);
        else if (homeSlot < 0 && text[0] == 'H' && std::strncmp(text, "HOME=", 5) == 0)
            homeSlot = static_cast<long>(count);
    }
    const char* config = configSlot >= 0 ? environment[configSlot] + 16 : nullptr;
    const char* home = homeSlot >= 0 ? environment[homeSlot] + 5 : nullptr;
    auto same = [](const std::string& kept, const char* value) { return kept == (value ? value : ""); };
    if (!texts.made || !mark.valid || !same(texts.config, config) || !same(texts.home, home)) {
        std::string base = XdgFolder("XDG_CONFIG_HOME", ".config");
        std::string folder = base.empty() ? base : base + "/Velmora";
        if (!texts.made || folder != texts.folder) {
            texts.folder = std::move(folder);
            ++mark.version;
        }
        texts.made = true;
        texts.config = config ? config : "";
        texts.home = home ? home : "";
    }
    mark.valid = environment != nullptr;
    mark.environment = environment;
    mark.count = count;
    mark.last = count > 0 ? environment[count - 1] : nullptr;
    mark.configSlot = configSlot;
    mark.homeSlot = homeSlot;
    mark.configEntry = configSlot >= 0 ? environment[configSlot] : nullptr;
    mark.homeEntry = homeSlot >= 0 ? environment[homeSlot] : nullptr;
    mark.folder = &texts.folder;
    return texts.folder;
}

}  // namespace

const std::string& ConfigFolder() {
    char** const environment = environ;
    return EnvironmentUnchanged(environment) ? *mark.folder : RefreshConfigFolder(environment);
}

unsigned long long ConfigFolderVersion() {
    char** const environment = environ;
    if (!EnvironmentUnchanged(environment)) RefreshConfigFolder(environment);
    return mark.version;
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
