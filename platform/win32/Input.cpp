// Injected input: routing it to a thread's queue, and making it into the
// messages a window gets when the thread takes it.
#include "platform/win32/Input.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/base/LastError.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Hooks.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/Focus.h"
#include "platform/win32/detail/Hooks.h"
#include "platform/win32/detail/Input.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

// System-wide input state (window lock).
POINT cursor{640, 512};
// Bit 0x80 means down, bit 0x01 is the toggle. This table changes when input is injected; a
// queue's keyState follows when its thread takes the message, so the two differ while input waits.
BYTE asyncKeys[256] = {};

// A window waiting for WM_MOUSELEAVE. The entry goes away once the message is posted, so a window
// has to ask again for the next leave.
struct Tracker {
    HWND hwnd;
    DWORD flags;
};
std::vector<Tracker> trackers;

bool IsDown(const BYTE* keys, int vk) { return (keys[vk] & 0x80) != 0; }

void SetKey(BYTE* keys, int vk, bool down) {
    if (down) {
        // A repeated press must not toggle again. From 0x00 a press gives 0x81, a repeat keeps
        // 0x81, the release leaves 0x01, and the next press gives 0x80.
        if (!(keys[vk] & 0x80))
            keys[vk] ^= 0x01;  // toggles on each press
        keys[vk] |= 0x80;
    } else {
        keys[vk] &= ~0x80;
    }
}

// A key and the generic key of its pair (VK_SHIFT for VK_LSHIFT ...).
void SetKeyAndGeneric(BYTE* keys, int vk, bool down) {
    SetKey(keys, vk, down);
    auto pair = [&](int generic, int left, int right) {
        if (vk == generic || vk == left || vk == right) {
            // A generic key stands for the left one of its pair. The generic state is then worked
            // out from both sides: with both shift keys held, releasing VK_LSHIFT leaves VK_SHIFT
            // down.
            if (vk == generic)
                SetKey(keys, left, down);
            SetKey(keys, generic, IsDown(keys, left) || IsDown(keys, right));
        }
    };
    pair(VK_SHIFT, VK_LSHIFT, VK_RSHIFT);
    pair(VK_CONTROL, VK_LCONTROL, VK_RCONTROL);
    pair(VK_MENU, VK_LMENU, VK_RMENU);
}

WPARAM MouseKeys(const BYTE* keys) {
    WPARAM mk = 0;
    if (IsDown(keys, VK_LBUTTON)) mk |= MK_LBUTTON;
    if (IsDown(keys, VK_RBUTTON)) mk |= MK_RBUTTON;
    if (IsDown(keys, VK_MBUTTON)) mk |= MK_MBUTTON;
    if (IsDown(keys, VK_SHIFT)) mk |= MK_SHIFT;
    if (IsDown(keys, VK_CONTROL)) mk |= MK_CONTROL;
    return mk;
}

// The caller holds the window lock. Without a live capture in the foreground thread, the capture
// of the injecting thread counts, so a background thread can still drag with injected input.
HWND CaptureOwner() {
    // The capture of the foreground window's thread decides where the mouse goes.
    HWND foreground = GetForegroundWindow();
    Window* window = Get(foreground);
    if (window != nullptr) {
        if (std::shared_ptr<Queue> queue = FindQueue(window->thread)) {
            if (queue->inputState.capture != nullptr && Get(queue->inputState.capture) != nullptr)
                return queue->inputState.capture;
        }
    }
    return OwnQueue().inputState.capture;
}

HWND KeyboardThreadWindow() {
    HWND foreground = GetForegroundWindow();
    return Get(foreground) != nullptr ? foreground : nullptr;
}

// Queues input for the thread of its window; without a window, as for keys, for the foreground
// window's thread, or else the calling thread. Callers hold the window lock and the queue's mutex
// is taken inside it, so code holding that mutex must not ask for the window lock.
void Route(const RawInput& raw, DWORD wake) {
    DWORD thread = GetCurrentThreadId();
    if (raw.hwnd != nullptr) {
        Window* window = Get(raw.hwnd);
        if (window == nullptr)
            return;
        thread = window->thread;
    } else if (HWND foreground = KeyboardThreadWindow()) {
        thread = Get(foreground)->thread;
    }
    std::shared_ptr<Queue> queue = FindQueue(thread);
    if (!queue)
        return;
    {
        std::lock_guard<std::mutex> lock(queue->mutex);
        queue->input.push_back(raw);
    }
    queue->Wake(wake);
}

// Posts WM_MOUSELEAVE to tracking windows the cursor has left (lock held).
void CheckTrackers() {
    for (auto it = trackers.begin(); it != trackers.end();) {
        Window* window = Get(it->hwnd);
        bool inside = false;
        if (window != nullptr) {
            const POINT origin = ClientOrigin(*window);
            // The client area in screen coordinates: an origin of (100, 50) and a client size of
            // 200 by 100 give 100 to 300 across and 50 to 150 down.
            const RECT client{origin.x, origin.y, origin.x + window->client.right - window->client.left,
                              origin.y + window->client.bottom - window->client.top};
            inside = Contains(client, cursor) && IsVisibleOnScreen(*window);
            if (inside) {
                // Being within the rectangle is not enough: a child or another window over that
                // point means the cursor has left.
                HWND under = WindowFromPoint(cursor);
                inside = under == it->hwnd;
            }
        }
        if (inside) {
            ++it;
            continue;
        }
        // A destroyed window loses its entry without a message.
        if (window != nullptr)
            PostMessage(it->hwnd, WM_MOUSELEAVE, 0, 0);
        it = trackers.erase(it);
    }
}

// One call may carry several flags. The cursor moves first, then an input is queued for each flag
// set, so a button in the same call reports the new position. The lock is held throughout and must
// be re-entrant, as GetForegroundWindow takes it again.
void InjectMouse(DWORD flags, LONG dx, LONG dy, DWORD data, ULONG_PTR extraInfo) {
    Guard guard(Lock());
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    if (flags & MOUSEEVENTF_MOVE) {
        if (flags & MOUSEEVENTF_ABSOLUTE) {
            // Absolute coordinates span the screen in 65536 steps: at a width of 1920, 32768
            // becomes 960 and 65535 becomes 1919. The product is widened first so that it does not
            // overflow.
            cursor.x = static_cast<LONG>((static_cast<long long>(dx) * width) >> 16);
            cursor.y = static_cast<LONG>((static_cast<long long>(dy) * height) >> 16);
        } else {
            cursor.x += dx;
            cursor.y += dy;
        }
        cursor.x = std::clamp<LONG>(cursor.x, 0, width - 1);
        cursor.y = std::clamp<LONG>(cursor.y, 0, height - 1);
    }
    struct Event {
        DWORD flag;
        UINT message;
        int vk;
        bool down;
    };
    // The order is the order of queueing: the move comes first, and a press comes before a release
    // of the same button, so both flags in one call make a click.
    static const Event events[] = {
        {MOUSEEVENTF_MOVE, WM_MOUSEMOVE, 0, false},
        {MOUSEEVENTF_LEFTDOWN, WM_LBUTTONDOWN, VK_LBUTTON, true},
        {MOUSEEVENTF_LEFTUP, WM_LBUTTONUP, VK_LBUTTON, false},
        {MOUSEEVENTF_RIGHTDOWN, WM_RBUTTONDOWN, VK_RBUTTON, true},
        {MOUSEEVENTF_RIGHTUP, WM_RBUTTONUP, VK_RBUTTON, false},
        {MOUSEEVENTF_MIDDLEDOWN, WM_MBUTTONDOWN, VK_MBUTTON, true},
        {MOUSEEVENTF_MIDDLEUP, WM_MBUTTONUP, VK_MBUTTON, false},
        {MOUSEEVENTF_WHEEL, WM_MOUSEWHEEL, 0, false},
    };
    if (flags & MOUSEEVENTF_MOVE)
        CheckTrackers();
    for (const Event& event : events) {
        if (!(flags & event.flag))
            continue;
        if (event.vk != 0)
            SetKey(asyncKeys, event.vk, event.down);
        RawInput raw;
        raw.message = event.message;
        raw.pt = cursor;
        raw.time = GetTickCount();
        raw.extraInfo = extraInfo;
        // Read after the key table changed, so a button press includes its own button in the mask
        // and a release no longer does.
        raw.wParam = MouseKeys(asyncKeys);
        if (event.message == WM_MOUSEWHEEL) {
            // The wheel turns what has the focus.
            HWND foreground = KeyboardThreadWindow();
            HWND target = nullptr;
            if (foreground != nullptr) {
                if (std::shared_ptr<Queue> queue = FindQueue(Get(foreground)->thread))
                    target = queue->inputState.focus;
            }
            raw.hwnd = target != nullptr ? target : WindowFromPoint(cursor);
            // The low word keeps the buttons and the high word takes the wheel's turn; a turn of
            // -120 arrives there as 0xFF88.
            raw.wParam = MAKEWPARAM(static_cast<WORD>(raw.wParam), static_cast<WORD>(data));
        } else {
            HWND capture = CaptureOwner();
            raw.hwnd = capture != nullptr ? capture : WindowFromPoint(cursor);
        }
        // Over the bare desktop nothing is queued, though the cursor and the key table have
        // already changed.
        if (raw.hwnd == nullptr || raw.hwnd == DesktopHandle())
            continue;
        Route(raw, event.message == WM_MOUSEMOVE ? QS_MOUSEMOVE : QS_MOUSEBUTTON);
    }
}

void InjectKey(WORD vk, WORD scan, DWORD flags, ULONG_PTR extraInfo) {
    Guard guard(Lock());
    if (flags & KEYEVENTF_UNICODE) {
        // The character rides in the high word; the key state does not change.
        RawInput raw;
        const bool up = (flags & KEYEVENTF_KEYUP) != 0;
        raw.message = up ? WM_KEYUP : WM_KEYDOWN;
        raw.wParam = MAKEWPARAM(VK_PACKET, scan);
        // Repeat count 1; a release also sets bits 30 and 31, the key was down and is going up, as
        // for ordinary keys.
        raw.lParam = static_cast<LPARAM>(static_cast<LONG>(1u | (up ? 0xC0000000u : 0u)));
        raw.pt = cursor;
        raw.time = GetTickCount();
        raw.extraInfo = extraInfo;
        Route(raw, QS_KEY);
        return;
    }
    const bool up = (flags & KEYEVENTF_KEYUP) != 0;
    // Must be read before the table changes: it tells a first press from a repeat, which sets bit
    // 30 below.
    const bool wasDown = IsDown(asyncKeys, vk);
    SetKeyAndGeneric(asyncKeys, vk, !up);
    const bool alt = IsDown(asyncKeys, VK_MENU);
    const bool control = IsDown(asyncKeys, VK_CONTROL);
    RawInput raw;
    // Alt with a key makes a system key, but Ctrl+Alt does not, so such combinations stay
    // ordinary. The Alt keys are named here because on release the table already shows Alt as up.
    const bool system = vk == VK_F10 || vk == VK_MENU || vk == VK_LMENU || vk == VK_RMENU || (alt && !control);
    raw.message = system ? (up ? WM_SYSKEYUP : WM_SYSKEYDOWN) : (up ? WM_KEYUP : WM_KEYDOWN);
    raw.wParam = vk;
    // With scan code 0x1E and no Alt, a first press gives 0x001E0001, a repeat 0x401E0001 and the
    // release 0xC01E0001.
    DWORD lParam = 1 | (static_cast<DWORD>(scan & 0xFF) << 16);
    if (flags & KEYEVENTF_EXTENDEDKEY)
        lParam |= 1u << 24;
    if (alt && !control)
        lParam |= 1u << 29;
    if (up || wasDown)
        lParam |= 1u << 30;
    if (up)
        lParam |= 1u << 31;
    raw.lParam = static_cast<LPARAM>(static_cast<LONG>(lParam));
    raw.pt = cursor;
    raw.time = GetTickCount();
    raw.extraInfo = extraInfo;
    Route(raw, QS_KEY);
}

// Works because both groups of messages are numbered in the same order: WM_LBUTTONDOWN, 0x0201,
// becomes 0x00A1, which is WM_NCLBUTTONDOWN.
UINT NonClientMessage(UINT message) { return message - WM_MOUSEMOVE + WM_NCMOUSEMOVE; }

bool IsButtonDown(UINT message) {
    return message == WM_LBUTTONDOWN || message == WM_RBUTTONDOWN || message == WM_MBUTTONDOWN;
}

// Brings the thread's key state up to the message just taken, so GetKeyState answers for that
// moment and not for input still waiting. VK_PACKET carries a character, not a key, and changes
// nothing.
void UpdateThreadKeys(Queue& queue, const RawInput& raw) {
    switch (raw.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if ((raw.wParam & 0xFF) != VK_PACKET)
            SetKeyAndGeneric(queue.keyState, static_cast<int>(raw.wParam & 0xFF), true);
        break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        if ((raw.wParam & 0xFF) != VK_PACKET)
            SetKeyAndGeneric(queue.keyState, static_cast<int>(raw.wParam & 0xFF), false);
        break;
    case WM_LBUTTONDOWN: SetKey(queue.keyState, VK_LBUTTON, true); break;
    case WM_LBUTTONUP: SetKey(queue.keyState, VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: SetKey(queue.keyState, VK_RBUTTON, true); break;
    case WM_RBUTTONUP: SetKey(queue.keyState, VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: SetKey(queue.keyState, VK_MBUTTON, true); break;
    case WM_MBUTTONUP: SetKey(queue.keyState, VK_MBUTTON, false); break;
    default: break;
    }
}

// Copies the item and leaves it in the queue, because the filter may still pass over it. The mutex
// is released on return; Route appends at the back, so it does not shift this index.
bool TakeRaw(Queue& queue, std::size_t index, RawInput& raw) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (index >= queue.input.size())
        return false;
    raw = queue.input[index];
    return true;
}

void DropRaw(Queue& queue, std::size_t index) {
    std::lock_guard<std::mutex> lock(queue.mutex);
    if (index < queue.input.size())
        queue.input.erase(queue.input.begin() + static_cast<std::ptrdiff_t>(index));
}

bool IsKeyboard(UINT message) { return message >= WM_KEYFIRST && message <= WM_KEYLAST; }

// A click in a child tells each parent up the chain, with the point in
// that parent's client coordinates, until a window that does not notify.
void NotifyParentsOfClick(HWND hwnd, UINT message, POINT screen) {
    for (;;) {
        HWND parent;
        // Starts from the screen point for each parent: with (150, 90) on screen and a parent's
        // client origin at (100, 50), that parent is told (50, 40).
        POINT point = screen;
        {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            if (window == nullptr || !(window->style & WS_CHILD) || (window->exStyle & WS_EX_NOPARENTNOTIFY) ||
                IsTopLevel(*window))
                return;
            parent = window->parent;
            Window* above = Get(parent);
            if (above == nullptr)
                return;
            const POINT origin = ClientOrigin(*above);
            point.x -= origin.x;
            point.y -= origin.y;
        }
        SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(message), 0),
                    MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
        hwnd = parent;
    }
}

}  // namespace

POINT CursorPosition() {
    Guard guard(Lock());
    return cursor;
}

// Turns queued input into the next message that fits the filter. Items that do not fit are stepped
// over by index and stay; items without a target, or eaten, are dropped and the loop goes on at
// the same index. Windows and hooks are called without the lock held, so they may change focus,
// capture or the queue meanwhile. False means no fitting input is left.
bool TakeInput(Queue& queue, MSG* msg, HWND filter, UINT filterMin, UINT filterMax, bool remove) {
    for (std::size_t index = 0;;) {
        RawInput raw;
        if (!TakeRaw(queue, index, raw))
            return false;
        if (IsKeyboard(raw.message)) {
            HWND hwnd;
            UINT message = raw.message;
            {
                Guard guard(Lock());
                // The target of a key is decided now, not at injection, so a focus change made
                // while handling earlier input applies to the keys behind it.
                hwnd = queue.inputState.focus;
                if (hwnd == nullptr) {
                    // Without a focus, keys go to the active window as system keys.
                    hwnd = queue.inputState.active;
                    if (message == WM_KEYDOWN)
                        message = WM_SYSKEYDOWN;
                    else if (message == WM_KEYUP)
                        message = WM_SYSKEYUP;
                }
            }
            if (hwnd == nullptr) {
                DropRaw(queue, index);
                continue;
            }
            // The filter is tested against the final message, so a key without a focus has to
            // match as WM_SYSKEYDOWN, not WM_KEYDOWN.
            if (!WindowMatches(filter, hwnd) || !MessageInRange(message, filterMin, filterMax)) {
                ++index;
                continue;
            }
            *msg = MSG{hwnd, message, raw.wParam, raw.lParam, raw.time, raw.pt};
            if (remove) {
                DropRaw(queue, index);
                UpdateThreadKeys(queue, raw);
            }
            return true;
        }

        HWND hwnd = raw.hwnd;
        HWND capture;
        {
            Guard guard(Lock());
            capture = queue.inputState.capture;
            // The capture may have changed since the input was routed, so the current one wins.
            // The wheel keeps the window chosen at injection.
            if (capture != nullptr && Get(capture) != nullptr && raw.message != WM_MOUSEWHEEL)
                hwnd = capture;
            // The window may have been destroyed while its input waited.
            if (Get(hwnd) == nullptr)
                hwnd = nullptr;
        }
        if (hwnd == nullptr) {
            DropRaw(queue, index);
            continue;
        }
        LRESULT hit = HTCLIENT;
        // With a capture no hit test is made: hit stays HTCLIENT, and the capture window gets
        // client messages even for points outside it.
        if (capture == nullptr && raw.message != WM_MOUSEWHEEL)
            hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(static_cast<WORD>(raw.pt.x), static_cast<WORD>(raw.pt.y)));
        UINT message = raw.message;
        WPARAM wParam = raw.wParam;
        LPARAM lParam;
        if (message == WM_MOUSEWHEEL) {
            lParam = MAKELPARAM(static_cast<WORD>(raw.pt.x), static_cast<WORD>(raw.pt.y));
        } else if (hit != HTCLIENT) {
            message = NonClientMessage(message);
            wParam = static_cast<WPARAM>(hit);
            lParam = MAKELPARAM(static_cast<WORD>(raw.pt.x), static_cast<WORD>(raw.pt.y));
        } else {
            POINT client = raw.pt;
            ScreenToClient(hwnd, &client);
            // Points left of or above the client area are negative and keep their low 16 bits: -10
            // travels as 0xFFF6.
            lParam = MAKELPARAM(static_cast<WORD>(client.x), static_cast<WORD>(client.y));
        }
        bool doubleClick = false;
        if (IsButtonDown(raw.message)) {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            // Outside the client area double clicks need no class style; inside, the class must
            // have CS_DBLCLKS.
            const bool wants = hit != HTCLIENT || (window != nullptr && window->cls && (window->cls->style & CS_DBLCLKS));
            InputState& state = queue.inputState;
            // A second press counts when it has the same button and window, comes within the
            // double-click time and lies no more than half the metric away: a metric of 4 allows 2
            // pixels to either side.
            doubleClick = wants && state.lastClickMessage == raw.message && state.lastClickWindow == hwnd &&
                          raw.time - state.lastClickTime <= GetDoubleClickTime() &&
                          std::abs(raw.pt.x - state.lastClickPoint.x) <= GetSystemMetrics(SM_CXDOUBLECLK) / 2 &&
                          std::abs(raw.pt.y - state.lastClickPoint.y) <= GetSystemMetrics(SM_CYDOUBLECLK) / 2;
            // A mere look must not record the press, or taking the same press afterwards would
            // match itself and turn into a double click.
            if (remove) {
                if (doubleClick) {
                    // Forgetting the press makes a third quick click a plain one, so four clicks
                    // give two double clicks and not three.
                    state.lastClickMessage = 0;
                } else {
                    state.lastClickMessage = raw.message;
                    state.lastClickWindow = hwnd;
                    state.lastClickTime = raw.time;
                    state.lastClickPoint = raw.pt;
                }
            }
            if (doubleClick)
                message += WM_LBUTTONDBLCLK - WM_LBUTTONDOWN;
        }
        if (!WindowMatches(filter, hwnd) || !MessageInRange(message, filterMin, filterMax)) {
            ++index;
            continue;
        }
        // The item leaves the queue before hooks and windows are called, since these may read
        // messages themselves and would meet it again.
        if (remove) {
            DropRaw(queue, index);
            UpdateThreadKeys(queue, raw);
        }
        MOUSEHOOKSTRUCT hook{raw.pt, hwnd, static_cast<UINT>(hit), raw.extraInfo};
        if (HasHooks(WH_MOUSE) &&
            CallHooks(WH_MOUSE, remove ? HC_ACTION : HC_NOREMOVE, message, reinterpret_cast<LPARAM>(&hook)) != 0) {
            // An eaten item must go even when the caller just looks: index has not moved, so the
            // loop would find the same item again without end.
            if (!remove)
                DropRaw(queue, index);
            continue;
        }
        // Nothing at that point takes the mouse. The window hears of it through WM_SETCURSOR, and
        // the message itself is not delivered.
        if (hit == HTERROR || hit == HTNOWHERE) {
            SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw.message)));
            if (!remove)
                DropRaw(queue, index);
            continue;
        }
        *msg = MSG{hwnd, message, wParam, lParam, raw.time, raw.pt};
        // A look, a capture or the wheel ends here: click activation and the cursor message belong
        // to a mouse message really taken without a capture.
        if (!remove || capture != nullptr || raw.message == WM_MOUSEWHEEL)
            return true;
        bool eat = false;
        if (IsButtonDown(raw.message))
            NotifyParentsOfClick(hwnd, raw.message, raw.pt);
        if (IsButtonDown(raw.message) && hwnd != GetActiveWindow()) {
            HWND top = GetAncestor(hwnd, GA_ROOT);
            if (top != nullptr) {
                // The clicked window decides whether its top-level window is activated and whether
                // the click still arrives. Any answer not listed activates and delivers.
                const LRESULT answer = SendMessage(hwnd, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top),
                                                   MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw.message)));
                switch (answer) {
                case MA_NOACTIVATEANDEAT:
                    eat = true;
                    break;
                case MA_NOACTIVATE:
                    break;
                case MA_ACTIVATEANDEAT:
                    eat = true;
                    [[fallthrough]];
                default:
                    // If activation is refused, the click is eaten.
                    if (top != GetActiveWindow() && !SetActive(top, true, true))
                        eat = true;
                    break;
                }
            }
        }
        SendMessage(hwnd, WM_SETCURSOR, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(static_cast<WORD>(hit), static_cast<WORD>(raw.message)));
        // The item was removed above, as this point is reached with remove set, so going on takes
        // the next one.
        if (eat)
            continue;
        return true;
    }
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

SHORT GetKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    const BYTE state = OwnQueue().keyState[virtualKey];
    // A key that is down gives a negative result: 0x81 becomes 0xFF81, while a key that is up but
    // toggled gives 1.
    return static_cast<SHORT>(((state & 0x80) ? 0xFF80 : 0) | (state & 0x01));
}

SHORT GetAsyncKeyState(int virtualKey) {
    if (virtualKey < 0 || virtualKey > 255)
        return 0;
    Guard guard(Lock());
    // Reads the injected state, which can be ahead of the thread's messages, and reports the down
    // bit without the toggle.
    return static_cast<SHORT>((asyncKeys[virtualKey] & 0x80) ? 0x8000 : 0);
}

BOOL GetKeyboardState(BYTE* state) {
    if (state == nullptr)
        return FALSE;
    std::copy(OwnQueue().keyState, OwnQueue().keyState + 256, state);
    return TRUE;
}

UINT SendInput(UINT count, const INPUT* inputs, int size) {
    if (inputs == nullptr || size != static_cast<int>(sizeof(INPUT))) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    // The lock is taken per entry, so input of other threads can fall in between. An unknown type
    // stops the loop: if the third of five entries is unknown, the answer is 2 and those two stay
    // injected.
    for (UINT i = 0; i < count; ++i) {
        const INPUT& input = inputs[i];
        if (input.type == INPUT_MOUSE)
            InjectMouse(input.mi.dwFlags, input.mi.dx, input.mi.dy, input.mi.mouseData, input.mi.dwExtraInfo);
        else if (input.type == INPUT_KEYBOARD)
            InjectKey(input.ki.wVk, input.ki.wScan, input.ki.dwFlags, input.ki.dwExtraInfo);
        else
            return i;
    }
    return count;
}

void mouse_event(DWORD flags, DWORD dx, DWORD dy, DWORD data, ULONG_PTR extraInfo) {
    // The cast brings back negative moves: 0xFFFFFFFF means one pixel to the left or up.
    InjectMouse(flags, static_cast<LONG>(dx), static_cast<LONG>(dy), data, extraInfo);
}

void keybd_event(BYTE virtualKey, BYTE scanCode, DWORD flags, ULONG_PTR extraInfo) {
    InjectKey(virtualKey, scanCode, flags, extraInfo);
}

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr)
        return FALSE;
    *point = CursorPosition();
    return TRUE;
}

BOOL SetCursorPos(int x, int y) {
    Guard guard(Lock());
    cursor.x = std::clamp(x, 0, GetSystemMetrics(SM_CXSCREEN) - 1);
    cursor.y = std::clamp(y, 0, GetSystemMetrics(SM_CYSCREEN) - 1);
    // No mouse move is queued here, but tracking windows the cursor has left still get their
    // WM_MOUSELEAVE.
    CheckTrackers();
    return TRUE;
}

UINT GetDoubleClickTime() { return 500; }

BOOL TrackMouseEvent(TRACKMOUSEEVENT* track) {
    if (track == nullptr || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Guard guard(Lock());
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = 0;
        track->hwndTrack = nullptr;
        for (const Tracker& tracker : trackers) {
            if (Get(tracker.hwnd) != nullptr && Get(tracker.hwnd)->thread == GetCurrentThreadId()) {
                track->dwFlags = tracker.flags;
                track->hwndTrack = tracker.hwnd;
            }
        }
        return TRUE;
    }
    if (Get(track->hwndTrack) == nullptr) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    auto it = std::find_if(trackers.begin(), trackers.end(), [&](const Tracker& t) { return t.hwnd == track->hwndTrack; });
    if (track->dwFlags & TME_CANCEL) {
        if (it != trackers.end() && (track->dwFlags & TME_LEAVE))
            trackers.erase(it);
        return TRUE;
    }
    if (!(track->dwFlags & TME_LEAVE))
        return TRUE;
    // One tracked window per thread.
    const DWORD thread = Get(track->hwndTrack)->thread;
    trackers.erase(std::remove_if(trackers.begin(), trackers.end(),
                                  [&](const Tracker& t) {
                                      Window* window = Get(t.hwnd);
                                      return window == nullptr || (window->thread == thread && t.hwnd != track->hwndTrack);
                                  }),
                   trackers.end());
    // Asking again for a window already tracked adds no second entry, which would post
    // WM_MOUSELEAVE twice.
    if (std::none_of(trackers.begin(), trackers.end(), [&](const Tracker& t) { return t.hwnd == track->hwndTrack; }))
        trackers.push_back(Tracker{track->hwndTrack, TME_LEAVE});
    // If the cursor is already outside, the message is posted at once instead of waiting for the
    // next move.
    CheckTrackers();
    return TRUE;
}

namespace {

// The character a key types on the US layout with the thread's key state;
// 0 for keys that type none.
int CharacterOf(int vk, bool shift, bool control, bool capsLock) {
    if (vk >= 'A' && vk <= 'Z') {
        // Control characters count from A as 1, so Ctrl+C gives 3, with or without shift.
        if (control)
            return vk - 'A' + 1;
        // Shift and caps lock cancel each other: both together type a lower-case letter.
        const bool upper = shift != capsLock;
        return upper ? vk : vk - 'A' + 'a';
    }
    // With control held, keys not listed type nothing, so this has to come before the digits and
    // the table.
    if (control) {
        switch (vk) {
        case VK_RETURN: return '\n';
        case VK_BACK: return 0x7F;
        case VK_OEM_4: return 0x1B;
        case VK_OEM_5: return 0x1C;
        case VK_OEM_6: return 0x1D;
        case VK_ESCAPE: return 0x1B;
        case VK_SPACE: return ' ';
        default: return 0;
        }
    }
    // The string is indexed by digit and starts at 0: shift+0 gives ')' and shift+1 gives '!'.
    if (vk >= '0' && vk <= '9')
        return shift ? ")!@#$%^&*("[vk - '0'] : vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    struct Pair {
        int vk;
        char plain;
        char shifted;
    };
    static const Pair pairs[] = {
        {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},  {VK_ESCAPE, 0x1B, 0x1B},  {VK_TAB, '\t', '\t'},
        {VK_BACK, 0x08, 0x08},    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},       {VK_SUBTRACT, '-', '-'},
        {VK_DECIMAL, '.', '.'},   {VK_DIVIDE, '/', '/'},    {VK_OEM_1, ';', ':'},     {VK_OEM_PLUS, '=', '+'},
        {VK_OEM_COMMA, ',', '<'}, {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},
        {VK_OEM_3, '`', '~'},     {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},    {VK_OEM_6, ']', '}'},
        {VK_OEM_7, '\'', '"'},
    };
    for (const Pair& pair : pairs) {
        if (pair.vk == vk)
            return shift ? pair.shifted : pair.plain;
    }
    return 0;
}

}  // namespace

namespace platform {
namespace win32 {
namespace detail {

// Uses the injected key state, where TranslateMessage uses the thread's own. Control is ignored
// while Alt is down, as it is there.
int CharacterOfKeyNow(int vk) {
    Guard guard(Lock());
    const bool alt = IsDown(asyncKeys, VK_MENU);
    return CharacterOf(vk, IsDown(asyncKeys, VK_SHIFT), IsDown(asyncKeys, VK_CONTROL) && !alt,
                       (asyncKeys[VK_CAPITAL] & 0x01) != 0);
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

// Posts the character as a separate message behind the key message, which stays unchanged. TRUE
// means it was a key message, not that a character came of it: VK_F1 posts nothing and still gives
// TRUE.
BOOL TranslateMessage(const MSG* msg) {
    if (msg == nullptr)
        return FALSE;
    switch (msg->message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        if ((msg->wParam & 0xFFFF) == VK_PACKET) {
            // A character the code page lacks arrives as '?', as the system does.
            std::u16string unit(1, static_cast<char16_t>(HIWORD(msg->wParam)));
            std::string ansi;
            if (!platform::TryUtf16ToAnsi(unit, ansi) || ansi.empty())
                ansi = "?";
            // A character of several bytes in the code page becomes several WM_CHAR messages in
            // order. The cast to BYTE stops sign extension, so 0xE9 arrives as 0xE9.
            for (char byte : ansi)
                PostMessage(msg->hwnd, WM_CHAR, static_cast<BYTE>(byte), msg->lParam);
            return TRUE;
        }
        const BYTE* keys = OwnQueue().keyState;
        const bool alt = (keys[VK_MENU] & 0x80) != 0;
        // Ctrl with Alt does not count as control, so the key types its plain character instead of
        // a control code.
        const bool control = (keys[VK_CONTROL] & 0x80) != 0 && !alt;
        const int ch = CharacterOf(static_cast<int>(msg->wParam & 0xFF), (keys[VK_SHIFT] & 0x80) != 0, control,
                                   (keys[VK_CAPITAL] & 0x01) != 0);
        if (ch != 0)
            PostMessage(msg->hwnd, msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR, static_cast<WPARAM>(ch),
                        msg->lParam);
        return TRUE;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return TRUE;
    default:
        return FALSE;
    }
}
