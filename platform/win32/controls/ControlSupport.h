#pragma once
// What the controls share: their object behind the window, the colours their
// parent chooses, notifications and the clipboard's text.
#include <string>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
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

// A control's window procedure: the object is made on WM_NCCREATE (from the
// CREATESTRUCTA), answers every message after it and goes on WM_NCDESTROY.
template <typename T>
LRESULT ControlProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        SetControl(hwnd, new T(hwnd, *reinterpret_cast<CREATESTRUCTA*>(lParam)));
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    T* control = GetControl<T>(hwnd);
    if (control == nullptr)
        return DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        SetControl(hwnd, static_cast<T*>(nullptr));
        delete control;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return control->Handle(message, wParam, lParam);
}

// The class of a control whose procedure is ControlProc<T>.
template <typename T>
WNDCLASSEXA ControlClass(const char* name, UINT style, HCURSOR cursor) {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = style | CS_GLOBALCLASS;
    wc.lpfnWndProc = ControlProc<T>;
    wc.cbWndExtra = sizeof(void*);
    wc.hCursor = cursor;
    wc.lpszClassName = name;
    return wc;
}

// WM_PAINT (from BeginPaint, or into the context in wParam) and
// WM_PRINTCLIENT, drawn by `paint` on the context.
template <typename Paint>
LRESULT PaintMessage(HWND hwnd, UINT message, WPARAM wParam, Paint paint) {
    if (message == WM_PRINTCLIENT || wParam != 0) {
        paint(reinterpret_cast<HDC>(wParam));
        return 0;
    }
    PAINTSTRUCT ps;
    if (HDC dc = BeginPaint(hwnd, &ps))
        paint(dc);
    EndPaint(hwnd, &ps);
    return 0;
}

// WM_GETTEXT of a control's own text: cut to the buffer, answers the length copied.
LRESULT CopyText(const std::string& text, WPARAM size, LPARAM buffer);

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
WNDCLASSEXA ListBoxClass();
WNDCLASSEXA UpDownClass();
WNDCLASSEXA TrackBarClass();
WNDCLASSEXA HotKeyClass();
WNDCLASSEXA MonthCalClass();
WNDCLASSEXA DateTimeClass();

}  // namespace controls
}  // namespace win32
}  // namespace platform
