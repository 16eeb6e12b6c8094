/*
 * RenderMenu checks the rectangle array, picks a colour key for transparent palette output and
 * adapts settings and items before the layout is computed. Layout mode 0 then draws once and
 * writes one file, while the other modes run a normal and a hover pass, cut both into item files
 * and add the decoration files. DrawItems is the drawing core of these paths, and MakePassImage
 * turns its bar into the output pixel format. The key lives in the background colour of the
 * settings, so it must be chosen before anything is drawn. A failure travels up as false, and
 * files written before it stay on disk.
 */
#include "imageplugin/Renderer.h"

#include "imageplugin/ColorTools.h"
#include "imageplugin/ImageFile.h"
#include "imageplugin/Octree.h"
#include "imageplugin/Settings.h"

#include <algorithm>

namespace glintwork {
namespace {

Argb BackgroundOf(const PlugInSettings& s) {
    // Only true-colour output keeps real transparency; palettes use a colour key.
    return ArgbFromColorRef(s.backgroundColor, s.trueColor && s.transparent ? 0 : 255);
}

// Draws the begin image, the background blocks with the separators between them, and the end
// image, in that order, so a later piece covers an earlier one where they overlap. Pointers from
// Load are kept while further images are loaded, so an ImageSource has to keep earlier images
// valid.
bool DrawDecorations(const PlugInSettings& s, const BarLayout& layout, ImageSource& images, Bitmap& bar) {
    const bool horizontal = layout.horizontal;
    const int barCross = horizontal ? layout.height : layout.width;
    // Draws the first `length` pixels (main axis) of an image, centred across the bar.
    auto place = [&](const Bitmap& image, int start, int length) {
        // Half of the free space goes before the image: a bar 30 high and an image 20 high give 5.
        // An image 40 high gives -5, so it starts outside the bar.
        int cross = (barCross - (horizontal ? image.Height() : image.Width())) / 2;
        if (horizontal) bar.DrawOver(image, start, cross, 0, 0, length, image.Height());
        else bar.DrawOver(image, cross, start, 0, 0, image.Width(), length);
    };
    auto mainLength = [&](const Bitmap& image) { return horizontal ? image.Width() : image.Height(); };

    const Bitmap* begin = images.Load(FieldText(s.beginImage));
    if (!begin) return false;
    place(*begin, 0, mainLength(*begin));

    // Loaded on first use and then reused for the later blocks. A bar without background length or
    // without separators therefore does not need these images to be readable.
    const Bitmap* background = nullptr;
    const Bitmap* separator = nullptr;
    for (size_t i = 0; i < layout.backgroundBlocks.size(); ++i) {
        const Span& block = layout.backgroundBlocks[i];
        if (block.length > 0) {
            if (!background && !(background = images.Load(FieldText(s.itemBackgroundImage)))) return false;
            // Copies laid end to end, the last one cut.
            int tile = mainLength(*background);
            // With a tile of 100 and a block of 250 the copies start at 0, 100 and 200 and are
            // 100, 100 and 50 long, so the background never runs into the separator that follows
            // the block.
            for (int offset = 0; offset < block.length; offset += tile)
                place(*background, block.start + offset, std::min(tile, block.length - offset));
        }
        // Separator i follows block i. The list of separators may be shorter than the list of
        // blocks, as after a last block that has none.
        if (i < layout.separatorStarts.size()) {
            if (!separator && !(separator = images.Load(FieldText(s.separatorImage)))) return false;
            place(*separator, layout.separatorStarts[i], mainLength(*separator));
        }
    }

    const Bitmap* end = images.Load(FieldText(s.endImage));
    if (end) place(*end, layout.endStart, mainLength(*end));
    else if (!horizontal) return false;  // only a horizontal bar may do without
    return true;
}

// Item i owns the four integers from i * 4 on. Item 2 writes 8 to 11 and so needs a length of at
// least 12; a shorter or null array makes the whole drawing fail instead of being filled in part
// for that item.
bool StoreRectangle(const ItemPlacement& item, size_t index, RectangleArray rectangles) {
    if (!rectangles.values || static_cast<long long>(index) * 4 + 3 >= rectangles.length) return false;
    std::copy(item.rectangle, item.rectangle + 4, rectangles.values + index * 4);
    return true;
}

// The bar image of one pass, in the pixel format it is written in.
struct PassImage {
    // Tells which of the two bitmaps MakePassImage has filled; the other one stays empty. SaveCut
    // must follow the same flag.
    bool indexed = false;
    Bitmap argb;
    IndexedBitmap palette;

    bool SaveCut(int x, int y, int w, int h, const std::string& fileName) const {
        return indexed ? SavePng(fileName, palette.Crop(x, y, w, h)) : SavePng(fileName, argb.Crop(x, y, w, h));
    }
};

// Takes the bar by value so that callers can move it in, and true-colour output passes it on
// without copying the pixels. Only the palette conversion can fail.
bool MakePassImage(const PlugInSettings& s, Bitmap bar, PassImage& out) {
    out.indexed = !s.trueColor;
    if (!out.indexed) {
        out.argb = std::move(bar);
        return true;
    }
    return ConvertToPalette(bar, s.transparent != 0, ArgbFromColorRef(s.backgroundColor), out.palette);
}

bool OutputFileName(const PlugInSettings& s, const std::string& name, std::string& fileName) {
    return FileNameFromPath(CombinePath(FieldText(s.outputFolder), name), s.codePage, fileName);
}

// Cuts one file per item out of the finished bar, over its full height when horizontal and its
// full width when vertical. With the base name "menu" the first item becomes menu_i0.png, and
// menu_i0h.png in the hover pass.
bool WriteItemImages(const PlugInSettings& s, const BarLayout& layout, const PassImage& image,
                     const std::string& suffix) {
    for (size_t i = 0; i < layout.items.size(); ++i) {
        const ItemPlacement& item = layout.items[i];
        std::string fileName;
        if (!OutputFileName(s, FieldText(s.baseName) + "_i" + std::to_string(i) + suffix + ".png", fileName))
            return false;
        bool saved = layout.horizontal
                         ? image.SaveCut(item.cutStart, 0, item.cutLength, layout.height, fileName)
                         : image.SaveCut(0, item.cutStart, layout.width, item.cutLength, fileName);
        if (!saved) return false;
    }
    return true;
}

// Computes its own layout because the settings differ between the passes: the hover pass brings
// another background image. The && chain fixes the order, as each step needs the output of the one
// before, and nothing is written unless drawing and conversion have succeeded.
bool RenderItemPass(const PlugInSettings& s, const std::vector<MenuItem>& items, TextEngine& text,
                    ImageSource& images, RectangleArray rectangles, const std::string& suffix) {
    BarLayout layout;
    Bitmap bar;
    PassImage image;
    return ComputeBarLayout(s, items, images, layout) &&
           DrawItems(s, items, layout, text, images, rectangles, bar) &&
           MakePassImage(s, std::move(bar), image) && WriteItemImages(s, layout, image, suffix);
}

// Saves the decorations as separate files beside the item cuts: three of them, or seven in layout
// mode 2, which adds the hover versions. Each goes through SaveFormattedImage, so it gets the same
// colour shift and background colour as the bar.
bool WriteBarImages(const PlugInSettings& s, ImageSource& images) {
    struct BarImage {
        const char* suffix;
        const TextField* source;
    };
    std::vector<BarImage> list = {{"_b", &s.beginImage}, {"_e", &s.endImage}, {"_s", &s.separatorImage}};
    if (s.layoutMode == 2)
        list.insert(list.end(), {{"_bh", &s.hoverBeginImage}, {"_eh", &s.hoverEndImage},
                                 {"_srh", &s.hoverSeparatorRightImage}, {"_slh", &s.hoverSeparatorLeftImage}});
    for (const BarImage& bar : list) {
        std::string target = CombinePath(FieldText(s.outputFolder), FieldText(s.baseName) + bar.suffix + ".png");
        if (!SaveFormattedImage(s.hueShift, s.saturationShift, s.luminanceShift, s.trueColor != 0,
                                s.transparent != 0, s.backgroundColor, FieldText(*bar.source), target,
                                images, s.codePage))
            return false;
    }
    return true;
}

bool RenderItemImages(const PlugInSettings& s, const std::vector<MenuItem>& items, TextEngine& text,
                      ImageSource& images, RectangleArray rectangles) {
    if (!RenderItemPass(s, items, text, images, rectangles, "")) return false;
    // Hover differs from normal only in the item background and the text colour. The copy is taken
    // after RenderMenu has set the colour key, so both passes share one key.
    PlugInSettings hover = s;
    SetFieldText(hover.itemBackgroundImage, FieldText(s.hoverItemBackgroundImage));
    hover.textColor = s.hoverTextColor;
    // This pass stores its rectangles over those of the normal pass, so the caller ends up with
    // the hover values.
    if (!RenderItemPass(hover, items, text, images, rectangles, "h")) return false;
    return WriteBarImages(s, images);
}

bool RenderSingleImage(const PlugInSettings& s, const std::vector<MenuItem>& items, const BarLayout& layout,
                       TextEngine& text, ImageSource& images, RectangleArray rectangles) {
    std::string fileName;
    // Converted before drawing, so a path that cannot be expressed as a file name fails without
    // any rendering work.
    if (!FileNameFromPath(FieldText(s.singleImagePath), s.codePage, fileName)) return false;
    Bitmap bar;
    PassImage image;
    if (!DrawItems(s, items, layout, text, images, rectangles, bar) || !MakePassImage(s, std::move(bar), image))
        return false;
    return image.indexed ? SavePng(fileName, image.palette) : SavePng(fileName, image.argb);
}

// Every image a bar may show, for choosing a colour key none of them uses.
std::vector<std::string> CollectImagePaths(const PlugInSettings& s, const std::vector<MenuItem>& items) {
    std::vector<std::string> paths = {FieldText(s.beginImage), FieldText(s.endImage),
                                      FieldText(s.separatorImage), FieldText(s.itemBackgroundImage)};
    // Hover images count only in the modes that write them. BuildColorMap fails on the first path
    // it cannot load, so listing an image here makes it required.
    if (s.layoutMode >= 1) paths.push_back(FieldText(s.hoverItemBackgroundImage));
    if (s.layoutMode == 2)
        for (const TextField* field : {&s.hoverBeginImage, &s.hoverEndImage, &s.hoverSeparatorRightImage,
                                       &s.hoverSeparatorLeftImage})
            paths.push_back(FieldText(*field));
    // The arrow matters only for a vertical bar with arrows switched on. Paths that occur twice do
    // no harm, since their colours end up in a set.
    if (!s.horizontal && s.arrowOn) paths.push_back(FieldText(s.arrowImage));
    for (const MenuItem& item : items) {
        paths.insert(paths.end(), item.imagesA.begin(), item.imagesA.end());
        paths.insert(paths.end(), item.imagesB.begin(), item.imagesB.end());
    }
    return paths;
}

// Stores the key only on success; a failure leaves the background colour as it was. Both text
// colours are passed along because the normal and the hover pass use the same key.
bool PrepareColorKey(PlugInSettings& s, const std::vector<MenuItem>& items, ImageSource& images) {
    uint32_t key = 0;
    if (!BuildColorMap(CollectImagePaths(s, items), {s.textColor, s.hoverTextColor}, s.hueShift,
                       s.saturationShift, s.luminanceShift, s.backgroundColor, images, key))
        return false;
    s.backgroundColor = key;
    return true;
}

}  // namespace

bool DrawItems(const PlugInSettings& s, const std::vector<MenuItem>& items, const BarLayout& layout,
               TextEngine& text, ImageSource& images, RectangleArray rectangles, Bitmap& bar) {
    const Argb background = BackgroundOf(s);
    bar = Bitmap(layout.width, layout.height, background);
    if (!DrawDecorations(s, layout, images, bar)) return false;
    // The shift has to come after the decorations and before the item images and the text, or
    // those would be shifted as well.
    ShiftBitmapColors(background, s.hueShift, s.saturationShift, s.luminanceShift, bar);

    // Item images and arrows keep their own colours.
    for (const ItemPlacement& item : layout.items)
        for (const Placement& placement : item.images) {
            const Bitmap* image = images.Load(placement.path);
            if (!image) return false;
            bar.DrawOver(*image, placement.x, placement.y);
        }

    const int scale = layout.scale;
    // Text is drawn on an enlarged canvas and scaled down at the end, which smooths it. With a
    // scale of 2 a 12 pixel font is drawn at 24, and the text boxes of the layout are passed on
    // unchanged, so they must already be in enlarged pixels.
    Bitmap canvas = bar.Enlarged(scale);
    for (size_t i = 0; i < items.size() && i < layout.items.size(); ++i) {
        const MenuItem& item = items[i];
        const ItemPlacement& placement = layout.items[i];
        std::string utf8;
        FontRequest font;
        if (!ConvertItemText(item.text, s.codePage, utf8) || !ItemFont(s, item, font)) return false;
        // An item with its own colour keeps it in the hover pass too, because that pass exchanges
        // only the colour in the settings.
        uint32_t color = item.colorOverride && item.textColor != s.textColor ? item.textColor : s.textColor;
        if (!text.Draw(canvas, utf8, font, TextAlignmentOf(s), placement.textX, placement.textY,
                       placement.textWidth, placement.textHeight, ArgbFromColorRef(color)))
            return false;
        // Stored item by item, so a failure at a later item leaves the earlier rectangles already
        // written.
        if (!StoreRectangle(placement, i, rectangles)) return false;
    }
    bar = canvas.Reduced(scale);
    return true;
}

bool BuildColorMap(const std::vector<std::string>& paths, const std::vector<uint32_t>& extraColors,
                   int hueShift, int saturationShift, int luminanceShift, uint32_t wished,
                   ImageSource& images, uint32_t& key) {
    std::set<uint32_t> used;
    for (const std::string& path : paths) {
        const Bitmap* image = images.Load(path);
        if (!image) return false;
        // As drawn onto an empty ARGB bitmap: fully transparent pixels read as black.
        for (Argb c : image->Pixels()) used.insert(AlphaOf(c) == 0 ? 0u : ColorRefFromArgb(c));
    }
    used.insert(extraColors.begin(), extraColors.end());
    // The shift is applied to the collected colours rather than to the images, so each distinct
    // colour is converted once. Different colours may become equal, which the new set absorbs. The
    // wished colour is handed on unshifted.
    if (hueShift != 0 || saturationShift != 0 || luminanceShift != 0) {
        std::set<uint32_t> shifted;
        for (uint32_t c : used)
            shifted.insert(ColorRefFromArgb(
                ShiftColorHls(ArgbFromColorRef(c), hueShift, saturationShift, luminanceShift)));
        used.swap(shifted);
    }
    return ChooseColorKey(used, wished, key);
}

bool SaveFormattedImage(int hueShift, int saturationShift, int luminanceShift, bool trueColor,
                        bool transparent, uint32_t backgroundColor, const std::string& source,
                        const std::string& target, ImageSource& images, int codePage) {
    // Works on the by-value parameters, so the caller's numbers stay as they are.
    ClampColorShifts(saturationShift, luminanceShift);
    // The background colour goes in by value as the wish and comes back through the reference as
    // the key, so using one variable for both is fine. From here on it serves as canvas fill and
    // as key for the palette.
    if (transparent && !trueColor &&
        !BuildColorMap({source}, {}, hueShift, saturationShift, luminanceShift, backgroundColor, images,
                       backgroundColor))
        return false;
    const Bitmap* image = images.Load(source);
    std::string fileName;
    if (!image || !FileNameFromPath(target, codePage, fileName)) return false;
    const Argb background = ArgbFromColorRef(backgroundColor);
    Bitmap canvas(image->Width(), image->Height(), background);
    canvas.DrawOver(*image, 0, 0);
    ShiftBitmapColors(background, hueShift, saturationShift, luminanceShift, canvas);
    if (trueColor) return SavePng(fileName, canvas);
    IndexedBitmap indexed;
    return ConvertToPalette(canvas, transparent, background, indexed) && SavePng(fileName, indexed);
}

bool RenderMenu(PlugInSettings& s, std::vector<MenuItem>& items, TextEngine& text, ImageSource& images,
                RectangleArray rectangles) {
    // Four integers per item, so the length must be a multiple of 4. A null array is accepted only
    // with length 0 and no items.
    if (rectangles.length < 0 || rectangles.length % 4 != 0) return false;
    if (!rectangles.values && (rectangles.length != 0 || !items.empty())) return false;
    // Runs first because the later drawing reads the background colour from the settings and must
    // find the key there.
    if (s.transparent && !s.trueColor && !PrepareColorKey(s, items, images)) return false;
    // Remeasuring and spreading receive the settings and items to work on, so both must be
    // finished before ComputeBarLayout reads them.
    if (!s.horizontal && !RemeasureForVerticalBar(s, items, text, images)) return false;
    if (!SpreadToWidth(s, items, images)) return false;
    BarLayout layout;
    // Only the single image is drawn with this layout. In the other modes it acts as an early
    // check, since each pass computes its own before writing files.
    if (!ComputeBarLayout(s, items, images, layout)) return false;
    if (s.layoutMode == 0) return RenderSingleImage(s, items, layout, text, images, rectangles);
    return RenderItemImages(s, items, text, images, rectangles);
}

}  // namespace glintwork
