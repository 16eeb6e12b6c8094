/*
 * Turns window styles and a window rectangle into the geometry of the non-client area: the frame's
 * inside, the client area, the scroll bar places and the hit code under a point. The results build
 * on one another: frame width and caption height give the inside, the inside less the bars gives
 * the client area, and the difference of those two gives the bars. No state is kept, so a caller
 * has to pass the same styles and rectangle throughout for the answers to agree.
 */
#include "platform/win32/detail/NonClient.h"

#include "platform/win32/Input.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/detail/WindowTree.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

// Sums the edge, the sizing ring and the inner line, the layers DrawNonClient paints, so both must
// change together. WS_CAPTION with WS_THICKFRAME gives 2 for the edge, the difference of the two
// metrics, and 1 for the line: 4 if the metrics are 4 and 3.
int FrameWidth(DWORD style, DWORD exStyle) {
    int adjust = 0;
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        adjust = 1;
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        adjust = 2;
    if (style & WS_THICKFRAME)
        adjust += GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME);
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME))
        ++adjust;
    return adjust;
}

int CaptionHeight(DWORD style, DWORD exStyle) {
    // WS_CAPTION is WS_BORDER and WS_DLGFRAME together, so the whole mask is compared; one bit
    // alone is a border without a caption.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return 0;
    return GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
}

}  // namespace

RECT FrameInside(DWORD style, DWORD exStyle, RECT rect) {
    if (style & WS_MINIMIZE)
        return rect;
    const int frame = FrameWidth(style, exStyle);
    rect.left += frame;
    rect.top += frame;
    rect.right -= frame;
    rect.bottom -= frame;
    rect.top += CaptionHeight(style, exStyle);
    if (exStyle & WS_EX_CLIENTEDGE) {
        rect.left += GetSystemMetrics(SM_CXEDGE);
        rect.right -= GetSystemMetrics(SM_CXEDGE);
        rect.top += GetSystemMetrics(SM_CYEDGE);
        rect.bottom -= GetSystemMetrics(SM_CYEDGE);
    }
    return rect;
}

RECT ClientFromWindow(DWORD style, DWORD exStyle, RECT window) {
    RECT rect = FrameInside(style, exStyle, window);
    // A bar that does not fit is left out. A width equal to the bar still takes it and leaves a
    // client area of no width, while the horizontal bar needs more height than its own.
    if ((style & WS_VSCROLL) && rect.right - rect.left >= GetSystemMetrics(SM_CXVSCROLL))
        rect.right -= GetSystemMetrics(SM_CXVSCROLL);
    if ((style & WS_HSCROLL) && rect.bottom - rect.top > GetSystemMetrics(SM_CYHSCROLL))
        rect.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    // Frames larger than the window would turn the rectangle inside out; it collapses to zero size
    // instead.
    if (rect.top > rect.bottom)
        rect.bottom = rect.top;
    if (rect.left > rect.right)
        rect.right = rect.left;
    return rect;
}

// A bar is what ClientFromWindow cut off the inside, so one that did not fit gives the empty
// rectangle.
RECT ScrollBarRect(DWORD style, DWORD exStyle, const RECT& window, int bar) {
    const RECT inside = FrameInside(style, exStyle, window);
    const RECT client = ClientFromWindow(style, exStyle, window);
    if (bar == SB_VERT && (style & WS_VSCROLL) && client.right < inside.right)
        return {client.right, inside.top, inside.right, client.bottom};
    if (bar == SB_HORZ && (style & WS_HSCROLL) && client.bottom < inside.bottom)
        return {inside.left, client.bottom, client.right, inside.bottom};
    return {};
}

LRESULT HitTest(DWORD style, DWORD exStyle, const RECT& window, const RECT& client, POINT pt) {
    if (!Contains(window, pt))
        return HTNOWHERE;
    if (Contains(client, pt))
        return HTCLIENT;
    const int frame = FrameWidth(style, exStyle);
    const RECT inner{window.left + frame, window.top + frame, window.right - frame, window.bottom - frame};
    if (!Contains(inner, pt)) {
        if (!(style & WS_THICKFRAME))
            return HTBORDER;
        const int corner = GetSystemMetrics(SM_CXSIZE);
        const bool left = pt.x < inner.left;
        const bool right = pt.x >= inner.right;
        const bool top = pt.y < inner.top;
        const bool bottom = pt.y >= inner.bottom;
        // A corner reaches SM_CXSIZE along both edges: with 18, the first 18 pixels of the top
        // edge and of the left edge both answer HTTOPLEFT.
        if (top)
            return pt.x < window.left + corner ? HTTOPLEFT : pt.x >= window.right - corner ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return pt.x < window.left + corner ? HTBOTTOMLEFT : pt.x >= window.right - corner ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return pt.y < window.top + corner ? HTTOPLEFT : pt.y >= window.bottom - corner ? HTBOTTOMLEFT : HTLEFT;
        if (right)
            return pt.y < window.top + corner ? HTTOPRIGHT : pt.y >= window.bottom - corner ? HTBOTTOMRIGHT : HTRIGHT;
    }
    const int caption = CaptionHeight(style, exStyle);
    if (caption > 0 && pt.y < inner.top + caption) {
        const int button = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CXSIZE);
        if ((style & WS_SYSMENU) && pt.x >= inner.right - button)
            return HTCLOSE;
        if ((style & WS_SYSMENU) && !(exStyle & WS_EX_TOOLWINDOW) && pt.x < inner.left + button)
            return HTSYSMENU;
        return HTCAPTION;
    }
    const RECT vertical = ScrollBarRect(style, exStyle, window, SB_VERT);
    if (Contains(vertical, pt))
        return HTVSCROLL;
    const RECT horizontal = ScrollBarRect(style, exStyle, window, SB_HORZ);
    if (Contains(horizontal, pt))
        return HTHSCROLL;
    // Both bars stop short of this square, so neither test above finds it; a sizing window uses it
    // as its bottom right grip.
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL) && pt.x >= vertical.left && pt.y >= horizontal.top)
        return (style & WS_THICKFRAME) ? HTBOTTOMRIGHT : HTNOWHERE;
    return HTNOWHERE;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform
