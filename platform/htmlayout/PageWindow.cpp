// The page window class: a window of the class HTMLayoutClassNameA names shows
// one page view. Its procedure turns paint, size, mouse, key and focus
// messages into the view's calls; the view's requests (drawing again, the
// cursor, hosted child windows, behaviour notifications) go back to the window.
#include <memory>
#include <mutex>

#include "platform/base/CodePage.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/View.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/gdi/Brush.h"
#include "platform/win32/gdi/SysColor.h"

namespace htmlayout {
namespace {

constexpr const char* kClassName = "HTMLayout";
constexpr LRESULT kWantAllKeys = 0x0004 | 0x0080;  // every key and character, Tab and Enter included

// Belongs to its window: PageWindowProc makes one at WM_NCCREATE and deletes it at WM_NCDESTROY.
class PageWindow : public ViewHost {
public:
    // The view gets its host while the host is still being built. Members are made in the order
    // declared, so hwnd_ is ready by then, but cursor_ and hovering_ are not.
    explicit PageWindow(HWND hwnd) : hwnd_(hwnd), view_(hwnd, *this) {}

    View& Page() { return view_; }

    LRESULT SendToWindow(UINT message, WPARAM wParam, LPARAM lParam) override {
        return ::SendMessage(hwnd_, message, wParam, lParam);
    }
    // Nothing needs erasing first, as WM_PAINT fills the background itself.
    void Invalidate(const RECT& rect) override { ::InvalidateRect(hwnd_, &rect, FALSE); }
    void SetCursor(const std::string& cursor) override {
        cursor_ = cursor;
        // Outside the window the shape is only remembered; WM_SETCURSOR applies it when the
        // pointer is back.
        if (hovering_) ::SetCursor(CursorFor(cursor_));
    }
    void PlaceChild(HWND child, const RECT& rect, bool visible) override {
        // The child may have been destroyed since the view learned of it.
        if (!::IsWindow(child)) return;
        ::SetWindowPos(child, nullptr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                       SWP_NOZORDER | SWP_NOACTIVATE | (visible ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    }
    void TakeFocus() override {
        if (::GetFocus() != hwnd_) ::SetFocus(hwnd_);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
        case WM_SIZE:
            view_.SetSize(LOWORD(lParam), HIWORD(lParam));
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the page draws every pixel
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also marks the area as painted; without it WM_PAINT would keep coming.
            HDC hdc = ::BeginPaint(hwnd_, &paint);
            // The canvas under the page is the window colour, as for any document.
            ::FillRect(hdc, &paint.rcPaint, ::GetSysColorBrush(COLOR_WINDOW));
            view_.Paint(hdc, paint.rcPaint);
            ::EndPaint(hwnd_, &paint);
            return 0;
        }
        case WM_SETCURSOR:
            // Over the borders, or over a child window that passes the message up, the default
            // cursor handling applies.
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
                ::SetCursor(CursorFor(cursor_));
                return TRUE;
            }
            break;
        case WM_MOUSEMOVE:
            // TME_LEAVE is good for one WM_MOUSELEAVE, so it is asked for anew each time the
            // pointer comes back.
            if (!hovering_) {
                hovering_ = true;
                TRACKMOUSEEVENT track{sizeof(TRACKMOUSEEVENT), TME_LEAVE, hwnd_, 0};
                ::TrackMouseEvent(&track);
            }
            view_.MouseMove(X(lParam), Y(lParam), Buttons(wParam), AltState());
            return 0;
        case WM_MOUSELEAVE:
            hovering_ = false;
            // During a captured drag the moves keep coming, so the view keeps its hover.
            if (::GetCapture() != hwnd_) view_.MouseLeave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_RBUTTONDOWN:
        case WM_MBUTTONDOWN:
        // With CS_DBLCLKS the second press of a double click arrives as this message instead of a
        // button-down; treating both alike lets the page see two full clicks.
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDBLCLK:
            // A click gives the window the keyboard, unless the page is only shown.
            if (::GetFocus() != hwnd_ && ::IsWindowEnabled(hwnd_)) ::SetFocus(hwnd_);
            ::SetCapture(hwnd_);
            view_.MouseDown(X(lParam), Y(lParam), ButtonOf(message), AltState());
            return 0;
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // Read before the view is called, since a handler may change the capture.
            const bool captured = ::GetCapture() == hwnd_;
            view_.MouseUp(X(lParam), Y(lParam), ButtonOf(message), AltState());
            // The capture lasts until the last button is up: with left and right down, releasing
            // left still has MK_RBUTTON in wParam.
            if (captured && !(Buttons(wParam))) ::ReleaseCapture();
            return 0;
        }
        case WM_MOUSEWHEEL: {
            POINT at{X(lParam), Y(lParam)};  // screen coordinates
            ::ScreenToClient(hwnd_, &at);
            // A delta of 240 gives 2 steps and -120 gives -1; positive means the wheel turned away
            // from the user.
            const int steps = GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA;
            if (view_.MouseWheel(at.x, at.y, steps, AltState())) return 0;
            break;  // the parent may scroll
        }
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            // Plain keys end here, used or not. An unused system key goes on to the default
            // procedure, so that Alt+F4 and the menu keys still work.
            if (view_.Key(KEY_DOWN, static_cast<UINT>(wParam), AltState()) || message == WM_KEYDOWN) return 0;
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (view_.Key(KEY_UP, static_cast<UINT>(wParam), AltState()) || message == WM_KEYUP) return 0;
            break;
        case WM_CHAR: {
            // The window is an ANSI one: characters come in the program's code page.
            const char byte = static_cast<char>(wParam & 0xFF);
            // Values below 0x80 are taken over as ASCII. Others are converted as a single byte: in
            // code page 1252, 0xE9 becomes U+00E9. If the conversion gives nothing, no key is
            // sent.
            const std::u16string wide = wParam < 0x80 ? std::u16string(1, static_cast<char16_t>(wParam))
                                                      : platform::AnsiToUtf16(std::string_view(&byte, 1));
            if (!wide.empty()) view_.Key(KEY_CHAR, wide[0], AltState());
            return 0;
        }
        case WM_GETDLGCODE:
            // Otherwise a dialog would keep Tab for its own controls, and View::Key could not walk
            // the page with it.
            return kWantAllKeys;
        case WM_SETFOCUS:
            view_.WindowFocus(true);
            return 0;
        case WM_KILLFOCUS:
            view_.WindowFocus(false);
            return 0;
        default:
            break;
        }
        return ::DefWindowProcA(hwnd_, message, wParam, lParam);
    }

private:
    // The cast keeps the sign: during capture the pointer can be left of the window, where 0xFFF6
    // means -10, not 65526.
    static int X(LPARAM lParam) { return static_cast<short>(LOWORD(lParam)); }
    static int Y(LPARAM lParam) { return static_cast<short>(HIWORD(lParam)); }
    static UINT Buttons(WPARAM wParam) {
        UINT buttons = 0;
        if (wParam & MK_LBUTTON) buttons |= MAIN_MOUSE_BUTTON;
        if (wParam & MK_RBUTTON) buttons |= PROP_MOUSE_BUTTON;
        if (wParam & MK_MBUTTON) buttons |= MIDDLE_MOUSE_BUTTON;
        return buttons;
    }
    static UINT ButtonOf(UINT message) {
        switch (message) {
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_RBUTTONDBLCLK:
            return PROP_MOUSE_BUTTON;
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP:
        case WM_MBUTTONDBLCLK:
            return MIDDLE_MOUSE_BUTTON;
        default:
            return MAIN_MOUSE_BUTTON;
        }
    }
    static UINT AltState() {
        UINT state = 0;
        // GetKeyState is negative while the key is down, as of the message being handled.
        if (::GetKeyState(VK_CONTROL) < 0) state |= CONTROL_KEY_PRESSED;
        if (::GetKeyState(VK_SHIFT) < 0) state |= SHIFT_KEY_PRESSED;
        if (::GetKeyState(VK_MENU) < 0) state |= ALT_KEY_PRESSED;
        return state;
    }
    static HCURSOR CursorFor(const std::string& cursor) {
        if (cursor == "pointer") return ::LoadCursorA(nullptr, IDC_HAND);
        if (cursor == "text") return ::LoadCursorA(nullptr, IDC_IBEAM);
        // Every other shape, auto included, becomes the arrow. These system cursors are shared and
        // must not be destroyed.
        return ::LoadCursorA(nullptr, IDC_ARROW);
    }

    HWND hwnd_;
    View view_;
    std::string cursor_ = "auto";
    bool hovering_ = false;
};

PageWindow* PageOf(HWND hwnd) { return reinterpret_cast<PageWindow*>(::GetWindowLongPtrA(hwnd, 0)); }

LRESULT CALLBACK PageWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ::SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(new PageWindow(hwnd)));
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    PageWindow* page = PageOf(hwnd);
    // There is no page yet for messages that come before WM_NCCREATE, such as WM_GETMINMAXINFO,
    // and none after WM_NCDESTROY.
    if (!page) return ::DefWindowProcA(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(hwnd, 0, 0);
        // The slot is cleared first, so a message sent while the view is torn down goes to the
        // default procedure and not to a dying page.
        delete page;
        return ::DefWindowProcA(hwnd, message, wParam, lParam);
    }
    return page->Handle(message, wParam, lParam);
}

}  // namespace
}  // namespace htmlayout

LPCSTR HTMLayoutClassNameA() {
    // Registered when first named: every caller names the class before it makes a window of it.
    static std::once_flag registered;
    std::call_once(registered, [] {
        WNDCLASSA wc{};
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = htmlayout::PageWindowProc;
        // Room for the PageWindow pointer that PageOf reads at offset 0.
        wc.cbWndExtra = sizeof(void*);
        wc.hCursor = nullptr;  // the page chooses the cursor
        wc.lpszClassName = htmlayout::kClassName;
        ::RegisterClassA(&wc);
    });
    return htmlayout::kClassName;
}
