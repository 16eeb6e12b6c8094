#pragma once
// Measuring the items and laying out the bar: its size, where each decoration,
// item image, arrow and text goes, and the item rectangles for the caller.
// Whole pixels of the final image unless a name says scaled.
#include "imageplugin/Images.h"
#include "imageplugin/MenuItem.h"
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/Text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace glintwork {

constexpr int kUnboundedLayoutWidth = 20000;  // wide enough for one line
// Bars, and the sizes and spaces they are made of, are refused beyond these,
// so that no sum overflows and no canvas outgrows the memory.
constexpr int kMaxBarSide = 1 << 20;
constexpr long long kMaxCanvasPixels = 1LL << 26;

enum class MeasureResult { Ok, TextNotConverted, Failed };

// Box size of the item's text laid out `layoutWidth` pixels wide.
MeasureResult MeasureItemText(const PlugInSettings& settings, const MenuItem& item,
                              TextMeasurer& measurer, int layoutWidth, int& boxWidth, int& boxHeight);
// The first measuring, when the item is added; a fixed width is a minimum.
bool MeasureNewItem(const PlugInSettings& settings, MenuItem& item, int fixedWidth,
                    TextMeasurer& measurer);

// Vertical bars: fits the texts to the bar width and, with a fixed item height,
// to the whole lines that fit in it.
bool RemeasureForVerticalBar(const PlugInSettings& settings, std::vector<MenuItem>& items,
                             TextMeasurer& measurer, ImageSource& images);
// Horizontal bars: spreads the width missing to the target width over the items'
// paddings.
bool SpreadToWidth(PlugInSettings& settings, const std::vector<MenuItem>& items, ImageSource& images);

struct Placement {
    std::string path;
    int x = 0;
    int y = 0;
};

struct ItemPlacement {
    int blockStart = 0;    // main axis; the first block holds the space before,
    int blockLength = 0;   // the last the space after
    int cutStart = 0;      // what the item's own image covers on the main axis
    int cutLength = 0;
    int textX = 0, textY = 0, textWidth = 0, textHeight = 0;  // scaled
    std::vector<Placement> images;  // list A, list B, then the arrow
    int32_t rectangle[4] = {};      // left, top, right, bottom
};

struct Span {
    int start = 0;
    int length = 0;
};

struct BarLayout {
    bool horizontal = true;
    int scale = 1;
    int width = 0;
    int height = 0;
    ImageSize begin, end, separator, background;
    std::vector<Span> backgroundBlocks;
    std::vector<int> separatorStarts;
    int endStart = 0;
    std::vector<ItemPlacement> items;
};

// False when an image cannot be read or the bar would be empty or too large.
bool ComputeBarLayout(const PlugInSettings& settings, const std::vector<MenuItem>& items,
                      ImageSource& images, BarLayout& layout);

}  // namespace glintwork
