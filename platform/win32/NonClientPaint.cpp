// Drawing the non-client area in the classic look: frames, edges, the
// caption with its close button, the scroll bars and the size box.
#include <algorithm>
#include <cairo.h>
#include <cstring>
#include <string>

#include "platform/win32/Focus.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/SystemMetrics.h"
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

void FillStrip(HDC hdc, int left, int top, int right, int bottom, int color) {
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(color));
}

// A ring of the given width inside the rectangle, which shrinks by it.
void Ring(HDC hdc, RECT& rect, int width, int color) {
    if (width <= 0)
        return;
    FillStrip(hdc, rect.left, rect.top, rect.right, rect.top + width, color);
    FillStrip(hdc, rect.left, rect.bottom - width, rect.right, rect.bottom, color);
    // The side strips leave out the corners, which the top and bottom strips have already filled.
    FillStrip(hdc, rect.left, rect.top + width, rect.left + width, rect.bottom - width, color);
    FillStrip(hdc, rect.right - width, rect.top + width, rect.right, rect.bottom - width, color);
    rect.left += width;
    rect.top += width;
    rect.right -= width;
    rect.bottom -= width;
}

void CloseButton(HDC hdc, RECT button) {
    // BF_ADJUST shrinks the button to its face, so the cross is measured inside the edge. A 14
    // pixel button leaves a face of 10 and a cross of 6 that starts 2 pixels in.
    DrawEdge(hdc, &button, EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
    // The cross: two strokes two pixels thick, inset from the face.
    const int size = std::min(button.right - button.left, button.bottom - button.top) - 4;
    // A face under 7 pixels has no room for the cross and stays blank.
    if (size < 3)
        return;
    const int left = button.left + (button.right - button.left - size) / 2;
    const int top = button.top + (button.bottom - button.top - size) / 2;
    const COLORREF color = GetSysColor(COLOR_BTNTEXT);
    for (int i = 0; i < size; ++i) {
        for (int thick = 0; thick < 2; ++thick) {
            // With size 6 the first row sets columns 0 and 1 for one stroke and 5 and 6 for the
            // other, so the cross is one pixel wider than it is high.
            SetPixel(hdc, left + i + thick, top + i, color);
            SetPixel(hdc, left + size - 1 - i + thick, top + i, color);
        }
    }
}

void Caption(HDC hdc, RECT rect, const std::string& text, DWORD style, DWORD exStyle, bool active) {
    // The line under the caption.
    const int lineColor = (exStyle & (WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME)) ? COLOR_WINDOWFRAME
                                                                                                 : COLOR_3DFACE;
    // The line takes the last pixel row of the caption height; the gradient, button and text are
    // laid out in what is left, so the bottom moves up before them.
    FillStrip(hdc, rect.left, rect.bottom - 1, rect.right, rect.bottom, lineColor);
    --rect.bottom;
    // The classic caption runs from its colour to its gradient colour.
    const COLORREF from = GetSysColor(active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(active ? COLOR_GRADIENTACTIVECAPTION : COLOR_GRADIENTINACTIVECAPTION);
    // Without a cairo context the gradient is left out, and the button and text are still drawn.
    if (cairo_t* cr = gdi::CreateCairo(hdc)) {
        // Both ends share y 0, so the colour changes from left to right only. Cairo takes channels
        // from 0 to 1, hence the division by 255.
        cairo_pattern_t* gradient = cairo_pattern_create_linear(rect.left, 0, rect.right, 0);
        cairo_pattern_add_color_stop_rgb(gradient, 0, GetRValue(from) / 255.0, GetGValue(from) / 255.0,
                                         GetBValue(from) / 255.0);
        cairo_pattern_add_color_stop_rgb(gradient, 1, GetRValue(to) / 255.0, GetGValue(to) / 255.0,
                                         GetBValue(to) / 255.0);
        cairo_rectangle(cr, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
        cairo_set_source(cr, gradient);
        cairo_fill(cr);
        cairo_pattern_destroy(gradient);
        cairo_destroy(cr);
    }
    RECT textRect = rect;
    textRect.left += 3;
    if (style & WS_SYSMENU) {
        // The button is a square with a margin of 2 pixels: a caption 18 pixels high at this point
        // gives a side of 14. The text ends 2 pixels before it, so a long title gets its ellipsis
        // there.
        const int side = rect.bottom - rect.top - 4;
        RECT button{rect.right - side - 2, rect.top + 2, rect.right - 2, rect.bottom - 2};
        CloseButton(hdc, button);
        textRect.right = button.left - 2;
    }
    LOGFONTA font{};
    // A negative height asks for the height of the characters, not of the whole cell.
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    std::strcpy(font.lfFaceName, "Tahoma");
    HFONT hfont = CreateFontIndirect(&font);
    HFONT old = SelectObject(hdc, hfont);
    SetTextColor(hdc, GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
    SetBkMode(hdc, TRANSPARENT);
    DrawText(hdc, text.c_str(), static_cast<int>(text.size()), &textRect,
             DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | DT_LEFT);
    // The old font goes back first, because a font must not be deleted while a device context has
    // it selected.
    SelectObject(hdc, old);
    DeleteObject(hfont);
}

}  // namespace

// Paints from the outside in. The frame steps draw a layer and shrink rect by it, in the order
// FrameInside counts them, so moving a step or changing a width puts the drawing out of line with
// the client area and the hit test.
void DrawNonClient(HWND hwnd, HDC hdc) {
    DWORD style;
    DWORD exStyle;
    RECT rect;
    std::string text;
    bool active;
    {
        // What the frame needs is copied under the lock, which is released before drawing starts.
        // A handle without a window draws nothing.
        Guard guard(Lock());
        Window* window = Get(hwnd);
        if (window == nullptr)
            return;
        style = window->style;
        exStyle = window->exStyle;
        rect = WindowBox(*window);
        text = window->text;
        active = window->activeFrame;
    }
    // The widths agree with FrameWidth: the single sunken edge takes 1 pixel, the raised edge 2.
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        DrawEdge(hdc, &rect, BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT | BF_ADJUST);
    if (style & WS_THICKFRAME)
        Ring(hdc, rect, GetSystemMetrics(SM_CXFRAME) - GetSystemMetrics(SM_CXDLGFRAME),
             active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER);
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) {
        // The first match wins, so a static edge counts only without a dialog frame or client
        // edge. A window with just WS_BORDER gets the window frame colour.
        const int color = (exStyle & (WS_EX_DLGMODALFRAME | WS_EX_CLIENTEDGE)) ? COLOR_3DFACE
                          : (exStyle & WS_EX_STATICEDGE)                         ? COLOR_WINDOWFRAME
                          : (style & (WS_DLGFRAME | WS_THICKFRAME))              ? COLOR_3DFACE
                                                                                 : COLOR_WINDOWFRAME;
        Ring(hdc, rect, 1, color);
    }
    if ((style & WS_CAPTION) == WS_CAPTION) {
        RECT caption = rect;
        const int height = GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? SM_CYSMCAPTION : SM_CYCAPTION);
        caption.bottom = caption.top + height;
        rect.top += height;
        Caption(hdc, caption, text, style, exStyle, active);
    }
    // The sunken edge lies below the caption, so rect must have lost the caption height by now.
    if (exStyle & WS_EX_CLIENTEDGE)
        DrawEdge(hdc, &rect, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    if (style & WS_VSCROLL)
        DrawScrollBar(hwnd, hdc, SB_VERT);
    if (style & WS_HSCROLL)
        DrawScrollBar(hwnd, hdc, SB_HORZ);
    if ((style & WS_VSCROLL) && (style & WS_HSCROLL)) {
        // rect is now the inside of the frame. The square sits in its bottom right corner, between
        // the ends of the two bars.
        RECT corner{rect.right - GetSystemMetrics(SM_CXVSCROLL), rect.bottom - GetSystemMetrics(SM_CYHSCROLL),
                    rect.right, rect.bottom};
        FillRect(hdc, &corner, GetSysColorBrush(COLOR_BTNFACE));
    }
}

}  // namespace detail
}  // namespace win32
}  // namespace platform
