// Decoding and encoding through gdk-pixbuf; the pixels cross between its straight
// alpha and cairo's premultiplied surfaces here.
#include "foundation/Image.h"

#include "foundation/ImageSurface.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <cstring>
#include <memory>
#include <vector>

namespace gfx {

using namespace detail;

namespace {

Image::Exception InternalError() { return Image::Exception("internal error"); }

// unique_ptr does not call its deleter for null, so an empty PixbufPtr needs no test here.
struct PixbufUnref {
    void operator()(GdkPixbuf* p) const { g_object_unref(p); }
};
using PixbufPtr = std::unique_ptr<GdkPixbuf, PixbufUnref>;

// cairo's largest image side.
const png_uint_32 kMaxSide = 32767;
// A picture with more pixels is refused before its pixels are reserved: a few
// bytes of header can claim gigabytes.
const unsigned long long kMaxPixels = 1ULL << 26;

// The product is taken in 64 bits, so large sides do not wrap. Exactly 2^26 pixels still pass:
// 8192x8192 is accepted, 8192x8193 is refused.
bool TooLarge(unsigned long long width, unsigned long long height) { return width * height > kMaxPixels; }

// The length of the magic is passed separately because some of them contain zero bytes. Testing
// the data length first keeps memcmp inside the data, and also covers a null pointer with length
// 0.
bool StartsWith(const unsigned char* data, std::size_t length, const char* magic,
                std::size_t magicLength) {
    return length >= magicLength && std::memcmp(data, magic, magicLength) == 0;
}

// The decoders offered: the usual raster formats, told apart by their first bytes.
// Other gdk-pixbuf loaders (vector and X formats) are not offered.
const char* LoaderFor(const unsigned char* data, std::size_t length) {
    if (StartsWith(data, length, "\x89PNG\r\n\x1a\n", 8))
        return "png";
    if (StartsWith(data, length, "\xFF\xD8\xFF", 3))
        return "jpeg";
    if (StartsWith(data, length, "GIF87a", 6) || StartsWith(data, length, "GIF89a", 6))
        return "gif";
    if (StartsWith(data, length, "BM", 2))
        return "bmp";
    if (StartsWith(data, length, "II*\0", 4) || StartsWith(data, length, "MM\0*", 4))
        return "tiff";
    if (StartsWith(data, length, "\0\0\1\0", 4))
        return "ico";
    // Empty, too short or unknown data ends here, and Load then leaves the image without a bitmap.
    return nullptr;
}

// Reads the header directly, since the decoded pixbuf no longer tells whether the file had a
// palette. The 30 bytes cover the later of the two places for the bit count, offsets 28 and 29. A
// count of 8 means a palette, 24 does not, and 0 is not taken as one.
bool BmpHasPalette(const unsigned char* data, std::size_t length) {
    if (length < 30)
        return false;
    const unsigned headerSize = data[14] | data[15] << 8 | data[16] << 16 | unsigned(data[17]) << 24;
    const std::size_t at = headerSize == 12 ? 24 : 28;  // bit count of the old or new header
    const unsigned bits = data[at] | data[at + 1] << 8;
    return bits != 0 && bits <= 8;
}

// A null pixbuf means that decoding failed; palette matters only when there is one.
struct Decoded {
    PixbufPtr pixbuf;
    bool palette = false;
};

// PNG goes through libpng, which refuses a cut or damaged file where the
// gdk-pixbuf loader would hand back a partly decoded picture.
Decoded DecodePng(const unsigned char* data, std::size_t length) {
    Decoded result;
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, data, length))
        return result;
    // After the header is read, format describes the file. Both flags must be taken before the
    // next assignment replaces it with the layout wanted for the output, in which libpng expands
    // palette and grey pictures to 8-bit RGB or RGBA.
    const bool alpha = (png.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    result.palette = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    png.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    // The side limit comes first, so the casts to int below cannot overflow. A refused size and a
    // failed allocation both give null and share one way out.
    GdkPixbuf* pixbuf = png.width <= kMaxSide && png.height <= kMaxSide && !TooLarge(png.width, png.height)
                            ? gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, int(png.width), int(png.height))
                            : nullptr;
    if (!pixbuf) {
        // Reading was begun but will not be finished, so the state libpng holds has to be freed
        // here.
        png_image_free(&png);
        return result;
    }
    result.pixbuf.reset(pixbuf);
    // The row stride is passed on because gdk-pixbuf may pad its rows. On failure the partly
    // filled pixbuf is dropped.
    if (!png_image_finish_read(&png, nullptr, gdk_pixbuf_get_pixels(pixbuf),
                               gdk_pixbuf_get_rowstride(pixbuf), nullptr))
        result.pixbuf.reset();  // finish_read frees the png state itself
    return result;
}

Decoded DecodeWithLoader(const char* loaderName, const unsigned char* data, std::size_t length) {
    Decoded result;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new_with_type(loaderName, nullptr);
    if (!loader)
        return result;
    // The size is known before the decoder reserves the pixels; a zero size
    // makes it stop there.
    bool tooLarge = false;
    // The handler gets the address of tooLarge as its user data, so the flag must outlive the
    // loader's last signal; both the write and the close happen within this function.
    g_signal_connect(loader, "size-prepared", G_CALLBACK(+[](GdkPixbufLoader* self, int width, int height,
                                                               gpointer flag) {
                         if (width > 0 && height > 0 && !TooLarge(width, height)) return;
                         *static_cast<bool*>(flag) = true;
                         gdk_pixbuf_loader_set_size(self, 0, 0);
                     }),
                     &tooLarge);
    bool ok = gdk_pixbuf_loader_write(loader, data, length, nullptr);
    // The close stands first in the expression so that it runs even after a failed write;
    // gdk-pixbuf wants a loader closed before its last reference goes. It can also fail itself
    // when the data ends too early.
    ok = gdk_pixbuf_loader_close(loader, nullptr) && ok && !tooLarge;
    GdkPixbuf* pixbuf = ok ? gdk_pixbuf_loader_get_pixbuf(loader) : nullptr;
    // SurfaceFromPixbuf walks the pixels as 8-bit RGB or RGBA, so any other layout counts as not
    // decoded. The loader owns the pixbuf it returns, hence the extra reference taken before the
    // loader is released.
    if (pixbuf && gdk_pixbuf_get_colorspace(pixbuf) == GDK_COLORSPACE_RGB &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 &&
        gdk_pixbuf_get_n_channels(pixbuf) == (gdk_pixbuf_get_has_alpha(pixbuf) ? 4 : 3))
        result.pixbuf.reset(GDK_PIXBUF(g_object_ref(pixbuf)));
    g_object_unref(loader);
    const std::string name = loaderName;
    // A GIF is palette-based by definition, a BMP only at low bit counts. Pictures from the other
    // loaders are never marked as palette here.
    result.palette = name == "gif" || (name == "bmp" && BmpHasPalette(data, length));
    return result;
}

// Copies into a new surface that the caller owns, or returns null when cairo cannot make one.
// Transparency in the pixbuf decides the surface format, not the palette mark.
cairo_surface_t* SurfaceFromPixbuf(GdkPixbuf* pixbuf) {
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const int width = gdk_pixbuf_get_width(pixbuf);
    const int height = gdk_pixbuf_get_height(pixbuf);
    cairo_surface_t* surface =
        NewSurface(width, height, alpha ? CAIRO_FORMAT_ARGB32 : CAIRO_FORMAT_RGB24);
    if (!surface)
        return nullptr;
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int inStride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* in = gdk_pixbuf_read_pixels(pixbuf);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const guchar* src = in + std::size_t(y) * inStride;
        std::uint32_t* dst = reinterpret_cast<std::uint32_t*>(out + std::size_t(y) * outStride);
        for (int x = 0; x < width; ++x, src += channels) {
            // The bytes R, G, B, A are packed into one integer, as cairo stores pixels in native
            // byte order. The bytes 255, 0, 0, 128 give 0x80FF0000, and premultiplying makes the
            // red (255 * 128 + 127) / 255 = 128, so 0x80800000 is stored.
            const std::uint32_t p = (alpha ? std::uint32_t(src[3]) << 24 : 0xFF000000u) |
                                    std::uint32_t(src[0]) << 16 | std::uint32_t(src[1]) << 8 | src[2];
            dst[x] = alpha ? Premultiply(p) : p;
        }
    }
    // cairo has to be told that the pixels were written behind its back.
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The reverse of SurfaceFromPixbuf, used for saving. An RGB24 surface gives three channels and its
// unused top byte is ignored.
PixbufPtr PixbufFromSurface(cairo_surface_t* surface) {
    const bool alpha = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_ARGB32;
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    PixbufPtr pixbuf(gdk_pixbuf_new(GDK_COLORSPACE_RGB, alpha, 8, width, height));
    if (!pixbuf)
        return nullptr;
    cairo_surface_flush(surface);
    const int channels = alpha ? 4 : 3;
    const int outStride = gdk_pixbuf_get_rowstride(pixbuf.get());
    guchar* out = gdk_pixbuf_get_pixels(pixbuf.get());
    const unsigned char* in = cairo_image_surface_get_data(surface);
    const int inStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        const std::uint32_t* src =
            reinterpret_cast<const std::uint32_t*>(in + std::size_t(y) * inStride);
        guchar* dst = out + std::size_t(y) * outStride;
        for (int x = 0; x < width; ++x, dst += channels) {
            // A fully transparent pixel comes out as 0, since its colour cannot be recovered from
            // premultiplied values. 0x80800000 gives red (128 * 255 + 64) / 128 = 255.
            const std::uint32_t p = alpha ? Unpremultiply(src[x]) : src[x];
            dst[0] = (p >> 16) & 0xFF;
            dst[1] = (p >> 8) & 0xFF;
            dst[2] = p & 0xFF;
            if (alpha)
                dst[3] = p >> 24;
        }
    }
    return pixbuf;
}

// The savers offered, in the order they are searched, with the one MIME type each answers to.
struct EncoderEntry {
    const char* mimeType;
    const char* saver;
};
const EncoderEntry kEncoders[] = {
    {"image/bmp", "bmp"}, {"image/jpeg", "jpeg"}, {"image/tiff", "tiff"}, {"image/png", "png"}};

// Asks gdk-pixbuf at each call. The name is a copy to be freed in every round, while the formats
// belong to the library, so only the list itself is freed.
bool SaverInstalled(const char* saver) {
    GSList* formats = gdk_pixbuf_get_formats();
    bool found = false;
    for (GSList* f = formats; f && !found; f = f->next) {
        auto* format = static_cast<GdkPixbufFormat*>(f->data);
        gchar* name = gdk_pixbuf_format_get_name(format);
        found = gdk_pixbuf_format_is_writable(format) && std::strcmp(name, saver) == 0;
        g_free(name);
    }
    g_slist_free(formats);
    return found;
}

}  // namespace

void Image::Load(const void* bytes, std::size_t length) {
    // Checked before the old picture is dropped, so this failure leaves the image unchanged.
    if (!bytes && length > 0)
        throw InternalError();
    const auto* data = static_cast<const unsigned char*>(bytes);
    // From here on the old picture is gone, and each early return below leaves the image empty.
    Replace(nullptr, 0);
    const char* loader = LoaderFor(data, length);
    if (!loader)
        return;
    const Decoded decoded = std::strcmp(loader, "png") == 0 ? DecodePng(data, length)
                                                            : DecodeWithLoader(loader, data, length);
    if (!decoded.pixbuf)
        return;
    cairo_surface_t* surface = SurfaceFromPixbuf(decoded.pixbuf.get());
    if (!surface)
        return;
    const bool alpha = gdk_pixbuf_get_has_alpha(decoded.pixbuf.get());
    // The palette tag is short-lived: the call below sees it and repaints the picture as 32-bit
    // ARGB, so even an opaque GIF ends up with an alpha channel. For other pictures that call does
    // nothing.
    Replace(surface, decoded.palette ? PixelFormat8bppIndexed
                                     : alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB);
    ConvertIndexedToArgb();
}

void Image::Load(const std::string& bytes) { Load(bytes.data(), bytes.size()); }

Image::Encoder Image::FindEncoder(const std::string& mimeType) {
    bool any = false;
    for (const EncoderEntry& entry : kEncoders) {
        if (!SaverInstalled(entry.saver))
            continue;
        any = true;
        // The comparison is exact, including case, so "image/jpg" or "IMAGE/PNG" finds nothing.
        if (mimeType == entry.mimeType)
            return Encoder{entry.saver};
    }
    // Separates a gdk-pixbuf with none of these savers from a MIME type that none of the installed
    // ones answers to.
    if (!any)
        throw InternalError();
    throw Exception("no apropriate encoder found");
}

void Image::Save(std::string& out, const std::string& mimeType) const {
    // Runs before the bitmap check, so an unsupported MIME type is reported even for an empty
    // image.
    const Encoder encoder = FindEncoder(mimeType);
    Checked();
    PixbufPtr pixbuf = PixbufFromSurface(bitmap_);
    if (!pixbuf)
        throw InternalError();
    gchar* buffer = nullptr;
    gsize size = 0;
    if (!gdk_pixbuf_save_to_buffer(pixbuf.get(), &buffer, &size, encoder.saver.c_str(), nullptr,
                                   nullptr))
        throw InternalError();
    // The buffer belongs to this function and must be freed on both ways out. Running out of
    // memory while copying is reported as the same exception as other failures; out is not touched
    // before this point.
    try {
        out.assign(buffer, size);
    } catch (...) {
        g_free(buffer);
        throw InternalError();
    }
    g_free(buffer);
}

}  // namespace gfx
