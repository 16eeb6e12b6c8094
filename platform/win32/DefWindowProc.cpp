// What a window gets for the messages its procedure leaves to the system.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

#include "platform/win32/Backend.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/detail/NonClient.h"
#include "platform/win32/detail/ScrollBars.h"
#include "platform/win32/detail/WindowClassInfo.h"
#include "platform/win32/detail/WindowTree.h"
#include "platform/win32/gdi/Gdi.h"

using namespace platform::win32::detail;

namespace {

bool IsChildWindow(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

// The desktop counts as no parent, so a message passed upwards stops at the top-level window.
HWND ParentOf(HWND hwnd) {
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    return parent == GetDesktopWindow() ? nullptr : parent;
}

// A null text is stored as an empty one; FALSE means that the handle has no window.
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
    // The size includes the NUL: "Hello" into a buffer of 4 copies "Hel" and answers 3.
    const std::size_t copied = std::min(window->text.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(buffer, window->text.data(), copied);
    buffer[copied] = '\0';
    return static_cast<LRESULT>(copied);
}

// Turns a window rectangle into its client rectangle in place. With calcRects set, lParam points
// to an NCCALCSIZE_PARAMS and only its first rectangle changes; otherwise lParam points to the
// rectangle itself. The styles are copied out so that the lock is not held during the calculation.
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
    // lParam holds screen coordinates, while the shape and the boxes are measured from the
    // window's corner. With the window at (100, 50), a mouse at (110, 55) becomes (10, 5).
    const POINT origin = WindowOrigin(*window);
    POINT point{GET_X_LPARAM(lParam) - origin.x, GET_Y_LPARAM(lParam) - origin.y};
    // A point outside the window's shape misses it, even when it lies inside its rectangle.
    if (window->shape != nullptr && !lintaro_region_contains_point(window->shape, point.x, point.y))
        return HTNOWHERE;
    return HitTest(window->style, window->exStyle, WindowBox(*window), ClientBox(*window), point);
}

// Produces WM_MOVE and WM_SIZE from the one change message, each unless its flag says that part
// stayed the same. The client rectangle is copied under the lock, which is released before either
// message is sent.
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

// The parent may set the cursor first (except over a sizing border); the
// answer is TRUE only when a parent set it.
LRESULT SetCursorFor(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Hit codes can be negative, so the low word is widened as a signed number.
    const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    if (IsChildWindow(hwnd) && (hit < HTLEFT || hit > HTBOTTOMRIGHT)) {
        if (HWND parent = ParentOf(hwnd)) {
            if (SendMessage(parent, WM_SETCURSOR, wParam, lParam))
                return TRUE;
        }
    }
    if (hit == HTCLIENT) {
        // A class without a cursor leaves the current one alone, so a window may set its own.
        if (HCURSOR cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(hwnd, GCLP_HCURSOR)))
            SetCursor(cursor);
        return FALSE;
    }
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    return FALSE;
}

// A child asks its parent first, and any answer other than zero is final. The question climbs on
// in the same way when the parent is itself a child and leaves the message to this procedure.
LRESULT MouseActivate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    if (IsChildWindow(hwnd)) {
        if (HWND parent = ParentOf(hwnd)) {
            if (LRESULT answer = SendMessage(parent, WM_MOUSEACTIVATE, wParam, lParam))
                return answer;
        }
    }
    const LRESULT hit = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
    // The high word of lParam is the mouse message that caused the question.
    return (HIWORD(static_cast<DWORD>(lParam)) == WM_LBUTTONDOWN && hit == HTCAPTION) ? MA_NOACTIVATE : MA_ACTIVATE;
}

// Answers 0 when the class has no background brush, which tells the sender that nothing was
// erased.
LRESULT EraseBackground(HWND hwnd, HDC hdc) {
    HBRUSH brush = reinterpret_cast<HBRUSH>(GetClassLongPtrA(hwnd, GCLP_HBRBACKGROUND));
    if (brush == nullptr)
        return 0;
    // A small number stands for a system colour, plus one.
    const auto value = reinterpret_cast<std::uintptr_t>(brush);
    // COLOR_WINDOW is 5, so a class brush of 6 becomes the brush for colour 5. Larger values are
    // used as brush handles as they stand.
    if (value <= COLOR_MENUBAR + 1)
        brush = GetSysColorBrush(static_cast<int>(value) - 1);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, brush);
    return 1;
}

void PaintFrame(HWND hwnd) {
    HDC hdc = GetWindowDC(hwnd);
    if (hdc == nullptr)
        return;
    platform::win32::detail::DrawNonClient(hwnd, hdc);
    ReleaseDC(hwnd, hdc);
}

// Draws the window, as the flags ask, into a context of the caller's.
void Print(HWND hwnd, HDC hdc, LPARAM flags) {
    if ((flags & PRF_CHECKVISIBLE) && !IsWindowVisible(hwnd))
        return;
    POINT clientOffset;
    // The visible children and their places are copied under the lock, because the messages below
    // run window procedures, which may add, move or destroy children. A child's place is relative
    // to the client area, so with a client offset of (4, 23) a child at (10, 10) is drawn at (14,
    // 33).
    std::vector<std::pair<HWND, POINT>> children;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return;
        clientOffset = ClientOffset(*window);
        for (auto it = window->children.rbegin(); it != window->children.rend(); ++it) {
            Window* child = Get(*it);
            if (child != nullptr && (child->style & WS_VISIBLE))
                children.emplace_back(*it, POINT{clientOffset.x + child->window.left, clientOffset.y + child->window.top});
        }
    }
    // The frame is drawn before the origin moves, since it is measured from the window's corner
    // and not from the client area.
    if (flags & PRF_NONCLIENT)
        platform::win32::detail::DrawNonClient(hwnd, hdc);
    POINT old;
    OffsetViewportOrgEx(hdc, clientOffset.x, clientOffset.y, &old);
    if (flags & PRF_ERASEBKGND)
        SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(hdc), 0);
    if (flags & PRF_CLIENT)
        SendMessage(hwnd, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(hdc), flags);
    // The origin goes back before the children are drawn, as their places already include the
    // client offset and would otherwise count it twice.
    SetViewportOrgEx(hdc, old.x, old.y, nullptr);
    if (flags & PRF_CHILDREN) {
        // Bottom of the z-order first, so that the top one ends up in front.
        for (const auto& [child, at] : children) {
            // Saving and restoring around each child undoes its offset and whatever it selected
            // into the context, so the next child starts from the same state.
            const int saved = SaveDC(hdc);
            OffsetViewportOrgEx(hdc, at.x, at.y, nullptr);
            SendMessage(child, WM_PRINT, reinterpret_cast<WPARAM>(hdc), flags);
            RestoreDC(hdc, saved);
        }
    }
}

// WM_SYSCOMMAND SC_MOVE: the window follows the mouse until the button comes up.
// It starts from the point of the button press being handled (input may be
// queued beyond it) and takes every mouse move of the thread, whichever window
// the move was meant for: the window being moved holds the mouse.
void MoveLoop(HWND hwnd) {
    const DWORD pressed = GetMessagePos();
    const POINT start{GET_X_LPARAM(pressed), GET_Y_LPARAM(pressed)};
    RECT origin;
    GetWindowRect(hwnd, &origin);
    // SetWindowPos places a child relative to its parent's client area, so the starting rectangle
    // is converted from screen coordinates, its two corners passed as two points.
    HWND parent = GetAncestor(hwnd, GA_PARENT);
    if (parent != nullptr && parent != GetDesktopWindow())
        MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&origin), 2);
    SendMessage(hwnd, WM_ENTERSIZEMOVE, 0, 0);
    SetCapture(hwnd);
    MSG msg;
    // The loop also ends when another window takes the capture or when WM_QUIT arrives.
    while (GetCapture() == hwnd && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_LBUTTONUP || msg.message == WM_NCLBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE || msg.message == WM_NCMOUSEMOVE) {
            // Each position is worked out from the starting point, not from the last move, so no
            // error builds up: a left edge of 100, pressed at 150 with the mouse now at 170, gives
            // 120.
            SetWindowPos(hwnd, nullptr, origin.left + msg.pt.x - start.x, origin.top + msg.pt.y - start.y, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // GetMessage has already removed the quit message, so it is posted again, with its exit code,
    // for the outer loop.
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
    // Only a capture still held by this window is released; it may have passed to another one
    // meanwhile.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    SendMessage(hwnd, WM_EXITSIZEMOVE, 0, 0);
}

// Starts the work of a press on the frame. A scroll bar is tracked until its own loop returns, and
// a caption press becomes a move command whose low bits carry the hit code.
LRESULT NonClientButtonDown(HWND hwnd, WPARAM hit, LPARAM lParam) {
    const POINT screen{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (hit) {
    case HTVSCROLL:
        platform::win32::detail::TrackScrollBar(hwnd, SB_VERT, screen);
        break;
    case HTHSCROLL:
        platform::win32::detail::TrackScrollBar(hwnd, SB_HORZ, screen);
        break;
    case HTCAPTION:
        SendMessage(hwnd, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        break;
    default:
        break;
    }
    return 0;
}

}  // namespace

// Answers each message from the stored window state or by sending further messages. Window fields
// are read and written under Lock(), but no message is sent and nothing is painted while this code
// holds that guard, so keep new cases to the same order. Messages without a case answer 0.
LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        // A name that is a resource number is not a pointer to text and must not be read as one.
        if (cs != nullptr && cs->lpszName != nullptr && !IS_INTRESOURCE(cs->lpszName))
            SetText(hwnd, cs->lpszName);
        return TRUE;
    }
    case WM_NCCALCSIZE:
        return CalcSize(hwnd, wParam, lParam);
    case WM_NCHITTEST:
        return HitTestAt(hwnd, lParam);
    case WM_SETTEXT: {
        const LRESULT set = SetText(hwnd, reinterpret_cast<LPCSTR>(lParam));
        // WS_CAPTION is made of two style bits, one of them WS_BORDER, so the whole mask is
        // compared; a plain non-zero test would also accept a window that has just a border. The
        // new text is stored before the frame is drawn.
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && IsWindowVisible(hwnd))
            PaintFrame(hwnd);
        return set;
    }
    case WM_GETTEXT:
        return GetText(hwnd, wParam, reinterpret_cast<LPSTR>(lParam));
    // The length leaves out the NUL, so a buffer for WM_GETTEXT needs one byte more.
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
            // Only the handle is stored. A font replaced here is not deleted, so it stays with
            // whoever made it.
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
        // This covers windows with a sizing frame and those that are neither popup nor child, and
        // only when the size may change.
        if (pos != nullptr && !(pos->flags & SWP_NOSIZE) &&
            ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD)))) {
            MINMAXINFO info{};
            SendMessage(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
        }
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        // WM_MOVE and WM_SIZE are sent from here, so a window procedure that keeps this message to
        // itself gets neither of them by this path.
        return WindowPosChanged(hwnd, reinterpret_cast<const WINDOWPOS*>(lParam));
    case WM_ACTIVATE:
        // Only a top-level window that is not minimised takes the focus itself when it is
        // activated.
        if (LOWORD(wParam) != WA_INACTIVE && !IsIconic(hwnd) && !IsChildWindow(hwnd))
            SetFocus(hwnd);
        return 0;
    case WM_NCACTIVATE:
        // The caption shows the new state; wParam is whether the window is active.
        {
            // The new state is stored, and the lock released, before the frame is drawn again.
            Guard guard(Lock());
            if (Window* window = Get(hwnd))
                window->activeFrame = wParam != 0;
        }
        if ((GetWindowLongA(hwnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && IsWindowVisible(hwnd))
            PaintFrame(hwnd);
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
    case WM_PAINT: {
        // BeginPaint marks the window as painted. Without it the update region would remain and
        // WM_PAINT would keep coming.
        PAINTSTRUCT paint;
        if (BeginPaint(hwnd, &paint))
            EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        return EraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT:
        PaintFrame(hwnd);
        return 0;
    case WM_PRINT:
        Print(hwnd, reinterpret_cast<HDC>(wParam), lParam);
        return 0;
    case WM_NCLBUTTONDOWN:
        return NonClientButtonDown(hwnd, wParam, lParam);
    case WM_NCLBUTTONUP:
        // The close button acts when the mouse button is released over it; pressing it does
        // nothing in NonClientButtonDown.
        if (wParam == HTCLOSE)
            SendMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, lParam);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits may carry a hit code and are masked off: SC_MOVE + HTCAPTION is
        // 0xF012, and the mask gives back SC_MOVE, 0xF010.
        if ((wParam & 0xFFF0) == SC_CLOSE)
            return SendMessage(hwnd, WM_CLOSE, 0, 0);
        // On a display the window manager moves the window.
        if ((wParam & 0xFFF0) == SC_MOVE && !platform::win32::CurrentBackend().BeginMoveDrag(hwnd))
            MoveLoop(hwnd);
        return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // Edits and lists on the window colour, everything else on the face.
        HDC hdc = reinterpret_cast<HDC>(wParam);
        const bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
        // Scroll bars have their own colours and brush, so they return before the shared choice
        // below.
        if (message == WM_CTLCOLORSCROLLBAR) {
            SetTextColor(hdc, GetSysColor(COLOR_3DFACE));
            SetBkColor(hdc, GetSysColor(COLOR_3DHILIGHT));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_SCROLLBAR));
        }
        SetTextColor(hdc, GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(hdc, GetSysColor(window ? COLOR_WINDOW : COLOR_3DFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_3DFACE));
    }
    default:
        return 0;
    }
}
