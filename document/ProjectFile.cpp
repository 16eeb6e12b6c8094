// Saving and loading a project file: the members are written into a fresh
// temporary folder and packed into a container, or the project is copied into
// one and its members read in place from the copy. The folders live in the
// user's own temporary root and go on every path.
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <string>
#include <vector>
#include <sys/stat.h>
#include <unistd.h>

#include "document/ContainerFile.h"
#include "document/ElementTree.h"
#include "document/MenuProject.h"
#include "document/ProjectFileLayout.h"
#include "foundation/Filesystem.h"
#include "generator/base/Utils.h"
#include "platform/base/HeapReserve.h"
#include "platform/base/PlainFile.h"
#include "platform/base/SystemPath.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/MessageBox.h"

namespace {

constexpr UINT kSaveBlock = 65536;
// The settings file is read and written in blocks this large.
constexpr int kRecordBuffer = 65536;
constexpr UINT kLoadBlock = 1310720;
const char kSettingsQb[] = "settings.qb";
const char kSettingsLzp[] = "settings.LZP";
// Heap bytes a loaded and generated project uses per byte of its records (about
// 20 for menus of short captions), with room to spare.
constexpr std::size_t kHeapPerRecordByte = 32;

// Closes the descriptor it holds.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// A temporary folder of our own, emptied and removed when it goes out of scope.
class TempFolder {
public:
    explicit TempFolder(const CString& path) : path_(path) {}
    ~TempFolder() {
        ReleaseTempFolder(path_);
        DeleteFilesInFolder(path_, "*.*", false);
        ::rmdir(platform::ToSystemPath(path_.GetString()).c_str());
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    operator const CString&() const { return path_; }

private:
    CString path_;
};

// The unpacking folder is a unique name with "up" added. It is made anew, never
// taken over; a name that exists already means another draw.
CString CreateLoadFolder() {
    const int attempts = 100;
    for (int i = 0;; ++i) {
        CString unique = CreateUniqueTempFolder(GetSystemTempFolder());
        ReleaseTempFolder(unique);
        ::rmdir(platform::ToSystemPath(unique.GetString()).c_str());
        CString folder = unique + "up";
        if (::mkdir(platform::ToSystemPath(folder.GetString()).c_str(), 0700) == 0) {
            HoldTempFolder(folder);
            return folder;
        }
        if (errno != EEXIST || i + 1 == attempts)
            throw Utils::Filesystem::Exception("unable to create the folder \"" + folder.str() + "\"");
    }
}

// The project's copy in the load's folder. The folder is new and ours and the
// copy goes with it, so it is made in place and not flushed to the disk. False
// also where the kernel cannot copy between the two; the caller copies then.
bool CopyIntoLoadFolder(const std::string& source, const CString& target) {
    Descriptor in(platform::OpenPlainFile(platform::ToSystemPath(source)));
    if (in.get() < 0)
        return false;
    Descriptor out(
        ::open(platform::ToSystemPath(target.str()).c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return false;
    for (;;) {
        ssize_t n = ::copy_file_range(in.get(), nullptr, out.get(), nullptr, kLoadBlock, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n == 0;
    }
}

// Copies the project to copy and lists its members there; false for a file
// that is not a project.
bool CopyProjectArchive(CArchive& ar, const CString& copy, std::vector<CompFileEntry>& entries) {
    CFile* file = ar.GetFile();
    bool copied = file && !file->GetFilePath().empty() && CopyIntoLoadFolder(file->GetFilePath(), copy);
    if (!copied && !WriteArchiveContentsToFile(ar, kLoadBlock, copy))
        return false;
    return CompFileIsCompFile(copy) && CompFileGetEntries(copy, entries);
}

// The member of that name; a later one of the same name replaces an earlier
// one, as when they were unpacked one after another.
const CompFileEntry* FindEntry(const std::vector<CompFileEntry>& entries, const char* name) {
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

// Moves everything a load sets from the loaded project into the caller's.
void TakeContent(CMenuProject& from, CMenuProject& to) {
    to.lastElementId = from.lastElementId;
    to.elements = std::move(from.elements);
    to.projectSettings = std::move(from.projectSettings);
    to.menuSettings = std::move(from.menuSettings);
    to.areas = std::move(from.areas);
    to.undoManager.Clear();
    for (auto& record : from.undoManager.TakeRecords())
        to.undoManager.Add(std::move(record));
}

}  // namespace

bool CMenuProject::SaveProject(CArchive& ar, CMenuProject& project) {
    try {
        TempFolder folder(CreateUniqueTempFolder(GetSystemTempFolder()));
        CFile qb;
        if (!qb.Open(JoinPath(folder, kSettingsQb), CFile::modeCreate | CFile::modeWrite))
            return false;
        if (!WriteLzpFile(JoinPath(folder, kSettingsLzp), project))
            return false;
        {
            CArchive out(&qb, CArchive::store, kRecordBuffer);
            Serialize(out, project);
            out.Close();
        }
        qb.Close();

        StrList files;
        FindFiles(folder, "*.*", files, false);
        CString container = JoinPath(folder, "out.lzp");
        if (!CompFileCreate(container))
            return false;
        for (POSITION pos = files.GetHeadPosition(); pos;) {
            if (!CompFileAppendFile(container, files.GetNext(pos)))
                return false;
        }
        return WriteFileContentsToArchive(container, kSaveBlock, ar);
    } catch (const std::exception&) {
        return false;
    }
}

void CMenuProject::Serialize(CArchive& ar, CMenuProject& project) {
    NormalizeSettings(project);
    project.projectSettings.Store(ar);
    project.menuSettings.Store(ar);
    ar << DWORD(0);  // the legacy block, empty
    WriteItemRecords(ar, project);
}

bool CMenuProject::LoadProject(CArchive& ar, CBaseDispatch* dispatch, CMenuProject& project) {
    TempFolder folder(CreateLoadFolder());
    CString copy = JoinPath(folder, "in.ses");
    std::vector<CompFileEntry> entries;
    const CompFileEntry* qbEntry = CopyProjectArchive(ar, copy, entries) ? FindEntry(entries, kSettingsQb) : nullptr;
    // The members are read where they lie in the copy, under the paths they
    // would have as files of the folder.
    CFileRange qb;
    if (!qbEntry || !qb.OpenRange(copy, qbEntry->dataOffset, qbEntry->dataLength, JoinPath(folder, kSettingsQb))) {
        ShowMessageBox(nullptr, "Cannot open file. Invalid file format.", GetProductCaption(), MB_ICONERROR);
        return false;
    }
    // Every record becomes several small objects, and a generation builds more
    // from them: room for all of them is asked for at once.
    platform::ReserveHeap(static_cast<std::size_t>(qb.GetLength()) * kHeapPerRecordByte);
    // Read into a project of its own, so a load that fails midway leaves the
    // caller's as it was. The records start as the caller's, so the fields that
    // a reset keeps are kept here too.
    CMenuProject loaded;
    loaded.projectSettings = project.projectSettings;
    loaded.menuSettings = project.menuSettings;
    loaded.undoManager.Enable(project.undoManager.IsEnabled());
    loaded.Reset();
    {
        CArchive in(&qb, CArchive::load, kRecordBuffer);
        loaded.projectSettings.Load(in);
        loaded.menuSettings.Load(in);
        SkipLegacyBlock(in);
        ReadItemRecords(in, dispatch, loaded);
    }
    UpdateDerivedSettings(loaded);
    // A project without the member keeps what the records and the reset set.
    CFileRange lzp;
    if (const CompFileEntry* lzpEntry = FindEntry(entries, kSettingsLzp);
        lzpEntry && lzp.OpenRange(copy, lzpEntry->dataOffset, lzpEntry->dataLength, JoinPath(folder, kSettingsLzp)))
        ReadLzpFile(lzp, loaded);
    TakeContent(loaded, project);
    return true;
}

void CMenuProject::SkipLegacyBlock(CArchive& ar) {
    DWORD group = 0;
    for (ar >> group; group != 0; ar >> group) {
        CString a, b;
        DWORD count = 0;
        ar >> a >> b >> count;
        for (DWORD i = 0; i < count; ++i) {
            DWORD word = 0;
            ar >> a >> b >> word;
        }
    }
}
