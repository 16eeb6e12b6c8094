// The track bar.
#include "platform/win32/controls/TrackBar.h"

#include <algorithm>

#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// Keeps a position between two bounds and draws it as a thumb on a channel. Handle is the entry
// for each message: setters change the fields silently, while keys and mouse input first move pos_
// through SetPos and then report through Scroll, so the parent can already read the new position
// when it hears. A press is either a drag of the thumb or paging on the channel, told apart by
// dragging_ and paging_, and EndMouse ends both. The geometry is worked out anew from the client
// area on each call, so a resize needs only a repaint.
constexpr LRESULT kWantArrows = 0x0001;  // WM_GETDLGCODE
constexpr int kThumbWidth = 11;
constexpr int kMaxThumbLength = 21;
constexpr int kChannelInset = 8;  // from the left and right edges
constexpr int kChannelHeight = 4;
constexpr int kThumbTop = 2;
constexpr UINT_PTR kRepeatTimer = 1;
constexpr UINT kFirstRepeat = 400, kRepeat = 100;

class TrackBar {
public:
    TrackBar(HWND hwnd, const CREATESTRUCTA& cs) : hwnd_(hwnd), target_(NotifyTarget(cs)) {}

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    int ThumbLength() const;
    RECT Channel() const;
    RECT Thumb() const;
    int ThumbLeftFor(int pos) const;
    int PosForThumbLeft(int x) const;
    // The range 0..100 gives a page of 20; a range of 3 would give 0, so the page is at least 1.
    int Page() const { return page_ > 0 ? page_ : std::max(1, (max_ - min_) / 5); }
    // std::clamp needs ordered bounds, so a maximum below the minimum counts as equal to it and
    // the result is min_.
    int Clamp(long long pos) const { return static_cast<int>(std::clamp<long long>(pos, min_, std::max(min_, max_))); }
    void SetPos(int pos);
    void Scroll(WORD code, int pos = 0);
    void PageTowards(int x);
    void EndMouse();
    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    int min_ = 0, max_ = 100, pos_ = 0;
    int page_ = 0;  // 0: a fifth of the range
    int line_ = 1;
    HFONT font_ = nullptr;
    bool dragging_ = false;
    int grab_ = 0;         // where in the thumb it was taken
    bool paging_ = false;  // held on the channel
    // The last pointer x seen during the press, which the repeat timer pages towards.
    int pagingX_ = 0;
};

// The client height less the top margin twice, held to 6..21: a height of 20 gives 16, one of 40
// gives 21.
int TrackBar::ThumbLength() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    return std::clamp<int>(client.bottom - 2 * kThumbTop, 6, kMaxThumbLength);
}

RECT TrackBar::Channel() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Centres the channel on the thumb: a thumb 21 long puts the top at 2 + 17 / 2 = 10.
    const int top = kThumbTop + (ThumbLength() - kChannelHeight) / 2;
    // The channel is at least one thumb wide, so the travel computed from it is never negative,
    // however narrow the window.
    return RECT{kChannelInset, top, std::max<int>(kChannelInset + kThumbWidth, client.right - kChannelInset),
                top + kChannelHeight};
}

int TrackBar::ThumbLeftFor(int pos) const {
    const RECT channel = Channel();
    const long long span = channel.right - channel.left - kThumbWidth;
    if (max_ <= min_)
        return channel.left;
    return channel.left + static_cast<int>(span * (static_cast<long long>(pos) - min_) / (static_cast<long long>(max_) - min_));
}

// The inverse of ThumbLeftFor, used while dragging. Half the travel is added before dividing, to
// round to the nearest position: with travel 100 and range 0..10, an offset of 24 gives 2 and one
// of 26 gives 3.
int TrackBar::PosForThumbLeft(int x) const {
    const RECT channel = Channel();
    const long long span = channel.right - channel.left - kThumbWidth;
    // No travel or an empty range would mean a division by zero or a meaningless scale, so the
    // minimum is the answer.
    if (span <= 0 || max_ <= min_)
        return min_;
    const long long offset = std::clamp<long long>(x - channel.left, 0, span);
    const long long range = static_cast<long long>(max_) - min_;
    return Clamp(min_ + (offset * range + span / 2) / span);
}

RECT TrackBar::Thumb() const {
    const int left = ThumbLeftFor(pos_);
    return RECT{left, kThumbTop, left + kThumbWidth, kThumbTop + ThumbLength()};
}

// Moves the thumb without telling the parent; callers that act for the user call Scroll
// afterwards.
void TrackBar::SetPos(int pos) {
    pos = Clamp(pos);
    if (pos == pos_)
        return;
    pos_ = pos;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Only the low 16 bits of pos fit in the message, so -1 arrives as 65535; the whole value is read
// with TBM_GETPOS. Codes other than the two thumb codes leave pos at 0.
void TrackBar::Scroll(WORD code, int pos) {
    if (IsWindow(target_))
        SendMessage(target_, WM_HSCROLL, MAKEWPARAM(code, static_cast<WORD>(pos)), reinterpret_cast<LPARAM>(hwnd_));
}

// A press on the channel pages the thumb towards the pointer, again while it
// is held, until the thumb reaches it.
void TrackBar::PageTowards(int x) {
    const RECT thumb = Thumb();
    if (x >= thumb.left && x < thumb.right)
        return;
    const bool down = x >= thumb.right;
    // The code is sent even when the position was already at its end and did not move.
    SetPos(pos_ + (down ? Page() : -Page()));
    Scroll(down ? TB_PAGEDOWN : TB_PAGEUP);
}

void TrackBar::EndMouse() {
    const bool wasDragging = dragging_;
    if (!dragging_ && !paging_)
        return;
    // Cleared before the capture is released, because ReleaseCapture brings WM_CAPTURECHANGED and
    // with it a second call here, which must find nothing left to end.
    dragging_ = paging_ = false;
    KillTimer(hwnd_, kRepeatTimer);
    if (wasDragging)
        Scroll(TB_THUMBPOSITION, pos_);
    Scroll(TB_ENDTRACK);
    // When the capture has already passed to another window, it must not be taken from that one.
    if (GetCapture() == hwnd_)
        ReleaseCapture();
    NMHDR nm{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), NM_RELEASEDCAPTURE};
    if (IsWindow(target_))
        SendMessage(target_, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Paints from back to front: background, channel, thumb, focus rectangle. The background fill
// covers the whole client area, as WM_ERASEBKGND leaves it untouched.
void TrackBar::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    FillRect(dc, &client, ControlColor(hwnd_, target_, dc, WM_CTLCOLORSTATIC));
    RECT channel = Channel();
    // BF_ADJUST shrinks the rectangle to the inside of the edge, so the fill that follows does not
    // paint over it.
    DrawEdge(dc, &channel, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    FillRect(dc, &channel, GetSysColorBrush(COLOR_WINDOW));
    RECT thumb = Thumb();
    DrawEdge(dc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT);
    // A disabled thumb's face is dithered with the highlight colour.
    if (!IsWindowEnabled(hwnd_)) {
        const COLORREF light = GetSysColor(COLOR_3DHILIGHT);
        // Every second pixel, starting one further right on alternate rows, makes a chequerboard:
        // with the thumb at 8, row 4 starts at x 10 and row 5 at 11. Two pixels on each side are
        // left for the edge.
        for (int y = thumb.top + 2; y < thumb.bottom - 2; y++)
            for (int x = thumb.left + 2 + (y + thumb.left) % 2; x < thumb.right - 2; x += 2) SetPixel(dc, x, y, light);
    }
    if (GetFocus() == hwnd_)
        DrawFocusRect(dc, &client);
}

LRESULT TrackBar::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case TBM_GETPOS:
        return pos_;
    case TBM_GETRANGEMIN:
        return min_;
    case TBM_GETRANGEMAX:
        return max_;
    case TBM_SETPOS:
        SetPos(static_cast<int>(lParam));
        // SetPos has just asked for a repaint; without the redraw flag that is withdrawn, and the
        // thumb shows its new place at the next paint.
        if (!wParam)
            ValidateRect(hwnd_, nullptr);
        return 0;
    case TBM_SETRANGE:
    case TBM_SETRANGEMIN:
    case TBM_SETRANGEMAX:
        if (message == TBM_SETRANGE) {
            // The words are signed: 0x0064FFF6 sets the range -10..100.
            min_ = static_cast<SHORT>(LOWORD(static_cast<DWORD>(lParam)));
            max_ = static_cast<SHORT>(HIWORD(static_cast<DWORD>(lParam)));
        } else if (message == TBM_SETRANGEMIN) {
            min_ = static_cast<int>(lParam);
        } else {
            max_ = static_cast<int>(lParam);
        }
        // A narrower range pulls the position in, 80 becoming 50 under a maximum of 50, and the
        // parent is not told.
        pos_ = Clamp(pos_);
        if (wParam)
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case TBM_SETPAGESIZE: {
        // The answer is the page that was in effect, so the computed default is returned if none
        // was set.
        const int old = Page();
        page_ = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETPAGESIZE:
        return Page();
    case TBM_SETLINESIZE: {
        const int old = line_;
        line_ = static_cast<int>(lParam);
        return old;
    }
    case TBM_GETLINESIZE:
        return line_;
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (lParam != 0)
            *reinterpret_cast<RECT*>(lParam) = message == TBM_GETTHUMBRECT ? Thumb() : Channel();
        return 0;
    case WM_SETFONT:
        // Kept only to answer WM_GETFONT; the control draws no text.
        font_ = reinterpret_cast<HFONT>(wParam);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys to the control instead of moving the focus with
        // them.
        return kWantArrows;
    case WM_KEYDOWN: {
        WORD code;
        int pos;
        switch (wParam) {
        case VK_RIGHT:
        case VK_DOWN:
            code = TB_LINEDOWN, pos = pos_ + line_;
            break;
        case VK_LEFT:
        case VK_UP:
            code = TB_LINEUP, pos = pos_ - line_;
            break;
        case VK_NEXT:
            code = TB_PAGEDOWN, pos = pos_ + Page();
            break;
        case VK_PRIOR:
            code = TB_PAGEUP, pos = pos_ - Page();
            break;
        case VK_END:
            code = TB_BOTTOM, pos = max_;
            break;
        case VK_HOME:
            code = TB_TOP, pos = min_;
            break;
        default:
            return 0;
        }
        // The position moves before the code goes out, so a parent asking TBM_GETPOS in its
        // handler gets the new one.
        SetPos(pos);
        Scroll(code);
        return 0;
    }
    // A held key repeats its code with each WM_KEYDOWN, and letting go closes the run with one
    // TB_ENDTRACK.
    case WM_KEYUP:
        switch (wParam) {
        case VK_RIGHT:
        case VK_DOWN:
        case VK_LEFT:
        case VK_UP:
        case VK_NEXT:
        case VK_PRIOR:
        case VK_END:
        case VK_HOME:
            Scroll(TB_ENDTRACK);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd_)
            SetFocus(hwnd_);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT thumb = Thumb();
        SetCapture(hwnd_);
        if (point.x >= thumb.left && point.x < thumb.right && point.y >= thumb.top && point.y < thumb.bottom) {
            dragging_ = true;
            // Subtracted again on each move so the thumb does not jump to the pointer: taken at 62
            // with its left at 58, it keeps 4, and a pointer at 72 puts the left at 68.
            grab_ = point.x - thumb.left;
        } else {
            paging_ = true;
            pagingX_ = point.x;
            PageTowards(point.x);
            SetTimer(hwnd_, kRepeatTimer, kFirstRepeat, nullptr);
        }
        return 0;
    }
    case WM_MOUSEMOVE:
        if (dragging_) {
            SetPos(PosForThumbLeft(GET_X_LPARAM(lParam) - grab_));
            Scroll(TB_THUMBTRACK, pos_);
        } else if (paging_) {
            // Moving only records the place; the paging itself keeps to the timer's pace.
            pagingX_ = GET_X_LPARAM(lParam);
        }
        return 0;
    case WM_TIMER:
        if (wParam == kRepeatTimer && paging_) {
            // Setting the same timer again turns the long first delay into the short repeat. It
            // comes before the paging, whose message may end the press and stop the timer.
            SetTimer(hwnd_, kRepeatTimer, kRepeat, nullptr);
            PageTowards(pagingX_);
        }
        return 0;
    case WM_LBUTTONUP:
        EndMouse();
        return 0;
    case WM_CAPTURECHANGED:
        // Losing the capture to another window ends the press just as releasing the button does.
        if (reinterpret_cast<HWND>(lParam) != hwnd_)
            EndMouse();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

WNDCLASSEXA TrackBarClass() { return ControlClass<TrackBar>(TRACKBAR_CLASSA, 0, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
