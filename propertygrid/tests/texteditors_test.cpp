// The multi-line editor and the spin editor.
#include "propertygrid/tests/GridFixture.h"

#include <climits>

#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceEdit.h"
#include "propertygrid/InPlaceSpin.h"

namespace gridtest {
namespace {

// "Notes" is a text row three rows high with the multi-line editor, "Count" an integer row with
// the spin editor. Both are bound to members of the fixture, so the tests can compare the stored
// value, the editor's text and the log separately.
class TextEditorsTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        notes = ctrl->AddProperty(&menu, 10, "Notes", GWCType_CString, &notesText, "");
        notes.GetItem()->SetFeel(ctrl->GetFeel("multilineedit"));
        notes.GetItem()->SetRowCount(3);
        count = ctrl->AddProperty(&menu, 11, "Count", GWCType_Int, &countValue, "");
        count.GetItem()->SetFeel(ctrl->GetFeel("editspin"));
        list->SetFocus();
        Pump();
    }
    CWnd* Editor(const char* feel) const { return ctrl->GetFeel(feel)->GetInPlaceWnd(); }
    std::string Text(CWnd* wnd) const {
        CString text;
        wnd->GetWindowText(text);
        return text.str();
    }
    // Sends the notification that an up-down control gives its parent when an arrow is pressed.
    // SendMessage returns after the editor has handled it, so callers can check the value at once
    // without pumping messages.
    void Arrow(int delta) {
        auto* spin = static_cast<GWCInPlaceSpinEdit*>(Editor("editspin"));
        NMUPDOWN nm{};
        nm.hdr.hwndFrom = spin->GetUpDown().GetSafeHwnd();
        nm.hdr.idFrom = 2;
        nm.hdr.code = UDN_DELTAPOS;
        nm.iDelta = delta;
        spin->SendMessage(WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&nm));
    }

    CString notesText = "First";
    int countValue = 5;
    GWCDeepIterator notes, count;
};

TEST_F(TextEditorsTest, MultiLineReturnStoresControlReturnBreaksEscapeRestores) {
    ctrl->SelectItem(notes);
    CWnd* editor = Editor("multilineedit");
    EXPECT_TRUE(editor->GetStyle() & ES_MULTILINE);
    ctrl->log.clear();
    Type("ab");  // typed in the list: the editor takes the focus, the text selected whole
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());
    Key(VK_RETURN, false, true);  // Ctrl+Return: a line break, still editing
    Type("cd");
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());
    Key(VK_RETURN);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_EQ(notesText.str().find("ab"), 0u);
    EXPECT_NE(notesText.str().find("cd"), std::string::npos);
    // "ab" and "cd" make 4 characters, so a longer text proves the break whether it is stored as
    // one character or two.
    EXPECT_GT(notesText.GetLength(), 4);  // the break is in the text
    EXPECT_EQ(Log(), "begin Notes; changed Notes=" + notesText.str());
    const CString stored = notesText;
    editor->SetFocus();
    Type("zz");
    // Cleared after the typing, so that the check below sees just what Escape itself reports.
    ctrl->log.clear();
    Key(VK_ESCAPE);
    EXPECT_EQ(notesText, stored);
    // Escape has to undo the edit in the editor's text too, not merely leave the variable alone.
    EXPECT_EQ(Text(editor), stored.str());
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
}

TEST_F(TextEditorsTest, SpinStepsThroughTheHookAndStaysAtTheLimit) {
    ctrl->SelectItem(count);
    auto* spin = static_cast<GWCInPlaceSpinEdit*>(Editor("editspin"));
    int lower = 0, upper = 0;
    spin->GetUpDown().GetRange32(lower, upper);
    EXPECT_EQ(lower, INT_MIN);
    EXPECT_EQ(upper, INT_MAX);
    ctrl->log.clear();
    Arrow(1);
    EXPECT_EQ(countValue, 6);  // up adds
    EXPECT_EQ(Text(&spin->GetInnerEdit()), "6");
    Arrow(-1);
    EXPECT_EQ(countValue, 5);
    // The hook is told the step before the value changes, and "begin" is logged once for both
    // steps: 5 + 1 = 6, then 6 - 1 = 5.
    EXPECT_EQ(Log(), "updown Count 1; begin Count; changed Count=6; updown Count -1; changed Count=5");
    // Set behind the grid's back while the editor still shows 5. The next step starts from the
    // variable, otherwise it would give 6.
    countValue = INT_MAX;
    Arrow(1);
    EXPECT_EQ(countValue, INT_MAX);  // no wrap round to the bottom
    spin->SendMessage(UDM_SETRANGE32, 0, 10);  // an owner's range reaches the arrows
    countValue = 10;
    ctrl->log.clear();
    Arrow(1);
    EXPECT_EQ(countValue, 10);
    // 10 + 1 is over the owner's limit. No "updown" line appears, yet a change is reported
    // although the value is still 10.
    EXPECT_EQ(Log(), "changed Count=10");  // clamped, not handed to the hook
}

TEST_F(TextEditorsTest, ANarrowSpinShowsOnlyItsArrows) {
    ctrl->SelectItem(count);
    auto* spin = static_cast<GWCInPlaceSpinEdit*>(Editor("editspin"));
    EXPECT_TRUE(spin->GetInnerEdit().IsWindowVisible());
    spin->GetInnerEdit().SetMargins(15, 15);
    // Of the 40 units the arrows take 16, which leaves 24. The margins alone need 15 + 15 = 30, so
    // there is no room for text and the box is hidden.
    spin->MoveWindow(200, 20, 40, 16);
    EXPECT_FALSE(spin->GetInnerEdit().IsWindowVisible());
    CRect arrows;
    spin->GetUpDown().GetWindowRect(&arrows);
    EXPECT_EQ(arrows.Width(), 16);
}

// The edit box inside the spin editor takes the typed keys, and Return there must store the number
// in the row and give the focus back to the list, just as with a plain editor.
TEST_F(TextEditorsTest, SpinTypingCommitsThroughItsInnerEdit) {
    ctrl->SelectItem(count);
    auto* spin = static_cast<GWCInPlaceSpinEdit*>(Editor("editspin"));
    ctrl->log.clear();
    Type("42");
    EXPECT_EQ(::GetFocus(), spin->GetInnerEdit().GetSafeHwnd());
    Key(VK_RETURN);
    EXPECT_EQ(countValue, 42);
    EXPECT_EQ(Log(), "begin Count; changed Count=42");
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
}

}  // namespace
}  // namespace gridtest
