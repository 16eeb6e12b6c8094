// Update regions and the WM_PAINT cycle.
#include "platform/win32/Paint.h"

#include <algorithm>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/Dispatch.h"
#include "platform/win32/detail/Paint.h"
#include "platform/win32/detail/PaintRegions.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/RegionData.h"

namespace platform {
namespace win32 {
namespace detail {

// The caller owns the region and destroys it. An empty rectangle gives an empty region, so callers
// can combine the result without a special case.
lintaro_region_t* RegionOf(const RECT& rect) {
    if (IsRectEmptyish(rect))
        return lintaro_region_create();
    cairo_rectangle_int_t r{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    return lintaro_region_create_rectangle(&r);
}

// internalPaint asks for a WM_PAINT even when no area is out of date.
bool NeedsPaint(const Window& window) {
    return (window.update != nullptr && !lintaro_region_is_empty(window.update)) || window.internalPaint;
}

namespace {

// Keeps the rule that an empty update region is stored as null, which the tests for null in this
// code rely on. The calls here pass null to drop the region.
void SetUpdate(Window& window, lintaro_region_t* update) {
    if (window.update)
        lintaro_region_destroy(window.update);
    window.update = nullptr;
    if (update != nullptr && !lintaro_region_is_empty(update))
        window.update = lintaro_region_reference(update);
}

// The paint belongs to the thread that owns the window, which may differ from the caller's, so
// that thread's queue is woken.
void WakeForPaint(const Window& window) {
    if (std::shared_ptr<Queue> queue = FindQueue(window.thread))
        queue->Wake(QS_PAINT);
}

// RDW_ALLCHILDREN wins over RDW_NOCHILDREN. With neither flag the parent's style decides:
// WS_CLIPCHILDREN keeps a change away from the children.
bool ChildrenShare(const Window& window, UINT flags) {
    if (flags & RDW_ALLCHILDREN)
        return true;
    return !(flags & RDW_NOCHILDREN) && !(window.style & WS_CLIPCHILDREN);
}

}  // namespace

namespace {

// Marks a call for a child that shares its parent's change: the part of
// the area over the child's frame counts.
constexpr UINT kShared = 0x10000;

}  // namespace

// Applies a change to the window and, where they share it, to its children. The area is in window
// coordinates and stays the caller's; the work is done on a copy. It takes no lock, so the caller
// must hold it, and it sends no message: it records state and wakes the queue.
void Redraw(Window& window, const lintaro_region_t* area, UINT flags) {
    if (!IsVisibleOnScreen(window))
        return;
    lintaro_region_t* part = lintaro_region_copy(area);
    // Without RDW_FRAME a direct call reaches the client area alone. A child sharing its parent's
    // change is cut to its whole box, since the change may cover its frame.
    lintaro_region_t* bounds = RegionOf((flags & (RDW_FRAME | kShared)) ? WindowBox(window) : ClientBox(window));
    lintaro_region_intersect(part, bounds);
    lintaro_region_destroy(bounds);
    if (window.shape != nullptr)
        lintaro_region_intersect(part, window.shape);
    if (flags & RDW_INVALIDATE) {
        // An empty part records nothing and wakes nobody, but the code below still runs, because
        // the internal paint flags do not depend on an area.
        if (!lintaro_region_is_empty(part)) {
            if (window.update == nullptr)
                window.update = lintaro_region_create();
            lintaro_region_union(window.update, part);
            if (flags & RDW_ERASE)
                window.erase = true;
            // With RDW_FRAME the frame is asked to paint itself even when the
            // window has none.
            if (flags & RDW_FRAME) {
                window.ncPaint = true;
            } else if (flags & kShared) {
                // What remains of the part outside the client area lies on the frame. A change
                // wholly inside the child's client area leaves its frame alone.
                lintaro_region_t* frame = lintaro_region_copy(part);
                lintaro_region_t* client = RegionOf(ClientBox(window));
                lintaro_region_subtract(frame, client);
                if (!lintaro_region_is_empty(frame))
                    window.ncPaint = true;
                lintaro_region_destroy(client);
                lintaro_region_destroy(frame);
            }
            WakeForPaint(window);
        }
    } else if (flags & RDW_VALIDATE) {
        // Validation is reached only without RDW_INVALIDATE; a call with both flags invalidates.
        if (window.update != nullptr) {
            lintaro_region_subtract(window.update, part);
            if (lintaro_region_is_empty(window.update))
                SetUpdate(window, nullptr);
        }
        // Once no area is left, the pending erase and frame paint go too. While some is left they
        // stay, unless the caller names them with RDW_NOERASE or RDW_NOFRAME.
        if (window.update == nullptr || (flags & RDW_NOERASE))
            window.erase = false;
        if (window.update == nullptr || (flags & RDW_NOFRAME))
            window.ncPaint = false;
        // Counts validations, even one that removed nothing. DispatchPaint compares the count to
        // learn whether the window procedure validated the window itself.
        ++window.paintEpoch;
    }
    if (flags & RDW_INTERNALPAINT) {
        window.internalPaint = true;
        WakeForPaint(window);
    }
    if (flags & RDW_NOINTERNALPAINT)
        window.internalPaint = false;

    if (ChildrenShare(window, flags)) {
        // Children live in the client area, so a change on the frame is cut off before it is
        // handed down.
        lintaro_region_t* inside = RegionOf(ClientBox(window));
        lintaro_region_intersect(inside, part);
        const POINT offset = ClientOffset(window);
        for (HWND hwnd : window.children) {
            Window* child = Get(hwnd);
            if (child == nullptr || !(child->style & WS_VISIBLE))
                continue;
            lintaro_region_t* childArea = lintaro_region_copy(inside);
            // Moves the area from this window's coordinates to the child's. With the client area
            // at (4, 23) and the child at (10, 20) in it, the point (14, 43) becomes the child's
            // (0, 0).
            lintaro_region_translate(childArea, -(offset.x + child->window.left), -(offset.y + child->window.top));
            // kShared stays in the flags, so grandchildren are treated as sharing too.
            Redraw(*child, childArea, flags | kShared);
            lintaro_region_destroy(childArea);
        }
        lintaro_region_destroy(inside);
    }
    lintaro_region_destroy(part);
}

void RedrawAll(Window& window, UINT flags) {
    lintaro_region_t* all = RegionOf(WindowBox(window));
    Redraw(window, all, flags);
    lintaro_region_destroy(all);
}

// Pre-order: the window, then its children top to bottom (lock held).
void CollectTree(HWND hwnd, UINT flags, std::vector<HWND>& out) {
    Window* window = Get(hwnd);
    if (window == nullptr || !(window->style & WS_VISIBLE))
        return;
    out.push_back(hwnd);
    if (flags & RDW_NOCHILDREN)
        return;
    // Any flags without RDW_NOCHILDREN go down, 0 included; WS_CLIPCHILDREN plays no role here,
    // unlike in Redraw.
    for (HWND child : window->children)
        CollectTree(child, flags, out);
}

// Lists the windows first and then sends without the lock, because a window procedure can run any
// code, such as destroying windows or invalidating others.
void UpdateNow(HWND hwnd, UINT flags) {
    std::vector<HWND> windows;
    {
        Guard guard(Lock());
        CollectTree(hwnd, flags, windows);
    }
    for (HWND each : windows) {
        bool needs;
        {
            // Looked up again for each window: an earlier WM_PAINT may have destroyed, hidden or
            // validated it since the list was made.
            Guard guard(Lock());
            Window* window = Get(each);
            needs = window != nullptr && IsVisibleOnScreen(*window) && NeedsPaint(*window);
        }
        if (needs)
            SendMessage(each, WM_PAINT, 0, 0);
    }
}

// Takes the frame out of the pending work and then has the window draw it. The lock is released
// before the message is sent.
void SendNcPaint(HWND hwnd) {
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return;
        // Cleared before the message, so a frame invalidated again while it is drawn stays marked.
        window->ncPaint = false;
        if (window->update != nullptr) {
            lintaro_region_t* client = RegionOf(ClientBox(*window));
            // The update region may hold frame area, which WM_NCPAINT takes care of; what stays is
            // the client area for WM_PAINT. If nothing stays, the window no longer waits for an
            // update.
            lintaro_region_intersect(window->update, client);
            lintaro_region_destroy(client);
            if (lintaro_region_is_empty(window->update))
                SetUpdate(*window, nullptr);
        }
    }
    // A wParam of 1 stands for the whole frame instead of a region handle.
    SendMessage(hwnd, WM_NCPAINT, 1, 0);
}

// Draws frames and backgrounds at once but leaves the update regions over the client areas, so
// WM_PAINT still follows. Parents come before their children in the list.
void EraseNow(HWND hwnd, UINT flags) {
    std::vector<HWND> windows;
    {
        Guard guard(Lock());
        CollectTree(hwnd, flags, windows);
    }
    for (HWND each : windows) {
        bool frame;
        {
            Guard guard(Lock());
            Window* window = Get(each);
            if (window == nullptr || !IsVisibleOnScreen(*window))
                continue;
            frame = window->ncPaint;
        }
        if (frame)
            SendNcPaint(each);
        HDC hdc = nullptr;
        {
            // The frame message ran without the lock and may have destroyed the window, and
            // SendNcPaint may have emptied the update region, so everything is read afresh.
            Guard guard(Lock());
            Window* window = Get(each);
            if (window == nullptr || !window->erase || window->update == nullptr)
                continue;
            lintaro_region_t* area = RegionOf(ClientBox(*window));
            lintaro_region_intersect(area, window->update);
            // With no client area to erase, hdc stays null and the window is skipped with its
            // erase mark unchanged.
            if (!lintaro_region_is_empty(area))
                hdc = MakeWindowDC(*window, true, area);
            lintaro_region_destroy(area);
        }
        if (hdc == nullptr)
            continue;
        const LRESULT erased = SendMessage(each, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
        ReleaseWindowDC(hdc);
        // A zero answer means the background was not erased, so the mark stays. The window is
        // looked up again because the handler may have destroyed it.
        if (erased) {
            Guard guard(Lock());
            if (Window* window = Get(each))
                window->erase = false;
        }
    }
}

namespace {

// The first window of the thread, parents before children and in z-order,
// that needs painting and passes the filter (lock held).
HWND FindWindowToPaint(HWND hwnd, DWORD thread, HWND filter) {
    Window* window = Get(hwnd);
    if (window == nullptr || !(window->style & WS_VISIBLE))
        return nullptr;
    // A window of another thread is passed over, but its children are still searched, since they
    // can belong to this thread. A hidden window ends the search of its whole branch.
    if (window->thread == thread && NeedsPaint(*window) && WindowMatches(filter, hwnd))
        return hwnd;
    for (HWND child : window->children) {
        if (HWND found = FindWindowToPaint(child, thread, filter))
            return found;
    }
    return nullptr;
}

}  // namespace

// Makes up a WM_PAINT from the window state instead of taking a stored message. Nothing is cleared
// here, so the same window is found again until it is painted or validated; false leaves msg
// untouched.
bool TakePaint(Queue& queue, MSG* msg, HWND hwnd) {
    HWND target = nullptr;
    {
        Guard guard(Lock());
        for (HWND top : Desktop().children) {
            target = FindWindowToPaint(top, queue.threadId, hwnd);
            if (target != nullptr)
                break;
        }
    }
    if (target == nullptr)
        return false;
    msg->hwnd = target;
    msg->message = WM_PAINT;
    msg->wParam = 0;
    msg->lParam = 0;
    msg->time = GetTickCount();
    msg->pt = queue.current.pt;
    return true;
}

// Runs the window procedure for WM_PAINT and then settles what it left undone. Without this, a
// procedure that never validates would be given the same paint forever.
LRESULT DispatchPaint(const MSG& msg) {
    struct Asked {
        HWND hwnd;
        unsigned epoch = 0;
        lintaro_region_t* update = nullptr;
        // Runs after the window procedure has returned. An unchanged epoch means it did not
        // validate, so the area it was asked to paint is taken off here; area outside it that was
        // invalidated meanwhile stays pending.
        ~Asked() {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            if (window != nullptr && window->paintEpoch == epoch) {
                if (window->update != nullptr && update != nullptr) {
                    lintaro_region_subtract(window->update, update);
                    if (lintaro_region_is_empty(window->update))
                        SetUpdate(*window, nullptr);
                }
                window->internalPaint = false;
                // The marks go only with the last of the update region; otherwise the next paint
                // still needs them.
                if (window->update == nullptr)
                    window->erase = window->ncPaint = false;
            }
            if (update != nullptr)
                lintaro_region_destroy(update);
        }
    } asked{msg.hwnd};
    {
        // The guard's block ends before asked is destroyed, also on the early return, so the
        // destructor takes the lock after this one is released.
        Guard guard(Lock());
        Window* window = Get(msg.hwnd);
        if (window == nullptr)
            return 0;
        asked.epoch = window->paintEpoch;
        // A copy, because the window's own region can change or be freed while the procedure runs.
        if (window->update != nullptr)
            asked.update = lintaro_region_copy(window->update);
    }
    return CallWindow(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// Decides after a position change which pixels can be kept and which must be painted, for the
// parent as well as the window. The old rectangles describe the state before the change, and
// window already holds the new one. It runs with the lock held and only marks areas.
void WindowMoved(Window& window, const RECT& oldScreen, bool wasVisible, const RECT& oldWindow,
                 const RECT& oldClient, UINT flags) {
    // The surface follows the new size even when SWP_NOREDRAW stops the rest.
    ResizeSurface(window);
    if (flags & SWP_NOREDRAW)
        return;
    const bool visible = IsVisibleOnScreen(window);
    Window* parent = Get(window.parent);
    const bool topLevel = IsTopLevel(window);
    // What the window covered before and no longer covers shows its parent again.
    if (wasVisible && parent != nullptr && !topLevel) {
        const POINT parentOrigin = ClientOrigin(*parent);
        // With the parent's client origin at (100, 200), an old place of (110, 220, 160, 250)
        // becomes (10, 20, 60, 50). If the window now starts 20 to the right, the strip (10, 20,
        // 30, 50) is exposed.
        RECT before = Offset(oldScreen, -parentOrigin.x, -parentOrigin.y);
        lintaro_region_t* exposed = RegionOf(before);
        if (visible) {
            lintaro_region_t* now = RegionOf(window.window);
            lintaro_region_subtract(exposed, now);
            lintaro_region_destroy(now);
        }
        // Redraw wants window coordinates, so the parent's client offset is added.
        const POINT offset = ClientOffset(*parent);
        lintaro_region_translate(exposed, offset.x, offset.y);
        Redraw(*parent, exposed, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        lintaro_region_destroy(exposed);
    }
    if (!visible)
        return;
    const bool sized = (oldWindow.right - oldWindow.left != window.window.right - window.window.left) ||
                       (oldWindow.bottom - oldWindow.top != window.window.bottom - window.window.top);
    const bool moved = oldWindow.left != window.window.left || oldWindow.top != window.window.top;
    // Either class style is enough, whichever side changed: a new height repaints a class that has
    // just CS_HREDRAW.
    const UINT redrawStyles = window.cls ? window.cls->style & (CS_HREDRAW | CS_VREDRAW) : 0;
    // The order matters, since MovePixels does the move itself: it is tried only for a visible
    // child window that is not repainted whole anyway. When it fails, the window is repainted in
    // full.
    if (!wasVisible || (sized && redrawStyles != 0) || (moved && !topLevel && !MovePixels(window, oldScreen))) {
        RedrawAll(window, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        return;
    }
    const RECT client = ClientBox(window);
    // The old client area relative to the old window's corner, so it compares directly with
    // ClientBox.
    const RECT oldClientBox = Offset(oldClient, -oldWindow.left, -oldWindow.top);
    if ((flags & SWP_FRAMECHANGED) || sized) {
        // The frame is drawn again. The client area keeps what it shows, also
        // when the frame moved it; what grows into view is painted.
        lintaro_region_t* frame = RegionOf(WindowBox(window));
        lintaro_region_t* clientRegion = RegionOf(client);
        lintaro_region_subtract(frame, clientRegion);
        // A window whose client area covers it completely gives an empty region here, and its
        // frame is not marked.
        Redraw(window, frame, RDW_INVALIDATE | RDW_FRAME);
        lintaro_region_destroy(frame);
        const int keptWidth = oldClientBox.right - oldClientBox.left;
        const int keptHeight = oldClientBox.bottom - oldClientBox.top;
        if (oldClientBox.left != client.left || oldClientBox.top != client.top)
            CopyPixels(window, oldClientBox, POINT{client.left, client.top});
        // A client area growing from 200 by 100 to 250 by 100 keeps the first 200 columns and
        // paints a strip of 50. One that shrinks leaves nothing to paint.
        lintaro_region_t* kept = RegionOf(RECT{client.left, client.top, client.left + keptWidth, client.top + keptHeight});
        lintaro_region_subtract(clientRegion, kept);
        lintaro_region_destroy(kept);
        Redraw(window, clientRegion, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
        lintaro_region_destroy(clientRegion);
    }
    if (!(flags & SWP_NOZORDER) && wasVisible && !topLevel && parent != nullptr) {
        // Restacked among overlapping siblings: the place is painted again.
        for (HWND hwnd : parent->children) {
            Window* sibling = Get(hwnd);
            if (sibling == nullptr || sibling == &window || !(sibling->style & WS_VISIBLE) ||
                IsRectEmptyish(Intersect(sibling->window, window.window)))
                continue;
            lintaro_region_t* place = RegionOf(window.window);
            const POINT offset = ClientOffset(*parent);
            lintaro_region_translate(place, offset.x, offset.y);
            Redraw(*parent, place, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
            lintaro_region_destroy(place);
            // One overlapping sibling is enough, because the window's whole place has been
            // invalidated in the parent and its children.
            break;
        }
    }
}

// Erases at once what a position call uncovered or showed. requestedFlags tell whether hiding or
// showing was asked for, and flags tell what changed; the lock must not be held, as messages are
// sent.
void EraseAfterWindowPos(HWND hwnd, UINT requestedFlags, UINT flags) {
    constexpr UINT noPositionChange = SWP_NOSIZE | SWP_NOMOVE | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | SWP_NOZORDER;
    constexpr UINT status = noPositionChange | SWP_FRAMECHANGED | SWP_HIDEWINDOW | SWP_SHOWWINDOW;
    // A window that only moved keeps its pixels and uncovers parts of its
    // parent, which wait for the parent's WM_PAINT.
    constexpr UINT onlyMoved = SWP_NOSIZE | SWP_NOCLIENTSIZE | SWP_NOZORDER;
    // A window directly on the desktop has no parent to erase, so it stands in for it.
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent == nullptr || parent == GetDesktopWindow())
        parent = hwnd;
    // The masked flags must equal onlyMoved exactly: a move that also sets SWP_FRAMECHANGED or
    // changes the z-order erases at once.
    if ((requestedFlags & SWP_HIDEWINDOW) || (!(requestedFlags & SWP_SHOWWINDOW) && (flags & status) != onlyMoved))
        EraseNow(parent, 0);
    // A shown window erases itself and its children, not its parent.
    if ((requestedFlags & SWP_SHOWWINDOW) && (flags & status) != noPositionChange)
        EraseNow(hwnd, 0);
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

namespace {

// The area of a RedrawWindow call in window coordinates; a region or a
// rectangle in client coordinates, else the client area or (RDW_FRAME) the
// whole window (lock held).
lintaro_region_t* AreaOf(const Window& window, const RECT* rect, HRGN region, UINT flags) {
    const POINT offset = ClientOffset(window);
    lintaro_region_t* area = nullptr;
    if (region != nullptr) {
        // A region wins over a rectangle. If it cannot be copied, the rectangle is used, and after
        // that the default area. The caller destroys the result.
        area = platform::win32::gdi::CopyRegion(region);
        if (area != nullptr)
            lintaro_region_translate(area, offset.x, offset.y);
    }
    if (area == nullptr && rect != nullptr)
        area = RegionOf(Offset(*rect, offset.x, offset.y));
    if (area == nullptr)
        area = RegionOf((flags & RDW_FRAME) ? WindowBox(window) : ClientBox(window));
    return area;
}

}  // namespace

// Marks the area under the lock, then paints or erases without it, because those steps send
// messages.
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags) {
    if (hwnd == nullptr || hwnd == GetDesktopWindow()) {
        std::vector<HWND> tops;
        {
            Guard guard(Lock());
            for (HWND top : Desktop().children) {
                if (Window* window = Get(top)) {
                    // Here the rectangle and region are ignored: each top-level window is taken
                    // whole, with its frame and children, whatever the caller said about children.
                    RedrawAll(*window, (flags & ~RDW_NOCHILDREN) | RDW_FRAME | RDW_ALLCHILDREN);
                    tops.push_back(top);
                }
            }
        }
        for (HWND top : tops) {
            // Painting includes what erasing would do for the caller, so RDW_UPDATENOW wins when
            // both flags are set.
            if (flags & RDW_UPDATENOW)
                UpdateNow(top, RDW_ALLCHILDREN);
            else if (flags & RDW_ERASENOW)
                EraseNow(top, RDW_ALLCHILDREN);
        }
        return TRUE;
    }
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        lintaro_region_t* area = AreaOf(*window, rect, region, flags);
        Redraw(*window, area, flags);
        lintaro_region_destroy(area);
    }
    const UINT children = flags & (RDW_NOCHILDREN | RDW_ALLCHILDREN);
    if (flags & RDW_UPDATENOW)
        UpdateNow(hwnd, children);
    else if (flags & RDW_ERASENOW)
        EraseNow(hwnd, children);
    return TRUE;
}

// A null window goes on to RedrawWindow, which then invalidates every top-level window; a null
// rectangle means the client area.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? static_cast<UINT>(RDW_ERASE) : 0u));
}

BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase) {
    return RedrawWindow(hwnd, nullptr, region, RDW_INVALIDATE | (erase ? static_cast<UINT>(RDW_ERASE) : 0u));
}

// A null window is refused here, since RedrawWindow would validate all windows. Children keep
// their own update regions.
BOOL ValidateRect(HWND hwnd, const RECT* rect) {
    return hwnd != nullptr && RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL ValidateRgn(HWND hwnd, HRGN region) {
    return hwnd != nullptr && RedrawWindow(hwnd, nullptr, region, RDW_VALIDATE | RDW_NOCHILDREN);
}

// Fills the caller's region in place with the pending client area in client coordinates. The
// window's update region is not changed by the query itself.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase) {
    lintaro_region_t* target = platform::win32::gdi::RegionOf(region);
    if (target == nullptr)
        return ERROR;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return ERROR;
        }
        // Subtracting the region from itself empties it, so old contents do not mix with the
        // result.
        lintaro_region_subtract(target, target);
        if (window->update != nullptr) {
            lintaro_region_t* part = RegionOf(ClientBox(*window));
            lintaro_region_intersect(part, window->update);
            const POINT offset = ClientOffset(*window);
            lintaro_region_translate(part, -offset.x, -offset.y);
            lintaro_region_union(target, part);
            lintaro_region_destroy(part);
        }
    }
    // The lock is released by now, as erasing sends messages. The region keeps what was pending
    // before the erase.
    if (erase && !lintaro_region_is_empty(target))
        EraseNow(hwnd, RDW_NOCHILDREN);
    return platform::win32::gdi::RegionComplexity(target);
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
    bool empty;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        RECT bounds{};
        if (window->update != nullptr) {
            lintaro_region_t* part = RegionOf(ClientBox(*window));
            lintaro_region_intersect(part, window->update);
            if (!lintaro_region_is_empty(part)) {
                cairo_rectangle_int_t extents;
                lintaro_region_get_extents(part, &extents);
                const POINT offset = ClientOffset(*window);
                // Extents at (14, 43) of 20 by 30 with a client offset of (4, 23) give (10, 20,
                // 30, 50). This is the bounding box, so it can cover area that is not pending.
                bounds = {extents.x - offset.x, extents.y - offset.y, extents.x + extents.width - offset.x,
                          extents.y + extents.height - offset.y};
            }
            lintaro_region_destroy(part);
        }
        empty = IsRectEmptyish(bounds);
        // A null rect just asks whether something is pending; otherwise it is set to zeros when
        // nothing is.
        if (rect != nullptr)
            *rect = empty ? RECT{} : bounds;
    }
    if (erase && !empty)
        EraseNow(hwnd, RDW_NOCHILDREN);
    return empty ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND hwnd) {
    // UpdateNow skips an unknown handle silently, so the error is reported here. A window with
    // nothing to paint still answers TRUE.
    if (!IsWindow(hwnd)) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    UpdateNow(hwnd, RDW_ALLCHILDREN);
    return TRUE;
}
