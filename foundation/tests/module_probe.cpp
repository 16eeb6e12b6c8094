// A shared library that asks which module it is.
#include "foundation/Process.h"

#include <string>

extern "C" const char* ModuleProbeFileName() {
    static std::string name;
    name = Utils::Process::GetModuleFileName();
    return name.c_str();
}
