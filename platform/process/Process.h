#pragma once
// Child processes started from an argument vector, never through a shell, with
// Windows-shaped exit codes; pipes and a stop event that a reader thread can
// wait on. Failing calls set the last error (platform/base/LastError.h).
#include <sys/types.h>

#include <string>
#include <vector>

namespace platform {

// The exit code reported while the child still runs.
constexpr int kStillActive = 259;

struct SpawnOptions {
    // Descriptors for the child's standard input, output and error; -1 inherits
    // the parent's, kNullDevice gives /dev/null (standard input's default).
    static constexpr int kNullDevice = -2;
    int stdinFd = kNullDevice;
    int stdoutFd = -1;
    int stderrFd = -1;
    // The child leads a process group of its own, so Terminate reaches what it starts.
    bool newProcessGroup = true;
};

class ChildProcess {
public:
    ChildProcess() = default;
    // Releases the descriptors; a child that still runs is left running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts arguments[0] (searched in PATH when it holds no "/") with the
    // arguments as they are. False when the program cannot be started.
    bool Start(const std::vector<std::string>& arguments, const SpawnOptions& options = {});
    bool Started() const { return pid_ > 0; }
    pid_t Pid() const { return pid_; }
    // A descriptor that becomes readable once the child has ended, for waits on
    // several things at once; -1 when the system offers none (then poll).
    int ExitFd() const { return pidFd_; }

    // The exit code, kStillActive while the child runs; a child ended by a signal
    // gives 128 + the signal, one ended by Terminate the code given there. False
    // when no child was started or its status is lost.
    bool GetExitCode(int& code);
    // Kills the child's process group; its exit code becomes `exitCode`.
    bool Terminate(int exitCode);

    // Waits up to `timeoutMs` for the child to end or `fd` to become readable;
    // safe on a thread other than the one that asks the exit code.
    enum class Wake { ChildEnded, FdReady, Timeout, Failed };
    Wake WaitForExitOr(int fd, int timeoutMs) const;

private:
    bool HasEnded() const;

    pid_t pid_ = -1;
    int pidFd_ = -1;  // readable once the child has ended; -1 when the system has none
    bool reaped_ = false;
    int exitCode_ = kStillActive;
    bool terminated_ = false;
    int terminateCode_ = 0;
};

// A pipe whose ends are closed on exec (a child gets them only through
// SpawnOptions). False when the system refuses.
bool CreatePipe(int& readFd, int& writeFd);
// Closes the descriptor when it is open and sets it to -1.
void CloseFd(int& fd);

// How many bytes wait in the pipe. False when the writer has closed its end
// and nothing is left (last error kErrorBrokenPipe) or the query fails.
bool PeekPipe(int fd, std::size_t& available);
// Reads what is available, at most `size` bytes; the count, 0 at the end of
// the data (last error kErrorBrokenPipe) or -1 on an error.
long ReadPipe(int fd, char* buffer, std::size_t size);

// A manual-reset event: once set it stays set; its descriptor is readable then.
class Event {
public:
    Event() = default;
    ~Event();
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Create();
    void Close();
    bool Set();
    bool IsOpen() const { return fd_ >= 0; }
    int Fd() const { return fd_; }

private:
    int fd_ = -1;
};

}  // namespace platform
