// The pictures of a sample grid, checked at pixel positions.
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

#include "platform/win32/gdi/SysColor.h"

namespace gridtest {
namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrid = 0xC0C0C0;

class LookTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        ctrl->ShowToolbar(true);
        ctrl->ShowDescription(true);
        ctrl->SetDescriptionHeight(60);
        FillSample(*ctrl, values);
        ctrl->GetListWnd()->SetItemExpanded(ctrl->FindItem(2), false);
        list->SetFocus();
        ctrl->SelectItem(ctrl->FindItem(11));
        Pump();
    }
    // The top of row `index` in control coordinates.
    int RowTop(int index) const { return 28 + index * RowHeight(); }
    SampleValues values;
};

TEST_F(LookTest, SampleGridExpanded) {
    Picture("grid-expanded");
    const int h = RowHeight();
    const int tm = GWCGetTextMargin();
    ASSERT_GT(h, 10);
    ASSERT_GT(tm, 2);

    // Toolbar: the pressed categorized button, the plain sorted one, the border.
    EXPECT_EQ(Pixel(4, 3), ::GetSysColor(COLOR_ACTIVEBORDER));
    EXPECT_EQ(Pixel(3, 2), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(25, 23), kWhite);
    EXPECT_EQ(Pixel(30, 3), ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(Pixel(200, 10), ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(Pixel(200, 25), kWhite);
    EXPECT_EQ(Pixel(200, 26), ::GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Pixel(200, 27), ::GetSysColor(COLOR_BTNSHADOW));
    // The icons are drawn with their magenta left out.
    int magenta = 0, drawn = 0;
    for (int y = 5; y < 21; ++y)
        for (int x = 6; x < 22; ++x) {
            magenta += Pixel(x, y) == RGB(255, 0, 255);
            drawn += Pixel(x, y) != ::GetSysColor(COLOR_ACTIVEBORDER);
        }
    EXPECT_EQ(magenta, 0);
    EXPECT_GT(drawn, 20);

    // Margin line, row bottoms, the column divider.
    EXPECT_EQ(Pixel(16, RowTop(1) + h / 2), kGrid);
    EXPECT_EQ(Pixel(15, RowTop(1) + h / 2), kWhite);
    for (int row = 0; row < 9; ++row)
        EXPECT_EQ(Pixel(300, RowTop(row + 1) - 1), kGrid) << row;
    EXPECT_EQ(Pixel(167, RowTop(1) + 3), kGrid);
    EXPECT_EQ(Pixel(167, RowTop(0) + 3), kGrid);  // categories keep the divider

    // The selected row (Width) with the focus in the list: highlighted name, plain value.
    EXPECT_EQ(Pixel(20, RowTop(2) + 1), ::GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(Pixel(300, RowTop(2) + 1), kWhite);
    EXPECT_EQ(Pixel(20, RowTop(1) + 1), kWhite);

    // Expand boxes: minus on the expanded category, plus on the collapsed one.
    const int boxTop0 = h / 2 + RowTop(0) - 4;
    EXPECT_EQ(Pixel(4, boxTop0), kBlack);
    EXPECT_EQ(Pixel(12, boxTop0 + 8), kBlack);
    EXPECT_EQ(Pixel(8, boxTop0 + 4), kBlack);
    EXPECT_EQ(Pixel(8, boxTop0 + 2), kWhite);
    const int boxTop8 = h / 2 + RowTop(8) - 4;
    EXPECT_EQ(Pixel(8, boxTop8 + 2), kBlack);
    EXPECT_EQ(Pixel(8, boxTop8 + 4), kBlack);

    // The colour swatch with its black frame, after the text margin.
    const int valueLeft = 16 + 150 + 2;
    EXPECT_EQ(Pixel(valueLeft + tm, RowTop(3) + 2), kBlack);
    EXPECT_EQ(Pixel(valueLeft + tm + 3, RowTop(3) + 5), values.colour);
    EXPECT_EQ(Pixel(valueLeft + tm - 1, RowTop(3) + 5), kWhite);

    // Text: dark in enabled rows, grey in the disabled one.
    EXPECT_LT(Darkest(CRect(18, RowTop(1), 166, RowTop(2) - 1)), 80);
    EXPECT_GE(Darkest(CRect(18, RowTop(5), 166, RowTop(6) - 1)), 100);
    EXPECT_GE(Darkest(CRect(valueLeft, RowTop(5), 358, RowTop(6) - 1)), 100);
    // The long link runs to the right edge (ending in an ellipsis) and no further.
    EXPECT_LT(Darkest(CRect(330, RowTop(4), 359, RowTop(5) - 1)), 128);
    // The sub-category's expand box starts after the text margin, its name one step in.
    const int step = tm + 9;
    const int boxTop6 = h / 2 + RowTop(6) - 4;
    EXPECT_EQ(Pixel(16 + tm + 1, boxTop6), kBlack);
    EXPECT_EQ(Darkest(CRect(16 + tm + 11, RowTop(6), 16 + step + 1 + tm, RowTop(7) - 1)), 255);
    EXPECT_LT(Darkest(CRect(16 + step + 1 + tm, RowTop(6), 166, RowTop(7) - 1)), 80);

    // Description pane: splitter lines, face colour, the selected row's name and help.
    const int top = 300 - 60;
    EXPECT_EQ(Pixel(50, top), kWhite);
    EXPECT_EQ(Pixel(50, top + 1), ::GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(Pixel(50, top + 4), ::GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(Pixel(50, top + 5), ::GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(Pixel(350, 295), ::GetSysColor(COLOR_3DFACE));
    EXPECT_LT(Darkest(CRect(4, top + 8, 356, top + 8 + h)), 80);
    EXPECT_LT(Darkest(CRect(4, top + 8 + h, 356, 298)), 80);
}

TEST_F(LookTest, CollapsedAndUnfocused) {
    ctrl->GetListWnd()->SetItemExpanded(ctrl->FindItem(1), false);
    frame->SetFocus();
    Pump();
    Picture("grid-collapsed");
    const int h = RowHeight();
    // Collapsing moved the selection to the category, drawn grey without focus.
    EXPECT_EQ(Selected(), "Appearance");
    EXPECT_EQ(Pixel(100, RowTop(0) + 1), kGrid);
    const int boxTop = h / 2 + RowTop(0) - 4;
    EXPECT_EQ(Pixel(8, boxTop + 2), kBlack);  // plus
    EXPECT_EQ(Pixel(8, boxTop + 2 - RowTop(0) + RowTop(1)), kBlack);
    // Nothing below the second row.
    EXPECT_EQ(Darkest(CRect(17, RowTop(2) + 1, 360, 230)), 255);
}

}  // namespace
}  // namespace gridtest
