/*
 * Paints one host record's rectangle in its device context. The icon comes from the module that
 * contains this code, found by the address of one of its own functions, and not from the host
 * program.
 */
#include "Plugins/GoLive/Library/Draw.h"

#include "platform/win32/gdi/Gdi.h"

#include <dlfcn.h>

namespace Velmora {
namespace Menu {
namespace {

const int kIconSize = 24;

// The library's own module: where the address of its own code lies.
HINSTANCE GetThisModuleHandle() {
    Dl_info info{};
    if (!dladdr(reinterpret_cast<const void*>(&GetThisModuleHandle), &info)) return nullptr;
    return static_cast<HINSTANCE>(info.dli_fbase);
}

}  // namespace

void DrawPlaceholder(const GoLiveDrawRecord& record) {
    HDC hdc = static_cast<HDC>(record.hdc);
    RECT rect{record.left, record.top, record.right, record.bottom};
    HICON icon = LoadIconA(GetThisModuleHandle(), "ICON_LINTARO");
    HBRUSH brush = CreateSolidBrush(RGB(240, 240, 240));
    FillRect(hdc, &rect, brush);
    DrawEdge(hdc, &rect, EDGE_RAISED, BF_RECT);
    if (icon) {
        // For a rectangle from (10, 20) to (110, 60), x is 10 + (100 - 24) / 2 = 48 and y is 20 +
        // (40 - 24) / 2 = 28.
        const int x = rect.left + (rect.right - rect.left - kIconSize) / 2;
        const int y = rect.top + (rect.bottom - rect.top - kIconSize) / 2;
        DrawIconEx(hdc, x, y, icon, kIconSize, kIconSize, 0, nullptr, DI_NORMAL);
    }
    DeleteObject(brush);
    if (icon) DestroyIcon(icon);
}

}  // namespace Menu
}  // namespace Velmora
