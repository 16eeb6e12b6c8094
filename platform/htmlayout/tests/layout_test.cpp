// Layout beyond CSS (h-flow, vertical flow, pop-ups), hosted child windows,
// scrolling and repainting only what changed.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/htmlayout/tests/EngineTestSupport.h"
#include "testsupport/TestSupport.h"

namespace {

using enginetest::Page;
using enginetest::Picture;

// A PNG of one colour, as the skin grid hands snapshots to its page.
std::string SolidPng(int w, int h, double r, double g, double b) {
    // The context is destroyed as soon as painting ends, but the surface has to live until the PNG
    // has been written from it.
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(s);
    cairo_set_source_rgb(cr, r, g, b);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::string bytes;
    // Cairo delivers the encoded file in pieces, so the callback appends each one to the string
    // passed as closure. It captures nothing, which lets it convert to the plain function pointer
    // cairo takes.
    cairo_surface_write_to_png_stream(
        s,
        [](void* closure, const unsigned char* data, unsigned int length) {
            static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
            return CAIRO_STATUS_SUCCESS;
        },
        &bytes);
    cairo_surface_destroy(s);
    return bytes;
}

// One row per skin, indexed by the number in the picture's name. The rows all differ, so a pixel
// read back from the page tells which skin was drawn there.
const int kPalette[12][3] = {{230, 51, 51}, {51, 178, 51}, {51, 76, 230}, {230, 178, 25},
                             {153, 51, 204}, {25, 178, 178}, {230, 102, 25}, {102, 102, 102},
                             {204, 76, 153}, {76, 153, 76}, {127, 76, 25}, {51, 127, 204}};

COLORREF PaletteColour(int n) { return RGB(kPalette[n][0], kPalette[n][1], kPalette[n][2]); }

// Cairo takes colour parts from 0 to 1, so a stored 51 becomes 0.2. The caller must keep n within
// 0 to 11.
std::string PalettePng(int n, int w, int h) {
    return SolidPng(w, h, kPalette[n][0] / 255.0, kPalette[n][1] / 255.0, kPalette[n][2] / 255.0);
}

// The skin grid's page of 12 skins with the skin browser's cell settings
// (cell 96 x 64, margin 8, padding 4, border 8) and a look for its cells.
std::string GridPage() { return testsupport::ReadFile(std::string(LINTARO_HTMLAYOUT_FIXTURES) + "/pages/grid.html"); }

// A page that serves the grid's pictures as the skin grid does.
class GridPageView : public Page {
public:
    // The handler is set in the constructor, so it is in place before a test calls Load and the
    // page starts asking for pictures.
    GridPageView(int w, int h) : Page(w, h) {
        notifications().handler = [this](NMHDR* hdr) -> LRESULT {
            if (hdr->code != HLN_LOAD_DATA) return 0;
            auto* nm = reinterpret_cast<NMHL_LOAD_DATA*>(hdr);
            const std::string uri = htmlayout::Utf16ToUtf8(nm->uri);
            // Keeps what follows the last slash: "/skins/base/image5.png" gives "image5.png".
            // Without a slash find_last_of returns npos, npos + 1 wraps to 0 and the whole address
            // is kept.
            const std::string file = uri.substr(uri.find_last_of('/') + 1);
            int n = -1;
            std::string bytes;
            // A result of 1 means a number was read, and the range check keeps it inside the
            // palette. Other names leave bytes empty, so no data is handed over for them.
            if (std::sscanf(file.c_str(), "image%d.png", &n) == 1 && n >= 0 && n < 12)
                bytes = PalettePng(n, 80, 60);
            else if (std::sscanf(file.c_str(), "preview%d.png", &n) == 1 && n >= 0 && n < 12)
                bytes = PalettePng(n, 200, 150);
            // The bytes go in under the address exactly as the page asked for it, and before the
            // handler returns its answer.
            if (!bytes.empty())
                HTMLayoutDataReady(hwnd(), nm->uri, reinterpret_cast<LPCBYTE>(bytes.data()), bytes.size());
            return LOAD_OK;
        };
    }
};

TEST(HtmlLayout, HFlowGridSitsAtTheCellPitch) {
    // 4 columns x 3 rows: (width - margin - 2) / 128 = 4, (height - margin - 2) / 96 = 3.
    GridPageView page(530, 310);
    ASSERT_TRUE(page.Load(GridPage(), "/skins/base"));
    // Cell 5 sits at column 1, row 1, and is the one cell expected to show the selected border
    // colour below.
    HTMLayoutSetAttributeByName(page.Find("#image5"), "selected", u"");
    HTMLayoutUpdateElement(page.Find("#image5"), FALSE);
    Picture picture(page.view());
    picture.Save("grid-4x3");
    const COLORREF frame = RGB(0xD8, 0xDE, 0xE8), selected = RGB(0x3A, 0x7B, 0xD5), back = RGB(0xF4, 0xF6, 0xFA);
    for (int n = 0; n < 12; n++) {
        // Cells fill row by row: cell 6 is column 2, row 1, so its border box starts at 1 + 8 +
        // 256 = 265 across and 1 + 8 + 96 = 105 down.
        const int column = n % 4, row = n / 4;
        // Border box: the grid's 1px border, the 8px margin, then the pitch.
        const int left = 1 + 8 + 128 * column, top = 1 + 8 + 96 * row;
        const RECT box = page.Box(page.Find("#image" + std::to_string(n)));
        EXPECT_EQ(box.left, left) << n;
        EXPECT_EQ(box.top, top) << n;
        // The width is 96 + 24 = 120 and the height 64 + 24 = 88. Adding one 8px margin gives the
        // pitch of 128 by 96, so neighbouring margins are not added together.
        EXPECT_EQ(box.right - box.left, 96 + 2 * (8 + 4)) << n;
        EXPECT_EQ(box.bottom - box.top, 64 + 2 * (8 + 4)) << n;
        EXPECT_EQ(picture.At(left + 3, top + 44), n == 5 ? selected : frame) << n;  // left border
        EXPECT_EQ(picture.At(left + 60, top + 3), n == 5 ? selected : frame) << n;  // top border
        EXPECT_EQ(picture.At(left + 60, top + 44), PaletteColour(n)) << n;  // the picture, centred
        // 80 px centred in the 104 px padding box: from 8 + 12 on, the page behind it around.
        EXPECT_EQ(picture.At(left + 20, top + 44), PaletteColour(n)) << n;
        // Offsets 20 and 99 are the first and last of the picture's 80 columns, so the checks at
        // 19 and 100 catch a shift of a single pixel.
        EXPECT_EQ(picture.At(left + 99, top + 44), PaletteColour(n)) << n;
        EXPECT_EQ(picture.At(left + 19, top + 44), back) << n;
        EXPECT_EQ(picture.At(left + 100, top + 44), back) << n;
        EXPECT_EQ(picture.At(left + 13, top + 13), back) << n;  // padding: the background shorthand clears the colour
        EXPECT_EQ(picture.At(left + 124, top + 44), back) << n;  // the margin between cells
    }
}

TEST(HtmlLayout, PopupShowsOverTheHoveredCellAndStaysInTheView) {
    GridPageView page(530, 310);
    ASSERT_TRUE(page.Load(GridPage()));
    HELEMENT popup = page.Find("#preview2");
    // A hidden element reports a box whose right edge is 0, which is also how the end of the test
    // sees that the pop-up has gone.
    EXPECT_EQ(page.Box(popup).right, 0);  // hidden
    const POINT at = page.Centre(page.Find("#image2"));
    page.view().MouseMove(at.x, at.y, 0, 0);
    EXPECT_EQ(page.host().cursor, "pointer");
    const RECT box = page.Box(popup);
    // The preview picture alone is 200 wide, so the strict comparison also demands some frame
    // around it.
    EXPECT_GT(box.right - box.left, 200);  // the preview picture and its frame
    EXPECT_GE(box.left, 0);
    EXPECT_LE(box.right, 530);
    EXPECT_LE(box.bottom, 310);
    UINT state = 0;
    HTMLayoutGetElementState(popup, &state);
    EXPECT_TRUE(state & STATE_POPUP);
    Picture picture(page.view());
    picture.Save("grid-popup");
    // The sample is taken near the bottom left of the pop-up, where the preview picture is
    // expected, and its colour proves that preview 2 was loaded.
    EXPECT_EQ(picture.At(box.left + 20, box.bottom - 30), PaletteColour(2));
    page.view().MouseLeave();
    EXPECT_EQ(page.Box(popup).right, 0);
}

TEST(HtmlLayout, VerticalFlowStacksWithCollapsedMargins) {
    Page page(300, 200);
    ASSERT_TRUE(page.Load("<body style='margin:0'><div id='v' style='flow: vertical'>"
                          "<span id='a' style='display:inline-block;width:30px;height:10px;margin:5px'></span>"
                          "<span id='b' style='display:inline-block;width:30px;height:10px;margin:8px'></span></div></body>"));
    EXPECT_EQ(page.Box(page.Find("#a")).top, 5);
    // The margins of 5 and 8 between the two collapse to the larger one, giving 23; added together
    // they would give 28.
    EXPECT_EQ(page.Box(page.Find("#b")).top, 5 + 10 + 8);
    EXPECT_EQ(page.Box(page.Find("#b")).left, 8);
}

TEST(HtmlLayout, AChildWindowFollowsItsElementThroughResizeAndHide) {
    Page page(400, 300);
    const HWND grid = enginetest::FakeWindow();
    // The page asks for a window for each windowed element. Filling outControlHwnd is the answer,
    // so the pager, whose id does not match, stays without one.
    page.notifications().handler = [&](NMHDR* hdr) -> LRESULT {
        if (hdr->code == HLN_CREATE_CONTROL) {
            auto* nm = reinterpret_cast<NMHL_CREATE_CONTROL*>(hdr);
            LPCWSTR id = nullptr;
            HTMLayoutGetAttributeByName(nm->helement, "id", &id);
            if (id && std::u16string(id) == u"skin_browser_grid") nm->outControlHwnd = grid;
        }
        return 0;
    };
    ASSERT_TRUE(page.Load("<body style='margin:10px'><div style='height:20px'></div>"
                          "<div id='skin_browser_grid' style='behavior: windowed; width: 50%; height: 100px'></div>"
                          "<div id='skin_browser_pager' style='behavior: windowed; height: 20px'></div></body>"));
    // This is a reference, so the count of destroyed controls at the end also sees codes recorded
    // after this point.
    const auto& codes = page.notifications().codes;
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HLN_CREATE_CONTROL), 2);  // asked for both
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HLN_CONTROL_CREATED), 1);  // one answered
    // Reads the newest placement at each call. The list must not be empty, which the next check
    // ensures before the first use.
    auto last = [&] { return page.host().placements.back(); };
    ASSERT_FALSE(page.host().placements.empty());
    EXPECT_EQ(last().child, grid);
    EXPECT_TRUE(last().visible);
    EXPECT_EQ(last().rect.left, 10);
    EXPECT_EQ(last().rect.top, 30);
    // The body is 400 - 2 * 10 = 380 wide and half of that is 190. Edges are compared here, not
    // sizes, hence the added left margin of 10.
    EXPECT_EQ(last().rect.right, 10 + 190);
    EXPECT_EQ(last().rect.bottom, 130);

    page.view().SetSize(600, 300);
    EXPECT_TRUE(last().visible);
    // At 600 wide the body has 580, so the 50% width is worked out again as 290.
    EXPECT_EQ(last().rect.right, 10 + 290);

    HELEMENT holder = page.Find("#skin_browser_grid");
    HTMLayoutSetStyleAttribute(holder, "display", u"none");
    HTMLayoutUpdateElement(holder, FALSE);
    EXPECT_FALSE(last().visible);
    // A null value removes the inline display setting, and the window must come back at the place
    // it had before hiding.
    HTMLayoutSetStyleAttribute(holder, "display", nullptr);
    HTMLayoutUpdateElement(holder, FALSE);
    EXPECT_TRUE(last().visible);
    EXPECT_EQ(last().rect.right, 10 + 290);

    // A new page hides the window; the host keeps it.
    const size_t before = page.host().placements.size();
    ASSERT_TRUE(page.Load("<body></body>"));
    // Without a new placement, last() would still return the one from before this load.
    ASSERT_GT(page.host().placements.size(), before);
    EXPECT_EQ(last().child, grid);
    EXPECT_FALSE(last().visible);
    EXPECT_EQ(std::count(codes.begin(), codes.end(), HLN_DESTROY_CONTROL), 1);
}

TEST(HtmlLayout, OverflowingBlocksScrollUnderTheWheel) {
    Page page(200, 100);
    // The children are 80px tall in a 50px box, which leaves 30px to scroll. Before scrolling, red
    // covers y 0 to 39 and blue shows from 40.
    ASSERT_TRUE(page.Load("<body style='margin:0'><div id='box' style='overflow:auto;height:50px;width:150px'>"
                          "<div id='top' style='height:40px;background:red'></div>"
                          "<div id='low' style='height:40px;background:blue'></div></div></body>"));
    {
        Picture picture(page.view());
        EXPECT_EQ(picture.At(20, 45), RGB(0, 0, 255));
        EXPECT_EQ(picture.At(20, 20), RGB(255, 0, 0));
    }
    EXPECT_TRUE(page.view().MouseWheel(20, 20, -1, 0));  // towards the user: content moves up
    Picture picture(page.view());
    picture.Save("scrolled-block");
    EXPECT_EQ(picture.At(20, 20), RGB(0, 0, 255));   // the lower child now shows at the top
    EXPECT_EQ(picture.At(20, 60), RGB(255, 255, 255));  // clipped below the box
    HELEMENT hit = nullptr;
    // Hit testing has to take the scroll offset into account, or this point would still find the
    // upper child.
    EXPECT_EQ(page.view().Page()->HitTest(20, 20), static_cast<htmlayout::Node*>(page.Find("#low")));
    (void)hit;
    // One wheel step has used up the whole 30px, so a second one moves nothing and returns false.
    EXPECT_FALSE(page.view().MouseWheel(20, 20, -1, 0));  // already at the end
    EXPECT_TRUE(page.view().MouseWheel(20, 20, 1, 0));
}

TEST(HtmlLayout, OnlyWhatChangedIsDrawnAgain) {
    GridPageView page(530, 310);
    ASSERT_TRUE(page.Load(GridPage()));
    // Takes away the area left over from loading, so that the next call reports the effect of the
    // attribute change alone.
    page.view().TakeInvalid();
    page.host().invalidated.clear();
    HELEMENT cell = page.Find("#image6");
    HTMLayoutSetAttributeByName(cell, "selected", u"");
    HTMLayoutUpdateElement(cell, FALSE);
    const RECT dirty = page.view().TakeInvalid();
    const RECT box = page.Box(cell);
    EXPECT_GE(dirty.left, box.left);
    EXPECT_GE(dirty.top, box.top);
    EXPECT_LE(dirty.right, box.right);
    EXPECT_LE(dirty.bottom, box.bottom);
    EXPECT_FALSE(htmlayout::Empty(dirty));
    // Drawing just that part gives the same pixels as drawing everything.
    Picture part(page.view(), dirty), whole(page.view());
    // Every third pixel in both directions is compared, and ASSERT_EQ ends the test at the first
    // difference instead of reporting each one.
    for (int y = dirty.top; y < dirty.bottom; y += 3)
        for (int x = dirty.left; x < dirty.right; x += 3) ASSERT_EQ(part.At(x, y), whole.At(x, y));
    // Nothing changed: nothing to draw.
    HTMLayoutUpdateElement(page.Root(), FALSE);
    page.view().TakeInvalid();
    HTMLayoutSetAttributeByName(cell, "selected", u"");
    HTMLayoutUpdateElement(cell, FALSE);
    const RECT again = page.view().TakeInvalid();
    // Setting the value it already has may repaint nothing or the cell again; the check only rules
    // out an area wider than the cell.
    EXPECT_LE(again.right - again.left, box.right - box.left);
}

}  // namespace
