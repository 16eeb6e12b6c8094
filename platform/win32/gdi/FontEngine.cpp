/*
 * Turns a LOGFONTA into pango descriptions, layouts and pixel metrics. Describe joins the family
 * from FamilyFor with the size from EmFor, and both MetricsOf and NewLayout start from its result.
 * Each thread has its own font map, contexts and metrics cache, created by its first call to
 * Fonts. A positive height costs an extra measurement, because the em size must be worked out from
 * the cell height.
 */
#include "platform/win32/gdi/FontEngine.h"

#include <fontconfig/fontconfig.h>
#include <hb-ot.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <mutex>
#include <utility>

namespace platform::win32::gdi {
namespace {

// Faces that Windows programs name, by the installed family of the closest
// metrics: Tahoma from the Wine fonts, the metric-compatible Liberation
// families for the core fonts, DejaVu Sans (wide, like Verdana) otherwise.
const std::pair<const char*, const char*> kFaces[] = {
    {"tahoma", "Tahoma"},
    {"ms sans serif", "Tahoma"},
    {"ms shell dlg", "Tahoma"},
    {"ms shell dlg 2", "Tahoma"},
    {"microsoft sans serif", "Tahoma"},
    {"segoe ui", "Tahoma"},
    {"system", "Tahoma"},
    {"verdana", "DejaVu Sans"},
    {"arial", "Liberation Sans"},
    {"helvetica", "Liberation Sans"},
    {"times new roman", "Liberation Serif"},
    {"courier new", "Liberation Mono"},
    {"courier", "Liberation Mono"},
    {"terminal", "Liberation Mono"},
    {"fixedsys", "Liberation Mono"},
};

// The Wine fonts live outside fontconfig's folders; their families join the
// process's configuration before the first font map is made.
void AddWineFonts() {
    // The fontconfig configuration belongs to the whole process while font maps are made per
    // thread, so the files are added once, whichever thread comes first.
    static std::once_flag once;
    std::call_once(once, [] {
        FcConfig* config = FcConfigGetCurrent();
        for (const char* file : {"tahoma.ttf", "tahomabd.ttf"}) {
            const std::string path = std::string("/usr/share/wine/fonts/") + file;
            FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str()));
        }
    });
}

// What one thread needs for text: a smoothed and an unsmoothed context over one font map, and the
// metrics already measured, which stay until the thread ends.
struct ThreadFonts {
    PangoFontMap* map = nullptr;
    PangoContext* smooth = nullptr;
    PangoContext* mono = nullptr;
    std::map<std::string, FontMetrics> metrics;

    ThreadFonts() {
        // Must come before the map is made, so that the map finds the added families.
        AddWineFonts();
        map = pango_cairo_font_map_new();
        smooth = NewContext(CAIRO_ANTIALIAS_GRAY);
        mono = NewContext(CAIRO_ANTIALIAS_NONE);
    }
    ~ThreadFonts() {
        g_object_unref(smooth);
        g_object_unref(mono);
        g_object_unref(map);
    }
    PangoContext* NewContext(cairo_antialias_t antialias) {
        PangoContext* context = pango_font_map_create_context(map);
        // The resolution matters for sizes in points only; the descriptions made here carry
        // absolute pixel sizes.
        pango_cairo_context_set_resolution(context, 96);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_antialias(options, antialias);
        // Whole-pixel advances, as GDI places characters.
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        return context;
    }
};

// Pango's font maps are not shared between threads.
ThreadFonts& Fonts() {
    // The reference, and layouts made from these contexts, belong to the calling thread.
    thread_local ThreadFonts fonts;
    return fonts;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // bytes above 127 may be as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

std::string FaceOf(const LOGFONTA& font) {
    // The length is bounded because a LOGFONTA handed in directly may fill all 32 bytes without a
    // terminator.
    return std::string(font.lfFaceName, strnlen(font.lfFaceName, LF_FACESIZE));
}

// Holds just the fields that change the metrics, such as "arial/-12/700/0"; underline and
// strikeout do not. A further field that affects size or shape must be added here, or different
// fonts would share one cache entry.
std::string Key(const LOGFONTA& font) {
    return Lower(FaceOf(font)) + "/" + std::to_string(font.lfHeight) + "/" +
           std::to_string(font.lfWeight) + "/" + std::to_string(font.lfItalic != 0);
}

// Metrics of a font of `em` pixels per em. Ascent and descent are the font's
// Windows clipping heights (OS/2 usWinAscent and usWinDescent), scaled and
// rounded as Windows does, so line heights match; pango's own for fonts
// without them.
FontMetrics Measure(PangoFontDescription* description, double em) {
    // This changes the caller's description, which keeps the size afterwards.
    pango_font_description_set_absolute_size(description, em * PANGO_SCALE);
    PangoFontMetrics* m = pango_context_get_metrics(Fonts().smooth, description, nullptr);
    FontMetrics out;
    out.ascent = static_cast<int>(std::ceil(pango_font_metrics_get_ascent(m) / double(PANGO_SCALE)));
    out.descent = static_cast<int>(std::ceil(pango_font_metrics_get_descent(m) / double(PANGO_SCALE)));
    if (PangoFont* font = pango_context_load_font(Fonts().smooth, description)) {
        hb_face_t* face = hb_font_get_face(pango_font_get_hb_font(font));
        const unsigned upem = hb_face_get_upem(face);
        // A separate font scaled to the units per em makes the metrics come back in font units,
        // without touching the scale of pango's own font.
        hb_font_t* units = hb_font_create(face);
        hb_font_set_scale(units, static_cast<int>(upem), static_cast<int>(upem));
        hb_position_t ascent = 0, descent = 0;
        // Both values and a positive ascent are needed; otherwise the pango figures set above
        // stay.
        if (upem > 0 &&
            hb_ot_metrics_get_position(units, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, &ascent) &&
            hb_ot_metrics_get_position(units, HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, &descent) &&
            ascent > 0) {
            // With 2048 units per em, an ascent of 2000 at 16 pixels gives 15.6, so 16. The
            // descent may come back negative, hence the absolute value.
            out.ascent = static_cast<int>(std::lround(ascent * em / upem));
            out.descent = static_cast<int>(std::lround(std::abs(descent) * em / upem));
        }
        // The face is borrowed from pango's font and is not released here.
        hb_font_destroy(units);
        g_object_unref(font);
    }
    // Adding the rounded parts keeps height equal to ascent plus descent exactly.
    out.height = out.ascent + out.descent;
    out.internalLeading = std::max(0, out.height - static_cast<int>(std::lround(em)));
    out.aveCharWidth = static_cast<int>(
        std::lround(pango_font_metrics_get_approximate_char_width(m) / double(PANGO_SCALE)));
    pango_font_metrics_unref(m);
    return out;
}

// Pixels per em for a LOGFONT height: negative is the character height (the
// em), positive the cell height, 0 the default.
double EmFor(const LOGFONTA& font, PangoFontDescription* description) {
    if (font.lfHeight < 0) return -static_cast<double>(font.lfHeight);
    if (font.lfHeight == 0) return 12;
    // Measured at 100 pixels per em to keep rounding errors small: if the cell is then 121 high, a
    // wanted height of 16 gives an em of about 13.2. The description must already have its family,
    // weight and style, and is left at size 100.
    const FontMetrics probe = Measure(description, 100);
    return probe.height > 0 ? font.lfHeight * 100.0 / probe.height : font.lfHeight;
}

}  // namespace

std::string FamilyFor(const std::string& face) {
    // Whole names are compared without regard to case. An unlisted name passes through unchanged
    // for fontconfig to match, and an empty one becomes Tahoma.
    const std::string key = Lower(face);
    for (const auto& [windows, family] : kFaces)
        if (key == windows) return family;
    return face.empty() ? "Tahoma" : face;
}

PangoFontDescription* Describe(const LOGFONTA& font) {
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, FamilyFor(FaceOf(font)).c_str());
    // 0 means normal weight; 50 becomes 100 and 1200 becomes 1000.
    const int weight = font.lfWeight == 0 ? 400 : std::clamp<int>(font.lfWeight, 100, 1000);
    pango_font_description_set_weight(description, static_cast<PangoWeight>(weight));
    pango_font_description_set_style(description,
                                     font.lfItalic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    // Has to come last: EmFor may measure with the family, weight and style set above, and this
    // call replaces its probe size.
    pango_font_description_set_absolute_size(description, EmFor(font, description) * PANGO_SCALE);
    return description;
}

FontMetrics MetricsOf(const LOGFONTA& font) {
    ThreadFonts& fonts = Fonts();
    const std::string key = Key(font);
    auto it = fonts.metrics.find(key);
    if (it != fonts.metrics.end()) return it->second;
    PangoFontDescription* description = Describe(font);
    // Reads back the em that Describe settled on, so a positive height is not probed twice.
    const double em = pango_font_description_get_size(description) / double(PANGO_SCALE);
    FontMetrics metrics = Measure(description, em);
    // Taken as the width of "W", the widest letter of most faces.
    PangoLayout* layout = pango_layout_new(fonts.smooth);
    pango_layout_set_font_description(layout, description);
    pango_layout_set_text(layout, "W", -1);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    metrics.maxCharWidth = w;
    g_object_unref(layout);
    pango_font_description_free(description);
    fonts.metrics.emplace(key, metrics);
    return metrics;
}

// The contexts differ only in smoothing; size and family come from Describe in both cases.
PangoLayout* NewLayout(const LOGFONTA& font, const std::string& utf8, bool mono) {
    ThreadFonts& fonts = Fonts();
    PangoLayout* layout = pango_layout_new(mono ? fonts.mono : fonts.smooth);
    PangoFontDescription* description = Describe(font);
    pango_layout_set_font_description(layout, description);
    // The layout keeps its own copy, so the description can go at once.
    pango_font_description_free(description);
    if (font.lfUnderline || font.lfStrikeOut) {
        PangoAttrList* attributes = pango_attr_list_new();
        // A new attribute spans the whole text by default, and the list takes ownership of it.
        if (font.lfUnderline) pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (font.lfStrikeOut) pango_attr_list_insert(attributes, pango_attr_strikethrough_new(TRUE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    // Line breaks in the text then no longer start a new line.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, utf8.c_str(), static_cast<int>(utf8.size()));
    return layout;
}

int TextWidth(const LOGFONTA& font, const std::string& utf8) {
    if (utf8.empty()) return 0;
    PangoLayout* layout = NewLayout(font, utf8);
    PangoRectangle logical;
    // The logical extents are used because, unlike the ink, they include trailing spaces. The
    // width is rounded up, so 10.2 pixels count as 11.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return static_cast<int>(std::ceil(logical.width / double(PANGO_SCALE)));
}

}  // namespace platform::win32::gdi
