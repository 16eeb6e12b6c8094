/*
 * Looks up system folders, passing them through FromSystemPath, and turns backslashes into
 * slashes.
 */
#include "foundation/Filesystem.h"

#include "platform/base/Folders.h"
#include "platform/base/SystemPath.h"

#include <algorithm>

namespace Utils {
namespace Filesystem {

std::string GetTempFolder() {
    std::string folder = platform::UserTempFolder();
    // Checked before the slash is added, as an empty folder could otherwise come out as "/", the
    // root.
    if (folder.empty()) throw Exception("unable to get temporary folder location");
    return platform::FromSystemPath(folder) + "/";
}

std::string ToGenericPath(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
}

std::string GetSpecialFolder(int folderId) { return platform::FromSystemPath(platform::SpecialFolder(folderId)); }

}  // namespace Filesystem
}  // namespace Utils
