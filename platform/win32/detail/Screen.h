#pragma once
// The screen as the display back end found it.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// From now on the screen and the default work area are the display's.
void UseDisplayScreen(const RECT& screen, const RECT& workArea);

}  // namespace detail
}  // namespace win32
}  // namespace platform
