/*
 * Gathers the built-in window classes into one list: the desktop's first, then the menu's, the
 * dialog's and those of the controls.
 */
#include "platform/win32/detail/SystemClasses.h"

#include "platform/win32/controls/ControlSupport.h"

namespace platform {
namespace win32 {
namespace detail {

std::vector<WNDCLASSEXA> SystemClasses() {
    std::vector<WNDCLASSEXA> classes;
    // Zeroed first, so the fields not set below stay null or 0.
    WNDCLASSEXA desktop{};
    desktop.cbSize = sizeof desktop;
    desktop.lpfnWndProc = DefWindowProcA;
    desktop.lpszClassName = "#32769";
    classes.push_back(desktop);
    classes.push_back(MenuClass());
    classes.push_back(DialogClass());
    for (const WNDCLASSEXA& control : controls::ControlClasses())
        classes.push_back(control);
    return classes;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform
