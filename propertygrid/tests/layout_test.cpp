// Control and list-window geometry: the panes, the name column, the scroll
// bar and line-based scrolling.
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

namespace gridtest {
namespace {

using LayoutTest = GridFixture;

TEST_F(LayoutTest, PanesShareTheClientArea) {
    // Toolbar and description pane are not shown at first, so the list has the whole client area.
    EXPECT_EQ(ctrl->GetListRect(), CRect(0, 0, kWidth, kHeight));
    CRect window;
    list->GetWindowRect(&window);
    EXPECT_EQ(window.Height(), kHeight);

    // The setter returns the height really used: 10 is raised to the minimum of 25.
    EXPECT_EQ(ctrl->SetDescriptionHeight(10), 25);
    ctrl->ShowToolbar(true);
    ctrl->ShowDescription(true);
    list->GetWindowRect(&window);
    // The toolbar takes 28 pixels from the top and the description pane its 25 from the bottom;
    // the list keeps the rest.
    EXPECT_EQ(window.top, 28);
    EXPECT_EQ(window.bottom, kHeight - 25);

    ctrl->MoveWindow(0, 0, kWidth, 100);
    EXPECT_EQ(ctrl->SetDescriptionHeight(80), 47);  // 100 - 28 - 25
    // Without the toolbar its 28 pixels are free again, so the limit is 100 - 25 = 75, where 25
    // stays reserved for the list.
    ctrl->ShowToolbar(false);
    EXPECT_EQ(ctrl->SetDescriptionHeight(80), 75);
}

TEST_F(LayoutTest, SplitterDragStaysBetweenItsLimits) {
    ctrl->ShowToolbar(true);
    ctrl->ShowDescription(true);
    ctrl->SetDescriptionHeight(40);
    // Drags with real mouse input, starting two pixels below the top of the description pane,
    // which is where its splitter lies. toY is where the button is let go.
    auto drag = [&](int toY) {
        ::SetCursorPos(100, ctrl->GetDescriptionRect().top + 2);
        ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        // The press is handled while the pointer is still on the splitter; only then does it move
        // to toY.
        Pump();
        ::SetCursorPos(100, toY);
        ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        Pump();
    };
    // The pane's new top is the pointer's y itself: kHeight - (kHeight - 100) gives a height of
    // 100.
    drag(kHeight - 100);
    EXPECT_EQ(ctrl->GetDescriptionHeight(), 100);
    // A top at 5 would cover the toolbar and the list, so the height stops where 28 and 25 pixels
    // are left for them.
    drag(5);
    EXPECT_EQ(ctrl->GetDescriptionHeight(), kHeight - 28 - 25);
    // This would leave a pane of 3 pixels, so the minimum of 25 applies.
    drag(kHeight - 3);
    EXPECT_EQ(ctrl->GetDescriptionHeight(), 25);
}

TEST_F(LayoutTest, NameColumnLimits) {
    ctrl->MoveWindow(0, 0, 300, kHeight);
    // The name column is at least 20 wide. At the other end the margin's 16 and 20 pixels for the
    // value are kept free, so the most in a width of 300 is 264.
    list->SetNameColumnWidth(5);
    EXPECT_EQ(list->GetNameColumnWidth(), 20);
    list->SetNameColumnWidth(10000);
    EXPECT_EQ(list->GetNameColumnWidth(), 300 - 16 - 20);
    // A width of 150 no longer fits a control of 100. It is not cut to the limit of 64 but set to
    // half the space beside the margin, (100 - 16) / 2 = 42.
    list->SetNameColumnWidth(150);
    ctrl->MoveWindow(0, 0, 100, kHeight);
    EXPECT_EQ(list->GetNameColumnWidth(), (100 - 16) / 2);
    // Hidden margin: the divider zone starts at name width - 1.
    SampleValues v;
    FillSample(*ctrl, v);
    ctrl->MoveWindow(0, 0, 300, kHeight);
    // Set again after widening, as the column was narrowed to 42 above.
    list->SetNameColumnWidth(100);
    ctrl->ShowMargin(false);
    EXPECT_EQ(list->HitTest(RowPoint(1, 99)), GWC_HIT_DIVIDER);
    EXPECT_EQ(list->HitTest(RowPoint(1, 98)), GWC_HIT_NOTHING);
    ctrl->ShowMargin(true);
    // The shown margin shifts the columns to the right by its 16 pixels: 16 + 100 = 116 is in the
    // divider zone, and the value starts at 119.
    EXPECT_EQ(list->HitTest(RowPoint(1, 116)), GWC_HIT_DIVIDER);
    EXPECT_EQ(list->HitTest(RowPoint(1, 118)), GWC_HIT_DIVIDER);
    EXPECT_EQ(list->HitTest(RowPoint(1, 119)), GWC_HIT_VALUE);
}

// Rows of one, two or more lines in a list a few lines high.
class ScrollTest : public GridFixture {
protected:
    // Makes rows + 1 lines with the category, and one more if twoLineRow names a row. The rows get
    // ids from 100 up.
    void Fill(int rows, int twoLineRow = -1) {
        GWCDeepIterator category = ctrl->AddCategory(1, "All");
        for (int i = 0; i < rows; ++i) {
            GWCDeepIterator row =
                ctrl->AddProperty(&category, 100 + i, ("Row " + std::to_string(i)).c_str(), GWCType_Int, nullptr, "");
            if (i == twoLineRow)
                row.GetItem()->SetRowCount(2);
        }
        // Done once at the end, after the row counts have been set on the items directly.
        list->UpdateScrollBars();
    }
    // The height is a whole number of lines, so no row is cut off and the expected positions are
    // exact.
    void Lines(int lines) { ctrl->MoveWindow(0, 0, kWidth, lines * RowHeight()); }
    int Position() const { return list->GetScrollPos(SB_VERT); }
    // Gives the top row and its line counted from 1, so "Row 0:2" means the second line of Row 0
    // is at the top.
    std::string Top() const { return NameOf(list->GetTopRow()) + ":" + std::to_string(list->GetTopLine()); }
    void Scroll(UINT code) { list->SendMessage(WM_VSCROLL, MAKEWPARAM(code, 0), 0); }
};

TEST_F(ScrollTest, ScrollBarOnlyWhenLinesDoNotFit) {
    Lines(5);
    Fill(4);  // five rows with the category
    EXPECT_FALSE(list->GetStyle() & WS_VSCROLL);
    // AddProperty wants a pointer to the parent iterator; the unique_ptr gives the temporary an
    // address that lasts until the call is over. This sixth line no longer fits.
    ctrl->AddProperty(&*std::make_unique<GWCDeepIterator>(ctrl->FindItem(1)), 200, "Extra", GWCType_Int, nullptr, "");
    list->UpdateScrollBars();
    EXPECT_TRUE(list->GetStyle() & WS_VSCROLL);
    SCROLLINFO info{sizeof(SCROLLINFO), SIF_ALL};
    list->GetScrollInfo(SB_VERT, &info);
    // Six lines are numbered from 0, so the highest is 5, and a page is the five lines of the
    // window.
    EXPECT_EQ(info.nMax, 5);
    EXPECT_EQ(info.nPage, 5u);
}

TEST_F(ScrollTest, LinesOfTwoLineRowsAndTheWheel) {
    Lines(4);
    Fill(10, 0);  // "Row 0" takes two lines
    // Scrolling goes by lines, not rows: position 0 is the category, 1 and 2 are the two lines of
    // Row 0, and 3 is Row 1.
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Top(), "Row 0:1");
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Top(), "Row 0:2");
    EXPECT_EQ(Position(), 2);
    Scroll(SB_LINEDOWN);
    EXPECT_EQ(Top(), "Row 1:1");
    Scroll(SB_LINEUP);
    EXPECT_EQ(Top(), "Row 0:2");

    // The wheel turns below are real input, so the list gets the focus and the pointer is put over
    // it.
    list->SetFocus();
    const CPoint at = Screen(CPoint(100, 10));
    ::SetCursorPos(at.x, at.y);
    ::mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-119), 0);
    Pump();
    // 119 is just short of a notch of 120 and moves nothing. The -240 that follows is two notches,
    // one line each: 2 to 4.
    EXPECT_EQ(Position(), 2);
    ::mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-240), 0);
    Pump();
    EXPECT_EQ(Position(), 4);
    ::mouse_event(MOUSEEVENTF_WHEEL, 0, 0, 120, 0);
    Pump();
    EXPECT_EQ(Position(), 3);
}

TEST_F(ScrollTest, PageDownStopsAtTheEnd) {
    Lines(4);
    Fill(6);  // 7 lines in a window of 4
    Scroll(SB_PAGEDOWN);
    // The last position is 7 - 4 = 3, where the window shows Row 2 to Row 5.
    EXPECT_EQ(Position(), 3);
    EXPECT_EQ(Top(), "Row 2:1");
    Scroll(SB_PAGEDOWN);  // the last row ends inside the window now
    EXPECT_EQ(Position(), 3);
    Scroll(SB_PAGEUP);
    EXPECT_EQ(Position(), 0);
    Scroll(SB_THUMBTRACK);
    list->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 2), 0);
    EXPECT_EQ(Top(), "Row 1:1");
}

TEST_F(ScrollTest, CollapseClosesTheGapBelow) {
    Lines(4);
    Fill(6);
    Scroll(SB_PAGEDOWN);
    ASSERT_EQ(Position(), 3);
    GWCDeepIterator last = ctrl->FindItem(105);
    // Id 105 is Row 5, the last one. Six lines remain, so the last position falls from 3 to 2 and
    // the list must move, or an empty line would show at the bottom.
    list->SetItemVisible(last, false);
    EXPECT_EQ(Position(), 2);
    EXPECT_EQ(Top(), "Row 1:1");
}

TEST(TwoControls, PaintAndFreeIndependently) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Two", WS_POPUP | WS_VISIBLE, 0, 0, 400, 200, nullptr,
                               nullptr));
    // Held by pointer so that it can be destroyed in the middle of the test while the second
    // control lives on.
    auto first = std::make_unique<GWCPropertiesCtrl>();
    GWCPropertiesCtrl second;
    ASSERT_TRUE(first->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 200, 200), &frame, 1));
    ASSERT_TRUE(second.Create(WS_CHILD | WS_VISIBLE, CRect(200, 0, 400, 200), &frame, 2));
    SampleValues a, b;
    FillSample(*first, a);
    FillSample(second, b);
    first->ShowToolbar(true);
    const std::filesystem::path folder = LINTARO_GRID_PNG_DIR;
    std::filesystem::create_directories(folder);
    EXPECT_TRUE(platform::win32::WriteWindowPng(frame.GetSafeHwnd(), (folder / "two-controls.png").string()));
    // Copied before the first control goes; the type id must not change with it, since the second
    // control still uses it.
    const int colour = GWCType_Color;
    first.reset();
    EXPECT_EQ(GWCType_Color, colour);
    std::unique_ptr<GWCPropertyValue> v(second.CreateValue(1, colour, nullptr));
    EXPECT_NE(v, nullptr);
    // The second control is painted anew after the first is gone, so its drawing must not depend
    // on anything the first one freed.
    second.Invalidate();
    second.GetListWnd()->Invalidate();
    EXPECT_TRUE(platform::win32::WriteWindowPng(second.GetSafeHwnd(), (folder / "second-control.png").string()));
    // Pixel positions in this device context count from the corner of the list window, so x = 16
    // is where the margin's line runs.
    HDC dc = ::GetDC(second.GetListWnd()->GetSafeHwnd());
    EXPECT_EQ(::GetPixel(dc, 16, 5), 0xC0C0C0u);  // its margin line
    ::ReleaseDC(second.GetListWnd()->GetSafeHwnd(), dc);
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

TEST_F(ScrollTest, CountsKeptWhileAddingEqualARecount) {
    GWCDeepIterator open = ctrl->AddCategory(1, "Open");
    GWCDeepIterator shut = ctrl->AddCategory(2, "Shut");
    // Collapsed while still empty, so the rows added later must be left out of the count from the
    // start.
    list->SetItemExpanded(shut, false);
    GWCDeepIterator hidden = ctrl->AddCategory(3, "Hidden");
    list->SetItemVisible(hidden, false);
    for (int i = 0; i < 5; ++i) {
        for (GWCDeepIterator* parent : {&open, &shut, &hidden}) {
            GWCDeepIterator row = ctrl->AddProperty(parent, 100 + i, "Row", GWCType_Int, nullptr, "");
            if (i == 2)
                row.GetItem()->SetRowCount(3);  // marks the layout for a recount
            // The count kept up to date while adding is read first; InvalidateLayout then forces a
            // full recount, which must give the same number after every single row.
            const int kept = list->GetTotalLines();
            list->InvalidateLayout();
            EXPECT_EQ(list->GetTotalLines(), kept) << i;
        }
    }
    // Two visible categories, four rows of one line and one of three, all under Open, make 9. Rows
    // under Shut and Hidden add nothing.
    EXPECT_EQ(list->GetTotalLines(), 2 + 4 + 3);
}

}  // namespace
}  // namespace gridtest
