#pragma once
// An in-memory bitmap that loads, draws, resizes, crops and encodes images.
// Pixels live in a cairo image surface (premultiplied alpha); Load, Save and
// GetPixel speak straight alpha, as the encoded formats do.
#include "foundation/Exception.h"
#include "platform/win32/Types.h"

#include <cstddef>
#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace gfx {

// Pixel formats, by their published GDI+ numbers.
enum PixelFormat : int {
    PixelFormatIndexed = 0x00010000,  // flag: palette-based
    PixelFormatAlpha = 0x00040000,    // flag: has an alpha channel
    PixelFormat1bppIndexed = 0x00030101,
    PixelFormat4bppIndexed = 0x00030402,
    PixelFormat8bppIndexed = 0x00030803,
    PixelFormat16bppRGB555 = 0x00021005,
    PixelFormat16bppRGB565 = 0x00021006,
    PixelFormat16bppARGB1555 = 0x00061007,
    PixelFormat24bppRGB = 0x00021808,
    PixelFormat32bppRGB = 0x00022009,
    PixelFormat32bppARGB = 0x0026200A,
    PixelFormat32bppPARGB = 0x000E200B,
    PixelFormat48bppRGB = 0x0010300C,
    PixelFormat64bppARGB = 0x0034400D,
    PixelFormat64bppPARGB = 0x001C400E,
};

class Image {
public:
    LINTARO_EXCEPTION_KEEPING_CAUSE("Image");

    // Resize flags.
    enum { ResizeSmooth = 1, ResizeKeepAspect = 2 };

    // Names the image saver that FindEncoder picked for a MIME type.
    struct Encoder {
        std::string saver;
        bool operator==(const Encoder& other) const { return saver == other.saver; }
    };

    // A new transparent black (or, without alpha, black) bitmap.
    Image(int width, int height, int pixelFormat);
    Image(const Image& other);
    Image& operator=(const Image& other);
    ~Image();

    void Draw(const Image& source, int x, int y, int width, int height, bool smooth);
    void DrawPart(const Image& source, int x, int y, int sourceX, int sourceY, int sourceWidth,
                  int sourceHeight);
    static void DrawAt(const Image& source, Image& target);

    void Resize(int width, int height, int flags);
    void Crop(int x, int y, int width, int height);

    // Bytes that do not decode leave the image without a bitmap; the next
    // operation on it then fails.
    void Load(const void* bytes, std::size_t length);
    void Load(const std::string& bytes);
    void ConvertIndexedToArgb();

    void Save(std::string& out, const std::string& mimeType) const;
    static Encoder FindEncoder(const std::string& mimeType);

    // 0 when the image has no bitmap.
    int GetWidth() const;
    int GetHeight() const;
    int GetPixelFormat() const;
    // 0xAARRGGBB with straight alpha.
    std::uint32_t GetPixel(int x, int y) const;

    // A device context drawing into the bitmap, open until ReleaseDC (a second
    // call answers the same one); null when the image has no bitmap. Windows
    // drawing calls paint opaque pixels.
    HDC GetDC();
    // Closes the context GetDC opened; another handle is ignored.
    void ReleaseDC(HDC dc);

private:
    void Checked() const;
    void Replace(cairo_surface_t* surface, int pixelFormat);

    cairo_surface_t* bitmap_ = nullptr;
    int pixelFormat_ = 0;
    HDC dc_ = nullptr;  // the drawing surface GetDC opened
};

}  // namespace gfx
