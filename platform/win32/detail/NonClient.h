#pragma once
// The non-client area of the classic look: frames, edges, caption, scroll bars.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// The window rectangle shrunk by the frame, edges and caption its styles give.
RECT FrameInside(DWORD style, DWORD exStyle, RECT window);
// Further shrunk by the window's scroll bars: the client rectangle.
RECT ClientFromWindow(DWORD style, DWORD exStyle, RECT window);
// HT* code of a point, all in one coordinate system.
LRESULT HitTest(DWORD style, DWORD exStyle, const RECT& window, const RECT& client, POINT point);
// Where a standard scroll bar lies (bar SB_HORZ or SB_VERT), in the same
// coordinates as `window`; empty when the window has none.
RECT ScrollBarRect(DWORD style, DWORD exStyle, const RECT& window, int bar);
// Draws the frame, caption, edges and scroll bars into a context of the
// whole window.
void DrawNonClient(HWND hwnd, HDC hdc);

}  // namespace detail
}  // namespace win32
}  // namespace platform
