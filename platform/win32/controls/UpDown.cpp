// The up-down control.
#include "platform/win32/controls/UpDown.h"

#include <algorithm>
#include <climits>

#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/FrameControl.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// Steps a number within a range by two arrow buttons or the keys. Each user step goes through
// Step, which lets the parent alter or refuse it and then reports the new position through Scroll;
// the range and position messages clamp pos_ silently. A mouse press runs from Press through the
// repeat timer to Release, and pressed_ tells all the handlers whether one is under way. The
// bounds are stored as given, even when reversed, and only sorted for clamping.
constexpr LRESULT kWantArrows = 0x0001;  // WM_GETDLGCODE
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400;  // ms before a held arrow repeats
constexpr UINT kRepeat = 100;

class UpDown {
public:
    UpDown(HWND hwnd, const CREATESTRUCTA& cs)
        : hwnd_(hwnd), target_(NotifyTarget(cs)), style_(static_cast<DWORD>(cs.style)) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    enum Arrow { kNone, kUp, kDown };
    bool Horizontal() const { return (style_ & UDS_HORZ) != 0; }
    // A range may run backwards, such as 100..0, but std::clamp needs its bounds in order.
    int Low() const { return std::min(lower_, upper_); }
    int High() const { return std::max(lower_, upper_); }
    int Clamp(long long value) const { return static_cast<int>(std::clamp<long long>(value, Low(), High())); }
    Arrow ArrowAt(POINT point) const;
    RECT ArrowRect(Arrow arrow) const;
    void Step(Arrow arrow);
    void Scroll(WORD code);
    void Press(Arrow arrow);
    void Release();
    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    // Taken once at creation; a later change of the window's style has no effect here.
    DWORD style_;
    int lower_ = INT_MIN, upper_ = INT_MAX;
    int pos_ = 0;
    Arrow pressed_ = kNone;  // the arrow held down with the mouse
    bool over_ = false;      // the pointer is over the held arrow
    HFONT font_ = nullptr;
};

// Splits the client area in half; in a horizontal control the right half is up. With the mouse
// captured the point can lie outside the window, which gives kNone.
UpDown::Arrow UpDown::ArrowAt(POINT point) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    if (point.x < 0 || point.y < 0 || point.x >= client.right || point.y >= client.bottom)
        return kNone;
    if (Horizontal())
        return point.x >= client.right / 2 ? kUp : kDown;
    return point.y < client.bottom / 2 ? kUp : kDown;
}

// Uses the same halves as ArrowAt, so what is drawn is what is hit. An odd pixel goes to the lower
// or right half: a height of 25 gives rows 0..11 to up and 12..24 to down.
RECT UpDown::ArrowRect(Arrow arrow) const {
    RECT r;
    GetClientRect(hwnd_, &r);
    if (Horizontal()) {
        const int mid = r.right / 2;
        if (arrow == kUp)
            r.left = mid;
        else
            r.right = mid;
    } else {
        const int mid = r.bottom / 2;
        if (arrow == kUp)
            r.bottom = mid;
        else
            r.top = mid;
    }
    return r;
}

// One step: the parent hears of it first and may change or refuse it. "Up"
// moves towards the upper end of the range, whichever way round it is.
void UpDown::Step(Arrow arrow) {
    NMUPDOWN nm{};
    nm.hdr.hwndFrom = hwnd_;
    nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    nm.hdr.code = UDN_DELTAPOS;
    nm.iPos = pos_;
    // With the range 0..100 up adds 1; with 100..0 it subtracts 1, so 50 becomes 49.
    const int towardsUpper = lower_ <= upper_ ? 1 : -1;
    nm.iDelta = arrow == kUp ? towardsUpper : -towardsUpper;
    // SendMessage returns only after the parent has handled the notification, so nm.iDelta read
    // below is the step as the parent left it.
    if (IsWindow(target_) && SendMessage(target_, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm)) != 0)
        return;
    if (!IsWindow(hwnd_))
        return;
    // Added in 64 bits, since the default range reaches INT_MAX and the parent may set any step.
    // At an end of the range the position stays, but the scroll message still goes out.
    pos_ = Clamp(static_cast<long long>(pos_) + nm.iDelta);
    Scroll(SB_THUMBPOSITION);
}

// The message carries the low 16 bits only: 70000 arrives as 4464. UDM_GETPOS32 gives the whole
// value.
void UpDown::Scroll(WORD code) {
    if (IsWindow(target_))
        SendMessage(target_, Horizontal() ? WM_HSCROLL : WM_VSCROLL,
                    MAKEWPARAM(code, static_cast<WORD>(static_cast<unsigned>(pos_) & 0xFFFF)),
                    reinterpret_cast<LPARAM>(hwnd_));
}

// The press is recorded and the mouse captured before the first step, because the parent's
// handlers run inside Step and may already end the press. The timer then starts only if the arrow
// is still held.
void UpDown::Press(Arrow arrow) {
    pressed_ = arrow;
    over_ = true;
    SetCapture(hwnd_);
    InvalidateRect(hwnd_, nullptr, FALSE);
    Step(arrow);
    if (IsWindow(hwnd_) && pressed_ != kNone)
        SetTimer(hwnd_, kRepeatTimer, kFirstRepeat, nullptr);
}

void UpDown::Release() {
    if (pressed_ == kNone)
        return;
    // Cleared first: ReleaseCapture sends WM_CAPTURECHANGED, which calls Release again, and that
    // call must return at once so that SB_ENDSCROLL is sent just once.
    pressed_ = kNone;
    KillTimer(hwnd_, kRepeatTimer);
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    InvalidateRect(hwnd_, nullptr, FALSE);
    Scroll(SB_ENDSCROLL);
}

void UpDown::Paint(HDC dc) {
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    for (Arrow arrow : {kUp, kDown}) {
        RECT r = ArrowRect(arrow);
        UINT state = Horizontal() ? (arrow == kUp ? DFCS_SCROLLRIGHT : DFCS_SCROLLLEFT)
                                  : (arrow == kUp ? DFCS_SCROLLUP : DFCS_SCROLLDOWN);
        // Disabled wins over pushed, and a held arrow looks pushed only while the pointer is on
        // it.
        if (!enabled)
            state |= DFCS_INACTIVE;
        else if (pressed_ == arrow && over_)
            state |= DFCS_PUSHED;
        DrawFrameControl(dc, &r, DFC_SCROLL, state);
    }
}

LRESULT UpDown::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case UDM_SETRANGE32:
        lower_ = static_cast<int>(wParam);
        upper_ = static_cast<int>(lParam);
        // No repaint is needed, as the arrows look the same at every position.
        pos_ = Clamp(pos_);
        return 0;
    case UDM_GETRANGE32:
        if (wParam != 0)
            *reinterpret_cast<int*>(wParam) = lower_;
        if (lParam != 0)
            *reinterpret_cast<int*>(lParam) = upper_;
        return 0;
    case UDM_SETRANGE:
        // The lower bound is in the high word and the upper in the low word, both signed:
        // 0x00000064 means 0..100.
        lower_ = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        upper_ = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
        pos_ = Clamp(pos_);
        return 0;
    case UDM_GETRANGE:
        // Each bound is cut to 16 bits, so the range never set answers with 0 as lower and 0xFFFF
        // as upper.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(upper_), static_cast<WORD>(lower_)));
    case UDM_SETPOS32:
    case UDM_SETPOS: {
        const int old = pos_;
        // The 16-bit message is sign-extended from its low word, so 0xFFFF sets -1 where the range
        // allows it. The previous position is the answer.
        pos_ = Clamp(message == UDM_SETPOS32 ? static_cast<int>(lParam) : static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam))));
        return old;
    }
    // The error flag says that no buddy window holds the value (this
    // control never has one), as the recorded platform answers.
    case UDM_GETPOS32:
        if (lParam != 0)
            *reinterpret_cast<BOOL*>(lParam) = TRUE;
        return pos_;
    case UDM_GETPOS:
        // The high word is the same flag that UDM_GETPOS32 writes through its pointer; the low
        // word holds 16 bits of the position.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(pos_), 1));
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        return kWantArrows;
    case WM_KEYDOWN:
        if (!(style_ & UDS_ARROWKEYS))
            return 0;
        // Up and Down work in both layouts, Left and Right only in the horizontal one. Each key
        // message makes one step, without the timer.
        if (wParam == VK_UP || (Horizontal() && wParam == VK_RIGHT))
            Step(kUp);
        else if (wParam == VK_DOWN || (Horizontal() && wParam == VK_LEFT))
            Step(kDown);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        const Arrow arrow = ArrowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        // A second press while an arrow is held is ignored, so the running one keeps its timer and
        // capture.
        if (arrow != kNone && pressed_ == kNone)
            Press(arrow);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (pressed_ != kNone) {
            // Leaving the held arrow does not end the press: it is drawn raised and stops stepping
            // until the pointer returns.
            const bool over = ArrowAt(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}) == pressed_;
            if (over != over_) {
                over_ = over;
                InvalidateRect(hwnd_, nullptr, FALSE);
            }
        }
        return 0;
    case WM_LBUTTONUP:
        Release();
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd_)
            Release();
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && pressed_ != kNone) {
            // Shortens the first delay to the repeat rate. Done before the step, since a press
            // that ends during the step must have its timer stopped for good.
            SetTimer(hwnd_, kRepeatTimer, kRepeat, nullptr);
            if (over_)
                Step(pressed_);
        }
        return 0;
    case WM_ENABLE:
        // Disabling the control during a press ends it, or the timer would go on stepping.
        if (!wParam)
            Release();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Nothing to erase: the two arrows together cover the whole client area.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

WNDCLASSEXA UpDownClass() { return ControlClass<UpDown>(UPDOWN_CLASSA, 0, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
