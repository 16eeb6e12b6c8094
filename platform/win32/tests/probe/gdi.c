/* Records GDI results: pixels read back with GetDIBits (32 bits) after each drawing call on a small
   bitmap, system colours and metrics. */
#include "probe_common.h"

#include <string.h>

/* The screen DC is taken once in main and serves as the template for memory DCs, compatible
   bitmaps and GetDIBits. The remaining statics describe the one drawing case in progress:
   begin_case fills them, the group functions draw on the DC it returns, and end_case reads the
   pixels, writes a row and frees the objects. Because there is only one set, cases can't nest, and
   a begin_case without its end_case would lose the previous handles. */
static HDC screen;
static HDC dc;
/* old_bitmap is the bitmap the new memory DC came with; it has to go back in before the case's own
   bitmap can be read or deleted. */
static HBITMAP bitmap, old_bitmap;
static int width, height;
static COLORREF background;

/* A compatible bitmap of w x h selected into a memory DC, filled with bg. */
static HDC begin_case(int w, int h, COLORREF bg) {
    /* Kept for end_case, which takes the size of the read-back and the colour shown as '.' from
       here and not from its caller. */
    width = w, height = h, background = bg;
    dc = CreateCompatibleDC(screen);
    /* Made compatible with the screen and not with dc: a new memory DC holds a 1x1 monochrome
       bitmap, so a bitmap compatible with it would be monochrome too. */
    bitmap = CreateCompatibleBitmap(screen, w, h);
    old_bitmap = SelectObject(dc, bitmap);
    RECT all = {0, 0, w, h};
    HBRUSH brush = CreateSolidBrush(bg);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    return dc;
}

/* A COLORREF (0x00BBGGRR) as RRGGBB text. */
static const char* hex(COLORREF c) {
    /* Four buffers used in rotation, so up to four results can appear in one printf-style call, as
       the text and background pair in blits does. A fifth call overwrites the first result, so the
       pointer is for immediate use. */
    static char buf[4][8];
    static int next;
    char* out = buf[next++ % 4];
    snprintf(out, 8, "%02X%02X%02X", GetRValue(c), GetGValue(c), GetBValue(c));
    return out;
}

/* Drops the top byte, which carries no colour in a 32-bit BI_RGB pixel, so that a stray value
   there can't make two equal colours look different. */
static unsigned rgb_of(DWORD bgrx) { return bgrx & 0xFFFFFF; } /* DIB pixels are 0x00RRGGBB */

/* Writes one row: case, setup, result, width, height, palette, pixels. '.' is the background colour;
   other colours get letters in order of first appearance. */
static void write_pixels(const char* name, const char* setup, const char* result, const DWORD* px, int w, int h,
                         COLORREF bg) {
    /* 62 symbols, which sets the limit of distinct non-background colours in one picture; the two
       tests against 62 below must change along with it. */
    static const char symbols[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    unsigned colours[64];
    int count = 0;
    /* A COLORREF has red in its low byte while a DIB pixel has red in its high colour byte, so the
       background is reordered before comparing. RGB(0x33,0x66,0x99) is stored as 0x00996633 and
       becomes 0x336699 here. */
    unsigned bg_rgb = (GetRValue(bg) << 16) | (GetGValue(bg) << 8) | GetBValue(bg);
    /* Room for 64 rows of 64 symbols, a separator for each row and the terminator. A 64x64 picture
       needs 4096 + 63 + 1 = 4160 of the 4161 bytes; nothing checks the bound, so w and h must stay
       within 64. */
    static char pixels[64 * 65 + 1];
    int len = 0;
    for (int y = 0; y < h; ++y) {
        /* Rows are joined by '/', with none before the first or after the last, so a 16x12 case
           gives 12 * 16 + 11 = 203 characters. */
        if (y) pixels[len++] = '/';
        for (int x = 0; x < w; ++x) {
            unsigned c = rgb_of(px[y * w + x]);
            char symbol = '?';
            if (c == bg_rgb) symbol = '.';
            else {
                /* Linear search through the colours met so far, scanning left to right and top to
                   bottom. The first non-background colour becomes 'a', the next 'b', so the same
                   picture gives the same text on each run. */
                int i = 0;
                while (i < count && colours[i] != c) ++i;
                /* Once 62 colours are stored a further one isn't added; i then stays at 62 and the
                   pixel keeps its '?', which has no palette entry. */
                if (i == count && count < 62) colours[count++] = c;
                if (i < 62) symbol = symbols[i];
            }
            pixels[len++] = symbol;
        }
    }
    pixels[len] = 0;
    /* Holds a full palette: 8 characters for the background, 9 for each of up to 62 colours and
       the terminator make 567 of the 656 bytes, so plen stays inside the buffer. */
    char palette[64 * 10 + 16];
    int plen = snprintf(palette, sizeof palette, ".=%06X", bg_rgb);
    for (int i = 0; i < count; ++i) plen += snprintf(palette + plen, sizeof palette - plen, " %c=%06X", symbols[i], colours[i]);
    /* A NULL or empty result is written as "-", which keeps the column filled in the tab-separated
       row. The order of the arguments must match PIXEL_HEADER. */
    table_row("%s\t%s\t%s\t%d\t%d\t%s\t%s", name, setup, result && *result ? result : "-", w, h, palette, pixels);
}

/* Converts any bitmap, monochrome ones included, to 32-bit pixels. At that depth a row needs no
   padding, so pixel (x, y) is px[y * w + x] and px must hold w * h entries. The bitmap must not be
   selected into a DC during the call, as GetDIBits requires; both callers deselect it first. */
static void read_bitmap(HBITMAP bmp, int w, int h, DWORD* px) {
    BITMAPINFO info;
    /* Zeroing covers the fields not set below; a biSizeImage of 0 is allowed for BI_RGB, and there
       is no colour table to count. */
    memset(&info, 0, sizeof info);
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    /* A positive height would return the rows bottom first and the pictures would come out upside
       down. */
    info.bmiHeader.biHeight = -h; /* top-down */
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    GetDIBits(screen, bmp, 0, h, px, &info, DIB_RGB_COLORS);
}

/* Counterpart of begin_case: it ends the life of the DC, so whatever a case wants to report from
   it, such as its colours, position or clip box, must be queried before this call. Pens selected
   by the case should be back out of the DC by then. */
static void end_case(const char* name, const char* setup, const char* result) {
    /* Limits a case to 4096 pixels; the largest here, 24x16, needs 384. Being static, the 16 KB
       stay off the stack, and the contents are replaced by each case. */
    static DWORD px[64 * 64];
    /* The bitmap has to leave the DC first: GetDIBits wants it unselected, and DeleteObject fails
       on a bitmap that is still selected. */
    SelectObject(dc, old_bitmap);
    read_bitmap(bitmap, width, height, px);
    write_pixels(name, setup, result, px, width, height, background);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

/* Seven columns, in the order write_pixels prints them. The two tables without pictures, system
   colours and metrics, pass their own header. */
#define PIXEL_HEADER "case\tsetup\tresult\twidth\theight\tpalette\tpixels"
#define WHITE RGB(255, 255, 255)
#define TEAL RGB(0, 128, 128)

/* ---- lines ---- */

static void line_case(const char* name, int pen_style, int bk_mode, const POINT* points, int n, int w, int h) {
    /* Draws one polyline of n points, given in bitmap coordinates, and records both the pixels and
       the final position. n must be at least 1, since points[0] is the start. */
    HDC d = begin_case(w, h, WHITE);
    /* Width 1 matters for the dashed and dotted styles, which CreatePen applies only to pens no
       wider than one pixel. */
    HPEN pen = CreatePen(pen_style, 1, RGB(0, 0, 0));
    HGDIOBJ old = SelectObject(d, pen);
    /* Decides the gaps of a dashed or dotted pen: OPAQUE fills them with the background colour,
       set to red so they stand out from the white bitmap, and TRANSPARENT leaves them white. A
       solid pen has no gaps, so neither setting shows. */
    SetBkMode(d, bk_mode);
    SetBkColor(d, RGB(255, 0, 0));
    MoveToEx(d, points[0].x, points[0].y, NULL);
    /* LineTo leaves out its end point and moves the current position there. From (3,4) to (12,4)
       it paints x = 3 to 11; in the "corner" case pixel (12,3) is painted only because the second
       segment starts on it. A line whose ends coincide paints nothing. */
    for (int i = 1; i < n; ++i) LineTo(d, points[i].x, points[i].y);
    POINT at;
    /* Read while the DC still exists; end_case deletes it. */
    GetCurrentPositionEx(d, &at);
    /* The pen must be out of the DC before it is deleted, so the previous one goes back first. */
    SelectObject(d, old);
    DeleteObject(pen);
    char setup[256], result[64];
    /* Indexed directly by the pen style, which works because PS_SOLID, PS_DASH and PS_DOT are 0, 1
       and 2. A case with another style needs its name added at the matching index. */
    static const char* styles[] = {"PS_SOLID", "PS_DASH", "PS_DOT"};
    int len = snprintf(setup, sizeof setup, "white; CreatePen(%s,1,black); SetBkMode(%s); SetBkColor(red); MoveToEx(%ld,%ld)",
                       styles[pen_style], bk_mode == OPAQUE ? "OPAQUE" : "TRANSPARENT", points[0].x, points[0].y);
    /* Appends one LineTo per remaining point at offset len, so the setup text spells out the same
       path that was drawn. */
    for (int i = 1; i < n; ++i) len += snprintf(setup + len, sizeof setup - len, " LineTo(%ld,%ld)", points[i].x, points[i].y);
    snprintf(result, sizeof result, "position=(%ld,%ld)", at.x, at.y);
    end_case(name, setup, result);
}

static void lines(void) {
    table_open("gdi_lines.tsv",
               "MoveToEx/LineTo with 1-pixel pens on a white compatible bitmap, read back with GetDIBits.\n"
               "result: the current position after the last LineTo.",
               PIXEL_HEADER);
    /* Most paths appear in both directions because the omitted end pixel depends on it:
       "down-right" leaves out (12,12) and "up-left" leaves out (3,3). The sloped pairs also show
       whether the pixel steps differ when a line is drawn backwards. Two-point entries leave p[2]
       zero, and n keeps it from being used. */
    static const struct { const char* name; int n; POINT p[3]; } solid[] = {
        {"right", 2, {{3, 4}, {12, 4}}},       {"left", 2, {{12, 4}, {3, 4}}},
        {"down", 2, {{4, 3}, {4, 12}}},        {"up", 2, {{4, 12}, {4, 3}}},
        {"down-right", 2, {{3, 3}, {12, 12}}}, {"up-left", 2, {{12, 12}, {3, 3}}},
        {"down-left", 2, {{12, 3}, {3, 12}}},  {"up-right", 2, {{3, 12}, {12, 3}}},
        {"shallow", 2, {{2, 2}, {13, 7}}},     {"shallow-back", 2, {{13, 7}, {2, 2}}},
        {"steep", 2, {{2, 2}, {7, 13}}},       {"steep-back", 2, {{7, 13}, {2, 2}}},
        {"zero-length", 2, {{5, 5}, {5, 5}}},  {"one-pixel", 2, {{5, 5}, {6, 5}}},
        {"corner", 3, {{3, 3}, {12, 3}, {12, 12}}},
    };
    for (size_t i = 0; i < sizeof solid / sizeof solid[0]; ++i)
        line_case(solid[i].name, PS_SOLID, OPAQUE, solid[i].p, solid[i].n, 16, 16);
    /* The bitmaps are only 3 pixels across the line, which runs in the middle row or column,
       except in the last case. Starting at x = 1 shows whether the pattern begins with the line or
       is tied to the x position; the two-segment and corner paths show whether it carries on over
       a LineTo. */
    static const struct { const char* name; int style; int bk; int n; POINT p[3]; int w, h; } patterned[] = {
        {"dot-opaque", PS_DOT, OPAQUE, 2, {{0, 1}, {40, 1}}, 40, 3},
        {"dot-transparent", PS_DOT, TRANSPARENT, 2, {{0, 1}, {40, 1}}, 40, 3},
        {"dot-from-x1", PS_DOT, TRANSPARENT, 2, {{1, 1}, {40, 1}}, 40, 3},
        {"dot-two-segments", PS_DOT, TRANSPARENT, 3, {{0, 1}, {5, 1}, {40, 1}}, 40, 3},
        {"dot-vertical", PS_DOT, TRANSPARENT, 2, {{1, 0}, {1, 40}}, 3, 40},
        {"dash-opaque", PS_DASH, OPAQUE, 2, {{0, 1}, {60, 1}}, 60, 3},
        {"dash-transparent", PS_DASH, TRANSPARENT, 2, {{0, 1}, {60, 1}}, 60, 3},
        {"dash-vertical", PS_DASH, TRANSPARENT, 2, {{1, 0}, {1, 60}}, 3, 60},
        {"dot-rectangle-path", PS_DOT, TRANSPARENT, 3, {{2, 2}, {20, 2}, {20, 10}}, 24, 12},
    };
    for (size_t i = 0; i < sizeof patterned / sizeof patterned[0]; ++i)
        line_case(patterned[i].name, patterned[i].style, patterned[i].bk, patterned[i].p, patterned[i].n, patterned[i].w,
                  patterned[i].h);
    table_close();
}

/* ---- rectangles, the two-colour frame, clipping ---- */

/* The class library's FillSolidRect: the background colour set, then an opaque empty ExtTextOut. */
static void fill_solid_rect(HDC d, int x, int y, int cx, int cy, COLORREF colour) {
    /* The background colour stays changed after the call, a side effect that the "bkcolor" result
       in rects records. */
    SetBkColor(d, colour);
    /* A negative cx or cy gives swapped edges: x = 10 with cx = -1 yields left 10 and right 9.
       They are passed on unsorted, so what gets painted is up to ExtTextOut. */
    RECT r = {x, y, x + cx, y + cy};
    /* With no characters to draw, ETO_OPAQUE leaves only the filling of the rectangle with the
       background colour. */
    ExtTextOutA(d, 0, 0, ETO_OPAQUE, &r, NULL, 0, NULL);
}

/* The class library's Draw3dRect, made of four FillSolidRect calls. */
static void draw_3d_rect(HDC d, int x, int y, int cx, int cy, COLORREF top_left, COLORREF bottom_right) {
    /* The two top_left strips stop one pixel short, which leaves the top right and bottom left
       corners to bottom_right. For (2,2,12,8) they cover x = 2 to 12 in row 2 and y = 2 to 8 in
       column 2. With cx and cy of 1 both are empty. */
    fill_solid_rect(d, x, y, cx - 1, 1, top_left);
    fill_solid_rect(d, x, y, 1, cy - 1, top_left);
    /* Measured back from the far edge with a size of -1. For (2,2,12,8) this passes the rectangle
       (14,2,13,10), meant for column 13, and the next call passes (2,10,14,9), meant for row 9. */
    fill_solid_rect(d, x + cx, y, -1, cy, bottom_right);
    fill_solid_rect(d, x, y + cy, cx, -1, bottom_right);
}

static void rects(void) {
    table_open("gdi_rects.tsv",
               "Rectangles on a white compatible bitmap: FillRect, FrameRect, FillSolidRect and Draw3dRect as the\n"
               "class library writes them (FillSolidRect = SetBkColor + ExtTextOut(ETO_OPAQUE) of the rectangle\n"
               "(x,y,x+cx,y+cy); Draw3dRect(x,y,cx,cy,tl,br) = FillSolidRect(x,y,cx-1,1,tl) FillSolidRect(x,y,1,cy-1,tl)\n"
               "FillSolidRect(x+cx,y,-1,cy,br) FillSolidRect(x,y+cy,cx,-1,br)), clipping and window origins.\n"
               "Colours: black 000000, grey 808080, red FF0000.",
               PIXEL_HEADER);
    /* A stock object, so it isn't deleted at the end, unlike the red brush created next. */
    HBRUSH black = GetStockObject(BLACK_BRUSH);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    char result[128];
    /* Right and bottom edges are exclusive, so {2,3,10,8} fills x = 2 to 9 and y = 3 to 7. The
       empty and inverted rectangles record how each call treats a width or height that is zero or
       negative; frame picks FrameRect over FillRect. */
    static const struct { const char* name; RECT r; int frame; } simple[] = {
        {"fillrect", {2, 3, 10, 8}, 0},          {"fillrect-inverted", {10, 8, 2, 3}, 0},
        {"fillrect-empty", {4, 4, 4, 9}, 0},     {"framerect", {2, 2, 14, 10}, 1},
        {"framerect-1x1", {4, 4, 5, 5}, 1},      {"framerect-2x2", {4, 4, 6, 6}, 1},
        {"framerect-zero-width", {4, 4, 4, 9}, 1}, {"framerect-inverted", {14, 10, 2, 2}, 1},
    };
    for (size_t i = 0; i < sizeof simple / sizeof simple[0]; ++i) {
        HDC d = begin_case(16, 12, WHITE);
        int r = simple[i].frame ? FrameRect(d, &simple[i].r, black) : FillRect(d, &simple[i].r, black);
        char setup[128];
        snprintf(setup, sizeof setup, "white; %s((%ld,%ld,%ld,%ld), BLACK_BRUSH)", simple[i].frame ? "FrameRect" : "FillRect",
                 simple[i].r.left, simple[i].r.top, simple[i].r.right, simple[i].r.bottom);
        snprintf(result, sizeof result, "returned=%d", r);
        end_case(simple[i].name, setup, result);
    }
    /* The two negative cases are the shapes draw_3d_rect uses for its right and bottom strips,
       tested here one at a time. */
    static const struct { const char* name; int x, y, cx, cy; } solid[] = {
        {"fillsolidrect", 2, 3, 8, 5}, {"fillsolidrect-negative-cx", 10, 3, -1, 5},
        {"fillsolidrect-negative-cy", 2, 8, 8, -1}, {"fillsolidrect-zero", 2, 3, 0, 5},
    };
    for (size_t i = 0; i < sizeof solid / sizeof solid[0]; ++i) {
        HDC d = begin_case(16, 12, WHITE);
        fill_solid_rect(d, solid[i].x, solid[i].y, solid[i].cx, solid[i].cy, RGB(0, 0, 0));
        char setup[128];
        snprintf(setup, sizeof setup, "white; FillSolidRect(%d,%d,%d,%d,black)", solid[i].x, solid[i].y, solid[i].cx,
                 solid[i].cy);
        /* Queried before end_case, and expected to be 000000 even for the zero-width rectangle,
           because fill_solid_rect sets the colour regardless of the size. */
        snprintf(result, sizeof result, "bkcolor=%s", hex(GetBkColor(d)));
        end_case(solid[i].name, setup, result);
    }
    /* The small sizes show the corner rule: at 1x1 the top_left strips have no length, so only the
       bottom_right strips can colour the pixel. */
    static const struct { const char* name; int x, y, cx, cy; } frames[] = {
        {"draw3drect", 2, 2, 12, 8}, {"draw3drect-2x2", 4, 4, 2, 2}, {"draw3drect-1x1", 4, 4, 1, 1},
    };
    for (size_t i = 0; i < sizeof frames / sizeof frames[0]; ++i) {
        HDC d = begin_case(16, 12, WHITE);
        draw_3d_rect(d, frames[i].x, frames[i].y, frames[i].cx, frames[i].cy, RGB(128, 128, 128), RGB(0, 0, 0));
        char setup[128];
        snprintf(setup, sizeof setup, "white; Draw3dRect(%d,%d,%d,%d,grey,black)", frames[i].x, frames[i].y,
                 frames[i].cx, frames[i].cy);
        end_case(frames[i].name, setup, NULL);
    }

    /* Clipping. */
#define CLIP_RESULT(kind)                                                                                        \
    do {                                                                                                         \
        RECT box;                                                                                                \
        GetClipBox(d, &box);                                                                                     \
        snprintf(result, sizeof result, "returned=%d clipbox=(%ld,%ld,%ld,%ld)", kind, box.left, box.top,      \
                 box.right, box.bottom);                                                                         \
    } while (0)
    {
        HDC d = begin_case(16, 16, WHITE);
        /* IntersectClipRect can only shrink the clip region. Its right and bottom are exclusive as
           well, so the fill below can reach x = 4 to 11 and y = 4 to 9. */
        int kind = IntersectClipRect(d, 4, 4, 12, 10);
        /* CLIP_RESULT uses the d and result of the surrounding scope and must come before end_case
           deletes the DC. kind is the region type the clip call returned: 1 for empty, 2 for a
           single rectangle, 3 for a more complex shape. */
        CLIP_RESULT(kind);
        RECT all = {0, 0, 16, 16};
        FillRect(d, &all, black);
        end_case("clip-fillrect", "white; IntersectClipRect(4,4,12,10); FillRect((0,0,16,16), BLACK_BRUSH)", result);
    }
    {
        HDC d = begin_case(16, 16, WHITE);
        IntersectClipRect(d, 2, 2, 12, 12);
        /* The second rectangle is combined with the first, not put in its place: (2,2,12,12) and
           (6,0,16,8) have (6,2,12,8) in common. */
        int kind = IntersectClipRect(d, 6, 0, 16, 8);
        CLIP_RESULT(kind);
        RECT all = {0, 0, 16, 16};
        FillRect(d, &all, black);
        end_case("clip-twice", "white; IntersectClipRect(2,2,12,12); IntersectClipRect(6,0,16,8); FillRect((0,0,16,16), BLACK_BRUSH)",
                 result);
    }
    {
        HDC d = begin_case(16, 16, WHITE);
        IntersectClipRect(d, 4, 4, 12, 12);
        HGDIOBJ old = SelectObject(d, GetStockObject(BLACK_PEN));
        /* Both lines start and end outside the clip region, so only their middle parts should
           show: x = 4 to 11 in row 6 and y = 4 to 11 in column 8. */
        MoveToEx(d, 0, 6, NULL);
        LineTo(d, 16, 6);
        MoveToEx(d, 8, 0, NULL);
        LineTo(d, 8, 16);
        SelectObject(d, old);
        end_case("clip-lines", "white; IntersectClipRect(4,4,12,12); MoveToEx(0,6) LineTo(16,6); MoveToEx(8,0) LineTo(8,16)", NULL);
    }
    {
        HDC d = begin_case(16, 16, WHITE);
        IntersectClipRect(d, 4, 4, 12, 12);
        /* A NULL region removes the clipping altogether, so the fill below reaches its full
           extent, x and y from 2 to 13. */
        int kind = SelectClipRgn(d, NULL);
        CLIP_RESULT(kind);
        RECT r = {2, 2, 14, 14};
        FillRect(d, &r, black);
        end_case("clip-reset", "white; IntersectClipRect(4,4,12,12); SelectClipRgn(NULL); FillRect((2,2,14,14), BLACK_BRUSH)",
                 result);
    }
    {
        HDC d = begin_case(16, 16, WHITE);
        POINT old_origin;
        /* Logical point (2,3) now maps to the bitmap's corner, so a device coordinate is the
           logical one minus the origin. */
        SetWindowOrgEx(d, 2, 3, &old_origin);
        /* Given in logical units under the origin just set, so it must follow that call:
           (4,4,12,12) lands on device (2,1,10,9). GetClipBox converts back and reports logical
           coordinates again. */
        IntersectClipRect(d, 4, 4, 12, 12);
        RECT box;
        GetClipBox(d, &box);
        RECT r = {0, 0, 16, 16};
        FillRect(d, &r, red);
        /* Lands on device pixels x = 4 and 5, y = 3 and 4, inside the red area; drawn after the
           red fill, which would otherwise cover it. */
        RECT r2 = {6, 6, 8, 8};
        FillRect(d, &r2, black);
        snprintf(result, sizeof result, "clipbox=(%ld,%ld,%ld,%ld)", box.left, box.top, box.right, box.bottom);
        end_case("windoworg-clip",
                 "white; SetWindowOrgEx(2,3); IntersectClipRect(4,4,12,12); FillRect((0,0,16,16), red); FillRect((6,6,8,8), BLACK_BRUSH)",
                 result);
    }
#undef CLIP_RESULT
    DeleteObject(red);
    table_close();
}

/* ---- 3-D edges ---- */

static void edges(void) {
    table_open("gdi_edges.tsv",
               "DrawEdge on a teal (008080) bitmap of 16x12, rectangle (2,2,14,10), with the classic system colours.\n"
               "result: the return value and the rectangle afterwards (changed by BF_ADJUST).",
               PIXEL_HEADER);
    /* The four EDGE_ kinds, each an outer and an inner border combined, must stay in front of the
       single BDR_ borders, because the loop below tells them apart by index. */
    static const struct { const char* name; UINT edge; } types[] = {
        {"EDGE_RAISED", EDGE_RAISED}, {"EDGE_SUNKEN", EDGE_SUNKEN}, {"EDGE_ETCHED", EDGE_ETCHED},
        {"EDGE_BUMP", EDGE_BUMP},     {"BDR_RAISEDOUTER", BDR_RAISEDOUTER}, {"BDR_RAISEDINNER", BDR_RAISEDINNER},
        {"BDR_SUNKENOUTER", BDR_SUNKENOUTER}, {"BDR_SUNKENINNER", BDR_SUNKENINNER},
    };
    /* BF_RECT has to stay first: it is the one flag set that the single borders are drawn with,
       which gives 4 * 8 + 4 = 36 rows in all. */
    static const struct { const char* name; UINT flags; } flags[] = {
        {"BF_RECT", BF_RECT},
        {"BF_RECT|BF_ADJUST", BF_RECT | BF_ADJUST},
        {"BF_RECT|BF_FLAT", BF_RECT | BF_FLAT},
        {"BF_RECT|BF_MONO", BF_RECT | BF_MONO},
        {"BF_RECT|BF_SOFT", BF_RECT | BF_SOFT},
        {"BF_RECT|BF_MIDDLE", BF_RECT | BF_MIDDLE},
        {"BF_LEFT|BF_TOP", BF_LEFT | BF_TOP},
        {"BF_BOTTOMRIGHT", BF_BOTTOMRIGHT},
    };
    for (size_t t = 0; t < sizeof types / sizeof types[0]; ++t)
        for (size_t f = 0; f < sizeof flags / sizeof flags[0]; ++f) {
            /* Every flag with the four edge kinds; the single borders with BF_RECT only. */
            if (t >= 4 && f > 0) continue;
            HDC d = begin_case(16, 12, TEAL);
            /* Set up anew for each case because DrawEdge may change it. With BF_ADJUST the edge is
               taken off the rectangle, so a border two pixels thick turns (2,2,14,10) into
               (4,4,12,8). */
            RECT r = {2, 2, 14, 10};
            BOOL ok = DrawEdge(d, &r, types[t].edge, flags[f].flags);
            char name[64], setup[128], result[96];
            snprintf(name, sizeof name, "%s %s", types[t].name, flags[f].name);
            snprintf(setup, sizeof setup, "teal; DrawEdge((2,2,14,10), %s, %s)", types[t].name, flags[f].name);
            snprintf(result, sizeof result, "returned=%d rect=(%ld,%ld,%ld,%ld)", ok, r.left, r.top, r.right, r.bottom);
            end_case(name, setup, result);
        }
    table_close();
}

/* ---- focus rectangles ---- */

static void focus_rects(void) {
    table_open("gdi_focus.tsv",
               "DrawFocusRect (a dotted frame drawn by inverting) on white and on teal bitmaps; drawn twice it undoes\n"
               "itself.",
               PIXEL_HEADER);
    /* bgname is only the text for the setup column and has to agree with bg. The odd origin shows
       whether the dots keep to pixel positions or start at the rectangle's corner. */
    static const struct { const char* name; COLORREF bg; const char* bgname; RECT r; int times; } cases[] = {
        {"white", WHITE, "white", {2, 2, 14, 10}, 1},       {"white-odd-origin", WHITE, "white", {3, 3, 14, 11}, 1},
        {"teal", TEAL, "teal", {2, 2, 14, 10}, 1},          {"white-twice", WHITE, "white", {2, 2, 14, 10}, 2},
        {"white-1-high", WHITE, "white", {2, 4, 14, 5}, 1}, {"white-2x2", WHITE, "white", {4, 4, 6, 6}, 1},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        HDC d = begin_case(16, 12, cases[i].bg);
        /* Inverting turns a teal pixel 008080 into FF7F7F and the second pass turns it back, so
           "white-twice" should give a picture of nothing but '.'. */
        for (int k = 0; k < cases[i].times; ++k) DrawFocusRect(d, &cases[i].r);
        char setup[128];
        snprintf(setup, sizeof setup, "%s; DrawFocusRect((%ld,%ld,%ld,%ld))%s", cases[i].bgname, cases[i].r.left,
                 cases[i].r.top, cases[i].r.right, cases[i].r.bottom, cases[i].times == 2 ? " twice" : "");
        end_case(cases[i].name, setup, NULL);
    }
    table_close();
}

/* ---- frame controls ---- */

static void frame_controls(void) {
    table_open("gdi_framecontrols.tsv",
               "DrawFrameControl on a teal (008080) bitmap. Check boxes and radio buttons in (1,1,14,14) on 16x16,\n"
               "push buttons in (1,1,23,15) on 24x16, scroll glyphs in (0,0,16,16) on 16x16.\n"
               "The check mark, the radio dot and the arrows are glyphs of Wine's own Marlett font: their pixels are\n"
               "Wine's; frames, faces and edges follow the system colours.",
               PIXEL_HEADER);
    /* Each entry carries its own bitmap size and rectangle; the rectangle must lie within the
       bitmap for the whole control to be recorded. */
    static const struct { const char* name; UINT type; UINT state; int w, h; RECT r; } cases[] = {
        {"check", DFC_BUTTON, DFCS_BUTTONCHECK, 16, 16, {1, 1, 14, 14}},
        {"check checked", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED, 16, 16, {1, 1, 14, 14}},
        {"check inactive", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_INACTIVE, 16, 16, {1, 1, 14, 14}},
        {"check checked inactive", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_INACTIVE, 16, 16, {1, 1, 14, 14}},
        {"check pushed", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_PUSHED, 16, 16, {1, 1, 14, 14}},
        {"check checked pushed", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_CHECKED | DFCS_PUSHED, 16, 16, {1, 1, 14, 14}},
        {"check flat", DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT, 16, 16, {1, 1, 14, 14}},
        {"radio", DFC_BUTTON, DFCS_BUTTONRADIO, 16, 16, {1, 1, 14, 14}},
        {"radio checked", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED, 16, 16, {1, 1, 14, 14}},
        {"radio inactive", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_INACTIVE, 16, 16, {1, 1, 14, 14}},
        {"radio checked inactive", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED | DFCS_INACTIVE, 16, 16, {1, 1, 14, 14}},
        {"radio pushed", DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_PUSHED, 16, 16, {1, 1, 14, 14}},
        {"push", DFC_BUTTON, DFCS_BUTTONPUSH, 24, 16, {1, 1, 23, 15}},
        {"push pushed", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_PUSHED, 24, 16, {1, 1, 23, 15}},
        {"push checked", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED, 24, 16, {1, 1, 23, 15}},
        {"push inactive", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_INACTIVE, 24, 16, {1, 1, 23, 15}},
        {"push flat", DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT, 24, 16, {1, 1, 23, 15}},
        {"combobox", DFC_SCROLL, DFCS_SCROLLCOMBOBOX, 16, 16, {0, 0, 16, 16}},
        {"combobox pushed", DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED, 16, 16, {0, 0, 16, 16}},
        {"combobox inactive", DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE, 16, 16, {0, 0, 16, 16}},
        {"combobox flat", DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT, 16, 16, {0, 0, 16, 16}},
        {"scroll up", DFC_SCROLL, DFCS_SCROLLUP, 16, 16, {0, 0, 16, 16}},
        {"scroll down", DFC_SCROLL, DFCS_SCROLLDOWN, 16, 16, {0, 0, 16, 16}},
        {"scroll left", DFC_SCROLL, DFCS_SCROLLLEFT, 16, 16, {0, 0, 16, 16}},
        {"scroll right", DFC_SCROLL, DFCS_SCROLLRIGHT, 16, 16, {0, 0, 16, 16}},
        {"scroll down pushed", DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED, 16, 16, {0, 0, 16, 16}},
        {"scroll down inactive", DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_INACTIVE, 16, 16, {0, 0, 16, 16}},
    };
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        HDC d = begin_case(cases[i].w, cases[i].h, TEAL);
        /* A copy, since the table is const and the call takes a writable rectangle. The setup text
           prints the original and the result prints the copy, so a change made by the call would
           be visible. */
        RECT r = cases[i].r;
        BOOL ok = DrawFrameControl(d, &r, cases[i].type, cases[i].state);
        char setup[160], result[96];
        /* The state goes out as a hexadecimal number, and a type other than DFC_BUTTON is labelled
           DFC_SCROLL, so a case of a third type needs this label extended. */
        snprintf(setup, sizeof setup, "teal; DrawFrameControl((%ld,%ld,%ld,%ld), %s, 0x%04X)", cases[i].r.left,
                 cases[i].r.top, cases[i].r.right, cases[i].r.bottom,
                 cases[i].type == DFC_BUTTON ? "DFC_BUTTON" : "DFC_SCROLL", cases[i].state);
        snprintf(result, sizeof result, "returned=%d rect=(%ld,%ld,%ld,%ld)", ok, r.left, r.top, r.right, r.bottom);
        end_case(cases[i].name, setup, result);
    }
    table_close();
}

/* ---- blits with monochrome masks ---- */

/* 8x8 mask, rows of one byte each padded to 16 bits: a quadrant pattern with a diagonal. */
static const BYTE mask_bits[16] = {0xF1, 0, 0xF2, 0, 0xF4, 0, 0xF8, 0, 0x1F, 0, 0x2F, 0, 0x4F, 0, 0x8F, 0};

/* Covers a whole 12x10 bitmap, including the fill from begin_case. It prepares the destination for
   the mask blits and also the source for the colour-to-mono ones. */
static void paint_destination(HDC d) {
    /* Left half one colour, right half another, so that AND and OR show on both. */
    HBRUSH left = CreateSolidBrush(RGB(0x33, 0x66, 0x99));
    HBRUSH right = CreateSolidBrush(RGB(0xCC, 0xAA, 0x55));
    /* Columns 0 to 5 and 6 to 11. A mask placed at x = 2 spans columns 2 to 9, so its left four
       columns fall on the first colour and its right four on the second. */
    RECT l = {0, 0, 6, 10}, r = {6, 0, 12, 10};
    FillRect(d, &l, left);
    FillRect(d, &r, right);
    DeleteObject(left);
    DeleteObject(right);
}

static void blits(void) {
    table_open("gdi_blit.tsv",
               "BitBlt of an 8x8 monochrome bitmap (rows F1 F2 F4 F8 1F 2F 4F 8F, bit 7 = leftmost pixel, 1 = set)\n"
               "to (2,1) of a 12x10 colour bitmap whose columns 0-5 are 336699 and 6-11 are CCAA55.\n"
               "The destination's text and background colours map the mask's 0 and 1 bits.\n"
               "The colour-to-mono cases blit a colour bitmap into a monochrome one; its pixels are read back as\n"
               "32-bit (000000 / FFFFFF).",
               PIXEL_HEADER);
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, mask_bits);
    /* Holds the mask as the blit source for all the monochrome cases, so it is released only at
       the end of the function. */
    HDC mask_dc = CreateCompatibleDC(screen);
    HGDIOBJ old_mask = SelectObject(mask_dc, mask);
    static const struct { const char* rop_name; DWORD rop; } rops[] = {
        {"SRCCOPY", SRCCOPY}, {"SRCAND", SRCAND}, {"SRCPAINT", SRCPAINT}, {"SRCINVERT", SRCINVERT}};
    /* With set at 0 the text and bk entries are ignored and the DC keeps its initial colours,
       black text on a white background. The case names below count on the default entry being
       first. */
    static const struct { const char* name; int set; COLORREF text, bk; } colours[] = {
        {"default colours", 0, 0, 0}, {"text FF0000 bk 0000FF", 1, RGB(255, 0, 0), RGB(0, 0, 255)}};
    for (size_t c = 0; c < 2; ++c)
        for (size_t r = 0; r < 4; ++r) {
            /* The same colour as the left half, so that half shows as '.' and the right half gets
               a letter. */
            HDC d = begin_case(12, 10, RGB(0x33, 0x66, 0x99));
            paint_destination(d);
            if (colours[c].set) {
                /* The mapping applies to the destination DC, not to mask_dc. With SRCAND, text
                   FF0000 and background 0000FF, mask row F1 starts with a set bit, so pixel (2,1)
                   becomes 336699 AND 0000FF = 000099. Its fifth bit is clear, so pixel (6,1)
                   becomes CCAA55 AND FF0000 = CC0000. */
                SetTextColor(d, colours[c].text);
                SetBkColor(d, colours[c].bk);
            }
            char name[64], setup[160], result[64];
            snprintf(result, sizeof result, "text=%s bk=%s", hex(GetTextColor(d)), hex(GetBkColor(d)));
            BitBlt(d, 2, 1, 8, 8, mask_dc, 0, 0, rops[r].rop);
            snprintf(name, sizeof name, "mono %s %s", rops[r].rop_name, c ? "coloured" : "default");
            snprintf(setup, sizeof setup, "split destination; %s; BitBlt(2,1,8,8, mask, %s)", colours[c].name,
                     rops[r].rop_name);
            end_case(name, setup, result);
        }
    /* The transparent-image idiom: the mask with SRCAND (text black, bk white), then an image whose
       masked-out pixels are black with SRCPAINT. */
    {
        HDC d = begin_case(12, 10, RGB(0x33, 0x66, 0x99));
        paint_destination(d);
        /* Black and white make the mask a pure AND filter: a white pixel leaves the destination as
           it was and a black one clears it to 000000. */
        SetTextColor(d, RGB(0, 0, 0));
        SetBkColor(d, RGB(255, 255, 255));
        /* mask bit 1 = transparent: keep the destination; 0 = opaque: clear it. */
        BitBlt(d, 2, 1, 8, 8, mask_dc, 0, 0, SRCAND);
        HDC image = CreateCompatibleDC(screen);
        HBITMAP image_bitmap = CreateCompatibleBitmap(screen, 8, 8);
        HGDIOBJ old_image = SelectObject(image, image_bitmap);
        /* The reverse assignment for the image: 0 bits turn magenta and 1 bits black, so the image
           is black exactly where the destination was kept. */
        SetTextColor(image, RGB(0xFF, 0x00, 0xFF));
        SetBkColor(image, RGB(0, 0, 0));
        BitBlt(image, 0, 0, 8, 8, mask_dc, 0, 0, SRCCOPY); /* opaque pixels magenta, transparent ones black */
        /* OR with black keeps the destination, and OR onto the cleared pixels gives pure FF00FF.
           Without the SRCAND step before it, magenta over 336699 would come out as FF66FF. Both
           bitmaps are in colour, so the text and background colours play no part here. */
        BitBlt(d, 2, 1, 8, 8, image, 0, 0, SRCPAINT);
        SelectObject(image, old_image);
        DeleteObject(image_bitmap);
        DeleteDC(image);
        end_case("mask then image",
                 "split destination; text 000000 bk FFFFFF; BitBlt(mask, SRCAND); image = mask blitted with text FF00FF "
                 "bk 000000; BitBlt(image, SRCPAINT)",
                 NULL);
    }
    /* Colour to mono: pixels of the source's background colour become 1 (white), all others 0. */
    static const struct { const char* name; COLORREF bk; } to_mono[] = {
        {"colour to mono bk 336699", RGB(0x33, 0x66, 0x99)}, {"colour to mono bk CCAA55", RGB(0xCC, 0xAA, 0x55)},
        {"colour to mono bk 000000", RGB(0, 0, 0)}};
    for (size_t i = 0; i < 3; ++i) {
        HDC colour = CreateCompatibleDC(screen);
        HBITMAP colour_bitmap = CreateCompatibleBitmap(screen, 12, 10);
        HGDIOBJ old_colour = SelectObject(colour, colour_bitmap);
        paint_destination(colour);
        /* For colour to mono it is the source DC's background colour that counts. 336699 turns
           columns 0 to 5 white, CCAA55 turns columns 6 to 11 white, and 000000 occurs nowhere in
           the source, so all pixels become 0. */
        SetBkColor(colour, to_mono[i].bk);
        HDC mono = CreateCompatibleDC(screen);
        /* Created without initial bits, so its contents are undefined until the blit below, which
           covers all 12x10 pixels. */
        HBITMAP mono_bitmap = CreateBitmap(12, 10, 1, 1, NULL);
        HGDIOBJ old_mono = SelectObject(mono, mono_bitmap);
        BitBlt(mono, 0, 0, 12, 10, colour, 0, 0, SRCCOPY);
        /* Deselected before read_bitmap, for the same reason as in end_case. */
        SelectObject(mono, old_mono);
        static DWORD px[12 * 10];
        read_bitmap(mono_bitmap, 12, 10, px);
        char setup[128];
        snprintf(setup, sizeof setup, "split source; source SetBkColor(%s); BitBlt into a 12x10 monochrome bitmap",
                 hex(to_mono[i].bk));
        /* Written directly, as this bitmap isn't the shared one that end_case handles. With black
           as the background, 0 bits show as '.' and 1 bits as 'a', so a row of the first case
           reads "aaaaaa......". */
        write_pixels(to_mono[i].name, setup, NULL, px, 12, 10, RGB(0, 0, 0));
        DeleteDC(mono);
        DeleteObject(mono_bitmap);
        SelectObject(colour, old_colour);
        DeleteObject(colour_bitmap);
        DeleteDC(colour);
    }
    /* The mask must leave its DC before it can be deleted. */
    SelectObject(mask_dc, old_mask);
    DeleteDC(mask_dc);
    DeleteObject(mask);
    table_close();
}

/* ---- system colours and metrics ---- */

static void colours(void) {
    table_open("gdi_syscolors.tsv",
               "GetSysColor for every COLOR_ index with the built-in classic scheme (no visual theme).\n"
               "rgb: RRGGBB.",
               "index\tname\trgb");
    /* The position in this list is the index passed to GetSysColor, from COLOR_SCROLLBAR at 0 to
       COLOR_MENUBAR at 30. Leaving out or moving a name would label the colours after it wrongly. */
    static const char* names[] = {
        "COLOR_SCROLLBAR", "COLOR_BACKGROUND", "COLOR_ACTIVECAPTION", "COLOR_INACTIVECAPTION", "COLOR_MENU",
        "COLOR_WINDOW", "COLOR_WINDOWFRAME", "COLOR_MENUTEXT", "COLOR_WINDOWTEXT", "COLOR_CAPTIONTEXT",
        "COLOR_ACTIVEBORDER", "COLOR_INACTIVEBORDER", "COLOR_APPWORKSPACE", "COLOR_HIGHLIGHT", "COLOR_HIGHLIGHTTEXT",
        "COLOR_BTNFACE", "COLOR_BTNSHADOW", "COLOR_GRAYTEXT", "COLOR_BTNTEXT", "COLOR_INACTIVECAPTIONTEXT",
        "COLOR_BTNHIGHLIGHT", "COLOR_3DDKSHADOW", "COLOR_3DLIGHT", "COLOR_INFOTEXT", "COLOR_INFOBK",
        "COLOR_ALTERNATEBTNFACE", "COLOR_HOTLIGHT", "COLOR_GRADIENTACTIVECAPTION", "COLOR_GRADIENTINACTIVECAPTION",
        "COLOR_MENUHILIGHT", "COLOR_MENUBAR"};
    for (int i = 0; i < (int)(sizeof names / sizeof names[0]); ++i) {
        COLORREF c = GetSysColor(i);
        table_row("%d\t%s\t%s", i, names[i], hex(c));
    }
    table_close();
}

static void metrics(void) {
    table_open("gdi_metrics.tsv",
               "GetSystemMetrics, GetDeviceCaps of the screen, SystemParametersInfo and timings, with the built-in\n"
               "classic metrics (no visual theme) on a 1280x1024 virtual desktop.\n"
               "kind: metric (GetSystemMetrics), caps (GetDeviceCaps), spi (SystemParametersInfo), call.",
               "kind\tname\tvalue");
/* Pairs a constant's name with its value: # takes the argument as written, before macro expansion,
   so M(SM_CXSCREEN) gives {"SM_CXSCREEN", 0}. It serves both tables below and is then undefined. */
#define M(x) {#x, x}
    static const struct { const char* name; int index; } m[] = {
        M(SM_CXSCREEN), M(SM_CYSCREEN), M(SM_CXVSCROLL), M(SM_CYHSCROLL), M(SM_CYCAPTION), M(SM_CXBORDER),
        M(SM_CYBORDER), M(SM_CXDLGFRAME), M(SM_CYDLGFRAME), M(SM_CYVTHUMB), M(SM_CXHTHUMB), M(SM_CXICON),
        M(SM_CYICON), M(SM_CXCURSOR), M(SM_CYCURSOR), M(SM_CYMENU), M(SM_CYVSCROLL), M(SM_CXHSCROLL),
        M(SM_CXMIN), M(SM_CYMIN), M(SM_CXSIZE), M(SM_CYSIZE), M(SM_CXFRAME), M(SM_CYFRAME), M(SM_CXMINTRACK),
        M(SM_CYMINTRACK), M(SM_CXDOUBLECLK), M(SM_CYDOUBLECLK), M(SM_CXICONSPACING), M(SM_CYICONSPACING),
        M(SM_SWAPBUTTON), M(SM_CXEDGE), M(SM_CYEDGE), M(SM_CXSMICON), M(SM_CYSMICON), M(SM_CYSMCAPTION),
        M(SM_CXMENUCHECK), M(SM_CYMENUCHECK), M(SM_CXDRAG), M(SM_CYDRAG), M(SM_MOUSEWHEELPRESENT),
        M(SM_CMOUSEBUTTONS), M(SM_CXFOCUSBORDER), M(SM_CYFOCUSBORDER), M(SM_CXFULLSCREEN), M(SM_CYFULLSCREEN),
        M(SM_CXMAXIMIZED), M(SM_CYMAXIMIZED), M(SM_CXVIRTUALSCREEN), M(SM_CYVIRTUALSCREEN), M(SM_CMONITORS),
    };
    for (size_t i = 0; i < sizeof m / sizeof m[0]; ++i) table_row("metric\t%s\t%d", m[i].name, GetSystemMetrics(m[i].index));
    static const struct { const char* name; int index; } caps[] = {
        M(LOGPIXELSX), M(LOGPIXELSY), M(BITSPIXEL), M(PLANES), M(HORZRES), M(VERTRES)};
    for (size_t i = 0; i < sizeof caps / sizeof caps[0]; ++i) table_row("caps\t%s\t%d", caps[i].name, GetDeviceCaps(screen, caps[i].index));
#undef M
    RECT work;
    /* The last argument only concerns calls that change a setting, so it is 0 for all the queries
       here. */
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    table_row("spi\tSPI_GETWORKAREA\t(%ld,%ld,%ld,%ld)", work.left, work.top, work.right, work.bottom);
    LOGFONTA font;
    SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
    /* A negative height is the height of the characters, a positive one that of the whole cell, so
       the sign is part of the recorded value. */
    table_row("spi\tSPI_GETICONTITLELOGFONT\tface=%s height=%ld weight=%ld charset=%d", font.lfFaceName, font.lfHeight,
              font.lfWeight, font.lfCharSet);
    NONCLIENTMETRICSA ncm;
    memset(&ncm, 0, sizeof ncm);
    /* cbSize has to be filled in before the call, because the API uses it to tell which layout of
       the structure the caller has. */
    ncm.cbSize = sizeof ncm;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof ncm, &ncm, 0);
    table_row("spi\tSPI_GETNONCLIENTMETRICS.lfMessageFont\tface=%s height=%ld weight=%ld", ncm.lfMessageFont.lfFaceName,
              ncm.lfMessageFont.lfHeight, ncm.lfMessageFont.lfWeight);
    UINT lines = 0;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    table_row("spi\tSPI_GETWHEELSCROLLLINES\t%u", lines);
    table_row("call\tGetDoubleClickTime\t%u", GetDoubleClickTime());
    table_row("call\tGetCaretBlinkTime\t%u", GetCaretBlinkTime());
    HFONT gui = GetStockObject(DEFAULT_GUI_FONT);
    /* Fills the font variable used for the icon title font above, whose row has already been
       written. The font is a stock object and isn't deleted. */
    GetObjectA(gui, sizeof font, &font);
    table_row("call\tGetObject(DEFAULT_GUI_FONT)\tface=%s height=%ld weight=%ld", font.lfFaceName, font.lfHeight, font.lfWeight);
    table_close();
}

int main(int argc, char** argv) {
    /* Comes before the groups because each of them opens its table as its first step. */
    table_dir_from_arguments(argc, argv, "gdi");
    /* A DC for the whole screen, needed by the groups that draw and by the GetDeviceCaps rows, so
       it is obtained before them and given back after the last. It comes from GetDC and therefore
       goes back through ReleaseDC, not DeleteDC. */
    screen = GetDC(NULL);
    lines();
    rects();
    edges();
    focus_rects();
    frame_controls();
    blits();
    colours();
    metrics();
    ReleaseDC(NULL, screen);
    return 0;
}
