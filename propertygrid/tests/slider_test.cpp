// The slider editors: dragging the thumb, the start of an interaction, the
// edit box of "slideredit", the range an owner sets and the parts' layout.
#include "propertygrid/tests/GridFixture.h"

#include "platform/mfc/CPaintDC.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceSlider.h"

namespace gridtest {
namespace {

// Two integer rows carry the same kind of editor in its two forms: "Level" the plain slider,
// "Opacity" the slider with an edit box. The helpers turn positions on the scale into screen
// points, so the tests drive the track bar with real mouse input instead of setting its position.
class SliderTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        level = ctrl->AddProperty(&menu, 10, "Level", GWCType_Int, &levelValue, "");
        level.GetItem()->SetFeel(ctrl->GetFeel("slider"));
        opacity = ctrl->AddProperty(&menu, 11, "Opacity", GWCType_Int, &opacityValue, "");
        opacity.GetItem()->SetFeel(ctrl->GetFeel("slideredit"));
        list->SetFocus();
        Pump();
    }
    // The cast is unchecked, so `feel` must name a feel whose in-place window is a slider editor.
    GWCInPlaceSlider* Editor(const char* feel) const {
        return static_cast<GWCInPlaceSlider*>(ctrl->GetFeel(feel)->GetInPlaceWnd());
    }
    // The screen point of the thumb's middle and of position `pos` on the channel.
    CPoint Thumb(GWCInPlaceSlider* editor) {
        CRect thumb;
        editor->GetTrackBar().GetThumbRect(&thumb);
        CPoint p = thumb.CenterPoint();
        editor->GetTrackBar().ClientToScreen(&p);
        return p;
    }
    // The thumb's middle starts half a thumb inside the channel and travels the channel's width
    // less one thumb. With a channel from 0 to 100, a thumb 10 wide and the range 0 to 10,
    // position 5 is at 0 + 5 + 90 * 5 / 10 = 50. The range must not be empty, as its length is the
    // divisor.
    CPoint At(GWCInPlaceSlider* editor, int pos) {
        CRect channel;
        editor->GetTrackBar().GetChannelRect(&channel);
        CRect thumb;
        editor->GetTrackBar().GetThumbRect(&thumb);
        const int min = editor->GetTrackBar().GetRangeMin(), max = editor->GetTrackBar().GetRangeMax();
        const int usable = channel.Width() - thumb.Width();
        CPoint p(channel.left + thumb.Width() / 2 + usable * (pos - min) / (max - min), thumb.CenterPoint().y);
        editor->GetTrackBar().ClientToScreen(&p);
        return p;
    }
    void Drag(GWCInPlaceSlider* editor, std::initializer_list<int> positions) {
        ClickScreen(Thumb(editor), true, false);
        for (int pos : positions)
            ClickScreen(At(editor, pos), false, false);
        ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        // The button was released without moving the pointer, so the drag ends at the last
        // position in the list.
        Pump();
    }

    // The rows are bound to these by address, so a finished edit shows up here without asking the
    // grid.
    int levelValue = 3, opacityValue = 40;
    GWCDeepIterator level, opacity;
};

TEST_F(SliderTest, DraggingThreeToSevenReportsOnceAtTheEnd) {
    ctrl->SelectItem(level);
    GWCInPlaceSlider* editor = Editor("slider");
    editor->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 10));  // through the editor to its track bar
    EXPECT_EQ(editor->GetTrackBar().GetRangeMax(), 10);
    // The row is set again so that the track bar takes its value, 3, under the new range.
    editor->SetRow(level);
    EXPECT_EQ(editor->GetTrackBar().GetPos(), 3);
    ctrl->log.clear();
    Drag(editor, {5, 6, 7});
    EXPECT_EQ(levelValue, 7);
    // Positions 5 and 6 go by without a report; one change is logged, with the final 7.
    EXPECT_EQ(Log(), "begin Level; changed Level=7");
    // The start value is static and so shared by the slider editors. It has to be back at -1 once
    // the button is up.
    EXPECT_EQ(GWCInPlaceSlider::GetStartValue(), -1);
    ctrl->log.clear();
    Drag(editor, {9, 7});  // away and back: nothing to report
    EXPECT_EQ(levelValue, 7);
    EXPECT_EQ(Log(), "");
    // The next interaction is compared with its own start, not an old one.
    EXPECT_EQ(GWCInPlaceSlider::GetStartValue(), -1);
    Drag(editor, {4});
    EXPECT_EQ(levelValue, 4);
    // There is no second "begin": the row has stayed selected since the first drag logged it.
    EXPECT_EQ(Log(), "changed Level=4");
}

TEST_F(SliderTest, WithoutEditBoxTheValueTextStaysLeftOfTheTrackBar) {
    ctrl->SelectItem(level);
    GWCInPlaceSlider* editor = Editor("slider");
    editor->SendMessage(TBM_SETRANGE, TRUE, MAKELPARAM(0, 1000));
    const int label = editor->GetLabelWidth();
    CClientDC dc(editor);
    // A new device context measures with its default font, so the editor's own font has to be
    // selected before the width can be compared.
    const auto old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(editor->SendMessage(WM_GETFONT)));
    EXPECT_EQ(label, dc.GetTextExtent("1000").cx + 2 * GWCGetTextMargin());  // the wider end
    ::SelectObject(dc.GetSafeHdc(), old);
    // The range changed after the editor was placed. Selecting another row and coming back places
    // it again with the new label width.
    ctrl->SelectItem(opacity);
    ctrl->SelectItem(level);
    CRect rect;
    editor->GetWindowRect(&rect);
    list->ScreenToClient(&rect);
    // The label's width is added to the left edge, so the value text lies outside the editor
    // window.
    EXPECT_EQ(rect.left, 16 + 150 + 2 + editor->GetLabelWidth());
    EXPECT_EQ(rect.right, kWidth);
    // Tab in: the track bar, the only part, takes the focus.
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), editor->GetTrackBar().GetSafeHwnd());
    EXPECT_EQ(editor->SendMessage(WM_GWC_WANTFOCUS, 'A', 1), -1);
}

TEST_F(SliderTest, EditBoxTypesTheNumberAndANarrowEditorShowsOnlyTheBox) {
    ctrl->SelectItem(opacity);
    GWCInPlaceSlider* editor = Editor("slideredit");
    GWCInPlaceEdit* edit = editor->GetInnerEdit();
    ASSERT_NE(edit, nullptr);
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "40");
    ctrl->log.clear();
    // The typed text replaces the old 40 as a whole, which is why the result is 55 and not 4055.
    Type("55");
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    Key(VK_RETURN);
    EXPECT_EQ(opacityValue, 55);
    EXPECT_EQ(Log(), "begin Opacity; changed Opacity=55");
    // Ten units beside the label are too few for the track bar, so the box alone stays; with 40
    // the track bar comes back.
    editor->MoveWindow(0, 0, editor->GetLabelWidth() + 10, 16);
    EXPECT_TRUE(edit->IsWindowVisible());
    EXPECT_FALSE(editor->GetTrackBar().IsWindowVisible());
    editor->MoveWindow(0, 0, editor->GetLabelWidth() + 40, 16);
    EXPECT_TRUE(editor->GetTrackBar().IsWindowVisible());
}

}  // namespace
}  // namespace gridtest
