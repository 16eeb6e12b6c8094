// The keyboard and mouse of the list window, driven by injected input: each
// step's state after is the next step's state before.
#include <sstream>

#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

namespace gridtest {
namespace {

std::string Joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines)
        out += (out.empty() ? "" : "; ") + line;
    return out;
}

class InputTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        FillSample(*ctrl, values);
        list->SetFocus();
        Pump();
        ctrl->log.clear();
    }
    // Runs the action and answers the selection and the hooks it raised.
    template <typename Action>
    std::string After(Action action) {
        ctrl->log.clear();
        action();
        return Selected() + " | " + Joined(ctrl->log);
    }
    std::string Multi() const {
        std::string out;
        for (const GWCDeepIterator& row : list->GetMultiSelection())
            out += (out.empty() ? "" : ",") + NameOf(row);
        return out;
    }
    SampleValues values;
};

TEST_F(InputTest, KeyTable) {
    struct Step {
        BYTE key;
        bool control;
        const char* after;
    } steps[] = {
        {VK_DOWN, false, "(end) | "},  // nothing selected: nothing moves
        {0, false, "Caption | selected Caption"},
        {VK_DOWN, false, "Width | selected Width"},
        {VK_UP, false, "Caption | selected Caption"},
        {VK_LEFT, false, "Appearance | selected Appearance"},  // a leaf: Left acts as Up
        {VK_ADD, false, "Appearance | "},                      // already expanded
        {VK_RIGHT, false, "Caption | selected Caption"},       // expanded: Right acts as Down
        {VK_UP, false, "Appearance | selected Appearance"},
        {VK_LEFT, false, "Appearance | expanded Appearance 0"},
        {VK_SUBTRACT, false, "Appearance | "},
        {VK_DOWN, false, "Behaviour | selected Behaviour"},
        {VK_UP, false, "Appearance | selected Appearance"},
        {VK_RIGHT, false, "Appearance | expanded Appearance 1"},
        {VK_END, false, "Delay | selected Delay"},
        {VK_HOME, false, "Appearance | selected Appearance"},
        {VK_SPACE, false, "Appearance | "},   // no check box
        {VK_RETURN, false, "Appearance | "},  // Return neither expands nor collapses
        {'A', true, "Appearance | "},         // single selection: Ctrl+A does nothing
    };
    for (const Step& step : steps) {
        const std::string after = After([&] {
            if (step.key == 0)
                ctrl->SelectItem(ctrl->FindItem(10));
            else
                Key(step.key, false, step.control);
        });
        EXPECT_EQ(after, step.after) << "key " << int(step.key);
    }
    EXPECT_EQ(Multi(), "");
}

TEST_F(InputTest, CheckBoxRowsToggleWithReturnAndSpace) {
    bool on = true, inner = true;
    GWCDeepIterator width = ctrl->FindItem(11);
    width.GetItem()->SetCheckBox(&on);
    GWCDeepIterator font = ctrl->FindItem(15);
    GWCDeepIterator size = ctrl->FindItem(16);
    size.GetItem()->SetCheckBox(&inner);
    ctrl->SelectItem(width);
    Key(VK_RETURN);
    EXPECT_FALSE(on);
    EXPECT_FALSE(width.GetItem()->IsEnabled());
    Key(VK_SPACE);
    EXPECT_TRUE(on);
    // Under a parent whose own flag is off the check box does not toggle.
    list->SetItemEnabled(font, false);
    ctrl->SelectItem(size);
    Key(VK_SPACE);
    EXPECT_TRUE(inner);
}

TEST_F(InputTest, PagingInALowWindow) {
    ctrl->MoveWindow(0, 0, kWidth, 4 * RowHeight());
    ctrl->SelectItem(ctrl->GetFirstItem());
    struct Step {
        BYTE key;
        const char* selected;
        const char* top;
    } steps[] = {
        {VK_NEXT, "Colour", "Appearance"},  // a page of 4 lines: three lines on
        {VK_NEXT, "Font", "Colour"},        // the old selection moves to the top edge
        {VK_NEXT, "Delay", "Font"},
        {VK_NEXT, "Delay", "Font"},  // at the end: the last row stays at the bottom
        {VK_PRIOR, "Font", "Font"},  // wholly inside the view
        {VK_PRIOR, "Colour", "Colour"},  // starting above the top
        {VK_HOME, "Appearance", "Appearance"},
        {VK_END, "Delay", "Size"},  // the top moves up while more than a row is free below
    };
    for (const Step& step : steps) {
        Key(step.key);
        EXPECT_EQ(Selected(), step.selected) << int(step.key);
        EXPECT_EQ(NameOf(list->GetTopRow()), step.top) << int(step.key);
    }
}

TEST_F(InputTest, SelectAllInAGroupAsksEachRow) {
    list->SetSelectionMode(GWC_SELECT_GROUP);
    ctrl->veto = "Colour";
    ctrl->SelectItem(ctrl->FindItem(11));
    Key('A', false, true);
    EXPECT_EQ(Multi(), "Caption,Width,Link,Disabled,Font,Size");
    EXPECT_EQ(Selected(), "Width");
    Key(VK_DOWN);  // a move clears the multiple selection
    EXPECT_EQ(Multi(), "");
    EXPECT_FALSE(ctrl->FindItem(10).GetItem()->IsSelected());

    list->SetSelectionMode(GWC_SELECT_LIST);
    ctrl->veto.clear();
    Key('A', false, true);
    EXPECT_EQ(Multi(), "Caption,Width,Link,Disabled,Size,Delay");
}

TEST_F(InputTest, MouseTable) {
    const int value = 250, name = 60, box = 8;
    struct Step {
        int row;
        int x;
        bool twice;
        UINT modifiers;
        const char* after;
    } steps[] = {
        {1, value, false, 0, "Caption | selected Caption"},
        {2, name, false, 0, "Width | selected Width"},
        // The box toggles; collapsing moves the selection up to the category.
        {0, box, false, 0, "Appearance | selected Appearance; expanded Appearance 0"},
        {0, box, true, 0, "Appearance | expanded Appearance 1; expanded Appearance 0"},
        {0, value, true, 0, "Appearance | expanded Appearance 1"},  // a double-click on a row with children
        {3, value, false, MK_SHIFT, "Colour | selected Colour"},      // single selection: plain clicks
        {4, value, false, MK_CONTROL, "Link | selected Link"},
        {11, value, false, 0, "Link | "},  // below the last row
    };
    for (const Step& step : steps) {
        const std::string after = After([&] { Click(RowPoint(step.row, step.x), step.twice, step.modifiers); });
        EXPECT_EQ(after, step.after) << "row " << step.row << " x " << step.x;
    }
}

TEST_F(InputTest, DividerDragAndDoubleClick) {
    const int y = RowPoint(0, 0).y;  // a category row keeps the divider
    const CPoint start = Screen(CPoint(16 + 150 + 1, y));
    ::SetCursorPos(start.x, start.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    Pump();
    ::SetCursorPos(start.x - 50, start.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetNameColumnWidth(), 100 + 1);
    ::SetCursorPos(kWidth + 100, start.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetNameColumnWidth(), kWidth - 16 - 20);
    ::SetCursorPos(2, start.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetNameColumnWidth(), 20);
    ::SetCursorPos(start.x + 100, start.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    Pump();
    EXPECT_EQ(list->GetNameColumnWidth(), 20);  // released: no more dragging
    EXPECT_EQ(Selected(), "(end)");

    // A double-click on the divider fits the widest name.
    Click(RowPoint(1, 16 + 20 + 1), true);
    const int fitted = list->CalcNameColumnWidth();
    EXPECT_GT(fitted, 40);
    EXPECT_EQ(list->GetNameColumnWidth(), fitted);
}

TEST_F(InputTest, CheckBoxClicksAndHitCodes) {
    bool on = true;
    GWCDeepIterator width = ctrl->FindItem(11);
    width.GetItem()->SetCheckBox(&on);
    CRect rect = list->GetItemRect(width);
    const CRect check = width.GetItem()->GetCheckBoxRect(rect, width);
    const CPoint inBox = check.CenterPoint();
    EXPECT_EQ(list->HitTest(inBox), GWC_HIT_CHECKBOX);
    EXPECT_EQ(list->HitTest(CPoint(250, inBox.y)), GWC_HIT_NOTHING);  // no value hit on a check-box row
    EXPECT_EQ(list->HitTest(RowPoint(1, 250)), GWC_HIT_VALUE);
    EXPECT_EQ(list->HitTest(RowPoint(0, 250)), GWC_HIT_NOTHING);  // categories have no value
    EXPECT_EQ(list->HitTest(RowPoint(0, 8)), GWC_HIT_EXPANDBOX);
    Click(CPoint(250, inBox.y));
    EXPECT_TRUE(on);
    EXPECT_EQ(Selected(), "Width");
    Click(inBox);
    EXPECT_FALSE(on);
    Click(inBox, true);  // the first down toggles on, the double-click toggles back off
    EXPECT_FALSE(on);
    EXPECT_FALSE(width.GetItem()->IsEnabled());
    Click(inBox);
    EXPECT_TRUE(on);
}

TEST_F(InputTest, MultipleSelectionClicks) {
    list->SetSelectionMode(GWC_SELECT_GROUP);
    Click(RowPoint(2, 250));  // Width
    ctrl->log.clear();
    Click(RowPoint(9, 250), false, MK_SHIFT);  // Delay lies outside the group; Font is a category
    EXPECT_EQ(Multi(), "Width,Colour,Link,Disabled,Size");
    EXPECT_EQ(Selected(), "Width");
    EXPECT_EQ(Joined(ctrl->log), "");
    Click(RowPoint(4, 250), false, MK_CONTROL);  // Link leaves
    EXPECT_EQ(Multi(), "Width,Colour,Disabled,Size");
    EXPECT_FALSE(ctrl->FindItem(13).GetItem()->IsSelected());
    Click(RowPoint(2, 250), false, MK_CONTROL);  // the focus row: the first other becomes focus
    EXPECT_EQ(Selected(), "Width");
    // A plain click on a selected row's value keeps the others.
    Click(RowPoint(3, 250));
    EXPECT_EQ(Selected(), "Colour");
    EXPECT_TRUE(ctrl->FindItem(11).GetItem()->IsSelected());
    Click(RowPoint(1, 60));
    EXPECT_EQ(Selected(), "Caption");
    EXPECT_EQ(Multi(), "");
}

}  // namespace
}  // namespace gridtest
