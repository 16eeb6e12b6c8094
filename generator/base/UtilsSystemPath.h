#pragma once
// The form of a path the file system is given: "\" separates like "/", as it
// does where project files and skins come from.
#include <string>

#include "platform/base/SystemPath.h"
#include "platform/mfc/CString.h"

inline std::string SystemPath(const CString& path) { return platform::ToSystemPath(path.str()); }
