#pragma once
// The classes the system registers itself: the desktop, dialogs, pop-up menus.
#include <vector>

#include "platform/win32/WindowClass.h"

namespace platform {
namespace win32 {
namespace detail {

std::vector<WNDCLASSEXA> SystemClasses();
// The class of shown pop-up menus ("#32768").
WNDCLASSEXA MenuClass();
// The dialog class ("#32770").
WNDCLASSEXA DialogClass();

}  // namespace detail
}  // namespace win32
}  // namespace platform
