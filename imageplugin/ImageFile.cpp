/*
 * Moves pixels between image files and the two bitmap types, reading through gdk-pixbuf and
 * writing through libpng. Both SavePng overloads flatten their image into a byte buffer and pass
 * it to WriteFile, which owns the file handle and calls WritePng for the libpng work. Failures
 * come back as false, and a failed write removes its output file.
 */
#include "imageplugin/ImageFile.h"

#include <gdk-pixbuf/gdk-pixbuf.h>
#include <png.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace glintwork {

// The result is built in a local bitmap and moved at the end, so out keeps its old content on
// failure.
bool LoadImageFile(const std::string& fileName, Bitmap& out) {
    if (fileName.empty()) return false;
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file(fileName.c_str(), &error);
    if (!pixbuf) {
        if (error) g_error_free(error);
        return false;
    }
    // Releases the pixbuf on each later return and also if allocating the bitmap throws. The data
    // pointer below belongs to the pixbuf and must not be used after that.
    std::unique_ptr<GdkPixbuf, void (*)(void*)> owner(pixbuf, g_object_unref);
    if (gdk_pixbuf_get_bits_per_sample(pixbuf) != 8 ||
        gdk_pixbuf_get_colorspace(pixbuf) != GDK_COLORSPACE_RGB)
        return false;
    int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guint8* data = gdk_pixbuf_read_pixels(pixbuf);
    // The channel count is checked so that p[3], or p[2] without alpha, stays inside the pixel.
    if (width <= 0 || height <= 0 || channels < (alpha ? 4 : 3)) return false;
    Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y) {
        // Rows may be padded, so the start of a row comes from the stride, not from width times
        // channels.
        const guint8* p = data + static_cast<size_t>(y) * stride;
        for (int x = 0; x < width; ++x, p += channels)
            bitmap.SetPixel(x, y, MakeArgb(alpha ? p[3] : 255, p[0], p[1], p[2]));
    }
    out = std::move(bitmap);
    return true;
}

namespace {

// Borrowed pointers: the arrays must live until WritePng returns. An alphaCount of 0 leaves the
// tRNS chunk out.
struct PngPalette {
    const png_color* colors = nullptr;
    int count = 0;
    const png_byte* alphas = nullptr;
    int alphaCount = 0;
};

// Plain C-style writer: libpng reports errors by longjmp, so nothing here has
// a destructor.
bool WritePng(FILE* file, int width, int height, int colorType, png_bytep* rows,
              const PngPalette& palette) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    // Errors in the libpng calls below jump back here with a nonzero value, so this must come
    // before them. The two pointers do not change after this point and can still be used for
    // clean-up.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_PLTE(png, info, palette.colors, palette.count);
        if (palette.alphaCount > 0)
            png_set_tRNS(png, info, palette.alphas, palette.alphaCount, nullptr);
    }
    // The header and palette must be set before this call, which writes them out ahead of the
    // rows.
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The buffer must hold at least height * stride bytes; the row pointers refer straight into it and
// nothing is copied.
bool WriteFile(const std::string& fileName, int width, int height, int colorType,
               std::vector<png_byte>& data, size_t stride, const PngPalette& palette) {
    if (fileName.empty() || width <= 0 || height <= 0) return false;
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = data.data() + y * stride;
    FILE* file = std::fopen(fileName.c_str(), "wb");
    if (!file) return false;
    bool ok = WritePng(file, width, height, colorType, rows.data(), palette);
    // The close stands first so that it also runs after a failed write. It flushes buffered data,
    // so a full disk may show up only here.
    ok = std::fclose(file) == 0 && ok;
    if (!ok) std::remove(fileName.c_str());  // no half-written image left behind
    return ok;
}

}  // namespace

bool SavePng(const std::string& fileName, const Bitmap& image) {
    std::vector<png_byte> data;
    data.reserve(image.Pixels().size() * 4);
    // Written channel by channel because PNG wants the bytes in the order red, green, blue, alpha,
    // whatever the machine's byte order.
    for (Argb c : image.Pixels()) {
        data.push_back(static_cast<png_byte>(RedOf(c)));
        data.push_back(static_cast<png_byte>(GreenOf(c)));
        data.push_back(static_cast<png_byte>(BlueOf(c)));
        data.push_back(static_cast<png_byte>(AlphaOf(c)));
    }
    return WriteFile(fileName, image.Width(), image.Height(), PNG_COLOR_TYPE_RGB_ALPHA, data,
                     static_cast<size_t>(image.Width()) * 4, PngPalette{});
}

// The caller must supply width * height indices. The palette and index checks come before the file
// is opened, so a rejected image leaves an existing file alone.
bool SavePng(const std::string& fileName, const IndexedBitmap& image) {
    if (image.palette.empty() || image.palette.size() > 256) return false;
    std::vector<png_color> colors;
    std::vector<png_byte> alphas;
    int alphaCount = 0;
    for (Argb c : image.palette) {
        colors.push_back(png_color{static_cast<png_byte>(RedOf(c)), static_cast<png_byte>(GreenOf(c)),
                                   static_cast<png_byte>(BlueOf(c))});
        alphas.push_back(static_cast<png_byte>(AlphaOf(c)));
        // Ends up one past the last entry that is not opaque, since PNG treats palette entries
        // beyond the tRNS chunk as opaque. Alphas 255, 0, 255, 128, 255 give 4.
        if (AlphaOf(c) != 255) alphaCount = static_cast<int>(alphas.size());
    }
    for (uint8_t index : image.indices)
        if (index >= image.palette.size()) return false;
    std::vector<png_byte> data(image.indices.begin(), image.indices.end());
    PngPalette palette{colors.data(), static_cast<int>(colors.size()), alphas.data(), alphaCount};
    return WriteFile(fileName, image.width, image.height, PNG_COLOR_TYPE_PALETTE, data,
                     static_cast<size_t>(image.width), palette);
}

}  // namespace glintwork
