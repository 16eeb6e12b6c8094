#pragma once
// The plug-in's own pixel store: 32-bit ARGB with straight (not premultiplied)
// alpha, and the 8-bit indexed form that palette PNGs are written from.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace glintwork {

using Argb = uint32_t;  // 0xAARRGGBB

inline int AlphaOf(Argb c) { return static_cast<int>(c >> 24); }
inline int RedOf(Argb c) { return static_cast<int>((c >> 16) & 0xFF); }
inline int GreenOf(Argb c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(Argb c) { return static_cast<int>(c & 0xFF); }
inline Argb MakeArgb(int a, int r, int g, int b) {
    return (static_cast<Argb>(a) << 24) | (static_cast<Argb>(r) << 16) |
           (static_cast<Argb>(g) << 8) | static_cast<Argb>(b);
}
inline bool SameRgb(Argb a, Argb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Colours crossing the plug-in boundary are 0x00BBGGRR.
inline Argb ArgbFromColorRef(uint32_t colorRef, int alpha = 255) {
    return MakeArgb(alpha, colorRef & 0xFF, (colorRef >> 8) & 0xFF, (colorRef >> 16) & 0xFF);
}
inline uint32_t ColorRefFromArgb(Argb c) {
    return static_cast<uint32_t>(RedOf(c)) | (static_cast<uint32_t>(GreenOf(c)) << 8) |
           (static_cast<uint32_t>(BlueOf(c)) << 16);
}

// Source-over blending of one straight-alpha colour onto another.
Argb BlendOver(Argb destination, Argb source);

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height, Argb fill = 0);

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Empty() const { return width_ <= 0 || height_ <= 0; }
    Argb Pixel(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
    void SetPixel(int x, int y, Argb c) { pixels_[static_cast<size_t>(y) * width_ + x] = c; }
    const std::vector<Argb>& Pixels() const { return pixels_; }

    void Fill(Argb c);
    // Blends the part (sx, sy, w, h) of `source` over this bitmap at (x, y), at
    // its own pixel size; whatever falls outside is clipped.
    void DrawOver(const Bitmap& source, int x, int y, int sx, int sy, int w, int h);
    void DrawOver(const Bitmap& source, int x, int y) {
        DrawOver(source, x, y, 0, 0, source.Width(), source.Height());
    }
    // Blends `color` with its alpha scaled by coverage (0..255) onto one pixel.
    void BlendPixel(int x, int y, Argb color, int coverage);

    Bitmap Crop(int x, int y, int w, int h) const;
    // Every pixel becomes a factor x factor block.
    Bitmap Enlarged(int factor) const;
    // Each pixel gets the per-channel average of its factor x factor block, truncated.
    Bitmap Reduced(int factor) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<Argb> pixels_;
};

// 8-bit palette image: at most 256 straight-alpha ARGB entries.
struct IndexedBitmap {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> indices;
    std::vector<Argb> palette;

    uint8_t Index(int x, int y) const { return indices[static_cast<size_t>(y) * width + x]; }
    IndexedBitmap Crop(int x, int y, int w, int h) const;
};

}  // namespace glintwork
