#pragma once
// The objects behind the GDI handles and the state of a device context. Private
// to the drawing layer.
#include "platform/win32/Types.h"
#include "platform/win32/gdi/Handles.h"

#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/win32/gdi/Bitmap.h"
#include "platform/win32/gdi/Brush.h"
#include "platform/win32/gdi/DC.h"
#include "platform/win32/gdi/Font.h"
#include "platform/win32/gdi/Pen.h"

namespace platform::win32::gdi {

struct Pen : Object {
    Pen() : Object(Kind::Pen) {}
    UINT style = 0;  // PS_SOLID ...
    int width = 1;
    COLORREF color = 0;
};

struct Bitmap;

struct Brush : Object {
    Brush() : Object(Kind::Brush) {}
    UINT style = 0;  // BS_SOLID ...
    COLORREF color = 0;
    // 8 x 8 monochrome pattern of a pattern brush, rows top down, high bit left.
    BYTE pattern[8] = {};
};

struct Font : Object {
    Font() : Object(Kind::Font) {}
    LOGFONTA logFont{};
};

// Pixels in a cairo image surface: RGB24 for colour bitmaps (GDI keeps no
// alpha) and for monochrome ones, whose pixels are only black or white.
struct Bitmap : Object {
    Bitmap() : Object(Kind::Bitmap) {}
    ~Bitmap() override {
        if (surface) cairo_surface_destroy(surface);
    }
    cairo_surface_t* surface = nullptr;
    int width = 0;
    int height = 0;
    int bitsPixel = 32;  // 1 for monochrome
    bool selected = false;  // a bitmap is selected into one memory DC at a time
};

// What SaveDC keeps.
struct DCState {
    POINT windowOrg{};
    POINT viewportOrg{};
    lintaro_region_t* clip = nullptr;  // device coordinates; null = no clip region
    HPEN penHandle = nullptr;
    HBRUSH brushHandle = nullptr;
    HFONT fontHandle = nullptr;
    HBITMAP bitmapHandle = nullptr;
    std::shared_ptr<Pen> pen;
    std::shared_ptr<Brush> brush;
    std::shared_ptr<Font> font;
    std::shared_ptr<Bitmap> bitmap;  // memory DCs only
    COLORREF textColor = 0x000000;
    COLORREF bkColor = 0xFFFFFF;
    int bkMode = 2;  // OPAQUE
    UINT textAlign = 0;
    int rop2 = 13;  // R2_COPYPEN
    POINT position{};
    POINT brushOrg{};

    DCState() = default;
    DCState(const DCState& other);
    DCState& operator=(const DCState& other);
    ~DCState();
};

struct DC : Object {
    explicit DC(bool memoryDC) : Object(memoryDC ? Kind::MemDC : Kind::DC), memory(memoryDC) {}
    ~DC() override;

    bool memory;
    cairo_surface_t* surface = nullptr;  // referenced; for a memory DC its bitmap's
    POINT origin{};                      // device (0, 0) on the surface
    lintaro_region_t* visible = nullptr;   // device coordinates; null = the whole surface
    DCState state;
    std::vector<DCState> saved;

    // Surface-coordinate clip: surface bounds, visible part and clip region.
    // The caller destroys it.
    lintaro_region_t* SurfaceClip() const;
    bool Monochrome() const;
    int Width() const;
    int Height() const;
    // Logical point to surface coordinates.
    int SurfaceX(int x) const { return x - state.windowOrg.x + state.viewportOrg.x + origin.x; }
    int SurfaceY(int y) const { return y - state.windowOrg.y + state.viewportOrg.y + origin.y; }
    // Logical to device coordinates.
    int DeviceX(int x) const { return x - state.windowOrg.x + state.viewportOrg.x; }
    int DeviceY(int y) const { return y - state.windowOrg.y + state.viewportOrg.y; }
};

std::shared_ptr<DC> FindDC(HDC hdc);
// A brush handle or a system colour index + 1.
std::shared_ptr<Brush> BrushOf(HBRUSH handle);
// PatBlt with a given brush (null: none) and logical rectangle.
bool PatBltWith(DC& dc, const Brush* brush, int x, int y, int width, int height, DWORD rop);
// Logical rectangle to surface coordinates, ordered.
cairo_rectangle_int_t SurfaceRect(const DC& dc, const RECT& logical);

// A new black bitmap (RGB24 surface), or null when it cannot be made.
std::shared_ptr<Bitmap> NewBitmap(int width, int height, int bitsPixel);

// The stock objects, made on first use.
std::shared_ptr<Object> StockObject(int index);
HGDIOBJ StockHandle(int index);
// The 1 x 1 monochrome bitmap every new memory DC starts with.
HBITMAP DefaultBitmapHandle();

}  // namespace platform::win32::gdi
