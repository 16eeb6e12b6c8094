// The edit cycle with the single-line editor, and the messages between
// editors and the list window.
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceEdit.h"

namespace gridtest {
namespace {

class EditTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        FillSample(*ctrl, values);
        for (int id : {10, 11, 13, 16})
            ctrl->FindItem(id).GetItem()->SetFeel(ctrl->GetFeel("edit"));
        list->SetFocus();
        Pump();
    }
    CWnd* Editor() const { return ctrl->GetFeel("edit")->GetInPlaceWnd(); }
    std::string EditorText() const {
        CString text;
        Editor()->GetWindowText(text);
        return text.str();
    }
    SampleValues values;
};

TEST_F(EditTest, TypingAndReturnReportOnceWithTheNewValue) {
    Click(RowPoint(2, 250));  // Width
    ASSERT_NE(Editor(), nullptr);
    EXPECT_TRUE(Editor()->IsWindowVisible());
    EXPECT_EQ(::GetFocus(), Editor()->GetSafeHwnd());  // the click passed through to the new editor
    EXPECT_EQ(EditorText(), "120");
    ctrl->log.clear();
    Key('A', false, true);  // select all inside the editor
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Type("250");
    EXPECT_EQ(values.width, 120);  // nothing is committed while typing
    Key(VK_RETURN);
    EXPECT_EQ(values.width, 250);
    EXPECT_EQ(Log(), "begin Width; changed Width=250");
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_TRUE(Editor()->IsWindowVisible());  // focus back in the list keeps the editor
    EXPECT_EQ(EditorText(), "250");
}

TEST_F(EditTest, EscapeRestoresTheOldText) {
    ctrl->SelectItem(ctrl->FindItem(11));
    ctrl->log.clear();
    Type("999");  // typed in the list: the editor takes the focus with the first key
    EXPECT_EQ(::GetFocus(), Editor()->GetSafeHwnd());
    EXPECT_EQ(EditorText(), "999");
    Key(VK_ESCAPE);
    EXPECT_EQ(EditorText(), "120");
    EXPECT_EQ(values.width, 120);
    EXPECT_EQ(Log(), "begin Width");
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
}

TEST_F(EditTest, UnchangedAndNormalisedTexts) {
    ctrl->SelectItem(ctrl->FindItem(11));
    Editor()->SetFocus();
    ctrl->log.clear();
    Key(VK_RETURN);  // unchanged: no report
    EXPECT_EQ(Log(), "");
    Editor()->SetFocus();
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Type("007");
    Key(VK_RETURN);
    EXPECT_EQ(values.width, 7);
    EXPECT_EQ(EditorText(), "7");
    EXPECT_EQ(Log(), "begin Width; changed Width=7");
    ctrl->log.clear();
    Editor()->SetFocus();
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Type("x");  // not a number: the value keeps 7 and shows it
    Key(VK_RETURN);
    EXPECT_EQ(values.width, 7);
    EXPECT_EQ(EditorText(), "7");
    EXPECT_EQ(Log(), "begin Width");
}

TEST_F(EditTest, OneEditorWindowMovesBetweenRows) {
    ctrl->SelectItem(ctrl->FindItem(10));
    CWnd* first = Editor();
    CRect a;
    first->GetWindowRect(&a);
    EXPECT_EQ(EditorText(), "Home");
    ctrl->SelectItem(ctrl->FindItem(13));
    EXPECT_EQ(Editor(), first);
    CRect b;
    first->GetWindowRect(&b);
    EXPECT_EQ(b.top - a.top, 3 * RowHeight());
    EXPECT_EQ(EditorText(), values.link.str());
    // A row without a feel, and a disabled row, show no editor.
    ctrl->SelectItem(ctrl->FindItem(12));
    EXPECT_FALSE(first->IsWindowVisible());
    ctrl->FindItem(14).GetItem()->SetFeel(ctrl->GetFeel("edit"));
    ctrl->SelectItem(ctrl->FindItem(14));
    EXPECT_FALSE(first->IsWindowVisible());
}

TEST_F(EditTest, EditorPictureLinesUpWithThePaintedText) {
    ctrl->SelectItem(ctrl->FindItem(10));
    Editor()->SetFocus();
    Pump();
    Picture("grid-editing");
    CRect editor;
    Editor()->GetWindowRect(&editor);
    list->ScreenToClient(&editor);
    // The editor covers the value column of its row, leaving the grid line free.
    EXPECT_EQ(editor.left, 16 + 150 + 2);
    EXPECT_EQ(editor.right, kWidth);
    EXPECT_LE(editor.bottom, 2 * RowHeight() - 1);
    EXPECT_EQ(Pixel(250, 2 * RowHeight() - 1), 0xC0C0C0u);
    // Its text starts where the row's painted value text starts.
    auto firstDark = [&](int top) {
        for (int x = 16 + 150 + 2; x < kWidth; ++x)
            for (int y = top + 1; y < top + RowHeight() - 1; ++y)
                if (GetRValue(Pixel(x, y)) < 100)
                    return x;
        return -1;
    };
    const int editing = firstDark(RowHeight());
    const int painted = firstDark(2 * RowHeight());  // Width, painted by the row
    ASSERT_GT(editing, 0);
    EXPECT_NEAR(editing, painted, 1);
}

TEST_F(EditTest, FocusOffersAndClipboardCommands) {
    ctrl->SelectItem(ctrl->FindItem(10));
    EXPECT_EQ(Editor()->SendMessage(WM_GWC_WANTFOCUS, VK_SHIFT, 1), -1);
    EXPECT_EQ(Editor()->SendMessage(WM_GWC_WANTFOCUS, 'A', 1), 0);
    Key(VK_SHIFT);  // refused: the list keeps the focus
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    // Ctrl+C in the list copies from the editor.
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Key('C', false, true);
    ASSERT_TRUE(::OpenClipboard(nullptr));
    HANDLE data = ::GetClipboardData(CF_TEXT);
    ASSERT_NE(data, nullptr);
    EXPECT_STREQ(static_cast<const char*>(::GlobalLock(data)), "Home");
    ::GlobalUnlock(data);
    ::CloseClipboard();
}

TEST_F(EditTest, ProgramChangesReloadTheShownEditor) {
    ctrl->SelectItem(ctrl->FindItem(10));
    values.width = 77;
    ctrl->UpdateItem(ctrl->FindItem(11));  // another row than the edited one
    values.caption = "Start";
    ctrl->FindItem(10).GetItem()->GetValue()->NotifyChanged();
    EXPECT_EQ(EditorText(), "Start");
}

TEST_F(EditTest, DeletingAllRowsCommitsFirst) {
    ctrl->SelectItem(ctrl->FindItem(11));
    Editor()->SetFocus();
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Type("42");
    ctrl->log.clear();
    ctrl->DeleteAllItems();
    EXPECT_EQ(values.width, 42);
    EXPECT_EQ(Log(), "changed Width=42");
    EXPECT_FALSE(Editor()->IsWindowVisible());
    Key(VK_DOWN);
    Pump();
    EXPECT_EQ(Selected(), "(end)");
}

TEST_F(EditTest, PostedChangesCarryTheirOwnRow) {
    ctrl->SelectItem(ctrl->FindItem(10));
    GWCDeepIterator caption = ctrl->FindItem(10);
    ASSERT_TRUE(gwc::PostPropertyChanged(list->GetSafeHwnd(), caption));
    ctrl->SelectItem(ctrl->FindItem(11));  // the editor is re-bound before the post arrives
    ctrl->log.clear();
    Pump();
    EXPECT_EQ(Log(), "changed Caption=Home");
    // A sent change still carries a pointer to the row.
    GWCDeepIterator width = ctrl->FindItem(11);
    ctrl->log.clear();
    list->SendMessage(WM_PROPERTY_CHANGED, reinterpret_cast<WPARAM>(&width), 0);
    EXPECT_EQ(Log(), "changed Width=120");
}

TEST_F(EditTest, GainFocusTakesOnlyALiveWindowInsideTheList) {
    CWnd stranger;
    ASSERT_TRUE(stranger.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    const HWND gone = stranger.GetSafeHwnd();
    gwc::PostGainFocus(list->GetSafeHwnd(), gone);
    stranger.DestroyWindow();
    Pump();
    EXPECT_EQ(list->GetInPlaceWnd(), nullptr);
    ctrl->SelectItem(ctrl->FindItem(10));
    Editor()->ShowWindow(SW_HIDE);
    list->HideInPlaceWnd();
    gwc::PostGainFocus(list->GetSafeHwnd(), Editor()->GetSafeHwnd());
    Pump();
    EXPECT_EQ(list->GetInPlaceWnd(), Editor());
    EXPECT_TRUE(Editor()->IsWindowVisible());
}

TEST(QueuedChars, OnlyTheCharacterOfThatKeyForThatWindowGoes) {
    CWnd a, b;
    ASSERT_TRUE(a.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    ASSERT_TRUE(b.CreateEx(0, AfxRegisterWndClass(0), "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    a.PostMessage(WM_GWCINPLACE_GAINFOCUS, 0, 0);
    b.PostMessage(WM_CHAR, VK_RETURN, 0);
    a.PostMessage(WM_CHAR, 'x', 0);
    EXPECT_FALSE(gwc::DropQueuedChar(a.GetSafeHwnd(), VK_RETURN));  // the next char of a is 'x'
    EXPECT_TRUE(gwc::DropQueuedChar(b.GetSafeHwnd(), VK_RETURN));
    std::vector<std::pair<HWND, UINT>> left;
    MSG msg;
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        if (msg.hwnd == a.GetSafeHwnd() || msg.hwnd == b.GetSafeHwnd())
            left.emplace_back(msg.hwnd, msg.message);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].second, WM_GWCINPLACE_GAINFOCUS);
    EXPECT_EQ(left[1].second, static_cast<UINT>(WM_CHAR));
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

TEST_F(EditTest, ANewFontReopensTheEditorAtTheNewRowHeight) {
    ctrl->SelectItem(ctrl->FindItem(11));
    const int before = RowHeight();
    LOGFONTA big{};
    ctrl->GetFont()->GetLogFont(&big);
    big.lfHeight = -24;
    list->SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(::CreateFontIndirect(&big)), TRUE);
    EXPECT_GT(RowHeight(), before);
    ASSERT_TRUE(Editor()->IsWindowVisible());
    CRect editor;
    Editor()->GetWindowRect(&editor);
    list->ScreenToClient(&editor);
    EXPECT_GE(editor.top, 2 * RowHeight());
    EXPECT_LT(editor.bottom, 3 * RowHeight());
    EXPECT_EQ(EditorText(), "120");
    Pump();
    Picture("grid-big-font");
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

TEST_F(EditTest, TabMovesIntoTheEditorAndBackCommitting) {
    ctrl->SelectItem(ctrl->FindItem(11));
    list->SetFocus();
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), Editor()->GetSafeHwnd());
    Editor()->SendMessage(EM_SETSEL, 0, -1);
    Type("5");
    ctrl->log.clear();
    Key(VK_TAB);  // out of the editor: the list takes the focus, the editor commits
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_EQ(values.width, 5);
    EXPECT_EQ(Log(), "changed Width=5");
}

TEST_F(EditTest, DoubleClickOnANameHandsReturnToTheEditor) {
    Click(RowPoint(2, 60), true);  // the name column of Width
    EXPECT_EQ(Selected(), "Width");
    EXPECT_EQ(::GetFocus(), Editor()->GetSafeHwnd());
    EXPECT_EQ(EditorText(), "120");  // the Return reached the editor, not its text
}

}  // namespace
}  // namespace gridtest
