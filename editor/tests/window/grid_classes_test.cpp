// The editor's grid pieces: web colours read and shown, the icon order and
// collection, the swatch and the icon list's place on the screen.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "editor/GridClasses.h"
#include "editor/ItemProperties.h"
#include "editor/tests/window/panel_support.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/SystemMetrics.h"
#include "testsupport/TestSupport.h"

namespace {

// Checks the grid's colour value and its swatch, the natural order of file names, the icon
// collection sorted by that order, and the owner-drawn list box sized from the collection.
// Pictures are written to a temporary folder and loaded by mask; the list box then reads its row
// height and images from the collection through a pointer. Its place on the screen depends on a
// property row whose in-place window has to be set first. The last test takes the same path with
// the shipped pictures and saves an image of the list.
struct ColourCase {
    const char* text;
    bool empty;
    COLORREF color;  // when not empty
    const char* shown;
    bool named;
};

TEST(WebColourTest, TextsReadAsColoursNamesOrNothing) {
    // A short number is read in pairs from the left: "#FFFFF" gives FF, FF and a lone F, which
    // counts as 0x0F, so the value shows "#FFFF0F".
    const ColourCase cases[] = {
        {"#ff8000", false, RGB(0xFF, 0x80, 0x00), "#FF8000", false},
        {"FF8000", false, RGB(0xFF, 0x80, 0x00), "#FF8000", false},
        {"#FFFFF", false, RGB(0xFF, 0xFF, 0x0F), "#FFFF0F", false},
        {"  7b68ee", false, RGB(0x7B, 0x68, 0xEE), "#7B68EE", false},  // blanks before a number
        {"#FFF", true, 0, "", false},  // the greedy fields read one number
        {"red", false, RGB(0xFF, 0, 0), "Red", true},
        {"CYAN", false, RGB(0, 0xFF, 0xFF), "Aqua", true},  // the table's first name for the colour
        {"no colour", true, 0, "", false},
        {"", true, 0, "", false},
    };
    for (const ColourCase& c : cases) {
        GWCColorPropertyValue value(0, 0);
        value.SetStorage(nullptr, true);
        // Set first so that a known colour lies underneath: after "no colour" the value is empty,
        // yet GetColor still gives 0x12, 0x34, 0x56.
        value.SetText("#123456");
        value.SetText(c.text);
        EXPECT_EQ(value.IsEmpty(), c.empty) << c.text;
        EXPECT_EQ(value.IsNamed(), c.named) << c.text;
        EXPECT_EQ(value.GetText().str(), c.shown) << c.text;
        // A text that is no colour keeps the colour underneath for the dialog.
        EXPECT_EQ(value.GetColor(), c.empty ? RGB(0x12, 0x34, 0x56) : c.color) << c.text;
        GWCPropertyWebColorLook look;
        look.SetValue(&value);
        EXPECT_EQ(look.GetText().str(), c.shown) << c.text;
    }
    GWCColorPropertyValue picked(0, 0);
    picked.SetStorage(nullptr, true);
    EXPECT_TRUE(picked.IsEmpty());
    EXPECT_EQ(picked.GetColor(), 0xFFFFFFu);  // white when it never held one
    picked.SetText("navy");
    // This is the same colour as "navy", so a "#000080" text proves that SetColor drops the name
    // instead of looking it up again.
    picked.SetColor(RGB(0, 0, 0x80));  // a colour from the dialog shows in the "#" form
    EXPECT_FALSE(picked.IsNamed());
    EXPECT_EQ(picked.GetText().str(), "#000080");
}

TEST(WebColourTest, TheSwatchIsOneAndAHalfTimesAsWideAsHigh) {
    // The first row gives top 2 and bottom 17, so height 15 and width 15 * 3 / 2 = 22, rounded
    // down. The second gives 42 to 54, so height 12 and width 18.
    for (const CRect& row : {CRect(10, 0, 200, 20), CRect(0, 40, 90, 57)}) {
        const CRect swatch = GWCPropertyWebColorLook::SwatchRect(row);
        EXPECT_EQ(swatch.top, row.top + 2);
        EXPECT_EQ(swatch.bottom, row.bottom - 3);
        EXPECT_EQ(swatch.left, row.left + GWCGetTextMargin());
        EXPECT_EQ(swatch.Width(), swatch.Height() * 3 / 2);
    }
}

TEST(WebColourTest, EachControlRegistersTheFactoryAndTheLastOneFreesIt) {
    {
        CItemProperties first;
        // Read only after the first panel exists, because the panel's constructor registers the
        // factory that the id belongs to.
        const int type = GWCType_WebColor;
        EXPECT_GE(type, 0);
        EXPECT_EQ(GWCColorPropertiesFactory::GetInstance()->GetRefCount(), 1);
        {
            CItemProperties second;
            EXPECT_EQ(GWCColorPropertiesFactory::GetInstance()->GetRefCount(), 2);
            EXPECT_EQ(GWCType_WebColor, type);  // one id while a factory lives
        }
        // The value is handed over to the caller, so the unique_ptr has to delete it.
        std::unique_ptr<GWCPropertyValue> value(first.CreateValue(9, type, nullptr));
        ASSERT_NE(dynamic_cast<GWCColorPropertyValue*>(value.get()), nullptr);
        // An id that no factory has registered yields null, not a default value.
        EXPECT_EQ(first.CreateValue(9, type + 100, nullptr), nullptr);
    }
    // Unregistered by the last control: a new instance starts at no reference.
    EXPECT_EQ(GWCColorPropertiesFactory::GetInstance()->GetRefCount(), 0);
}

// NaturalLess skips the common prefix and looks at what follows. For "CUST2" and "CUST10" the runs
// 2 and 10 compare as numbers. CUST01 and CUST1 are less in neither direction, so a sorted
// container treats them as one key. The last pair exceeds 64 bits, so a comparison through a
// fixed-width integer would overflow, and a bytewise one would put the 9 after the 1.
TEST(NaturalOrderTest, DigitRunsCompareAsNumbersOnlyWhereTheyFollowTheCommonPrefix) {
    struct Case {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"CUST2.GIF", "CUST10.GIF", true},   {"CUST10.GIF", "CUST2.GIF", false},
        {"CUST10.GIF", "FILE1.GIF", true},   {"FILE1.GIF", "CUST10.GIF", false},
        {"CUST01.GIF", "CUST1.GIF", false},  {"CUST1.GIF", "CUST01.GIF", false},  // one key
        {"g/CUST9.GIF", "g/CUST12.GIF", true}, {"A12.GIF", "A2X.GIF", true},     // "12" against "2X": bytes
        {"", "A", true},                     {"A", "", false},
        {"CUST.GIF", "CUST1.GIF", true},     // an empty run reads as 0
        {"CUST99999999999999999999.GIF", "CUST100000000000000000000.GIF", true},
    };
    for (const Case& c : cases) EXPECT_EQ(NaturalLess(c.a, c.b), c.less) << c.a << " < " << c.b;
}

TEST(IconCollectionTest, FilesOfBothMasksInNaturalOrderWithTheirSizes) {
    testsupport::TempFolder folder;
    for (const char* name : {"CUST10.GIF", "CUST2.GIF", "FILE1.GIF", "CUST1.GIF", "CUST01.GIF"})
        panelsupport::WriteImage(folder / name, 16, 16);
    panelsupport::WriteImage(folder / "file2.gif", 24, 12);  // the masks ignore case
    testsupport::WriteFile(folder / "CUST3.GIF", "not an image");
    panelsupport::WriteImage(folder / "OTHER1.GIF", 40, 40);
    // A directory whose name fits the mask must not become an entry; it would make the count
    // seven.
    std::filesystem::create_directory(folder / "CUST4.GIF");

    IconCollection icons;
    // FILE is loaded before CUST on purpose: the entries still come out with CUST first, so the
    // order comes from the key and not from the loading.
    icons.Load(folder.Path() + "/FILE*.GIF");
    icons.Load(folder.Path() + "/CUST*.GIF");
    std::vector<std::string> names;
    for (const char* path = icons.First(); path != nullptr; path = icons.Next())
        names.push_back(std::filesystem::path(path).filename().string());
    // CUST01 and CUST1 are one entry; the unreadable file keeps its entry.
    ASSERT_EQ(names.size(), 6u);
    // Checking starts at the second entry, because the first may carry the name CUST01 or CUST1,
    // which share a key.
    EXPECT_EQ(names[1], "CUST2.GIF");
    EXPECT_EQ(names[2], "CUST3.GIF");
    EXPECT_EQ(names[3], "CUST10.GIF");
    EXPECT_EQ(names[4], "FILE1.GIF");
    EXPECT_EQ(names[5], "file2.gif");
    EXPECT_EQ(icons.GetMaxHeight(), 16);
    // The 24 comes from file2.gif. OTHER1.GIF is 40 wide and would show here if the masks let it
    // in.
    EXPECT_EQ(icons.GetMaxWidth(), 24);
    EXPECT_EQ(icons.GetMinWidth(), 0);  // the unreadable one counts as 0 x 0
    const IconImage* broken = icons.Find(folder.Path() + "/CUST3.GIF");
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->GetHeight(), 0);
    EXPECT_NE(icons.Find(folder.Path() + "/CUST01.GIF"), nullptr);  // equal numbers, same key
    EXPECT_EQ(icons.Find(folder.Path() + "/OTHER1.GIF"), nullptr);

    icons.Clear();
    EXPECT_EQ(icons.First(), nullptr);
    EXPECT_EQ(icons.GetMaxHeight(), 16);  // the sizes stay
    // A folder that does not exist adds nothing and raises no error.
    icons.Load(folder.Path() + "/missing/CUST*.GIF");
    EXPECT_EQ(icons.GetCount(), 0u);
}

// Supplies seven icons of 20 x 22, more than the five rows the list shows, and an editor window at
// 300, 100 of 200 x 20. The list finds its place from that editor through the property row, so the
// in-place window and the row are set before the list is created.
class IconListTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (int i = 1; i <= 7; ++i) panelsupport::WriteImage(folder / ("CUST" + std::to_string(i) + ".GIF"), 20, 22);
        icons.Load(folder.Path() + "/CUST*.GIF");
        ASSERT_TRUE(editor.CreateEx(0, AfxRegisterWndClass(0), "editor", WS_POPUP | WS_VISIBLE, 300, 100, 200, 20,
                                    nullptr, nullptr));
        item = new GWCPropertyItem(7);
        // The test's own reference, given back by Release in TearDown, keeps the item pointer
        // valid independently of the row list.
        item->AddRef();
        item->SetInPlaceWnd(&editor);
        rows.Insert(nullptr, item);
        list.SetRow(rows.GetDeepBegin());
        // The 10 x 10 size is only a start; the tests move the list with SetWindowPos and check
        // the rectangle it takes instead.
        ASSERT_TRUE(list.CreateEx(0, WC_LISTBOXA, nullptr, WS_POPUP | WS_BORDER | LBS_OWNERDRAWFIXED, 0, 0, 10, 10,
                                  nullptr, nullptr));
    }
    void TearDown() override {
        // Both windows go before the item is released, since the list was given a row that leads
        // to the item and its editor.
        list.DestroyWindow();
        editor.DestroyWindow();
        item->Release();
    }

    testsupport::TempFolder folder;
    IconCollection icons;
    CWnd editor;
    GWCPropertyItem* item = nullptr;
    GWCPropertyItemList rows;
    GWCIconListBox list{&icons};
};

TEST_F(IconListTest, FiveIconsHighAndOneHundredTwentyEightWideBelowTheEditorOrAboveNearTheBottom) {
    // Five rows of the tallest icon plus 8 pixels, 5 * 30 = 150, and the top and bottom borders.
    // The other two icons are reached by scrolling.
    const int height = 5 * (22 + 8) + 2 * ::GetSystemMetrics(SM_CYBORDER);
    EXPECT_EQ(list.ListHeight(), height);
    RECT work{};
    ::SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0);
    // Asked for 300 wide with its right edge at 600: it keeps that edge.
    list.SetWindowPos(nullptr, 300, 0, 300, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    CRect placed;
    list.GetWindowRect(&placed);
    // The editor ends at 100 + 20 = 120, which becomes the top of the list. Width 128 from the
    // right edge 600 puts the left at 472; the requested top and height are ignored.
    EXPECT_EQ(placed, CRect(600 - 128, 120, 600, 120 + height));

    // Only 20 pixels remain under the editor, too few for the 150 of the rows, so the list has to
    // end at the editor's top edge.
    editor.SetWindowPos(nullptr, 300, work.bottom - 40, 200, 20, SWP_NOZORDER | SWP_NOACTIVATE);
    list.SetWindowPos(nullptr, 300, 0, 200, 50, SWP_NOZORDER | SWP_NOACTIVATE);
    list.GetWindowRect(&placed);
    EXPECT_EQ(placed, CRect(500 - 128, work.bottom - 40 - height, 500, work.bottom - 40));
}

TEST_F(IconListTest, EntriesShowTheirImagesAndOtherEntriesAsText) {
    list.SetWindowPos(nullptr, 300, 0, 128, 50, SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    // The blank entry takes index 0, which puts the seven icons at 1 to 7 and "Browse..." at 8.
    list.AddString("");
    for (const char* path = icons.First(); path != nullptr; path = icons.Next()) list.AddString(path);
    list.AddString(ItemPropertiesHandler::kBrowse);
    list.SetCurSel(1);
    MEASUREITEMSTRUCT measure{};
    list.MeasureItem(&measure);
    EXPECT_EQ(measure.itemHeight, 30u);
    CWindowDC dc(&list);
    DRAWITEMSTRUCT draw{};
    draw.hDC = dc.GetSafeHdc();
    // Calls DrawItem directly with a chosen rectangle, so entry 8 can be drawn at 60 although its
    // own place is further down the list.
    auto drawRow = [&](int index, int top, bool selected) {
        draw.itemID = static_cast<UINT>(index);
        draw.itemState = selected ? ODS_SELECTED : 0;
        draw.rcItem = CRect(0, top, 126, top + 30);
        list.DrawItem(&draw);
    };
    drawRow(0, 0, false);
    drawRow(1, 30, true);
    drawRow(8, 60, false);
    // The image at (left + 4, centred); a selected row in the highlight colour; text in black.
    EXPECT_EQ(::GetPixel(draw.hDC, 2, 10), RGB(255, 255, 255));
    // The 22 pixel image is centred in the 30 pixel row, leaving 4 above it; 10 pixels further in
    // is well inside the picture.
    const COLORREF image = ::GetPixel(draw.hDC, 4 + 10, 30 + 4 + 10);
    EXPECT_NEAR(GetRValue(image), 204, 2);
    EXPECT_NEAR(GetGValue(image), 77, 2);
    // At x = 2 the point lies left of the image, so it shows the fill of the row.
    EXPECT_EQ(::GetPixel(draw.hDC, 2, 30 + 10), ::GetSysColor(COLOR_HIGHLIGHT));
    // Counting black pixels over the row avoids depending on where the font places each stroke.
    int dark = 0;
    for (int x = 4; x < 80; ++x)
        for (int y = 60; y < 90; ++y) dark += ::GetPixel(draw.hDC, x, y) == RGB(0, 0, 0) ? 1 : 0;
    EXPECT_GT(dark, 20);  // "Browse..." is written
}

TEST(ShippedImagesTest, TheArrowStylePicturesAndItemIconsAreInTheirListsOrder) {
    IconCollection arrows;
    arrows.Load(std::string(LINTARO_SHIPPED_GRAPHICS) + "/expandpopup*.gif");
    std::vector<std::string> names;
    for (const char* path = arrows.First(); path != nullptr; path = arrows.Next())
        names.push_back(std::filesystem::path(path).filename().string());
    // One picture per arrow style; the n-th stands for style n - 1.
    ASSERT_EQ(names.size(), 15u);
    // Holds only in natural order: bytewise, expandpopup10.gif would come before expandpopup2.gif.
    for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], "expandpopup" + std::to_string(i + 1) + ".gif");
    IconCollection icons;
    icons.Load(std::string(LINTARO_SHIPPED_GRAPHICS) + "/FILE*.GIF");
    EXPECT_EQ(icons.GetCount(), 3u);
    EXPECT_EQ(icons.GetMaxHeight(), 16);

    // The drop-down as it opens, pictured.
    // Its parent draws the items through the list's own DrawItem.
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 100, 100, 200, 200, nullptr,
                               nullptr));
    GWCIconListBox list(&arrows);
    // ListHeight is evaluated before the window exists, so it must work from the collection alone.
    ASSERT_TRUE(list.CreateEx(0, WC_LISTBOXA, nullptr, WS_CHILD | WS_BORDER | WS_VISIBLE | LBS_OWNERDRAWFIXED, 0, 0,
                              128, list.ListHeight(), frame.m_hWnd, nullptr));
    // The entries are full paths, the form in which the collection finds its images.
    for (const std::string& name : names) list.AddString((std::string(LINTARO_SHIPPED_GRAPHICS) + "/" + name).c_str());
    list.SetCurSel(2);
    // Lets the pending paint messages run, so that the saved picture shows the drawn rows.
    panelsupport::Pump();
    const std::filesystem::path folder = LINTARO_EDITOR_PNG_DIR;
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(platform::win32::WriteWindowPng(list.m_hWnd, (folder / "arrow-style-list.png").string()));
    CRect box;
    list.GetWindowRect(&box);
    // The rows here are 20 + 8 = 28 high, so five of them take 140 pixels plus the two borders.
    EXPECT_EQ(box.Size(), CSize(128, 5 * (20 + 8) + 2 * ::GetSystemMetrics(SM_CYBORDER)));
}

}  // namespace
