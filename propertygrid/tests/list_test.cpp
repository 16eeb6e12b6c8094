// The list editor and its pop-up list box: opening under or over the row,
// taking a choice with the mouse or the keys, the mouse hook, the owner's
// list and the fallback when the owner has none.
#include "propertygrid/tests/GridFixture.h"

#include "platform/win32/SystemMetrics.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceList.h"
#include "propertygrid/ListBox.h"

namespace gridtest {
namespace {

// One category with four rows, each for a different case: a fixed list, a list with text entry, a
// list of 20 options and one that may use the owner's list box.
class ListTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        align = ctrl->AddProperty(&menu, 10, "Align", GWCType_CString, &alignText, "");
        for (const char* option : {"Left", "Center", "Right"})
            align.GetItem()->GetValue()->AddOption(option);
        // The feel decides which editor the row gets; the entries come from the options of its
        // value.
        align.GetItem()->SetFeel(ctrl->GetFeel("list"));
        target = ctrl->AddProperty(&menu, 11, "Target", GWCType_CString, &targetText, "");
        for (const char* option : {"_self", "_blank", "_top"})
            target.GetItem()->GetValue()->AddOption(option);
        target.GetItem()->SetFeel(ctrl->GetFeel("editlist"));
        many = ctrl->AddProperty(&menu, 12, "Many", GWCType_CString, &manyText, "");
        for (int i = 0; i < 20; ++i)
            many.GetItem()->GetValue()->AddOption(("Entry " + std::to_string(i)).c_str());
        many.GetItem()->SetFeel(ctrl->GetFeel("list"));
        icon = ctrl->AddProperty(&menu, 13, "Icon", GWCType_CString, &iconText, "");
        for (const char* option : {"None", "Arrow", "A very long option text that is wider than the editor"})
            icon.GetItem()->GetValue()->AddOption(option);
        icon.GetItem()->SetFeel(ctrl->GetFeel("customlist"));
        list->SetFocus();
        Pump();
    }
    // The editor window belongs to the feel, not to the row, so rows of one feel share it. The
    // cast holds only for the list feels used here.
    GWCInPlaceList* Editor(const char* feel) const {
        return static_cast<GWCInPlaceList*>(ctrl->GetFeel(feel)->GetInPlaceWnd());
    }
    CRect ScreenRect(CWnd* wnd) const {
        CRect r;
        wnd->GetWindowRect(&r);
        return r;
    }
    // The middle of entry `index` of an open list, on the screen.
    CPoint EntryPoint(GWCListBox* box, int index) const {
        CRect item;
        box->GetItemRect(index, &item);
        CPoint p = item.CenterPoint();
        box->ClientToScreen(&p);
        return p;
    }
    // Selecting comes first because it puts the editor on the row; the click then goes to the
    // editor's button. A failed ASSERT leaves only this helper, and the calling test goes on.
    void Open(GWCDeepIterator row, const char* feel) {
        ctrl->SelectItem(row);
        ASSERT_NE(Editor(feel), nullptr);
        CRect button = Editor(feel)->GetButtonRect();
        CPoint p = button.CenterPoint();
        Editor(feel)->ClientToScreen(&p);
        ClickScreen(p);
        ASSERT_TRUE(Editor(feel)->IsListOpen());
    }

    // The rows are bound to these strings, so a taken entry can be read here and a test can set a
    // value without any notification.
    CString alignText = "Left", targetText = "_self", manyText = "Entry 3", iconText = "None";
    GWCDeepIterator align, target, many, icon;
};

TEST_F(ListTest, OpensBelowTheRowAndTakesTheClickedEntry) {
    Open(align, "list");
    GWCInPlaceList* editor = Editor("list");
    GWCListBox* box = editor->GetListBox();
    const CRect below = ScreenRect(box);
    const CRect row = ScreenRect(editor);
    EXPECT_EQ(below.top, row.bottom);
    EXPECT_EQ(below.left, row.left);
    EXPECT_EQ(below.right, row.right);
    // Three entries plus one pixel of border above and one below.
    EXPECT_EQ(below.Height(), 3 * box->GetItemHeight(0) + 2);
    EXPECT_EQ(box->GetCurSel(), 0);  // the entry equal to the value
    // The list is its own window on the desktop, owned by the editor.
    EXPECT_EQ(::GetParent(box->GetSafeHwnd()), ::GetDesktopWindow());
    EXPECT_EQ(box->GetOwner(), editor);
    EXPECT_EQ(align.GetItem()->GetInPlaceWnd(), editor);  // held while open
    ctrl->log.clear();
    ClickScreen(EntryPoint(box, 2));
    // One click does it all: the list closes, the value is written and reported once, the row lets
    // go of its editor and the grid has the focus again.
    EXPECT_FALSE(editor->IsListOpen());
    EXPECT_EQ(alignText, "Right");
    EXPECT_EQ(Log(), "changed Align=Right");
    EXPECT_EQ(align.GetItem()->GetInPlaceWnd(), nullptr);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
}

TEST_F(ListTest, OpensAboveNearTheBottomOfTheWorkArea) {
    // Selected before opening, as the work area below is built from the place of the editor on the
    // screen.
    ctrl->SelectItem(align);
    const CRect row = ScreenRect(Editor("list"));
    RECT work{0, 0, 1280, row.bottom + 20};  // room for less than three entries below
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work, 0);
    Open(align, "list");
    // Measured while the small work area is still in force; it is put back before the check.
    const CRect box = ScreenRect(Editor("list")->GetListBox());
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, nullptr, 0);
    EXPECT_EQ(box.bottom, row.top);
}

TEST_F(ListTest, HeightWidthAndScrollBar) {
    Open(many, "list");
    GWCListBox* box = Editor("list")->GetListBox();
    // The same list box object serves both openings, so box and this height stay usable after it
    // has been closed.
    const int entry = box->GetItemHeight(0);
    EXPECT_EQ(ScreenRect(box).Height(), 20 * entry + 2);  // no height set: every entry
    ::keybd_event(VK_ESCAPE, 0, 0, 0);
    ::keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
    Pump();
    EXPECT_FALSE(Editor("list")->IsListOpen());
    EXPECT_EQ(manyText, "Entry 3");
    // The height is a number of entries and takes effect the next time the list opens: 5 entries
    // and the 2 border pixels.
    Editor("list")->SendMessage(WM_GWCFEEL_LIST_SETHEIGHT, 5, 0);
    Open(many, "list");
    EXPECT_EQ(ScreenRect(box).Height(), 5 * entry + 2);
    EXPECT_TRUE(box->GetStyle() & WS_VSCROLL);
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_PAGE | SIF_RANGE;
    ::GetScrollInfo(box->GetSafeHwnd(), SB_VERT, &info);
    // A page smaller than the 20 entries means there is something to scroll.
    EXPECT_LT(static_cast<int>(info.nPage), 20);  // the list scrolls
    Editor("list")->SendMessage(WM_GWCFEEL_LIST_SETHEIGHT, 1, 0);
    // A height of 1 is raised to the minimum of 2.
    EXPECT_EQ(Editor("list")->GetListHeight(), 2);
}

TEST_F(ListTest, AWideOptionGrowsTheListToTheLeft) {
    Open(icon, "customlist");  // the owner gives no list: the editor's own serves
    GWCInPlaceList* editor = Editor("customlist");
    const CRect row = ScreenRect(editor);
    const CRect box = ScreenRect(editor->GetListBox());
    EXPECT_GT(box.Width(), row.Width());
    EXPECT_LT(box.left, row.left);
    // The right edges stay in line, so the extra width of the long option goes to the left only.
    EXPECT_EQ(box.right, row.right);
}

TEST_F(ListTest, AClickElsewhereClosesWithoutTaking) {
    Open(align, "list");
    GWCListBox* box = Editor("list")->GetListBox();
    // Moves the selection to "Right" without taking it, so a wrongly taken entry would show in
    // alignText.
    box->SetCurSel(2);
    ctrl->log.clear();
    Click(RowPoint(0, 40));  // the category row, outside list and editor
    EXPECT_FALSE(Editor("list")->IsListOpen());
    EXPECT_EQ(alignText, "Left");
    // Only "changed" is looked for, as the click on another row may log other events.
    EXPECT_EQ(Log().find("changed"), std::string::npos);
    EXPECT_EQ(align.GetItem()->GetInPlaceWnd(), nullptr);
}

TEST_F(ListTest, KeysStepWithoutOpening) {
    struct Case {
        const char* start;
        BYTE key;
        const char* after;
        bool reported;
    } cases[] = {
        {"Left", VK_UP, "Left", false},      // first entry: nothing
        {"Left", VK_DOWN, "Center", true},
        {"Right", VK_DOWN, "Right", false},  // last entry: nothing
        {"Right", VK_HOME, "Left", true},
        {"Left", VK_END, "Right", true},
        {"Nowhere", VK_DOWN, "Left", true},  // not in the list: the first
    };
    ctrl->SelectItem(align);
    for (const Case& c : cases) {
        // Written straight into the bound variable; the editor must step from this text, not from
        // the one of the previous case.
        alignText = c.start;
        Editor("list")->SetFocus();
        ctrl->log.clear();
        Key(c.key);
        EXPECT_EQ(alignText.str(), c.after) << c.start << " key " << int(c.key);
        // At the first and last entry the value stays as it is, and then nothing may be reported
        // either.
        EXPECT_EQ(Log(), c.reported ? std::string("changed Align=") + c.after : "") << c.start;
        EXPECT_FALSE(Editor("list")->IsListOpen());
    }
}

TEST_F(ListTest, WheelStepsAClosedListAndScrollsAnOpenOne) {
    ctrl->SelectItem(align);
    // The turn is the signed high word of the parameter, hence the cast of the negative number.
    // One notch down goes to the next option.
    Editor("list")->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(alignText, "Center");
    Editor("list")->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, 120), 0);
    EXPECT_EQ(alignText, "Left");
    // Opens at entry 0, the current value, so one notch down selects entry 1.
    Open(align, "list");
    Editor("list")->SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-120)), 0);
    EXPECT_EQ(alignText, "Left");  // the open list moved, not the value
    EXPECT_EQ(Editor("list")->GetListBox()->GetCurSel(), 1);
}

TEST_F(ListTest, ReturnTakesAndEscapeDropsAndEqualTextIsNoChange) {
    Open(align, "list");
    Key(VK_DOWN);  // moves the open list's selection
    EXPECT_EQ(alignText, "Left");
    ctrl->log.clear();
    // Takes entry 1, which the Down key had selected, and reports it once.
    Key(VK_RETURN);
    EXPECT_EQ(alignText, "Center");
    EXPECT_EQ(Log(), "changed Align=Center");
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    Open(align, "list");
    // Cleared after opening, so what selecting and opening may log is not counted.
    ctrl->log.clear();
    Key(VK_RETURN);  // the selected entry is the value's own text
    EXPECT_EQ(Log(), "");
    Open(align, "list");
    // The selection goes on to "Right", and Escape must throw that away.
    Key(VK_DOWN);
    Key(VK_ESCAPE);
    EXPECT_EQ(alignText, "Center");
    // Alt+Down opens, Alt+Up takes.
    Editor("list")->SetFocus();
    // Windows reports keys pressed with Alt as WM_SYSKEYDOWN, so the message is sent directly
    // instead of pressing two keys.
    Editor("list")->SendMessage(WM_SYSKEYDOWN, VK_DOWN, 0);
    EXPECT_TRUE(Editor("list")->IsListOpen());
    Editor("list")->GetListBox()->SetCurSel(2);
    Editor("list")->SendMessage(WM_SYSKEYDOWN, VK_UP, 0);
    EXPECT_FALSE(Editor("list")->IsListOpen());
    EXPECT_EQ(alignText, "Right");
}

TEST_F(ListTest, EditableListTypesAndStepsFromItsInnerEdit) {
    ctrl->SelectItem(target);
    GWCInPlaceList* editor = Editor("editlist");
    GWCInPlaceEdit* edit = editor->GetInnerEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsWindowVisible());
    CString text;
    edit->GetWindowText(text);
    EXPECT_EQ(text, "_self");
    ctrl->log.clear();
    Type("x");  // typed in the list: the inner edit takes the key
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    edit->GetWindowText(text);
    // The typed letter replaces the old text "_self" as a whole and is not added to it.
    EXPECT_EQ(text, "x");
    Key(VK_RETURN);
    EXPECT_EQ(targetText, "x");
    // Typing announces the edit first, and the change is reported only once Return takes it.
    EXPECT_EQ(Log(), "begin Target; changed Target=x");
    edit->SetFocus();
    ctrl->log.clear();
    Key(VK_DOWN);  // not in the list: the first entry
    EXPECT_EQ(targetText, "_self");
    edit->GetWindowText(text);
    EXPECT_EQ(text, "_self");
    // The focus stays in the inner edit, so the next Down goes on from "_self" to "_blank".
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    Key(VK_DOWN);
    EXPECT_EQ(targetText, "_blank");
}

TEST_F(ListTest, TheOwnersListServesCustomRows) {
    GWCListBox owned;
    // Set before the row is selected, because the editor already uses this list then.
    ctrl->listBox = &owned;
    ctrl->SelectItem(icon);
    GWCInPlaceList* editor = Editor("customlist");
    EXPECT_EQ(editor->GetListBox(), &owned);
    // Selecting is enough to create the window of the owner's list and fill it with the three
    // options; it need not be opened first.
    ASSERT_NE(owned.GetSafeHwnd(), nullptr);
    EXPECT_EQ(owned.GetCount(), 3);
    EXPECT_EQ(owned.GetRow(), GWCDeepIterator(icon));
    Open(icon, "customlist");
    ClickScreen(EntryPoint(&owned, 1));
    EXPECT_EQ(iconText, "Arrow");
    // Another row is selected first so that the editor leaves this list. Then its window is
    // destroyed and the control's pointer cleared, all before owned goes out of scope.
    ctrl->SelectItem(align);
    owned.DestroyWindow();
    ctrl->listBox = nullptr;
}

// ---- The pop-up list box on its own

class PopupListTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        owner.CreateEx(0, nullptr, "owner", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), frame.get(), 7);
        // On the desktop beside the grid, as the list editor puts it.
        box.CreateEx(WS_EX_TOPMOST, WC_LISTBOXA, nullptr, WS_CHILD | WS_BORDER, CRect(0, 0, 0, 0), &owner, 8);
        // Without a parent the list lies on the desktop, so the position in the next call is in
        // screen coordinates.
        box.SetParent(nullptr);
        box.SetWindowPos(nullptr, 400, 30, 100, 100, SWP_NOZORDER | SWP_SHOWWINDOW);
        // The owner is named separately, since the desktop is now the parent; it is the window
        // that gets the focus after a click.
        box.SetOwner(&owner);
        for (const char* text : {"one", "two", "three"})
            box.AddString(text);
    }
    void TearDown() override {
        // The list goes before the window that owns it.
        box.DestroyWindow();
        owner.DestroyWindow();
        GridFixture::TearDown();
    }
    CPoint Item(int index) {
        CRect r;
        box.GetItemRect(index, &r);
        CPoint p = r.CenterPoint();
        box.ClientToScreen(&p);
        return p;
    }
    CWnd owner;
    GWCListBox box;
};

TEST_F(PopupListTest, HoverFollowsThePointerAndAClickGivesTheOwnerTheFocus) {
    // With both flags false the pointer only moves and no button is pressed; the selection follows
    // it all the same.
    ClickScreen(Item(1), false, false);
    EXPECT_EQ(box.GetCurSel(), 1);
    CPoint below = Item(2);
    below.y += 40;  // under the last entry
    ClickScreen(below, false, false);
    // A pointer below the last entry is over none, so the selection stays instead of jumping to
    // the nearest.
    EXPECT_EQ(box.GetCurSel(), 1);
    ClickScreen(Item(2));
    EXPECT_EQ(box.GetCurSel(), 2);
    EXPECT_EQ(::GetFocus(), owner.GetSafeHwnd());
}

TEST_F(PopupListTest, WheelSteps) {
    // A start of -1 means no selection. A turn of 60 is half a notch and does nothing; -240 is two
    // steps, 0 to 2. From no selection a step down gives the first entry, and both ends hold.
    struct Case {
        int start;
        short delta;
        int after;
    } cases[] = {
        {0, 120, 0}, {2, -120, 2}, {1, 60, 1}, {-1, 60, -1}, {1, 120, 0}, {0, -240, 2}, {-1, -120, 0},
    };
    for (const Case& c : cases) {
        box.SetCurSel(c.start);
        box.SendMessage(WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(c.delta)), 0);
        EXPECT_EQ(box.GetCurSel(), c.after) << c.start << " " << c.delta;
    }
}

}  // namespace
}  // namespace gridtest
