#pragma once
#include "foundation/Exception.h"

#include <string>

namespace Utils {
namespace Process {

LINTARO_EXCEPTION("Process");

// The full path of the program or shared library that holds this code.
std::string GetModuleFileName();

}  // namespace Process
}  // namespace Utils
