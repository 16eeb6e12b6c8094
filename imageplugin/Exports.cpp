// The seven functions the caller binds by name. Nothing may escape through the
// C boundary: every failure, thrown or returned, answers 0.
#include "imageplugin/PlugInApp.h"

// C linkage keeps the names unmangled, so they can be looked up as written, and default visibility
// exports them even when the library is built with hidden symbols.
#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Runs the call at once, so the lambdas below may capture parameters by reference. Anything true
// becomes exactly 1.
template <class Call>
int Guarded(Call call) noexcept {
    try {
        return call() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

// Called inside the guarded lambdas, so an exception from obtaining the instance is caught as
// well.
glintwork::CPlugInApp& App() { return glintwork::CPlugInApp::Instance(); }

}  // namespace

PLUGIN_EXPORT int InitPlugIn(const PlugInSettings* settings, int32_t* rectangles, int32_t length) {
    return Guarded([&] { return App().InitPlugIn(settings, rectangles, length); });
}

// With C linkage the parameter types are not part of the symbol. A changed order or width here
// would still bind, and the caller would pass wrong values, so both sides must change together.
PLUGIN_EXPORT int AddPlugInString(const char* text, int32_t itemId, int32_t hasSubmenu, int32_t fixedWidth,
                                  int32_t bold, int32_t italic, int32_t underline, int32_t colorOverride,
                                  uint32_t textColor) {
    return Guarded([&] {
        return App().AddPlugInString(text, itemId, hasSubmenu, fixedWidth, bold, italic, underline,
                                     colorOverride, textColor);
    });
}

PLUGIN_EXPORT int AddMenuItemImage(int32_t listA, const char* path, int32_t itemId) {
    return Guarded([&] { return App().AddMenuItemImage(listA, path, itemId); });
}

PLUGIN_EXPORT int RunPlugIn(void) {
    return Guarded([&] { return App().RunPlugIn(); });
}

// The arguments go on in the same order and unchanged; the two strings are the source path, then
// the target path.
PLUGIN_EXPORT int SaveFormattedImgAsPng(int32_t hueShift, int32_t saturationShift, int32_t luminanceShift,
                                        int32_t trueColor, int32_t transparent, uint32_t backgroundColor,
                                        const char* source, const char* target) {
    return Guarded([&] {
        return App().SaveFormattedImgAsPng(hueShift, saturationShift, luminanceShift, trueColor, transparent,
                                           backgroundColor, source, target);
    });
}

PLUGIN_EXPORT int GetImgSize(const char* path, int32_t* width, int32_t* height) {
    return Guarded([&] { return App().GetImgSize(path, width, height); });
}

PLUGIN_EXPORT int CleanUpPlugIn(void) {
    return Guarded([&] { return App().CleanUpPlugIn(); });
}
