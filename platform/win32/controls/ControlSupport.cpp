#include "platform/win32/controls/ControlSupport.h"

#include "platform/win32/Messages.h"

namespace platform {
namespace win32 {
namespace controls {

HWND NotifyTarget(const CREATESTRUCTA& cs) { return cs.hwndParent != GetDesktopWindow() ? cs.hwndParent : nullptr; }

HBRUSH ControlColor(HWND hwnd, HWND target, HDC dc, UINT message) {
    HWND parent = IsWindow(target) ? target : nullptr;
    HBRUSH brush = nullptr;
    if (parent != nullptr)
        brush = reinterpret_cast<HBRUSH>(
            SendMessage(parent, message, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    if (brush == nullptr)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(parent != nullptr ? parent : hwnd, message,
                                                        reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    return brush;
}

std::vector<WNDCLASSEXA> ControlClasses() { return {EditClass()}; }

void NotifyCommand(HWND hwnd, HWND target, WORD code) {
    if (IsWindow(target))
        SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                    reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace controls
}  // namespace win32
}  // namespace platform
