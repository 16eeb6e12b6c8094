#pragma once
// Pixel-exact drawing into image surfaces: GDI draws without anti-aliasing, so
// fills, lines and raster operations write the pixels themselves, clipped to
// the device context's clip in surface coordinates.
#include "platform/win32/Types.h"

#include <cairo.h>

#include "platform/win32/gdi/RectRegion.h"

#include <cstdint>

namespace platform::win32::gdi {

struct DC;
struct Brush;

// Cairo keeps pixels as 0xAARRGGBB words; GDI colours are 0x00BBGGRR.
inline std::uint32_t PixelOf(COLORREF c) {
    return 0xFF000000u | ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF);
}
inline COLORREF ColorOf(std::uint32_t p) {
    return ((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16);
}
// The nearest of black and white, as a monochrome bitmap holds it.
inline COLORREF MonoColor(COLORREF c) {
    const int sum = static_cast<int>((c & 0xFF) + ((c >> 8) & 0xFF) + ((c >> 16) & 0xFF));
    return sum >= 383 ? 0xFFFFFF : 0x000000;
}

// A binary raster operation (R2_*) on colours.
COLORREF Rop2(int rop, COLORREF pen, COLORREF dst);
// A ternary raster operation (the third byte of a ROP code such as SRCCOPY).
COLORREF Rop3(BYTE rop, COLORREF pattern, COLORREF source, COLORREF dst);

// Direct access to an image surface's pixels for the lifetime of the object.
class Pixels {
public:
    explicit Pixels(cairo_surface_t* surface);
    ~Pixels();
    Pixels(const Pixels&) = delete;
    Pixels& operator=(const Pixels&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Valid() const { return data_ != nullptr; }
    // GDI colours of pixels (straight colour for a surface with alpha).
    COLORREF Get(int x, int y) const;
    void Set(int x, int y, COLORREF color);
    bool HasAlpha() const { return alpha_; }
    // The words of a row, for plain copies between surfaces.
    std::uint32_t* Row(int y) const { return Word(0, y); }

private:
    std::uint32_t* Word(int x, int y) const {
        return reinterpret_cast<std::uint32_t*>(data_ + static_cast<std::ptrdiff_t>(y) * stride_) + x;
    }
    cairo_surface_t* surface_;
    unsigned char* data_ = nullptr;
    int stride_ = 0;
    int width_ = 0, height_ = 0;
    bool alpha_ = false;
};

// Where a brush puts which colour: solid or an 8 x 8 pattern, with the DC's
// colours and brush origin.
class BrushSource {
public:
    BrushSource(const DC& dc, const Brush& brush);
    bool Empty() const { return empty_; }
    bool At(int surfaceX, int surfaceY, COLORREF& color) const;

private:
    bool empty_ = false;
    int kind_ = 0;  // 0 solid, 1 pattern
    COLORREF color_ = 0, text_ = 0, bk_ = 0;
    BYTE pattern_[8] = {};
    int orgX_ = 0, orgY_ = 0;
};

// Draws into a DC's surface with its clip and monochrome rule.
class Painter {
public:
    explicit Painter(DC& dc);
    ~Painter();
    Painter(const Painter&) = delete;
    Painter& operator=(const Painter&) = delete;

    bool Ready() const { return pixels_.Valid(); }
    const lintaro_region_t* Clip() const { return clip_; }
    Pixels& Surface() { return pixels_; }
    COLORREF Map(COLORREF c) const { return mono_ ? MonoColor(c) : c & 0xFFFFFF; }

    // Surface-coordinate rectangle, inside the clip.
    void Fill(const cairo_rectangle_int_t& area, COLORREF color, int rop2);
    void FillBrush(const cairo_rectangle_int_t& area, const BrushSource& brush, int rop2);
    // The same through a ternary raster operation with the brush as pattern.
    void PatBlt(const cairo_rectangle_int_t& area, const BrushSource& brush, BYTE rop3);
    void Plot(int x, int y, COLORREF color, int rop2);

    template <typename Paint>
    void ForEachSpan(const cairo_rectangle_int_t& area, Paint paint) const {
        if (area.width <= 0 || area.height <= 0) return;
        lintaro_region_t* part = lintaro_region_copy(clip_);
        lintaro_region_intersect_rectangle(part, &area);
        const int count = lintaro_region_num_rectangles(part);
        for (int i = 0; i < count; i++) {
            cairo_rectangle_int_t r;
            lintaro_region_get_rectangle(part, i, &r);
            for (int y = r.y; y < r.y + r.height; y++) paint(r.x, r.x + r.width, y);
        }
        lintaro_region_destroy(part);
    }

private:
    Pixels pixels_;
    lintaro_region_t* clip_;
    bool mono_;
};

}  // namespace platform::win32::gdi
