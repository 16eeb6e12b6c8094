/*
 * Moves the focus, the activation and the capture between windows: the state changes under the
 * window lock, and messages go out after it is released. SetFocus activates the top-level window
 * through SetActive and then calls SetFocusWindow; SetActiveWindow and SetForegroundWindow let
 * SetActive place the focus itself. Handlers can destroy windows or move the state again, so the
 * code asks again after sending before it goes on. The foreground is one variable for all threads,
 * while focus, active window and capture live in the input state of a thread's queue.
 */
#include "platform/win32/Focus.h"

#include "platform/base/LastError.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/Focus.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowTree.h"

using namespace platform::win32::detail;

namespace platform {
namespace win32 {
namespace detail {
namespace {

HWND foreground = nullptr;  // window lock

InputState& State() { return OwnQueue().inputState; }

// Changes the focus and sends the two messages; answers the previous focus.
HWND SetFocusWindow(HWND hwnd) {
    HWND previous;
    {
        Guard guard(Lock());
        previous = State().focus;
        if (previous == hwnd)
            return previous;
        State().focus = hwnd;
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessage(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        // A WM_KILLFOCUS handler may have called SetFocus. That nested call has sent its own
        // messages, so a WM_SETFOCUS from here would tell hwnd of a focus it does not have.
        if (GetFocus() != hwnd)
            return previous;  // the message moved the focus elsewhere
    }
    if (hwnd != nullptr && IsWindow(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

bool CanActivate(const Window& window) {
    return (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) && !(window.exStyle & WS_EX_NOACTIVATE);
}

void SendActivateApp(BOOL active, DWORD otherThread) {
    // Handles are collected first and the messages sent without the lock, because a handler may
    // create or destroy windows and change the desktop's list during the walk.
    std::vector<HWND> tops;
    {
        Guard guard(Lock());
        for (HWND hwnd : Desktop().children) {
            Window* window = Get(hwnd);
            if (window != nullptr && window->thread == GetCurrentThreadId())
                tops.push_back(hwnd);
        }
    }
    for (HWND hwnd : tops)
        SendMessage(hwnd, WM_ACTIVATEAPP, static_cast<WPARAM>(active), static_cast<LPARAM>(otherThread));
}

}  // namespace

// Unlike the focus, the active window changes after the old one has been told, so GetActiveWindow
// still answers the old window while that one handles its deactivation. A window of another thread
// is refused with false; a window that is already active gives true and no messages.
bool SetActive(HWND hwnd, bool mouse, bool focus) {
    HWND previous;
    {
        Guard guard(Lock());
        previous = State().active;
        if (hwnd == previous)
            return true;
        if (hwnd != nullptr) {
            Window* window = Get(hwnd);
            if (window == nullptr || window->thread != GetCurrentThreadId())
                return false;
        }
    }
    if (previous != nullptr && IsWindow(previous)) {
        SendMessage(previous, WM_NCACTIVATE, FALSE, reinterpret_cast<LPARAM>(hwnd));
        SendMessage(previous, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(previous) ? 1 : 0),
                    reinterpret_cast<LPARAM>(hwnd));
    }
    bool appChanges;
    {
        Guard guard(Lock());
        // The deactivation handlers may have destroyed hwnd, so it is looked up again before it is
        // stored.
        if (hwnd != nullptr && Get(hwnd) == nullptr)
            return false;
        State().active = hwnd;
        // WM_ACTIVATEAPP goes out when the thread gains its first active window or gives up its
        // last: null to A or A to null counts, A to B does not.
        appChanges = (previous == nullptr) != (hwnd == nullptr);
        if (hwnd != nullptr)
            foreground = hwnd;
        else if (foreground == previous)
            foreground = nullptr;
    }
    if (appChanges)
        SendActivateApp(hwnd != nullptr, 0);
    if (hwnd != nullptr && IsWindow(hwnd)) {
        SendMessage(hwnd, WM_NCACTIVATE, GetForegroundWindow() == hwnd, reinterpret_cast<LPARAM>(previous));
        SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(mouse ? WA_CLICKACTIVE : WA_ACTIVE, IsIconic(hwnd) ? 1 : 0),
                    reinterpret_cast<LPARAM>(previous));
    }
    if (focus && GetActiveWindow() == hwnd) {
        HWND current = GetFocus();
        // A WM_ACTIVATE handler may already have put the focus on a child. A focus inside the new
        // window's tree is left alone, otherwise the top-level window gets it; a null hwnd takes
        // the focus away.
        if (current == nullptr || hwnd == nullptr || GetAncestor(current, GA_ROOT) != hwnd)
            SetFocusWindow(hwnd);
    }
    return true;
}

// Picks the successor of a window that loses its activation: for a popup the top-level window of
// its owner, otherwise the first activatable window of this thread in the desktop's list. With no
// candidate SetActive gets null. The leaving window must still exist, or nothing happens.
void ActivateOtherWindow(HWND leaving) {
    HWND next = nullptr;
    {
        Guard guard(Lock());
        Window* window = Get(leaving);
        if (window == nullptr)
            return;
        Window* owner = (window->style & WS_POPUP) ? Get(window->owner) : nullptr;
        if (owner != nullptr) {
            Window* root = TopLevelOf(*owner);
            if (root != nullptr && CanActivate(*root) && root->thread == GetCurrentThreadId())
                next = root->handle;
        }
        if (next == nullptr) {
            for (HWND hwnd : Desktop().children) {
                Window* other = Get(hwnd);
                if (hwnd != leaving && other != nullptr && other->thread == GetCurrentThreadId() && CanActivate(*other)) {
                    next = hwnd;
                    break;
                }
            }
        }
    }
    SetActive(next, false, true);
}

// Clears a window out of its own thread's input state, whichever thread calls, and sends no
// messages. It takes no lock itself, so the caller must hold the window lock, and the handle must
// still resolve.
void ForgetInInputState(HWND hwnd) {
    Window* window = Get(hwnd);
    if (window == nullptr)
        return;
    std::shared_ptr<Queue> queue = FindQueue(window->thread);
    if (queue) {
        InputState& state = queue->inputState;
        if (state.focus == hwnd)
            state.focus = nullptr;
        if (state.active == hwnd)
            state.active = nullptr;
        if (state.capture == hwnd)
            state.capture = nullptr;
        if (state.tracking == hwnd)
            state.tracking = nullptr;
        if (state.lastClickWindow == hwnd)
            state.lastClickWindow = nullptr;
    }
    if (foreground == hwnd)
        foreground = nullptr;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

HWND SetFocus(HWND hwnd) {
    if (hwnd != nullptr) {
        HWND top;
        {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            if (window == nullptr) {
                platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
                return nullptr;
            }
            if (window->thread != GetCurrentThreadId()) {
                platform::SetLastError(ERROR_ACCESS_DENIED);
                return nullptr;
            }
            Window* current = window;
            for (;;) {
                // The walk covers the window and its parents up to the top level: an enabled edit
                // field in a disabled dialog is refused.
                if (current->style & (WS_MINIMIZE | WS_DISABLED))
                    return nullptr;
                if (IsTopLevel(*current))
                    break;
                current = Get(current->parent);
                if (current == nullptr)
                    return nullptr;
            }
            top = current->handle;
        }
        if (top != GetActiveWindow()) {
            // Passing false for the focus keeps SetActive from focusing the top-level window
            // first. Its handlers may destroy hwnd or activate something else, hence the checks
            // afterwards.
            if (!SetActive(top, false, false) || !IsWindow(hwnd) || top != GetActiveWindow())
                return nullptr;
        }
    }
    return platform::win32::detail::SetFocusWindow(hwnd);
}

HWND GetFocus() {
    Guard guard(Lock());
    return State().focus;
}

HWND SetActiveWindow(HWND hwnd) {
    HWND previous = GetActiveWindow();
    if (hwnd != nullptr) {
        hwnd = GetAncestor(hwnd, GA_ROOT);
        if (hwnd == nullptr)
            return nullptr;
    }
    // Null is ambiguous here: it means failure, or success with no window active before.
    return SetActive(hwnd, false, true) ? previous : nullptr;
}

HWND GetActiveWindow() {
    Guard guard(Lock());
    return State().active;
}

BOOL SetForegroundWindow(HWND hwnd) {
    hwnd = GetAncestor(hwnd, GA_ROOT);
    if (hwnd == nullptr)
        return FALSE;
    if (GetWindowThreadProcessId(hwnd, nullptr) != GetCurrentThreadId()) {
        // For a window of another thread just the foreground handle is recorded; no messages are
        // sent, and that thread's active window stays as it is.
        Guard guard(Lock());
        platform::win32::detail::foreground = hwnd;
        return TRUE;
    }
    return SetActive(hwnd, false, true) ? TRUE : FALSE;
}

HWND GetForegroundWindow() {
    Guard guard(Lock());
    return platform::win32::detail::foreground;
}

HWND SetCapture(HWND hwnd) {
    HWND previous;
    {
        Guard guard(Lock());
        if (hwnd != nullptr) {
            Window* window = Get(hwnd);
            if (window == nullptr || window->thread != GetCurrentThreadId()) {
                platform::SetLastError(window == nullptr ? ERROR_INVALID_WINDOW_HANDLE : ERROR_ACCESS_DENIED);
                return nullptr;
            }
        }
        previous = State().capture;
        State().capture = hwnd;
    }
    if (previous != nullptr && IsWindow(previous))
        SendMessage(previous, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

BOOL ReleaseCapture() {
    const bool had = GetCapture() != nullptr;
    // The capture goes first: the zero-length move injected below would otherwise be routed to the
    // old capture window instead of the one under the cursor.
    SetCapture(nullptr);
    if (had)
        mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    return TRUE;
}

HWND GetCapture() {
    Guard guard(Lock());
    return State().capture;
}
