#pragma once
// Colour arithmetic of the plug-in: an integer HLS space whose three components
// run from 0 to 255, the colour shift of decoration images, the colour key of
// transparent palette images, and joining output paths.
#include "imageplugin/Bitmap.h"

#include <cstdint>
#include <set>
#include <string>

namespace glintwork {

struct Hls {
    int hue;
    int luminance;
    int saturation;
};

Hls RgbToHls(int red, int green, int blue);
void HlsToRgb(const Hls& hls, int& red, int& green, int& blue);

// Shifts one pixel's colour; its alpha is kept.
Argb ShiftColorHls(Argb pixel, int hueShift, int saturationShift, int luminanceShift);

// Shifts every pixel whose red, green and blue differ from `keep`; does nothing
// when all three shifts are 0.
void ShiftBitmapColors(Argb keep, int hueShift, int saturationShift, int luminanceShift,
                       Bitmap& bitmap);
// The colour of one pixel as ShiftBitmapColors leaves it.
Argb ShiftedUnlessKept(Argb keep, int hueShift, int saturationShift, int luminanceShift,
                       Argb pixel);

// Saturation and luminance shifts outside -255..255 become 0.
void ClampColorShifts(int& saturationShift, int& luminanceShift);

// A colour (0x00BBGGRR) not in `used`, preferring 0x0D5F85, then `wished`, then 0;
// false when every value up to 0xFFFFFF is taken.
bool ChooseColorKey(const std::set<uint32_t>& used, uint32_t wished, uint32_t& key);

// Folder and name with exactly one separator between them; "\" counts as one.
std::string CombinePath(const std::string& folder, const std::string& name);

}  // namespace glintwork
