// What a window gets for the messages its procedure leaves to the system.
#include <algorithm>
#include <cstring>

#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/NonClient.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"

using namespace platform::win32::detail;

namespace {

bool IsChildWindow(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

HWND ParentOf(HWND hwnd) {
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

LRESULT SetText(HWND hwnd, LPCSTR text) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr)
        return FALSE;
    window->text = text != nullptr ? text : "";
    return TRUE;
}

LRESULT GetText(HWND hwnd, WPARAM size, LPSTR buffer) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr || buffer == nullptr || size == 0)
        return 0;
    const std::size_t copied = std::min(window->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window->text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

LRESULT CalcSize(HWND hwnd, WPARAM calcRects, LPARAM lParam) {
    DWORD style;
    DWORD exStyle;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return 0;
        style = window->style;
        exStyle = window->exStyle;
    }
    RECT* rect = calcRects ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    if (rect != nullptr)
        *rect = ClientFromWindow(style, exStyle, *rect);
    return 0;
}

LRESULT HitTestAt(HWND hwnd, LPARAM lParam) {
    Guard guard(Lock());
    Window* window = Get(hwnd);
    if (window == nullptr)
        return HTNOWHERE;
    const POINT origin = WindowOrigin(*window);
    POINT point{GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y};
    if (window->shape != nullptr && !cairo_region_contains_point(window->shape, point.x, point.y))
        return HTNOWHERE;
    return HitTest(window->style, window->exStyle, WindowBox(*window), ClientBox(*window), point);
}

LRESULT WindowPosChanged(HWND hwnd, const WINDOWPOS* pos) {
    if (pos == nullptr)
        return 0;
    RECT client;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return 0;
        client = window->client;
    }
    if (!(pos->flags & SWP_NOCLIENTMOVE))
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(client.left), static_cast<WORD>(client.top)));
    if (!(pos->flags & SWP_NOCLIENTSIZE))
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
                    MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    return 0;
}

LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (IsChildWindow(hwnd)) {
        if (HWND parent = ParentOf(hwnd)) {
            if (SendMessage(parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
    }
    const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    if (hit == HTCLIENT) {
        HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR));
        if (cursor != nullptr) {
            SetCursor(cursor);
            return TRUE;
        }
        return FALSE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

LRESULT MouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (IsChildWindow(hwnd)) {
        if (HWND parent = ParentOf(hwnd)) {
            if (LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
    }
    const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    return (HIWORD(static_cast<DWORD>(lParam)) == WM_LBUTTONDOWN && hit == HTCAPTION) ? MA_NOACTIVATE : MA_ACTIVATE;
}

}  // namespace

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
            SetText(hwnd, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return CalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return HitTestAt(hwnd, lParam);
    case WM_SETTEXT:
        return SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
    case WM_GETTEXT:
        return GetText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
    case WM_GETTEXTLENGTH: {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        return window != nullptr ? static_cast<LRESULT>(window->text.size()) : 0;
    }
    case WM_SETFONT: {
        {
            Guard guard(Lock());
            Window* window = Get(hwnd);
            if (window == nullptr)
                return 0;
            window->font = reinterpret_cast<HFONT>(wParam);
        }
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    }
    case WM_GETFONT: {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        return window != nullptr ? reinterpret_cast<LRESULT>(window->font) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_WINDOWPOSCHANGING: {
        // A window the user can size learns its limits before a new size.
        const auto* pos = reinterpret_cast<const WINDOWPOS*>(lParam);
        const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
        if (pos != nullptr && !(pos->flags & SWP_NOSIZE) &&
            ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
            MINMAXINFO info{};
            SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        return WindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && !IsChildWindow(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        return TRUE;
    case WM_MOUSEACTIVATE:
        return MouseActivate(hwnd, wParam, lParam);
    case WM_SETCURSOR:
        return SetCursorFor(hwnd, wParam, lParam);
    case WM_MOUSEWHEEL:
    case WM_CONTEXTMENU:
        // Passed up to the parent that wants it.
        if (IsChildWindow(hwnd)) {
            if (HWND parent = ParentOf(hwnd))
                return SendMessage(parent, message, wParam, lParam);
        }
        return 0;
    case WM_CANCELMODE:
        if (GetCapture() == hwnd)
            ReleaseCapture();
        return 0;
    case WM_PAINT:
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return SendMessage(hwnd, WM_CLOSE, 0, 0);
        return 0;
    default:
        return 0;
    }
}
