// The check box, multi-check and radio editors: toggles and selections by
// mouse and keys, the lines they hit, and values without options.
#include "propertygrid/tests/GridFixture.h"

#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceCheck.h"

namespace gridtest {
namespace {

class ChecksTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        bold = ctrl->AddProperty(&menu, 10, "Bold", GWCType_Bool, &boldValue, "");
        bold.GetItem()->GetValue()->GetCaption() = "Bold text";
        bold.GetItem()->SetFeel(ctrl->GetFeel("checkbox"));
        styles = ctrl->AddProperty(&menu, 11, "Styles", GWCType_CString, &stylesText, "");
        styles.GetItem()->GetValue()->AddOptions(GWCType_Bool, &underline, &italic, &shadow, nullptr);
        const char* captions[] = {"Underline", "Italic", "Shadow"};
        for (int i = 0; i < 3; ++i)
            styles.GetItem()->GetValue()->GetOption(i)->GetCaption() = captions[i];
        styles.GetItem()->SetFeel(ctrl->GetFeel("multicheckbox"));
        styles.GetItem()->SetRowCount(3);
        side = ctrl->AddProperty(&menu, 12, "Side", GWCType_Enum, &sideValue, "");
        for (int i = 0; i < 3; ++i)
            side.GetItem()->GetValue()->AddOption(std::vector<const char*>{"Left", "Top", "Right"}[i], i);
        side.GetItem()->SetFeel(ctrl->GetFeel("radiobutton"));
        side.GetItem()->SetRowCount(3);
        list->SetFocus();
        Pump();
    }
    CWnd* Editor(const char* feel) const { return ctrl->GetFeel(feel)->GetInPlaceWnd(); }
    // A point in line `line` of `lines` of an editor, on the screen.
    CPoint LinePoint(CWnd* editor, int line, int lines, int x = 60) const {
        CRect client;
        editor->GetClientRect(&client);
        const int h = (client.Height() + 1) / lines;
        CPoint p(x, line * h + h / 2);
        editor->ClientToScreen(&p);
        return p;
    }

    bool boldValue = false, underline = false, italic = false, shadow = true;
    CString stylesText;
    int sideValue = 0;
    GWCDeepIterator bold, styles, side;
};

TEST_F(ChecksTest, CheckBoxTogglesOnClickAndSpaceAndReportsEachTime) {
    ctrl->SelectItem(bold);
    CWnd* editor = Editor("checkbox");
    ctrl->log.clear();
    ClickScreen(LinePoint(editor, 0, 1, 120));  // anywhere in the editor, past the label
    EXPECT_TRUE(boldValue);
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());
    Key(VK_SPACE);
    EXPECT_FALSE(boldValue);
    EXPECT_EQ(Log(), "begin Bold; changed Bold=True; changed Bold=False");
    // Focus offers: Return and Tab only.
    EXPECT_EQ(editor->SendMessage(WM_GWC_WANTFOCUS, 'A', 1), -1);
    EXPECT_EQ(editor->SendMessage(WM_GWC_WANTFOCUS, VK_RETURN, 1), 0);
}

TEST_F(ChecksTest, CheckBoxOfAnotherTextBecomesTrue) {
    CString text = "maybe";
    GWCDeepIterator menu = ctrl->GetBegin();
    GWCDeepIterator odd = ctrl->AddProperty(&menu, 13, "Odd", GWCType_CString, &text, "");
    odd.GetItem()->SetFeel(ctrl->GetFeel("checkbox"));
    ctrl->SelectItem(odd);
    static_cast<GWCInPlaceCheckBox*>(Editor("checkbox"))->Toggle();
    EXPECT_EQ(text, "True");
}

TEST_F(ChecksTest, MultiCheckHitsTheMiddleThirdAndMovesItsFocusLine) {
    ctrl->SelectItem(styles);
    auto* editor = static_cast<GWCInPlaceMultiCheckBox*>(Editor("multicheckbox"));
    ctrl->log.clear();
    ClickScreen(LinePoint(editor, 1, 3, 150));  // on the label of the middle line
    EXPECT_TRUE(italic);
    EXPECT_FALSE(underline);
    EXPECT_TRUE(shadow);
    EXPECT_EQ(editor->GetCurrentLine(), 1);
    EXPECT_EQ(Log(), "begin Styles; changed Styles=");  // the options hold the state
    Key(VK_UP);
    Key(VK_UP);  // from the first line to the last: only the mark moves
    EXPECT_EQ(editor->GetCurrentLine(), 2);
    EXPECT_TRUE(shadow);
    Key(VK_SPACE);
    EXPECT_FALSE(shadow);
    Key(VK_DOWN);
    EXPECT_EQ(editor->GetCurrentLine(), 0);
    Key(VK_ESCAPE);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_EQ(editor->GetCurrentLine(), -1);
}

TEST_F(ChecksTest, RadioWrapsAndReports) {
    ctrl->SelectItem(side);
    auto* editor = static_cast<GWCInPlaceRadioButtons*>(Editor("radiobutton"));
    editor->SetFocus();
    ctrl->log.clear();
    Key(VK_UP);  // the first option wraps to the last
    EXPECT_EQ(sideValue, 2);
    EXPECT_EQ(Log(), "begin Side; changed Side=Right");
    Key(VK_DOWN);
    EXPECT_EQ(sideValue, 0);
    ctrl->log.clear();
    ClickScreen(LinePoint(editor, 1, 3));
    EXPECT_EQ(sideValue, 1);
    ClickScreen(LinePoint(editor, 1, 3));  // the current option again: nothing
    EXPECT_EQ(Log(), "changed Side=Top");
}

TEST_F(ChecksTest, RadioOnAValueThatIsNoEnumUsesTheOptionWithItsText) {
    CString where = "Top";
    GWCDeepIterator menu = ctrl->GetBegin();
    GWCDeepIterator row = ctrl->AddProperty(&menu, 14, "Where", GWCType_CString, &where, "");
    for (const char* option : {"Left", "Top", "Right"})
        row.GetItem()->GetValue()->AddOption(option);
    row.GetItem()->SetFeel(ctrl->GetFeel("radiobutton"));
    ctrl->SelectItem(row);
    auto* editor = static_cast<GWCInPlaceRadioButtons*>(Editor("radiobutton"));
    EXPECT_EQ(editor->CurrentOption(), 1);
    editor->SetFocus();
    Key(VK_DOWN);
    EXPECT_EQ(where, "Right");
}

TEST_F(ChecksTest, OptionsWithoutRoomOrWithoutOptionsHitNothing) {
    // Twenty options in a row five pixels high: no line has a height.
    CString many;
    GWCDeepIterator menu = ctrl->GetBegin();
    GWCDeepIterator row = ctrl->AddProperty(&menu, 15, "Many", GWCType_CString, &many, "");
    for (int i = 0; i < 20; ++i)
        row.GetItem()->GetValue()->AddOption(std::to_string(i).c_str());
    row.GetItem()->SetFeel(ctrl->GetFeel("radiobutton"));
    ctrl->SelectItem(row);
    CWnd* editor = Editor("radiobutton");
    editor->MoveWindow(200, 0, 100, 5);
    ctrl->log.clear();
    editor->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 2));
    editor->UpdateWindow();
    EXPECT_EQ(many, "");
    // No options at all: clicks, Space and arrows change nothing.
    CString none;
    GWCDeepIterator empty = ctrl->AddProperty(&menu, 16, "None", GWCType_CString, &none, "");
    empty.GetItem()->SetFeel(ctrl->GetFeel("multicheckbox"));
    ctrl->SelectItem(empty);
    Editor("multicheckbox")->SendMessage(WM_LBUTTONDOWN, 0, MAKELPARAM(10, 5));
    Editor("multicheckbox")->SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    EXPECT_EQ(Log().find("changed"), std::string::npos);
}

}  // namespace
}  // namespace gridtest
