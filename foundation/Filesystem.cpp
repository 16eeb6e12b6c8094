#include "foundation/Filesystem.h"

#include "platform/base/Folders.h"
#include "platform/base/SystemPath.h"

namespace Utils {
namespace Filesystem {

std::string GetTempFolder() {
    std::string folder = platform::UserTempFolder();
    if (folder.empty()) throw Exception("unable to get temporary folder location");
    return platform::FromSystemPath(folder) + "/";
}

std::string GetSpecialFolder(int folderId) { return platform::FromSystemPath(platform::SpecialFolder(folderId)); }

}  // namespace Filesystem
}  // namespace Utils
