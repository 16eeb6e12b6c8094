// The page shown in the browser window: its newest frame painted, and the
// window's mouse, wheel and keys handed to the page.
#include "foundation/WebBrowser.h"

#include "platform/base/CodePage.h"
#include "platform/browser/Page.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/Gdi.h"

using platform::browser::KeyInput;
using platform::browser::MouseInput;

namespace {

// GetKeyState sets the high bit of its short result while a key is down, so a held key reads as
// negative. The low bit is the toggle state and must not count. With Ctrl and Shift held the
// result is ModifierCtrl | ModifierShift.
int Modifiers() {
    int modifiers = 0;
    if (GetKeyState(VK_MENU) < 0)
        modifiers |= platform::browser::ModifierAlt;
    if (GetKeyState(VK_CONTROL) < 0)
        modifiers |= platform::browser::ModifierCtrl;
    if (GetKeyState(VK_SHIFT) < 0)
        modifiers |= platform::browser::ModifierShift;
    return modifiers;
}

// The page counts held buttons as 1 left, 2 right, 4 middle.
int HeldButtons(WPARAM keys) {
    // Left and middle held together give 1 | 4 = 5. The masks test low bits, so a wheel message
    // can pass its wParam whole, with the wheel movement in the high word.
    return ((keys & MK_LBUTTON) ? 1 : 0) | ((keys & MK_RBUTTON) ? 2 : 0) | ((keys & MK_MBUTTON) ? 4 : 0);
}

// The DOM names of the keys a page acts on without their text.
const char* KeyName(WPARAM key) {
    switch (key) {
    case VK_RETURN: return "Enter";
    case VK_TAB: return "Tab";
    case VK_BACK: return "Backspace";
    case VK_ESCAPE: return "Escape";
    case VK_DELETE: return "Delete";
    case VK_LEFT: return "ArrowLeft";
    case VK_RIGHT: return "ArrowRight";
    case VK_UP: return "ArrowUp";
    case VK_DOWN: return "ArrowDown";
    case VK_HOME: return "Home";
    case VK_END: return "End";
    case VK_PRIOR: return "PageUp";
    case VK_NEXT: return "PageDown";
    case VK_SPACE: return " ";
    default: return "";
    }
}

}  // namespace

void WebBrowser::PaintFrame() {
    PAINTSTRUCT ps;
    // BeginPaint also marks the window as painted; without it Windows would keep sending WM_PAINT.
    // It must be matched by EndPaint.
    HDC dc = BeginPaint(hwnd_, &ps);
    RECT client = {};
    GetClientRect(hwnd_, &client);
    int width = 0, height = 0;
    if (frame_) {
        width = frame_->GetWidth();
        height = frame_->GetHeight();
        HDC source = frame_->GetDC();
        BitBlt(dc, 0, 0, width, height, source, 0, 0, SRCCOPY);
        frame_->ReleaseDC(source);
    }
    // Until the page paints, and beside a frame smaller than the window: the
    // page's usual white.
    HBRUSH white = reinterpret_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    // The strips meet without overlapping: an 800 x 600 frame in a 1000 x 700 window gives right
    // {800, 0, 1000, 700} and below {0, 600, 800, 700}. Without a frame both sizes are 0, so right
    // covers the whole window and below is empty.
    RECT right = {width, 0, client.right, client.bottom};
    RECT below = {0, height, width, client.bottom};
    if (right.left < right.right)
        FillRect(dc, &right, white);
    if (below.top < below.bottom)
        FillRect(dc, &below, white);
    EndPaint(hwnd_, &ps);
}

// Fills a mouse record up front; the switch then completes it, or sends a key record and returns
// early. The result tells the caller whether the message is used up, which does not depend on
// there being a page. For key messages the position and buttons computed first mean nothing and
// are not sent.
bool WebBrowser::ForwardInput(UINT message, WPARAM wParam, LPARAM lParam) {
    MouseInput mouse;
    mouse.x = GET_X_LPARAM(lParam);
    mouse.y = GET_Y_LPARAM(lParam);
    mouse.buttons = HeldButtons(wParam);
    mouse.modifiers = Modifiers();
    KeyInput key;
    key.modifiers = mouse.modifiers;
    switch (message) {
    case WM_MOUSEMOVE:
        // A tracking request serves for one WM_MOUSELEAVE and then lapses, so the flag is cleared
        // there and the next move asks again. If the request fails, the flag stays false and the
        // next move retries.
        if (!trackingLeave_) {
            TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, hwnd_, 0};
            trackingLeave_ = TrackMouseEvent(&track) != FALSE;
        }
        mouse.type = MouseInput::Move;
        break;
    case WM_MOUSELEAVE:
        // Far outside the page, so that whatever opens on hover closes.
        trackingLeave_ = false;
        mouse.type = MouseInput::Move;
        mouse.x = -10000;
        mouse.y = -10000;
        mouse.buttons = 0;
        break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
        SetFocus(hwnd_);
        // Capture keeps moves and the release coming here when a drag leaves the window.
        SetCapture(hwnd_);
        mouse.type = MouseInput::Press;
        // The message codes run down, up, double-click for left, then right, then middle, so two
        // comparisons in this order pick the button.
        mouse.button = message <= WM_LBUTTONDBLCLK   ? MouseInput::Left
                       : message <= WM_RBUTTONDBLCLK ? MouseInput::Right
                                                     : MouseInput::Middle;
        mouse.clickCount = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK ||
                                   message == WM_MBUTTONDBLCLK
                               ? 2
                               : 1;
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        // On a release wParam holds the buttons still down. If left goes up while right is held,
        // buttons is 2 and the capture stays for the rest of the drag.
        if (mouse.buttons == 0 && GetCapture() == hwnd_)
            ReleaseCapture();
        mouse.type = MouseInput::Release;
        mouse.button = message == WM_LBUTTONUP   ? MouseInput::Left
                       : message == WM_RBUTTONUP ? MouseInput::Right
                                                 : MouseInput::Middle;
        mouse.clickCount = 1;
        break;
    case WM_MOUSEWHEEL: {
        // Its position is on the screen; a notch up scrolls the page up.
        POINT point = {mouse.x, mouse.y};
        ScreenToClient(hwnd_, &point);
        mouse.type = MouseInput::Wheel;
        mouse.x = point.x;
        mouse.y = point.y;
        // One notch up arrives as +120 and is sent as -120.
        mouse.deltaY = -GET_WHEEL_DELTA_WPARAM(wParam);
        break;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
        key.type = message == WM_KEYDOWN || message == WM_SYSKEYDOWN ? KeyInput::Down : KeyInput::Up;
        key.virtualKey = static_cast<int>(wParam);
        key.key = KeyName(wParam);
        if (page_)
            page_->DispatchKey(key);
        return message == WM_KEYDOWN || message == WM_KEYUP;  // Alt combinations go on to the system
    case WM_CHAR: {
        // As a signed char, a letter such as 0xE9 would be negative and dropped below as a control
        // character.
        const unsigned char c = static_cast<unsigned char>(wParam);
        if (c < 0x20 && c != '\r')
            return true;  // control characters act through their keys
        key.type = KeyInput::Char;
        key.text = platform::AnsiToUtf8(std::string(1, static_cast<char>(c)));
        if (page_)
            page_->DispatchKey(key);
        return true;
    }
    default:
        return false;
    }
    if (page_)
        page_->DispatchMouse(mouse);
    return true;
}
