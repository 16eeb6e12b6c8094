#pragma once
// Reading and safely replacing a profile file on disk.
#include <string>

namespace platform {
namespace profile {

// The whole file; false with the last error set when it cannot be read
// (a missing file answers false with ENOENT and an empty content).
bool ReadProfileFile(const std::string& path, std::string& content);
// Whether the folder that holds `path` exists; false with the last error set.
bool FolderExists(const std::string& path);
// Writes a temporary file beside `path` and renames it over, so the file is never
// seen half written. A replaced file keeps its mode; a new one gets the umask's.
bool WriteProfileFile(const std::string& path, const std::string& content);

}  // namespace profile
}  // namespace platform
