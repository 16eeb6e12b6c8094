/*
 * Creates bitmaps and copies pixel blocks between device contexts through ternary raster
 * operations. Both transfer calls end in Blit, which hands an operation that ignores the source to
 * the brush fill, copies words directly for a plain colour copy, and otherwise combines source,
 * pattern and target pixel by pixel. The slow path first reads the source into a buffer already
 * converted to target colours, then writes only inside the spans the Painter gives it. Bitmaps are
 * kept in 32-bit cairo surfaces even when monochrome.
 */
#include "platform/win32/gdi/Bitmap.h"

#include <algorithm>
#include <vector>

#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"

namespace platform::win32::gdi {

// The depth is only recorded: a 1-bit bitmap gets the same RGB24 surface as a 32-bit one, and its
// pixels are kept to black and white by the code that writes them. Gives null for an empty or
// negative size, or when cairo can't make the surface.
std::shared_ptr<Bitmap> NewBitmap(int width, int height, int bitsPixel) {
    if (width <= 0 || height <= 0) return nullptr;
    auto bitmap = std::make_shared<Bitmap>();
    bitmap->surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    if (cairo_surface_status(bitmap->surface) != CAIRO_STATUS_SUCCESS) return nullptr;
    bitmap->width = width;
    bitmap->height = height;
    bitmap->bitsPixel = bitsPixel;
    return bitmap;
}

namespace {

// Whether a ternary raster operation reads the source or the pattern.
bool UsesSource(BYTE rop) { return ((rop >> 2) ^ rop) & 0x33; }
// The operation code is a truth table whose upper four bits hold the results for pattern 1 and the
// lower four those for pattern 0. If the halves are equal the pattern doesn't matter: 0xF0 gives
// 0x0F ^ 0xF0, whose low half is 0x0F, so it counts; 0xCC gives 0x0C ^ 0xCC, whose low half is 0,
// so it doesn't.
bool UsesPattern(BYTE rop) { return ((rop >> 4) ^ rop) & 0x0F; }

// The source block as target colours, read before anything is written, so a
// block may move within one surface.
struct SourceBlock {
    // The size of the target block, not of the source; both vectors hold width * height entries,
    // row by row.
    int width = 0, height = 0;
    std::vector<COLORREF> colors;
    std::vector<bool> present;  // false outside the source surface
};

// Samples the nearest source pixel for each of the tw * th target pixels. Places outside the
// source surface stay marked absent, and Blit leaves the target untouched there. An unreadable
// source gives a block that is absent throughout.
SourceBlock ReadSource(DC& source, const DC& target, int sx, int sy, int sw, int sh, int tw, int th) {
    SourceBlock block;
    block.width = tw;
    block.height = th;
    block.colors.assign(static_cast<size_t>(tw) * th, 0);
    block.present.assign(static_cast<size_t>(tw) * th, false);
    Pixels pixels(source.surface);
    if (!pixels.Valid()) return block;
    const bool monoSource = source.Monochrome(), monoTarget = target.Monochrome();
    const COLORREF sourceBk = source.state.bkColor;
    for (int y = 0; y < th; y++) {
        // Stretching 2 source rows over 4 target rows reads rows 0, 0, 1, 1. The product is taken
        // in 64 bits because y * sh can exceed an int.
        const int py = source.SurfaceY(sy + static_cast<int>(static_cast<long long>(y) * sh / th));
        if (py < 0 || py >= pixels.Height()) continue;
        for (int x = 0; x < tw; x++) {
            const int px = source.SurfaceX(sx + static_cast<int>(static_cast<long long>(x) * sw / tw));
            if (px < 0 || px >= pixels.Width()) continue;
            COLORREF c = pixels.Get(px, py);
            // Between two surfaces of the same kind the colour passes unchanged. Otherwise the
            // mono-to-colour case uses the target's colours, while colour-to-mono compares with
            // the source's bk colour.
            if (monoSource && !monoTarget)
                c = c ? target.state.bkColor : target.state.textColor;
            else if (!monoSource && monoTarget)
                c = c == sourceBk ? 0xFFFFFF : 0x000000;
            block.colors[static_cast<size_t>(y) * tw + x] = c;
            block.present[static_cast<size_t>(y) * tw + x] = true;
        }
    }
    return block;
}

BOOL Blit(HDC targetHandle, int x, int y, int width, int height, HDC sourceHandle, int sx, int sy,
          int sw, int sh, DWORD rop) {
    auto target = FindDC(targetHandle);
    if (!target) return FALSE;
    const BYTE code = static_cast<BYTE>(rop >> 16);
    // The source handle isn't looked up on this branch, so operations such as PATCOPY or BLACKNESS
    // work with a null source context.
    if (!UsesSource(code)) {
        const Brush* brush = UsesPattern(code) ? target->state.brush.get() : nullptr;
        return PatBltWith(*target, brush, x, y, width, height, rop);
    }
    auto source = FindDC(sourceHandle);
    if (!source) return FALSE;
    // An empty block counts as success, but only after both contexts were found.
    if (width == 0 || height == 0 || sw == 0 || sh == 0) return TRUE;
    // Negative sizes mirror; a block transfer rarely asks for it, so they only
    // move the corner here.
    if (width < 0) x += width, width = -width;
    if (height < 0) y += height, height = -height;
    if (sw < 0) sx += sw, sw = -sw;
    if (sh < 0) sy += sh, sh = -sh;

    // A plain copy between two colour surfaces goes word by word: it is what
    // every double-buffered paint ends with.
    if (code == 0xCC && sw == width && sh == height && !source->Monochrome() && !target->Monochrome() &&
        source->surface != target->surface) {
        // Blocks within one surface are kept out of this path, since an overlapping copy would
        // read pixels it had just written. The sizes must match too, because no sampling is done
        // here.
        Pixels from(source->surface);
        if (from.Valid() && !from.HasAlpha()) {
            Painter painter(*target);
            if (!painter.Ready()) return FALSE;
            const int ox = target->SurfaceX(x), oy = target->SurfaceY(y);
            // Added to a target surface position, dx and dy give the source position. A block read
            // from surface column 0 and written at column 10 has dx = -10.
            const int dx = source->SurfaceX(sx) - ox, dy = source->SurfaceY(sy) - oy;
            painter.ForEachSpan({ox, oy, width, height}, [&](int x0, int x1, int py) {
                const int fromY = py + dy;
                if (fromY < 0 || fromY >= from.Height()) return;
                // Keeps px + dx inside the source row. With dx = -10 and a source 50 wide, px runs
                // from 10 at the lowest to below 60; target pixels beyond that keep their old
                // value.
                const int a = std::max(x0, -dx), b = std::min(x1, from.Width() - dx);
                std::uint32_t* to = painter.Surface().Row(py);
                const std::uint32_t* row = from.Row(fromY);
                // The top byte is set so that the pixel is opaque if the target surface carries
                // alpha; the source's own top byte is undefined in an RGB24 surface.
                for (int px = a; px < b; px++) to[px] = 0xFF000000u | (row[px + dx] & 0xFFFFFFu);
            });
            return TRUE;
        }
    }
    // Must come before the first write below: source and target may share a surface.
    const SourceBlock block = ReadSource(*source, *target, sx, sy, sw, sh, width, height);
    Painter painter(*target);
    if (!painter.Ready()) return FALSE;
    Brush none;
    none.style = BS_NULL;
    const BrushSource pattern(*target, UsesPattern(code) ? *target->state.brush : none);
    const int ox = target->SurfaceX(x), oy = target->SurfaceY(y);
    painter.ForEachSpan({ox, oy, width, height}, [&](int x0, int x1, int py) {
        for (int px = x0; px < x1; px++) {
            // Spans are in surface coordinates and may be clipped, so the index is taken from the
            // block's corner. With width 8 and corner (10, 20), pixel (12, 21) is entry 1 * 8 + 2
            // = 10.
            const size_t i = static_cast<size_t>(py - oy) * width + (px - ox);
            if (!block.present[i]) continue;
            COLORREF p = 0;
            if (!pattern.Empty()) pattern.At(px, py, p);
            const COLORREF d = painter.Surface().Get(px, py);
            // The source colour was already converted in ReadSource, so only the pattern colour
            // goes through Map before the operation; the result is mapped again before it is
            // stored.
            painter.Surface().Set(px, py, painter.Map(Rop3(code, painter.Map(p), block.colors[i], d)));
        }
    });
    return TRUE;
}

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

// A zero width or height gives the shared default bitmap, and that test comes before the depth
// test, so the depth doesn't matter then. With null bits the pixels stay as cairo clears them,
// black.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
    if (width < 0 || height < 0 || planes != 1) return nullptr;
    if (width == 0 || height == 0) return DefaultBitmapHandle();
    if (bitsPerPixel != 1 && bitsPerPixel != 32) return nullptr;
    auto bitmap = NewBitmap(width, height, static_cast<int>(bitsPerPixel));
    if (!bitmap) return nullptr;
    if (bits) {
        Pixels pixels(bitmap->surface);
        const auto* bytes = static_cast<const BYTE*>(bits);
        // Monochrome rows are padded to 16 bits: a width of 17 takes ((17 + 15) / 16) * 2 = 4
        // bytes. Colour rows need no padding.
        const int rowBytes = bitsPerPixel == 1 ? ((width + 15) / 16) * 2 : width * 4;
        for (int y = 0; y < height; y++) {
            const BYTE* row = bytes + static_cast<size_t>(y) * rowBytes;
            for (int x = 0; x < width; x++) {
                if (bitsPerPixel == 1) {
                    // Pixel 10 is in byte 1, shifted down by 7 - 2 = 5.
                    pixels.Set(x, y, (row[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0x000000);
                } else {
                    const BYTE* p = row + x * 4;  // blue, green, red, unused
                    pixels.Set(x, y, RGB(p[2], p[1], p[0]));
                }
            }
        }
    }
    return Add<HBITMAP>(bitmap);
}

HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height) {
    auto dc = FindDC(hdc);
    if (!dc || width < 0 || height < 0) return nullptr;
    if (width == 0 || height == 0) return DefaultBitmapHandle();
    // The depth follows what the context holds at this moment, so selecting a colour bitmap into a
    // memory context first changes the outcome.
    auto bitmap = NewBitmap(width, height, dc->Monochrome() ? 1 : 32);
    return bitmap ? Add<HBITMAP>(bitmap) : nullptr;
}

// Passing one size for both blocks makes the sampling one to one and lets a plain copy take the
// word path in Blit.
BOOL BitBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
            DWORD rop) {
    return Blit(target, x, y, width, height, source, sourceX, sourceY, width, height, rop);
}

BOOL StretchBlt(HDC target, int x, int y, int width, int height, HDC source, int sourceX,
                int sourceY, int sourceWidth, int sourceHeight, DWORD rop) {
    return Blit(target, x, y, width, height, source, sourceX, sourceY, sourceWidth, sourceHeight,
                rop);
}
