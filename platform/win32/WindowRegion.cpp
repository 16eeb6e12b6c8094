// Window regions: the shape a window takes on the screen.
#include "platform/base/LastError.h"
#include "platform/win32/Backend.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/PaintRegions.h"
#include "platform/win32/detail/WindowTree.h"
#include "platform/win32/gdi/Objects.h"
#include "platform/win32/gdi/Region.h"
#include "platform/win32/gdi/RegionData.h"

using namespace platform::win32::detail;

// The region is copied before the lock is taken, and that copy becomes the window's shape. The
// caller's handle is deleted only after everything else has succeeded, so on both failure paths
// the caller still owns its region. A null region clears the stored shape.
int SetWindowRgn(HWND hwnd, HRGN region, BOOL redraw) {
    lintaro_region_t* shape = nullptr;
    if (region != nullptr) {
        shape = platform::win32::gdi::CopyRegion(region);
        if (shape == nullptr) {
            platform::SetLastError(ERROR_INVALID_PARAMETER);
            return 0;
        }
    }
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr) {
            if (shape != nullptr)
                lintaro_region_destroy(shape);
            platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return 0;
        }
        if (redraw && !IsTopLevel(*window)) {
            // Where the old shape was, the parent shows again.
            if (Window* parent = Get(window->parent)) {
                // The window's rectangle is relative to the parent's client area, but the parent
                // is redrawn in coordinates that start at its outer corner, so the client offset
                // is added. With a client offset of (2, 20), a child at (5, 5) is repainted from
                // (7, 25).
                lintaro_region_t* place = RegionOf(window->window);
                const POINT offset = ClientOffset(*parent);
                lintaro_region_translate(place, offset.x, offset.y);
                Redraw(*parent, place, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
                lintaro_region_destroy(place);
            }
        }
        // The window owns one copy at a time, so the old one is freed before the pointer is
        // replaced; the destructor frees the last.
        if (window->shape != nullptr)
            lintaro_region_destroy(window->shape);
        window->shape = shape;
        if (redraw)
            RedrawAll(*window, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        // A top-level window's shape is what the display cuts it to (the
        // back end copies it while the lock keeps it alive).
        if (IsTopLevel(*window)) {
            std::vector<RECT> rectangles;
            if (shape != nullptr) {
                const int count = lintaro_region_num_rectangles(shape);
                rectangles.reserve(count);
                for (int i = 0; i < count; ++i) {
                    cairo_rectangle_int_t r;
                    lintaro_region_get_rectangle(shape, i, &r);
                    rectangles.push_back(RECT{r.x, r.y, r.x + r.width, r.y + r.height});
                }
            }
            // A null pointer means there is no shape, while an empty vector is a shape without
            // area.
            platform::win32::CurrentBackend().TopLevelShaped(hwnd, shape != nullptr ? &rectangles : nullptr);
        }
    }
    // The window owns the region from now on.
    if (region != nullptr)
        DeleteObject(region);
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN region) {
    lintaro_region_t* target = platform::win32::gdi::RegionOf(region);
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr || target == nullptr || window->shape == nullptr)
        return ERROR;
    // Subtracting the region from itself empties it, so the union leaves exactly the window's
    // shape, whatever the caller's region held before.
    lintaro_region_subtract(target, target);
    lintaro_region_union(target, window->shape);
    return platform::win32::gdi::RegionComplexity(target);
}
