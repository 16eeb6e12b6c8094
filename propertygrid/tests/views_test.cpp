// The three views, the selection across them, hiding, collapsing and the
// check-box enable rules.
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

#include "platform/win32/gdi/SysColor.h"
#include "propertygrid/Feels.h"

namespace gridtest {
namespace {

// Works on the sample rows plus a compound row "Margin" with two children, placed under row 2. The
// children are not in alphabetical order, which shows whether sorting reaches into a compound row.
class ViewTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        FillSample(*ctrl, values);
        // A compound row whose children keep their order in every view.
        GWCDeepIterator behaviour = ctrl->FindItem(2);
        margin = ctrl->AddProperty(&behaviour, 30, "Margin", GWCType_CString, nullptr, "");
        ctrl->AddProperty(&margin, 31, "Top", GWCType_Int, &top, "");
        ctrl->AddProperty(&margin, 32, "Bottom", GWCType_Int, &bottom, "");
        list->SetFocus();
        Pump();
        // Filling the grid may log lines of its own; the tests start from an empty log.
        ctrl->log.clear();
    }
    // Lists the visible rows of the current view in order. Any depth above 0 gives a single "-",
    // so "Top" below "Margin" below "Behaviour" still reads "-Top".
    std::string Rows() {
        std::string out;
        for (GWCVisibleDeepIterator it = ctrl->GetFirstItem(); !it.IsEnd(); ++it)
            out += (out.empty() ? "" : ",") + std::string(it.GetDepth() ? "-" : "") + NameOf(it);
        return out;
    }
    // Empties the log as well, so each check sees just what has happened since the one before.
    std::string Log() {
        std::string out;
        for (const std::string& line : ctrl->log)
            out += (out.empty() ? "" : "; ") + line;
        ctrl->log.clear();
        return out;
    }
    SampleValues values;
    int top = 1, bottom = 2;
    GWCDeepIterator margin;
};

TEST_F(ViewTest, FlatAndSortedKeepTheSelectionById) {
    ctrl->SelectItem(ctrl->FindItem(11));
    ctrl->log.clear();
    list->SetViewMode(GWC_VIEW_FLAT);
    // The old selection is dropped before the list is rebuilt, and the row is then found again by
    // its id; the view hook comes last, when the selection is back in place.
    EXPECT_EQ(Log(), "selected (end); selected Width; view");
    // "Appearance", "Behaviour" and "Font" have no line in the flat list, while the children of
    // "Margin" stay below it.
    EXPECT_EQ(Rows(), "Caption,Width,Colour,Link,Disabled,Size,Delay,Margin,-Top,-Bottom");
    EXPECT_EQ(Selected(), "Width");
    list->SetViewMode(GWC_VIEW_FLAT_SORTED);
    EXPECT_EQ(Log(), "selected (end); selected Width; view");
    // Only the top level is sorted: "Top" still comes before "Bottom".
    EXPECT_EQ(Rows(), "Caption,Colour,Delay,Disabled,Link,Margin,-Top,-Bottom,Size,Width");
    list->SetViewMode(GWC_VIEW_CATEGORIZED);
    EXPECT_EQ(Log(), "view");  // no selection hook on the way back
    EXPECT_EQ(Selected(), "Width");
    // Back inside its category, the row is at depth 1 again.
    EXPECT_EQ(ctrl->GetSelection().GetDepth(), 1);
    EXPECT_EQ(Rows(), "Appearance,-Caption,-Width,-Colour,-Link,-Disabled,-Font,-Size,Behaviour,-Delay,-Margin,-Top,"
                      "-Bottom");
    list->SetViewMode(GWC_VIEW_CATEGORIZED);
    // Setting the view that is already shown does nothing, so no hook is called.
    EXPECT_EQ(Log(), "");
}

TEST_F(ViewTest, WithoutSelectionTheFirstRowIsSelectedInFlatViews) {
    list->SetViewMode(GWC_VIEW_FLAT_SORTED);
    EXPECT_EQ(Log(), "selected Caption; view");
}

TEST_F(ViewTest, SwitchingClearsTheMultipleSelectionFirst) {
    list->SetSelectionMode(GWC_SELECT_LIST);
    list->SetViewMode(GWC_VIEW_FLAT);
    Key('A', false, true);
    ASSERT_FALSE(list->GetMultiSelection().empty());
    list->SetViewMode(GWC_VIEW_FLAT_SORTED);  // rebuilds the flat list the members pointed into
    EXPECT_TRUE(list->GetMultiSelection().empty());
    int selected = 0;
    // Walks over all rows, not just the visible ones, so that a selected mark left behind on a row
    // outside the flat list would be counted too.
    for (GWCDeepIterator it = ctrl->GetBegin(); it != ctrl->GetEnd(); ++it)
        selected += it.GetItem()->IsSelected();
    EXPECT_EQ(selected, 1);
    // The one row still selected is "Caption", the first in sorted order, so Down leads to
    // "Colour".
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), "Colour");
}

TEST_F(ViewTest, SortedButtonSwitchesAndShowsPressed) {
    ctrl->ShowToolbar(true);
    ctrl->SelectItem(ctrl->FindItem(10));
    ctrl->FindItem(10).GetItem()->SetFeel(ctrl->GetFeel("edit"));
    // The feel was changed while the row was selected. Leaving the row and returning makes the
    // grid show the editor of the new feel.
    ctrl->SelectItem(ctrl->FindItem(11));
    ctrl->SelectItem(ctrl->FindItem(10));
    CWnd* editor = ctrl->GetFeel("edit")->GetInPlaceWnd();
    ASSERT_TRUE(editor->IsWindowVisible());
    ::SetCursorPos(40, 12);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    // The move is handled before the button goes down, so the toolbar already knows which button
    // the pointer is on.
    Pump();
    ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetViewMode(), GWC_VIEW_FLAT_SORTED);
    ::SetCursorPos(200, 200);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    // The pointer has left the toolbar by now, so the pixels below show the pressed state and not
    // a highlight under the pointer.
    Pump();
    Picture("grid-sorted");
    EXPECT_EQ(Pixel(30, 3), ::GetSysColor(COLOR_ACTIVEBORDER));  // the sorted button is down
    EXPECT_EQ(Pixel(4, 3), ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(Selected(), "Caption");
    EXPECT_TRUE(editor->IsWindowVisible());  // shown again for the selection in the new list
    ::SetCursorPos(12, 12);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetViewMode(), GWC_VIEW_CATEGORIZED);
}

// When the selected row is hidden, the selection goes to the next visible sibling, or to the row
// above if there is none. When it vanishes inside a collapsed row, the collapsed row takes the
// selection.
TEST_F(ViewTest, HidingAndCollapsingMoveTheSelection) {
    ctrl->SelectItem(ctrl->FindItem(12));  // Colour
    list->SetItemVisible(ctrl->FindItem(12), false);
    EXPECT_EQ(Selected(), "Link");  // the next sibling
    ctrl->SelectItem(ctrl->FindItem(32));  // Bottom, the last of its siblings
    list->SetItemVisible(ctrl->FindItem(32), false);
    EXPECT_EQ(Selected(), "Top");  // the row above
    ctrl->SelectItem(ctrl->FindItem(31));
    // "Bottom" is shown again first, so that "Top" has a next sibling to pass the selection to.
    list->SetItemVisible(ctrl->FindItem(32), true);
    list->SetItemVisible(ctrl->FindItem(31), false);
    EXPECT_EQ(Selected(), "Bottom");
    ctrl->SelectItem(ctrl->FindItem(11));  // Width, whose next sibling Colour is hidden
    list->SetItemVisible(ctrl->FindItem(11), false);
    EXPECT_EQ(Selected(), "Link");
    EXPECT_EQ(Rows(), "Appearance,-Caption,-Link,-Disabled,-Font,-Size,Behaviour,-Delay,-Margin,-Bottom");

    ctrl->SelectItem(ctrl->FindItem(16));  // Size, inside Appearance
    list->SetItemExpanded(ctrl->FindItem(1), false);
    EXPECT_EQ(Selected(), "Appearance");
    list->SetItemExpanded(ctrl->FindItem(1), true);
    // Expanding does not bring the old selection, "Size", back.
    EXPECT_EQ(Selected(), "Appearance");
}

TEST_F(ViewTest, CheckBoxesEnableSubtrees) {
    bool marginOn = true, topOn = false;
    margin.GetItem()->SetCheckBox(&marginOn);
    GWCDeepIterator topRow = ctrl->FindItem(31), bottomRow = ctrl->FindItem(32);
    topRow.GetItem()->SetCheckBox(&topOn);
    // "Top" is off before its parent is touched, so the test can tell whether enabling the parent
    // wrongly switches it on.
    list->SetItemEnabled(topRow, false);
    ctrl->log.clear();
    list->SetItemEnabled(margin, false);
    // "bound" marks the row whose check-box variable was written. The children are switched off
    // along with "Margin" and reported without it, even "Top", which was off already.
    EXPECT_EQ(Log(), "enabled Margin 0 bound; enabled Top 0; enabled Bottom 0");
    EXPECT_FALSE(marginOn);
    EXPECT_FALSE(margin.GetItem()->IsEnabled());
    EXPECT_FALSE(bottomRow.GetItem()->IsEnabled());
    EXPECT_FALSE(topRow.GetItem()->IsEnabledFlag());
    list->SetItemEnabled(margin, true);
    // Enabling writes the variable back and reaches "Bottom", which has no check box of its own to
    // keep it off.
    EXPECT_TRUE(marginOn);
    EXPECT_TRUE(bottomRow.GetItem()->IsEnabled());
    EXPECT_FALSE(topRow.GetItem()->IsEnabledFlag());  // takes its own check box's state
    // Under a disabled ancestor only the bound variable changes.
    list->SetItemEnabled(ctrl->FindItem(2), false);
    bool lone = false;
    GWCDeepIterator delay = ctrl->FindItem(20);
    delay.GetItem()->SetCheckBox(&lone);
    list->SetItemEnabled(delay, true);
    // The variable keeps the wish while the row itself stays off because of its ancestor.
    EXPECT_TRUE(lone);
    EXPECT_FALSE(delay.GetItem()->IsEnabledFlag());
    EXPECT_EQ(ctrl->log.back(), "enabled Delay 1 bound");
}

// A new row takes over the disabled state of its parent at the moment it is added, without a
// further call to SetItemEnabled.
TEST_F(ViewTest, RowsAddedUnderADisabledRowStartDisabled) {
    list->SetItemEnabled(margin, false);
    GWCDeepIterator extra = ctrl->AddProperty(&margin, 33, "Right", GWCType_Int, nullptr, "");
    EXPECT_FALSE(extra.GetItem()->IsEnabled());
}

}  // namespace
}  // namespace gridtest
