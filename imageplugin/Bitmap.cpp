/*
 * Pixel arithmetic behind the image output: compositing, cropping and whole-factor scaling of ARGB
 * bitmaps, and cropping of palette images. DrawOver and BlendPixel both reduce to BlendOver, one
 * pixel at a time. Pixel and SetPixel check no bounds, so the methods here clip or test
 * coordinates before calling them. Cropping and scaling return new images and leave the original
 * unchanged.
 */
#include "imageplugin/Bitmap.h"

#include <algorithm>

namespace glintwork {

// The two early returns also protect the division below: with a source alpha of 1 to 254,
// outAlpha255 is at least 255. Half-transparent white (alpha 128) over opaque black gives weights
// 32640 and 32385, sum 65025, so alpha 255 and channels of 128.
Argb BlendOver(Argb destination, Argb source) {
    int sa = AlphaOf(source);
    if (sa == 255) return source;
    if (sa == 0) return destination;
    int da = AlphaOf(destination);
    // Alpha and colour weights scaled by 255 to stay in integers.
    int destinationWeight = da * (255 - sa);
    int outAlpha255 = sa * 255 + destinationWeight;
    auto channel = [&](int s, int d) {
        return (s * sa * 255 + d * destinationWeight + outAlpha255 / 2) / outAlpha255;
    };
    return MakeArgb((outAlpha255 + 127) / 255, channel(RedOf(source), RedOf(destination)),
                    channel(GreenOf(source), GreenOf(destination)),
                    channel(BlueOf(source), BlueOf(destination)));
}

// Negative sizes become 0. The pixel count reads width_ and height_, which works because they are
// declared before pixels_ in the class.
Bitmap::Bitmap(int width, int height, Argb fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

void Bitmap::Fill(Argb c) { std::fill(pixels_.begin(), pixels_.end(), c); }

// Each clip on the left or top moves both rectangles together, so source and destination pixels
// stay paired: sx = -3, x = 5, w = 10 becomes sx = 0, x = 8, w = 7. A width or height that ends up
// negative makes the loops run zero times.
void Bitmap::DrawOver(const Bitmap& source, int x, int y, int sx, int sy, int w, int h) {
    // Clip the source rectangle to the source, then to this bitmap.
    if (sx < 0) { x -= sx; w += sx; sx = 0; }
    if (sy < 0) { y -= sy; h += sy; sy = 0; }
    w = std::min(w, source.Width() - sx);
    h = std::min(h, source.Height() - sy);
    if (x < 0) { sx -= x; w += x; x = 0; }
    if (y < 0) { sy -= y; h += y; y = 0; }
    w = std::min(w, width_ - x);
    h = std::min(h, height_ - y);
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            SetPixel(x + col, y + row, BlendOver(Pixel(x + col, y + row), source.Pixel(sx + col, sy + row)));
}

void Bitmap::BlendPixel(int x, int y, Argb color, int coverage) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0) return;
    // Coverage must not exceed 255, or the alpha would spill out of its byte. Alpha 200 at
    // coverage 128 gives 25727 / 255 = 100.
    int alpha = (AlphaOf(color) * coverage + 127) / 255;
    SetPixel(x, y, BlendOver(Pixel(x, y), (color & 0xFFFFFF) | (static_cast<Argb>(alpha) << 24)));
}

// The rectangle may reach outside the bitmap; those pixels keep the constructor's fill of 0, fully
// transparent.
Bitmap Bitmap::Crop(int x, int y, int w, int h) const {
    Bitmap out(w, h);
    for (int row = 0; row < out.height_; ++row)
        for (int col = 0; col < out.width_; ++col) {
            int px = x + col, py = y + row;
            if (px >= 0 && py >= 0 && px < width_ && py < height_) out.SetPixel(col, row, Pixel(px, py));
        }
    return out;
}

Bitmap Bitmap::Enlarged(int factor) const {
    if (factor <= 1) return *this;
    Bitmap out(width_ * factor, height_ * factor);
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) out.SetPixel(x, y, Pixel(x / factor, y / factor));
    return out;
}

// Columns and rows that do not fill a whole block are dropped: width 10 with factor 4 gives 2, and
// columns 8 and 9 are not read.
Bitmap Bitmap::Reduced(int factor) const {
    if (factor <= 1) return *this;
    Bitmap out(width_ / factor, height_ / factor);
    int count = factor * factor;
    for (int y = 0; y < out.height_; ++y)
        for (int x = 0; x < out.width_; ++x) {
            int a = 0, r = 0, g = 0, b = 0;
            for (int dy = 0; dy < factor; ++dy)
                for (int dx = 0; dx < factor; ++dx) {
                    Argb c = Pixel(x * factor + dx, y * factor + dy);
                    a += AlphaOf(c), r += RedOf(c), g += GreenOf(c), b += BlueOf(c);
                }
            out.SetPixel(x, y, MakeArgb(a / count, r / count, g / count, b / count));
        }
    return out;
}

IndexedBitmap IndexedBitmap::Crop(int x, int y, int w, int h) const {
    IndexedBitmap out;
    out.width = std::max(w, 0);
    out.height = std::max(h, 0);
    out.palette = palette;
    // Pixels outside the original keep index 0, the first palette entry, whatever its colour. The
    // palette is copied whole, so copied indices keep their meaning.
    out.indices.assign(static_cast<size_t>(out.width) * out.height, 0);
    for (int row = 0; row < out.height; ++row)
        for (int col = 0; col < out.width; ++col) {
            int px = x + col, py = y + row;
            if (px >= 0 && py >= 0 && px < width && py < height)
                out.indices[static_cast<size_t>(row) * out.width + col] = Index(px, py);
        }
    return out;
}

}  // namespace glintwork
