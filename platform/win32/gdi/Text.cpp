/*
 * Draws and measures text with the font, colours and alignment held in the DC's state. Text is
 * turned into UTF-8 first, and byte offsets into that form are what the helpers pass around.
 * DrawText splits its text into paragraphs, wraps them, strips the prefixes and shortens lines, in
 * that order, then places each line in the rectangle; ExtTextOut places a single line by the DC's
 * text alignment. Both end in DrawLine, which paints background, glyphs and underline. The
 * measuring calls use the same font and TextWidth or a Pango layout, and draw nothing.
 */
#include "platform/win32/gdi/Text.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/base/CodePage.h"
#include "platform/win32/gdi/DeviceContext.h"
#include "platform/win32/gdi/FontEngine.h"
#include "platform/win32/gdi/Internal.h"
#include "platform/win32/gdi/Raster.h"

namespace platform::win32::gdi {
namespace {

std::string ToUtf8(LPCSTR text, int count) {
    if (!text) return std::string();
    // A negative count means up to the terminating zero; otherwise exactly count bytes are read,
    // with no stop at a zero.
    const size_t length = count < 0 ? std::strlen(text) : static_cast<size_t>(count);
    return platform::AnsiToUtf8(std::string_view(text, length));
}

void SetSource(cairo_t* cr, COLORREF c) {
    // Scales each channel from 0 to 255 down to cairo's 0.0 to 1.0.
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

// A line of text ready to draw: prefixes taken out, the underlined character
// (if any) as a byte range of the text.
struct Line {
    std::string text;
    // Start is inclusive and end exclusive, both in bytes of the stripped text; -1 means no
    // underline.
    int underlineStart = -1;
    int underlineEnd = -1;
    // Not kept in step with the text: whoever sets or shortens the text must measure it again.
    int width = 0;
};

// Removes "&" prefixes: "&&" is "&", "&x" underlines x (the last such wins).
Line StripPrefixes(const std::string& text, bool keep, bool hide) {
    // For example "&File && E&xit" becomes "File & Exit" with the range 8 to 9, the x.
    Line line;
    if (keep) {
        line.text = text;
        return line;
    }
    for (size_t i = 0; i < text.size(); i++) {
        if (text[i] != '&') {
            line.text += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '&') {
            line.text += '&';
            i++;
            continue;
        }
        // A single "&" at the very end has nothing to mark and is dropped.
        if (i + 1 >= text.size()) break;
        if (!hide) {
            // The marked character is not yet appended, so the current length is where it will
            // start. The next pass of the loop copies it like any other.
            line.underlineStart = static_cast<int>(line.text.size());
            size_t end = i + 2;  // one UTF-8 character
            while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) end++;
            // The end was found in the source text, so only the length carries over. For "&é" it
            // is 2 bytes, giving the range 0 to 2.
            line.underlineEnd = line.underlineStart + static_cast<int>(end - (i + 1));
        }
    }
    return line;
}

// Byte offsets where UTF-8 characters start, plus the end.
std::vector<size_t> CharStarts(const std::string& text) {
    // Continuation bytes are skipped: "aé" gives 0, 1, 3. Cutting at one of these offsets never
    // splits a character.
    std::vector<size_t> starts;
    for (size_t i = 0; i < text.size(); i++)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
    starts.push_back(text.size());
    return starts;
}

// Cuts characters off the end until the text with "..." fits the width.
void EndEllipsis(Line& line, const LOGFONTA& font, int width) {
    if (line.width <= width) return;
    std::vector<size_t> starts = CharStarts(line.text);
    // The last entry is the end of the text, so the first try already drops one character: "Save"
    // is tried as "Sav...", then "Sa...".
    for (size_t keep = starts.size() - 1; keep-- > 0;) {
        std::string candidate = line.text.substr(0, starts[keep]) + "...";
        const int w = TextWidth(font, candidate);
        // With no characters left, "..." is taken even if it is too wide.
        if (w <= width || keep == 0) {
            line.text = candidate;
            line.width = w;
            // An underline that reaches into the cut part goes, since its bytes are no longer in
            // the text.
            if (line.underlineEnd > static_cast<int>(starts[keep])) line.underlineStart = line.underlineEnd = -1;
            return;
        }
    }
}

// Greedy line filling at spaces; a word wider than the width stays whole.
std::vector<std::string> WrapWords(const std::string& paragraph, const LOGFONTA& font, int width) {
    std::vector<std::string> lines;
    std::string current;
    size_t i = 0;
    while (i < paragraph.size()) {
        // Finding a space at i itself gives an empty word, which is how leading spaces disappear.
        size_t wordEnd = paragraph.find(' ', i);
        if (wordEnd == std::string::npos) wordEnd = paragraph.size();
        const std::string word = paragraph.substr(i, wordEnd - i);
        const std::string candidate = current.empty() ? word : current + " " + word;
        // The test for an empty line lets the first word in at any width; without it a word that
        // is too wide would push out an empty line first.
        if (!current.empty() && TextWidth(font, candidate) > width) {
            lines.push_back(current);
            current = word;
        } else {
            current = candidate;
        }
        // Skips the whole run of spaces, and the candidate above puts back just one, so "a   b"
        // comes out as "a b".
        i = wordEnd;
        while (i < paragraph.size() && paragraph[i] == ' ') i++;
    }
    // Done even when nothing was collected, so an empty paragraph still gives one line and keeps
    // its height.
    lines.push_back(current);
    return lines;
}

// Draws one line with its top-left corner at logical (x, y): the cell box in
// the bk colour when opaque, then the glyphs, then the prefix underline.
void DrawLine(DC& dc, HDC hdc, const Line& line, int x, int y, const RECT* clip, bool opaque) {
    const LOGFONTA& font = dc.state.font->logFont;
    const FontMetrics metrics = MetricsOf(font);
    cairo_t* cr = CreateCairo(hdc);
    if (!cr) return;
    if (clip) {
        cairo_rectangle(cr, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr);
    }
    // On a monochrome DC both the background and the text colour go through MonoColor.
    const bool mono = dc.Monochrome();
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    // Painted before the glyphs, which it would otherwise cover. The box is as wide as the
    // measured text and as high as the font's cell.
    if (opaque && line.width > 0) {
        SetSource(cr, mono ? MonoColor(dc.state.bkColor) : dc.state.bkColor);
        cairo_rectangle(cr, x, y, line.width, metrics.height);
        cairo_fill(cr);
    }
    const COLORREF text = mono ? MonoColor(dc.state.textColor) : dc.state.textColor;
    SetSource(cr, text);
    PangoLayout* layout = NewLayout(font, line.text, mono);
    const double baseline = pango_layout_get_baseline(layout) / double(PANGO_SCALE);
    // Pango draws from the layout's top, and its baseline can differ from the font's ascent. With
    // an ascent of 13 and a layout baseline of 14.5 the layout starts at y - 1.5, so the glyphs
    // stand on y + 13.
    cairo_move_to(cr, x, y + metrics.ascent - baseline);
    pango_cairo_show_layout(cr, layout);
    if (line.underlineStart >= 0) {
        PangoRectangle first, last;
        pango_layout_index_to_pos(layout, line.underlineStart, &first);
        // The end is exclusive, so the byte before it belongs to the last underlined character.
        pango_layout_index_to_pos(layout, line.underlineEnd - 1, &last);
        const int left = x + PANGO_PIXELS(first.x);
        const int right = x + PANGO_PIXELS(last.x + last.width);
        // One pixel high, one row below the row at y + ascent.
        cairo_rectangle(cr, left, y + metrics.ascent + 1, right - left, 1);
        cairo_fill(cr);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
}

}  // namespace
}  // namespace platform::win32::gdi

using namespace platform::win32::gdi;

// The DC's text alignment plays no part here; the format flags alone place the lines.
int DrawText(HDC hdc, LPCSTR text, int count, RECT* rect, UINT format) {
    auto dc = FindDC(hdc);
    if (!dc || !rect) return 0;
    const LOGFONTA& font = dc->state.font->logFont;
    const FontMetrics metrics = MetricsOf(font);
    const std::string utf8 = ToUtf8(text, count);
    const int width = rect->right - rect->left;
    const bool noPrefix = format & DT_NOPREFIX, hidePrefix = format & DT_HIDEPREFIX;

    std::vector<std::string> paragraphs;
    if (format & DT_SINGLELINE) {
        paragraphs.push_back(utf8);
    } else {
        size_t start = 0;
        // "a\r\nb\n" gives "a", "b" and an empty third paragraph: a newline at the end adds a line
        // to the height.
        while (true) {
            size_t end = utf8.find('\n', start);
            std::string part = utf8.substr(start, end == std::string::npos ? std::string::npos : end - start);
            if (!part.empty() && part.back() == '\r') part.pop_back();
            paragraphs.push_back(part);
            if (end == std::string::npos) break;
            start = end + 1;
        }
    }
    std::vector<Line> lines;
    for (const std::string& paragraph : paragraphs) {
        std::vector<std::string> pieces;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) {
            // Measure without the prefix marks, wrap, then strip per line.
            pieces = WrapWords(paragraph, font, width);
        } else {
            pieces.push_back(paragraph);
        }
        for (const std::string& piece : pieces) {
            Line line = StripPrefixes(piece, noPrefix, hidePrefix);
            line.width = TextWidth(font, line.text);
            // Works on each line by itself, after wrapping, so a single word wider than the
            // rectangle is shortened too.
            if (format & DT_END_ELLIPSIS) EndEllipsis(line, font, width);
            lines.push_back(std::move(line));
        }
    }

    const int lineHeight = metrics.height;
    int y = rect->top;
    // Only a single line is placed vertically. With top 10, bottom 40 and a line height of 13,
    // centring gives y = 10 + 15 - 6 = 19.
    if (format & DT_SINGLELINE) {
        if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top) / 2 - lineHeight / 2;
        else if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
    }
    if (format & DT_CALCRECT) {
        int widest = 0;
        for (const Line& line : lines) widest = std::max(widest, line.width);
        // The right edge moves to the widest line, inward or outward. Wrapped text with no width
        // at all leaves it alone.
        if (!(format & DT_WORDBREAK) || widest > 0) rect->right = rect->left + widest;
        const int total = lineHeight * static_cast<int>(lines.size());
        rect->bottom = rect->top + total;
        return total;
    }
    const RECT* clip = (format & DT_NOCLIP) ? nullptr : rect;
    for (const Line& line : lines) {
        int x = rect->left;
        // Centring wins when both flags are set. A line wider than the rectangle hangs over on
        // both sides: width 120 in 0 to 100 starts at -10.
        if (format & DT_CENTER) x = (rect->left + rect->right - line.width) / 2;
        else if (format & DT_RIGHT) x = rect->right - line.width;
        DrawLine(*dc, hdc, line, x, y, clip, dc->state.bkMode == OPAQUE);
        y += lineHeight;
    }
    // Measured from the rectangle's top, so the offset of a centred or bottom line is included:
    // the line at 19 above ends at 32 and the answer is 22.
    return y - rect->top;
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const INT*) {
    auto dc = FindDC(hdc);
    if (!dc) return FALSE;
    // Comes before the check for text, so a call without text still fills the rectangle.
    if ((options & ETO_OPAQUE) && rect) {
        Painter painter(*dc);
        painter.Fill(SurfaceRect(*dc, *rect), dc->state.bkColor, R2_COPYPEN);
    }
    if (!text || count == 0) return TRUE;
    const LOGFONTA& font = dc->state.font->logFont;
    const FontMetrics metrics = MetricsOf(font);
    Line line;
    line.text = ToUtf8(text, static_cast<int>(count));
    line.width = TextWidth(font, line.text);
    const UINT align = dc->state.textAlign;
    // The current position replaces the x and y passed in.
    if (align & TA_UPDATECP) x = dc->state.position.x, y = dc->state.position.y;
    int left = x;
    // TA_CENTER (6) contains the bit of TA_RIGHT (2), so all its bits are compared and it is
    // tested first. TA_BASELINE (24) and TA_BOTTOM (8) below need the same order.
    if ((align & TA_CENTER) == TA_CENTER) left = x - line.width / 2;
    else if (align & TA_RIGHT) left = x - line.width;
    int top = y;
    if ((align & TA_BASELINE) == TA_BASELINE) top = y - metrics.ascent;
    else if (align & TA_BOTTOM) top = y - metrics.height;
    const RECT* clip = (options & ETO_CLIPPED) ? rect : nullptr;
    // After ETO_OPAQUE the line gets no cell box of its own, even where it runs outside the
    // rectangle.
    DrawLine(*dc, hdc, line, left, top, clip, dc->state.bkMode == OPAQUE && !(options & ETO_OPAQUE));
    if (align & TA_UPDATECP) {
        // The position moves past the text: from 100 with width 40 it goes to 140, or to 60 for
        // right alignment. Centred text leaves it in place.
        if ((align & TA_CENTER) != TA_CENTER) dc->state.position.x += (align & TA_RIGHT) ? -line.width : line.width;
    }
    return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
    // A count of -1 would survive the casts to UINT and back and make ExtTextOut read up to the
    // terminating zero.
    if (count < 0) return FALSE;
    return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(count), nullptr);
}

UINT SetTextAlign(HDC hdc, UINT align) {
    auto dc = FindDC(hdc);
    // Any other value is the previous alignment, which the caller can pass back to restore it.
    if (!dc) return 0xFFFFFFFF;  // GDI_ERROR
    const UINT old = dc->state.textAlign;
    dc->state.textAlign = align;
    return old;
}

UINT GetTextAlign(HDC hdc) {
    auto dc = FindDC(hdc);
    return dc ? dc->state.textAlign : 0xFFFFFFFF;
}

BOOL GetTextExtentPoint32(HDC hdc, LPCSTR text, int count, SIZE* size) {
    auto dc = FindDC(hdc);
    // Null text is accepted with a count of 0; the height is then still that of the font.
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    const LOGFONTA& font = dc->state.font->logFont;
    size->cx = TextWidth(font, ToUtf8(text, count));
    size->cy = MetricsOf(font).height;
    return TRUE;
}

// Lays out the whole text once and reads each character's end from that layout, rather than
// measuring every leading part separately.
BOOL GetTextExtentExPointA(HDC hdc, LPCSTR text, int count, int maxExtent, int* fit, int* dx, SIZE* size) {
    auto dc = FindDC(hdc);
    if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
    const LOGFONTA& font = dc->state.font->logFont;
    // Where each byte of the text starts in its UTF-8 form, and the end.
    std::string utf8;
    std::vector<size_t> starts;
    // In a UTF-8 code page one byte may be only part of a character, so bytes are copied
    // unchanged. Otherwise each byte is converted alone, and a byte that becomes two gives starts
    // such as 0, 2, 3 for "é!".
    const bool utf8CodePage = platform::AnsiCodePage() == 65001;
    for (int i = 0; i < count; i++) {
        starts.push_back(utf8.size());
        if (utf8CodePage) utf8 += text[i];
        else utf8 += platform::AnsiToUtf8(std::string_view(text + i, 1));
    }
    starts.push_back(utf8.size());
    std::vector<int> extents(static_cast<size_t>(count), 0);
    if (count > 0) {
        PangoLayout* layout = NewLayout(font, utf8);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        for (int i = 0; i < count; i++) {
            // The end of byte i's character: where the next character begins.
            size_t next = static_cast<size_t>(i) + 1;
            while (utf8CodePage && next < static_cast<size_t>(count) &&
                   (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80)
                next++;
            int end;
            // The last character has no successor to ask for its position, so its end is the full
            // width of the layout.
            if (next >= static_cast<size_t>(count)) {
                end = logical.width;
            } else {
                PangoRectangle pos;
                pango_layout_index_to_pos(layout, static_cast<int>(starts[next]), &pos);
                end = pos.x;
            }
            // Pango counts 1024 units to the pixel; rounding up makes 10250 units 11 pixels, so no
            // part of a character is left out.
            extents[static_cast<size_t>(i)] = static_cast<int>(std::ceil(end / double(PANGO_SCALE)));
        }
        g_object_unref(layout);
    }
    if (dx)
        for (int i = 0; i < count; i++) dx[i] = extents[static_cast<size_t>(i)];
    if (fit) {
        // Counts bytes up to the first extent over the limit: extents 7, 14, 20 with a limit of 15
        // give 2.
        int n = 0;
        while (n < count && extents[static_cast<size_t>(n)] <= maxExtent) n++;
        *fit = n;
    }
    // The size covers the whole text, not just the part that fits. The check is needed because
    // back() on an empty vector is undefined.
    size->cx = count > 0 ? extents.back() : 0;
    size->cy = MetricsOf(font).height;
    return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRICA* tm) {
    auto dc = FindDC(hdc);
    if (!dc || !tm) return FALSE;
    const LOGFONTA& font = dc->state.font->logFont;
    const FontMetrics m = MetricsOf(font);
    *tm = TEXTMETRICA{};
    // The reset above leaves every field not set below at zero.
    tm->tmHeight = m.height;
    tm->tmAscent = m.ascent;
    tm->tmDescent = m.descent;
    tm->tmInternalLeading = m.internalLeading;
    tm->tmExternalLeading = m.externalLeading;
    tm->tmAveCharWidth = m.aveCharWidth;
    tm->tmMaxCharWidth = m.maxCharWidth;
    // A weight of 0 in the font means no preference and is reported as normal.
    tm->tmWeight = font.lfWeight == 0 ? FW_NORMAL : font.lfWeight;
    tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
    tm->tmFirstChar = 0x20;
    tm->tmLastChar = 0xFF;
    tm->tmDefaultChar = 0x1F;
    tm->tmBreakChar = 0x20;
    tm->tmItalic = font.lfItalic;
    tm->tmUnderlined = font.lfUnderline;
    tm->tmStruckOut = font.lfStrikeOut;
    // The fixed-pitch bit is set for variable-pitch fonts, as Windows has it.
    tm->tmPitchAndFamily = static_cast<BYTE>((font.lfPitchAndFamily & 0xF0) |
                                             ((font.lfPitchAndFamily & 3) == FIXED_PITCH ? 0 : 1) | 0x06);
    // The character set is the one the font was requested with, as are the italic, underline and
    // strikeout values above.
    tm->tmCharSet = font.lfCharSet;
    return TRUE;
}
