/*
 * Gives the window layer's tests windows whose messages can be inspected afterwards. LoggingClass
 * registers a class whose procedure is MessageLog::Procedure, and MakeWindow creates a window of
 * it and ties a readable name to its handle. Procedure records each message it receives, then
 * offers it to that window's handler, then to DefWindowProcA. A test usually makes windows, clears
 * the log, acts, calls Pump to deliver what was queued, and reads Entries or Lines. The log is one
 * per process and guarded by its mutex, while the nesting depth is kept per thread.
 */
#include "platform/win32/tests/WindowTestSupport.h"

#include <algorithm>
#include <cstdio>

namespace wintest {
namespace {

// Nesting of Procedure on this thread. A message sent from another thread's handler is counted
// from the receiving thread's own depth.
thread_local int depth = 0;

}  // namespace

// Falls back to a number when the table has no entry: 0x0405 gives "WM_USER+5", while 0x8000,
// which is WM_APP, is outside that range and gives "0x8000".
std::string MessageName(UINT message) {
    static const std::map<UINT, const char*> names = {
        {WM_CREATE, "WM_CREATE"}, {WM_DESTROY, "WM_DESTROY"}, {WM_MOVE, "WM_MOVE"}, {WM_SIZE, "WM_SIZE"},
        {WM_ACTIVATE, "WM_ACTIVATE"}, {WM_SETFOCUS, "WM_SETFOCUS"}, {WM_KILLFOCUS, "WM_KILLFOCUS"},
        {WM_ENABLE, "WM_ENABLE"}, {WM_SETTEXT, "WM_SETTEXT"}, {WM_GETTEXT, "WM_GETTEXT"},
        {WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH"}, {WM_PAINT, "WM_PAINT"}, {WM_CLOSE, "WM_CLOSE"},
        {WM_ERASEBKGND, "WM_ERASEBKGND"}, {WM_SHOWWINDOW, "WM_SHOWWINDOW"}, {WM_ACTIVATEAPP, "WM_ACTIVATEAPP"},
        {WM_CANCELMODE, "WM_CANCELMODE"}, {WM_SETCURSOR, "WM_SETCURSOR"}, {WM_MOUSEACTIVATE, "WM_MOUSEACTIVATE"},
        {WM_CHILDACTIVATE, "WM_CHILDACTIVATE"}, {WM_GETMINMAXINFO, "WM_GETMINMAXINFO"},
        {WM_SETFONT, "WM_SETFONT"}, {WM_GETFONT, "WM_GETFONT"},
        {WM_WINDOWPOSCHANGING, "WM_WINDOWPOSCHANGING"}, {WM_WINDOWPOSCHANGED, "WM_WINDOWPOSCHANGED"},
        {WM_STYLECHANGING, "WM_STYLECHANGING"}, {WM_STYLECHANGED, "WM_STYLECHANGED"},
        {WM_NCCREATE, "WM_NCCREATE"}, {WM_NCDESTROY, "WM_NCDESTROY"}, {WM_NCCALCSIZE, "WM_NCCALCSIZE"},
        {WM_NCHITTEST, "WM_NCHITTEST"}, {WM_NCPAINT, "WM_NCPAINT"}, {WM_NCACTIVATE, "WM_NCACTIVATE"},
        {WM_NCMOUSEMOVE, "WM_NCMOUSEMOVE"}, {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"},
        {WM_KEYDOWN, "WM_KEYDOWN"}, {WM_KEYUP, "WM_KEYUP"}, {WM_CHAR, "WM_CHAR"},
        {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"}, {WM_SYSKEYUP, "WM_SYSKEYUP"}, {WM_SYSCHAR, "WM_SYSCHAR"},
        {WM_COMMAND, "WM_COMMAND"}, {WM_TIMER, "WM_TIMER"}, {WM_HSCROLL, "WM_HSCROLL"}, {WM_VSCROLL, "WM_VSCROLL"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"}, {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"}, {WM_LBUTTONUP, "WM_LBUTTONUP"},
        {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"}, {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"}, {WM_RBUTTONUP, "WM_RBUTTONUP"},
        {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"}, {WM_PARENTNOTIFY, "WM_PARENTNOTIFY"},
        {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"}, {WM_MOUSELEAVE, "WM_MOUSELEAVE"}, {WM_PRINTCLIENT, "WM_PRINTCLIENT"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"}, {WM_ENTERSIZEMOVE, "WM_ENTERSIZEMOVE"}, {WM_EXITSIZEMOVE, "WM_EXITSIZEMOVE"},
        {WM_NCLBUTTONUP, "WM_NCLBUTTONUP"},
    };
    auto it = names.find(message);
    if (it != names.end())
        return it->second;
    char buffer[32];
    if (message >= WM_USER && message < WM_APP)
        std::snprintf(buffer, sizeof buffer, "WM_USER+%u", message - WM_USER);
    else
        std::snprintf(buffer, sizeof buffer, "0x%04X", message);
    return buffer;
}

std::vector<std::string> MessageLog::Lines(const std::vector<UINT>& skip) const {
    std::vector<std::string> lines;
    // Entries() hands back a copy and releases the mutex, which is not recursive, so NameOf can
    // take it again inside the loop. Names are looked up now, not when the message arrived.
    for (const Logged& entry : Entries()) {
        if (std::find(skip.begin(), skip.end(), entry.message) != skip.end())
            continue;
        lines.push_back(NameOf(entry.hwnd) + " " + MessageName(entry.message));
    }
    return lines;
}

LRESULT CALLBACK MessageLog::Procedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MessageLog& log = Get();
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(log.mutex_);
        // Logged before the handler runs, so messages the handler sends come after this one. The
        // depth is read before it is raised, which makes an outermost message 0.
        log.entries_.push_back(Logged{hwnd, message, wParam, lParam, depth});
        auto it = log.handlers_.find(hwnd);
        // The handler is copied out and called without the lock: it may send messages that
        // re-enter this procedure, or replace itself through OnMessage.
        if (it != log.handlers_.end())
            handler = it->second;
    }
    // Lowers the depth again on both return paths below.
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } nested;
    LRESULT result = 0;
    // An empty handler, as left by OnMessage(hwnd, nullptr), is skipped. What a handler put in
    // result counts only if it answers true.
    if (handler && handler(hwnd, message, wParam, lParam, result))
        return result;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

const char* LoggingClass(UINT style) {
    static std::mutex mutex;
    static std::map<UINT, std::string> names;
    std::lock_guard<std::mutex> lock(mutex);
    auto it = names.find(style);
    if (it != names.end())
        return it->second.c_str();
    std::string name = "LoggingWindow" + std::to_string(style);
    WNDCLASSA wc{};
    wc.style = style;
    wc.lpfnWndProc = MessageLog::Procedure;
    wc.cbWndExtra = 16;
    wc.lpszClassName = name.c_str();
    RegisterClassA(&wc);
    // The pointer stays good for the whole run: map nodes do not move and no entry is erased.
    return names.emplace(style, name).first->second.c_str();
}

HWND MakeWindow(const std::string& name, DWORD style, int x, int y, int width, int height, HWND parent, UINT_PTR id,
                DWORD exStyle, const char* className) {
    HWND hwnd = CreateWindowExA(exStyle, className ? className : LoggingClass(), name.c_str(), style, x, y, width,
                                height, parent, reinterpret_cast<HMENU>(id), nullptr, nullptr);
    // The name is known only after creation, yet creation messages such as WM_NCCREATE still show
    // it, because Lines resolves names later.
    if (hwnd != nullptr)
        MessageLog::Get().Name(hwnd, name);
    return hwnd;
}

void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            // Posts the quit again so that an outer message loop also sees it, and stops at once,
            // leaving later messages in the queue.
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

}  // namespace wintest
