/*
 * Converts colours between RGB and an integer HLS space, shifts decoration colours there, finds an
 * unused colour key and joins paths. A bitmap shift runs each pixel through ShiftedUnlessKept,
 * which calls ShiftColorHls, which goes to HLS, adds the shifts and comes back. The functions hold
 * no state, and the conversions round to integers, so a round trip need not return the exact
 * input.
 */
#include "imageplugin/ColorTools.h"

#include <algorithm>

namespace glintwork {
namespace {

constexpr int kMax = 255;           // both the HLS and the RGB scale
constexpr int kSixth = kMax / 6;    // 42
constexpr int kThird = kMax / 3;    // 85
constexpr int kTwoThirds = 2 * kMax / 3;  // 170
constexpr int kGreyHue = kTwoThirds;

// One channel from the hue circle of 255 steps: a rise from m1 to m2, a plateau at m2, a fall,
// then m1. Callers offset the hue by a third either way, so one wrap is enough. At hue 127 the
// fall starts at 43/42 of the range, so m1 = 0 and m2 = 254 give 260; ShiftColorHls limits such
// results.
int HueToRgb(int m1, int m2, int hue) {
    if (hue < 0) hue += kMax;
    if (hue > kMax) hue -= kMax;
    if (hue < kSixth) return m1 + ((m2 - m1) * hue + kSixth / 2) / kSixth;
    if (hue < kMax / 2) return m2;
    if (hue < kTwoThirds) return m1 + ((m2 - m1) * (kTwoThirds - hue) + kSixth / 2) / kSixth;
    return m1;
}

int Limit(int value) { return std::clamp(value, 0, kMax); }

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

}  // namespace

// Example: (200, 100, 50) gives luminance 125, saturation 38375 / 250 = 153 and, from deltas 28
// for green and 42 for blue, hue 14. HlsToRgb turns these back into the same colour.
Hls RgbToHls(int red, int green, int blue) {
    int max = std::max({red, green, blue});
    int min = std::min({red, green, blue});
    Hls out;
    out.luminance = ((max + min) * kMax + kMax) / (2 * kMax);
    // Leaving here for greys keeps range and both saturation divisors below from being 0. The grey
    // hue of 170 is that of pure blue, so a grey given saturation without a hue shift turns
    // bluish.
    if (max == min) {
        out.saturation = 0;
        out.hue = kGreyHue;
        return out;
    }
    if (out.luminance <= kMax / 2)
        out.saturation = ((max - min) * kMax + (max + min) / 2) / (max + min);
    else
        out.saturation = ((max - min) * kMax + (2 * kMax - max - min) / 2) / (2 * kMax - max - min);

    int range = max - min;
    int deltaRed = ((max - red) * kSixth + range / 2) / range;
    int deltaGreen = ((max - green) * kSixth + range / 2) / range;
    int deltaBlue = ((max - blue) * kSixth + range / 2) / range;
    if (red == max)
        out.hue = deltaBlue - deltaGreen;
    else if (green == max)
        out.hue = kThird + deltaRed - deltaBlue;
    else
        out.hue = kTwoThirds + deltaGreen - deltaRed;
    // A red maximum with more blue than green gives a negative difference, which wraps to the
    // upper end of the circle.
    if (out.hue < 0) out.hue += kMax;
    if (out.hue > kMax) out.hue -= kMax;
    return out;
}

void HlsToRgb(const Hls& hls, int& red, int& green, int& blue) {
    int l = hls.luminance, s = hls.saturation;
    if (s == 0) {
        red = green = blue = l;
        return;
    }
    // m2 is the highest channel value and m1 the lowest, placed evenly around the luminance.
    // Luminance 125 with saturation 153 gives 200 and 50.
    int m2 = l <= kMax / 2 ? (l * (kMax + s) + kMax / 2) / kMax : l + s - (l * s + kMax / 2) / kMax;
    int m1 = 2 * l - m2;
    red = (HueToRgb(m1, m2, hls.hue + kThird) * kMax + kMax / 2) / kMax;
    green = (HueToRgb(m1, m2, hls.hue) * kMax + kMax / 2) / kMax;
    blue = (HueToRgb(m1, m2, hls.hue - kThird) * kMax + kMax / 2) / kMax;
}

Argb ShiftColorHls(Argb pixel, int hueShift, int saturationShift, int luminanceShift) {
    Hls hls = RgbToHls(RedOf(pixel), GreenOf(pixel), BlueOf(pixel));
    // C's remainder keeps the sign of the left side, so any shift lands in 0..254.
    hls.hue = ((hueShift % kMax) + hls.hue + kMax) % kMax;
    // Saturation and luminance stop at the ends of their scale, unlike the hue, which wraps
    // around.
    if (saturationShift != 0) hls.saturation = Limit(hls.saturation + saturationShift);
    if (luminanceShift != 0) hls.luminance = Limit(hls.luminance + luminanceShift);
    int r, g, b;
    HlsToRgb(hls, r, g, b);
    return MakeArgb(AlphaOf(pixel), Limit(r), Limit(g), Limit(b));
}

Argb ShiftedUnlessKept(Argb keep, int hueShift, int saturationShift, int luminanceShift,
                       Argb pixel) {
    // Returning the pixel untouched avoids the rounding of a trip through HLS. The comparison with
    // keep ignores alpha.
    if (hueShift == 0 && saturationShift == 0 && luminanceShift == 0) return pixel;
    if (SameRgb(pixel, keep)) return pixel;
    return ShiftColorHls(pixel, hueShift, saturationShift, luminanceShift);
}

void ShiftBitmapColors(Argb keep, int hueShift, int saturationShift, int luminanceShift,
                       Bitmap& bitmap) {
    if (hueShift == 0 && saturationShift == 0 && luminanceShift == 0) return;
    for (int x = 0; x < bitmap.Width(); ++x)
        for (int y = 0; y < bitmap.Height(); ++y)
            bitmap.SetPixel(x, y, ShiftedUnlessKept(keep, hueShift, saturationShift, luminanceShift,
                                                    bitmap.Pixel(x, y)));
}

void ClampColorShifts(int& saturationShift, int& luminanceShift) {
    if (saturationShift < -255 || saturationShift > 255) saturationShift = 0;
    if (luminanceShift < -255 || luminanceShift > 255) luminanceShift = 0;
}

// The key is written only when the result is true. The fixed and wished colours are tried before
// the search for a gap.
bool ChooseColorKey(const std::set<uint32_t>& used, uint32_t wished, uint32_t& key) {
    for (uint32_t candidate : {0x0D5F85u, wished, 0u})
        if (!used.count(candidate)) {
            key = candidate;
            return true;
        }
    // 0 is used here: the first gap above it, or one past the largest value.
    uint32_t previous = *used.begin();
    // The set is sorted, so neighbours show the gaps: with 0, 1 and 4 used, 4 > 1 + 1 and the key
    // is 2.
    for (uint32_t value : used) {
        if (value > previous + 1) {
            key = previous + 1;
            return true;
        }
        previous = value;
    }
    if (previous > 0xFFFFFE) return false;
    key = previous + 1;
    return true;
}

// A doubled separator loses the one from the name: "out/" and "/a.png" give "out/a.png", as do
// "out" and "a.png".
std::string CombinePath(const std::string& folder, const std::string& name) {
    bool folderEnds = !folder.empty() && IsSeparator(folder.back());
    bool nameStarts = !name.empty() && IsSeparator(name.front());
    if (folderEnds && nameStarts) return folder + name.substr(1);
    if (folderEnds || nameStarts) return folder + name;
    return folder + "/" + name;
}

}  // namespace glintwork
