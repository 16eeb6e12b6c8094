#pragma once
// A Chromium process driven over its DevTools pipe: it reads commands on its
// descriptor 3 and writes answers and events on its descriptor 4. It runs
// headless with a profile folder of its own, leads a process group of its own
// (so ending it ends its helpers) and is killed when the thread that started
// it ends.
#include <sys/types.h>

#include <string>

namespace platform {
namespace browser {

class ChromiumProcess {
public:
    // $LINTARO_CHROMIUM, else /usr/bin/chromium.
    static std::string ExecutablePath();

    // Starts the browser with a new, empty profile folder in the user's
    // temporary root. Throws std::runtime_error saying why it cannot.
    ChromiumProcess();
    // Kills the process group, reaps the browser and removes the profile.
    ~ChromiumProcess();
    ChromiumProcess(const ChromiumProcess&) = delete;
    ChromiumProcess& operator=(const ChromiumProcess&) = delete;

    pid_t Pid() const { return pid_; }
    // Our ends of the pipe: commands go into CommandFd, the browser's messages
    // come out of MessageFd.
    int CommandFd() const { return commandFd_; }
    int MessageFd() const { return messageFd_; }

    // Ends the process group at once; the message pipe then reaches its end.
    void Kill();

private:
    std::string profile_;
    pid_t pid_ = -1;
    int commandFd_ = -1;
    int messageFd_ = -1;
};

}  // namespace browser
}  // namespace platform
