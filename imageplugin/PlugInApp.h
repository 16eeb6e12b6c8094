#pragma once
// The plug-in's state between the exported calls: the settings copy, the item
// list and the caller's rectangle array. One instance lives as long as the
// library is loaded; tests make their own.
#include "imageplugin/MenuItem.h"
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/Text.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace glintwork {

class CPlugInApp {
public:
    CPlugInApp();
    ~CPlugInApp();

    static CPlugInApp& Instance();

    bool InitPlugIn(const PlugInSettings* settings, int32_t* rectangles, int32_t length);
    bool AddPlugInString(const char* text, int32_t itemId, int32_t hasSubmenu, int32_t fixedWidth,
                         int32_t bold, int32_t italic, int32_t underline, int32_t colorOverride,
                         uint32_t textColor);
    bool AddMenuItemImage(int32_t listA, const char* path, int32_t itemId);
    bool RunPlugIn();
    bool SaveFormattedImgAsPng(int32_t hueShift, int32_t saturationShift, int32_t luminanceShift,
                               int32_t trueColor, int32_t transparent, uint32_t backgroundColor,
                               const char* source, const char* target);
    bool GetImgSize(const char* path, int32_t* width, int32_t* height);
    bool CleanUpPlugIn();

    const PlugInSettings& Settings() const { return settings_; }
    const std::vector<MenuItem>& Items() const { return items_; }

private:
    bool started_ = false;  // between InitPlugIn and CleanUpPlugIn
    std::vector<MenuItem> items_;
    PlugInSettings settings_{};
    int32_t* rectangles_ = nullptr;
    int32_t rectangleLength_ = 0;
    FontconfigProbe fonts_;
    std::unique_ptr<PangoText> text_;
};

}  // namespace glintwork
