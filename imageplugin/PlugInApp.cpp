/*
 * Carries one menu from its settings to the rendered images, holding the state that the calls
 * share. InitPlugIn has to come first, since measuring, image loading and rendering all use the
 * settings it copies; items are then added, images are attached to them by id, and RunPlugIn hands
 * everything to RenderMenu. Most calls fail until started_ is set.
 */
#include "imageplugin/PlugInApp.h"

#include "imageplugin/ImageFile.h"
#include "imageplugin/Images.h"
#include "imageplugin/Layout.h"
#include "imageplugin/Renderer.h"
#include "imageplugin/Settings.h"

#include <cstring>

namespace glintwork {

CPlugInApp::CPlugInApp() = default;
CPlugInApp::~CPlugInApp() = default;

// Built on the first call and shared by all later ones; the members take no lock.
CPlugInApp& CPlugInApp::Instance() {
    static CPlugInApp app;
    return app;
}

bool CPlugInApp::InitPlugIn(const PlugInSettings* settings, int32_t* rectangles, int32_t length) {
    started_ = true;
    if (!text_) text_ = std::make_unique<PangoText>(fonts_);
    // A library that stays mapped after the caller unloads it must not carry
    // the previous menu's items into this one.
    items_.clear();
    // Only the pointer is kept, so the caller's array must stay valid until RunPlugIn has
    // finished.
    rectangles_ = rectangles;
    rectangleLength_ = length;
    if (!settings) {
        std::memset(&settings_, 0, sizeof settings_);
        return false;
    }
    std::memcpy(&settings_, settings, sizeof settings_);
    // Works on the copy, and before the paths and font name in it are used.
    TerminateTextFields(settings_);
    ImageFiles images(settings_.codePage);
    return ValidateSettings(settings_, fonts_, images);
}

bool CPlugInApp::AddPlugInString(const char* text, int32_t itemId, int32_t hasSubmenu, int32_t fixedWidth,
                                 int32_t bold, int32_t italic, int32_t underline, int32_t colorOverride,
                                 uint32_t textColor) {
    if (!started_ || !text) return false;
    MenuItem item;
    item.id = itemId;
    item.hasSubmenu = hasSubmenu != 0;
    item.text = text;
    item.bold = bold != 0;
    item.italic = italic != 0;
    item.underline = underline != 0;
    item.colorOverride = colorOverride != 0;
    item.textColor = textColor;
    // Measured before it is stored, so an item that fails leaves the list as it was.
    if (!MeasureNewItem(settings_, item, fixedWidth, *text_)) return false;
    items_.push_back(std::move(item));
    return true;
}

// The item must have been added already. With duplicate ids the first one gets the image, and
// repeated calls append in drawing order.
bool CPlugInApp::AddMenuItemImage(int32_t listA, const char* path, int32_t itemId) {
    if (!path) return false;
    for (MenuItem& item : items_)
        if (item.id == itemId) {
            (listA ? item.imagesA : item.imagesB).emplace_back(path);
            return true;
        }
    return false;
}

bool CPlugInApp::RunPlugIn() {
    if (!started_) return false;
    ImageFiles images(settings_.codePage);
    return RenderMenu(settings_, items_, *text_, images, RectangleArray{rectangles_, rectangleLength_});
}

// Colours and shifts come from the arguments; the stored settings supply just the code page.
bool CPlugInApp::SaveFormattedImgAsPng(int32_t hueShift, int32_t saturationShift, int32_t luminanceShift,
                                       int32_t trueColor, int32_t transparent, uint32_t backgroundColor,
                                       const char* source, const char* target) {
    if (!started_ || !source || !target) return false;
    ImageFiles images(settings_.codePage);
    return SaveFormattedImage(hueShift, saturationShift, luminanceShift, trueColor != 0, transparent != 0,
                              backgroundColor, source, target, images, settings_.codePage);
}

bool CPlugInApp::GetImgSize(const char* path, int32_t* width, int32_t* height) {
    if (!started_ || !path || !width || !height) return false;
    ImageFiles images(settings_.codePage);
    const Bitmap* image = images.Load(path);
    // On failure width and height keep the caller's values.
    if (!image) return false;
    *width = image->Width();
    *height = image->Height();
    return true;
}

bool CPlugInApp::CleanUpPlugIn() {
    // Items and settings stay in memory until the next InitPlugIn replaces them.
    started_ = false;
    return true;
}

}  // namespace glintwork
