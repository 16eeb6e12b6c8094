// Loading, binding and feeding the image plug-in. The library is loaded for one
// call and unloaded at its end; its function addresses are valid only inside.
#include "generator/ImagePlugIn.h"

#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

#include "generator/base/Utils.h"
#include "generator/base/UtilsSystemPath.h"
#include "platform/base/CodePage.h"

namespace ImagePlugIn {
namespace {

const char kLoadFailed[] = "Glintwork initalization failed";

// The loaded library; unloads it when the call ends, whatever way it ends.
class Library {
public:
    // RTLD_NOW makes unresolved functions fail here rather than in the middle of a call. When the
    // constructor throws, the destructor does not run, so dlclose never gets a null handle.
    explicit Library(const CString& path) : handle_(dlopen(SystemPath(path).c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle_) throw std::runtime_error(kLoadFailed);
    }
    ~Library() { dlclose(handle_); }
    // A copy would close the same handle a second time.
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    template <class F>
    F Bind(const char* name) const {
        // A missing function comes back as null, which callers must test. The cast is unchecked: F
        // has to match the signature the plug-in really exports.
        return reinterpret_cast<F>(dlsym(handle_, name));
    }

private:
    void* handle_;
};

// At most kMaxTextLength bytes; in UTF-8 the cut does not split a character.
std::string Cut(const CString& text) {
    std::string s = text.str();
    if (static_cast<int>(s.size()) <= kMaxTextLength) return s;
    // s[end] is the first byte to be dropped. If it is a UTF-8 continuation byte, the cut lies
    // inside a character, and end moves back to its lead byte. A three-byte character starting two
    // bytes before the limit is thus dropped whole.
    size_t end = kMaxTextLength;
    if (platform::AnsiCodePage() == 65001) {
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
    }
    s.resize(end);
    return s;
}

// Paths reach the plug-in with "/" only: a "\" that came from a project or a
// skin file separates folders, and the plug-in opens names as they are.
CString PlugInPath(CString path) {
    path.Replace('\\', '/');
    return path;
}

void SetText(char (&field)[PLUGIN_TEXT_FIELD_SIZE], const CString& text) {
    // Cut leaves at least one byte of the field free, so the terminator below always fits. Bytes
    // after it keep their old content.
    std::string s = Cut(text);
    std::memcpy(field, s.data(), s.size());
    field[s.size()] = '\0';
}

// Both 0 and 100 stand for an unchanged saturation or luminance.
bool IsShift(int value) { return value != 0 && value != 100; }

// The pop-up background images in the colours of the bar; true when every
// conversion tried succeeded.
bool ConvertPopupBackgrounds(SaveFormattedImgAsPngFunc save, const Options& o) {
    // The conversion is optional: a plug-in without this function counts as success.
    if (!save) return true;
    // Only layout mode 0 can skip the work for lack of a colour shift; the other modes convert
    // even when nothing is shifted.
    if (o.layoutMode == 0 && o.hueShift == 0 && !IsShift(o.saturationShift) && !IsShift(o.luminanceShift))
        return true;
    // The three images are converted together or not at all.
    if (o.popupBeginImage.IsEmpty() || o.popupItemImage.IsEmpty() || o.popupEndImage.IsEmpty()) return true;
    const CString target = JoinPath(o.imageUploadFolder, o.baseName);
    const CString* sources[] = {&o.popupBeginImage, &o.popupItemImage, &o.popupEndImage};
    const char* suffixes[] = {"bg4.png", "bg5.png", "bg6.png"};
    bool result = true;
    for (int i = 0; i < 3; ++i) {
        // Base name "shop_m1" gives "shop_m1bg4.png" to "shop_m1bg6.png" in the upload folder. A
        // failure is remembered but does not stop the remaining images.
        int done = save(o.hueShift, o.saturationShift, o.luminanceShift, o.trueColor, o.transparent,
                        o.backgroundColor, Cut(PlugInPath(*sources[i])).c_str(),
                        Cut(PlugInPath(target + suffixes[i])).c_str());
        result = result && done != 0;
    }
    return result;
}

}  // namespace

CString GetLibraryPath() { return JoinPath(JoinPath(GetAppFolder(), "extensions"), "GlintworkPlugIn.so"); }

int Generate(const CString& libraryPath, const Options& options, const ItemList& items, const CString& mapName,
             CString& html) {
    // The plug-in keeps one item list per process.
    auto lock = LockGeneratorState();
    html.Empty();
    // Declared after the lock, so it is destroyed first: the library is unloaded while the lock is
    // still held.
    Library library(libraryPath);
    auto init = library.Bind<InitPlugInFunc>("InitPlugIn");
    auto run = library.Bind<RunPlugInFunc>("RunPlugIn");
    auto cleanUp = library.Bind<CleanUpPlugInFunc>("CleanUpPlugIn");
    auto addString = library.Bind<AddPlugInStringFunc>("AddPlugInString");
    auto addImage = library.Bind<AddMenuItemImageFunc>("AddMenuItemImage");
    auto save = library.Bind<SaveFormattedImgAsPngFunc>("SaveFormattedImgAsPng");
    // The other two functions may be absent here. Without addImage, AddItems fails and the result
    // is 0; without save, the backgrounds are left unconverted.
    if (!init || !run || !cleanUp || !addString) return 0;

    auto settings = std::make_unique<PlugInSettings>();
    std::memset(settings.get(), 0, sizeof(PlugInSettings));
    FillSettings(options, *settings);

    // Four integers per item, so three items need 12. The plug-in gets the buffer at init and it
    // is read after run, so it must stay alive and in place until then. An empty list passes null
    // and 0.
    const int count = static_cast<int>(items.size()) * 4;
    std::unique_ptr<int32_t[]> rectangles;
    if (!items.empty()) rectangles.reset(new int32_t[count]());
    init(settings.get(), rectangles.get(), count);

    int result = 0;
    // Rendering starts only when every item was accepted.
    if (AddItems(addString, addImage, items) && run()) {
        result = options.layoutMode == 0 ? WriteImageMap(mapName, items, count, rectangles.get(), html)
                                         : WriteImageTable(options, items, html);
    }
    // Runs even if rendering failed, and a failure here turns the result to 0 although html may
    // already be filled.
    if (!ConvertPopupBackgrounds(save, options)) result = 0;
    // Pairs with init; no return lies between the two, so a failed rendering is cleaned up as
    // well.
    cleanUp();
    return result;
}

int GetImageSize(const CString& libraryPath, const CString& imagePath, int& width, int& height) {
    auto lock = LockGeneratorState();
    Library library(libraryPath);
    auto init = library.Bind<InitPlugInFunc>("InitPlugIn");
    auto cleanUp = library.Bind<CleanUpPlugInFunc>("CleanUpPlugIn");
    auto imageSize = library.Bind<GetImgSizeFunc>("GetImgSize");
    if (!init || !cleanUp || !imageSize) return 0;

    auto settings = std::make_unique<PlugInSettings>();
    std::memset(settings.get(), 0, sizeof(PlugInSettings));
    // Measuring needs no items or options, so init gets an all-zero block and no rectangles.
    init(settings.get(), nullptr, 0);
    int32_t w = 0, h = 0;
    int result = imageSize(Cut(PlugInPath(imagePath)).c_str(), &w, &h) ? 1 : 0;
    // On failure the caller's width and height stay untouched.
    if (result) {
        width = w;
        height = h;
    }
    cleanUp();
    return result;
}

// File and folder paths go through PlugInPath, while the font family and base name are copied
// without slash conversion. SetText shortens texts that exceed their field.
void FillSettings(const Options& o, PlugInSettings& s) {
    SetText(s.singleImagePath, PlugInPath(o.singleImagePath));
    s.scaleFactor = o.scale;
    s.transparent = o.transparent;
    s.backgroundColor = o.backgroundColor;
    s.textColor = o.textColor;
    SetText(s.fontFamily, o.fontFamily);
    s.fontSize = o.fontSize;
    s.trueColor = o.trueColor;
    s.bold = o.bold;
    s.italic = o.italic;
    SetText(s.beginImage, PlugInPath(o.beginImage));
    SetText(s.itemBackgroundImage, PlugInPath(o.itemImage));
    SetText(s.endImage, PlugInPath(o.endImage));
    SetText(s.separatorImage, PlugInPath(o.separatorImage));
    s.topPadding = o.topPadding;
    s.bottomPadding = o.bottomPadding;
    s.leftPadding = o.leftPadding;
    s.rightPadding = o.rightPadding;
    s.verticalAlignment = o.verticalAlignment;
    s.textAlignment = o.textAlignment;
    s.spaceBefore = o.spaceBefore;
    s.spaceAfter = o.spaceAfter;
    s.horizontal = o.horizontal;
    s.imageSpacing = o.imageSpacing;
    s.fixedItemHeightOn = o.fixedHeightOn;
    s.fixedItemHeight = o.fixedHeight;
    s.reserved = o.reserved;
    s.codePage = static_cast<int32_t>(platform::AnsiCodePage());
    SetText(s.arrowImage, PlugInPath(o.arrowImage));
    s.arrowOn = o.arrowOn;
    s.minLeftMargin = o.minMarginLeft;
    s.minRightMargin = o.minMarginRight;
    s.layoutMode = o.layoutMode;
    SetText(s.outputFolder, PlugInPath(o.imageUploadFolder));
    SetText(s.baseName, o.baseName);
    SetText(s.hoverBeginImage, PlugInPath(o.hoverBeginImage));
    SetText(s.hoverEndImage, PlugInPath(o.hoverEndImage));
    SetText(s.hoverItemBackgroundImage, PlugInPath(o.hoverItemImage));
    SetText(s.hoverSeparatorLeftImage, PlugInPath(o.hoverSeparatorLeftImage));
    SetText(s.hoverSeparatorRightImage, PlugInPath(o.hoverSeparatorRightImage));
    s.hoverTextColor = o.hoverTextColor;
    s.hueShift = o.hueShift;
    s.saturationShift = o.saturationShift;
    s.luminanceShift = o.luminanceShift;
    s.spreadToWidth = o.spread;
    s.targetWidth = o.barWidth;
}

// An item's text goes first, then its images before and after the text, all under the item's list
// position as index. A failure leaves the earlier items with the plug-in; Generate still calls
// cleanUp.
bool AddItems(AddPlugInStringFunc addString, AddMenuItemImageFunc addImage, const ItemList& items) {
    if (!addString || !addImage) return false;
    for (size_t i = 0; i < items.size(); ++i) {
        const QB_MENU_ITEM_DATA& item = items[i];
        const int index = static_cast<int>(i);
        if (!addString(Cut(item.text).c_str(), index, item.hasSubMenu, item.fixedWidth, item.bold, item.italic,
                       item.underline, item.colorOverride, static_cast<uint32_t>(item.textColor)))
            return false;
        if (!AddItemImages(addImage, index, 1, item.imagesBefore)) return false;
        if (!AddItemImages(addImage, index, 0, item.imagesAfter)) return false;
    }
    return true;
}

bool AddItemImages(AddMenuItemImageFunc addImage, int itemIndex, int which, const StrList& images) {
    if (!addImage) return false;
    for (POSITION pos = images.GetHeadPosition(); pos;) {
        const CString& path = images.GetNext(pos);
        if (!addImage(which, Cut(PlugInPath(path)).c_str(), itemIndex)) return false;
    }
    return true;
}

int FontSizeInPixels(const CString& text) {
    static const struct {
        const char* word;
        int pixels;
    } kWords[] = {{"xx-small", 10}, {"x-small", 12}, {"small", 14}, {"medium", 16},
                  {"large", 18},    {"x-large", 20}, {"xx-large", 22}};
    for (const auto& w : kWords)
        if (text.CompareNoCase(w.word) == 0) return w.pixels;
    // Reads the leading digits and ignores the unit: "14pt" gives 14. An unknown word such as
    // "normal" reads as 0 and becomes 10.
    int size = std::atoi(text);
    return size == 0 ? 10 : size;
}

}  // namespace ImagePlugIn
