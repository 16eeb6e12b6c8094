#pragma once
// Fonts as pango knows them: Windows face names mapped to installed families,
// pixel sizes, metrics in the Windows sense, text laid out on one line.
#include <pango/pangocairo.h>

#include <string>

#include "platform/win32/gdi/Font.h"

namespace platform::win32::gdi {

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;  // ascent + descent
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
};

// The installed family that stands in for a Windows face name.
std::string FamilyFor(const std::string& face);
// A new description of the font (the caller frees it).
PangoFontDescription* Describe(const LOGFONTA& font);
FontMetrics MetricsOf(const LOGFONTA& font);

// One line of UTF-8 text in the font, for measuring and drawing. The layout
// belongs to the caller (g_object_unref). `mono` lays out without smoothing,
// for monochrome targets.
PangoLayout* NewLayout(const LOGFONTA& font, const std::string& utf8, bool mono = false);
// Width in pixels of one line of UTF-8 text.
int TextWidth(const LOGFONTA& font, const std::string& utf8);

}  // namespace platform::win32::gdi
