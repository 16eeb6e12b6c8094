// Draws a sheet of the primitives and text into a PNG under the build tree,
// for people to look at, and checks that the file is what was drawn.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/gdi/tests/GdiTestSupport.h"
#include "platform/win32/gdi/Marlett.h"

namespace {

// The caller owns the font and must delete it once it is no longer selected. A negative height
// asks for character height, not cell height. The zeroed structure and the copy of at most
// LF_FACESIZE - 1 bytes keep the face name terminated, cutting a longer one.
HFONT Font(const char* face, LONG height, LONG weight = FW_NORMAL, BYTE italic = 0) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = weight;
    lf.lfItalic = italic;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

// Draws with whatever font and colours are selected, so select them first. DT_NOPREFIX keeps an
// ampersand as a plain character, and -1 means the text ends at its null.
void Label(HDC dc, int x, int y, const char* text) {
    RECT r{x, y, x + 500, y + 14};
    DrawText(dc, text, -1, &r, DT_SINGLELINE | DT_NOPREFIX);
}

// The layout uses fixed coordinates, so moving one item means checking its neighbours. The
// assertions cover only that the file can be read and its size; the look of the sheet is left to
// the eye.
TEST(GdiPicture, SheetOfPrimitivesAndText) {
    gditest::Canvas canvas(520, 330);
    HDC dc = canvas.dc();
    RECT all{0, 0, 520, 330};
    FillRect(dc, &all, GetSysColorBrush(COLOR_3DFACE));
    // Holds for the whole sheet: text and the gaps of the dotted and dashed pens let the fill
    // beneath show through.
    SetBkMode(dc, TRANSPARENT);
    HFONT label = Font("Tahoma", -11);
    HFONT oldFont = SelectObject(dc, label);

    // Row 1: edges and frame controls.
    Label(dc, 10, 6, "DrawEdge raised / sunken / etched, check, radio, push, combo");
    const UINT edges[] = {EDGE_RAISED, EDGE_SUNKEN, EDGE_ETCHED};
    for (int i = 0; i < 3; i++) {
        // Boxes 40 wide at a step of 50 start at 10, 60 and 110; the last ends at 150, clear of
        // the controls at 170.
        RECT r{10 + i * 50, 24, 50 + i * 50, 48};
        DrawEdge(dc, &r, edges[i], BF_RECT);
    }
    const struct {
        UINT type, state;
    } controls[] = {
        {DFC_BUTTON, DFCS_BUTTONCHECK},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE},
        {DFC_BUTTON, DFCS_BUTTONRADIO},
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED},
        {DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE},
    };
    // Runs along the row as each control is placed: six steps of 20 bring it to 290, where the
    // push button starts, and the combo buttons follow from 422.
    int x = 170;
    for (const auto& c : controls) {
        RECT r{x, 28, x + 13, 41};
        DrawFrameControl(dc, &r, c.type, c.state);
        x += 20;
    }
    RECT push{x, 24, x + 60, 48};
    DrawFrameControl(dc, &push, DFC_BUTTON, DFCS_BUTTONPUSH);
    RECT label1 = push;
    // Without DT_NOPREFIX the ampersand is not drawn but underlines the B.
    DrawText(dc, "&Browse...", -1, &label1, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    RECT pushed{x + 66, 24, x + 126, 48};
    DrawFrameControl(dc, &pushed, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED);
    x += 132;
    // The casts give the list one element type, without which the loop would not compile.
    for (UINT state : {0u, static_cast<UINT>(DFCS_PUSHED), static_cast<UINT>(DFCS_INACTIVE)}) {
        RECT combo{x, 26, x + 16, 46};
        DrawFrameControl(dc, &combo, DFC_SCROLL, DFCS_SCROLLCOMBOBOX | state);
        x += 20;
    }

    // Row 2: a property-grid-like list: rows, grid lines, a focus rectangle.
    Label(dc, 10, 60, "Lines, FrameRect, Draw3dRect-style frames, DrawText with ellipsis");
    RECT list{10, 78, 260, 178};
    FillRect(dc, &list, GetSysColorBrush(COLOR_WINDOW));
    // The sunken edge takes two pixels on each side, leaving 12..258 by 80..176 for the rows;
    // hence the first row's top at 80 and the grid lines from 12 to 258.
    DrawEdge(dc, &list, EDGE_SUNKEN, BF_RECT);
    HPEN grid = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_3DFACE));
    HPEN oldPen = SelectObject(dc, grid);
    const char* names[] = {"Text", "Link URL", "Status bar text that is long", "Text colour"};
    const char* values[] = {"Home", "http://www.example.com/index.html", "Welcome", "#336699"};
    for (int i = 0; i < 4; i++) {
        // Each row is 17 pixels of cell and one of grid line: row 1 has its top at 98 and its line
        // at 115.
        const int top = 80 + i * 18;
        MoveToEx(dc, 12, top + 17, nullptr);
        LineTo(dc, 258, top + 17);
        MoveToEx(dc, 110, top, nullptr);
        LineTo(dc, 110, top + 17);
        RECT name{16, top, 108, top + 17}, value{114, top, 256, top + 17};
        if (i == 1) {
            // Stops short of column 110 and of the grid line, so the highlight covers only the
            // name cell.
            RECT selected{12, top, 110, top + 17};
            FillRect(dc, &selected, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
        }
        DrawText(dc, names[i], -1, &name, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
        // Reset on every pass, or the highlighted text colour would carry over to the value and to
        // later rows.
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        if (i == 3) {
            RECT swatch{116, top + 2, 140, top + 14};
            HBRUSH fill = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
            FillRect(dc, &swatch, fill);
            FrameRect(dc, &swatch, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            DeleteObject(fill);
            // The swatch ends at 140, so the text moves right to clear it.
            value.left = 145;
        }
        DrawText(dc, values[i], -1, &value, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    }
    // One pixel inside the value cell of row 2, which spans 116 to 133.
    RECT focus{114, 117, 256, 132};
    DrawFocusRect(dc, &focus);
    // An expand box: a framed square with a plus.
    RECT box{14, 154, 23, 163};
    FrameRect(dc, &box, reinterpret_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
    // The box covers 14 to 22 across, with its centre at (18, 158). As end points are left out,
    // the strokes cover 16 to 20 and 156 to 160, five pixels each and evenly about the centre.
    MoveToEx(dc, 16, 158, nullptr);
    LineTo(dc, 21, 158);
    MoveToEx(dc, 18, 156, nullptr);
    LineTo(dc, 18, 161);
    SelectObject(dc, oldPen);
    DeleteObject(grid);

    // Row 2, right: word-wrapped description, dotted and dashed pens.
    RECT description{280, 78, 510, 140};
    FillRect(dc, &description, GetSysColorBrush(COLOR_INFOBK));
    FrameRect(dc, &description, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    // Shrinks the rectangle after the frame is drawn, to keep the text off it; moving the top by
    // 14 then leaves the wrapped text the space under the heading.
    InflateRect(&description, -4, -2);
    HFONT bold = Font("Tahoma", -11, FW_BOLD);
    SelectObject(dc, bold);
    DrawText(dc, "Status bar text", -1, &description, DT_SINGLELINE);
    SelectObject(dc, label);
    description.top += 14;
    DrawText(dc, "The text the browser shows in its status bar while the pointer rests on the item.",
             -1, &description, DT_WORDBREAK);
    for (UINT style : {PS_DOT, PS_DASH}) {
        HPEN pen = CreatePen(static_cast<int>(style), 1, RGB(0x80, 0x80, 0x80));
        SelectObject(dc, pen);
        const int y = style == PS_DOT ? 150 : 160;
        MoveToEx(dc, 280, y, nullptr);
        LineTo(dc, 510, y);
        // Puts a stock pen in first, so that the pen is no longer selected when it is deleted.
        SelectObject(dc, reinterpret_cast<HPEN>(GetStockObject(BLACK_PEN)));
        DeleteObject(pen);
    }

    // Row 3: faces the programs name, and the drop arrows drawn with cairo.
    const struct {
        const char* face;
        LONG height;
        LONG weight;
        BYTE italic;
    } faces[] = {
        {"Verdana", -11, FW_BOLD, 0}, {"Verdana", -11, FW_NORMAL, 1}, {"Tahoma", -11, FW_BOLD, 0},
        {"Arial", -13, FW_NORMAL, 0}, {"MS Sans Serif", -11, FW_NORMAL, 0},
    };
    int y = 190;
    for (const auto& f : faces) {
        HFONT font = Font(f.face, f.height, f.weight, f.italic);
        SelectObject(dc, font);
        char text[96];
        // The output is cut to the buffer if it is too long. \xE9 is a single byte, an accented e
        // in Windows-1252, so the line also covers a letter beyond ASCII.
        std::snprintf(text, sizeof text, "%s %ld%s%s: Home  Products  type here  \xE9t\xE9", f.face,
                      static_cast<long>(f.height), f.weight == FW_BOLD ? " bold" : "",
                      f.italic ? " italic" : "");
        TextOut(dc, 10, y, text, static_cast<int>(std::strlen(text)));
        SelectObject(dc, label);
        DeleteObject(font);
        y += 18;
    }
    cairo_t* cr = platform::win32::gdi::CreateCairo(dc);
    cairo_set_source_rgb(cr, 0, 0, 0);
    // Both outlines gather in one path and are filled together. cairo_fill then clears the path,
    // so the third glyph gets only the faint black, about an eighth opaque.
    platform::win32::gdi::MarlettGlyphPath(cr, '6', 400, 190, 13);
    platform::win32::gdi::MarlettGlyphPath(cr, '8', 420, 190, 13);
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 32 / 255.0);
    platform::win32::gdi::MarlettGlyphPath(cr, '6', 440, 190, 13);
    cairo_fill(cr);
    cairo_destroy(cr);

    // The original font goes back in before the sheet's own fonts are deleted.
    SelectObject(dc, oldFont);
    DeleteObject(label);
    DeleteObject(bold);

    const std::string path = canvas.Save("gdi-primitives");
    cairo_surface_t* back = cairo_image_surface_create_from_png(path.c_str());
    // On failure cairo returns a surface in an error state and not null, so the status must be
    // checked before the size means anything.
    ASSERT_EQ(cairo_surface_status(back), CAIRO_STATUS_SUCCESS) << path;
    EXPECT_EQ(cairo_image_surface_get_width(back), 520);
    EXPECT_EQ(cairo_image_surface_get_height(back), 330);
    cairo_surface_destroy(back);
}

}  // namespace
