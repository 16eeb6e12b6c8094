/*
 * Draws the parts of a page on a cairo context: filled boxes, pictures, borders, text, the caret,
 * the selection and progress bars. RoundedRectangle only adds an outline to the current path,
 * which the box, picture and rounded border code then fills or clips to. The drawing functions
 * save the context and restore it before they return, so colour, clip and fill rule do not leak to
 * the caller. Text is measured and drawn through pango layouts, and measured widths are kept with
 * the font.
 */
#include "platform/htmlayout/Paint.h"

#include <algorithm>
#include <cmath>

namespace htmlayout {
namespace {

namespace gdi = platform::win32::gdi;

void SetColor(cairo_t* cr, const Color& c) { cairo_set_source_rgba(cr, c.r, c.g, c.b, c.a); }

// Alpha stays as it is. Darker turns 0.5 into 0.3; Lighter goes halfway to white, so even black
// becomes 0.5 and a black inset border still shows two tones.
Color Darker(const Color& c) { return {c.r * 0.6, c.g * 0.6, c.b * 0.6, c.a}; }
Color Lighter(const Color& c) { return {(c.r + 1) / 2, (c.g + 1) / 2, (c.b + 1) / 2, c.a}; }

// One side as the trapezoid between the outer edge and the inner edge.
void SideQuad(cairo_t* cr, double x0, double y0, double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_move_to(cr, x0, y0);
    cairo_line_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_line_to(cr, x3, y3);
    cairo_close_path(cr);
}

}  // namespace

void RoundedRectangle(cairo_t* cr, const Box& b, const Radii& r) {
    if (!r.Any()) {
        cairo_rectangle(cr, b.x, b.y, b.w, b.h);
        return;
    }
    auto corner = [cr](double cx, double cy, double rx, double ry, double from, double to) {
        // A scale of zero would put the context in an error state, so a square corner is a line to
        // the corner point.
        if (rx <= 0 || ry <= 0) {
            cairo_line_to(cr, cx + std::cos(from) * rx, cy + std::sin(from) * ry);
            return;
        }
        // A unit circle scaled to rx by ry gives the elliptical corner. Points are transformed as
        // they are added, so restoring the matrix leaves the curve as it is.
        cairo_save(cr);
        cairo_translate(cr, cx, cy);
        cairo_scale(cr, rx, ry);
        cairo_arc(cr, 0, 0, 1, from, to);
        cairo_restore(cr);
    };
    const double h = M_PI / 2;
    // Keeps this outline apart from an earlier one, as DrawBorders puts two in one path. The
    // corners go clockwise from the top right, and cairo joins the arcs with straight edges.
    cairo_new_sub_path(cr);
    corner(b.x + b.w - r.trx, b.y + r.try_, r.trx, r.try_, -h, 0);
    corner(b.x + b.w - r.brx, b.y + b.h - r.bry, r.brx, r.bry, 0, h);
    corner(b.x + r.blx, b.y + b.h - r.bly, r.blx, r.bly, h, 2 * h);
    corner(b.x + r.tlx, b.y + r.tly, r.tlx, r.tly, 2 * h, 3 * h);
    cairo_close_path(cr);
}

void FillBox(cairo_t* cr, const Box& box, const Radii& radii, const Color& color) {
    if (!color.Visible() || box.w <= 0 || box.h <= 0) return;
    cairo_save(cr);
    SetColor(cr, color);
    RoundedRectangle(cr, box, radii);
    cairo_fill(cr);
    cairo_restore(cr);
}

void DrawPicture(cairo_t* cr, cairo_surface_t* picture, const Box& clip, const Radii& clipRadii, double x,
                 double y, double w, double h, bool repeatX, bool repeatY) {
    const int pw = cairo_image_surface_get_width(picture), ph = cairo_image_surface_get_height(picture);
    if (pw <= 0 || ph <= 0 || w <= 0 || h <= 0) return;
    cairo_save(cr);
    RoundedRectangle(cr, clip, clipRadii);
    cairo_clip(cr);
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(picture);
    cairo_matrix_t matrix;
    // The pattern matrix maps page points to picture pixels, the reverse of placing the picture.
    // For a picture 50 pixels wide drawn 100 wide at x = 10, page x 60 becomes (60 - 10) * 0.5 =
    // 25.
    cairo_matrix_init_scale(&matrix, pw / w, ph / h);
    cairo_matrix_translate(&matrix, -x, -y);
    cairo_pattern_set_matrix(pattern, &matrix);
    cairo_pattern_set_extend(pattern, (repeatX || repeatY) ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, (w == pw && h == ph) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    // Repeating one way only: limit the painted band to the picture's row or column.
    double left = clip.x, top = clip.y, right = clip.x + clip.w, bottom = clip.y + clip.h;
    if (!repeatX) left = std::max(left, x), right = std::min(right, x + w);
    if (!repeatY) top = std::max(top, y), bottom = std::min(bottom, y + h);
    if (right > left && bottom > top) {
        cairo_rectangle(cr, left, top, right - left, bottom - top);
        cairo_fill(cr);
    }
    cairo_pattern_destroy(pattern);
    cairo_restore(cr);
}

void DrawBorders(cairo_t* cr, const Box& b, const Side sides[4], const Radii& radii) {
    auto shown = [](const Side& s) {
        return s.width > 0 && s.style != LineStyle::None && s.style != LineStyle::Hidden && s.color.Visible();
    };
    const Side &l = sides[0], &t = sides[1], &r = sides[2], &bt = sides[3];
    // The order is left, top, right, bottom. A side that is not shown takes no width, so its
    // neighbours run straight to the outer edge.
    const double lw = shown(l) ? l.width : 0, tw = shown(t) ? t.width : 0, rw = shown(r) ? r.width : 0,
                 bw = shown(bt) ? bt.width : 0;
    if (!lw && !tw && !rw && !bw) return;
    cairo_save(cr);
    if (radii.Any()) {
        // Rounded: the ring between the outer and the inner rounded box, in one colour.
        const Side& s = shown(t) ? t : shown(l) ? l : shown(r) ? r : bt;
        Radii inner = radii;
        // The inner curve is the outer one less the border: radius 10 leaves 7 beside a side 3
        // wide, and 0, a square corner, beside one 12 wide.
        inner.tlx = std::max(0.0, radii.tlx - lw), inner.tly = std::max(0.0, radii.tly - tw);
        inner.trx = std::max(0.0, radii.trx - rw), inner.try_ = std::max(0.0, radii.try_ - tw);
        inner.brx = std::max(0.0, radii.brx - rw), inner.bry = std::max(0.0, radii.bry - bw);
        inner.blx = std::max(0.0, radii.blx - lw), inner.bly = std::max(0.0, radii.bly - bw);
        RoundedRectangle(cr, b, radii);
        RoundedRectangle(cr, {b.x + lw, b.y + tw, b.w - lw - rw, b.h - tw - bw}, inner);
        // Both outlines run the same way round, so the default winding rule would fill the middle
        // too.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
        SetColor(cr, s.color);
        cairo_fill(cr);
        cairo_restore(cr);
        return;
    }
    const double x0 = b.x, y0 = b.y, x1 = b.x + b.w, y1 = b.y + b.h;
    // Square corners join without the seams smoothing would leave along the diagonals.
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    auto paint = [&](const Side& s, bool topLeft, auto&& quad) {
        if (!shown(s)) return;
        Color c = s.color;
        if (s.style == LineStyle::Inset || s.style == LineStyle::Groove) c = topLeft ? Darker(c) : Lighter(c);
        if (s.style == LineStyle::Outset || s.style == LineStyle::Ridge) c = topLeft ? Lighter(c) : Darker(c);
        SetColor(cr, c);
        quad();
        // Dashed and dotted sides are drawn solid.
        cairo_fill(cr);
    };
    // Top and left are the light sides of outset, the dark ones of inset.
    paint(t, true, [&] { SideQuad(cr, x0, y0, x1, y0, x1 - rw, y0 + tw, x0 + lw, y0 + tw); });
    // In a box of 100 by 50 at the origin with sides 2 wide, this is (100, 0), (100, 50), (98,
    // 48), (98, 2); the slanted ends are shared with the top and bottom sides.
    paint(r, false, [&] { SideQuad(cr, x1, y0, x1, y1, x1 - rw, y1 - bw, x1 - rw, y0 + tw); });
    paint(bt, false, [&] { SideQuad(cr, x1, y1, x0, y1, x0 + lw, y1 - bw, x1 - rw, y1 - bw); });
    paint(l, true, [&] { SideQuad(cr, x0, y1, x0, y0, x0 + lw, y0 + tw, x0 + lw, y1 - bw); });
    cairo_restore(cr);
}

int TextWidth(const Font& font, const std::string& utf8) {
    auto it = font.widths.find(utf8);
    if (it != font.widths.end()) return it->second;
    PangoLayout* layout = gdi::NewLayout(font.logFont, utf8);
    int w = 0, h = 0;
    pango_layout_get_pixel_size(layout, &w, &h);
    g_object_unref(layout);
    // Placing a caret measures one prefix after another, so widths are kept for reuse. Past 4096
    // texts the whole store is emptied, which bounds its memory.
    if (font.widths.size() > 4096) font.widths.clear();
    font.widths.emplace(utf8, w);
    return w;
}

void DrawText(cairo_t* cr, const Font& font, const std::string& utf8, const Color& color, double x, double y) {
    if (utf8.empty() || !color.Visible()) return;
    PangoLayout* layout = gdi::NewLayout(font.logFont, utf8);
    // Pango counts in fractions of a pixel, PANGO_SCALE to one. With an ascent of 12 and a
    // baseline of 15, the layout starts 3 above y.
    const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    cairo_save(cr);
    SetColor(cr, color);
    // pango puts the layout's own baseline at its top + baseline; the line's
    // baseline lies `ascent` below y.
    cairo_move_to(cr, x, y + font.metrics.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    if (font.overline) {
        int w = 0, h = 0;
        pango_layout_get_pixel_size(layout, &w, &h);
        cairo_rectangle(cr, x, y, w, 1);
        cairo_fill(cr);
    }
    cairo_restore(cr);
    g_object_unref(layout);
}

void DrawCaret(cairo_t* cr, double x, double y, double height, const Color& color) {
    cairo_save(cr);
    SetColor(cr, color);
    // Rounding x down to a whole pixel keeps the bar from being smeared over two columns.
    cairo_rectangle(cr, std::floor(x), y, 1, height);
    cairo_fill(cr);
    cairo_restore(cr);
}

// The alpha of 0.45 lets what is already drawn show through.
void FillSelection(cairo_t* cr, const Box& box) {
    // The classic highlight colour.
    FillBox(cr, box, {}, {0x33 / 255.0, 0x99 / 255.0, 0xFF / 255.0, 0.45});
}

void DrawProgress(cairo_t* cr, const Box& content, double fraction, const Color& color) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    if (fraction <= 0 || content.w <= 0) return;
    // The filled width is rounded to whole pixels: 150 wide at 0.333 is 49.95, drawn as 50.
    FillBox(cr, {content.x, content.y, std::round(content.w * fraction), content.h}, {}, color);
}

}  // namespace htmlayout
