#pragma once
// Where things are: configuration, data and temporary folders, and the file of a
// loaded module. Each location follows an environment variable so tests can move it.
// Folder paths come without a trailing "/".
#include <string>

namespace platform {

// $XDG_CONFIG_HOME/Velmora (default ~/.config/Velmora): the profiles and the registry.
// The text is the calling thread's and holds until its next call.
const std::string& ConfigFolder();
// Changes, for the calling thread, whenever the text ConfigFolder() answers
// changes: an answer kept with it still stands while it stays.
unsigned long long ConfigFolderVersion();
// $XDG_DATA_HOME (default ~/.local/share): the common application-data folder.
std::string DataFolder();
// The shared temporary folder: $TMPDIR or /tmp.
std::string SystemTempFolder();
// The user's own temporary root inside SystemTempFolder(), created with mode 0700.
// Refused (empty answer, last error set) when it is a symlink, not a folder, or
// owned by another user.
std::string UserTempFolder();
// The path of the program or shared library that contains `address`, with links
// resolved; empty with the last error set on failure.
std::string ModulePath(const void* address);
// A shell folder by its CSIDL number; empty for a number with no meaning here.
std::string SpecialFolder(int csidl);

enum : int { kCsidlCommonAppData = 35 };

}  // namespace platform
