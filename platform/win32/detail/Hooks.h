#pragma once
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// Calls the calling thread's chain of that kind; 0 when it has none.
LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam);
bool HasHooks(int kind);

}  // namespace detail
}  // namespace win32
}  // namespace platform
