#pragma once
// The classes the system registers itself: the desktop, dialogs, pop-up menus.
#include <vector>

#include "platform/win32/WindowClass.h"

namespace platform {
namespace win32 {
namespace detail {

std::vector<WNDCLASSEXA> SystemClasses();

}  // namespace detail
}  // namespace win32
}  // namespace platform
