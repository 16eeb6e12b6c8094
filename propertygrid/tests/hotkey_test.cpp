// The hot-key and date-time editors: keys recorded and stored on leaving,
// the change posted once with its own row, the calendar that does not end
// editing, and the two forms of the picker.
#include "propertygrid/tests/GridFixture.h"

#include "platform/mfc/CMonthCalCtrl.h"
#include "platform/win32/controls/Locale.h"
#include "propertygrid/Factories.h"
#include "propertygrid/Feels.h"
#include "propertygrid/GWCMessages.h"
#include "propertygrid/InPlaceHotKey.h"

namespace gridtest {
namespace {

class HotKeyTest : public GridFixture {
protected:
    void SetUp() override {
        GridFixture::SetUp();
        GWCDeepIterator menu = ctrl->AddCategory(1, "Menu");
        key = ctrl->AddProperty(&menu, 10, "Key", GWCType_HotKey, &keyValue, "");
        key.GetItem()->SetFeel(ctrl->GetFeel("hotkey"));
        other = ctrl->AddProperty(&menu, 11, "Other", GWCType_HotKey, &otherValue, "");
        other.GetItem()->SetFeel(ctrl->GetFeel("hotkey"));
        SYSTEMTIME day{};
        day.wYear = 2026;
        day.wMonth = 12;
        day.wDay = 17;
        day.wHour = 9;
        day.wMinute = 30;
        SystemTimeToVariantTime(&day, &dateValue.date);
        timeValue = dateValue;
        date = ctrl->AddProperty(&menu, 12, "Date", GWCType_Date, &dateValue, "");
        date.GetItem()->SetFeel(ctrl->GetFeel("datetime"));
        time = ctrl->AddProperty(&menu, 13, "Time", GWCType_Time, &timeValue, "");
        time.GetItem()->SetFeel(ctrl->GetFeel("datetime"));
        list->SetFocus();
        Pump();
    }
    CWnd* Editor(const char* feel) const { return ctrl->GetFeel(feel)->GetInPlaceWnd(); }
    std::string Text(CWnd* wnd) const {
        CString text;
        wnd->GetWindowText(text);
        return text.str();
    }

    DWORD keyValue = 0, otherValue = 0;
    GWCDateTime dateValue, timeValue;
    GWCDeepIterator key, other, date, time;
};

TEST_F(HotKeyTest, ControlShiftF5IsStoredOnLeavingAndPostedOnce) {
    ctrl->SelectItem(key);
    CWnd* editor = Editor("hotkey");
    editor->SetFocus();
    ctrl->log.clear();
    Key(VK_F5, true, true);
    EXPECT_EQ(keyValue, 0u);  // nothing stored while the editor has the focus
    EXPECT_EQ(Log(), "begin Key");  // once, however many keys go up
    Click(RowPoint(2, 250));  // another row with the same editor
    EXPECT_EQ(keyValue, static_cast<DWORD>(VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 16)));
    // The posted change names the row edited, not the row the editor serves now.
    // Posted: it comes after the selection moved, and still names the row edited.
    EXPECT_EQ(Log(), "begin Key; selected Other; changed Key=" +
                         ctrl->FindItem(10).GetItem()->GetValue()->GetText().str());
    EXPECT_EQ(Selected(), "Other");
    EXPECT_EQ(static_cast<GWCInPlaceHotKey*>(editor)->GetRow(), GWCDeepIterator(other));
}

TEST_F(HotKeyTest, ModifiersAloneAreNoEditAndTabIsNeverRecorded) {
    keyValue = VK_F2 | (HOTKEYF_CONTROL << 16);
    ctrl->SelectItem(key);
    CWnd* editor = Editor("hotkey");
    EXPECT_EQ(LOBYTE(editor->SendMessage(HKM_GETHOTKEY)), VK_F2);
    EXPECT_EQ(HIBYTE(editor->SendMessage(HKM_GETHOTKEY)), HOTKEYF_CONTROL);
    editor->SetFocus();
    ctrl->log.clear();
    editor->SendMessage(WM_KEYUP, VK_F2, 0);  // the stored key as the control holds it: no edit
    EXPECT_EQ(Log(), "");
    Key(VK_TAB);
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_EQ(keyValue, static_cast<DWORD>(VK_F2 | (HOTKEYF_CONTROL << 16)));
    EXPECT_EQ(Log(), "");
    EXPECT_EQ(GWCInPlaceHotKey::StoredForm(static_cast<DWORD>(VK_F5 | ((HOTKEYF_SHIFT | HOTKEYF_ALT) << 8))),
              static_cast<DWORD>(VK_F5 | ((HOTKEYF_SHIFT | HOTKEYF_ALT) << 16)));
}

TEST_F(HotKeyTest, DatePickerDropsACalendarThatDoesNotEndEditing) {
    ctrl->SelectItem(date);
    auto* editor = static_cast<CDateTimeCtrl*>(Editor("datetime"));
    EXPECT_FALSE(editor->GetStyle() & DTS_UPDOWN);
    EXPECT_EQ(Text(editor), date.GetItem()->GetValue()->GetText().str());
    editor->SetFocus();
    ctrl->log.clear();
    Key(VK_F4);
    CMonthCalCtrl* calendar = editor->GetMonthCalCtrl();
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(::GetFocus(), calendar->GetSafeHwnd());
    EXPECT_TRUE(editor->IsWindowVisible());  // still editing
    EXPECT_EQ(Log(), "");
    Key(VK_RIGHT);  // the next day
    Key(VK_RETURN);  // chosen: the calendar closes, the focus returns to the list
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    SYSTEMTIME stored{};
    VariantTimeToSystemTime(dateValue.date, &stored);
    EXPECT_EQ(stored.wDay, 18);
    EXPECT_EQ(Log(), "begin Date; changed Date=" + date.GetItem()->GetValue()->GetText().str());
}

TEST_F(HotKeyTest, TimeRowsGetTheUpDownFormAndLeavingUnchangedPostsNothing) {
    ctrl->SelectItem(time);
    CWnd* first = Editor("datetime");
    EXPECT_TRUE(first->GetStyle() & DTS_UPDOWN);
    EXPECT_EQ(Text(first), time.GetItem()->GetValue()->GetText().str());
    first->SetFocus();
    ctrl->log.clear();
    Key(VK_ESCAPE);  // leaves without restoring anything; nothing changed
    EXPECT_EQ(::GetFocus(), list->GetSafeHwnd());
    EXPECT_EQ(Log(), "");
    // Another date row: the same editor object, a new window of the date form.
    ctrl->SelectItem(date);
    EXPECT_EQ(Editor("datetime"), first);
    EXPECT_FALSE(first->GetStyle() & DTS_UPDOWN);
    // A change then a click on another row: the posted change names the time row.
    ctrl->SelectItem(time);
    first->SetFocus();
    ctrl->log.clear();
    Key(VK_UP);  // the hour field steps up
    Click(RowPoint(3, 250));  // the date row: the editor is made anew for it
    EXPECT_EQ(Log(), "begin Time; selected Date; changed Time=" + time.GetItem()->GetValue()->GetText().str());
    EXPECT_NE(dateValue.date, timeValue.date);
}

}  // namespace
}  // namespace gridtest
