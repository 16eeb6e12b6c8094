// The program's folders, the run's temporary folders and temporary files.
#include "generator/base/Utils.h"

#include <cerrno>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <system_error>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "foundation/Filesystem.h"
#include "foundation/Process.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/base/LastError.h"

namespace {

CString schemesOverride;
CString graphicsOverride;
CString sessionFolder;
CString workSubfolder = "preview";

// Each process draws its own names: with one fixed sequence every process would
// try the same names, and the leftovers of killed runs would be in every way.
std::mt19937& NameRandom() {
    thread_local std::mt19937 random(std::random_device{}() ^ static_cast<unsigned>(::getpid()) ^
                                     static_cast<unsigned>(std::time(nullptr)));
    return random;
}

// Only values 0..32767 are used, so products of two draws never overflow.
int Rand15() { return static_cast<int>(NameRandom()() & 0x7FFF); }

// A temporary folder in use is locked by its process for as long as it lives;
// the lock goes with the process, so a folder nobody locks is a leftover.
std::mutex heldMutex;
std::map<std::string, int> heldFolders;  // folder -> its locked descriptor
std::set<std::string> sweptParents;

// Folders this young may still be on their way to being locked.
const std::time_t kLeftoverAge = 60;

void SweepLeftovers(const std::string& parent, bool (*isOurs)(const std::string& name)) {
    {
        std::lock_guard<std::mutex> lock(heldMutex);
        if (!sweptParents.insert(parent).second) return;
    }
    DIR* dir = ::opendir(parent.c_str());
    if (dir == nullptr) return;
    const std::time_t now = std::time(nullptr);
    while (dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (!isOurs(name)) continue;
        const std::string path = parent + "/" + name;
        struct stat st;
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid() ||
            now - st.st_mtime < kLeftoverAge)
            continue;
        const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            std::error_code error;
            std::filesystem::remove_all(path, error);
        }
        ::close(fd);
    }
    ::closedir(dir);
}

bool IsUploadFolderName(const std::string& name) { return name.rfind("~QBUP", 0) == 0; }

bool IsSessionFolderName(const std::string& name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string::npos;
}

// Draws names until one can be created as a new entry; existing entries are
// never adopted. `create` answers 0, or the errno of its failure.
template <class MakeName, class Create>
CString CreateNew(const CString& folder, MakeName makeName, Create create) {
    const int attempts = 65536;  // the whole space of four hexadecimal digits
    int error = EEXIST;
    for (int i = 0; i < attempts && error == EEXIST; ++i) {
        CString path = JoinPath(folder, makeName());
        error = create(path);
        if (error == 0)
            return path;
    }
    platform::SetLastError(error);
    throw Utils::Filesystem::Exception(Utils::FormatMessage(
        "unable to create a temporary file or folder in %1%, %2%", folder.str(),
        Utils::GetLastErrorMessage()));
}

int MakeFolder(const CString& path) {
    if (::mkdir(SystemPath(path).c_str(), 0777) != 0) return errno;
    HoldTempFolder(path);
    return 0;
}

int MakeFile(const CString& path) {
    int fd = ::open(SystemPath(path).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

}  // namespace

CString GetAppFolder() { return GetFolderPart(CString(Utils::Process::GetModuleFileName())); }

CString GetSchemesFolder() {
    return schemesOverride.IsEmpty() ? JoinPath(GetAppFolder(), "schemes") : schemesOverride;
}

CString GetGraphicsFolder() {
    return graphicsOverride.IsEmpty() ? JoinPath(GetAppFolder(), "graphics") : graphicsOverride;
}

void SetSchemesFolderOverride(const CString& folder) { schemesOverride = folder; }
void SetGraphicsFolderOverride(const CString& folder) { graphicsOverride = folder; }

const CString& GetWorkSubfolderName() { return workSubfolder; }
void SetWorkSubfolderName(const CString& name) { workSubfolder = name; }

CString GetSystemTempFolder() { return CString(Utils::Filesystem::GetTempFolder()); }

CString GetSessionTempFolder() {
    if (sessionFolder.IsEmpty()) {
        CString parent = JoinPath(GetSystemTempFolder(), GetProductCaption());
        CreateFolderPath(parent);
        SweepLeftovers(SystemPath(parent), IsSessionFolderName);
        sessionFolder = CreateNew(
            parent, [] { return CString(std::to_string(Rand15() % 100000)); }, MakeFolder);
    }
    return sessionFolder;
}

CString GetWorkFolder() {
    // Inside the run's own folder, so an existing work folder is this run's.
    CString folder = JoinPath(GetSessionTempFolder(), workSubfolder);
    CreateFolderPath(folder);
    return folder;
}

CString CreateUniqueTempFolder(const CString& baseFolder) {
    CString parent = JoinPath(baseFolder, "QBTemp");
    CreateFolderPath(parent);
    SweepLeftovers(SystemPath(parent), IsUploadFolderName);
    return CreateNew(
        parent,
        [] {
            int a = Rand15(), b = Rand15(), c = Rand15();
            CString name;
            name.Format("~QBUP%i", a * b + c);
            return name;
        },
        MakeFolder);
}

void HoldTempFolder(const CString& folder) {
    const std::string path = SystemPath(folder);
    const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return;
    }
    std::lock_guard<std::mutex> lock(heldMutex);
    auto [place, added] = heldFolders.emplace(path, fd);
    if (!added) {
        ::close(place->second);
        place->second = fd;
    }
}

void ReleaseTempFolder(const CString& folder) {
    std::lock_guard<std::mutex> lock(heldMutex);
    auto place = heldFolders.find(SystemPath(folder));
    if (place == heldFolders.end()) return;
    ::close(place->second);
    heldFolders.erase(place);
}

void SeedTempNames(unsigned seed) { NameRandom().seed(seed); }

CString GetTempFilePath() {
    CString folder = JoinPath(GetSystemTempFolder(), "QBTemp");
    CreateFolderPath(folder);
    // Successive numbers from a random start, as the system's temporary names go.
    unsigned next = static_cast<unsigned>(Rand15() * 2 + (Rand15() & 1));
    return CreateNew(
        folder,
        [&next] {
            CString name;
            name.Format("vlm%04X.tmp", next++ & 0xFFFF);
            return name;
        },
        MakeFile);
}

bool CreateFolderPath(const CString& path) {
    if (::mkdir(SystemPath(path).c_str(), 0777) == 0 || errno == EEXIST)
        return true;
    int separator = -1;
    CString folder = GetFolderPart(path, &separator);
    if (GetFileNamePart(path, separator).IsEmpty())
        return true;
    CreateFolderPath(folder);
    return ::mkdir(SystemPath(path).c_str(), 0777) == 0;
}

bool IsInsideFolder(const CString& path, const CString& folder) {
    std::error_code error;
    const std::filesystem::path root = std::filesystem::weakly_canonical(SystemPath(folder), error);
    if (error || root.empty()) return false;
    const std::filesystem::path target = std::filesystem::weakly_canonical(SystemPath(path), error);
    if (error) return false;
    const std::filesystem::path relative = target.lexically_relative(root);
    return !relative.empty() && *relative.begin() != ".." && relative != ".";
}
