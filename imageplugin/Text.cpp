/*
 * Checks fonts through fontconfig and lays out, measures and draws text with pango and cairo.
 * Measure and Draw both build their layout in MakeLayout, so equal arguments wrap the same way in
 * both. MakeLayout asks the FontProbe first and refuses a font that is not really there, where
 * pango would silently substitute another. Drawing produces a coverage mask, which is then blended
 * into the canvas in the text colour.
 */
#include "imageplugin/Text.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace glintwork {
namespace {

constexpr int kLayoutHeight = 5000;

using PatternPtr = std::unique_ptr<FcPattern, void (*)(FcPattern*)>;

// The family names bound strongly in a substituted pattern: the asked name and
// the metric-compatible aliases that fontconfig's configuration adds to it.
std::vector<std::string> StrongFamilies(FcPattern* pattern) {
    // Names are copied because the strings belong to the pattern. Weakly bound ones are left out:
    // they are general fallbacks, and accepting them would make nearly any missing family look
    // installed.
    std::vector<std::string> names;
    FcPatternIter it;
    FcPatternIterStart(pattern, &it);
    if (!FcPatternFindIter(pattern, &it, FC_FAMILY)) return names;
    int count = FcPatternIterValueCount(pattern, &it);
    for (int i = 0; i < count; ++i) {
        FcValue value;
        FcValueBinding binding;
        if (FcPatternIterGetValue(pattern, &it, i, &value, &binding) != FcResultMatch) continue;
        if (value.type == FcTypeString && binding != FcValueBindingWeak)
            names.emplace_back(reinterpret_cast<const char*>(value.u.s));
    }
    return names;
}

}  // namespace

// FcFontMatch returns the closest font even when the family is missing, so a match alone proves
// nothing. The answer comes from comparing the matched names with the strongly bound names of the
// request.
FontCheck FontconfigProbe::Check(const std::string& family, bool bold, bool italic) {
    auto key = std::make_tuple(family, bold, italic);
    auto cached = cache_.find(key);
    if (cached != cache_.end()) return cached->second;

    PatternPtr pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    // Substitution must run before StrongFamilies and the match, since it adds the aliases that
    // both depend on.
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    std::vector<std::string> wanted = StrongFamilies(pattern.get());

    FcResult result;
    PatternPtr match(FcFontMatch(nullptr, pattern.get(), &result), FcPatternDestroy);
    FontCheck answer = FontCheck::FamilyNotFound;
    if (match) {
        bool familyFound = false;
        FcChar8* name = nullptr;
        // A font can carry several family names, for instance in different languages, so each is
        // compared, ignoring case, until one fits.
        for (int i = 0; !familyFound && FcPatternGetString(match.get(), FC_FAMILY, i, &name) == FcResultMatch; ++i)
            for (const std::string& w : wanted)
                if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(w.c_str())) == 0)
                    familyFound = true;
        if (familyFound) {
            // These defaults stand when the match has no weight or slant of its own.
            int weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
            FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
            FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
            // Demibold and heavier count as bold, and oblique counts as italic. The test works
            // both ways: a family with only a bold face does not satisfy a request for regular.
            bool styleFound = (weight >= FC_WEIGHT_DEMIBOLD) == bold && (slant != FC_SLANT_ROMAN) == italic;
            answer = styleFound ? FontCheck::Ok : FontCheck::StyleNotFound;
        }
    }
    // Refusals are remembered too, so a font installed later is not noticed by this probe.
    cache_.emplace(key, answer);
    return answer;
}

// Keeps a reference to the probe, which must outlive this object. The default font map belongs to
// pango and is not released here; the context is owned and released in the destructor.
PangoText::PangoText(FontProbe& fonts) : fonts_(fonts) {
    context_ = pango_font_map_create_context(pango_cairo_font_map_get_default());
    cairo_font_options_t* options = cairo_font_options_create();
    // Grey anti-aliasing only: subpixel colours would survive into the images.
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    pango_cairo_context_set_font_options(context_, options);
    // Pango has taken its own copy of the options.
    cairo_font_options_destroy(options);
}

PangoText::~PangoText() {
    if (context_) g_object_unref(context_);
}

// Returns a layout that the caller must release with g_object_unref, or null when the size is not
// positive or the probe does not confirm family and style.
PangoLayout* PangoText::MakeLayout(const std::string& utf8, const FontRequest& font,
                                   TextAlignment alignment, int layoutWidth) {
    if (font.pixelSize <= 0 || fonts_.Check(font.family, font.bold, font.italic) != FontCheck::Ok)
        return nullptr;
    PangoLayout* layout = pango_layout_new(context_);
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, font.family.c_str());
    // An absolute size is in device units, so the screen resolution plays no part. Pango counts in
    // 1/1024 of a pixel, so 24 becomes 24576.
    pango_font_description_set_absolute_size(description, static_cast<double>(font.pixelSize) * PANGO_SCALE);
    pango_font_description_set_weight(description, font.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(description, font.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    if (font.underline) {
        PangoAttrList* attributes = pango_attr_list_new();
        // The list takes over the attribute and the layout holds its own reference to the list, so
        // only the list is released here.
        pango_attr_list_insert(attributes, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        pango_layout_set_attributes(layout, attributes);
        pango_attr_list_unref(attributes);
    }
    pango_layout_set_text(layout, utf8.data(), static_cast<int>(utf8.size()));
    // A width of -1 switches wrapping off, so lines break only where the text itself breaks them.
    pango_layout_set_width(layout, layoutWidth > 0 ? layoutWidth * PANGO_SCALE : -1);
    // Breaks between words where possible and inside a word that is wider than the box.
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, alignment == TextAlignment::Near   ? PANGO_ALIGN_LEFT
                                       : alignment == TextAlignment::Far ? PANGO_ALIGN_RIGHT
                                                                         : PANGO_ALIGN_CENTER);
    return layout;
}

bool PangoText::Measure(const std::string& utf8, const FontRequest& font, TextAlignment alignment,
                        int layoutWidth, double& width, double& height) {
    PangoLayout* layout = MakeLayout(utf8, font, alignment, layoutWidth);
    if (!layout) return false;
    width = height = 0;
    // An empty text measures 0 by 0, where pango would report the height of a line. The layout is
    // still made first, so an unusable font fails even without text.
    if (!utf8.empty()) {
        PangoRectangle logical;
        // The logical box counts the full line height and advance widths, not just the inked
        // pixels, so texts with and without descenders get the same height.
        pango_layout_get_extents(layout, nullptr, &logical);
        width = static_cast<double>(logical.width) / PANGO_SCALE;
        height = std::min(static_cast<double>(logical.height) / PANGO_SCALE,
                          static_cast<double>(kLayoutHeight));
    }
    g_object_unref(layout);
    return true;
}

bool PangoText::Draw(Bitmap& canvas, const std::string& utf8, const FontRequest& font,
                     TextAlignment alignment, int x, int y, int width, int height, Argb color) {
    PangoLayout* layout = MakeLayout(utf8, font, alignment, width);
    if (!layout) return false;
    bool ok = true;
    // An empty box or text draws nothing and still succeeds, provided the font is usable.
    if (width > 0 && height > 0 && !utf8.empty()) {
        // Coverage only: the colour is blended in afterwards on straight alpha.
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, width, height);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgba(cr, 0, 0, 0, 1);
        pango_cairo_show_layout(cr, layout);
        cairo_destroy(cr);
        cairo_surface_flush(surface);
        // Cairo keeps the first error in the surface, so this one check after the flush also
        // covers a surface that could not be created.
        ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
        if (ok) {
            const unsigned char* data = cairo_image_surface_get_data(surface);
            int stride = cairo_image_surface_get_stride(surface);
            for (int row = 0; row < height; ++row)
                for (int col = 0; col < width; ++col)
                    canvas.BlendPixel(x + col, y + row, color, data[static_cast<size_t>(row) * stride + col]);
        }
        cairo_surface_destroy(surface);
    }
    g_object_unref(layout);
    return ok;
}

}  // namespace glintwork
