#pragma once
// Processes: the module that holds this code, programs this process starts and
// waits for, and running programs found by name. Copies of a Process share one
// holder of the process; the last copy releases it (the process runs on).
#include "foundation/Exception.h"

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Utils {

class Process {
public:
    LINTARO_EXCEPTION("Process");

    // The full path of the program or shared library that holds this code.
    static std::string GetModuleFileName();

    // Starts the program with these arguments, each passed on as it is (no shell,
    // no quoting rules). The child inherits the current folder, the environment
    // and the standard output and error. Fails with "unable to execute ...".
    static Process Execute(const std::string& program, const std::vector<std::string>& arguments);
    // The exit code; 259 while the process runs. Fails with "unable to get exit code".
    std::uint32_t GetExitCode() const;
    // True while the process has not ended; never throws.
    bool IsRunning() const;
    // Returns once the process has ended, dispatching the calling thread's window
    // messages meanwhile; sleeps until either happens.
    static void WaitPumpingMessages(const Process& process);

    // Every running process whose executable's name ends with `executableName`,
    // ignoring case, ordered by process id.
    static std::set<Process> Find(const std::string& executableName);
    static bool IsRunning(const std::string& executableName);
    long GetId() const;

    bool operator<(const Process& other) const { return GetId() < other.GetId(); }

private:
    struct Handle;
    explicit Process(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
    std::shared_ptr<Handle> handle_;
};

}  // namespace Utils
