#pragma once
// Helpers shared by the image sources: cairo surfaces per pixel format and the
// one drawing primitive every Image operation goes through.
#include <cairo.h>

#include <cstdint>

namespace gfx {
namespace detail {

// True for the pixel formats a new bitmap can have (not palette-based).
bool IsDrawableFormat(int pixelFormat);
cairo_format_t CairoFormat(int pixelFormat);

// A zero-filled surface, or nullptr when cairo cannot make one.
cairo_surface_t* NewSurface(int width, int height, cairo_format_t format);

// Draws the source rectangle (sx, sy, sw, sh) of `source` scaled into the
// rectangle (x, y, w, h) of `target`, blending over what is there.
// `pad` repeats the source's edge pixels for the filter, so a scaled opaque
// image keeps opaque edges. False when cairo reports a failure.
bool Paint(cairo_surface_t* target, cairo_surface_t* source, double x, double y, double w,
           double h, double sx, double sy, double sw, double sh, cairo_filter_t filter, bool pad);

// Between a straight 0xAARRGGBB pixel and cairo's premultiplied form.
inline std::uint32_t Premultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    auto scale = [a](std::uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
           scale(p & 0xFF);
}

inline std::uint32_t Unpremultiply(std::uint32_t p) {
    const std::uint32_t a = p >> 24;
    if (a == 0)
        return 0;
    auto scale = [a](std::uint32_t c) {
        const std::uint32_t v = (c * 255 + a / 2) / a;
        return v > 255 ? 255 : v;
    };
    return (a << 24) | (scale((p >> 16) & 0xFF) << 16) | (scale((p >> 8) & 0xFF) << 8) |
           scale(p & 0xFF);
}

}  // namespace detail
}  // namespace gfx
