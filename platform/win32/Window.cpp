// Creating and destroying windows, the tree, window longs, text and enabling.
#include "platform/win32/Window.h"

#include <algorithm>
#include <cstring>
#include <unistd.h>

#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Hooks.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/detail/Focus.h"
#include "platform/win32/detail/Hooks.h"
#include "platform/win32/detail/Paint.h"
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowLife.h"
#include "platform/win32/detail/WindowTree.h"

using namespace platform::win32::detail;
using platform::SetLastError;

namespace platform {
namespace win32 {
namespace detail {
namespace {

// Get with the error recorded for the caller. Its callers hold Lock() for as long as they use the
// pointer.
Window* Find(HWND hwnd) {
    Window* window = Get(hwnd);
    if (window == nullptr)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return window;
}

// Takes the window out of its parent's list but leaves window.parent set. A second call finds
// nothing to remove, which FreeWindow relies on, as it unlinks before Free does so again.
void Unlink(Window& window) {
    Window* parent = Get(window.parent);
    if (parent == nullptr)
        return;
    auto& siblings = parent->children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window.handle), siblings.end());
}

// A new child window goes to the bottom of its siblings; a new top-level
// window on top of the others of its kind: below the topmost ones unless it
// is topmost itself.
void Link(Window& window, Window& parent) {
    auto& siblings = parent.children;
    if (!IsTopLevel(window)) {
        siblings.push_back(window.handle);
        return;
    }
    auto where = siblings.begin();
    if (IsTopLevel(window) && (window.exStyle & WS_EX_TOPMOST) == 0) {
        // The front of the list is the top. With topmost windows A and B above C, an ordinary new
        // window gives A, B, new, C; a topmost one goes in front of A.
        while (where != siblings.end()) {
            Window* sibling = Get(*where);
            if (sibling == nullptr || (sibling->exStyle & WS_EX_TOPMOST) == 0)
                break;
            ++where;
        }
    }
    siblings.insert(where, window.handle);
}

// Tells a child's parent that the child is created or destroyed. Parent and id are copied under
// the lock and the message is sent after it is released, because a handler can run any code, even
// calls back into these functions.
void SendParentNotify(HWND hwnd, UINT event) {
    HWND parent;
    UINT_PTR id;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || (window->style & WS_CHILD) == 0 || (window->exStyle & WS_EX_NOPARENTNOTIFY) != 0 ||
            IsTopLevel(*window))
            return;
        parent = window->parent;
        id = window->id;
    }
    SendMessage(parent, WM_PARENTNOTIFY, MAKEWPARAM(static_cast<WORD>(event), static_cast<WORD>(id)),
                reinterpret_cast<LPARAM>(hwnd));
}

// WM_DESTROY goes to the window, then to its children, parents first.
void SendDestroyMessages(HWND hwnd) {
    {
        Guard guard(Lock());
        if (Get(hwnd) == nullptr)
            return;
    }
    // Activation moves on while this window is still whole, before its handler starts tearing
    // things down.
    if (GetActiveWindow() == hwnd)
        ActivateOtherWindow(hwnd);
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    std::vector<HWND> children;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        // The WM_DESTROY handler may have destroyed the window itself.
        if (window == nullptr)
            return;
        // A copy, because handlers may add or remove children during the walk. A child that has
        // gone meanwhile is skipped by the check at the top of the call.
        children = window->children;
    }
    for (HWND child : children)
        SendDestroyMessages(child);
}

// Drops the record without sending a message; the caller holds Lock(). Input state and class count
// are settled first, as Erase gives up the table's hold on the record and the reference may be
// dead afterwards. The count matches the increment in CreateWindowExA.
void Free(Window& window) {
    Unlink(window);
    ForgetInInputState(window.handle);
    if (window.cls)
        --window.cls->windows;
    Erase(window.handle);
}

// WM_NCDESTROY goes to the children first, then the window leaves the tree.
void FreeWindow(HWND hwnd) {
    // Children, thread and kind are noted now, since the record is gone by the time the last steps
    // need them.
    std::vector<HWND> children;
    DWORD thread;
    bool topLevel;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return;
        children = window->children;
        thread = window->thread;
        topLevel = IsTopLevel(*window);
    }
    for (HWND child : children)
        FreeWindow(child);
    {
        Guard guard(Lock());
        // Out of the parent's list but still in the handle table, so WM_NCDESTROY below can reach
        // it.
        if (Window* window = Get(hwnd))
            Unlink(*window);
    }
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    std::shared_ptr<Queue> queue = FindQueue(thread);
    {
        Guard guard(Lock());
        // Looked up again: code run by WM_NCDESTROY may have freed the record already.
        if (Window* window = Get(hwnd))
            Free(*window);
    }
    if (queue) {
        PurgeWindow(*queue, hwnd);
        // Timer lists are used without the lock, so only the thread that owns the queue may change
        // this one.
        if (thread == GetCurrentThreadId())
            KillWindowTimers(*queue, hwnd);
    }
    if (topLevel)
        CurrentBackend().TopLevelDestroyed(hwnd);
}

// Turns the position and size arguments into a rectangle. CW_USEDEFAULT in x also decides y, and
// in width also decides height. A child gets 0 for them; a top-level window gets the corner of the
// work area and three quarters of its size, so 1280 x 994 gives 960 x 745.
RECT DefaultRect(int x, int y, int width, int height, bool topLevel) {
    if (!topLevel) {
        if (x == CW_USEDEFAULT)
            x = y = 0;
        if (width == CW_USEDEFAULT)
            width = height = 0;
        return {x, y, x + width, y + height};
    }
    RECT work;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    if (x == CW_USEDEFAULT) {
        x = work.left;
        y = work.top;
    }
    if (width == CW_USEDEFAULT) {
        width = (work.right - work.left) * 3 / 4;
        height = (work.bottom - work.top) * 3 / 4;
    }
    return {x, y, x + std::max(width, 0), y + std::max(height, 0)};
}

}  // namespace

// Frees the records of a thread's windows without sending them any message. The backend hears of
// the top-level ones after the lock is released, so their handles are collected before Free takes
// the records away.
void ForgetWindowsOfThread(DWORD thread) {
    std::vector<HWND> topLevels;
    {
        Guard guard(Lock());
        for (HWND hwnd : WindowsOfThread(thread)) {
            Window* window = Get(hwnd);
            if (window == nullptr)
                continue;
            if (IsTopLevel(*window))
                topLevels.push_back(hwnd);
            Free(*window);
        }
    }
    for (HWND hwnd : topLevels)
        CurrentBackend().TopLevelDestroyed(hwnd);
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

// Builds the record and puts it in the table and the tree under one lock, then sends the creation
// messages with the lock released. The order is the CBT hook, WM_NCCREATE, WM_NCCALCSIZE,
// WM_CREATE, size and move, the parent's notice, and last the showing. Handlers may destroy the
// window at several of these points, so its existence is checked again between them.
HWND CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName, DWORD style, int x, int y, int width,
                     int height, HWND parentArg, HMENU menu, HINSTANCE instance, LPVOID param) {
    OwnQueue();  // the thread that makes a window gets its queue
    // This shared pointer keeps the record readable to the end even if a handler destroys the
    // window. That is why the later checks ask for the handle and not the pointer.
    auto window = std::make_shared<Window>();
    HWND hwnd;
    {
        Guard guard(Lock());
        window->cls = FindClass(className);
        if (!window->cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        const bool child = (style & WS_CHILD) != 0;
        if (child) {
            if (parentArg == nullptr) {
                SetLastError(ERROR_TLW_WITH_WSCHILD);
                return nullptr;
            }
            if (Find(parentArg) == nullptr)
                return nullptr;
            window->parent = parentArg;
            // For a child the menu argument carries its id.
            window->id = reinterpret_cast<UINT_PTR>(menu);
        } else {
            window->parent = DesktopHandle();
            if (parentArg != nullptr) {
                Window* owner = Find(parentArg);
                if (owner == nullptr)
                    return nullptr;
                Window* root = TopLevelOf(*owner);
                // The owner is the top-level window above the one passed in, so passing a button
                // makes its dialog the owner.
                window->owner = root != nullptr ? root->handle : nullptr;
            }
        }
        window->thread = GetCurrentThreadId();
        window->proc = window->cls->proc;
        // Visibility is held back until ShowWindow at the end, so the window does not count as
        // visible while its creation messages run.
        window->style = style & ~WS_VISIBLE;
        window->exStyle = exStyle;
        // Neither child nor pop-up: an overlapped window, which gets a caption whether asked for
        // or not.
        if ((style & (WS_CHILD | WS_POPUP)) == 0) {
            window->style |= WS_CLIPSIBLINGS | WS_CAPTION;
            window->needSize = true;
        }
        // This tests the adjusted style. WS_CAPTION contains WS_DLGFRAME, so each overlapped
        // window gets the edge as well.
        if ((exStyle & WS_EX_DLGMODALFRAME) || (window->style & (WS_DLGFRAME | WS_THICKFRAME)))
            window->exStyle |= WS_EX_WINDOWEDGE;
        window->instance = instance;
        window->extra.assign(static_cast<std::size_t>(window->cls->windowExtra), 0);
        window->window = DefaultRect(x, y, width, height, IsTopLevel(*window));
        // The client area equals the whole window until WM_NCCALCSIZE has been answered.
        window->client = window->window;
        // Insert comes before Link, because Link stores the handle in the parent's list.
        hwnd = Insert(window);
        if (hwnd == nullptr) {
            SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return nullptr;
        }
        ++window->cls->windows;
        Link(*window, *Get(window->parent));
    }
    const bool topLevel = IsTopLevel(*window);
    if (topLevel)
        platform::win32::CurrentBackend().TopLevelCreated(hwnd, window->window);

    // One record serves the hook, WM_NCCREATE and WM_CREATE. It carries the style as the caller
    // gave it, WS_VISIBLE included, but the extended style as adjusted above.
    CREATESTRUCTA cs{};
    cs.lpCreateParams = param;
    cs.hInstance = instance;
    cs.hMenu = menu;
    cs.hwndParent = parentArg;
    cs.x = window->window.left;
    cs.y = window->window.top;
    cs.cx = window->window.right - window->window.left;
    cs.cy = window->window.bottom - window->window.top;
    cs.style = static_cast<LONG>(style);
    cs.lpszName = windowName;
    cs.lpszClass = className;
    cs.dwExStyle = window->exStyle;

    if (HasHooks(WH_CBT)) {
        CBT_CREATEWNDA cbt{&cs, HWND_TOP};
        if (CallHooks(WH_CBT, HCBT_CREATEWND, reinterpret_cast<WPARAM>(hwnd), reinterpret_cast<LPARAM>(&cbt)) != 0) {
            Guard guard(Lock());
            if (Window* refused = Get(hwnd))
                Free(*refused);
            return nullptr;
        }
    }
    if ((style & WS_THICKFRAME) || (style & (WS_POPUP | WS_CHILD)) == 0) {
        MINMAXINFO info{};
        SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    }
    window->nccreated = true;
    if (!SendMessage(hwnd, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
        // A refusal here ends with WM_NCDESTROY alone; WM_DESTROY is not sent, as WM_CREATE never
        // was.
        FreeWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // At creation the rectangle comes in screen coordinates.
    RECT rect;
    POINT parentOrigin{};
    {
        Guard guard(Lock());
        Window* parent = Get(window->parent);
        // The stored rectangle counts from the parent's client area. A child at 10, 20 in a parent
        // whose client area starts at 100, 200 is sent as 110, 220. For a top-level window the
        // shift is 0.
        if (parent != nullptr && parent->handle != DesktopHandle())
            parentOrigin = ClientOrigin(*parent);
        rect = Offset(window->window, parentOrigin.x, parentOrigin.y);
    }
    SendMessage(hwnd, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&rect));
    {
        Guard guard(Lock());
        if (Get(hwnd) == nullptr)
            return nullptr;
        // What the handler left in the rectangle is the client area, brought back to the parent's
        // coordinates.
        window->client = Offset(rect, -parentOrigin.x, -parentOrigin.y);
    }
    // By now the window has seen WM_CREATE, so a refusal takes the full way out through
    // DestroyWindow, with WM_DESTROY.
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(hwnd);
        return nullptr;
    }
    if (!IsWindow(hwnd))
        return nullptr;
    // Overlapped windows were marked with needSize above and do not get these two messages here.
    if (!window->needSize) {
        RECT client = window->client;
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    }
    SendParentNotify(hwnd, WM_CREATE);
    if (!IsWindow(hwnd))
        return nullptr;
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    // Showing sends messages too, so the window may be gone by now.
    return IsWindow(hwnd) ? hwnd : nullptr;
}

// Destroys a window of the calling thread: notice to the parent, hiding, owned windows, WM_DESTROY
// downwards, then WM_NCDESTROY and the freeing upwards. TRUE also covers a window that a handler
// finished off on the way.
BOOL DestroyWindow(HWND hwnd) {
    bool child;
    bool visible;
    {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr || hwnd == DesktopHandle())
            return FALSE;
        if (window->thread != GetCurrentThreadId()) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        // A handler may call DestroyWindow on the window being destroyed. The inner call answers
        // at once and the outer one finishes the work.
        if (window->destroying)
            return TRUE;
        window->destroying = true;
        // A window with WS_CHILD that hangs directly from the desktop is treated as top-level
        // here.
        child = (window->style & WS_CHILD) != 0 && !IsTopLevel(*window);
        visible = (window->style & WS_VISIBLE) != 0;
    }
    if (child)
        SendParentNotify(hwnd, WM_DESTROY);
    if (!IsWindow(hwnd))
        return TRUE;
    if (visible) {
        if (child)
            ShowWindow(hwnd, SW_HIDE);
        else
            SetWindowPos(hwnd, nullptr, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    }
    if (!IsWindow(hwnd))
        return TRUE;
    if (!child) {
        std::vector<HWND> owned;
        {
            Guard guard(Lock());
            for (HWND top : Desktop().children) {
                Window* other = Get(top);
                if (other != nullptr && other->owner == hwnd) {
                    // Windows of another thread cannot be destroyed from this one, as the check
                    // above refuses them, so they only lose their owner. The others are collected
                    // first because destroying them changes the desktop's list.
                    if (other->thread == GetCurrentThreadId())
                        owned.push_back(top);
                    else
                        other->owner = nullptr;
                }
            }
        }
        for (HWND top : owned)
            DestroyWindow(top);
    }
    // Two passes: at WM_DESTROY a window still has its children, and at WM_NCDESTROY they have
    // already been freed.
    SendDestroyMessages(hwnd);
    if (!IsWindow(hwnd))
        return TRUE;
    FreeWindow(hwnd);
    return TRUE;
}

BOOL IsWindow(HWND hwnd) {
    Guard guard(Lock());
    return Get(hwnd) != nullptr ? TRUE : FALSE;
}

BOOL IsChild(HWND parent, HWND hwnd) {
    Guard guard(Lock());
    // Only a chain of child windows counts: an owned pop-up is no child.
    Window* window = Get(hwnd);
    // The climb starts at the window's own parent, so a window is not its own child.
    while (window != nullptr && (window->style & WS_CHILD) != 0 && !IsTopLevel(*window)) {
        if (window->parent == parent)
            return TRUE;
        window = Get(window->parent);
    }
    return FALSE;
}

BOOL IsWindowVisible(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    return window != nullptr && IsVisibleOnScreen(*window) ? TRUE : FALSE;
}

BOOL IsWindowEnabled(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    return window != nullptr && (window->style & WS_DISABLED) == 0 ? TRUE : FALSE;
}

BOOL IsIconic(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    return window != nullptr && (window->style & WS_MINIMIZE) != 0 ? TRUE : FALSE;
}

BOOL IsZoomed(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    return window != nullptr && (window->style & WS_MAXIMIZE) != 0 ? TRUE : FALSE;
}

HWND GetParent(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr)
        return nullptr;
    // A child answers its parent and a pop-up its owner. An overlapped window answers null even
    // when it has an owner; GetWindow with GW_OWNER tells that one.
    if (window->style & WS_CHILD)
        return window->parent;
    if (window->style & WS_POPUP)
        return window->owner;
    return nullptr;
}

HWND GetAncestor(HWND hwnd, UINT flags) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr || hwnd == DesktopHandle())
        return nullptr;
    switch (flags) {
    case GA_PARENT:
        // For a top-level window this is the desktop, where GetParent gives the owner or null.
        return window->parent;
    case GA_ROOT: {
        Window* top = TopLevelOf(*window);
        return top != nullptr ? top->handle : nullptr;
    }
    case GA_ROOTOWNER: {
        Window* top = TopLevelOf(*window);
        // Climbs from owner to owner. A stale owner handle ends the climb at the last window that
        // still exists.
        while (top != nullptr && top->owner != nullptr) {
            Window* owner = Get(top->owner);
            if (owner == nullptr)
                break;
            top = owner;
        }
        return top != nullptr ? top->handle : nullptr;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetWindow(HWND hwnd, UINT command) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr)
        return nullptr;
    if (command == GW_CHILD)
        return window->children.empty() ? nullptr : window->children.front();
    if (command == GW_OWNER)
        return window->owner;
    // The first match from the top, so with several enabled pop-ups the uppermost is answered.
    if (command == GW_ENABLEDPOPUP) {
        for (HWND top : Desktop().children) {
            Window* other = Get(top);
            if (other != nullptr && other->owner == hwnd && (other->style & WS_VISIBLE) &&
                !(other->style & WS_DISABLED))
                return top;
        }
        return nullptr;
    }
    Window* parent = Get(window->parent);
    if (parent == nullptr)
        return nullptr;
    const auto& siblings = parent->children;
    auto it = std::find(siblings.begin(), siblings.end(), hwnd);
    // A window being freed has left the list but still names its parent, so it can be missing
    // here.
    if (it == siblings.end())
        return nullptr;
    switch (command) {
    case GW_HWNDFIRST: return siblings.front();
    case GW_HWNDLAST: return siblings.back();
    // Next means further down, previous further up. Both ends answer null rather than wrapping
    // round.
    case GW_HWNDNEXT: return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV: return it == siblings.begin() ? nullptr : *(it - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND hwnd) {
    if (hwnd == nullptr)
        hwnd = DesktopHandle();
    return GetWindow(hwnd, GW_CHILD);
}

HWND GetDesktopWindow() {
    Guard guard(Lock());
    Desktop();
    return DesktopHandle();
}

// Moves a window under another parent, or to the desktop for null, and answers the old parent. It
// is hidden first, relinked under the lock, then placed and shown again, so that the move itself
// happens while it is out of sight.
HWND SetParent(HWND hwnd, HWND newParent) {
    if (newParent == nullptr)
        newParent = GetDesktopWindow();
    HWND oldParent;
    bool wasVisible;
    POINT position;
    {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr || Find(newParent) == nullptr || hwnd == DesktopHandle())
            return nullptr;
        // Hanging a window below itself or its own descendant would close the tree into a ring,
        // and climbs through the parents would not end.
        if (newParent == hwnd || IsDescendant(hwnd, newParent)) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
        oldParent = window->parent;
        wasVisible = (window->style & WS_VISIBLE) != 0;
    }
    if (wasVisible)
        ShowWindow(hwnd, SW_HIDE);
    bool nowTopLevel;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        Window* parent = Get(newParent);
        // Hiding sends messages, and either window may have been destroyed by a handler.
        if (window == nullptr || parent == nullptr)
            return nullptr;
        // Whether a window is top-level depends on its parent, so it is asked before and after the
        // change. The backend hears only of a real crossing between the two kinds.
        const bool wasTopLevel = IsTopLevel(*window);
        Unlink(*window);
        window->parent = newParent;
        if (IsTopLevel(*window))
            window->owner = nullptr;
        Link(*window, *parent);
        nowTopLevel = IsTopLevel(*window);
        // The window keeps its numbers: now they count in the new parent's client area.
        position = {window->window.left, window->window.top};
        if (wasTopLevel && !nowTopLevel)
            platform::win32::CurrentBackend().TopLevelDestroyed(hwnd);
        if (!wasTopLevel && nowTopLevel) {
            platform::win32::CurrentBackend().TopLevelCreated(hwnd, window->window);
            // Clearing the pointer makes the next ResizeSurface start a new image instead of
            // copying old pixels.
            if (window->surface) {
                cairo_surface_destroy(window->surface);
                window->surface = nullptr;
            }
        }
    }
    // Link puts a child at the bottom; HWND_TOP then raises it above its new siblings. The size
    // stays, and a window that was visible is shown again.
    SetWindowPos(hwnd, HWND_TOP, position.x, position.y, 0, 0, SWP_NOSIZE | (wasVisible ? static_cast<UINT>(SWP_SHOWWINDOW) : 0u));
    return oldParent == DesktopHandle() ? GetDesktopWindow() : oldParent;
}

HWND GetDlgItem(HWND dialog, int id) {
    Guard guard(Lock());
    Window* window = Find(dialog);
    if (window == nullptr)
        return nullptr;
    // Direct children only, from the top down, so with a duplicate id the uppermost wins. Ids are
    // compared as int: -1 is found whether it was stored with all bits set or as 0xFFFFFFFF.
    for (HWND child : window->children) {
        Window* c = Get(child);
        if (c != nullptr && static_cast<int>(c->id) == id)
            return child;
    }
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    return window != nullptr && (window->style & WS_CHILD) != 0 ? static_cast<int>(window->id) : 0;
}

DWORD GetWindowThreadProcessId(HWND hwnd, DWORD* processId) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr)
        return 0;
    if (processId != nullptr)
        *processId = static_cast<DWORD>(::getpid());
    return window->thread;
}

namespace {

// The whole value must fit in the extra bytes, not just its start. With 8 extra bytes, a 4-byte
// LONG fits at index 4 (4 + 4 = 8), but an 8-byte value there would end at 12 and is refused.
bool ExtraIndexValid(const Window& window, int index, std::size_t size) {
    return index >= 0 && static_cast<std::size_t>(index) + size <= window.extra.size();
}

}  // namespace

// Negative indexes name fields of the record; those from 0 up are byte offsets into the window's
// extra bytes.
LONG_PTR GetWindowLongPtrA(HWND hwnd, int index) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr)
        return 0;
    switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(window->proc);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(window->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((window->style & WS_CHILD) ? window->parent : window->owner);
    case GWLP_ID: return static_cast<LONG_PTR>(window->id);
    // Going through LONG extends the sign, so a style with its top bit set comes back as a
    // negative number.
    case GWL_STYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->style));
    case GWL_EXSTYLE: return static_cast<LONG_PTR>(static_cast<LONG>(window->exStyle));
    case GWLP_USERDATA: return window->userData;
    default:
        break;
    }
    if (!ExtraIndexValid(*window, index, sizeof(LONG_PTR))) {
        SetLastError(ERROR_INVALID_INDEX);
        return 0;
    }
    LONG_PTR value;
    // Copied by bytes, as the index may be any offset and need not be aligned.
    std::memcpy(&value, window->extra.data() + index, sizeof value);
    return value;
}

namespace {

// Changes a style between WM_STYLECHANGING and WM_STYLECHANGED and answers the old one. Both
// messages are sent with the lock released.
LONG_PTR SetStyle(HWND hwnd, int index, LONG_PTR value) {
    STYLESTRUCT styles{};
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        styles.styleOld = index == GWL_STYLE ? window->style : window->exStyle;
    }
    styles.styleNew = static_cast<DWORD>(value);
    SendMessage(hwnd, WM_STYLECHANGING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return 0;
        DWORD& field = index == GWL_STYLE ? window->style : window->exStyle;
        // The first handler receives the record by pointer and may edit styleNew. Its version is
        // stored, not the caller's value.
        field = styles.styleNew;
    }
    SendMessage(hwnd, WM_STYLECHANGED, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&styles));
    return static_cast<LONG_PTR>(static_cast<LONG>(styles.styleOld));
}

}  // namespace

LONG_PTR SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr || hwnd == DesktopHandle())
            return 0;
        // Only the window procedure is limited to the window's own thread.
        if (window->thread != GetCurrentThreadId() && index == GWLP_WNDPROC) {
            SetLastError(ERROR_ACCESS_DENIED);
            return 0;
        }
        LONG_PTR old = 0;
        switch (index) {
        case GWLP_WNDPROC:
            old = reinterpret_cast<LONG_PTR>(window->proc);
            window->proc = reinterpret_cast<WNDPROC>(value);
            return old;
        case GWLP_HINSTANCE:
            old = reinterpret_cast<LONG_PTR>(window->instance);
            window->instance = reinterpret_cast<HINSTANCE>(value);
            return old;
        case GWLP_HWNDPARENT:
            if (window->style & WS_CHILD)
                break;  // SetParent changes a child's parent
            old = reinterpret_cast<LONG_PTR>(window->owner);
            window->owner = reinterpret_cast<HWND>(value);
            return old;
        case GWLP_ID:
            old = static_cast<LONG_PTR>(window->id);
            window->id = static_cast<UINT_PTR>(value);
            return old;
        case GWLP_USERDATA:
            old = window->userData;
            window->userData = value;
            return old;
        // Styles leave the locked block first, because SetStyle sends messages.
        case GWL_STYLE:
        case GWL_EXSTYLE:
            break;
        default:
            if (!ExtraIndexValid(*window, index, sizeof(LONG_PTR))) {
                SetLastError(ERROR_INVALID_INDEX);
                return 0;
            }
            std::memcpy(&old, window->extra.data() + index, sizeof old);
            std::memcpy(window->extra.data() + index, &value, sizeof value);
            return old;
        }
    }
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return SetStyle(hwnd, index, value);
    // Setting the owner index on a child also ends here.
    SetLastError(ERROR_INVALID_INDEX);
    return 0;
}

LONG GetWindowLongA(HWND hwnd, int index) {
    if (index >= 0) {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr)
            return 0;
        // Checked for 4 bytes, which is why this does not go through GetWindowLongPtrA: a class
        // with 4 extra bytes can use index 0 here, while an 8-byte read would be refused.
        if (!ExtraIndexValid(*window, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG value;
        std::memcpy(&value, window->extra.data() + index, sizeof value);
        return value;
    }
    return static_cast<LONG>(GetWindowLongPtrA(hwnd, index));
}

LONG SetWindowLongA(HWND hwnd, int index, LONG value) {
    if (index >= 0) {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr)
            return 0;
        if (!ExtraIndexValid(*window, index, sizeof(LONG))) {
            SetLastError(ERROR_INVALID_INDEX);
            return 0;
        }
        LONG old;
        std::memcpy(&old, window->extra.data() + index, sizeof old);
        std::memcpy(window->extra.data() + index, &value, sizeof value);
        return old;
    }
    // A style passes through DWORD so that its top bit is not extended: 0x80000000 stays that
    // number in the wider type instead of turning negative.
    if (index == GWL_STYLE || index == GWL_EXSTYLE)
        return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, static_cast<LONG_PTR>(static_cast<DWORD>(value))));
    return static_cast<LONG>(SetWindowLongPtrA(hwnd, index, value));
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    // The stored rectangle counts from the parent's client area, so the answer is built from the
    // window's own box and its origin on the screen.
    POINT origin = WindowOrigin(*window);
    *rect = Offset(WindowBox(*window), origin.x, origin.y);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr || rect == nullptr)
        return FALSE;
    *rect = {0, 0, window->client.right - window->client.left, window->client.bottom - window->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr || point == nullptr)
        return FALSE;
    POINT origin = ClientOrigin(*window);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point) {
    Guard guard(Lock());
    Window* window = Find(hwnd);
    if (window == nullptr || point == nullptr)
        return FALSE;
    POINT origin = ClientOrigin(*window);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// Moves points from one window's client coordinates to another's; null or the desktop stands for
// the screen, with origin 0, 0. From a client area at 100, 50 to one at 30, 20 the shift is 70,
// 30, and the point 5, 5 becomes 75, 35.
int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    Guard guard(Lock());
    POINT fromOrigin{};
    POINT toOrigin{};
    if (from != nullptr && from != DesktopHandle()) {
        Window* window = Find(from);
        if (window == nullptr)
            return 0;
        fromOrigin = ClientOrigin(*window);
    }
    if (to != nullptr && to != DesktopHandle()) {
        Window* window = Find(to);
        if (window == nullptr)
            return 0;
        toOrigin = ClientOrigin(*window);
    }
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // A shift of 0, 0 also answers 0, the same as a failure. Clearing the error lets the caller
    // tell them apart.
    SetLastError(0);
    return static_cast<int>(MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy)));
}

namespace {

// Inside the window and its window region; `point` in the parent's client coordinates.
bool Hits(const Window& window, POINT point) {
    if (!Contains(window.window, point))
        return false;
    if (window.shape == nullptr)
        return true;
    // The region counts from the window's own corner, so the point is shifted there first.
    return lintaro_region_contains_point(window.shape, point.x - window.window.left, point.y - window.window.top);
}

// Finds the uppermost child at a point. With `deep` it goes down to the innermost window;
// otherwise it stops at the direct child. Null means no child, and the callers then answer the
// parent.
HWND ChildAt(Window& parent, POINT point, UINT flags, bool deep) {
    // `point` in the parent's client coordinates.
    for (HWND hwnd : parent.children) {
        Window* child = Get(hwnd);
        if (child == nullptr)
            continue;
        if ((flags & CWP_SKIPINVISIBLE) && !(child->style & WS_VISIBLE))
            continue;
        if ((flags & CWP_SKIPTRANSPARENT) && (child->exStyle & WS_EX_TRANSPARENT))
            continue;
        if (!Hits(*child, point))
            continue;
        if (child->style & WS_DISABLED) {
            if (flags & CWP_SKIPDISABLED)
                return deep ? parent.handle : nullptr;
            // In a deep search a disabled child gives the point to its parent, not to a sibling
            // lying beneath it.
            if (deep)
                return parent.handle;
        }
        if (!deep)
            return hwnd;
        // Coordinates for the next level: with the child's client area starting at 10, 5, the
        // point 25, 25 becomes 15, 20.
        POINT inner{point.x - child->client.left, point.y - child->client.top};
        // On the frame or caption there can be no grandchild, so the child itself is the answer.
        if (!Contains(Offset(child->client, -child->client.left, -child->client.top), inner))
            return hwnd;
        HWND below = ChildAt(*child, inner, flags, true);
        return below != nullptr ? below : hwnd;
    }
    return nullptr;
}

}  // namespace

// Starts with the visible top-level windows from the top, in screen coordinates, and hands the
// first one hit to ChildAt. A point on no window belongs to the desktop.
HWND WindowFromPoint(POINT point) {
    Guard guard(Lock());
    Window& desktop = Desktop();
    for (HWND hwnd : desktop.children) {
        Window* top = Get(hwnd);
        if (top == nullptr || !(top->style & WS_VISIBLE) || (top->exStyle & WS_EX_TRANSPARENT) || !Hits(*top, point))
            continue;
        POINT inner{point.x - top->client.left, point.y - top->client.top};
        if (!Contains(Offset(top->client, -top->client.left, -top->client.top), inner))
            return hwnd;
        HWND below = ChildAt(*top, inner, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT, true);
        return below != nullptr ? below : hwnd;
    }
    return DesktopHandle();
}

HWND ChildWindowFromPointEx(HWND parentHandle, POINT point, UINT flags) {
    Guard guard(Lock());
    Window* parent = Find(parentHandle);
    if (parent == nullptr)
        return nullptr;
    // Outside the client area the answer is null; inside it but on no child, it is the parent
    // itself.
    if (!Contains(Offset(parent->client, -parent->client.left, -parent->client.top), point))
        return nullptr;
    HWND child = ChildAt(*parent, point, flags, false);
    return child != nullptr ? child : parentHandle;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) { return ChildWindowFromPointEx(parent, point, CWP_ALL); }

BOOL SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // The text travels as a message, so the window's own procedure decides how it is kept and
    // whether the call succeeds.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0 ? TRUE : FALSE;
}

int GetWindowTextA(HWND hwnd, LPSTR buffer, int size) {
    if (buffer == nullptr || size <= 0)
        return 0;
    // Ended at once, so the caller has an empty string even when the window turns out not to
    // exist.
    buffer[0] = '\0';
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLengthA(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

// Answers whether the window was disabled before, not whether the call worked. Asking for the
// state it already has sends nothing.
BOOL EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        Guard guard(Lock());
        Window* window = Find(hwnd);
        if (window == nullptr)
            return FALSE;
        wasDisabled = (window->style & WS_DISABLED) != 0;
        if (enable && wasDisabled)
            window->style &= ~WS_DISABLED;
    }
    if (enable && wasDisabled) {
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !wasDisabled) {
        // Sent while the window is still enabled, so it can end a drag or a menu before input
        // stops.
        SendMessage(hwnd, WM_CANCELMODE, 0, 0);
        {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            if (window == nullptr)
                return FALSE;
            window->style |= WS_DISABLED;
        }
        HWND focus = GetFocus();
        // A disabled window must not keep the keyboard, nor may a child inside it. The flag is
        // already set when the focus leaves.
        if (focus == hwnd || IsChild(hwnd, focus))
            SetFocus(nullptr);
        SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return wasDisabled ? TRUE : FALSE;
}
