#pragma once
// Windows that log what their procedure receives, for the window layer's tests.
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"

namespace wintest {

struct Logged {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    int depth;  // 0 for a message from the test itself, 1 for one sent while another was handled ...
};

// What the logging windows received, and per window an optional handler that
// runs before the default procedure (answering true ends the message there).
class MessageLog {
public:
    using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

    static MessageLog& Get() {
        static MessageLog log;
        return log;
    }

    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        entries_.clear();
    }
    void Name(HWND hwnd, const std::string& name) {
        std::lock_guard<std::mutex> lock(mutex_);
        names_[hwnd] = name;
    }
    std::string NameOf(HWND hwnd) const {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = names_.find(hwnd);
        return it == names_.end() ? (hwnd == nullptr ? "null" : "other") : it->second;
    }
    void OnMessage(HWND hwnd, Handler handler) {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers_[hwnd] = std::move(handler);
    }
    std::vector<Logged> Entries() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return entries_;
    }
    // "window MESSAGE" lines of the logged messages, leaving out those in `skip`.
    std::vector<std::string> Lines(const std::vector<UINT>& skip = {}) const;

    static LRESULT CALLBACK Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    mutable std::mutex mutex_;
    std::vector<Logged> entries_;
    std::map<HWND, std::string> names_;
    std::map<HWND, Handler> handlers_;
};

// The name of a message number, for readable failures.
std::string MessageName(UINT message);

// Registers the logging class (once) and answers its name.
const char* LoggingClass(UINT style = 0);
// A logging window with a name.
HWND MakeWindow(const std::string& name, DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
                UINT_PTR id = 0, DWORD exStyle = 0, const char* className = nullptr);

// Takes and dispatches every waiting message (the calling thread's).
void Pump();

}  // namespace wintest
