#pragma once
// What copies of a Utils::Process share (for the files that implement it).
#include "foundation/Process.h"
#include "platform/process/Process.h"

#include <memory>

namespace Utils {

struct Process::Handle {
    long id = 0;
    // Set for a program this process started: only those have an exit code here.
    std::unique_ptr<platform::ChildProcess> child;
};

}  // namespace Utils
