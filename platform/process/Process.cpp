/*
 * Starts child processes with posix_spawn, follows them to their end, and supplies the pipes and
 * event used to talk to them. Start records the process id and, where the kernel offers one, a
 * descriptor that polls readable at exit. WaitForExitOr only observes the child and leaves its
 * status in place; GetExitCode collects the status and caches it, and Terminate relies on that to
 * clean up after a kill.
 */
#include "platform/process/Process.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/base/LastError.h"

extern char** environ;

namespace platform {

namespace {

// Returns -1 both when the headers lack the call and when the kernel refuses it; WaitForExitOr
// then falls back to checking at intervals.
int OpenPidFd(pid_t pid) {
#ifdef SYS_pidfd_open
    long fd = ::syscall(SYS_pidfd_open, pid, 0);
    if (fd >= 0) {
        ::fcntl(static_cast<int>(fd), F_SETFD, FD_CLOEXEC);
        return static_cast<int>(fd);
    }
#endif
    return -1;
}

class SpawnActions {
public:
    SpawnActions() { ok_ = ::posix_spawn_file_actions_init(&actions_) == 0; }
    ~SpawnActions() {
        if (ok_) ::posix_spawn_file_actions_destroy(&actions_);
    }
    // Queues one action for the child to perform before exec. The duplicate loses close-on-exec,
    // so a pipe end from CreatePipe survives as the target while the original descriptor closes.
    bool Redirect(int fd, int target) {
        if (fd == -1) return true;
        if (fd == SpawnOptions::kNullDevice)
            return ::posix_spawn_file_actions_addopen(&actions_, target, "/dev/null", O_RDWR, 0) == 0;
        return ::posix_spawn_file_actions_adddup2(&actions_, fd, target) == 0;
    }
    bool ok_ = false;
    posix_spawn_file_actions_t actions_;
};

}  // namespace

ChildProcess::~ChildProcess() {
    if (pidFd_ >= 0) ::close(pidFd_);
    // A child whose status nobody asked for is collected now if it has ended.
    if (pid_ > 0 && !reaped_) ::waitpid(pid_, nullptr, WNOHANG);
}

bool ChildProcess::Start(const std::vector<std::string>& arguments, const SpawnOptions& options) {
    // One object serves one child: pid_ is never cleared, so a second Start fails even after the
    // first child has ended. A failed Start leaves the object usable.
    if (pid_ > 0 || arguments.empty() || arguments[0].empty()) {
        SetLastError(EINVAL);
        return false;
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    // The spawn call reads the array up to this null pointer.
    argv.push_back(nullptr);

    SpawnActions actions;
    posix_spawnattr_t attributes;
    if (!actions.ok_ || ::posix_spawnattr_init(&attributes) != 0) {
        SetLastError(ENOMEM);
        return false;
    }
    // The actions run in this order, so with a pipe as stdoutFd and 1 as stderrFd, both streams
    // end up in the pipe.
    bool prepared = actions.Redirect(options.stdinFd, 0) &&
                    actions.Redirect(options.stdoutFd, 1) && actions.Redirect(options.stderrFd, 2);
    if (prepared && options.newProcessGroup) {
        // Group 0 means a new group numbered after the child, which lets Terminate signal -pid_.
        // The value is ignored unless the flag is set too.
        prepared = ::posix_spawnattr_setpgroup(&attributes, 0) == 0 &&
                   ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP) == 0;
    }
    pid_t pid = -1;
    int error = prepared ? 0 : EINVAL;
    if (prepared) {
        bool search = arguments[0].find('/') == std::string::npos;
        error = search ? ::posix_spawnp(&pid, argv[0], &actions.actions_, &attributes, argv.data(), environ)
                       : ::posix_spawn(&pid, argv[0], &actions.actions_, &attributes, argv.data(), environ);
    }
    ::posix_spawnattr_destroy(&attributes);
    // The spawn functions return the error number instead of setting errno.
    if (error != 0) {
        SetLastError(error);
        return false;
    }
    pid_ = pid;
    pidFd_ = OpenPidFd(pid);
    reaped_ = false;
    exitCode_ = kStillActive;
    terminated_ = false;
    return true;
}

bool ChildProcess::GetExitCode(int& code) {
    if (pid_ <= 0) {
        SetLastError(ECHILD);
        return false;
    }
    if (!reaped_) {
        int status = 0;
        pid_t result;
        do {
            result = ::waitpid(pid_, &status, WNOHANG);
        } while (result < 0 && errno == EINTR);
        if (result < 0) {
            SetLastErrorFromErrno();
            return false;
        }
        // Zero means the child has not ended. An ordinary exit status has only 8 bits, so it
        // cannot be mistaken for 259.
        if (result == 0) {
            code = kStillActive;
            return true;
        }
        // The system hands out the status once, so later calls must answer from the cached code. A
        // child ended by SIGSEGV (11) is stored as 139.
        reaped_ = true;
        if (terminated_)
            exitCode_ = terminateCode_;
        else if (WIFEXITED(status))
            exitCode_ = WEXITSTATUS(status);
        else
            exitCode_ = 128 + WTERMSIG(status);
    }
    code = exitCode_;
    return true;
}

bool ChildProcess::Terminate(int exitCode) {
    // Once collected, the process id may belong to another process, so it must not be signalled.
    if (pid_ <= 0 || reaped_) {
        SetLastError(ESRCH);
        return false;
    }
    // Set before the kill so that the collection below reports the caller's code and not 128 + 9 =
    // 137.
    terminated_ = true;
    terminateCode_ = exitCode;
    // The group when the child leads one, so its own children go too.
    if (::kill(-pid_, SIGKILL) != 0 && ::kill(pid_, SIGKILL) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    // Collected here (a killed child ends at once), so none is left as a zombie.
    int code = kStillActive;
    // Waits about a second at most (200 x 5 ms) and stops early once the status is collected or
    // cannot be read.
    for (int i = 0; i < 200 && GetExitCode(code) && code == kStillActive; ++i)
        ::usleep(5000);
    return true;
}

bool ChildProcess::HasEnded() const {
    siginfo_t info{};
    // WNOWAIT leaves the status for GetExitCode; ECHILD means it was collected.
    if (::waitid(P_PID, static_cast<id_t>(pid_), &info, WEXITED | WNOHANG | WNOWAIT) != 0)
        return errno == ECHILD;
    // When nothing has ended, waitid succeeds and si_pid stays 0, so the comparison gives false.
    return info.si_pid == pid_;
}

ChildProcess::Wake ChildProcess::WaitForExitOr(int fd, int timeoutMs) const {
    if (pid_ <= 0) return Wake::Failed;
    if (pidFd_ < 0) {
        // No process descriptor: look at the child every 10 ms.
        for (int waited = 0;; waited += 10) {
            if (HasEnded()) return Wake::ChildEnded;
            pollfd one{fd, POLLIN, 0};
            // The last step is cut to fit: a timeout of 25 gives steps of 10, 10 and 5, then
            // Timeout. The child is checked before the time, so even 0 looks once.
            int step = std::min(10, timeoutMs - waited);
            if (step <= 0) return Wake::Timeout;
            int n = ::poll(&one, fd >= 0 ? 1 : 0, step);
            if (n > 0) return HasEnded() ? Wake::ChildEnded : Wake::FdReady;  // the child wins
            if (n < 0 && errno != EINTR) return Wake::Failed;
        }
    }
    pollfd fds[2] = {{pidFd_, POLLIN, 0}, {fd, POLLIN, 0}};
    int n;
    do {
        n = ::poll(fds, fd >= 0 ? 2 : 1, timeoutMs);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetLastErrorFromErrno();
        return Wake::Failed;
    }
    if (n == 0) return Wake::Timeout;
    // The child's end wins when both are ready.
    if (fds[0].revents != 0) return Wake::ChildEnded;
    // This includes a hang-up on fd, which poll reports unasked, so a closed writer also wakes the
    // caller.
    return Wake::FdReady;
}

bool CreatePipe(int& readFd, int& writeFd) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    readFd = fds[0];
    writeFd = fds[1];
    return true;
}

void CloseFd(int& fd) {
    // The -1 makes a repeated call harmless, which Event relies on when it is closed and later
    // destroyed.
    if (fd >= 0) ::close(fd);
    fd = -1;
}

bool PeekPipe(int fd, std::size_t& available) {
    int count = 0;
    if (::ioctl(fd, FIONREAD, &count) != 0) {
        SetLastErrorFromErrno();
        return false;
    }
    if (count == 0) {
        // Empty: tell a closed writer apart from one that has written nothing yet.
        pollfd one{fd, POLLIN, 0};
        // If data arrives between the two queries, POLLIN is set and the call succeeds with 0
        // bytes; the next call will count them.
        if (::poll(&one, 1, 0) > 0 && (one.revents & (POLLHUP | POLLERR)) != 0 &&
            (one.revents & POLLIN) == 0) {
            SetLastError(kErrorBrokenPipe);
            return false;
        }
    }
    available = static_cast<std::size_t>(count);
    return true;
}

long ReadPipe(int fd, char* buffer, std::size_t size) {
    ssize_t n;
    do {
        // On a pipe from CreatePipe this blocks while the pipe is empty and a writer remains;
        // PeekPipe tells beforehand whether data is waiting.
        n = ::read(fd, buffer, size);
    } while (n < 0 && errno == EINTR);
    if (n < 0) {
        SetLastErrorFromErrno();
        return -1;
    }
    if (n == 0) SetLastError(kErrorBrokenPipe);
    return static_cast<long>(n);
}

Event::~Event() { Close(); }

bool Event::Create() {
    // Dropping an earlier descriptor first means the new event starts unset.
    Close();
    fd_ = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (fd_ < 0) {
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

void Event::Close() { CloseFd(fd_); }

bool Event::Set() {
    // The counter is never read back, so the descriptor stays readable.
    std::uint64_t one = 1;
    // An eventfd takes its increment as exactly 8 bytes.
    if (fd_ < 0 || ::write(fd_, &one, sizeof one) != sizeof one) {
        SetLastErrorFromErrno();
        return false;
    }
    return true;
}

}  // namespace platform
