// The controls' window objects: their calls reach the controls, and an
// owner-drawn list box measures and draws itself through reflection.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/mfc/CDateTimeCtrl.h"
#include "platform/mfc/CEdit.h"
#include "platform/mfc/CHotKeyCtrl.h"
#include "platform/mfc/CListBox.h"
#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/mfc/CSliderCtrl.h"
#include "platform/mfc/CSpinButtonCtrl.h"
#include "platform/win32/Input.h"

namespace {

// Draws each item as a band of its own colour (the item data).
class SwatchList : public CListBox {
public:
    // Callbacks in the order they came, so a test can check both which ones ran and when.
    std::vector<std::string> calls;
    // Runs while the list is still being created, so the object must already be tied to its window
    // by then. The 15 set here is what GetItemHeight later reports.
    void MeasureItem(LPMEASUREITEMSTRUCT mis) override {
        calls.push_back("measure");
        mis->itemHeight = 15;
    }
    // The item data is used as the colour itself. The selected state is only logged and does not
    // alter the fill, which lets the pixel check expect plain colours even for the selected item.
    void DrawItem(LPDRAWITEMSTRUCT dis) override {
        calls.push_back("draw " + std::to_string(dis->itemID) + ((dis->itemState & ODS_SELECTED) ? " selected" : ""));
        HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(dis->itemData));
        FillRect(dis->hDC, &dis->rcItem, brush);
        DeleteObject(brush);
    }
};

// Gives each test a visible parent window. The controls are locals of the test body, so their
// objects are destructed before TearDown destroys the parent.
class MfcControls : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(parent_.CreateEx(0, nullptr, "controls", WS_POPUP | WS_VISIBLE, 50, 50, 300, 200, nullptr, nullptr));
    }
    void TearDown() override { parent_.DestroyWindow(); }
    CWnd parent_;
};

TEST_F(MfcControls, CallsReachTheControls) {
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(5, 5, 150, 26), &parent_, 1));
    EXPECT_TRUE(edit.IsKindOf(RUNTIME_CLASS(CEdit)));
    edit.SetWindowText("hello world");
    // An end of -1 means the end of the text: "hello world" has 11 characters, so 6 to 11 selects
    // "world".
    edit.SetSel(6, -1);
    int start = 0, end = 0;
    edit.GetSel(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
    // TRUE makes the replacement undoable, which the CanUndo check depends on.
    edit.ReplaceSel("there", TRUE);
    EXPECT_TRUE(edit.CanUndo());
    CString text;
    edit.GetWindowText(text);
    EXPECT_STREQ(text, "hello there");
    edit.SetMargins(3, 5);
    // Both margins come back in one value, the left in the low word and the right in the high
    // word.
    EXPECT_EQ(edit.GetMargins(), MAKELONG(3, 5));
    edit.SetPasswordChar('#');
    EXPECT_EQ(edit.GetPasswordChar(), '#');

    CListBox list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_NOINTEGRALHEIGHT, CRect(5, 30, 150, 100), &parent_, 2));
    for (const char* item : {"one", "Two", "three"}) list.AddString(item);
    // The match ignores case but needs the whole string; starting from -1 searches from the first
    // item.
    EXPECT_EQ(list.FindStringExact(-1, "two"), 1);
    EXPECT_EQ(list.SetCurSel(2), 2);
    list.GetText(list.GetCurSel(), text);
    EXPECT_STREQ(text, "three");
    BOOL outside = FALSE;
    // One pixel past the height of item 0 lies in the second row, so the index is 1.
    EXPECT_EQ(list.ItemFromPoint(CPoint(10, list.GetItemHeight(0) + 1), outside), 1u);
    EXPECT_FALSE(outside);

    CSpinButtonCtrl spin;
    ASSERT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE | UDS_ARROWKEYS, CRect(160, 5, 176, 26), &parent_, 3));
    int lower = 0, upper = 0;
    spin.GetRange32(lower, upper);
    EXPECT_LT(lower, -1000000);  // a range never set is the whole int range
    spin.SetRange32(-5, 5);
    // The return value is the previous position, 0, while the 9 is clamped to the upper limit of
    // 5.
    EXPECT_EQ(spin.SetPos32(9), 0);
    EXPECT_EQ(spin.GetPos32(), 5);

    CSliderCtrl slider;
    ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_BOTH | TBS_NOTICKS, CRect(160, 30, 290, 60), &parent_, 4));
    slider.SetRange(10, 20, TRUE);
    // Out of range, so it is clamped to the maximum, 20.
    slider.SetPos(99);
    EXPECT_EQ(slider.GetPos(), 20);
    int min = 0, max = 0;
    slider.GetRange(min, max);
    EXPECT_EQ(min, 10);
    EXPECT_EQ(max, 20);

    CHotKeyCtrl hotkey;
    ASSERT_TRUE(hotkey.Create(WS_CHILD | WS_VISIBLE, CRect(160, 70, 290, 91), &parent_, 5));
    hotkey.SetHotKey(VK_F5, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    WORD vk = 0, modifiers = 0;
    hotkey.GetHotKey(vk, modifiers);
    EXPECT_EQ(vk, VK_F5);
    EXPECT_EQ(modifiers, HOTKEYF_CONTROL | HOTKEYF_SHIFT);
    EXPECT_STREQ(hotkey.GetHotKeyName(), "Ctrl + Shift + F5");
}

TEST_F(MfcControls, AnOwnerDrawnListMeasuresAndDrawsItself) {
    SwatchList list;
    ASSERT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_NOINTEGRALHEIGHT, CRect(5, 5, 105, 95),
                            &parent_, 9));
    // With a fixed item height the list asks once, at creation, before it holds an item.
    EXPECT_EQ(list.calls, (std::vector<std::string>{"measure"}));
    EXPECT_EQ(list.GetItemHeight(0), 15);
    const COLORREF colours[] = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
    // The colour travels in the pointer argument and is never a real address. This works only
    // because the list lacks LBS_HASSTRINGS and so stores the value instead of reading a string.
    for (COLORREF c : colours) list.AddString(reinterpret_cast<LPCSTR>(static_cast<uintptr_t>(c)));
    EXPECT_EQ(list.GetItemData(1), colours[1]) << "without LBS_HASSTRINGS the item is its data";
    list.SetCurSel(1);
    // Forgets draws caused by adding and selecting, so that only the explicit redraw is compared.
    list.calls.clear();
    list.RedrawWindow();
    EXPECT_EQ(list.calls, (std::vector<std::string>{"draw 0", "draw 1 selected", "draw 2"}));
    HDC dc = ::GetDC(list.m_hWnd);
    // Samples the middle of each 15-pixel band: item 1 covers y 15 to 29 and is read at 22.
    for (int i = 0; i < 3; i++) EXPECT_EQ(GetPixel(dc, 50, i * 15 + 7), colours[i]) << i;
    ::ReleaseDC(list.m_hWnd, dc);
}

// A picker that hears its own notifications, as an in-place editor does:
// each change with the text shown, and the calendar closing.
class InPlaceDate : public CDateTimeCtrl {
public:
    std::vector<std::string> heard;

protected:
    // Reads the window text inside the notification, so the logged string also shows that the text
    // was updated before the handler ran.
    void OnChange(NMHDR*, LRESULT* result) {
        CString text;
        GetWindowText(text);
        heard.push_back(std::string("change ") + static_cast<LPCSTR>(text));
        *result = 0;
    }
    // Moves the focus away while the calendar is closing; the picker must not take it back
    // afterwards.
    void OnCloseUp(NMHDR*, LRESULT* result) {
        heard.push_back("closeup");
        GetParent()->SetFocus();
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

// The notifications go to the parent, which reflects them to the picker; others continue to the
// CDateTimeCtrl map.
BEGIN_MESSAGE_MAP(InPlaceDate, CDateTimeCtrl)
    ON_NOTIFY_REFLECT(DTN_DATETIMECHANGE, OnChange)
    ON_NOTIFY_REFLECT(DTN_CLOSEUP, OnCloseUp)
END_MESSAGE_MAP()

void Pump() {
    // Empties the queue and returns without waiting when nothing is left.
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// The injected key goes to the window with the focus, so the caller sets the focus first. Pumping
// here means the key's effects are complete on return.
void Press(BYTE vk) {
    keybd_event(vk, 0, 0, 0);
    keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
    Pump();
}

TEST_F(MfcControls, ThePickerAndItsCalendar) {
    InPlaceDate picker;
    ASSERT_TRUE(picker.Create(WS_CHILD | WS_VISIBLE, CRect(5, 5, 150, 26), &parent_, 6));
    EXPECT_TRUE(picker.IsKindOf(RUNTIME_CLASS(CDateTimeCtrl)));
    SYSTEMTIME t{};
    t.wYear = 2024, t.wMonth = 2, t.wDay = 29, t.wHour = 13, t.wMinute = 45, t.wSecond = 30;
    ASSERT_TRUE(picker.SetTime(&t));
    EXPECT_FALSE(picker.SetTime(nullptr)) << "no empty date without DTS_SHOWNONE";
    ASSERT_TRUE(picker.SetFormat("dd/MM/yyy"));
    SYSTEMTIME got{};
    EXPECT_EQ(picker.GetTime(&got), static_cast<DWORD>(GDT_VALID));
    EXPECT_EQ(got.wDay, 29);
    // The format shows no time, yet the seconds set earlier are kept.
    EXPECT_EQ(got.wSecond, 30);
    // The calendar object exists only while the calendar is dropped down.
    EXPECT_EQ(picker.GetMonthCalCtrl(), nullptr);

    picker.SetFocus();
    // The day is the first field and the one that changes. 29 is the last day of February 2024, so
    // going up wraps to 1 and leaves the month alone.
    Press(VK_UP);
    EXPECT_EQ(picker.heard, (std::vector<std::string>{"change 01/02/2024"}));
    Press(VK_F4);
    CMonthCalCtrl* calendar = picker.GetMonthCalCtrl();
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(calendar->IsKindOf(RUNTIME_CLASS(CMonthCalCtrl)));
    EXPECT_EQ(CWnd::GetFocus(), calendar);
    SYSTEMTIME shown{};
    ASSERT_TRUE(calendar->GetCurSel(&shown));
    // The calendar opens on the picker's current date, the 1st, not on the 29th still held in t.
    EXPECT_EQ(shown.wDay, 1);
    // Escape posted to the calendar closes it; the editor then gives the focus away.
    calendar->PostMessage(WM_KEYDOWN, VK_ESCAPE, 0);
    Pump();
    EXPECT_EQ(picker.heard, (std::vector<std::string>{"change 01/02/2024", "closeup"}));
    EXPECT_EQ(picker.GetMonthCalCtrl(), nullptr);
    // The focus set by OnCloseUp has survived the closing of the calendar.
    EXPECT_EQ(::GetFocus(), parent_.m_hWnd);

    CMonthCalCtrl alone;
    ASSERT_TRUE(alone.Create(WS_CHILD | WS_VISIBLE, CRect(5, 30, 200, 190), &parent_, 7));
    CRect need;
    ASSERT_TRUE(alone.GetMinReqRect(&need));
    EXPECT_GT(need.Width(), 100);
    EXPECT_GT(need.Height(), 100);
    ASSERT_TRUE(alone.SetCurSel(&t));
    ASSERT_TRUE(alone.GetCurSel(&shown));
    EXPECT_EQ(shown.wDay, 29);
    // A month calendar handles dates only: t holds 13:45:30, but the hour comes back as 0.
    EXPECT_EQ(shown.wHour, 0);
}

}  // namespace
