// Device contexts of windows: what part of the top-level window's surface a
// window may draw on, BeginPaint/EndPaint, GetDC/ReleaseDC, and showing what
// was drawn through the back end.
#include <map>
#include <mutex>

#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/Caret.h"
#include "platform/win32/detail/PaintRegions.h"
#include "platform/win32/detail/WindowTree.h"
#include "platform/win32/gdi/DC.h"
#include "platform/win32/gdi/DeviceContext.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

// Contexts handed out for windows, so that releasing one shows what it drew.
struct Handed {
    HWND hwnd;
    HWND top;         // null for the screen's context
    // Bounds of the clip, not of the strokes made in it, so a release presents this whole
    // rectangle.
    RECT bounds;      // what the context may have drawn, in the top-level window's coordinates
};

// Guards the map alone. MakeWindowDC takes it while the window lock is held, so code holding it
// must not wait for the window lock; ReleaseWindowDC lets it go first for that reason.
std::mutex handedMutex;
// Allocated once and not destroyed, so contexts can still be released while static objects are
// torn down at exit.
std::map<HDC, Handed>& HandedOut() {
    static auto* handed = new std::map<HDC, Handed>;
    return *handed;
}

HWND locked = nullptr;  // LockWindowUpdate; window lock

// Created at the first call with the screen size of that moment and shared by the screen contexts
// GetDC makes. ReleaseDC recognises those contexts by comparing against this pointer.
cairo_surface_t* ScreenSurface() {
    static cairo_surface_t* screen = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    return screen;
}

// Removes a window's place from a region in top-level coordinates. Its rectangle counts from the
// parent's client area: left 10 with the parent's client at 3 gives 13. A shape counts from the
// window's own corner and narrows what is removed, so the area outside the shape stays drawable.
void SubtractWindow(lintaro_region_t* region, const Window& window, POINT parentClientInTop) {
    lintaro_region_t* place = RegionOf(Offset(window.window, parentClientInTop.x, parentClientInTop.y));
    if (window.shape != nullptr) {
        // Translating changes a region in place, so the window's own shape is copied first.
        lintaro_region_t* shape = lintaro_region_copy(window.shape);
        lintaro_region_translate(shape, parentClientInTop.x + window.window.left, parentClientInTop.y + window.window.top);
        lintaro_region_intersect(place, shape);
        lintaro_region_destroy(shape);
    }
    lintaro_region_subtract(region, place);
    lintaro_region_destroy(place);
}

// The siblings above a window that clips its siblings cover it.
void SubtractSiblingsAbove(lintaro_region_t* region, const Window& window) {
    if (!(window.style & WS_CLIPSIBLINGS) || IsTopLevel(window))
        return;
    const Window* parent = Get(window.parent);
    if (parent == nullptr)
        return;
    const POINT origin = OffsetInTopLevel(*parent);
    const POINT client = ClientOffset(*parent);
    // Children are listed topmost first. The walk stops at the window itself, which leaves the
    // siblings below it out of the subtraction.
    for (HWND hwnd : parent->children) {
        if (hwnd == window.handle)
            break;
        const Window* sibling = Get(hwnd);
        if (sibling != nullptr && (sibling->style & WS_VISIBLE))
            SubtractWindow(region, *sibling, POINT{origin.x + client.x, origin.y + client.y});
    }
}

// `windowInTop` is the window's corner in top-level coordinates, because shapes are kept relative
// to that corner. A window without a shape leaves the region as it is.
void IntersectShape(lintaro_region_t* region, const Window& window, POINT windowInTop) {
    if (window.shape == nullptr)
        return;
    lintaro_region_t* shape = lintaro_region_copy(window.shape);
    lintaro_region_translate(shape, windowInTop.x, windowInTop.y);
    lintaro_region_intersect(region, shape);
    lintaro_region_destroy(shape);
}

bool UnderLockedWindow(const Window& window) {
    return locked != nullptr && (window.handle == locked || IsDescendant(locked, window.handle));
}

// Right and bottom are exclusive: x 5 with width 10 gives left 5 and right 15.
RECT Bounds(const lintaro_region_t* region) {
    cairo_rectangle_int_t extents;
    lintaro_region_get_extents(region, &extents);
    return {extents.x, extents.y, extents.x + extents.width, extents.y + extents.height};
}

}  // namespace

// The result is in top-level coordinates and belongs to the caller, who destroys it. A hidden or
// locked window gives an empty region, not null. `withChildren` keeps the children's places in
// even when the window has WS_CLIPCHILDREN.
lintaro_region_t* VisibleRegion(Window& window, bool client, bool withChildren) {
    if (!IsVisibleOnScreen(window) || UnderLockedWindow(window) || TopLevelOf(window) == nullptr)
        return lintaro_region_create();
    const POINT inTop = OffsetInTopLevel(window);
    lintaro_region_t* region = RegionOf(Offset(client ? ClientBox(window) : WindowBox(window), inTop.x, inTop.y));
    IntersectShape(region, window, inTop);
    if ((window.style & WS_CLIPCHILDREN) && !withChildren) {
        const POINT offset = ClientOffset(window);
        for (HWND hwnd : window.children) {
            const Window* child = Get(hwnd);
            if (child != nullptr && (child->style & WS_VISIBLE))
                SubtractWindow(region, *child, POINT{inTop.x + offset.x, inTop.y + offset.y});
        }
    }
    SubtractSiblingsAbove(region, window);
    // Each ancestor narrows the region three ways: by its client box, by its shape and by the
    // siblings lying above it. Without the last step a nested window would draw over a neighbour
    // that covers its parent.
    for (Window* current = &window; !IsTopLevel(*current);) {
        Window* parent = Get(current->parent);
        if (parent == nullptr)
            break;
        const POINT parentInTop = OffsetInTopLevel(*parent);
        lintaro_region_t* inside = RegionOf(Offset(ClientBox(*parent), parentInTop.x, parentInTop.y));
        lintaro_region_intersect(region, inside);
        lintaro_region_destroy(inside);
        IntersectShape(region, *parent, parentInTop);
        SubtractSiblingsAbove(region, *parent);
        current = parent;
    }
    return region;
}

// Needs the window lock held, since it walks the tree and reads the top-level window's surface.
// With `only` null the context reaches all that is visible; otherwise the two are intersected.
HDC MakeWindowDC(Window& window, bool client, const lintaro_region_t* only) {
    Window* top = TopLevelOf(window);
    if (top == nullptr)
        return nullptr;
    // Comes before top->surface is read, because the context is created on that surface.
    ResizeSurface(*top);
    lintaro_region_t* visible = VisibleRegion(window, client);
    const POINT inTop = OffsetInTopLevel(window);
    const POINT offset = client ? ClientOffset(window) : POINT{};
    if (only != nullptr) {
        // `only` is in window coordinates.
        lintaro_region_t* part = lintaro_region_copy(only);
        lintaro_region_translate(part, inTop.x, inTop.y);
        lintaro_region_intersect(visible, part);
        lintaro_region_destroy(part);
    }
    // The context's zero point within the surface. A window at (20, 30) with its client area at
    // (4, 22) gets (24, 52), so a visible left edge of 24 becomes 0 for the drawing code.
    const POINT origin{inTop.x + offset.x, inTop.y + offset.y};
    // The context's visible region counts from its own origin.
    lintaro_region_translate(visible, -origin.x, -origin.y);
    HDC hdc = gdi::CreateSurfaceDC(top->surface, origin, visible);
    if (hdc != nullptr) {
        // Moved back because Handed keeps its bounds in top-level coordinates, which Present is
        // given later.
        lintaro_region_translate(visible, origin.x, origin.y);
        std::lock_guard<std::mutex> lock(handedMutex);
        HandedOut()[hdc] = Handed{window.handle, top->handle, Bounds(visible)};
    }
    lintaro_region_destroy(visible);
    return hdc;
}

// Answers false for a context that is not in the map, which lets ReleaseDC try the screen case.
// The entry is erased before anything else happens, so a second release of the same handle finds
// nothing.
bool ReleaseWindowDC(HDC hdc) {
    Handed handed;
    {
        std::lock_guard<std::mutex> lock(handedMutex);
        auto it = HandedOut().find(hdc);
        if (it == HandedOut().end())
            return false;
        handed = it->second;
        HandedOut().erase(it);
    }
    cairo_surface_t* surface = nullptr;
    if (handed.top != nullptr && !IsRectEmptyish(handed.bounds)) {
        Guard guard(Lock());
        if (Window* top = Get(handed.top)) {
            surface = top->surface;
            // The extra reference keeps the surface alive once the lock is gone, even if the
            // window is destroyed before Present runs.
            if (surface != nullptr)
                cairo_surface_reference(surface);
        }
    }
    // The context is deleted before the surface is flushed and presented, and both happen without
    // the window lock.
    DeleteDC(hdc);
    if (surface != nullptr) {
        cairo_surface_flush(surface);
        CurrentBackend().Present(handed.top, surface, handed.bounds);
        cairo_surface_destroy(surface);
    }
    return true;
}

HWND& LockedWindow() { return locked; }

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

// Works in two locked spans, because the caret call and WM_NCPAINT between them run unlocked. The
// window may be gone afterwards, so it is looked up again. Clearing `paint` first means a failure
// leaves hdc null, which EndPaint reads as nothing painted.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint) {
    if (paint == nullptr)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool frame;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        frame = window->ncPaint;
    }
    CaretBeforePaint(hwnd);
    if (frame)
        SendNcPaint(hwnd);
    HDC hdc;
    bool erase;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return nullptr;
        // The update region is in window coordinates, as is the client box. Without one the area
        // is emptied, so the caller still gets a context, but it clips everything.
        lintaro_region_t* area = RegionOf(ClientBox(*window));
        if (window->update != nullptr)
            lintaro_region_intersect(area, window->update);
        else
            lintaro_region_subtract(area, area);
        // Validation happens before WM_ERASEBKGND goes out, so whatever its handler invalidates
        // starts a new update region and is not lost.
        if (window->update != nullptr) {
            lintaro_region_destroy(window->update);
            window->update = nullptr;
        }
        window->internalPaint = false;
        window->ncPaint = false;
        erase = window->erase;
        window->erase = false;
        ++window->paintEpoch;
        hdc = MakeWindowDC(*window, true, area);
        if (!lintaro_region_is_empty(area)) {
            // rcPaint is in client coordinates and is not reduced by windows lying on top. With
            // the client at (4, 22), extents at (14, 32) sized 50 by 20 give {10, 10, 60, 30}. For
            // an empty area it stays all zero.
            const POINT offset = ClientOffset(*window);
            cairo_rectangle_int_t extents;
            lintaro_region_get_extents(area, &extents);
            paint->rcPaint = {extents.x - offset.x, extents.y - offset.y, extents.x + extents.width - offset.x,
                              extents.y + extents.height - offset.y};
        }
        lintaro_region_destroy(area);
    }
    paint->hdc = hdc;
    // Sent after the lock is released, since the handler draws with the new context. A nonzero
    // answer means the background is done, so fErase becomes FALSE.
    if (erase && hdc != nullptr)
        paint->fErase = SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0) ? FALSE : TRUE;
    return hdc;
}

// The context is released first, which shows the painting; the caret call follows and is made even
// when nothing was painted.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint) {
    const bool painted = paint != nullptr && paint->hdc != nullptr;
    if (painted)
        ReleaseWindowDC(paint->hdc);
    CaretAfterPaint(hwnd);
    return painted ? TRUE : FALSE;
}

// Screen contexts do not enter the map, so releasing one presents nothing.
HDC GetDC(HWND hwnd) {
    if (hwnd == nullptr || hwnd == GetDesktopWindow())
        return platform::win32::gdi::CreateSurfaceDC(ScreenSurface());
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return MakeWindowDC(*window, true, nullptr);
}

// Same path as GetDC, but the zero point is the window's corner, so the frame can be drawn too.
HDC GetWindowDC(HWND hwnd) {
    if (hwnd == nullptr || hwnd == GetDesktopWindow())
        return GetDC(nullptr);
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    return MakeWindowDC(*window, false, nullptr);
}

// The window argument is ignored: the map already knows which window a context belongs to.
int ReleaseDC(HWND, HDC hdc) {
    if (hdc == nullptr)
        return 0;
    if (ReleaseWindowDC(hdc))
        return 1;
    // The screen's context, or one the caller made: it goes.
    if (platform::win32::gdi::SurfaceOf(hdc) == ScreenSurface())
        return DeleteDC(hdc) ? 1 : 0;
    return 0;
}

BOOL LockWindowUpdate(HWND hwnd) {
    HWND unlocked = nullptr;
    {
        Guard guard(Lock());
        if (hwnd != nullptr) {
            // One window at a time.
            if (LockedWindow() != nullptr || Get(hwnd) == nullptr)
                return FALSE;
            LockedWindow() = hwnd;
            return TRUE;
        }
        // The lock is cleared before the redraw is asked for, because VisibleRegion answers an
        // empty region for as long as the window counts as locked. Unlocking with no window locked
        // still answers TRUE.
        unlocked = LockedWindow();
        LockedWindow() = nullptr;
        // What was drawn while locked never showed: it is all painted again.
        if (Window* window = Get(unlocked))
            RedrawAll(*window, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    }
    return TRUE;
}
