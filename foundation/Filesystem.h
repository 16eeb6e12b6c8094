#pragma once
#include "foundation/Exception.h"

#include <string>

namespace Utils {
namespace Filesystem {

LINTARO_EXCEPTION("Filesystem");

// The user's own temporary folder (created 0700 on first use), ending in "/".
// Every temporary file and folder of the system lives inside it.
std::string GetTempFolder();

// A special folder by its CSIDL number (35: the common application-data folder).
// Empty when there is no such folder: callers must check before building a path on it.
std::string GetSpecialFolder(int folderId);

}  // namespace Filesystem
}  // namespace Utils
