#pragma once
// Reading a profile file and locking its folder; writes go through SafeWrite.h.
#include <string>

namespace platform {
namespace profile {

// The whole file; false with the last error set when it cannot be read
// (a missing file answers false with ENOENT and an empty content).
bool ReadProfileFile(const std::string& path, std::string& content);
// Whether the folder that holds `path` exists; false with the last error set.
bool FolderExists(const std::string& path);

// Holds an exclusive lock on the folder of `path`, so that two processes changing
// files there (a job file is shared by two programs) do not lose each other's change
// between reading and renaming. Fails (last error set) when the folder is missing.
class FolderLock {
public:
    explicit FolderLock(const std::string& path);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    bool Usable() const { return usable_; }

private:
    int fd_ = -1;
    bool usable_ = false;
};

}  // namespace profile
}  // namespace platform
