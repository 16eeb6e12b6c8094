/*
 * Draws and measures text on small canvases and checks the result by pixels, since glyph shapes
 * depend on the font. TextCanvas selects a font and transparent background mode, Ink finds the box
 * around all pixels that are not white, and Map gives rows of characters with '#' where a pixel
 * has the given colour. Expected positions are computed from the metrics and text widths that the
 * layer itself reports, or taken from a second canvas drawn in another way.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/gdi/tests/GdiTestSupport.h"
#include "platform/base/CodePage.h"

namespace {

using gditest::Canvas;
using Rows = std::vector<std::string>;
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// A negative height asks for the size of the em, a positive one for the height of the whole cell.
// The structure starts zeroed and one byte less than the field is copied, so a long face name is
// cut but still terminated.
HFONT MakeFont(const char* face, LONG height, LONG weight = FW_NORMAL) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Bounding box of the pixels that differ from white, or an empty rectangle.
RECT Ink(const Canvas& canvas) {
    // Starts inside out, so the first inked pixel sets all four edges. A blank canvas leaves left
    // at the width and right at 0, which is why the tests take a right edge of 0 to mean that
    // nothing was drawn.
    RECT box{canvas.Width(), canvas.Height(), 0, 0};
    for (int y = 0; y < canvas.Height(); y++)
        for (int x = 0; x < canvas.Width(); x++)
            if (canvas.At(x, y) != kWhite) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box;
}

class TextCanvas : public Canvas {
public:
    TextCanvas(int w, int h, const char* face = "Tahoma", LONG height = -11) : Canvas(w, h) {
        font_ = MakeFont(face, height);
        SelectObject(dc(), font_);
        SetBkMode(dc(), TRANSPARENT);
    }
    ~TextCanvas() { DeleteObject(font_); }
    // Measures the string as it stands, with '&' counted as a character. This overload would hide
    // the canvas's own Width(), so that one is brought back in below.
    int Width(const char* text) const {
        SIZE size;
        GetTextExtentPoint32(dc(), text, static_cast<int>(std::strlen(text)), &size);
        return size.cx;
    }
    using Canvas::Width;

private:
    HFONT font_;
};

TEST(GdiFont, LogFontRoundTripAndMetrics) {
    HFONT font = MakeFont("Tahoma", -11, FW_BOLD);
    LOGFONTA back{};
    ASSERT_EQ(GetObject(font, sizeof back, &back), static_cast<int>(sizeof back));
    EXPECT_STREQ(back.lfFaceName, "Tahoma");
    EXPECT_EQ(back.lfHeight, -11);
    EXPECT_EQ(back.lfWeight, FW_BOLD);

    Canvas canvas(4, 4);
    SelectObject(canvas.dc(), font);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetrics(canvas.dc(), &tm));
    // Tahoma at 11 pixels per em: the same cell as on Windows.
    EXPECT_EQ(tm.tmHeight, 13);
    EXPECT_EQ(tm.tmAscent, 11);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    SIZE size;
    // An empty string has no width but still the height of a line.
    EXPECT_TRUE(GetTextExtentPoint32(canvas.dc(), "", 0, &size));
    EXPECT_EQ(size.cx, 0);
    EXPECT_EQ(size.cy, 13);

    // A positive height is the cell height; Verdana and Arial come out near it.
    for (const char* face : {"Verdana", "Arial", "MS Sans Serif"}) {
        HFONT cell = MakeFont(face, 16);
        SelectObject(canvas.dc(), cell);
        GetTextMetrics(canvas.dc(), &tm);
        EXPECT_NEAR(tm.tmHeight, 16, 1) << face;
        GetTextExtentPoint32(canvas.dc(), "Menu", 4, &size);
        EXPECT_GT(size.cx, 20) << face;
        EXPECT_LT(size.cx, 50) << face;
        // Frees `cell` from the DC so that it can be deleted. `font` was already replaced by the
        // first SelectObject in the loop.
        SelectObject(canvas.dc(), reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
        DeleteObject(cell);
    }
    DeleteObject(font);
}

TEST(GdiText, DrawTextAlignment) {
    struct Case {
        UINT format;
        const char* what;
    } cases[] = {
        {DT_SINGLELINE | DT_VCENTER | DT_LEFT, "left"},
        {DT_SINGLELINE | DT_VCENTER | DT_CENTER, "centre"},
        {DT_SINGLELINE | DT_VCENTER | DT_RIGHT, "right"},
        {DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, "bottom"},
        {DT_SINGLELINE, "top"},
    };
    for (const Case& c : cases) {
        // A fresh canvas for each case, as Ink would otherwise include the text of the case
        // before.
        TextCanvas canvas(120, 40);
        RECT r{10, 5, 110, 35};
        TEXTMETRICA tm;
        GetTextMetrics(canvas.dc(), &tm);
        const int width = canvas.Width("Menu");
        const int height = DrawText(canvas.dc(), "Menu", -1, &r, c.format);
        const RECT ink = Ink(canvas);
        SCOPED_TRACE(c.what);
        // Nothing drawn would give an inside-out box and make the comparisons below meaningless.
        ASSERT_LT(ink.left, ink.right);
        // The glyphs lie inside the text's cell, where the alignment puts it.
        int cellLeft = 10, cellTop = 5;
        if (c.format & DT_CENTER) cellLeft = (10 + 110 - width) / 2;
        if (c.format & DT_RIGHT) cellLeft = 110 - width;
        // For a 13 pixel cell this is 5 + 15 - 6 = 14, and 35 - 13 = 22 for the bottom case.
        if (c.format & DT_VCENTER) cellTop = 5 + 30 / 2 - tm.tmHeight / 2;
        if (c.format & DT_BOTTOM) cellTop = 35 - tm.tmHeight;
        EXPECT_GE(ink.left, cellLeft);
        // Glyphs may start or end a little inside their cell, hence the two pixels of tolerance on
        // either side.
        EXPECT_LE(ink.left, cellLeft + 2);
        EXPECT_LE(ink.right, cellLeft + width);
        EXPECT_GE(ink.right, cellLeft + width - 2);
        EXPECT_GE(ink.top, cellTop);
        EXPECT_LE(ink.bottom, cellTop + tm.tmHeight);
        // DrawText returns the distance from the rectangle's top to the bottom of the text, not
        // just the text height: 14 - 5 + 13 = 22 when centred, and the full 30 when aligned to the
        // bottom.
        EXPECT_EQ(height, cellTop - 5 + tm.tmHeight);
    }
}

TEST(GdiText, EndEllipsisAndClipping) {
    const char* caption = "Navigation menu item";
    TextCanvas clipped(200, 20), unclipped(200, 20), cut(200, 20), expected(200, 20);
    RECT r{0, 0, 70, 20};
    // Without an ellipsis the text is cut at the rectangle's edge: the same
    // pixels as unclipped text up to the edge, none after it.
    DrawText(clipped.dc(), caption, -1, &r, DT_SINGLELINE | DT_VCENTER);
    DrawText(unclipped.dc(), caption, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    // Makes sure the caption really is wider than the 70 pixel rectangle, without which the
    // clipping checks would prove nothing.
    EXPECT_GT(Ink(unclipped).right, 100);
    EXPECT_EQ(clipped.Map(0, 0, 70, 20, kWhite), unclipped.Map(0, 0, 70, 20, kWhite));
    // Map marks white pixels here, so 20 rows of 130 '#' mean that columns 70 to 199 are
    // untouched.
    EXPECT_EQ(clipped.Map(70, 0, 200, 20, kWhite), Rows(20, std::string(130, '#')));

    // With one it shows the longest beginning that fits with "..." after it.
    DrawText(cut.dc(), caption, -1, &r, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    EXPECT_LE(Ink(cut).right, 70);
    std::string shown;
    // Tries beginnings from 19 of the 20 characters downwards, so the first one that fits with the
    // dots is the longest.
    for (size_t n = std::strlen(caption); n-- > 0;) {
        shown = std::string(caption, n) + "...";
        if (expected.Width(shown.c_str()) <= 70) break;
    }
    // The shortened text has to be shorter than the caption even with its three dots, so at least
    // four characters were dropped.
    ASSERT_LT(shown.size(), std::strlen(caption));
    DrawText(expected.dc(), shown.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | DT_NOCLIP);
    EXPECT_EQ(cut.Map(0, 0, 200, 20, kWhite), expected.Map(0, 0, 200, 20, kWhite));

    // Text that fits is left whole.
    TextCanvas fits(200, 20), whole(200, 20);
    DrawText(fits.dc(), "Menu", -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS);
    DrawText(whole.dc(), "Menu", -1, &r, DT_SINGLELINE);
    EXPECT_EQ(fits.Map(0, 0, 200, 20, kWhite), whole.Map(0, 0, 200, 20, kWhite));
}

TEST(GdiText, CalcRectLinesAndWordBreak) {
    TextCanvas canvas(10, 10);
    TEXTMETRICA tm;
    GetTextMetrics(canvas.dc(), &tm);
    RECT r{5, 7, 6, 8};
    // While measuring, DT_VCENTER has no effect on the result: the return value is the plain line
    // height, and the rectangle is resized to the text.
    EXPECT_EQ(DrawText(canvas.dc(), "Properties", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_VCENTER),
              tm.tmHeight);
    EXPECT_EQ(r.right - r.left, canvas.Width("Properties"));
    EXPECT_EQ(r.bottom - r.top, tm.tmHeight);
    EXPECT_EQ(Ink(canvas).right, 0);  // measuring draws nothing

    RECT lines{0, 0, 500, 0};
    // "\r\n" counts as one line break, so this makes three lines and not four. The rectangle takes
    // the width of the widest one.
    EXPECT_EQ(DrawText(canvas.dc(), "one\ntwo\r\nthree", -1, &lines, DT_CALCRECT), 3 * tm.tmHeight);
    EXPECT_EQ(lines.right, canvas.Width("three"));

    // Word breaking fills each line with whole words up to the width.
    const int narrow = canvas.Width("alpha beta") + 1;
    RECT wrap{0, 0, narrow, 0};
    EXPECT_EQ(DrawText(canvas.dc(), "alpha beta alpha beta", -1, &wrap, DT_CALCRECT | DT_WORDBREAK),
              2 * tm.tmHeight);
    EXPECT_LE(wrap.right, narrow);
    RECT single{0, 0, 5, 0};  // a word wider than the line stays whole
    EXPECT_EQ(DrawText(canvas.dc(), "unbreakable", -1, &single, DT_CALCRECT | DT_WORDBREAK), tm.tmHeight);
    EXPECT_EQ(single.right, canvas.Width("unbreakable"));
}

TEST(GdiText, PrefixesAndCodePage) {
    TextCanvas canvas(10, 10);
    RECT r{0, 0, 1, 1};
    DrawText(canvas.dc(), "Save && Exit", -1, &r, DT_CALCRECT | DT_SINGLELINE);
    // "&&" stands for a single '&' in DrawText, while Width measures without prefixes, so the two
    // strings differ by one character.
    EXPECT_EQ(r.right, canvas.Width("Save & Exit"));
    r = RECT{0, 0, 1, 1};
    DrawText(canvas.dc(), "Save && Exit", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, canvas.Width("Save && Exit"));

    // "&F" underlines F, one pixel below the baseline, and nothing else.
    TextCanvas underlined(60, 20), plain(60, 20);
    RECT box{2, 2, 60, 20};
    DrawText(underlined.dc(), "&File", -1, &box, DT_SINGLELINE);
    DrawText(plain.dc(), "File", -1, &box, DT_SINGLELINE);
    TEXTMETRICA tm;
    GetTextMetrics(plain.dc(), &tm);
    // A strip one pixel high at the underline's row. The box starts at y = 2, so with an ascent of
    // 11 the baseline is at 13 and the strip at 14.
    const std::string line = underlined.Map(0, 2 + tm.tmAscent + 1, 60, 2 + tm.tmAscent + 2, kBlack)[0];
    const int fWidth = plain.Width("F");
    EXPECT_EQ(line.find('#'), 2u);
    // The line spans exactly the cell of F: for a width of 6 it would cover columns 2 to 7.
    EXPECT_EQ(line.rfind('#'), static_cast<size_t>(2 + fWidth - 1));
    // The same row without the prefix has no black pixel, so what was found above is the underline
    // and not part of a glyph.
    EXPECT_EQ(plain.Map(0, 2 + tm.tmAscent + 1, 60, 2 + tm.tmAscent + 2, kBlack)[0].find('#'),
              std::string::npos);

    // Text arrives in the process code page and shows the same characters.
    TextCanvas latin(40, 20), utf8(40, 20);
    RECT cell{0, 0, 40, 20};
    // The code page is shared by the whole process, so it is set right before each drawing and put
    // to 1252 again for whatever runs next. The byte E9 in 1252 and the bytes C3 A9 in UTF-8 are
    // the same letter.
    platform::SetAnsiCodePage(1252);
    DrawText(latin.dc(), "caf\xE9", -1, &cell, DT_SINGLELINE);
    platform::SetAnsiCodePage(65001);
    DrawText(utf8.dc(), "caf\xC3\xA9", -1, &cell, DT_SINGLELINE);
    platform::SetAnsiCodePage(1252);
    EXPECT_EQ(latin.Map(0, 0, 40, 20, kWhite), utf8.Map(0, 0, 40, 20, kWhite));
    // Two blank canvases would be equal as well, so some ink is required.
    EXPECT_NE(Ink(latin).right, 0);
}

TEST(GdiText, OpaqueBackgroundAndSolidFill) {
    TextCanvas canvas(80, 30);
    // The constructor chose TRANSPARENT, which would leave the cell unfilled.
    SetBkMode(canvas.dc(), OPAQUE);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    TextOut(canvas.dc(), 5, 5, "Menu", 4);
    TEXTMETRICA tm;
    GetTextMetrics(canvas.dc(), &tm);
    const int w = canvas.Width("Menu");
    // The whole cell takes the bk colour behind the glyphs, and nothing outside it.
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(5 + w - 1, 5 + tm.tmHeight - 1), RGB(0, 255, 0));
    EXPECT_EQ(canvas.At(5 + w, 5), kWhite);
    EXPECT_EQ(canvas.At(5, 5 + tm.tmHeight), kWhite);

    // ExtTextOut with ETO_OPAQUE and no text is a solid fill in the bk colour.
    SetBkColor(canvas.dc(), RGB(9, 9, 9));
    // Put in order this covers columns 60 to 69, so 69 is filled and 70 is not.
    RECT fill{70, 20, 60, 25};  // corners in either order
    ExtTextOut(canvas.dc(), 0, 0, ETO_OPAQUE, &fill, nullptr, 0, nullptr);
    EXPECT_EQ(canvas.At(60, 20), RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(69, 24), RGB(9, 9, 9));
    EXPECT_EQ(canvas.At(70, 24), kWhite);

    // Right-aligned output ends at x; the current position moves with TA_UPDATECP.
    TextCanvas aligned(80, 20);
    SetTextAlign(aligned.dc(), TA_RIGHT);
    TextOut(aligned.dc(), 60, 2, "Menu", 4);
    EXPECT_LE(Ink(aligned).right, 60);
    EXPECT_GE(Ink(aligned).right, 58);
    // Replaces TA_RIGHT rather than adding to it, so the text runs to the right again. It starts
    // at the current position, and the 0, 0 given to TextOut is ignored.
    SetTextAlign(aligned.dc(), TA_UPDATECP);
    MoveToEx(aligned.dc(), 3, 2, nullptr);
    TextOut(aligned.dc(), 0, 0, "ab", 2);
    POINT at;
    GetCurrentPositionEx(aligned.dc(), &at);
    // The position advances by the width of the text, from its start at 3.
    EXPECT_EQ(at.x, 3 + aligned.Width("ab"));
}

}  // namespace
