#pragma once
// The editor's side of the image plug-in GlintworkPlugIn: loads the library for
// one call, flattens the options of an image bar into the plug-in's settings
// block, feeds the items, runs the renderer, writes the HTML that shows the
// result, converts the pop-up backgrounds and unloads the library again. It also
// measures image files through the same library.
#include <cstdint>
#include <vector>

#include "foundation/StrList.h"
#include "generator/ColorNames.h"
#include "generator/base/FileDescription.h"
#include "imageplugin/PlugInSettings.h"
#include "platform/mfc/CString.h"

namespace ImagePlugIn {

// One image bar, resolved: each field holds the value its settings-block field
// gets (the image bar writer computes them from the menu settings and the skin).
struct Options {
    CString singleImagePath;       // layout mode 0: the one PNG
    int scale = 1;                 // 2 for anti-aliased text
    int transparent = 1;
    COLORREF backgroundColor = 0xFFFFFF;
    COLORREF textColor = 0xFFFFFF;
    CString fontFamily;
    int fontSize = 10;             // pixels
    int trueColor = 0;
    int bold = 0;
    int italic = 0;
    CString beginImage;
    CString itemImage;
    CString endImage;
    CString separatorImage;
    int topPadding = 0;
    int bottomPadding = 0;
    int leftPadding = 0;
    int rightPadding = 0;
    int verticalAlignment = 1;     // 0 top, 1 middle, 2 bottom
    int textAlignment = 1;         // 0 left, 1 centre, 2 right
    int spaceBefore = 0;
    int spaceAfter = 0;
    int horizontal = 1;
    int imageSpacing = 2;
    int fixedHeightOn = 0;
    int fixedHeight = 0;
    int reserved = 0;
    int arrowOn = 0;
    CString arrowImage;
    int minMarginLeft = 1;
    int minMarginRight = 1;
    int layoutMode = 0;            // 0 image map, 1 image per item, 2 also hover bar images
    int spread = 0;
    int barWidth = 0;
    CString imageUploadFolder;     // where the PNG files go
    CString imageHtmlFolder;       // the same folder as the HTML names it
    CString menuName;              // "m" + object number
    CString baseName;              // page name without extension + "_" + menu name
    CString hoverBeginImage;
    CString hoverEndImage;
    CString hoverItemImage;
    CString hoverSeparatorLeftImage;
    CString hoverSeparatorRightImage;
    CString popupBeginImage;
    CString popupItemImage;
    CString popupEndImage;
    COLORREF hoverTextColor = 0;
    int hueShift = 0;
    int saturationShift = 0;
    int luminanceShift = 0;
};

using ItemList = std::vector<QB_MENU_ITEM_DATA>;

// Names longer than this are cut before they reach the plug-in.
constexpr int kMaxTextLength = PLUGIN_TEXT_FIELD_SIZE - 1;

// "<program folder>/extensions/GlintworkPlugIn.so"; the editor looks nowhere else.
CString GetLibraryPath();

// Renders the bar and writes its HTML; 1 when rendering, HTML and every
// background conversion tried succeeded, else 0. Throws std::runtime_error
// "Glintwork initalization failed" when the library cannot be loaded.
int Generate(const CString& libraryPath, const Options& options, const ItemList& items,
             const CString& mapName, CString& html);
// The image file's size in pixels; 1 on success, else 0. Throws as Generate.
int GetImageSize(const CString& libraryPath, const CString& imagePath, int& width, int& height);

// Fills the block's fields from the options and the process code page; bytes
// that no field fills are left as they are (callers pass a zeroed block).
void FillSettings(const Options& options, PlugInSettings& settings);
// Passes each item with its images, in list order; false at the first failure
// or when a function is missing.
bool AddItems(AddPlugInStringFunc addString, AddMenuItemImageFunc addImage, const ItemList& items);
// which: 1 for the images drawn before the text, 0 for those after it.
bool AddItemImages(AddMenuItemImageFunc addImage, int itemIndex, int which, const StrList& images);

// Layout mode 0: an image map with one area per item from the rectangles the
// plug-in filled (4 integers per item). Writes nothing when the rectangles do
// not match the items; answers 1.
int WriteImageMap(const CString& mapName, const ItemList& items, int count,
                  const int32_t* rectangles, CString& html);
// Layout modes 1 and 2: table cells of the begin image, each item's image with
// its handlers, separators and the end image. Answers 1.
int WriteImageTable(const Options& options, const ItemList& items, CString& html);

// The pixel size of a CSS font size text: the seven size words, else its
// leading number, 10 when that is 0.
int FontSizeInPixels(const CString& text);

}  // namespace ImagePlugIn
