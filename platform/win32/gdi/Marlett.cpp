#include "platform/win32/gdi/Marlett.h"

namespace platform::win32::gdi {
namespace {

struct Triangle {
    char glyph;
    double points[6];  // in ems of the cell
};

// Scroll arrows span a little over half the cell; the menu arrow is half the
// height of the down arrow's width and points right.
const Triangle kGlyphs[] = {
    {'3', {0.62, 0.23, 0.62, 0.77, 0.35, 0.50}},
    {'4', {0.38, 0.23, 0.38, 0.77, 0.65, 0.50}},
    {'5', {0.23, 0.62, 0.77, 0.62, 0.50, 0.35}},
    {'6', {0.23, 0.38, 0.77, 0.38, 0.50, 0.65}},
    {'8', {0.38, 0.27, 0.38, 0.73, 0.61, 0.50}},
};

}  // namespace

bool HasMarlettGlyph(char glyph) {
    for (const Triangle& t : kGlyphs)
        if (t.glyph == glyph) return true;
    return false;
}

void MarlettGlyphPath(cairo_t* cr, char glyph, double x, double y, double em) {
    for (const Triangle& t : kGlyphs) {
        if (t.glyph != glyph) continue;
        cairo_move_to(cr, x + t.points[0] * em, y + t.points[1] * em);
        cairo_line_to(cr, x + t.points[2] * em, y + t.points[3] * em);
        cairo_line_to(cr, x + t.points[4] * em, y + t.points[5] * em);
        cairo_close_path(cr);
        return;
    }
}

}  // namespace platform::win32::gdi
