#pragma once
// The few glyphs of the Windows symbol font "Marlett" that the programs draw,
// as paths: the font is not installed here. A glyph fills a square cell one em
// wide.
#include <cairo.h>

namespace platform::win32::gdi {

// True for the glyphs drawn here: "3" left, "4" right, "5" up and "6" down
// arrows (triangles), "8" the small right-pointing menu arrow.
bool HasMarlettGlyph(char glyph);
// Adds the glyph's outline to the path, cell top-left at (x, y), `em` pixels.
void MarlettGlyphPath(cairo_t* cr, char glyph, double x, double y, double em);

}  // namespace platform::win32::gdi
