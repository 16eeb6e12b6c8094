/*
 * Renders one window into an image of its own and saves it as a PNG. Pending painting is finished
 * first, then the window's part of the top-level window's surface is copied under the lock,
 * clipped to what is visible, and the file is written after the lock is released.
 */
#include "platform/win32/WindowImage.h"

#include <cairo.h>

#include <algorithm>

#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/PaintRegions.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {

bool WriteWindowPng(HWND hwnd, const std::string& path) {
    if (!IsWindowVisible(hwnd))
        return false;
    HWND top = GetAncestor(hwnd, GA_ROOT);
    if (top == nullptr)
        return false;
    // Done before taking the lock, since painting runs window procedures. These may destroy
    // windows, so both handles are looked up again below.
    UpdateWindow(top);
    cairo_surface_t* image;
    {
        detail::Guard guard(detail::Lock());
        detail::Window* window = detail::Get(hwnd);
        detail::Window* root = detail::Get(top);
        if (window == nullptr || root == nullptr || root->surface == nullptr)
            return false;
        const RECT box = detail::WindowBox(*window);
        const POINT at = detail::OffsetInTopLevel(*window);
        // At least one pixel each way, so an empty window still gives a valid image.
        image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, static_cast<int>(box.right)),
                                           std::max(1, static_cast<int>(box.bottom)));
        cairo_t* cr = cairo_create(image);
        // What of the window shows: its own part of the surface, within its
        // region and its parents'.
        lintaro_region_t* visible = detail::VisibleRegion(*window, false, true);
        // From top-level to image coordinates: for a window at (30, 40) in its top-level window,
        // surface pixel (30, 40) lands on (0, 0). The surface is shifted by the same amount below.
        lintaro_region_translate(visible, -at.x, -at.y);
        for (int i = 0; i < lintaro_region_num_rectangles(visible); ++i) {
            cairo_rectangle_int_t r;
            lintaro_region_get_rectangle(visible, i, &r);
            cairo_rectangle(cr, r.x, r.y, r.width, r.height);
        }
        lintaro_region_destroy(visible);
        // With no rectangles the clip is empty and the image stays fully transparent.
        cairo_clip(cr);
        cairo_set_source_surface(cr, root->surface, -at.x, -at.y);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
    // The image holds its own pixels by now, so the slow file write needs no lock. An image that
    // could not be created also ends up as a failure here.
    const bool written = cairo_surface_write_to_png(image, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(image);
    return written;
}

}  // namespace win32
}  // namespace platform
