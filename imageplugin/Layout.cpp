/*
 * Works out where everything on a menu bar goes: text, images, separators, background blocks and
 * the rectangle of each item. Items need their text measured first, by MeasureNewItem and, to fit
 * the width of a vertical bar, RemeasureForVerticalBar. SpreadToWidth may then rewrite the side
 * paddings in the settings, and ComputeBarLayout reads the paddings and box sizes as it finds
 * them. Sizes are in bar pixels; text positions and sizes are multiplied by the scale factor for a
 * larger canvas. Sums are checked against kMaxBarSide so that they fit in an int.
 */
#include "imageplugin/Layout.h"

#include "imageplugin/Settings.h"

#include <algorithm>
#include <cmath>

namespace glintwork {
namespace {

// Takes a 64-bit value so that a sum can be tested before it is narrowed. Negative values pass, so
// spacings and paddings may be negative.
bool InRange(long long value) { return value >= -kMaxBarSide && value <= kMaxBarSide; }

// Widths of an item's image lists, each image with the spacing before it.
struct ItemImages {
    // Parallel to the item's imagesA and imagesB: entry k is the size of path k.
    std::vector<ImageSize> a, b;
    int widthA = 0, widthB = 0;
};

// Sizes are appended, so out must be fresh. An empty path adds no width but still its spacing.
// Images 16 and 20 wide with spacing 4 give 4 + 16 + 4 + 20 = 44.
bool MeasureImages(const PlugInSettings& s, const MenuItem& item, ImageSource& images, ItemImages& out) {
    auto measure = [&](const std::vector<std::string>& paths, std::vector<ImageSize>& sizes, int& width) {
        long long total = 0;
        for (const std::string& path : paths) {
            ImageSize size;
            if (!images.Size(path, size)) return false;
            sizes.push_back(size);
            total += static_cast<long long>(s.imageSpacing) + size.width;
            if (!InRange(total)) return false;
        }
        width = static_cast<int>(total);
        return true;
    };
    // The sum with the text box is checked too, because the layout adds these three as plain ints.
    return measure(item.imagesA, out.a, out.widthA) && measure(item.imagesB, out.b, out.widthB) &&
           InRange(static_cast<long long>(out.widthA) + item.boxWidth + out.widthB);
}

// A decoration without a path stays 0 x 0 and so drops out of sums and maxima. The arrow also
// stays 0 x 0 on horizontal bars or when it is switched off.
struct Decorations {
    ImageSize begin, end, separator, background, arrow;
};

// Every size and space of the settings that the bar's sums take in.
bool SettingsInRange(const PlugInSettings& s) {
    for (int32_t value : {s.topPadding, s.bottomPadding, s.leftPadding, s.rightPadding, s.spaceBefore,
                          s.spaceAfter, s.imageSpacing, s.fixedItemHeight, s.minLeftMargin, s.minRightMargin,
                          s.targetWidth})
        if (!InRange(value)) return false;
    return true;
}

bool DecorationsInRange(const Decorations& d) {
    for (const ImageSize& size : {d.begin, d.end, d.separator, d.background, d.arrow})
        if (!InRange(size.width) || !InRange(size.height)) return false;
    return true;
}

// The settings are checked first, so out-of-range values fail before an image is loaded. An image
// that is named but cannot be read fails the whole measurement.
bool MeasureDecorations(const PlugInSettings& s, ImageSource& images, Decorations& d) {
    return SettingsInRange(s) && images.Size(FieldText(s.beginImage), d.begin) && images.Size(FieldText(s.endImage), d.end) &&
           images.Size(FieldText(s.separatorImage), d.separator) &&
           images.Size(FieldText(s.itemBackgroundImage), d.background) &&
           (!s.arrowOn || s.horizontal || images.Size(FieldText(s.arrowImage), d.arrow)) &&
           DecorationsInRange(d);
}

// Text and item images do not widen a vertical bar; the text is wrapped to fit this width instead.
int VerticalBarWidth(const Decorations& d) {
    return std::max({d.begin.width, d.separator.width, d.end.width});
}

// The arrow's width with the spacing on both sides, 0 without arrow.
int ArrowWithSpacings(const PlugInSettings& s, const Decorations& d) {
    // Does not look at whether an item has a submenu, so the same room is kept beside all items
    // and their texts line up.
    return s.arrowOn ? d.arrow.width + 2 * s.imageSpacing : 0;
}

// A fixed height wins over both text and arrow. Item images are not counted and may stick out
// above and below.
int ContentHeight(const PlugInSettings& s, const Decorations& d, const MenuItem& item) {
    if (s.fixedItemHeightOn) return s.fixedItemHeight;
    return std::max(item.boxHeight, s.arrowOn ? d.arrow.height : 0);
}

// Must add up the same parts as the horizontal case of ComputeBarLayout, or a spread bar would
// miss its target width. There is one separator fewer than there are items.
long long HorizontalBarWidth(const PlugInSettings& s, const std::vector<MenuItem>& items,
                             const std::vector<ItemImages>& lists, const Decorations& d) {
    long long width = static_cast<long long>(d.begin.width) + s.spaceBefore + s.spaceAfter + d.end.width;
    for (size_t i = 0; i < items.size(); ++i) {
        width += static_cast<long long>(s.leftPadding) + lists[i].widthA + items[i].boxWidth + lists[i].widthB +
                 s.rightPadding;
        if (i > 0) width += d.separator.width;
    }
    return width;
}

}  // namespace

// A text that cannot be converted has its own result because RemeasureForVerticalBar skips such
// items instead of failing. The box sizes are written only on success.
MeasureResult MeasureItemText(const PlugInSettings& s, const MenuItem& item, TextMeasurer& measurer,
                              int layoutWidth, int& boxWidth, int& boxHeight) {
    std::string text;
    if (!ConvertItemText(item.text, s.codePage, text)) return MeasureResult::TextNotConverted;
    FontRequest font;
    if (!ItemFont(s, item, font)) return MeasureResult::Failed;
    double width = 0, height = 0;
    if (!measurer.Measure(text, font, TextAlignmentOf(s), layoutWidth * s.scaleFactor, width, height))
        return MeasureResult::Failed;
    // Measured at canvas scale and rounded up, so the box is not smaller than the text: 101 canvas
    // pixels at scale 4 are 25.25, so 26.
    boxWidth = static_cast<int>(std::ceil(width / s.scaleFactor));
    boxHeight = static_cast<int>(std::ceil(height / s.scaleFactor));
    return MeasureResult::Ok;
}

bool MeasureNewItem(const PlugInSettings& s, MenuItem& item, int fixedWidth, TextMeasurer& measurer) {
    int layoutWidth = fixedWidth > 0 ? fixedWidth : kUnboundedLayoutWidth;
    if (MeasureItemText(s, item, measurer, layoutWidth, item.boxWidth, item.boxHeight) != MeasureResult::Ok)
        return false;
    // A fixed width is the wrapping width and also the minimum: shorter text still gets the full
    // box, while a wider measurement is kept.
    if (fixedWidth > 0 && item.boxWidth < fixedWidth) item.boxWidth = fixedWidth;
    return true;
}

// Updates the items in place, so after a failure the earlier ones already have their new sizes.
bool RemeasureForVerticalBar(const PlugInSettings& s, std::vector<MenuItem>& items,
                             TextMeasurer& measurer, ImageSource& images) {
    Decorations d;
    if (!MeasureDecorations(s, images, d)) return false;
    int barWidth = VerticalBarWidth(d);
    int arrow = ArrowWithSpacings(s, d);
    for (MenuItem& item : items) {
        ItemImages lists;
        if (!MeasureImages(s, item, images, lists)) return false;
        // What is left of the bar after margins, paddings, arrow and images is the wrapping width.
        // With a bar of 200, margins of 5, left padding 10 and an arrow part of 20, left-aligned
        // text gets 160.
        int taken = s.minLeftMargin + s.minRightMargin;
        if (s.textAlignment == 2) taken += std::max(s.rightPadding, arrow);
        else taken += arrow + (s.textAlignment == 0 ? s.leftPadding : 0);
        int width = barWidth - taken - lists.widthA - lists.widthB;
        int boxWidth = 0, boxHeight = 0;
        MeasureResult result = MeasureItemText(s, item, measurer, width, boxWidth, boxHeight);
        if (result == MeasureResult::TextNotConverted) continue;  // keeps its first measurement
        if (result == MeasureResult::Failed) return false;
        item.boxWidth = boxWidth;
        item.boxHeight = boxHeight;
        // Cuts text that is too tall to whole lines, using the height measured without wrapping as
        // the line height. A fixed height of 50 with lines of 18 leaves 50 - 14 = 36; a fixed
        // height below one line leaves 0.
        if (s.fixedItemHeightOn && item.boxHeight > s.fixedItemHeight) {
            int lineWidth = 0, lineHeight = 0;
            if (MeasureItemText(s, item, measurer, kUnboundedLayoutWidth, lineWidth, lineHeight) !=
                MeasureResult::Ok)
                return false;
            if (lineHeight > 0) item.boxHeight = s.fixedItemHeight - s.fixedItemHeight % lineHeight;
        }
    }
    return true;
}

// Changes the settings, so it must run before ComputeBarLayout for the new paddings to count.
// Vertical bars, empty lists and bars without spreading keep their paddings.
bool SpreadToWidth(PlugInSettings& s, const std::vector<MenuItem>& items, ImageSource& images) {
    if (!s.horizontal || !s.spreadToWidth || items.empty()) return true;
    Decorations d;
    if (!MeasureDecorations(s, images, d)) return false;
    std::vector<ItemImages> lists(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (!MeasureImages(s, items[i], images, lists[i])) return false;
    // The old paddings are cleared so that the width below is that of the bare content. They stay
    // 0 when the content already reaches the target.
    s.leftPadding = s.rightPadding = 0;
    long long width = HorizontalBarWidth(s, items, lists, d);
    if (width < s.targetWidth) {
        // The division truncates, so the bar may end a few pixels short: 200 spare pixels over 3
        // items give 66 each, 33 per side, with 2 left over. An odd share puts the extra pixel on
        // the right.
        int extra = static_cast<int>((s.targetWidth - width) / static_cast<long long>(items.size()));
        s.leftPadding = extra / 2;
        s.rightPadding = extra - extra / 2;
    }
    return true;
}

namespace {

// Places list A from `left`, skips the text, then places list B; each image is
// centred in the `height` pixels below `top`.
void PlaceItemImages(const PlugInSettings& s, const MenuItem& item, const ItemImages& lists,
                     int left, int top, int height, ItemPlacement& out) {
    int x = left;
    auto place = [&](const std::string& path, const ImageSize& size) {
        // An image taller than the area gives a negative difference and overhangs at both ends.
        int y = top + (height - size.height) / 2;
        out.images.push_back(Placement{path, x, y});
    };
    for (size_t k = 0; k < item.imagesA.size(); ++k) {
        place(item.imagesA[k], lists.a[k]);
        // List A has its spacing after each image and list B before it, so the gaps fall between
        // images and text. Both add up to the widths from MeasureImages, which puts the text at
        // left + widthA.
        x += lists.a[k].width + s.imageSpacing;
    }
    x += item.boxWidth;
    for (size_t k = 0; k < item.imagesB.size(); ++k) {
        x += s.imageSpacing;
        place(item.imagesB[k], lists.b[k]);
        x += lists.b[k].width;
    }
}

}  // namespace

// The layout is left alone when measuring fails, but it may be partly filled when a later range
// check returns false, so use it only after true.
bool ComputeBarLayout(const PlugInSettings& s, const std::vector<MenuItem>& items, ImageSource& images,
                      BarLayout& layout) {
    Decorations d;
    if (!MeasureDecorations(s, images, d)) return false;
    std::vector<ItemImages> lists(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        if (!MeasureImages(s, items[i], images, lists[i])) return false;

    layout = BarLayout{};
    const int scale = s.scaleFactor;
    const size_t n = items.size();
    layout.horizontal = s.horizontal != 0;
    layout.scale = scale;
    layout.begin = d.begin, layout.end = d.end, layout.separator = d.separator, layout.background = d.background;
    const int arrow = ArrowWithSpacings(s, d);

    // Main-axis lengths: the block of each item without the outer spaces.
    auto contentWidth = [&](size_t i) { return lists[i].widthA + items[i].boxWidth + lists[i].widthB; };
    // Length of each item along the bar, without the space before the first item and after the
    // last.
    std::vector<int> core(n);
    for (size_t i = 0; i < n; ++i)
        core[i] = layout.horizontal ? s.leftPadding + contentWidth(i) + s.rightPadding
                                    : s.topPadding + ContentHeight(s, d, items[i]) + s.bottomPadding;
    const int beginLength = layout.horizontal ? d.begin.width : d.begin.height;
    const int separatorLength = layout.horizontal ? d.separator.width : d.separator.height;
    const int endLength = layout.horizontal ? d.end.width : d.end.height;

    // Positions stay within kMaxBarSide, each step being checked before the next.
    int position = beginLength;
    auto advance = [&](long long length) {
        long long next = position + length;
        if (!InRange(next)) return false;
        position = static_cast<int>(next);
        return true;
    };
    // The block includes the outer spaces and the cut part leaves them out. With a begin image of
    // 10, space before of 5, cores of 60 and a separator of 4, the first block starts at 10 with
    // length 65, its cut part at 15 with length 60, the separator at 75 and the second block at
    // 79.
    for (size_t i = 0; i < n; ++i) {
        if (i > 0) {
            layout.separatorStarts.push_back(position);
            if (!advance(separatorLength)) return false;
        }
        ItemPlacement item;
        item.blockStart = position;
        item.cutStart = position + (i == 0 ? s.spaceBefore : 0);
        item.cutLength = core[i];
        item.blockLength = core[i] + (i == 0 ? s.spaceBefore : 0) + (i + 1 == n ? s.spaceAfter : 0);
        if (!advance(item.blockLength)) return false;
        layout.backgroundBlocks.push_back(Span{item.blockStart, item.blockLength});
        layout.items.push_back(item);
    }
    // A bar without items still gets one background block covering the two outer spaces.
    if (n == 0) {
        layout.backgroundBlocks.push_back(Span{position, s.spaceBefore + s.spaceAfter});
        if (!advance(static_cast<long long>(s.spaceBefore) + s.spaceAfter)) return false;
    }
    layout.endStart = position;
    if (!InRange(static_cast<long long>(position) + endLength)) return false;
    const int mainSize = position + endLength;

    if (layout.horizontal) {
        int textHeight = 0;
        for (const MenuItem& item : items) textHeight = std::max(textHeight, item.boxHeight);
        layout.width = mainSize;
        layout.height = std::max({d.begin.height, d.end.height, d.separator.height, d.background.height,
                                  textHeight + s.topPadding + s.bottomPadding});
    } else {
        layout.width = VerticalBarWidth(d);
        layout.height = mainSize;
    }
    // Rejects empty bars as well as oversized ones. The cast comes first so that the whole
    // product, including the squared scale, is computed in 64 bits.
    if (layout.width <= 0 || layout.height <= 0 || layout.width > kMaxBarSide || layout.height > kMaxBarSide ||
        static_cast<long long>(layout.width) * layout.height * scale * scale > kMaxCanvasPixels)
        return false;

    const int barCross = layout.horizontal ? layout.height : layout.width;
    for (size_t i = 0; i < n; ++i) {
        const MenuItem& item = items[i];
        ItemPlacement& p = layout.items[i];
        // Where the item's content starts on the main axis.
        const int contentStart = p.blockStart + (i == 0 ? s.spaceBefore : 0) +
                               (layout.horizontal ? s.leftPadding : s.topPadding);
        // Text placements are in canvas pixels while image placements stay in bar pixels; keep the
        // two apart when changing the sums below.
        p.textWidth = item.boxWidth * scale;
        p.textHeight = item.boxHeight * scale;
        if (layout.horizontal) {
            // The 1 is subtracted after scaling, so it moves the text by one canvas pixel, not one
            // bar pixel.
            p.textX = scale * (contentStart + lists[i].widthA) - 1;
            if (s.verticalAlignment == 0) p.textY = scale * s.topPadding;
            else if (s.verticalAlignment == 2) p.textY = scale * layout.height - scale * (s.bottomPadding + item.boxHeight);
            else p.textY = (scale * layout.height - scale * item.boxHeight) / 2;
            PlaceItemImages(s, item, lists[i], contentStart, p.textY / scale, item.boxHeight, p);
        } else {
            const int contentHeight = ContentHeight(s, d, item);
            // The arrow part and the right padding share the same room, so the larger of them
            // counts.
            const int rightPart = std::max(s.rightPadding, arrow);
            int x0;
            // Alignment 0 is left, 2 is right and other values centre the content. With a width of
            // 200, margins of 5, a right part of 20 and content of 100, right alignment starts at
            // 75 and centring at 5 + 70 / 2 = 40.
            if (s.textAlignment == 0) x0 = s.leftPadding + s.minLeftMargin;
            else if (s.textAlignment == 2) x0 = layout.width - s.minRightMargin - rightPart - contentWidth(i);
            else x0 = s.minLeftMargin + (layout.width - s.minRightMargin - s.minLeftMargin - rightPart - contentWidth(i)) / 2;
            p.textX = scale * (x0 + lists[i].widthA);
            // Halved before scaling, so the text starts on a whole bar pixel: content height 30
            // with a box of 17 gives an offset of 6 bar pixels.
            p.textY = scale * contentStart + scale * ((contentHeight - item.boxHeight) / 2);
            PlaceItemImages(s, item, lists[i], x0, contentStart, contentHeight, p);
            // The arrow is drawn just for items with a submenu, one spacing in from the right
            // margin: width 200, margin 5, arrow 12 and spacing 4 put it at 179.
            if (s.arrowOn && item.hasSubmenu)
                p.images.push_back(Placement{FieldText(s.arrowImage),
                                             layout.width - s.minRightMargin - (d.arrow.width + s.imageSpacing),
                                             contentStart + (contentHeight - d.arrow.height) / 2});
        }

        // Rectangles on the scaled canvas: each separator split between its neighbours.
        const int halfSeparator = scale * separatorLength / 2;
        int start = i == 0 ? scale * beginLength : scale * (p.blockStart - separatorLength) + halfSeparator;
        int length = (i == 0 ? scale * s.spaceBefore : halfSeparator) + scale * core[i] +
                     (i + 1 == n ? scale * s.spaceAfter : halfSeparator);
        int crossStart = 1, crossLength = scale * barCross;
        int left = layout.horizontal ? start : crossStart, top = layout.horizontal ? crossStart : start;
        int width = layout.horizontal ? length : crossLength, height = layout.horizontal ? crossLength : length;
        // Left, top, right and bottom, back in bar pixels. Right and bottom are summed before
        // dividing, so neighbours that share a canvas edge also share it after truncation: 145 / 2
        // is 72 for both.
        p.rectangle[0] = left / scale;
        p.rectangle[1] = top / scale;
        p.rectangle[2] = (left + width) / scale;
        p.rectangle[3] = (top + height) / scale;
    }
    return true;
}

}  // namespace glintwork
