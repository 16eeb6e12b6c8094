#pragma once
// The processes running on this machine, as /proc lists them.
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

struct RunningProcess {
    pid_t pid;
    // The base name of the executable's file; where that cannot be read (another
    // user's process), the base name of its first argument.
    std::string name;
};

// Every process that has a name by these rules (a zombie has none), in no
// particular order. False with the last error set when /proc cannot be read.
bool ListProcesses(std::vector<RunningProcess>& processes);

}  // namespace platform
