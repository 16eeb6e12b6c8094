// Showing, moving, sizing and stacking windows.
#include <algorithm>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/Focus.h"
#include "platform/win32/detail/Paint.h"
#include "platform/win32/detail/WindowTree.h"

using namespace platform::win32::detail;

namespace {

// The flags that together say nothing moved, changed size or was restacked. SetWindowPos compares
// its final flags with this set to decide whether WM_WINDOWPOSCHANGED is due.
constexpr UINT kNoPositionChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | SWP_NOZORDER;
// The bits that take part in that comparison. A frame change, a show or a hide counts as a change
// even when all the bits above are set.
constexpr UINT kStatusFlags = kNoPositionChange | SWP_FRAMECHANGED | SWP_HIDEWINDOW | SWP_SHOWWINDOW;

// Moves the window within its parent's z-order (lock held).
void Restack(Window& window, HWND after) {
    Window* parent = Get(window.parent);
    if (parent == nullptr)
        return;
    auto& siblings = parent->children;
    // The front of the list is the top of the z-order. The window is taken out before a place is
    // looked for, so that it is not counted among its own siblings and the iterators below stay
    // valid.
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
    const bool topLevel = IsTopLevel(window);
    if (after == HWND_TOPMOST && topLevel)
        window.exStyle |= WS_EX_TOPMOST;
    else if (after == HWND_NOTOPMOST && topLevel)
        window.exStyle &= ~WS_EX_TOPMOST;
    auto where = siblings.begin();
    if (after == HWND_BOTTOM) {
        where = siblings.end();
    } else if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        // Topmost windows stay above the others.
        if (topLevel && !(window.exStyle & WS_EX_TOPMOST)) {
            // Skips the leading topmost windows. With T1 and T2 topmost in [T1, T2, A, B], raising
            // B to HWND_TOP gives [T1, T2, B, A].
            while (where != siblings.end()) {
                Window* sibling = Get(*where);
                if (sibling == nullptr || !(sibling->exStyle & WS_EX_TOPMOST))
                    break;
                ++where;
            }
        }
    } else {
        // A real handle means directly below that window: in [A, B, C], placing C after A gives
        // [A, C, B]. A handle that is not a sibling puts the window at the front.
        auto it = std::find(siblings.begin(), siblings.end(), after);
        where = it == siblings.end() ? siblings.begin() : it + 1;
    }
    siblings.insert(where, window.handle);
}

// The flags a change really needs, as the system works them out after
// WM_WINDOWPOSCHANGING (lock held).
void FixupFlags(Window& window, WINDOWPOS& pos) {
    UINT& flags = pos.flags;
    // Showing a visible window or hiding a hidden one is no change, so the flag is dropped. A
    // window that is hidden and stays so has nothing to redraw.
    if (window.style & WS_VISIBLE) {
        flags &= ~SWP_SHOWWINDOW;
    } else {
        flags &= ~SWP_HIDEWINDOW;
        if (!(flags & SWP_SHOWWINDOW))
            flags |= SWP_NOREDRAW;
    }
    // Clamped before the comparison below, so a negative size asked of a window already 0 wide and
    // high counts as no change.
    if (pos.cx < 0)
        pos.cx = 0;
    if (pos.cy < 0)
        pos.cy = 0;
    // Turns a request for the present size or place into a no-change flag. SetWindowPos has
    // already filled in the present values for whatever the caller left alone, so the comparison
    // holds for those too.
    const RECT& old = window.window;
    if (old.right - old.left == pos.cx && old.bottom - old.top == pos.cy)
        flags |= SWP_NOSIZE;
    if (old.left == pos.x && old.top == pos.y)
        flags |= SWP_NOMOVE;
    if (!IsChildStyle(window) || IsTopLevel(window)) {
        // Activating brings a window to the top.
        if (!(flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW)) &&
            (!(flags & SWP_NOZORDER) || (pos.hwndInsertAfter != HWND_TOPMOST && pos.hwndInsertAfter != HWND_NOTOPMOST))) {
            flags &= ~SWP_NOZORDER;
            pos.hwndInsertAfter = HWND_TOP;
        }
    }
    if (flags & SWP_NOZORDER)
        return;
    Window* parent = Get(window.parent);
    const auto& siblings = parent->children;
    const HWND after = pos.hwndInsertAfter;
    // From here on, SWP_NOZORDER is set when the window already is where it was asked to go, which
    // spares a restack.
    if (after == HWND_TOP) {
        if (!siblings.empty() && siblings.front() == window.handle)
            flags |= SWP_NOZORDER;
    } else if (after == HWND_BOTTOM) {
        if (!siblings.empty() && siblings.back() == window.handle)
            flags |= SWP_NOZORDER;
    } else if (after == HWND_TOPMOST) {
        // Being in front is not enough: the window must also carry the topmost style, or the
        // request still has to set it.
        if ((window.exStyle & WS_EX_TOPMOST) && !siblings.empty() && siblings.front() == window.handle)
            flags |= SWP_NOZORDER;
    } else if (after == HWND_NOTOPMOST) {
        if (!(window.exStyle & WS_EX_TOPMOST))
            flags |= SWP_NOZORDER;
    } else {
        Window* other = Get(after);
        auto it = std::find(siblings.begin(), siblings.end(), after);
        if (other == nullptr || it == siblings.end()) {
            // An unknown sibling leaves the order alone, as does naming the window itself or the
            // one directly above it: in [A, B], placing B after A changes nothing.
            flags |= SWP_NOZORDER;
        } else if (after == window.handle || (it + 1 != siblings.end() && *(it + 1) == window.handle)) {
            flags |= SWP_NOZORDER;
        }
    }
}

// Owned windows stay above their owner: a window that moves up in the
// z-order takes the windows it owns along above it, and one that is owned
// goes no lower than its owner. Answers where the window goes.
HWND KeepOwnedAbove(HWND hwnd, HWND after) {
    // A snapshot of the top-level order. The lock is not held across the SetWindowPos calls below,
    // because they send messages, so the helpers look each handle up again and treat a destroyed
    // window as neither topmost nor owned.
    std::vector<HWND> tops;
    HWND owner;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || !IsTopLevel(*window))
            return after;
        tops = Desktop().children;
        owner = window->owner;
    }
    auto topmost = [](HWND each) {
        Guard guard(Lock());
        Window* w = Get(each);
        return w != nullptr && (w->exStyle & WS_EX_TOPMOST) != 0;
    };
    auto ownerOf = [](HWND each) {
        Guard guard(Lock());
        Window* w = Get(each);
        return w != nullptr ? w->owner : nullptr;
    };
    // Walks down from the top. If the owner comes before the requested place, the window is put
    // directly above the owner instead. Moving W to the bottom of [W, T, O], where O owns W, makes
    // T the window to follow, giving [T, W, O].
    if (owner != nullptr && after != HWND_TOPMOST) {
        for (std::size_t i = 0; i < tops.size(); ++i) {
            const bool isTopmost = topmost(tops[i]);
            if (tops[i] == owner) {
                after = i > 0 ? tops[i - 1] : (isTopmost ? HWND_TOPMOST : HWND_TOP);
                break;
            }
            // The requested place is just below the topmost windows. Reaching the first ordinary
            // window without meeting the owner means that place is already above it.
            if (after == HWND_TOP || after == HWND_NOTOPMOST) {
                if (!isTopmost)
                    break;
            } else if (tops[i] == after) {
                break;
            }
        }
    }
    // Going to the bottom pulls no owned windows along.
    if (after == HWND_BOTTOM)
        return after;
    // Finds the index in the snapshot where the window is headed. Only owned windows between there
    // and its present place have to be moved.
    std::size_t i = 0;
    if (after == HWND_TOP || after == HWND_NOTOPMOST) {
        if (after == HWND_NOTOPMOST || !topmost(hwnd)) {
            while (i < tops.size() && topmost(tops[i]))
                ++i;
        }
    } else if (after != HWND_TOPMOST) {
        for (i = 0; i < tops.size(); ++i) {
            if (tops[i] == after)
                break;
            if (tops[i] == hwnd)
                return after;  // moving down: the owned windows stay where they are
        }
    }
    // Each owned window is put below the previous one, and the window itself follows the last, so
    // their order is kept. If W owns P1 and P2 in [A, P1, P2, W], raising W gives [P1, P2, W, A].
    // The nested call comes back through this function and so brings along what the owned window
    // itself owns.
    for (; i < tops.size(); ++i) {
        if (tops[i] == hwnd)
            break;
        if (ownerOf(tops[i]) != hwnd)
            continue;
        SetWindowPos(tops[i], after, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOSENDCHANGING | SWP_DEFERERASE);
        after = tops[i];
    }
    return after;
}

}  // namespace

// Works in stages: ask the window, settle the flags, work out the new rectangles, store them all
// under one lock, then report. The lock is released before each message, and the window is looked
// up again after it, since a handler may destroy it.
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    WINDOWPOS pos{hwnd, insertAfter, x, y, width, height, flags};
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || hwnd == DesktopHandle()) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    // The handler gets pos itself and may change the place, size, order or flags. The steps that
    // follow mostly go by pos.flags, not by the flags passed in.
    if (!(flags & SWP_NOSENDCHANGING))
        SendMessage(hwnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&pos));
    RECT oldWindow;
    RECT oldClient;
    RECT newWindow;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return FALSE;
        // What the caller leaves alone stays as it is.
        if (pos.flags & SWP_NOMOVE) {
            pos.x = window->window.left;
            pos.y = window->window.top;
        }
        if (pos.flags & SWP_NOSIZE) {
            pos.cx = window->window.right - window->window.left;
            pos.cy = window->window.bottom - window->window.top;
        }
        FixupFlags(*window, pos);
    }
    // Skipped only when the order stays and the window is neither shown nor hidden. It must run
    // without the lock, as it may call back into SetWindowPos.
    if ((pos.flags & (SWP_NOZORDER | SWP_HIDEWINDOW | SWP_SHOWWINDOW)) != SWP_NOZORDER)
        pos.hwndInsertAfter = KeepOwnedAbove(hwnd, pos.hwndInsertAfter);
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return FALSE;
        // Read after the owned windows were moved, because the messages sent for them may have
        // changed this window too.
        oldWindow = window->window;
        oldClient = window->client;
        newWindow = oldWindow;
        // Moving keeps the size; sizing then measures from the new corner. A window at (10,
        // 10)-(110, 60) moved to (30, 20) becomes (30, 20)-(130, 70), and a size of 50 by 40 then
        // makes it (30, 20)-(80, 60).
        if (!(pos.flags & SWP_NOMOVE))
            newWindow = Offset(newWindow, pos.x - oldWindow.left, pos.y - oldWindow.top);
        if (!(pos.flags & SWP_NOSIZE)) {
            newWindow.right = newWindow.left + pos.cx;
            newWindow.bottom = newWindow.top + pos.cy;
        }
    }
    // Without a size or frame change the client area simply travels with the window. Both client
    // flags start out as unchanged and are cleared when a difference turns up.
    RECT newClient = Offset(oldClient, newWindow.left - oldWindow.left, newWindow.top - oldWindow.top);
    pos.flags |= SWP_NOCLIENTMOVE | SWP_NOCLIENTSIZE;
    if ((pos.flags & (SWP_NOSIZE | SWP_FRAMECHANGED)) != SWP_NOSIZE) {
        NCCALCSIZE_PARAMS params{};
        // The handler receives the new window, old window and old client rectangles, and leaves
        // the new client rectangle in the first slot.
        params.rgrc[0] = newWindow;
        params.rgrc[1] = oldWindow;
        params.rgrc[2] = oldClient;
        params.lppos = &pos;
        SendMessage(hwnd, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&params));
        newClient = params.rgrc[0];
        if (newClient.right - newClient.left != oldClient.right - oldClient.left ||
            newClient.bottom - newClient.top != oldClient.bottom - oldClient.top)
            pos.flags &= ~SWP_NOCLIENTSIZE;
    }
    if (newClient.left != oldClient.left || newClient.top != oldClient.top)
        pos.flags &= ~SWP_NOCLIENTMOVE;

    bool topLevel;
    RECT screenRect;
    bool visible;
    bool child;
    bool desktopChild;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return FALSE;
        // The old rectangle in screen coordinates, taken with the old visibility before anything
        // is overwritten, because WindowMoved needs the state from before the change. A child at
        // (10, 10)-(110, 60) whose screen origin is (210, 310) gives (210, 310)-(310, 360).
        const RECT oldScreen = Offset(oldWindow, WindowOrigin(*window).x - oldWindow.left,
                                      WindowOrigin(*window).y - oldWindow.top);
        const bool wasVisible = IsVisibleOnScreen(*window);
        window->window = newWindow;
        window->client = newClient;
        if (!(pos.flags & SWP_NOZORDER))
            Restack(*window, pos.hwndInsertAfter);
        if (pos.flags & SWP_SHOWWINDOW)
            window->style |= WS_VISIBLE;
        if (pos.flags & SWP_HIDEWINDOW)
            window->style &= ~WS_VISIBLE;
        WindowMoved(*window, oldScreen, wasVisible, oldWindow, oldClient, pos.flags);
        topLevel = IsTopLevel(*window);
        child = IsChildStyle(*window) && !topLevel;
        // A child window moved to the desktop (a drop-down list) is never
        // the active window, as on the system.
        desktopChild = IsChildStyle(*window) && topLevel;
        visible = (window->style & WS_VISIBLE) != 0;
        screenRect = window->window;
    }
    // Told on each call for a top-level window, whether or not something changed, using values
    // copied out under the lock.
    if (topLevel)
        platform::win32::CurrentBackend().TopLevelChanged(hwnd, screenRect, visible);
    if (!(pos.flags & (SWP_NOACTIVATE | SWP_HIDEWINDOW))) {
        if (child)
            SendMessage(hwnd, WM_CHILDACTIVATE, 0, 0);
        else if (!desktopChild)
            SetForegroundWindow(hwnd);
    }
    // Tests the caller's own flags, so a WM_WINDOWPOSCHANGING handler cannot alter this choice.
    // KeepOwnedAbove passes the flag for the windows it moves.
    if (!(flags & SWP_DEFERERASE))
        EraseAfterWindowPos(hwnd, flags, pos.flags);
    // A call that changed nothing reports nothing.
    if ((pos.flags & kStatusFlags) != kNoPositionChange)
        SendMessage(hwnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&pos));
    return TRUE;
}

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint) {
    // The null handle has no effect on the order, because SWP_NOZORDER is set.
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0u : static_cast<UINT>(SWP_NOREDRAW)));
}

// SWP_NOACTIVATE is left out, so a raised top-level window is also brought to the foreground.
BOOL BringWindowToTop(HWND hwnd) { return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

// Answers whether the window was visible before the call, not whether it worked.
BOOL ShowWindow(HWND hwnd, int command) {
    bool wasVisible;
    bool child;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || hwnd == DesktopHandle()) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        wasVisible = (window->style & WS_VISIBLE) != 0;
        child = IsChildStyle(*window) && !IsTopLevel(*window);
    }
    bool parentVisible;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        Window* parent = window != nullptr ? Get(window->parent) : nullptr;
        // A window directly on the desktop counts as having a visible parent.
        parentVisible = parent == nullptr || parent->handle == DesktopHandle() || IsVisibleOnScreen(*parent);
    }
    UINT swp = 0;
    bool show = true;
    switch (command) {
    case SW_HIDE:
        // Hiding a hidden window ends here, without a message.
        if (!wasVisible)
            return FALSE;
        show = false;
        swp |= SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (child)
            swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    case SW_SHOWNA:
        // Shown again even when visible: it still gets WM_SHOWWINDOW.
        swp |= SWP_NOACTIVATE | SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (child)
            swp |= SWP_NOZORDER;
        break;
    case SW_SHOWNOACTIVATE:
    case SW_SHOWMINNOACTIVE:
        swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        [[fallthrough]];
    default:
        // An already visible window needs nothing more; SW_SHOWNA is the one command that goes on
        // regardless.
        if (wasVisible)
            return TRUE;
        swp |= SWP_SHOWWINDOW | SWP_NOSIZE | SWP_NOMOVE;
        if (child)
            swp |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    }
    if (show != wasVisible || command == SW_SHOWNA) {
        SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
        // WM_SHOWWINDOW goes out before the style changes, and its handler may have destroyed the
        // window.
        if (!IsWindow(hwnd))
            return wasVisible ? TRUE : FALSE;
    }
    if (!parentVisible) {
        // Under a hidden parent only the style changes.
        Guard guard(Lock());
        // Returns before the size messages below, so a pending needSize is kept for a later show.
        if (Window* window = Get(hwnd)) {
            if (show)
                window->style |= WS_VISIBLE;
            else
                window->style &= ~WS_VISIBLE;
        }
        return wasVisible ? TRUE : FALSE;
    }
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, swp);
    if (command == SW_HIDE) {
        // Runs after the window is hidden. The focus is read only afterwards, since activating
        // another window can move it.
        if (hwnd == GetActiveWindow())
            ActivateOtherWindow(hwnd);
        // A focus left inside the hidden window goes to its parent.
        HWND focus = GetFocus();
        if (focus != nullptr && (focus == hwnd || IsChild(hwnd, focus))) {
            HWND parent = GetAncestor(hwnd, GA_PARENT);
            // The desktop does not take the focus; a top-level window leaves none.
            SetFocus(parent == GetDesktopWindow() ? nullptr : parent);
        }
    }
    bool needSize = false;
    RECT client{};
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return wasVisible ? TRUE : FALSE;
        needSize = window->needSize;
        // Cleared under the lock before the messages go out, so a handler that calls ShowWindow
        // again does not send them twice.
        window->needSize = false;
        client = window->client;
    }
    if (needSize) {
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
        // The casts keep the low 16 bits, so a negative position survives: -5 is sent as 65531 and
        // reads back as -5 when taken as a signed 16-bit value.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    }
    return wasVisible ? TRUE : FALSE;
}
