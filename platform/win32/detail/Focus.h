#pragma once
// Focus and activation as the window files see them.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// The top-level window is going away or hiding while active: another of the
// thread's windows (its owner first) becomes active, or none.
void ActivateOtherWindow(HWND leaving);
// Activates a top-level window as a click or a show does; with `focus` the
// focus moves into it when it is not there yet.
bool SetActive(HWND hwnd, bool mouse, bool focus);
// The window leaves the tree: the thread's input state lets go of it without
// messages (lock held).
void ForgetInInputState(HWND hwnd);

}  // namespace detail
}  // namespace win32
}  // namespace platform
