#pragma once
// Helpers of the file-format tests: byte strings, records stored in memory,
// hand-built containers and project files loaded and saved through memory.
#include <sys/resource.h>

#include <csignal>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "document/MenuProject.h"
#include "document/tools/ProjectText.h"
#include "platform/mfc/CArchive.h"
#include "platform/mfc/CFile.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace formats_test {

inline std::string U32(DWORD value) {
    return std::string{char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
}

inline std::string ToString(const std::vector<BYTE>& bytes) { return std::string(bytes.begin(), bytes.end()); }

// What a storing archive writes, as bytes.
inline std::string Stored(const std::function<void(CArchive&)>& write) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    write(ar);
    ar.Close();
    return ToString(file.Data());
}

// A container built by hand from (name, data) entries.
inline std::string Container(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string bytes = std::string("VCOMPFILE", 9) + '\0' + U32(static_cast<DWORD>(entries.size()));
    for (const auto& [name, data] : entries) {
        DWORD nameLength = static_cast<DWORD>(name.size() + 1);
        bytes += U32(static_cast<DWORD>(8 + nameLength + data.size())) + U32(nameLength) + name + '\0' + data;
    }
    return bytes;
}

// The bytes of "settings.qb" up to the item tree: both records and the empty
// legacy block, as a new project stores them.
inline std::string RecordsOf(const CMenuProject& project) {
    return Stored([&](CArchive& ar) {
        project.projectSettings.Store(ar);
        project.menuSettings.Store(ar);
        ar << DWORD(0);
    });
}

inline std::string Save(CMenuProject& project, bool* ok = nullptr) {
    CMemFile file;
    CArchive ar(&file, CArchive::store);
    bool saved = CMenuProject::SaveProject(ar, project);
    ar.Close();
    if (ok)
        *ok = saved;
    return ToString(file.Data());
}

enum class LoadResult { Loaded, Refused, ArchiveError };

inline LoadResult Load(CMenuProject& project, const std::string& bytes) {
    CMemFile file(std::vector<BYTE>(bytes.begin(), bytes.end()));
    CArchive ar(&file, CArchive::load);
    try {
        return CMenuProject::LoadProject(ar, nullptr, project) ? LoadResult::Loaded : LoadResult::Refused;
    } catch (const CArchive::Exception&) {
        return LoadResult::ArchiveError;
    }
}

// Everything a load may change, as text, to see that a failed one changed nothing.
inline std::string State(const CMenuProject& project) {
    return ProjectText::PrintTree(project) + RecordsOf(project) + "last " +
           std::to_string(project.lastElementId) + " undo " +
           std::to_string(project.undoManager.GetRecords().size());
}

// A new project as the editor starts one, with the given description applied.
inline void Describe(CMenuProject& project, const std::string& description) {
    project.Reset();
    CMenuProject::UpdateDerivedSettings(project);
    ProjectText::Apply(project, description);
}

// Files may not grow beyond `bytes` while the object lives: writes past it fail.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit old_{};
    void (*oldHandler_)(int);
};

}  // namespace formats_test
