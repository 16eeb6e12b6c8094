/*
 * Runs other programs in three ways: with their output collected by a reader thread, in the
 * background with input fed through a pipe, or started plainly. RunProcess hands a hidden run that
 * is waited for to RunRedirected, which opens a redirector, waits in short steps so that messages
 * can be pumped and the time limit checked, and closes it before taking the text. A BackgroundRun
 * is started, fed and then waited for; ending its input is what tells the child that no more data
 * comes.
 */
#include "generator/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <exception>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <string>
#include <unistd.h>

#include "generator/base/Utils.h"
#include "platform/base/LastError.h"
#include "platform/win32/MessageBox.h"

namespace {

// Counts the reader threads of all redirectors. It is atomic because the opening thread raises it
// and the reader lowers it.
std::atomic<int> g_runningReaders{0};

// Length of one waiting step, and so about the longest gap between two rounds of message handling
// or time checks.
constexpr int kPollMs = 20;
constexpr int kInputPipeSize = 1 << 20;

std::vector<std::string> SystemArguments(const std::vector<CString>& arguments) {
    std::vector<std::string> result;
    for (const CString& argument : arguments)
        result.push_back(argument.str());
    return result;
}

}  // namespace

// ---- CRedirector

CRedirector::~CRedirector() { Close(); }

int CRedirector::RunningReaderThreads() { return g_runningReaders.load(); }

// Can be called again on an open redirector, since it closes the earlier run first. The thread
// starts last because it uses the pipe, the child and the stop event; on failure all of them are
// closed again.
bool CRedirector::Open(const std::vector<CString>& arguments) {
    Close();
    int writeFd = -1;
    if (!platform::CreatePipe(m_stdoutRead, writeFd)) return false;
    // Output and error share the write end, so both arrive in the order written.
    bool started = StartChild(arguments, writeFd, writeFd);
    // The child has its own copy. If this one stayed open, the pipe would still have a writer
    // after the child ended, and the reader would not see it break.
    platform::CloseFd(writeFd);
    if (!started || !m_stopEvent.Create()) {
        Close();
        return false;
    }
    try {
        // Counted before the thread exists, so that the thread's own decrement cannot come first;
        // a failed start takes the count back.
        ++g_runningReaders;
        m_thread = std::thread([this] {
            m_readerResult = ReaderThread(this);
            --g_runningReaders;
        });
    } catch (const std::exception&) {
        --g_runningReaders;
        Close();
        return false;
    }
    return true;
}

bool CRedirector::StartChild(const std::vector<CString>& arguments, int stdoutFd, int stderrFd) {
    auto child = std::make_unique<platform::ChildProcess>();
    platform::SpawnOptions options;
    options.stdoutFd = stdoutFd;
    options.stderrFd = stderrFd;
    if (!child->Start(SystemArguments(arguments), options)) return false;
    m_child = std::move(child);
    return true;
}

// Hands on whatever the pipe holds and returns without blocking: 1 when it is empty for now, 0
// when the writers are gone, -1 on an error. If the peek fails, count is still -1 and leads to the
// error branch.
int CRedirector::ReadOutput() {
    for (;;) {
        std::size_t available = 0;
        long count = -1;
        char buffer[256];
        if (platform::PeekPipe(m_stdoutRead, available)) {
            if (available == 0) return 1;
            // One byte of the buffer is kept for the terminating zero, so 600 waiting bytes can
            // arrive as pieces of 255, 255 and 90.
            count = platform::ReadPipe(m_stdoutRead, buffer, 255);
        }
        if (count <= 0) {
            int error = platform::GetLastError();
            if (error == platform::kErrorBrokenPipe || error == platform::kErrorNoData) return 0;
            OnError("Read stdout pipe error\r\n");
            return -1;
        }
        buffer[count] = '\0';
        OnOutput(buffer);
    }
}

int CRedirector::ReaderThread(CRedirector* self) {
    int result = self->ReadOutput();
    if (result < 1) return result;
    for (;;) {
        switch (self->m_child->WaitForExitOr(self->m_stopEvent.Fd(), self->m_waitTimeout)) {
        case platform::ChildProcess::Wake::ChildEnded:
            // What the child wrote just before it ended is still in the pipe.
            result = self->ReadOutput();
            // A result of 1 means that the pipe is empty but still open, for instance held by a
            // process the child started. The child itself has ended, so that counts as the normal
            // end.
            return result < 0 ? result : 0;
        case platform::ChildProcess::Wake::FdReady:
            return 1;
        case platform::ChildProcess::Wake::Timeout:
            // Emptying the pipe at each time-out keeps a child that writes a lot from blocking on
            // a full pipe.
            result = self->ReadOutput();
            if (result != 1) return result;
            break;
        case platform::ChildProcess::Wake::Failed:
            self->OnError("Read stdout pipe error\r\n");
            return -1;
        }
    }
}

void CRedirector::Close() {
    // The reader never blocks for longer than one wait, so joining always ends.
    if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) {
        // Set before the join, or the reader would go on until the child ended. A call from the
        // reader thread itself skips this block, since a thread cannot join itself.
        m_stopEvent.Set();
        m_thread.join();
    }
    // The reader uses the event, the child and the pipe, so they are released after the join.
    m_stopEvent.Close();
    m_child.reset();
    platform::CloseFd(m_stdoutRead);
}

bool CRedirector::GetExitCode(int& code) { return m_child && m_child->GetExitCode(code); }

void CRedirector::WaitForChild(int timeoutMs) {
    if (m_child) m_child->WaitForExitOr(-1, timeoutMs);
}

void CRedirector::TerminateChild() {
    if (m_child) m_child->Terminate(kExitTerminated);
}

// ---- BackgroundRun

BackgroundRun::~BackgroundRun() {
    // A child that reads to the end of its input can finish only once the pipe is closed, so this
    // comes before the wait.
    EndInput();
    if (started_ && !ended_) Wait(false);
}

bool BackgroundRun::Start(const std::vector<CString>& arguments, bool input) {
    int readEnd = -1;
    try {
        platform::SpawnOptions options;
        options.stdoutFd = options.stderrFd = platform::SpawnOptions::kNullDevice;
        if (input) {
            if (!platform::CreatePipe(readEnd, input_)) return false;
            options.stdinFd = readEnd;
        }
        started_ = child_.Start(SystemArguments(arguments), options);
    } catch (const std::exception&) {
        started_ = false;
    }
    // Only the child reads, so its end shows as a broken pipe here.
    platform::CloseFd(readEnd);
    if (!started_) {
        EndInput();
        return false;
    }
    if (input_ >= 0) {
        // Room for what the generator writes while the child starts; a full
        // pipe is waited on with the child's end in view.
        ::fcntl(input_, F_SETPIPE_SZ, kInputPipeSize);
        ::fcntl(input_, F_SETFL, ::fcntl(input_, F_GETFL) | O_NONBLOCK);
    }
    return true;
}

// Writes the whole block or returns false, and after one failure refuses further data. A partial
// write moves on by what was taken: if 65536 of 100000 bytes fit, 34464 remain.
bool BackgroundRun::Feed(const char* data, std::size_t size) {
    if (input_ < 0 || inputBroken_) return false;
    // A reader that has gone away must not end this process: the signal is
    // held back for the write and taken if this write raised it.
    sigset_t pipeSignal, old, pendingBefore;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, &old);
    sigpending(&pendingBefore);
    // A SIGPIPE that was already pending was not raised by this write and must be left for its
    // receiver.
    const bool wasPending = sigismember(&pendingBefore, SIGPIPE);
    while (size > 0 && !inputBroken_) {
        const ssize_t n = ::write(input_, data, size);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The child may end without reading (or leave the pipe to one of
            // its own children): its end is watched too.
            pollfd watched[2] = {{input_, POLLOUT, 0}, {child_.ExitFd(), POLLIN, 0}};
            // With an exit descriptor, poll can wait without limit, as the child's end wakes it.
            // Without one it wakes every kPollMs and the exit code is asked for instead.
            const int count = watched[1].fd >= 0 ? 2 : 1;
            if (::poll(watched, count, count == 2 ? -1 : kPollMs) < 0 && errno != EINTR) inputBroken_ = true;
            int code = kExitStillActive;
            if (count == 2 ? watched[1].revents != 0 : !child_.GetExitCode(code) || code != kExitStillActive)
                inputBroken_ = true;
        } else if (n == 0 || errno != EINTR) {
            inputBroken_ = true;
        }
    }
    if (inputBroken_ && errno == EPIPE && !wasPending) {
        const timespec none = {0, 0};
        // Takes the pending signal without waiting. It must be gone before the old mask returns,
        // or unblocking SIGPIPE would deliver it and by default end this process.
        sigtimedwait(&pipeSignal, nullptr, &none);
    }
    pthread_sigmask(SIG_SETMASK, &old, nullptr);
    return !inputBroken_;
}

void BackgroundRun::EndInput() { platform::CloseFd(input_); }

void BackgroundRun::Abandon() {
    // The child is stopped early just while its input is still open. Once the input has ended it
    // has been given everything and is left to finish.
    if (started_ && !ended_ && input_ >= 0) ::kill(child_.Pid(), SIGTERM);
    Wait(false);
}

int BackgroundRun::Wait(bool pump) {
    EndInput();
    // A repeated call returns the stored code without waiting again.
    if (!started_ || ended_) return code_;
    int code = kExitStillActive;
    do {
        child_.WaitForExitOr(-1, kPollMs);
        if (pump) PumpMessages();
        // An exit code that cannot be read ends the loop as a failed start, instead of waiting
        // forever.
        if (!child_.GetExitCode(code)) code = kExitStartFailed;
    } while (code == kExitStillActive);
    ended_ = true;
    code_ = code;
    return code_;
}

// ---- Runners

CString JoinArguments(const std::vector<CString>& arguments) {
    CString text;
    for (const CString& argument : arguments) {
        // Arguments are joined without quoting, so "a" and "b c" become "a b c": good for a
        // message, not for starting a program.
        if (!text.IsEmpty()) text += ' ';
        text += argument;
    }
    return text;
}

int RunRedirected(const std::vector<CString>& arguments, bool pump, CString& output,
                  int timeoutSeconds, int graceSeconds) {
    output.Empty();
    CMyRedirector redirector;
    try {
        const auto start = std::chrono::steady_clock::now();
        if (!redirector.Open(arguments)) return kExitStartFailed;
        // With 60 and 5 seconds the child is ended after 65. A timeoutSeconds of 0 turns the limit
        // off, whatever the grace.
        const auto limit = std::chrono::seconds(timeoutSeconds + graceSeconds);
        int code = kExitStillActive;
        bool timedOut = false;
        do {
            // A wait, not a sleep: a child that ends at once costs no full step.
            redirector.WaitForChild(kPollMs);
            if (pump) PumpMessages();
            if (timeoutSeconds > 0 && std::chrono::steady_clock::now() - start > limit) {
                redirector.TerminateChild();
                code = kExitTimeout;
                timedOut = true;
                break;
            }
            if (!redirector.GetExitCode(code)) {
                code = kExitStartFailed;
                break;
            }
        } while (code == kExitStillActive);
        // Joins the reader thread, so that m_text is no longer being written to when it is read
        // below.
        redirector.Close();
        output = timedOut ? CString("Timeout while converting file") : redirector.m_text;
        return code;
    } catch (const std::exception& e) {
        redirector.Close();
        ShowMessageBox(nullptr, CString("Error: ") + e.what(), GetProductCaption(), MB_OK | MB_ICONERROR);
    } catch (...) {
        redirector.Close();
        ShowMessageBox(nullptr,
                       "Error: cannot execute application\n" + JoinArguments(arguments) + "\n" +
                           redirector.m_text,
                       GetProductCaption(), MB_OK | MB_ICONERROR);
    }
    return kExitStartFailed;
}

// A hidden run that is waited for goes to RunRedirected, and the time limits and the collected
// output apply to that case alone. The others leave output empty. A run that is not waited for
// returns 0 once it has started, which says nothing about the child's own exit code.
int RunProcess(const std::vector<CString>& arguments, bool wait, CString& output, bool show,
               bool pump, int timeoutSeconds, int graceSeconds) {
    output.Empty();
    if (wait && !show) return RunRedirected(arguments, pump, output, timeoutSeconds, graceSeconds);
    try {
        platform::ChildProcess child;
        platform::SpawnOptions options;
        if (!show) options.stdoutFd = options.stderrFd = platform::SpawnOptions::kNullDevice;
        if (!child.Start(SystemArguments(arguments), options)) return kExitStartFailed;
        if (!wait) return 0;
        int code = kExitStillActive;
        do {
            child.WaitForExitOr(-1, kPollMs);
            if (pump) PumpMessages();
            if (!child.GetExitCode(code)) return kExitStartFailed;
        } while (code == kExitStillActive);
        return code;
    } catch (...) {
        return kExitStartFailed;
    }
}
