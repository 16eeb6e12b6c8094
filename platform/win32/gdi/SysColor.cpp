/*
 * Answers the system colours, and solid brushes in them, from one fixed table indexed by the
 * COLOR_ number. Both calls check the index against the table's size, and the brushes are made
 * together on the first valid request and shared from then on.
 */
#include "platform/win32/gdi/SysColor.h"

#include <memory>
#include <mutex>

#include "platform/win32/gdi/Brush.h"
#include "platform/win32/gdi/Internal.h"

namespace {

// The Windows classic (Windows Standard) scheme.
constexpr COLORREF kColors[] = {
    RGB(212, 208, 200),  // COLOR_SCROLLBAR
    RGB(58, 110, 165),   // COLOR_BACKGROUND
    RGB(10, 36, 106),    // COLOR_ACTIVECAPTION
    RGB(128, 128, 128),  // COLOR_INACTIVECAPTION
    RGB(212, 208, 200),  // COLOR_MENU
    RGB(255, 255, 255),  // COLOR_WINDOW
    RGB(0, 0, 0),        // COLOR_WINDOWFRAME
    RGB(0, 0, 0),        // COLOR_MENUTEXT
    RGB(0, 0, 0),        // COLOR_WINDOWTEXT
    RGB(255, 255, 255),  // COLOR_CAPTIONTEXT
    RGB(212, 208, 200),  // COLOR_ACTIVEBORDER
    RGB(212, 208, 200),  // COLOR_INACTIVEBORDER
    RGB(128, 128, 128),  // COLOR_APPWORKSPACE
    RGB(10, 36, 106),    // COLOR_HIGHLIGHT
    RGB(255, 255, 255),  // COLOR_HIGHLIGHTTEXT
    RGB(212, 208, 200),  // COLOR_BTNFACE
    RGB(128, 128, 128),  // COLOR_BTNSHADOW
    RGB(128, 128, 128),  // COLOR_GRAYTEXT
    RGB(0, 0, 0),        // COLOR_BTNTEXT
    RGB(212, 208, 200),  // COLOR_INACTIVECAPTIONTEXT
    RGB(255, 255, 255),  // COLOR_BTNHIGHLIGHT
    RGB(64, 64, 64),     // COLOR_3DDKSHADOW
    RGB(212, 208, 200),  // COLOR_3DLIGHT
    RGB(0, 0, 0),        // COLOR_INFOTEXT
    RGB(255, 255, 225),  // COLOR_INFOBK
    RGB(181, 181, 181),  // 25, COLOR_ALTERNATEBTNFACE
    RGB(0, 0, 200),      // COLOR_HOTLIGHT
    RGB(166, 202, 240),  // COLOR_GRADIENTACTIVECAPTION
    RGB(192, 192, 192),  // COLOR_GRADIENTINACTIVECAPTION
    RGB(10, 36, 106),    // COLOR_MENUHILIGHT
    RGB(212, 208, 200),  // COLOR_MENUBAR
};
// Taken from the table, so the range checks and the brush array follow when an entry is added. The
// position of an entry is its index: entry 5 is the white of COLOR_WINDOW.
constexpr int kCount = sizeof kColors / sizeof kColors[0];

}  // namespace

// A bad index gives 0, which is also black, so a caller cannot tell the two apart.
DWORD GetSysColor(int index) { return index >= 0 && index < kCount ? kColors[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= kCount) return nullptr;
    static std::once_flag once;
    static HBRUSH brushes[kCount];
    // Runs once even when several threads ask at the same time; later calls return the same handle
    // for the same index.
    std::call_once(once, [] {
        for (int i = 0; i < kCount; i++) {
            auto brush = std::make_shared<platform::win32::gdi::Brush>();
            brush->style = BS_SOLID;
            brush->color = kColors[i];
            brush->stock = true;
            brushes[i] = platform::win32::gdi::Add<HBRUSH>(brush);
        }
    });
    return brushes[index];
}
