// The skin grid: its generated style sheet, cells and page, its geometry, the
// snapshots it serves, the marks it sets and the clicks it reports, drawn
// with the browser's settings and shipped style sheet and looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/win32/Input.h"
#include "platform/win32/WindowImage.h"
#include "skins/SkinGrid.h"
#include "skins/tests/grid_fixture.h"
#include "testsupport/TestSupport.h"

namespace {

using pagetest::Frame;
using pagetest::WindowPicture;

const std::string kBrowserFolder = std::string(LINTARO_PROGRAM_DIR) + "/Resource/SkinBrowserWindow";

// Keeps ASCII and turns every other UTF-16 unit into '?', so page text can be compared with a
// plain string.
std::string Narrow(const std::u16string& text) {
    std::string out;
    for (char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
    return out;
}

// These sizes give the pitch used throughout: 96 + 2 * 4 padding + 2 * 8 border + one 8 margin =
// 128 across, and 64 + 8 + 16 + 8 = 96 down. Neighbouring cells share a margin, so it counts once.
void BrowserSettings(SkinGrid& grid) {
    grid.cellWidth = 96;
    grid.cellHeight = 64;
    grid.margin = 8;
    grid.padding = 4;
    grid.border = 8;
    grid.previewPopup = grid.previewCaption = grid.favoriteIcon = true;
}

// The index n sets both the name and the snapshot colour, so a cell's picture can be traced back
// to its place in the list.
SkinGrid::Skins MakeSkins(int count) {
    SkinGrid::Skins skins;
    for (int n = 0; n < count; ++n) skins.push_back(gridtest::MakeSkin(n, "Skin " + std::to_string(n)));
    return skins;
}

bool Has(const SkinGrid& grid, const std::string& selector) { return grid.FindFirstElement(selector.c_str()).is_valid(); }

bool HasAttribute(const SkinGrid& grid, const std::string& id, const char* name) {
    LPCWSTR value = nullptr;
    // Success of the call is not enough: the value must be set too. An attribute that is present
    // but empty still counts.
    return HTMLayoutGetAttributeByName(grid.FindFirstElement(("#" + id).c_str()), name, &value) == HLDOM_OK &&
           value != nullptr;
}

RECT Box(const SkinGrid& grid, const std::string& id) {
    // Starts as all zeros, so the result is defined even if the element is not found.
    RECT box{};
    HTMLayoutGetElementLocation(grid.FindFirstElement(("#" + id).c_str()), &box);
    return box;
}

// Sends move, press and release at the centre of the element's box, straight to the grid and
// without the real mouse.
void Click(SkinGrid& grid, const std::string& id) {
    const RECT box = Box(grid, id);
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    grid.SendMessage(WM_MOUSEMOVE, 0, at);
    grid.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    grid.SendMessage(WM_LBUTTONUP, 0, at);
}

TEST(SkinGridMarkup, StyleSheetAndCellAreExact) {
    SkinGrid grid;  // no window: no columns, so (column, 0) is index column
    BrowserSettings(grid);
    grid.extraStyleSheet = ".caption { color: red; }";
    // The extra sheet comes before the generated rules, so under the usual CSS order a generated
    // rule wins where both are equally specific.
    EXPECT_EQ(grid.BuildCss(),
              ".caption { color: red; }* { margin: 0px; padding: 0px; }"
              ".grid { flow: h-flow; width: 100%; border: 1px solid transparent; }"
              ".image, .image:hover, .image[selected], .image[selected]:hover { width: 96px; height: 64px; "
              "margin: 8px; padding: 4px; border-width: 8px; behavior: command; cursor: pointer; }");

    SkinGrid::Skins skins = MakeSkins(2);
    skins[1].name = "<b>x</b> & 'y'";
    grid.skins = &skins;
    // A name from a file or a shared database is text, never markup.
    EXPECT_EQ(grid.BuildCellHtml(1, 0),
              "<div id='image1' class='image' style='background: url(image1.png) center center no-repeat;' "
              "titleid='preview1'>"
              "<div id='icon_favorite1' class='icon_favorite' style='behavior: command; cursor: pointer;'></div>"
              "</div>"
              "<popup id='preview1' class='preview' style='flow: vertical;'>"
              "<div class='caption'>&lt;b&gt;x&lt;/b&gt; &amp; &#39;y&#39;</div>"
              "<div class='image'><img src='preview1.png' /></div></popup>");
    grid.previewPopup = grid.previewCaption = grid.favoriteIcon = false;
    // With every option off, both the star and the popup disappear, but the titleid attribute
    // stays.
    EXPECT_EQ(grid.BuildCellHtml(0, 0),
              "<div id='image0' class='image' style='background: url(image0.png) center center no-repeat;' "
              "titleid='preview0'></div>");
    grid.previewPopup = true;  // the caption only with its own option
    EXPECT_EQ(grid.BuildCellHtml(0, 0).find("caption"), std::string::npos);
}

TEST(SkinGridMarkup, EmptyListGivesOnlyTheWaitIndicator) {
    SkinGrid grid;
    // No list has been assigned here, so the page must also build with skins unset. The style text
    // comes from BuildCss, as the test above already fixes it word for word.
    EXPECT_EQ(grid.BuildPageHtml(),
              "<html><head><title>ImageGrid</title><style type='text/css'>" + grid.BuildCss() +
                  "</style></head><body><div id='wait' style='display: none'><div id='info'></div></div>"
                  "</body></html>");
}

TEST(SkinGridWindow, GeometryFollowsTheWindowRectangle) {
    Frame frame(700, 500);
    struct Case {
        int width, height, columns, rows;
    };
    // Pitch 128 across and 96 down; margin 8 and 2 more pixels are kept free.
    const Case cases[] = {{522, 298, 4, 3}, {521, 297, 3, 2}, {138, 106, 1, 1},
                          {137, 298, 0, 3}, {522, 105, 4, 0}, {0, 0, 0, 0}};
    // For 522 x 298: (522 - 10) / 128 = 4 columns and (298 - 10) / 96 = 3 rows. One pixel less
    // each way loses a column and a row, and a window of size 0 gives 0, not a negative count.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        SkinGrid grid;
        BrowserSettings(grid);
        ASSERT_TRUE(grid.Create(WS_VISIBLE, RECT{0, 0, c.width, c.height}, frame.wnd(), 1));
        EXPECT_EQ(grid.GetColumns(), c.columns);
        EXPECT_EQ(grid.GetRows(), c.rows);
        EXPECT_EQ(grid.GetPageSize(), c.columns * c.rows);
    }
}

// A live grid of four columns and three rows over seven skins, with each signal it sends recorded
// in a vector.
class SkinGridLive : public ::testing::Test {
protected:
    void SetUp() override {
        BrowserSettings(grid);
        grid.extraStyleSheet = testsupport::ReadFile(kBrowserFolder + "/grid.css");
        grid.baseUrl = kBrowserFolder + "/base";
        // The signals are connected before Create, so the page size announced during creation is
        // recorded as well.
        grid.PageSizeChanged.connect([this](int n) { sizes.push_back(n); });
        grid.CellClicked.connect([this](int n) { cells.push_back(n); });
        // Packs icon kind and cell into one number; the favourite icon has the value 0, so a click
        // on the star of cell 6 records 6.
        grid.IconClicked.connect([this](SkinGrid::Icon icon, int n) { icons.push_back(icon * 1000 + n); });
        ASSERT_TRUE(grid.Create(WS_VISIBLE, RECT{4, 4, 4 + 522, 4 + 298}, frame.wnd(), 1));
        grid.skins = &skins;
        // The list is assigned after the window exists, so the page has to be built again to show
        // it.
        grid.Refresh();
    }

    Frame frame{560, 360, "Skin grid"};
    SkinGrid::Skins skins = MakeSkins(7);
    // Declared after frame and skins, so it is destroyed before its parent window and before the
    // list it points to.
    SkinGrid grid;
    std::vector<int> sizes, cells, icons;
};

TEST_F(SkinGridLive, SevenSkinsFillARowAndThreeCellsOfTheNext) {
    EXPECT_EQ(sizes, std::vector<int>{12});
    for (int n = 0; n < 7; ++n) EXPECT_TRUE(Has(grid, "#image" + std::to_string(n))) << n;
    EXPECT_FALSE(Has(grid, "#image7"));
    const RECT first = Box(grid, "image0"), fourth = Box(grid, "image3"), fifth = Box(grid, "image4");
    EXPECT_EQ(fourth.top, first.top);
    EXPECT_EQ(fourth.left - first.left, 3 * 128);
    // With four columns, index 4 wraps to column 0 of the second row.
    EXPECT_EQ(fifth.left, first.left);
    EXPECT_EQ(fifth.top - first.top, 96);

    // Each cell shows its own skin's snapshot, scaled into the cell.
    std::filesystem::create_directories(LINTARO_GRID_PNG_DIR);
    const std::string png = std::string(LINTARO_GRID_PNG_DIR) + "/skin-grid.png";
    // Both marks are set before the picture is taken, so the colour check also covers a selected
    // and a favourite cell.
    grid.Select(2);
    grid.SetFavorite(5, true);
    ASSERT_TRUE(platform::win32::WriteWindowPng(frame.hwnd(), png));
    const WindowPicture picture(png, frame.hwnd());
    for (int n = 0; n < 7; ++n) {
        const RECT box = Box(grid, "image" + std::to_string(n));
        // The point lies 8 pixels below the centre, clear of the white band, which is 16 of 128
        // snapshot pixels and about 8 once scaled to 64. For n = 2 the expected colour is RGB(146,
        // 74, 152).
        EXPECT_EQ(picture.At(grid.m_hWnd, (box.left + box.right) / 2, (box.top + box.bottom) / 2 + 8),
                  gridtest::SnapshotColour(n))
            << n;
    }
}

TEST_F(SkinGridLive, NarrowerThanOnePitchShowsNoCell) {
    // 137 is one pixel short of a column, so the page size is 0 columns * 3 rows = 0.
    grid.MoveWindow(4, 4, 137, 298);
    EXPECT_EQ(sizes, (std::vector<int>{12, 0}));
    EXPECT_EQ(grid.GetPageSize(), 0);
    EXPECT_FALSE(Has(grid, "#image0"));
    EXPECT_TRUE(Has(grid, "#wait"));
    grid.MoveWindow(4, 4, 522, 298);
    EXPECT_EQ(sizes, (std::vector<int>{12, 0, 12}));
    // The cells come back with the resize alone; the test does not call Refresh.
    EXPECT_TRUE(Has(grid, "#image6"));
    // (530 - 10) / 128 is still 4 and (300 - 10) / 96 still 3.
    grid.MoveWindow(4, 4, 530, 300);  // same page size: no signal
    EXPECT_EQ(sizes.size(), 3u);
}

TEST_F(SkinGridLive, MarksSurviveARefresh) {
    grid.Select(2);
    grid.SetFavorite(4, true);
    EXPECT_TRUE(HasAttribute(grid, "image2", "selected"));
    grid.Select(5);
    // Selecting another cell takes the mark off the previous one, so a single cell is selected at
    // a time.
    EXPECT_FALSE(HasAttribute(grid, "image2", "selected"));
    EXPECT_TRUE(HasAttribute(grid, "image5", "selected"));
    EXPECT_EQ(grid.GetSelected(), 5);
    grid.Refresh();
    EXPECT_TRUE(HasAttribute(grid, "image5", "selected"));
    EXPECT_FALSE(HasAttribute(grid, "image4", "favorite"));  // the owner marks favourites on each new page
    grid.SetFavorite(4, true);
    EXPECT_TRUE(HasAttribute(grid, "image4", "favorite"));
    grid.SetFavorite(4, false);
    EXPECT_FALSE(HasAttribute(grid, "image4", "favorite"));
    grid.SetFavorite(9, true);  // outside the list: nothing
    // The mark on cell 4 was removed just above, so a match anywhere on the page could only come
    // from index 9.
    EXPECT_FALSE(Has(grid, "[favorite]"));
}

TEST_F(SkinGridLive, ClicksReportCellsAndStars) {
    Click(grid, "image3");
    EXPECT_EQ(cells, std::vector<int>{3});
    cells.clear();
    Click(grid, "icon_favorite6");
    EXPECT_EQ(icons, std::vector<int>{6});
    // The star lies inside its cell's element, yet a click on it must not be reported as a cell
    // click too.
    EXPECT_TRUE(cells.empty());
    Click(grid, "wait");  // not a cell
    EXPECT_TRUE(cells.empty());
}

TEST_F(SkinGridLive, NamesAreShownAsText) {
    // The grid holds a pointer to this list, so changing it in place and refreshing is enough.
    skins[1].name = "<b>x</b>";
    grid.Refresh();
    // An element b would mean that the name had been parsed as markup. The caption's inner text
    // then gives the name back unescaped.
    EXPECT_FALSE(Has(grid, "b"));
    std::u16string caption;
    HTMLayoutGetElementInnerText16(grid.FindFirstElement("#preview1 .caption"), &caption);
    EXPECT_EQ(Narrow(caption), "<b>x</b>");

    // Hovering the cell pops up the name and the stored snapshot at full size.
    const RECT cell = Box(grid, "image1");
    grid.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(cell.left + 20, cell.top + 20));
    const RECT popup = Box(grid, "preview1");
    // The stored snapshot is 192 x 128, and the popup must have room for it unscaled.
    EXPECT_GE(popup.right - popup.left, 192);
    EXPECT_GE(popup.bottom - popup.top, 128);
    std::filesystem::create_directories(LINTARO_GRID_PNG_DIR);
    const std::string png = std::string(LINTARO_GRID_PNG_DIR) + "/skin-grid-popup.png";
    ASSERT_TRUE(platform::win32::WriteWindowPng(frame.hwnd(), png));
    const WindowPicture picture(png, frame.hwnd());
    // The caption stands above the picture, so 30 pixels up from the popup's bottom edge is in the
    // lower part of the snapshot, away from its white band.
    EXPECT_EQ(picture.At(grid.m_hWnd, (popup.left + popup.right) / 2, popup.bottom - 30), gridtest::SnapshotColour(1));
}

TEST_F(SkinGridLive, AnUndecodableSnapshotLeavesItsCellEmpty) {
    // The cell's markup only refers to the picture by address, so bad image data must cost neither
    // this cell nor its neighbour.
    skins[0].snapshot.data = "not a picture";
    grid.Refresh();
    EXPECT_TRUE(Has(grid, "#image0"));
    EXPECT_TRUE(Has(grid, "#image1"));
}

}  // namespace
