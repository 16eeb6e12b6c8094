/*
 * Helpers that link a control to the window it reports to, which is fixed at creation. Colour
 * requests and commands go there by SendMessage, so the target has answered before the control
 * goes on. It is tested with IsWindow first, since it may be gone by then.
 */
#include "platform/win32/controls/ControlSupport.h"

#include <algorithm>
#include <cstring>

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
    // The default procedure also steps in when the target is there but answers with no brush.
    if (brush == nullptr)
        brush = reinterpret_cast<HBRUSH>(DefWindowProcA(parent != nullptr ? parent : hwnd, message,
                                                        reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(hwnd)));
    return brush;
}

std::vector<WNDCLASSEXA> ControlClasses() { return {EditClass(), ListBoxClass(), UpDownClass(), TrackBarClass(), HotKeyClass(),
            MonthCalClass(), DateTimeClass()}; }

LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer) {
    if (size == 0 || buffer == 0)
        return 0;
    // One byte is kept for the terminator: "Hello!" into a buffer of 5 copies "Hell" and answers
    // 4.
    const size_t copied = std::min(text.size(), static_cast<size_t>(size) - 1);
    std::memcpy(reinterpret_cast<char*>(buffer), text.data(), copied);
    reinterpret_cast<char*>(buffer)[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

void NotifyCommand(HWND hwnd, HWND target, WORD code) {
    if (IsWindow(target))
        SendMessage(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), code),
                    reinterpret_cast<LPARAM>(hwnd));
}

}  // namespace controls
}  // namespace win32
}  // namespace platform
