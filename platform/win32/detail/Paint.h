#pragma once
// The paint cycle as the queue and the window files see it.
#include "platform/win32/detail/Queue.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {

// A WM_PAINT for the first window of the thread (parents before children, in
// z-order) that needs painting and passes the window filter.
bool TakePaint(Queue& queue, MSG* msg, HWND hwnd);
// A window's place, size or visibility changed (lock held): what became
// visible or was uncovered is invalidated, in the window and in its parent.
void WindowMoved(Window& window, const RECT& oldScreen, bool wasVisible, const RECT& oldWindow,
                 const RECT& oldClient, UINT flags);
// Sends, before WM_WINDOWPOSCHANGED, the frame painting and erasing that a
// change of place or visibility calls for at once.
void EraseAfterWindowPos(HWND hwnd, UINT requestedFlags, UINT flags);

// Dispatches a WM_PAINT. When the procedure neither began painting nor
// validated anything (it ignored the message, or threw), the area it was asked
// to paint is dropped, so that it is not asked again and again.
LRESULT DispatchPaint(const MSG& msg);

}  // namespace detail
}  // namespace win32
}  // namespace platform
