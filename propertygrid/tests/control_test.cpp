// The control window's toolbar tracking and cursors, the text margin, and the
// click-through to a freshly shown editor.
#include "propertygrid/tests/GridFixture.h"
#include "propertygrid/tests/SampleGrid.h"

#include "platform/win32/Cursor.h"
#include "platform/win32/Module.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/gdi/SysColor.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"

namespace gridtest {
namespace {

class ControlTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        FillSample(*ctrl, values);
    }
    void MoveTo(int x, int y) {
        ::SetCursorPos(x, y);
        ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
        Pump();
    }
    SampleValues values;
};

TEST_F(ControlTest, ToolbarButtonsTrackTheMouse) {
    ctrl->ShowToolbar(true);
    MoveTo(40, 12);  // over the sorted button
    Picture("toolbar-hot");
    EXPECT_EQ(Pixel(29, 2), RGB(255, 255, 255));  // raised while hot
    EXPECT_EQ(Pixel(51, 23), ::GetSysColor(COLOR_BTNSHADOW));
    MoveTo(200, 150);  // into the list: the control hears WM_MOUSELEAVE
    Picture("toolbar-left");
    EXPECT_EQ(Pixel(29, 2), ::GetSysColor(COLOR_3DFACE));
    EXPECT_EQ(Pixel(51, 23), ::GetSysColor(COLOR_3DFACE));
}

TEST_F(ControlTest, CursorsOverTheDividerAndTheSplitter) {
    ctrl->ShowDescription(true);
    const HCURSOR arrow = ::LoadCursorA(nullptr, IDC_ARROW);
    MoveTo(16 + 150 + 1, RowHeight() / 2);
    const HCURSOR divider = ::GetCursor();
    EXPECT_NE(divider, nullptr);
    EXPECT_NE(divider, arrow);
    MoveTo(250, RowHeight() / 2);
    EXPECT_EQ(::GetCursor(), arrow);
    MoveTo(100, kHeight - 40 + 3);
    const HCURSOR splitter = ::GetCursor();
    EXPECT_NE(splitter, nullptr);
    EXPECT_NE(splitter, arrow);
    EXPECT_NE(splitter, divider);
    MoveTo(16 + 150 + 2, RowHeight() * 3 / 2);
    EXPECT_EQ(::GetCursor(), divider);  // one cursor object, not one per move
}

TEST_F(ControlTest, TextMarginIsTheEditMarginPlusTwo) {
    HWND edit = ::CreateWindowExA(0, WC_EDITA, "", WS_CHILD, 0, 0, 50, 20, frame->GetSafeHwnd(), nullptr, nullptr,
                                  nullptr);
    ::SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(ctrl->GetFont()->GetSafeHandle()), FALSE);
    ::SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, EC_USEFONTINFO);
    const int left = LOWORD(::SendMessage(edit, EM_GETMARGINS, 0, 0));
    ::DestroyWindow(edit);
    EXPECT_EQ(GWCGetTextMargin(), left + 2);
    // The password feel's editor is a password edit.
    GWCDeepIterator caption = ctrl->FindItem(10);
    caption.GetItem()->SetFeel(ctrl->GetFeel("editpwd"));
    ctrl->SelectItem(caption);
    CWnd* editor = ctrl->GetFeel("editpwd")->GetInPlaceWnd();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->GetStyle() & ES_PASSWORD);
    EXPECT_EQ(editor->GetDlgCtrlID(), 6);
}

// An editor that forbids click-through and counts the clicks it gets.
class ForbiddingEditor : public CWnd {
public:
    int clicks = 0;
    LRESULT answer = 1;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_GWCINPLACE_FORBIDCLICKTHROUGH)
            return answer;
        if (message == WM_LBUTTONDOWN)
            ++clicks;
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ForbiddingFeel : public GWCPropertyFeel {
public:
    using GWCPropertyFeel::GWCPropertyFeel;
    ForbiddingEditor* editor = nullptr;
    CWnd* CreateInPlaceWnd(int left, int top, int right, int bottom, GWCDeepIterator* row) override {
        if (!inPlaceWnd_) {
            editor = new ForbiddingEditor;
            inPlaceWnd_ = editor;
            editor->Create(nullptr, "", WS_CHILD, CRect(0, 0, 0, 0), list_, id_);
        }
        MoveInPlaceWnd(left, top, right, bottom, row);
        editor->ShowWindow(SW_SHOW);
        return editor;
    }
};

TEST_F(ControlTest, ClickThroughUnlessTheEditorForbidsIt) {
    auto* feel = new ForbiddingFeel(ctrl.get());
    ctrl->RegisterFeel("forbidding", feel);
    ctrl->FindItem(11).GetItem()->SetFeel(feel);
    ctrl->FindItem(13).GetItem()->SetFeel(feel);
    Click(RowPoint(2, 250));
    ASSERT_NE(feel->editor, nullptr);
    EXPECT_EQ(feel->editor->clicks, 0);
    feel->editor->answer = 0;
    Click(RowPoint(4, 250));
    EXPECT_EQ(feel->editor->clicks, 1);
    EXPECT_EQ(Selected(), "Link");
}

}  // namespace
}  // namespace gridtest

namespace gridtest {
namespace {

TEST_F(ControlTest, CheckBoxRowsPicture) {
    bool width = true, colour = false, size = true;
    ctrl->FindItem(11).GetItem()->SetCheckBox(&width);
    ctrl->FindItem(12).GetItem()->SetCheckBox(&colour);
    list->SetItemEnabled(ctrl->FindItem(12), false);
    ctrl->FindItem(16).GetItem()->SetCheckBox(&size);
    list->SetItemEnabled(ctrl->FindItem(15), false);  // Font: Size's box is drawn inactive
    Pump();
    Picture("grid-checkboxes");
    auto box = [&](int id) {
        GWCDeepIterator row = ctrl->FindItem(id);
        return row.GetItem()->GetCheckBoxRect(list->GetItemRect(row), row);
    };
    const CRect checked = box(11), unchecked = box(12), inactive = box(16);
    EXPECT_EQ(checked.Width(), RowHeight() - 4);
    EXPECT_LT(Darkest(CRect(checked.left + 3, checked.top + 3, checked.right - 3, checked.bottom - 3)), 80);
    EXPECT_EQ(Darkest(CRect(unchecked.left + 3, unchecked.top + 3, unchecked.right - 3, unchecked.bottom - 3)), 255);
    EXPECT_EQ(Pixel(inactive.CenterPoint().x, inactive.top + 2), ::GetSysColor(COLOR_3DFACE));
    // The name starts after the box and a text margin.
    EXPECT_EQ(Darkest(CRect(checked.right + 1, checked.top, checked.right + GWCGetTextMargin(), checked.bottom)), 255);
    // The disabled row's name is grey, its box still shows its state.
    EXPECT_GE(Darkest(CRect(unchecked.right + 2, unchecked.top, 166, unchecked.bottom)), 100);
}

class KeyTakingCtrl : public RecordingCtrl {
public:
    bool HandlesKey(UINT key) override { return key == 'K'; }
};

TEST(HandlesKey, TheControlTakesTheKeysItClaims) {
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "Keys", WS_POPUP | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                               nullptr));
    KeyTakingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 300, 200), &frame, 1));
    SampleValues v;
    FillSample(ctrl, v);
    ctrl.FindItem(10).GetItem()->SetFeel(ctrl.GetFeel("edit"));
    ::SetForegroundWindow(frame.GetSafeHwnd());
    ctrl.GetListWnd()->SetFocus();
    ctrl.SelectItem(ctrl.FindItem(10));
    CWnd* editor = ctrl.GetFeel("edit")->GetInPlaceWnd();
    ::keybd_event('K', 0, 0, 0);
    ::keybd_event('K', 0, KEYEVENTF_KEYUP, 0);
    Pump();
    EXPECT_EQ(::GetFocus(), ctrl.GetListWnd()->GetSafeHwnd());  // claimed: the editor stays out
    ::keybd_event('J', 0, 0, 0);
    ::keybd_event('J', 0, KEYEVENTF_KEYUP, 0);
    Pump();
    EXPECT_EQ(::GetFocus(), editor->GetSafeHwnd());  // any other key starts editing
    CString text;
    editor->GetWindowText(text);
    EXPECT_EQ(text, "j");
}

}  // namespace
}  // namespace gridtest
