#pragma once
// What the controls share: their object behind the window, the colours their
// parent chooses, notifications and the clipboard's text.
#include <string>
#include <vector>

#include "platform/win32/Types.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"

namespace platform {
namespace win32 {
namespace controls {

// A control keeps its object in the first extra bytes of its window.
template <typename T>
T* GetControl(HWND hwnd) {
    return reinterpret_cast<T*>(GetWindowLongPtrA(hwnd, 0));
}
template <typename T>
void SetControl(HWND hwnd, T* control) {
    SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(control));
}

// The window a control reports to: its parent when it was made, which it keeps
// when it is later moved to the desktop (as a drop-down list is).
HWND NotifyTarget(const CREATESTRUCTA& cs);

// Asks that window for the control's colours (WM_CTLCOLOR... with the context
// and the control); no answer gives the default procedure's colours. The
// context holds the text and background colours afterwards.
HBRUSH ControlColor(HWND hwnd, HWND target, HDC dc, UINT message);

// WM_COMMAND with the control's id and the code.
void NotifyCommand(HWND hwnd, HWND target, WORD code);

// CF_TEXT on the clipboard; false when it cannot be opened or holds none.
bool WriteClipboardText(HWND owner, const std::string& text);
bool ReadClipboardText(HWND owner, std::string& text);

// The window classes of the controls, registered with the system's own.
std::vector<WNDCLASSEXA> ControlClasses();
WNDCLASSEXA EditClass();

}  // namespace controls
}  // namespace win32
}  // namespace platform
