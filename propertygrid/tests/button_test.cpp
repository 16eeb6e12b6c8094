// The button editors: the press protocol with the owner's hook, the text
// part, the inner edit of "editbutton", rows deleted inside the hook, and the
// font button with the font dialog answered by script.
#include "propertygrid/tests/GridFixture.h"

#include <cstring>

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "propertygrid/Factories.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceButton.h"

namespace gridtest {
namespace {

class ButtonTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        link = ctrl->AddProperty(&menu, 10, "Link", GWCType_CString, &linkText, "");
        link.GetItem()->SetFeel(ctrl->GetFeel("button"));
        colour = ctrl->AddProperty(&menu, 11, "Colour", GWCType_CString, &colourText, "");
        colour.GetItem()->SetFeel(ctrl->GetFeel("editbutton"));
        popup = ctrl->AddProperty(&menu, 12, "Style", GWCType_CString, &styleText, "");
        popup.GetItem()->SetFeel(ctrl->GetFeel("popup"));
        font = ctrl->AddProperty(&menu, 13, "Font", GWCType_Font, &fontObject, "");
        font.GetItem()->SetFeel(ctrl->GetFeel("fontbutton"));
        list->SetFocus();
        Pump();
    }
    void TearDown() override {
        ctrl->buttonHook = nullptr;
        GridFixture::TearDown();
    }
    GWCInPlaceButton* Editor(const char* feel) const {
        return static_cast<GWCInPlaceButton*>(ctrl->GetFeel(feel)->GetInPlaceWnd());
    }
    CPoint ButtonPoint(GWCInPlaceButton* editor) const {
        CPoint p = editor->GetButtonRect().CenterPoint();
        editor->ClientToScreen(&p);
        return p;
    }

    CString linkText = "index.html", colourText = "FF0000", styleText = "Plain";
    CFont fontObject;
    GWCDeepIterator link, colour, popup, font;
};

TEST_F(ButtonTest, AHookAnsweringZeroSendsNothingAndNonZeroBeginThenChanged) {
    ctrl->SelectItem(link);
    GWCInPlaceButton* editor = Editor("button");
    int calls = 0;
    ctrl->buttonHook = [&](GWCDeepIterator row) {
        ++calls;
        EXPECT_EQ(row.GetItem()->GetInPlaceWnd(), editor);  // held while the hook runs
        return false;
    };
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(Log(), "button Link");
    EXPECT_EQ(link.GetItem()->GetInPlaceWnd(), nullptr);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    ctrl->buttonHook = [&](GWCDeepIterator row) {
        row.GetItem()->GetValue()->SetValueText("other.html");
        return true;
    };
    ctrl->log.clear();
    editor->SetFocus();
    Key(VK_RETURN);  // Return presses too
    EXPECT_EQ(Log(), "button Link; begin Link; changed Link=other.html");
    EXPECT_EQ(linkText, "other.html");
}

TEST_F(ButtonTest, TheTextPartReportsABackgroundClickAndADragOffPressesNothing) {
    ctrl->SelectItem(link);
    GWCInPlaceButton* editor = Editor("button");
    CPoint text(10, 5);
    editor->ClientToScreen(&text);
    ctrl->log.clear();
    ClickScreen(text);
    EXPECT_EQ(Log(), "background Link");
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor), true, false);
    EXPECT_TRUE(editor->IsPressed());
    ClickScreen(text, false, true);  // released away from the button
    EXPECT_FALSE(editor->IsPressed());
    EXPECT_EQ(Log(), "");
}

TEST_F(ButtonTest, ButtonPartWidths) {
    ctrl->SelectItem(link);
    GWCInPlaceButton* editor = Editor("button");
    CClientDC dc(editor);
    const auto old = ::SelectObject(dc.GetSafeHdc(), reinterpret_cast<HFONT>(editor->SendMessage(WM_GETFONT)));
    const int caption = dc.GetTextExtent("...").cx;
    ::SelectObject(dc.GetSafeHdc(), old);
    EXPECT_EQ(editor->GetButtonRect().Width(), caption + 8);
    ctrl->SelectItem(popup);
    EXPECT_EQ(Editor("popup")->GetButtonRect().Width(), 16);
    // A click on the button part of the editor's own row stops there; on its text passes through.
    const CPoint inButton = Editor("popup")->GetButtonRect().CenterPoint();
    EXPECT_NE(Editor("popup")->SendMessage(WM_GWCINPLACE_FORBIDCLICKTHROUGH, MAKEWPARAM(inButton.x, inButton.y), 0), 0);
    EXPECT_EQ(Editor("popup")->SendMessage(WM_GWCINPLACE_FORBIDCLICKTHROUGH, MAKEWPARAM(3, 3), 0), 0);
}

TEST_F(ButtonTest, EditButtonTypesAndTabsBetweenItsParts) {
    ctrl->SelectItem(colour);
    GWCInPlaceButton* editor = Editor("editbutton");
    GWCInPlaceEdit* edit = editor->GetInnerEdit();
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->IsWindowVisible());
    CRect inner;
    edit->GetWindowRect(&inner);
    editor->ScreenToClient(&inner);
    EXPECT_LE(inner.right, editor->GetButtonRect().left);
    ctrl->log.clear();
    Type("00FF00");
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    Key(VK_TAB);  // from the text onto the button part, which commits
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());
    EXPECT_EQ(colourText, "00FF00");
    EXPECT_EQ(Log(), "begin Colour; changed Colour=00FF00");
    Key(VK_TAB, true);  // Shift+Tab back into the text
    EXPECT_EQ(::GetFocus(), edit->GetSafeHwnd());
    Key(VK_TAB);
    Key(VK_TAB);  // from the button part on: the list window
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    // Narrower than the edit's margins: the inner edit hides.
    editor->MoveWindow(0, 0, editor->GetButtonRect().Width() + 3, 16);
    EXPECT_FALSE(edit->IsWindowVisible());
}

TEST_F(ButtonTest, RowsDeletedInsideTheHookAreNeverTouched) {
    ctrl->SelectItem(colour);
    GWCInPlaceButton* editor = Editor("editbutton");
    ctrl->buttonHook = [&](GWCDeepIterator) {
        ctrl->DeleteAllItems();
        return true;
    };
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor));
    EXPECT_EQ(Log(), "button Colour");  // no begin, no change for a row that is gone
    EXPECT_TRUE(editor->GetRow().IsEnd());
    EXPECT_FALSE(editor->IsWindowVisible());
    // The grid carries on: new rows, the same editor.
    GWCDeepIterator menu = ctrl->AddCategory(2, "Again");
    GWCDeepIterator row = ctrl->AddProperty(&menu, 20, "Again", GWCType_CString, &linkText, "");
    row.GetItem()->SetFeel(ctrl->GetFeel("editbutton"));
    ctrl->SelectItem(row);
    ctrl->buttonHook = [](GWCDeepIterator) { return true; };
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor));
    EXPECT_EQ(Log(), "button Again; begin Again; changed Again=" + linkText.str());
}

TEST_F(ButtonTest, FontButtonTakesTheDialogsFontAndColourAndCancelChangesNothing) {
    LOGFONTA start{};
    start.lfHeight = -13;
    std::strcpy(start.lfFaceName, "DejaVu Sans");
    fontObject.CreateFontIndirect(&start);
    auto* value = static_cast<GWCFontPropertyValue*>(font.GetItem()->GetValue());
    value->SetColor(RGB(0, 0, 255));
    platform::win32::ScriptedAnswerer answers;
    platform::win32::ScopedAnswerer scope(answers);
    LOGFONTA chosen{};
    chosen.lfHeight = -16;
    chosen.lfWeight = 700;
    std::strcpy(chosen.lfFaceName, "DejaVu Serif");
    answers.AnswerFont(chosen, RGB(255, 0, 0));
    ctrl->SelectItem(font);
    GWCInPlaceButton* editor = Editor("fontbutton");
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor));
    ASSERT_EQ(answers.FontDialogs().size(), 1u);
    EXPECT_STREQ(answers.FontDialogs()[0].initial.lfFaceName, "DejaVu Sans");
    EXPECT_EQ(answers.FontDialogs()[0].color, RGB(0, 0, 255));
    EXPECT_EQ(answers.FontDialogs()[0].flags & (CF_SCREENFONTS | CF_EFFECTS),
              static_cast<DWORD>(CF_SCREENFONTS | CF_EFFECTS));
    LOGFONTA now{};
    fontObject.GetLogFont(&now);
    EXPECT_STREQ(now.lfFaceName, "DejaVu Serif");
    EXPECT_EQ(now.lfHeight, -16);
    EXPECT_EQ(value->GetColor(), RGB(255, 0, 0));
    EXPECT_EQ(Log(), "begin Font; changed Font=DejaVu Serif (12 pts)");
    EXPECT_EQ(font.GetItem()->GetInPlaceWnd(), nullptr);
    answers.CancelDialog();
    ctrl->log.clear();
    ClickScreen(ButtonPoint(editor));
    EXPECT_EQ(answers.FontDialogs().size(), 2u);
    EXPECT_EQ(Log(), "");
    fontObject.GetLogFont(&now);
    EXPECT_STREQ(now.lfFaceName, "DejaVu Serif");
}

}  // namespace
}  // namespace gridtest
