// The standard scroll bars of windows: their values, their look, and the
// tracking that a press on them starts.
#include "platform/win32/ScrollBar.h"

#include <algorithm>
#include <cairo.h>

#include "platform/base/LastError.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/NonClient.h"
#include "platform/win32/detail/ScrollBars.h"
#include "platform/win32/detail/WindowTree.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

constexpr int kMinimumRect = 4;    // below this a bar shows no arrows
// A large range would otherwise shrink the proportional thumb to almost nothing to grab.
constexpr int kMinimumThumb = 6;
// TrackScrollBar compares WM_TIMER's wParam with this id and handles those ticks itself instead of
// dispatching them.
constexpr UINT_PTR kRepeatTimer = 0xFFFA;
constexpr UINT kFirstRepeat = 200;  // milliseconds before an arrow or page press repeats
constexpr UINT kRepeat = 50;

// Multiplies in 64 bits and rounds halves away from zero: 7 * 3 / 2 gives 11 and -7 * 3 / 2 gives
// -11. A zero divisor gives 0.
int MulDiv(int a, int b, int c) {
    if (c == 0)
        return 0;
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>((product + (product >= 0 ? c / 2 : -c / 2)) / c);
}

// The last position at which a full page still fits: max 100 with page 10 gives 91. A page of 0 or
// 1 leaves max itself.
int LargestPos(const ScrollBarState& state) {
    return state.max - std::max(static_cast<int>(state.page) - 1, 0);
}

// Where the parts of a bar lie along it, in pixels from its start.
struct Layout {
    RECT rect{};       // the whole bar, window coordinates
    bool vertical = true;
    int length = 0;
    // Length of each of the two arrows, the same at both ends.
    int arrow = 0;
    int thumbPos = 0;  // 0: no thumb
    // Zero means no thumb; HitAt and DrawBar test this field.
    int thumbSize = 0;
};

// Needs the window lock. It places the thumb by trackPos, not pos, so during a drag the thumb
// follows the mouse even if the window has not yet taken the new position.
Layout LayOut(const Window& window, int bar) {
    Layout layout;
    layout.rect = ScrollBarRect(window.style, window.exStyle, WindowBox(window), bar);
    layout.vertical = bar == SB_VERT;
    layout.length = layout.vertical ? layout.rect.bottom - layout.rect.top : layout.rect.right - layout.rect.left;
    const ScrollBarState& state = window.scroll[bar];
    const int arrowSize = GetSystemMetrics(layout.vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    int pixels = layout.length;
    // Too short for full arrows and a track: the arrows share the bar and there is no thumb. With
    // arrows of 17, a bar of 20 gives each arrow 10; at 4 pixels or less there are none.
    if (pixels <= 2 * arrowSize + kMinimumRect) {
        layout.arrow = pixels > kMinimumRect ? (pixels + 1) / 2 : 0;
        return layout;
    }
    layout.arrow = arrowSize;
    pixels -= 2 * arrowSize;
    // The thumb's share of the track is the page's share of the range. A bar of 200 with arrows of
    // 16 has a track of 168; range 0 to 99 with page 25 gives a thumb of 42. Without a page it is
    // as long as an arrow.
    int thumb = state.page > 0 ? MulDiv(pixels, static_cast<int>(state.page), state.max - state.min + 1) : arrowSize;
    thumb = std::max(thumb, kMinimumThumb);
    // Leaves thumbSize at 0 when the thumb does not fit the track or both arrows are disabled.
    if (pixels - thumb < 0 || (state.disabledArrows & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH)
        return layout;
    pixels -= thumb;
    const int largest = LargestPos(state);
    // Scales the position over the room the thumb leaves. Continuing the example, 126 pixels stand
    // for positions 0 to 75, so trackPos 25 lies 42 pixels in and thumbPos is 58. With nowhere to
    // scroll the thumb rests against the first arrow.
    const int pos = state.min >= largest ? 0 : MulDiv(pixels, state.trackPos - state.min, largest - state.min);
    layout.thumbSize = thumb;
    layout.thumbPos = layout.arrow + pos;
    return layout;
}

// Turns a stretch along the bar into a rectangle across its full thickness; `to` is exclusive.
RECT Part(const Layout& layout, int from, int to) {
    if (layout.vertical)
        return {layout.rect.left, layout.rect.top + from, layout.rect.right, layout.rect.top + to};
    return {layout.rect.left + from, layout.rect.top, layout.rect.left + to, layout.rect.bottom};
}

enum class Hit { None, Arrow1, Page1, Thumb, Page2, Arrow2 };

// Tests run from the start of the bar, each relying on the ones before. With a thumb of 42 at 58,
// 57 is Page1, 58 to 99 are Thumb and 100 is Page2. A track without a thumb answers None, so
// pressing there starts no tracking.
Hit HitAt(const Layout& layout, POINT windowPoint) {
    if (!Contains(layout.rect, windowPoint))
        return Hit::None;
    const int along = layout.vertical ? windowPoint.y - layout.rect.top : windowPoint.x - layout.rect.left;
    if (along < layout.arrow)
        return Hit::Arrow1;
    if (along >= layout.length - layout.arrow)
        return Hit::Arrow2;
    if (layout.thumbSize == 0)
        return Hit::None;
    if (along < layout.thumbPos)
        return Hit::Page1;
    if (along < layout.thumbPos + layout.thumbSize)
        return Hit::Thumb;
    return Hit::Page2;
}

// The classic track: a 50 % pattern of the highlight and face colours.
void Track(HDC hdc, RECT rect, bool pressed) {
    if (IsRectEmptyish(rect))
        return;
    if (pressed) {
        FillRect(hdc, &rect, GetSysColorBrush(COLOR_3DDKSHADOW));
        return;
    }
    cairo_t* cr = gdi::CreateCairo(hdc);
    if (cr == nullptr)
        return;
    cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 2, 2);
    // Cairo wants a flush before its pixels are touched directly and mark_dirty afterwards, or it
    // may work from stale contents.
    cairo_surface_flush(tile);
    auto* pixels = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tile));
    // The stride comes in bytes; divided by 4 it counts 32-bit pixels.
    const int stride = cairo_image_surface_get_stride(tile) / 4;
    // COLORREF keeps red in its lowest byte, while RGB24 keeps blue there, so the bytes are
    // reordered: 0x030201 becomes 0x010203.
    auto rgb = [](COLORREF c) {
        return (static_cast<uint32_t>(GetRValue(c)) << 16) | (static_cast<uint32_t>(GetGValue(c)) << 8) | GetBValue(c);
    };
    // Equal colours lie on the diagonals, which makes a checkerboard once the tile repeats.
    pixels[0] = pixels[stride + 1] = rgb(GetSysColor(COLOR_3DHILIGHT));
    pixels[1] = pixels[stride] = rgb(GetSysColor(COLOR_3DFACE));
    cairo_surface_mark_dirty(tile);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(tile);
    // The tile repeats from the context's origin, not from `rect`, so the track pieces on either
    // side of the thumb line up. Nearest filtering keeps the two colours from blending.
    cairo_pattern_set_extend(pattern, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(tile);
    cairo_destroy(cr);
}

// Which part is held down while tracking, for drawing it pressed.
struct Pressed {
    HWND hwnd = nullptr;
    int bar = -1;
    Hit hit = Hit::None;
};
// Set by TrackScrollBar for as long as it runs. Being per thread, it does not affect bars drawn
// from other threads.
thread_local Pressed pressed;

// Needs the window lock, and a context whose zero point is the window's corner, as GetWindowDC
// gives, because the layout is in window coordinates.
void DrawBar(const Window& window, int bar, HDC hdc) {
    const Layout layout = LayOut(window, bar);
    if (IsRectEmptyish(layout.rect))
        return;
    const ScrollBarState& state = window.scroll[bar];
    const bool windowDisabled = (window.style & WS_DISABLED) != 0;
    const bool held = pressed.hwnd == window.handle && pressed.bar == bar;
    auto arrow = [&](int from, int to, UINT direction, UINT disabledBit, Hit hit) {
        RECT r = Part(layout, from, to);
        UINT flags = direction;
        if (windowDisabled || (state.disabledArrows & disabledBit))
            flags |= DFCS_INACTIVE;
        if (held && pressed.hit == hit)
            flags |= DFCS_PUSHED;
        DrawFrameControl(hdc, &r, DFC_SCROLL, flags);
    };
    // The UP and DOWN bits have the same values as LEFT and RIGHT, so one pair serves both
    // directions.
    arrow(0, layout.arrow, layout.vertical ? DFCS_SCROLLUP : DFCS_SCROLLLEFT, ESB_DISABLE_UP, Hit::Arrow1);
    arrow(layout.length - layout.arrow, layout.length, layout.vertical ? DFCS_SCROLLDOWN : DFCS_SCROLLRIGHT,
          ESB_DISABLE_DOWN, Hit::Arrow2);
    const int trackStart = layout.arrow;
    const int trackEnd = layout.length - layout.arrow;
    if (layout.thumbSize == 0) {
        Track(hdc, Part(layout, trackStart, trackEnd), false);
        return;
    }
    // The track is drawn as two pieces around the thumb, so that the held page area alone turns
    // dark.
    Track(hdc, Part(layout, trackStart, layout.thumbPos), held && pressed.hit == Hit::Page1);
    Track(hdc, Part(layout, layout.thumbPos + layout.thumbSize, trackEnd), held && pressed.hit == Hit::Page2);
    RECT thumb = Part(layout, layout.thumbPos, layout.thumbPos + layout.thumbSize);
    DrawEdge(hdc, &thumb, EDGE_RAISED, BF_RECT | BF_MIDDLE);
}

// Draws at once instead of waiting for a paint message. The context is fetched before the lock, so
// the window is looked up again; the release comes after the lock is dropped and presents the
// result.
void Refresh(HWND hwnd, int bar) {
    if (!IsWindowVisible(hwnd))
        return;
    HDC hdc = GetWindowDC(hwnd);
    if (hdc == nullptr)
        return;
    {
        Guard guard(Lock());
        if (Window* window = Get(hwnd))
            DrawBar(*window, bar, hdc);
    }
    ReleaseDC(hwnd, hdc);
}

DWORD StyleBit(int bar) { return bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL; }

// The state of a window's bar (lock held); null for a stale window or bar.
ScrollBarState* StateOf(HWND hwnd, int bar, Window** windowOut = nullptr) {
    // `scroll` is indexed by the bar, so anything but the two standard bars, SB_BOTH included, is
    // turned away before the access.
    if (bar != SB_HORZ && bar != SB_VERT) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    Window* window = Get(hwnd);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (windowOut != nullptr)
        *windowOut = window;
    return &window->scroll[bar];
}

// The page is cut first because LargestPos depends on it. Range 0 to 9 with page 20 gives page 10
// and largest position 0, so pos becomes 0. The inner max keeps the upper limit from falling below
// the lower one, which std::clamp requires.
void Clamp(ScrollBarState& state) {
    const UINT span = static_cast<UINT>(state.max - state.min + 1);
    if (state.page > span)
        state.page = span;
    state.pos = std::clamp(state.pos, state.min, std::max(state.min, LargestPos(state)));
    // An ongoing drag is overridden too: the thumb goes where the window put it until the next
    // mouse move.
    state.trackPos = state.pos;
}

// The style changes under the lock, but SetWindowPos runs after it, since it sends messages. It is
// called just when the style really changed, to have the frame worked out again; position, size
// and order stay.
void ShowBars(HWND hwnd, DWORD add, DWORD remove) {
    bool changed = false;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return;
        const DWORD before = window->style;
        window->style = (window->style | add) & ~remove;
        changed = window->style != before;
    }
    if (changed)
        SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

// The line and page codes have the same values for horizontal bars. Thumb has no entry, as
// TrackScrollBar builds the thumb codes itself.
WORD CodeFor(Hit hit) {
    switch (hit) {
    case Hit::Arrow1: return SB_LINEUP;
    case Hit::Arrow2: return SB_LINEDOWN;
    case Hit::Page1: return SB_PAGEUP;
    case Hit::Page2: return SB_PAGEDOWN;
    default: return SB_ENDSCROLL;
    }
}

}  // namespace

void DrawScrollBar(HWND hwnd, HDC hdc, int bar) {
    Guard guard(Lock());
    if (Window* window = Get(hwnd))
        DrawBar(*window, bar, hdc);
}

// Runs its own message loop until the button goes up, the capture is lost, the window goes or the
// thread quits. The lock is held in short stretches and dropped before each SendMessage, because
// handlers usually answer by calling SetScrollInfo.
void TrackScrollBar(HWND hwnd, int bar, POINT screen) {
    const UINT message = bar == SB_VERT ? WM_VSCROLL : WM_HSCROLL;
    Layout layout;
    POINT origin;
    Hit hit;
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr || (window->style & WS_DISABLED))
            return;
        layout = LayOut(*window, bar);
        origin = WindowOrigin(*window);
        hit = HitAt(layout, POINT{screen.x - origin.x, screen.y - origin.y});
        const UINT disabled = window->scroll[bar].disabledArrows;
        if (hit == Hit::None || (hit == Hit::Arrow1 && (disabled & ESB_DISABLE_UP)) ||
            (hit == Hit::Arrow2 && (disabled & ESB_DISABLE_DOWN)))
            return;
    }
    // How far into the thumb the press landed: pressing at 70 on a thumb starting at 58 gives 12.
    // Subtracting it on each move keeps the thumb from jumping to the pointer. It has meaning for
    // thumb drags alone.
    const int grab = (layout.vertical ? screen.y - origin.y - layout.rect.top : screen.x - origin.x - layout.rect.left) -
                     layout.thumbPos;
    // Set before Refresh, which reads it to draw the part pushed in.
    pressed = Pressed{hwnd, bar, hit};
    SetCapture(hwnd);
    Refresh(hwnd, bar);
    // An arrow or page press scrolls once right away, then waits for the longer first delay before
    // repeating.
    if (hit != Hit::Thumb) {
        SendMessage(hwnd, message, CodeFor(hit), 0);
        SetTimer(hwnd, kRepeatTimer, kFirstRepeat, nullptr);
    }
    POINT last = screen;
    MSG msg;
    while (GetCapture() == hwnd && GetMessage(&msg, nullptr, 0, 0)) {
        if (msg.message == WM_LBUTTONUP)
            break;
        if (msg.message == WM_MOUSEMOVE && msg.hwnd == hwnd) {
            // Remembered for the timer branch, which has no fresh mouse position to test.
            last = msg.pt;
            if (hit != Hit::Thumb)
                continue;
            int track = 0;
            {
                Guard guard(Lock());
                ScrollBarState* state = StateOf(hwnd, bar);
                if (state == nullptr)
                    break;
                // Where the thumb should start, measured along the bar from its beginning.
                const int along = (layout.vertical ? last.y - origin.y - layout.rect.top : last.x - origin.x - layout.rect.left) - grab;
                const int room = layout.length - 2 * layout.arrow - layout.thumbSize;
                const int offset = std::clamp(along - layout.arrow, 0, std::max(room, 0));
                const int largest = LargestPos(*state);
                // The inverse of the placing in LayOut: with room 126 and positions 0 to 75, an
                // offset of 42 gives 25. The divisor is at least 1 even when the thumb fills the
                // track.
                track = state->min + MulDiv(offset, largest - state->min, std::max(room, 1));
                // Moves too small to change the position send no message.
                if (track == state->trackPos)
                    continue;
                state->trackPos = track;
            }
            // The message carries the low 16 bits. For larger ranges the handler can read the full
            // value with GetScrollInfo and SIF_TRACKPOS, which is why trackPos is stored first.
            SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBTRACK, static_cast<WORD>(track)), 0);
            Refresh(hwnd, bar);
            continue;
        }
        if (msg.message == WM_TIMER && msg.hwnd == hwnd && msg.wParam == kRepeatTimer) {
            // Setting the same timer again replaces it, so the first tick switches from 200 to 50
            // milliseconds.
            SetTimer(hwnd, kRepeatTimer, kRepeat, nullptr);
            Hit now;
            {
                Guard guard(Lock());
                Window* window = Get(hwnd);
                if (window == nullptr)
                    break;
                // Laid out afresh because the last message may have moved the thumb. Once the
                // thumb reaches the pointer the hit is no longer the page area and paging stops.
                // Leaving the pressed part pauses the repeats; coming back resumes them.
                layout = LayOut(*window, bar);
                now = HitAt(layout, POINT{last.x - origin.x, last.y - origin.y});
            }
            if (now == hit)
                SendMessage(hwnd, message, CodeFor(hit), 0);
            continue;
        }
        // Other messages still go to their windows, so painting and other timers carry on during
        // the tracking.
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    if (msg.message == WM_QUIT)
        PostQuitMessage(static_cast<int>(msg.wParam));
    KillTimer(hwnd, kRepeatTimer);
    pressed = Pressed{};
    // A handler may have destroyed the window. The timer and the pressed state are already cleared
    // by now, so nothing else is left to undo.
    if (!IsWindow(hwnd))
        return;
    if (hit == Hit::Thumb) {
        int track;
        {
            Guard guard(Lock());
            ScrollBarState* state = StateOf(hwnd, bar);
            track = state != nullptr ? state->trackPos : 0;
        }
        SendMessage(hwnd, message, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(track)), 0);
    }
    SendMessage(hwnd, message, SB_ENDSCROLL, 0);
    // Skipped when the capture was lost or a handler gave it to another window.
    if (GetCapture() == hwnd)
        ReleaseCapture();
    {
        Guard guard(Lock());
        // If the window did not take the dragged position, the thumb snaps back to pos at the
        // refresh below.
        if (ScrollBarState* state = StateOf(hwnd, bar))
            state->trackPos = state->pos;
    }
    Refresh(hwnd, bar);
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

int SetScrollInfo(HWND hwnd, int bar, LPCSCROLLINFO info, BOOL redraw) {
    // The size may fall short by one int, which admits callers whose structure ends before
    // nTrackPos; that field is not read here.
    if (info == nullptr || info->cbSize < sizeof(SCROLLINFO) - sizeof(int)) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    int pos;
    int show = -1;  // 1 show the bar, 0 hide it, -1 leave it
    {
        Guard guard(Lock());
        Window* window = nullptr;
        ScrollBarState* state = StateOf(hwnd, bar, &window);
        if (state == nullptr)
            return 0;
        // From now on GetScrollInfo answers for this bar even while its style bit is off.
        state->made = true;
        if (info->fMask & SIF_PAGE)
            state->page = info->nPage;
        // A reversed range is passed over and the old one stays; the other fields still apply.
        if ((info->fMask & SIF_RANGE) && info->nMin <= info->nMax) {
            state->min = info->nMin;
            state->max = info->nMax;
        }
        if (info->fMask & SIF_POS)
            state->pos = info->nPos;
        // Runs after all fields are in, so the position is judged by the new range and page: range
        // 0 to 99 with page 10 turns 95 into 90.
        Clamp(*state);
        pos = state->pos;
        // False when everything fits on one page, as with range 0 to 9 and page 10. The bar is
        // then disabled if SIF_DISABLENOSCROLL asks for it, and otherwise hidden if the range or
        // page was given. A call that sets just the position does not hide it.
        const bool needed = state->min < LargestPos(*state);
        if (!needed && (info->fMask & SIF_DISABLENOSCROLL)) {
            state->disabledArrows = ESB_DISABLE_BOTH;
        } else if (info->fMask & (SIF_RANGE | SIF_PAGE)) {
            if (needed)
                state->disabledArrows = ESB_ENABLE_BOTH;
            show = needed ? 1 : 0;
        }
    }
    // Done outside the lock, because changing the frame sends messages.
    if (show >= 0)
        ShowScrollBar(hwnd, bar, show);
    if (redraw)
        Refresh(hwnd, bar);
    return pos;
}

BOOL GetScrollInfo(HWND hwnd, int bar, LPSCROLLINFO info) {
    if (info == nullptr)
        return FALSE;
    Guard guard(Lock());
    Window* window = nullptr;
    ScrollBarState* state = StateOf(hwnd, bar, &window);
    // A bar that was neither set up nor present in the style has no values to report.
    if (state == nullptr || (!state->made && !(window->style & StyleBit(bar))))
        return FALSE;
    if (info->fMask & SIF_RANGE) {
        info->nMin = state->min;
        info->nMax = state->max;
    }
    if (info->fMask & SIF_PAGE)
        info->nPage = state->page;
    if (info->fMask & SIF_POS)
        info->nPos = state->pos;
    if (info->fMask & SIF_TRACKPOS)
        info->nTrackPos = state->trackPos;
    return (info->fMask & SIF_ALL) != 0 ? TRUE : FALSE;
}

int SetScrollPos(HWND hwnd, int bar, int pos, BOOL redraw) {
    int old;
    {
        Guard guard(Lock());
        ScrollBarState* state = StateOf(hwnd, bar);
        if (state == nullptr)
            return 0;
        old = state->pos;
    }
    // Carries SIF_POS alone, so the range, page and visibility are left as they are. The position
    // is still clamped by SetScrollInfo.
    SCROLLINFO info{sizeof info, SIF_POS, 0, 0, 0, pos, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Guard guard(Lock());
    ScrollBarState* state = StateOf(hwnd, bar);
    return state != nullptr ? state->pos : 0;
}

BOOL SetScrollRange(HWND hwnd, int bar, int min, int max, BOOL redraw) {
    // Refused here because SetScrollInfo would pass over a reversed range without an error. Equal
    // limits are accepted and hide the bar.
    if (min > max) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    SCROLLINFO info{sizeof info, SIF_RANGE, min, max, 0, 0, 0};
    SetScrollInfo(hwnd, bar, &info, redraw);
    return IsWindow(hwnd);
}

BOOL GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    Guard guard(Lock());
    ScrollBarState* state = StateOf(hwnd, bar);
    if (state == nullptr)
        return FALSE;
    // Either pointer may be null when the caller wants one limit.
    if (min != nullptr)
        *min = state->min;
    if (max != nullptr)
        *max = state->max;
    return TRUE;
}

BOOL ShowScrollBar(HWND hwnd, int bar, BOOL show) {
    DWORD bits = 0;
    if (bar == SB_HORZ || bar == SB_BOTH)
        bits |= WS_HSCROLL;
    if (bar == SB_VERT || bar == SB_BOTH)
        bits |= WS_VSCROLL;
    if (bits == 0 || !IsWindow(hwnd)) {
        platform::SetLastError(bits == 0 ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    {
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (bits & WS_HSCROLL)
            window->scroll[SB_HORZ].made = true;
        if (bits & WS_VSCROLL)
            window->scroll[SB_VERT].made = true;
    }
    // Both bits go in one call, so SB_BOTH has the frame worked out once.
    ShowBars(hwnd, show ? bits : 0, show ? 0 : bits);
    return TRUE;
}

// Disabling both arrows also takes the thumb away, through LayOut. The answer tells whether any
// bar's setting changed, so FALSE can also mean it was already so.
BOOL EnableScrollBar(HWND hwnd, int bar, UINT arrows) {
    bool changed = false;
    for (int each : {SB_HORZ, SB_VERT}) {
        if (bar != each && bar != SB_BOTH)
            continue;
        Guard guard(Lock());
        ScrollBarState* state = StateOf(hwnd, each);
        if (state == nullptr)
            return FALSE;
        state->made = true;
        if (state->disabledArrows != (arrows & ESB_DISABLE_BOTH)) {
            state->disabledArrows = arrows & ESB_DISABLE_BOTH;
            changed = true;
        }
    }
    if (bar == SB_HORZ || bar == SB_BOTH)
        Refresh(hwnd, SB_HORZ);
    if (bar == SB_VERT || bar == SB_BOTH)
        Refresh(hwnd, SB_VERT);
    return changed ? TRUE : FALSE;
}
