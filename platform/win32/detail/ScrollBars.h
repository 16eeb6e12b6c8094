#pragma once
// Standard scroll bars as the default procedure uses them.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// Draws the window's bar (SB_HORZ, SB_VERT) into a context of the whole window.
void DrawScrollBar(HWND hwnd, HDC hdc, int bar);
// A press on the bar at a screen point: scrolls by arrow, page or thumb,
// sending WM_HSCROLL/WM_VSCROLL, until the button comes up.
void TrackScrollBar(HWND hwnd, int bar, POINT screen);

}  // namespace detail
}  // namespace win32
}  // namespace platform
