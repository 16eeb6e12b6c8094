#pragma once
// The window tree as the window system's own files see it: the handle table,
// the records behind the handles, and what every file asks of them.
//
// One lock (Lock()) guards the tree and every record; it is never held while
// a window procedure runs, so that procedures may call back in and other
// threads may send. Records live in shared pointers: one kept across a call
// out stays readable after its window is destroyed.
#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

struct ClassInfo;

struct ScrollBarState {
    int min = 0;
    int max = 100;
    UINT page = 0;
    int pos = 0;
    int trackPos = 0;
    UINT disabledArrows = 0;  // ESB_DISABLE_* bits
    bool made = false;        // set once, or the window was made with the bar
};

struct Window {
    ~Window();

    HWND handle = nullptr;
    DWORD thread = 0;
    std::shared_ptr<ClassInfo> cls;
    WNDPROC proc = nullptr;
    DWORD style = 0;
    DWORD exStyle = 0;
    HWND parent = nullptr;  // the desktop for top-level windows
    HWND owner = nullptr;
    std::vector<HWND> children;  // z-order, the top one first
    RECT window;                 // in the parent's client coordinates
    RECT client;                 // likewise
    std::string text;
    UINT_PTR id = 0;
    LONG_PTR userData = 0;
    HINSTANCE instance = nullptr;
    std::vector<BYTE> extra;
    HFONT font = nullptr;

    bool needSize = false;      // overlapped windows get WM_SIZE/WM_MOVE when first shown
    bool destroying = false;    // DestroyWindow has begun
    bool destroyed = false;     // gone from the table
    bool nccreated = false;     // WM_NCCREATE was sent
    bool activeFrame = false;   // the caption shows the window active (WM_NCACTIVATE)

    // Painting, in window coordinates (the window's top left is 0, 0).
    lintaro_region_t* update = nullptr;  // null: nothing to paint
    bool erase = false;
    bool ncPaint = false;
    bool internalPaint = false;
    unsigned paintEpoch = 0;               // counts BeginPaint and validations
    lintaro_region_t* shape = nullptr;       // window region; null: the rectangle
    cairo_surface_t* surface = nullptr;    // top-level windows only: the whole window's pixels

    ScrollBarState scroll[2];  // SB_HORZ, SB_VERT
};

std::recursive_mutex& Lock();
using Guard = std::lock_guard<std::recursive_mutex>;

// The live record of a handle, or null for a stale or made-up one (lock held).
Window* Get(HWND hwnd);
// Likewise, kept alive for use after the lock is let go.
std::shared_ptr<Window> Keep(HWND hwnd);
// Adds a record and answers its new handle (lock held).
HWND Insert(std::shared_ptr<Window> window);
// Forgets the handle; the record lives on while someone keeps it (lock held).
void Erase(HWND hwnd);
// Every live window of a thread (lock held).
std::vector<HWND> WindowsOfThread(DWORD thread);

HWND DesktopHandle();
Window& Desktop();  // lock held

bool IsTopLevel(const Window& window);  // a child of the desktop
bool IsChildStyle(const Window& window);
// The top-level window that holds this one (itself when top-level); null for
// the desktop (lock held).
Window* TopLevelOf(Window& window);
// True when `hwnd` lies below `ancestor` in the tree (lock held).
bool IsDescendant(HWND ancestor, HWND hwnd);
// Visible with every ancestor (lock held).
bool IsVisibleOnScreen(const Window& window);

// Screen position of the window's top left and of its client area's (lock held).
POINT WindowOrigin(const Window& window);
POINT ClientOrigin(const Window& window);
// The window's rectangle and its client rectangle in window coordinates.
RECT WindowBox(const Window& window);
RECT ClientBox(const Window& window);
// The client origin in window coordinates.
POINT ClientOffset(const Window& window);
// Position within the top-level window's surface (lock held).
POINT OffsetInTopLevel(const Window& window);

// RECT helpers.
bool IsRectEmptyish(const RECT& rect);
RECT Intersect(const RECT& a, const RECT& b);
RECT Offset(RECT rect, int dx, int dy);
bool Contains(const RECT& rect, POINT point);

}  // namespace detail
}  // namespace win32
}  // namespace platform
