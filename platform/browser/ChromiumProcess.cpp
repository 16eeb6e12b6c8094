#include "platform/browser/ChromiumProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <vector>

#include "platform/base/Folders.h"
#include "platform/base/LastError.h"
#include "platform/process/Process.h"

namespace platform {
namespace browser {
namespace {

std::vector<std::string> Arguments(const std::string& program, const std::string& profile) {
    std::vector<std::string> arguments = {
        program,
        "--headless",
        "--disable-gpu",
        "--no-first-run",
        "--no-default-browser-check",
        "--disable-background-networking",
        "--disable-component-update",
        "--disable-sync",
        "--disable-extensions",
        "--disable-default-apps",
        "--mute-audio",
        // A page that comes back from the cache would skip its load events.
        "--disable-back-forward-cache",
        // Pixels end up in stored pictures: one device pixel per CSS pixel.
        "--force-device-scale-factor=1",
        "--remote-debugging-pipe",
        "--user-data-dir=" + profile,
        "--no-startup-window",
    };
    // Chromium refuses to start its sandbox as root (CI runs as root).
    if (::geteuid() == 0)
        arguments.insert(arguments.begin() + 1, "--no-sandbox");
    return arguments;
}

// The browser puts a socket into a folder of its own in the temporary
// folder ("<temp>/org.chromium.Chromium.XXXXXX/SingletonSocket") and refuses
// to start when that path is longer than a socket's address can hold. A
// temporary folder that deep is replaced by /tmp for it.
std::vector<std::string> Environment() {
    const char* temp = std::getenv("TMPDIR");
    const bool tooDeep = temp && std::strlen(temp) + std::strlen("/org.chromium.Chromium.XXXXXX/SingletonSocket") >=
                                     sizeof(sockaddr_un{}.sun_path);
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry)
        if (!tooDeep || std::strncmp(*entry, "TMPDIR=", 7) != 0)
            environment.push_back(*entry);
    if (tooDeep)
        environment.push_back("TMPDIR=/tmp");
    return environment;
}

// Moves `fd` to `target`, clearing close-on-exec there.
bool MoveTo(int fd, int target) {
    return fd == target ? ::fcntl(fd, F_SETFD, 0) == 0 : ::dup2(fd, target) == target;
}

// In the child between fork and exec: only async-signal-safe calls.
[[noreturn]] void RunChild(char* const* argv, char* const* envp, bool searchPath, int commandRead,
                           int messageWrite, int errorWrite) {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::setpgid(0, 0);
    // Out of the way of 0-5 first, so that no move overwrites another.
    const int command = ::fcntl(commandRead, F_DUPFD, 10);
    const int message = ::fcntl(messageWrite, F_DUPFD, 10);
    const int error = ::fcntl(errorWrite, F_DUPFD_CLOEXEC, 10);
    const int null = ::open("/dev/null", O_RDWR);
    int code = 0;
    if (command < 0 || message < 0 || error < 0 || null < 0 || !MoveTo(null, 0) || !MoveTo(null, 1) ||
        !MoveTo(null, 2) || !MoveTo(command, 3) || !MoveTo(message, 4) || ::dup2(error, 5) != 5 ||
        ::fcntl(5, F_SETFD, FD_CLOEXEC) != 0) {
        code = errno;
    } else {
        ::close_range(6, ~0U, 0);
        searchPath ? ::execvpe(argv[0], argv, envp) : ::execve(argv[0], argv, envp);
        code = errno;
    }
    const int target = error >= 0 ? 5 : errorWrite;
    [[maybe_unused]] ssize_t written = ::write(target, &code, sizeof code);
    ::_exit(127);
}

std::string MakeProfileFolder() {
    const std::string root = UserTempFolder();
    if (root.empty())
        throw std::runtime_error("no temporary folder for the browser profile: " + ErrorText(GetLastError()));
    std::string pattern = root + "/chromium-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create the browser profile folder \"" + pattern +
                                 "\": " + std::strerror(errno));
    return pattern;
}

void RemoveFolder(const std::string& folder) {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

// The browser keeps a folder of its own in the system's temporary folder,
// linked from the profile; a browser that was killed leaves it behind.
void RemoveProfile(const std::string& profile) {
    std::error_code error;
    const std::filesystem::path socket = std::filesystem::read_symlink(profile + "/SingletonSocket", error);
    const std::filesystem::path folder = socket.parent_path();
    if (!error && socket.filename() == "SingletonSocket" &&
        folder.filename().string().rfind("org.chromium.Chromium.", 0) == 0)
        RemoveFolder(folder.string());
    RemoveFolder(profile);
}

}  // namespace

std::string ChromiumProcess::ExecutablePath() {
    const char* path = std::getenv("LINTARO_CHROMIUM");
    return path && *path ? path : "/usr/bin/chromium";
}

ChromiumProcess::ChromiumProcess() : profile_(MakeProfileFolder()) {
    const std::string program = ExecutablePath();
    const std::vector<std::string> arguments = Arguments(program, profile_);
    std::vector<char*> argv;
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    const std::vector<std::string> environment = Environment();
    std::vector<char*> envp;
    for (const std::string& entry : environment)
        envp.push_back(const_cast<char*>(entry.c_str()));
    envp.push_back(nullptr);

    int commandRead = -1, messageRead = -1, messageWrite = -1, errorRead = -1, errorWrite = -1;
    if (!CreatePipe(commandRead, commandFd_) || !CreatePipe(messageRead, messageWrite) ||
        !CreatePipe(errorRead, errorWrite)) {
        const int error = GetLastError();
        for (int* fd : {&commandRead, &commandFd_, &messageRead, &messageWrite, &errorRead, &errorWrite})
            CloseFd(*fd);
        RemoveFolder(profile_);
        throw std::runtime_error("cannot create the browser's pipes: " + ErrorText(error));
    }
    const bool searchPath = program.find('/') == std::string::npos;
    pid_ = ::fork();
    if (pid_ == 0)
        RunChild(argv.data(), envp.data(), searchPath, commandRead, messageWrite, errorWrite);
    const int forkError = errno;
    CloseFd(commandRead);
    CloseFd(messageWrite);
    CloseFd(errorWrite);
    messageFd_ = messageRead;

    int childError = 0;
    if (pid_ < 0) {
        childError = forkError;
    } else {
        ssize_t got;
        do {
            got = ::read(errorRead, &childError, sizeof childError);
        } while (got < 0 && errno == EINTR);
        if (got != sizeof childError)
            childError = 0;  // closed on exec: the program runs
    }
    CloseFd(errorRead);
    if (childError != 0) {
        if (pid_ > 0)
            ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
        CloseFd(commandFd_);
        CloseFd(messageFd_);
        RemoveFolder(profile_);
        throw std::runtime_error("cannot start \"" + program + "\": " + std::strerror(childError));
    }
}

ChromiumProcess::~ChromiumProcess() {
    Kill();
    if (pid_ > 0) {
        while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    CloseFd(commandFd_);
    CloseFd(messageFd_);
    RemoveProfile(profile_);
}

void ChromiumProcess::Kill() {
    if (pid_ > 0) {
        ::kill(-pid_, SIGKILL);
        ::kill(pid_, SIGKILL);  // in case it had no group of its own yet
    }
}

}  // namespace browser
}  // namespace platform
