#pragma once
// Calling window procedures.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// Calls the window's procedure on the calling thread, within the send-depth
// limit; 0 (last error set) for a stale handle or a chain too deep.
LRESULT CallWindow(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace detail
}  // namespace win32
}  // namespace platform
