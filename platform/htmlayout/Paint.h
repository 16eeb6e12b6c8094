#pragma once
// Drawing of the page's boxes with cairo, and of its text with the drawing
// layer's pango fonts: backgrounds, borders, pictures, text, and the text
// input's and progress bar's own parts.
#include <cairo.h>

#include <string>
#include <unordered_map>

#include "platform/win32/gdi/FontEngine.h"

namespace htmlayout {

struct Color {
    double r = 0, g = 0, b = 0, a = 1;
    bool Visible() const { return a > 0; }
};

struct Box {
    double x = 0, y = 0, w = 0, h = 0;
};

// Corner radii, x and y of each corner, clockwise from the top left.
struct Radii {
    double tlx = 0, tly = 0, trx = 0, try_ = 0, brx = 0, bry = 0, blx = 0, bly = 0;
    bool Any() const { return tlx || tly || trx || try_ || brx || bry || blx || bly; }
};

enum class LineStyle { None, Hidden, Dotted, Dashed, Solid, Double, Groove, Ridge, Inset, Outset };

struct Side {
    int width = 0;
    LineStyle style = LineStyle::None;
    Color color;
};

// A font of the page: a logical font of the drawing layer plus what CSS adds.
struct Font {
    LOGFONTA logFont{};
    platform::win32::gdi::FontMetrics metrics;
    bool overline = false;
    mutable std::unordered_map<std::string, int> widths;
};

// Adds a rounded (or plain) rectangle to the path.
void RoundedRectangle(cairo_t* cr, const Box& box, const Radii& radii);
void FillBox(cairo_t* cr, const Box& box, const Radii& radii, const Color& color);
// Draws the picture scaled to w x h with its corner at (x, y), repeated
// across or down (or both) inside `clip`.
void DrawPicture(cairo_t* cr, cairo_surface_t* picture, const Box& clip, const Radii& clipRadii, double x,
                 double y, double w, double h, bool repeatX, bool repeatY);
// left, top, right, bottom
void DrawBorders(cairo_t* cr, const Box& box, const Side sides[4], const Radii& radii);

int TextWidth(const Font& font, const std::string& utf8);
// Text with its top-left at (x, y) of a line whose baseline is `ascent` below y.
void DrawText(cairo_t* cr, const Font& font, const std::string& utf8, const Color& color, double x, double y);

void DrawCaret(cairo_t* cr, double x, double y, double height, const Color& color);
void FillSelection(cairo_t* cr, const Box& box);
// A progress bar: the track is the element's own background; the part done
// in `color`.
void DrawProgress(cairo_t* cr, const Box& content, double fraction, const Color& color);

}  // namespace htmlayout
