#include "foundation/Process.h"

#include "platform/base/Folders.h"
#include "platform/base/SystemPath.h"

namespace Utils {
namespace {
// Any object of this module: its address tells which file the module came from.
const char moduleMarker = 0;
}

std::string Process::GetModuleFileName() {
    std::string path = platform::ModulePath(&moduleMarker);
    if (path.empty())
        throw Exception(FormatMessage("unable to retrieve module name, %1%", GetLastErrorMessage()));
    return platform::FromSystemPath(path);
}

}  // namespace Utils
