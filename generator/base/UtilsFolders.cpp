// The program's folders, the run's temporary folders and temporary files.
#include "generator/base/Utils.h"

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <fcntl.h>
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

// Only values 0..32767 are used, so products of two draws never overflow.
int Rand15() { return std::rand() & 0x7FFF; }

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

int MakeFolder(const CString& path) { return ::mkdir(SystemPath(path).c_str(), 0777) == 0 ? 0 : errno; }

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
        std::srand(static_cast<unsigned>(std::time(nullptr)));
        CString parent = JoinPath(GetSystemTempFolder(), GetProductCaption());
        CreateFolderPath(parent);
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
