/*
 * Decodes image bytes held in memory with gdk-pixbuf and copies the pixels into a new cairo
 * surface, which the caller must destroy. Empty or undecodable input and a failed surface all give
 * null.
 */
#include "platform/htmlayout/Images.h"

#include <gdk-pixbuf/gdk-pixbuf.h>

namespace htmlayout {

cairo_surface_t* DecodeImage(const std::string& bytes) {
    if (bytes.empty()) return nullptr;
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* pixbuf = nullptr;
    if (gdk_pixbuf_loader_write(loader, reinterpret_cast<const guchar*>(bytes.data()), bytes.size(), nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr)) {
        pixbuf = gdk_pixbuf_loader_get_pixbuf(loader);
        // The loader owns the pixbuf, so a reference of our own is needed to keep it past the
        // unref of the loader below.
        if (pixbuf) g_object_ref(pixbuf);
    } else {
        gdk_pixbuf_loader_close(loader, nullptr);
    }
    g_object_unref(loader);
    if (!pixbuf) return nullptr;

    const int width = gdk_pixbuf_get_width(pixbuf), height = gdk_pixbuf_get_height(pixbuf);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
    const bool alpha = gdk_pixbuf_get_has_alpha(pixbuf);
    const guchar* in = gdk_pixbuf_read_pixels(pixbuf);
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        g_object_unref(pixbuf);
        return nullptr;
    }
    // Cairo requires a flush before its pixels are written directly and mark_dirty afterwards, so
    // that it sees the change.
    cairo_surface_flush(surface);
    unsigned char* out = cairo_image_surface_get_data(surface);
    const int outStride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; y++) {
        // Rows may be padded, so each side steps by its own stride, not by width times pixel size.
        const guchar* src = in + y * stride;
        auto* dst = reinterpret_cast<uint32_t*>(out + y * outStride);
        for (int x = 0; x < width; x++, src += channels) {
            // Without alpha there may be no fourth byte to read, so the pixel counts as opaque.
            // Red 200 at alpha 128 is stored as 200*128/255 = 100.
            const uint32_t a = alpha ? src[3] : 255;
            // cairo keeps colours premultiplied by alpha.
            const uint32_t r = src[0] * a / 255, g = src[1] * a / 255, b = src[2] * a / 255;
            dst[x] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(surface);
    g_object_unref(pixbuf);
    return surface;
}

}  // namespace htmlayout
