// The pixels of top-level windows: one image surface per top-level window,
// holding the window with its children.
#include <algorithm>

#include "platform/win32/Window.h"
#include "platform/win32/detail/PaintRegions.h"

namespace platform {
namespace win32 {
namespace detail {

// Keeps a top-level window's image the size of its window rectangle. The record holds one
// reference to the surface, which is released here when another size replaces it.
void ResizeSurface(Window& window) {
    if (!IsTopLevel(window))
        return;
    // At least one pixel each way, even for an empty rectangle: a window of 0 x 20 gets a surface
    // of 1 x 20.
    const int width = std::max(1, static_cast<int>(window.window.right - window.window.left));
    const int height = std::max(1, static_cast<int>(window.window.bottom - window.window.top));
    if (window.surface != nullptr && cairo_image_surface_get_width(window.surface) == width &&
        cairo_image_surface_get_height(window.surface) == height)
        return;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (window.surface != nullptr) {
        // What stays in view keeps its pixels until it is painted again.
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_surface(cr, window.surface, 0, 0);
        // SOURCE writes the old pixels as they are, with no blending.
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(window.surface);
    }
    window.surface = surface;
}

// Moves a block of pixels within one window. Both places are given from the window's own corner
// and shifted by its offset in the shared surface. The block goes through a temporary copy because
// the two places may overlap.
void CopyPixels(Window& window, const RECT& from, POINT to) {
    Window* top = TopLevelOf(window);
    if (top == nullptr || top->surface == nullptr || IsRectEmptyish(from))
        return;
    const POINT at = OffsetInTopLevel(window);
    const int width = from.right - from.left;
    const int height = from.bottom - from.top;
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(copy);
    // The negative offset brings the block's corner to 0, 0 of the copy: a window at 40, 30 with a
    // block at 5, 10 gives -45, -40.
    cairo_set_source_surface(cr, top->surface, -(at.x + from.left), -(at.y + from.top));
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(top->surface);
    // The target is clipped to the window's own box, so a block pushed past an edge does not spill
    // onto its neighbours.
    const RECT box = WindowBox(window);
    cairo_rectangle(cr, at.x, at.y, box.right, box.bottom);
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, at.x + to.x, at.y + to.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // Filling just the block matters: with SOURCE, painting the whole clip would also wipe the
    // pixels around it.
    cairo_rectangle(cr, at.x + to.x, at.y + to.y, width, height);
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
}

// Carries a window's pixels from its old screen rectangle to its present one, so the record must
// already hold the new rectangle. False means the pixels were not moved, or that part of the new
// place lies outside the parent's client area.
bool MovePixels(Window& window, const RECT& oldScreen) {
    Window* top = TopLevelOf(window);
    Window* parent = Get(window.parent);
    if (top == nullptr || parent == nullptr || top->surface == nullptr)
        return false;
    const POINT topOrigin = WindowOrigin(*top);
    const POINT parentOrigin = ClientOrigin(*parent);
    // Sibling rectangles count from the parent's client corner, so the old place is put in the
    // same terms: 150 on the screen with the parent at 100 gives 50.
    const RECT before = Offset(oldScreen, -parentOrigin.x, -parentOrigin.y);
    // A sibling above either place, or a parent clipping either, would move
    // wrong pixels.
    for (HWND hwnd : parent->children) {
        // Children are listed from top to bottom, so the ones before this window are those above
        // it.
        if (hwnd == window.handle)
            break;
        Window* sibling = Get(hwnd);
        if (sibling == nullptr || !(sibling->style & WS_VISIBLE))
            continue;
        if (!IsRectEmptyish(Intersect(sibling->window, before)) || !IsRectEmptyish(Intersect(sibling->window, window.window)))
            return false;
    }
    const RECT parentClient = Offset(parent->client, -parent->client.left, -parent->client.top);
    if (Intersect(before, parentClient).right - Intersect(before, parentClient).left != before.right - before.left ||
        Intersect(before, parentClient).bottom - Intersect(before, parentClient).top != before.bottom - before.top)
        return false;
    const int width = oldScreen.right - oldScreen.left;
    const int height = oldScreen.bottom - oldScreen.top;
    if (width <= 0 || height <= 0)
        return true;
    const POINT now = WindowOrigin(window);
    cairo_surface_t* copy = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(copy);
    cairo_set_source_surface(cr, top->surface, -(oldScreen.left - topOrigin.x), -(oldScreen.top - topOrigin.y));
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_paint(cr);
    cairo_destroy(cr);
    cr = cairo_create(top->surface);
    // Only the part that stays within the parent's client area shows.
    const POINT parentTopOffset{parentOrigin.x - topOrigin.x, parentOrigin.y - topOrigin.y};
    cairo_rectangle(cr, parentTopOffset.x, parentTopOffset.y, parentClient.right, parentClient.bottom);
    cairo_clip(cr);
    cairo_set_source_surface(cr, copy, now.x - topOrigin.x, now.y - topOrigin.y);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    // After a change of size only the part common to both sizes is written: 100 wide before and 80
    // now copies 80.
    cairo_rectangle(cr, now.x - topOrigin.x, now.y - topOrigin.y, std::min<int>(width, window.window.right - window.window.left),
                    std::min<int>(height, window.window.bottom - window.window.top));
    cairo_fill(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(copy);
    // The part of the new place beyond the parent's client area is clipped
    // away; what enters the client area from beyond it has no pixels yet.
    const RECT inside = Intersect(window.window, parentClient);
    if (inside.right - inside.left != window.window.right - window.window.left ||
        inside.bottom - inside.top != window.window.bottom - window.window.top)
        return false;
    return true;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform
