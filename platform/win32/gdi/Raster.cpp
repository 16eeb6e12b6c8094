/*
 * Combines colours by raster operation and writes the results straight into the memory of a Cairo
 * image surface. A Painter joins direct pixel access, the context's clip and its monochrome rule;
 * each fill is cut into horizontal spans by the clip, and each pixel is read if needed, combined,
 * mapped and written. Constructing the pixel access flushes Cairo's pending drawing and destroying
 * it marks the surface dirty, so Cairo should not draw on the surface in between. Brush colours
 * and origin are captured when the brush source is made.
 */
#include "platform/win32/gdi/Raster.h"

#include "platform/win32/gdi/Internal.h"

namespace platform::win32::gdi {

COLORREF Rop2(int rop, COLORREF pen, COLORREF dst) {
    // R2_* - 1 is a truth table indexed by (pen bit << 1) | destination bit.
    const unsigned table = static_cast<unsigned>(rop - 1) & 0xF;
    COLORREF result = 0;
    if (table & 1) result |= ~pen & ~dst;
    if (table & 2) result |= ~pen & dst;
    if (table & 4) result |= pen & ~dst;
    if (table & 8) result |= pen & dst;
    return result & 0xFFFFFF;
}

COLORREF Rop3(BYTE rop, COLORREF p, COLORREF s, COLORREF d) {
    // The common codes are answered directly; they give what the loop below would, without its
    // eight steps.
    switch (rop) {
        case 0xCC: return s;      // SRCCOPY
        case 0xF0: return p;      // PATCOPY
        case 0x88: return s & d;  // SRCAND
        case 0xEE: return s | d;  // SRCPAINT
        case 0x66: return s ^ d;  // SRCINVERT
        case 0x5A: return p ^ d;  // PATINVERT
        default: break;
    }
    // Bit i of the code is the result for pattern, source and destination
    // bits (i >> 2, i >> 1, i) & 1.
    COLORREF result = 0;
    // Each set bit adds one combination of the three inputs. Code 0x55 has bits 0, 2, 4 and 6 set,
    // all with i & 1 clear, so the result is ~d.
    for (int i = 0; i < 8; i++) {
        if (!((rop >> i) & 1)) continue;
        result |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return result & 0xFFFFFF;
}

Pixels::Pixels(cairo_surface_t* surface) : surface_(surface) {
    // Any early return leaves data_ null, which Valid reports; Get and Set must not be used then.
    if (!surface || cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE) return;
    const cairo_format_t format = cairo_image_surface_get_format(surface);
    if (format != CAIRO_FORMAT_RGB24 && format != CAIRO_FORMAT_ARGB32) return;
    // Pending Cairo drawing has to reach memory before the pixels are read or written directly.
    cairo_surface_flush(surface);
    data_ = cairo_image_surface_get_data(surface);
    stride_ = cairo_image_surface_get_stride(surface);
    width_ = cairo_image_surface_get_width(surface);
    height_ = cairo_image_surface_get_height(surface);
    alpha_ = format == CAIRO_FORMAT_ARGB32;
}

Pixels::~Pixels() {
    // Tells Cairo that the memory changed behind its back, so that it drops anything it has
    // cached.
    if (data_) cairo_surface_mark_dirty(surface_);
}

// Coordinates are not range checked. ARGB32 stores colours multiplied by alpha, so partly
// transparent pixels are divided back.
COLORREF Pixels::Get(int x, int y) const {
    std::uint32_t p = *Word(x, y);
    if (alpha_) {
        const std::uint32_t a = p >> 24;
        if (a == 0) return 0;
        if (a != 255) {
            auto un = [a](std::uint32_t c) {
                // Adding a / 2 rounds to nearest: c = 64 with a = 128 gives (16320 + 64) / 128 =
                // 128. The cap covers a channel larger than its alpha.
                const std::uint32_t v = (c * 255 + a / 2) / a;
                return v > 255 ? 255u : v;
            };
            p = (un((p >> 16) & 0xFF) << 16) | (un((p >> 8) & 0xFF) << 8) | un(p & 0xFF);
        }
    }
    return ColorOf(p);
}

// PixelOf sets the alpha byte to 255, so a pixel written on a surface with alpha becomes opaque.
void Pixels::Set(int x, int y, COLORREF color) { *Word(x, y) = PixelOf(color); }

BrushSource::BrushSource(const DC& dc, const Brush& brush) {
    const DCState& s = dc.state;
    text_ = s.textColor;
    bk_ = s.bkColor;
    // The pattern is anchored to the context's origin plus the brush origin, both taken in surface
    // coordinates, so neighbouring fills line up.
    orgX_ = dc.origin.x + s.brushOrg.x;
    orgY_ = dc.origin.y + s.brushOrg.y;
    switch (brush.style) {
        case BS_SOLID: kind_ = 0, color_ = brush.color; break;
        case BS_PATTERN: kind_ = 1; break;
        default: empty_ = true; break;
    }
    for (int i = 0; i < 8; i++) pattern_[i] = brush.pattern[i];
}

// Callers test Empty first, since an empty brush keeps kind 0 and would answer as solid.
bool BrushSource::At(int x, int y, COLORREF& color) const {
    if (kind_ == 0) {
        color = color_;
        return true;
    }
    // The unsigned cast and & 7 wrap positions left of or above the origin too: an offset of -1
    // becomes 7. Column 0 is the highest bit of the row.
    const BYTE row = pattern_[static_cast<unsigned>(y - orgY_) & 7];
    const bool bit = (row >> (7 - (static_cast<unsigned>(x - orgX_) & 7))) & 1;
    // A monochrome pattern: 0 bits take the text colour, 1 bits the bk colour.
    color = bit ? bk_ : text_;
    return true;
}

// SurfaceClip gives a region this object owns and the destructor releases.
Painter::Painter(DC& dc) : pixels_(dc.surface), clip_(dc.SurfaceClip()), mono_(dc.Monochrome()) {}

Painter::~Painter() { lintaro_region_destroy(clip_); }

void Painter::Fill(const cairo_rectangle_int_t& area, COLORREF color, int rop2) {
    if (!Ready()) return;
    color = Map(color);
    ForEachSpan(area, [&](int x0, int x1, int y) {
        for (int x = x0; x < x1; x++) {
            // The destination is read only when the operation needs it. The result is mapped again
            // so that a monochrome surface holds nothing but black and white.
            const COLORREF d = rop2 == R2_COPYPEN ? color : Map(Rop2(rop2, color, pixels_.Get(x, y)));
            pixels_.Set(x, y, d);
        }
    });
}

void Painter::FillBrush(const cairo_rectangle_int_t& area, const BrushSource& brush, int rop2) {
    if (!Ready() || brush.Empty()) return;
    ForEachSpan(area, [&](int x0, int x1, int y) {
        for (int x = x0; x < x1; x++) {
            COLORREF c;
            if (!brush.At(x, y, c)) continue;
            c = Map(c);
            pixels_.Set(x, y, rop2 == R2_COPYPEN ? c : Map(Rop2(rop2, c, pixels_.Get(x, y))));
        }
    });
}

void Painter::PatBlt(const cairo_rectangle_int_t& area, const BrushSource& brush, BYTE rop3) {
    if (!Ready()) return;
    ForEachSpan(area, [&](int x0, int x1, int y) {
        for (int x = x0; x < x1; x++) {
            COLORREF p = 0;
            if (!brush.Empty() && !brush.At(x, y, p)) p = pixels_.Get(x, y);
            // The source is passed as 0, so this suits operations of pattern and destination; an
            // empty brush acts as a black pattern.
            pixels_.Set(x, y, Map(Rop3(rop3, Map(p), 0, pixels_.Get(x, y))));
        }
    });
}

void Painter::Plot(int x, int y, COLORREF color, int rop2) {
    // Single pixels test the clip directly instead of building spans.
    if (!Ready() || !lintaro_region_contains_point(clip_, x, y)) return;
    color = Map(color);
    pixels_.Set(x, y, rop2 == R2_COPYPEN ? color : Map(Rop2(rop2, color, pixels_.Get(x, y))));
}

}  // namespace platform::win32::gdi
