#pragma once
// Turning the item list and the settings into PNG files, and the formatted save
// of one decoration or pop-up background image.
#include "imageplugin/Images.h"
#include "imageplugin/Layout.h"
#include "imageplugin/MenuItem.h"
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/Text.h"

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace glintwork {

struct RectangleArray {
    int32_t* values = nullptr;
    int32_t length = 0;  // in integers
};

// Lays out and renders the bar and writes the files of the layout mode. The
// background colour of `settings` becomes the colour key when one is needed.
bool RenderMenu(PlugInSettings& settings, std::vector<MenuItem>& items, TextEngine& text,
                ImageSource& images, RectangleArray rectangles);

// Draws the bar image of one state (normal or hover) and stores the rectangles.
bool DrawItems(const PlugInSettings& settings, const std::vector<MenuItem>& items,
               const BarLayout& layout, TextEngine& text, ImageSource& images,
               RectangleArray rectangles, Bitmap& bar);

// The colour key for a set of images and extra colours (all 0x00BBGGRR), taken
// after the colour shift; false when an image cannot be read or no key is left.
bool BuildColorMap(const std::vector<std::string>& paths, const std::vector<uint32_t>& extraColors,
                   int hueShift, int saturationShift, int luminanceShift, uint32_t wished,
                   ImageSource& images, uint32_t& key);

// Writes `source` colour-shifted over the background colour as a PNG at
// `target` (a path in `codePage`).
bool SaveFormattedImage(int hueShift, int saturationShift, int luminanceShift, bool trueColor,
                        bool transparent, uint32_t backgroundColor, const std::string& source,
                        const std::string& target, ImageSource& images, int codePage);

}  // namespace glintwork
