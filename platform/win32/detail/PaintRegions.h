#pragma once
// Update regions and window surfaces: what the paint files share.
#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

#include <vector>

#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {

// A new region of the rectangle (empty for an empty one); the caller destroys it.
lintaro_region_t* RegionOf(const RECT& rect);
bool NeedsPaint(const Window& window);

// Invalidates or validates (RDW_* flags) the area, in window coordinates, of
// the window and, as the flags say, of its children (lock held).
void Redraw(Window& window, const lintaro_region_t* area, UINT flags);
void RedrawAll(Window& window, UINT flags);
// The window and the descendants the flags take in, parents first (lock held).
void CollectTree(HWND hwnd, UINT flags, std::vector<HWND>& out);
// Sends WM_PAINT to the windows of the tree that need it.
void UpdateNow(HWND hwnd, UINT flags);
// Sends WM_NCPAINT and WM_ERASEBKGND to the windows of the tree whose frame
// or background waits for it.
void EraseNow(HWND hwnd, UINT flags);

// Sends WM_NCPAINT; the frame's part of the update region goes.
void SendNcPaint(HWND hwnd);

// The part of the top-level window's surface a window may draw on, in the
// surface's coordinates: all of it (client false) or its client area, less
// what covers it; its own children count as covering it when it clips them,
// unless `withChildren` (lock held).
lintaro_region_t* VisibleRegion(Window& window, bool client, bool withChildren = false);
// A context for the window's client area or whole window, limited to `only`
// (window coordinates) when given (lock held).
HDC MakeWindowDC(Window& window, bool client, const lintaro_region_t* only);
// Shows what a context made by MakeWindowDC drew, and deletes it; false for
// another context.
bool ReleaseWindowDC(HDC hdc);
// The window LockWindowUpdate holds (lock held).
HWND& LockedWindow();

// A top-level window's surface follows its size (lock held).
void ResizeSurface(Window& window);
// Copies pixels of the window (window coordinates) to another place in it.
void CopyPixels(Window& window, const RECT& from, POINT to);
// Moves what a child window shows to its new place in the top-level window's
// surface; false when a window above it covers either place, so that it has
// to be painted anew (lock held).
bool MovePixels(Window& window, const RECT& oldScreen);

}  // namespace detail
}  // namespace win32
}  // namespace platform
