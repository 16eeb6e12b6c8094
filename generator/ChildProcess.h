#pragma once
// Running child programs: started directly, or with their standard output and
// error collected through one pipe while the calling thread keeps pumping
// messages. Programs are given as an argument vector in the system's form
// (UTF-8 paths); no shell sees them.
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "platform/mfc/CString.h"
#include "platform/process/Process.h"

// Exit codes made up by the runner.
enum : int {
    kExitStartFailed = 9999,  // not started, exit code lost, or an exception
    kExitTimeout = 9998,
    kExitTerminated = 13,     // given to a child that is terminated
    kExitStillActive = platform::kStillActive,
};

// Owns the pipe, the child and the reader thread of one redirected run.
class CRedirector {
public:
    CRedirector() = default;
    virtual ~CRedirector();
    CRedirector(const CRedirector&) = delete;
    CRedirector& operator=(const CRedirector&) = delete;

    // Starts the program with standard output and error in one pipe and starts
    // the reader thread. False when anything fails; nothing is left open then.
    bool Open(const std::vector<CString>& arguments);
    // Stops and joins the reader thread and releases the child and the pipe.
    virtual void Close();
    bool GetExitCode(int& code);
    // Waits up to timeoutMs for the child to end.
    void WaitForChild(int timeoutMs);
    void TerminateChild();

    // Reader threads running in the process, for checks that each run ends its own.
    static int RunningReaderThreads();

protected:
    virtual void OnOutput(const char* text) {}
    virtual void OnError(const char* text) {}

    bool StartChild(const std::vector<CString>& arguments, int stdoutFd, int stderrFd);
    // 1 when everything waiting was read, 0 when the child has closed the pipe,
    // -1 on a read error (reported through OnError).
    int ReadOutput();
    static int ReaderThread(CRedirector* self);

private:
    std::thread m_thread;
    platform::Event m_stopEvent;
    int m_waitTimeout = 100;  // ms between reads while the child runs
    int m_stdoutRead = -1;
    std::unique_ptr<platform::ChildProcess> m_child;
    std::atomic<int> m_readerResult{0};
};

// Collects what the child writes.
class CMyRedirector : public CRedirector {
public:
    ~CMyRedirector() override { Close(); }
    CString m_text;

protected:
    void OnOutput(const char* text) override { AppendText(text); }
    void OnError(const char* text) override { AppendText(text); }

private:
    void AppendText(const char* text) { m_text += text; }
};

// A child started without waiting for it, its output and error going nowhere,
// so other work can go on while it runs. A run still going when the object is
// destroyed is waited for then.
class BackgroundRun {
public:
    BackgroundRun() = default;
    ~BackgroundRun();
    BackgroundRun(const BackgroundRun&) = delete;
    BackgroundRun& operator=(const BackgroundRun&) = delete;

    // False when the program could not be started. With `input` its standard
    // input is a pipe that Feed writes to; otherwise it reads nothing.
    bool Start(const std::vector<CString>& arguments, bool input = false);
    // Writes the data to the child's input, waiting while the pipe is full:
    // false once the child has ended or closed its input (never a SIGPIPE);
    // every later call then does nothing and answers false.
    bool Feed(const char* data, std::size_t size);
    // Closes the child's input, which it can then read to its end. Wait and
    // the destructor close it first.
    void EndInput();
    // Ends a run whose input is incomplete: the child is told to stop before
    // its input is closed, so it never takes the part for the whole; then
    // waits for it.
    void Abandon();
    // Waits for the child in steps of at most 20 ms, pumping messages between
    // them when `pump` is set: its exit code, 9999 when it was not started or
    // its code is lost. Asked again, the same code.
    int Wait(bool pump);

private:
    platform::ChildProcess child_;
    int input_ = -1;  // the write end of the child's input
    bool inputBroken_ = false;
    bool started_ = false;
    bool ended_ = false;
    int code_ = kExitStartFailed;
};

// The program's arguments joined with blanks, for messages.
CString JoinArguments(const std::vector<CString>& arguments);

// Starts the program; the output text is emptied first. Waiting and hidden:
// RunRedirected. Otherwise started directly (hidden: output and error go
// nowhere); with `wait` the child is waited for in steps of at most 20 ms,
// with messages pumped between them when `pump` is set, and the time-out is not used; without it the
// result is 0. Start failure or an exception: 9999.
int RunProcess(const std::vector<CString>& arguments, bool wait, CString& output, bool show,
               bool pump, int timeoutSeconds, int graceSeconds = 20);

// Runs the program with its output collected, waiting for it in steps of at
// most 20 ms and pumping messages between them when `pump` is set. With a time-out above 0 a child still running
// after time-out + grace seconds is terminated: result 9998 and the output
// "Timeout while converting file". Start failure: 9999 and an empty output.
int RunRedirected(const std::vector<CString>& arguments, bool pump, CString& output,
                  int timeoutSeconds, int graceSeconds = 20);
