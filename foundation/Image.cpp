/*
 * Keeps a picture in a cairo image surface and builds its drawing operations on one routine,
 * Paint. Resizing, cropping, converting and assigning draw into a fresh bitmap and put it in place
 * only once that has worked, so a failure leaves the old picture intact; Draw and DrawPart blend
 * straight into the existing bitmap. An image may have no bitmap, so methods that need pixels test
 * for that first. The helpers report failure as null or false, and the methods turn it into an
 * exception.
 */
#include "foundation/Image.h"

#include "foundation/ImageSurface.h"
#include "platform/win32/gdi/DC.h"
#include "platform/win32/gdi/DeviceContext.h"

#include <algorithm>
#include <cstdint>

namespace gfx {
namespace detail {

bool IsDrawableFormat(int pixelFormat) {
    switch (pixelFormat) {
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
        return true;
    // Palette formats end up here, so no new bitmap can be made with one; they serve only as a tag
    // until ConvertIndexedToArgb has run.
    default:
        return false;
    }
}

// Only the two flag bits matter; the surface takes 32 bits per pixel whatever depth the format
// names. PixelFormat24bppRGB (0x00021808) has neither flag and gives RGB24, while
// PixelFormat16bppARGB1555 (0x00061007) has the alpha flag and gives ARGB32.
cairo_format_t CairoFormat(int pixelFormat) {
    // Palette images keep their transparency until they are converted.
    return (pixelFormat & (PixelFormatAlpha | PixelFormatIndexed)) ? CAIRO_FORMAT_ARGB32
                                                                   : CAIRO_FORMAT_RGB24;
}

cairo_surface_t* NewSurface(int width, int height, cairo_format_t format) {
    if (width <= 0 || height <= 0)
        return nullptr;
    cairo_surface_t* surface = cairo_image_surface_create(format, width, height);
    // cairo answers a failed creation with an error surface, not with null, so the status must be
    // asked. Callers then need to test for null only.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

bool Paint(cairo_surface_t* target, cairo_surface_t* source, double x, double y, double w,
           double h, double sx, double sy, double sw, double sh, cairo_filter_t filter, bool pad) {
    if (w <= 0 || h <= 0 || sw <= 0 || sh <= 0)
        return true;  // an empty rectangle draws nothing
    cairo_surface_t* from = source;
    if (source == target) {  // drawing an image onto itself reads a snapshot
        // The snapshot is a different surface, so the nested call skips this branch and the
        // recursion ends after one level.
        from = NewSurface(cairo_image_surface_get_width(source),
                          cairo_image_surface_get_height(source),
                          cairo_image_surface_get_format(source));
        if (!from || !Paint(from, source, 0, 0, cairo_image_surface_get_width(source),
                            cairo_image_surface_get_height(source), 0, 0,
                            cairo_image_surface_get_width(source),
                            cairo_image_surface_get_height(source), CAIRO_FILTER_NEAREST, false)) {
            if (from)
                cairo_surface_destroy(from);
            return false;
        }
    }
    cairo_t* cr = cairo_create(target);
    // The clip is set before the transform, in target coordinates, so nothing outside the
    // rectangle is painted even when the padded source reaches beyond it.
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Together these steps put source point (sx, sy) on (x, y). With x 5, w 20, sx 2 and sw 10 the
    // scale is 2, so source column 4 starts at 5 + (4 - 2) * 2 = 9.
    cairo_translate(cr, x, y);
    cairo_scale(cr, w / sw, h / sh);
    cairo_set_source_surface(cr, from, -sx, -sy);
    cairo_pattern_t* pattern = cairo_get_source(cr);
    cairo_pattern_set_filter(pattern, filter);
    cairo_pattern_set_extend(pattern, pad ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_paint(cr);
    // A cairo context keeps its first error, so this one check covers all the calls above; it has
    // to come before the context is destroyed.
    bool ok = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_flush(target);
    if (from != source)
        cairo_surface_destroy(from);
    return ok;
}

}  // namespace detail

using namespace detail;

namespace {

Image::Exception InternalError() { return Image::Exception("internal error"); }

cairo_surface_t* SurfaceOf(int width, int height, int pixelFormat) {
    cairo_surface_t* surface = NewSurface(width, height, CairoFormat(pixelFormat));
    if (!surface)
        throw InternalError();
    return surface;
}

// Owns a surface until it is handed to an image.
struct SurfaceGuard {
    cairo_surface_t* surface;
    ~SurfaceGuard() {
        if (surface)
            cairo_surface_destroy(surface);
    }
    // Leaves null behind, so the destructor does not free a surface that now belongs to the
    // caller.
    cairo_surface_t* Release() {
        cairo_surface_t* s = surface;
        surface = nullptr;
        return s;
    }
};

}  // namespace

Image::Image(int width, int height, int pixelFormat) {
    if (!IsDrawableFormat(pixelFormat))
        throw InternalError();
    Replace(SurfaceOf(width, height, pixelFormat), pixelFormat);
}

// Draws the other picture over a zero-filled bitmap, which reproduces it, then takes that bitmap
// over. An open device context is not shared: dc_ stays null here, so each image closes only its
// own.
Image::Image(const Image& other) {
    other.Checked();
    Image copy(other.GetWidth(), other.GetHeight(), other.pixelFormat_);
    DrawAt(other, copy);
    std::swap(bitmap_, copy.bitmap_);
    std::swap(pixelFormat_, copy.pixelFormat_);
}

Image& Image::operator=(const Image& other) {
    if (this != &other) {
        // The copy is made before anything changes, so a failure leaves this image as it was. The
        // old bitmap goes away with the temporary.
        Image copy(other);
        std::swap(bitmap_, copy.bitmap_);
        std::swap(pixelFormat_, copy.pixelFormat_);
    }
    return *this;
}

Image::~Image() {
    // The context draws into the bitmap, so it is closed before the surface is released. With none
    // open dc_ is null and the call returns at once.
    ReleaseDC(dc_);
    if (bitmap_)
        cairo_surface_destroy(bitmap_);
}

HDC Image::GetDC() {
    if (!dc_ && bitmap_)
        dc_ = platform::win32::gdi::CreateSurfaceDC(bitmap_);
    return dc_;
}

void Image::ReleaseDC(HDC dc) {
    if (!dc || dc != dc_)
        return;
    DeleteDC(dc_);
    dc_ = nullptr;
}

void Image::Checked() const {
    if (!bitmap_)
        throw InternalError();
}

// Takes ownership of the surface and releases the previous one. A null surface also zeroes the
// format, so both members agree that the image is empty.
void Image::Replace(cairo_surface_t* surface, int pixelFormat) {
    if (bitmap_)
        cairo_surface_destroy(bitmap_);
    bitmap_ = surface;
    pixelFormat_ = surface ? pixelFormat : 0;
}

void Image::Draw(const Image& source, int x, int y, int width, int height, bool smooth) {
    Checked();
    source.Checked();
    // A width or height of zero or less is no error: Paint draws nothing and reports success.
    if (!Paint(bitmap_, source.bitmap_, x, y, width, height, 0, 0, source.GetWidth(),
               source.GetHeight(), smooth ? CAIRO_FILTER_BEST : CAIRO_FILTER_NEAREST, true))
        throw InternalError();
}

void Image::DrawPart(const Image& source, int x, int y, int sourceX, int sourceY,
                     int sourceWidth, int sourceHeight) {
    Checked();
    source.Checked();
    // Both rectangles have the same size, so pixels go across one to one. Where the rectangle
    // reaches beyond the source, the target keeps what it had.
    if (!Paint(bitmap_, source.bitmap_, x, y, sourceWidth, sourceHeight, sourceX, sourceY,
               sourceWidth, sourceHeight, CAIRO_FILTER_NEAREST, false))
        throw InternalError();
}

void Image::DrawAt(const Image& source, Image& target) {
    target.DrawPart(source, 0, 0, 0, 0, source.GetWidth(), source.GetHeight());
}

void Image::Resize(int width, int height, int flags) {
    const int oldWidth = GetWidth();
    const int oldHeight = GetHeight();
    // The sizes are 0 without a bitmap, so this also does the work of Checked.
    if (oldWidth <= 0 || oldHeight <= 0)
        throw InternalError();
    if (width <= 0 || height <= 0)
        throw Exception("invalid resize");
    // The given size becomes a box to fit into, and the side that would overshoot is reduced. A
    // 400x100 image asked for 100x100 has a = 4 and b = 1, so the height becomes 100 / 4 = 25.
    if (flags & ResizeKeepAspect) {
        const double a = static_cast<double>(oldWidth) / oldHeight;
        const double b = static_cast<double>(width) / height;
        if (a > b)
            height = static_cast<int>(width / a);
        else
            width = static_cast<int>(height * a);
        // A very wide or tall image still keeps one row or column.
        width = std::max(width, 1);
        // A 1000x1 image fitted into 10x10 gets height 10 / 1000, cut to 0, which the constructor
        // would refuse.
        height = std::max(height, 1);
    }
    Image resized(width, height, pixelFormat_);
    resized.Draw(*this, 0, 0, width, height, (flags & ResizeSmooth) != 0);
    // The format stays the same, so only the bitmap changes hands; the temporary frees the old
    // one.
    std::swap(bitmap_, resized.bitmap_);
}

void Image::Crop(int x, int y, int width, int height) {
    Checked();
    // The part of the rectangle that lies on the image.
    const std::int64_t left = std::max<std::int64_t>(x, 0);
    const std::int64_t top = std::max<std::int64_t>(y, 0);
    // The sums are made in 64 bits because x + width can exceed an int. On an image 10 wide, x -5
    // with width 20 gives left 0 and right min(15, 10) = 10, so 10 columns remain.
    const std::int64_t right = std::min<std::int64_t>(std::int64_t(x) + width, GetWidth());
    const std::int64_t bottom = std::min<std::int64_t>(std::int64_t(y) + height, GetHeight());
    if (right <= left || bottom <= top)
        throw InternalError();
    const int w = static_cast<int>(right - left);
    const int h = static_cast<int>(bottom - top);
    Image cropped(w, h, pixelFormat_);
    cropped.DrawPart(*this, 0, 0, static_cast<int>(left), static_cast<int>(top), w, h);
    std::swap(bitmap_, cropped.bitmap_);
}

void Image::ConvertIndexedToArgb() {
    Checked();
    if (!(pixelFormat_ & PixelFormatIndexed))
        return;
    // The guard frees the new surface if the painting fails and throws; Release passes it on only
    // after success.
    SurfaceGuard argb{SurfaceOf(GetWidth(), GetHeight(), PixelFormat32bppARGB)};
    if (!Paint(argb.surface, bitmap_, 0, 0, GetWidth(), GetHeight(), 0, 0, GetWidth(),
               GetHeight(), CAIRO_FILTER_NEAREST, false))
        throw InternalError();
    Replace(argb.Release(), PixelFormat32bppARGB);
}

int Image::GetWidth() const { return bitmap_ ? cairo_image_surface_get_width(bitmap_) : 0; }

int Image::GetHeight() const { return bitmap_ ? cairo_image_surface_get_height(bitmap_) : 0; }

int Image::GetPixelFormat() const { return pixelFormat_; }

std::uint32_t Image::GetPixel(int x, int y) const {
    Checked();
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        throw InternalError();
    // cairo may still hold pending drawing, which must reach memory before the pixels are read
    // directly.
    cairo_surface_flush(bitmap_);
    const unsigned char* row =
        cairo_image_surface_get_data(bitmap_) + y * cairo_image_surface_get_stride(bitmap_);
    const std::uint32_t p = reinterpret_cast<const std::uint32_t*>(row)[x];
    // The top byte of an RGB24 pixel is undefined in cairo, so it is replaced with full opacity.
    if (cairo_image_surface_get_format(bitmap_) != CAIRO_FORMAT_ARGB32)
        return 0xFF000000u | (p & 0xFFFFFFu);
    return Unpremultiply(p);
}

}  // namespace gfx
