#pragma once
// Fonts and text: which font an item uses, whether a font can be made, and
// measuring and drawing with pango.
#include "imageplugin/Bitmap.h"

#include <map>
#include <string>
#include <tuple>

typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace glintwork {

struct FontRequest {
    std::string family;  // UTF-8
    int pixelSize = 0;   // already multiplied by the scale factor
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

enum class FontCheck { Ok, FamilyNotFound, StyleNotFound };

// Answers whether a family is installed and has a style.
class FontProbe {
public:
    virtual ~FontProbe() = default;
    virtual FontCheck Check(const std::string& family, bool bold, bool italic) = 0;
};

// A family is installed when fontconfig's best match carries its name or one of
// its configured metric aliases (Arial answered by Liberation Sans); a style is
// there when that match has the asked weight and slant.
class FontconfigProbe : public FontProbe {
public:
    FontCheck Check(const std::string& family, bool bold, bool italic) override;

private:
    std::map<std::tuple<std::string, bool, bool>, FontCheck> cache_;
};

enum class TextAlignment { Near = 0, Center = 1, Far = 2 };

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    // Size of the text laid out in a box `layoutWidth` wide (it wraps at that
    // width) and 5000 high, in the pixels of the font's size; false when the
    // font cannot be made.
    virtual bool Measure(const std::string& utf8, const FontRequest& font, TextAlignment alignment,
                         int layoutWidth, double& width, double& height) = 0;
};

class TextEngine : public TextMeasurer {
public:
    // Draws the text in `color` into the rectangle (x, y, width, height) of the
    // canvas, clipped to it, with grey anti-aliasing.
    virtual bool Draw(Bitmap& canvas, const std::string& utf8, const FontRequest& font,
                      TextAlignment alignment, int x, int y, int width, int height, Argb color) = 0;
};

class PangoText : public TextEngine {
public:
    explicit PangoText(FontProbe& fonts);
    ~PangoText() override;
    PangoText(const PangoText&) = delete;
    PangoText& operator=(const PangoText&) = delete;

    bool Measure(const std::string& utf8, const FontRequest& font, TextAlignment alignment,
                 int layoutWidth, double& width, double& height) override;
    bool Draw(Bitmap& canvas, const std::string& utf8, const FontRequest& font,
              TextAlignment alignment, int x, int y, int width, int height, Argb color) override;

private:
    PangoLayout* MakeLayout(const std::string& utf8, const FontRequest& font,
                            TextAlignment alignment, int layoutWidth);

    FontProbe& fonts_;
    PangoContext* context_ = nullptr;
};

}  // namespace glintwork
