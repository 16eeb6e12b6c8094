// Key names and scan codes, and the hot-key control that shows combinations
// by them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/HotKey.h"
#include "platform/win32/controls/KeyNames.h"

using namespace ctltest;
using platform::win32::controls::HotKeyText;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

// Builds the value a key message carries in its lParam: the scan code from bit 16 and the extended
// flag in bit 24, so 0x53 extended becomes 0x01530000. The size counts the terminator and may not
// exceed the 64 bytes of the buffer. Each call also checks that the returned length matches the
// text, for cut and empty names too.
std::string KeyName(UINT scan, bool extended, int size = 64) {
    char name[64] = {};
    const int length = GetKeyNameTextA(static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u)), name, size);
    EXPECT_EQ(length, static_cast<int>(std::string(name).size()));
    return name;
}

// Gives one part more than there are separators: "Ctrl + Shift + F5" split by " + " gives three,
// and an empty text gives one empty part. The separator must not be empty, or the search would
// never move on.
std::vector<std::string> Split(const std::string& text, const std::string& by) {
    std::vector<std::string> parts;
    size_t start = 0, found;
    while ((found = text.find(by, start)) != std::string::npos) {
        parts.push_back(text.substr(start, found - start));
        start = found + by.size();
    }
    parts.push_back(text.substr(start));
    return parts;
}

// Drops the first and last character without looking at them, so a field of two or more characters
// must really be quoted.
std::string Unquote(const std::string& text) { return text.size() >= 2 ? text.substr(1, text.size() - 2) : text; }

TEST(KeyNames, ScanCodesAndVirtualKeysFollowTheUsLayout) {
    // The rows that follow the US layout (the recording's keypad, Pause,
    // Print Screen and Windows-key rows come from X's key map instead).
    const RecordedTable map = RecordedTable::Load("ctl_mapvirtualkey.tsv");
    const std::vector<std::string> fromX = {"VK_NUMPAD0", "VK_NUMPAD7", "VK_MULTIPLY", "VK_SNAPSHOT", "VK_LWIN", "VK_APPS"};
    int compared = 0;
    for (const auto& row : map.Rows()) {
        if (std::find(fromX.begin(), fromX.end(), row["name"]) != fromX.end()) continue;
        const UINT vk = static_cast<UINT>(row.Number("vk"));
        EXPECT_EQ(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC), row.Number("to_scan")) << row["name"];
        // Starts from the recorded scan code, so a wrong result in the line above does not spread
        // here. The key that comes back has its own column because several virtual keys can share
        // a scan code, as Home and number pad 7 do.
        EXPECT_EQ(MapVirtualKeyA(static_cast<UINT>(row.Number("to_scan")), MAPVK_VSC_TO_VK), row.Number("back")) << row["name"];
        EXPECT_EQ(MapVirtualKeyA(vk, MAPVK_VK_TO_CHAR), row.Number("char")) << row["name"];
        compared++;
    }
    // Keeps the test from passing on a table that is nearly empty or mostly skipped.
    EXPECT_GE(compared, 40);

    // Names: keys named by their character agree with the recording; every
    // key it names has a name here too (in the platform's own words).
    const RecordedTable names = RecordedTable::Load("ctl_keynames.tsv");
    for (const auto& row : names.Rows()) {
        const UINT scan = static_cast<UINT>(row.Number("scan"));
        const bool extended = row.Number("ext") != 0;
        const std::string recorded = Unquote(row["name"]);
        // Called before the skip below, so the length check inside KeyName still covers that key.
        const std::string ours = KeyName(scan, extended);
        if (scan == 0x56) continue;  // the key the US layout lacks
        // Scan codes 0x47 to 0x53 and 0x35 are shared with the number pad, where the names here
        // are longer, such as "Num 7" for a key that carries a 7. They only need to have a name.
        const bool byCharacter = recorded.size() == 1 && !(scan >= 0x47 && scan <= 0x53) && scan != 0x35;
        // The second half picks out the function keys: "F5" and "F12" begin with F and have two or
        // three characters, while the letter F alone is already covered by byCharacter.
        if (byCharacter || (recorded.size() <= 3 && recorded[0] == 'F' && recorded.size() > 1)) {
            EXPECT_EQ(ours, recorded) << "scan " << row["scan"] << " ext " << extended;
        } else if (!recorded.empty()) {
            EXPECT_FALSE(ours.empty()) << "scan " << row["scan"] << " ext " << extended << " (" << recorded << ")";
        }
    }

    // The platform's words for the keys that have two meanings.
    struct Case {
        // The same scan code appears with and without the extended flag where that flag alone
        // picks the key: 0x53 is "Num Del" without it and "Delete" with it.
        UINT scan;
        bool extended;
        const char* name;
    } cases[] = {
        {0x1D, false, "Ctrl"},   {0x1D, true, "Right Ctrl"}, {0x38, false, "Alt"},     {0x2A, false, "Shift"},
        {0x1C, false, "Enter"},  {0x1C, true, "Num Enter"},  {0x53, false, "Num Del"}, {0x53, true, "Delete"},
        {0x47, false, "Num 7"},  {0x47, true, "Home"},       {0x49, true, "Page Up"},  {0x35, true, "Num /"},
        {0x39, false, "Space"},  {0x01, false, "Esc"},       {0x0E, false, "Backspace"},
    };
    for (const Case& c : cases) EXPECT_EQ(KeyName(c.scan, c.extended), c.name) << c.scan;
    // Unknown keys have no name; a short buffer cuts the name.
    EXPECT_EQ(KeyName(0x7F, false), "");
    // Five bytes hold four letters and the terminator, so "Backspace" becomes "Back".
    EXPECT_EQ(KeyName(0x0E, false, 5), "Back");
    EXPECT_EQ(MapVirtualKeyA(0xFF, MAPVK_VK_TO_VSC), 0u);
}

// Each test gets a fresh control in a visible parent. The message log is cleared once the windows
// exist, so notifications counted in a test come from its own actions, and cleared again after the
// windows are destroyed.
class HotKeyTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 260, 100);
        hotkey_ = CreateWindowExA(WS_EX_CLIENTEDGE, HOTKEY_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 180, 22, parent_,
                                  reinterpret_cast<HMENU>(4), nullptr, nullptr);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    LRESULT Get() { return SendMessage(hotkey_, HKM_GETHOTKEY, 0, 0); }
    HWND parent_ = nullptr, hotkey_ = nullptr;
};

TEST_F(HotKeyTest, SetAndGetRoundTripAndTheTextNamesEachPart) {
    const RecordedTable table = RecordedTable::Load("ctl_hotkey.tsv");
    for (const auto& row : table.Rows()) {
        const WPARAM set = static_cast<WPARAM>(row.Number("set"));
        SendMessage(hotkey_, HKM_SETHOTKEY, set, 0);
        // Compared with the recorded answer and not with the value just set, as the control need
        // not hand back each value unchanged.
        EXPECT_EQ(Get(), row.Number("get")) << row["vk"] << " " << row["modifiers"];
        // As many parts as the recording names, in the same order of modifiers.
        const std::string recorded = Unquote(row["names"]);
        const std::string shown = WindowText(hotkey_);
        if (recorded.empty()) {
            EXPECT_EQ(shown, "None");
            continue;
        }
        const auto ours = Split(shown, " + "), theirs = Split(recorded, " + ");
        ASSERT_EQ(ours.size(), theirs.size()) << shown << " / " << recorded;
        // Stops before the last part, the key itself, whose name may be worded differently in the
        // recording. Only the modifiers are compared, with "Control" read as "Ctrl".
        for (size_t i = 0; i + 1 < ours.size(); i++) {
            const std::string& modifier = theirs[i];
            EXPECT_EQ(ours[i], modifier == "Control" ? "Ctrl" : modifier) << shown;
        }
    }
    struct Case {
        // Key in the low byte, modifiers in the high one: Ctrl (2), Alt (4) and the extended flag
        // (8) over VK_DELETE (0x2E) make 0x0E2E, "Delete". Without the flag it is 0x062E, "Num
        // Del".
        WORD hotKey;
        const char* text;
    } cases[] = {
        {static_cast<WORD>(VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8)), "Ctrl + Shift + F5"},
        {static_cast<WORD>(VK_DELETE | ((HOTKEYF_CONTROL | HOTKEYF_ALT | HOTKEYF_EXT) << 8)), "Ctrl + Alt + Delete"},
        {static_cast<WORD>(VK_DELETE | ((HOTKEYF_CONTROL | HOTKEYF_ALT) << 8)), "Ctrl + Alt + Num Del"},
        {static_cast<WORD>(VK_HOME | ((HOTKEYF_SHIFT | HOTKEYF_EXT) << 8)), "Shift + Home"},
        {static_cast<WORD>('A' | (HOTKEYF_ALT << 8)), "Alt + A"},
        {0, "None"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotKeyText(c.hotKey), c.text);
        // The log has not been cleared since SetUp, so the check after the loop covers these
        // settings and those from the table.
        SendMessage(hotkey_, HKM_SETHOTKEY, c.hotKey, 0);
        EXPECT_EQ(WindowText(hotkey_), c.text);
    }
    // Setting from outside tells the parent nothing.
    EXPECT_TRUE(CommandCodes(parent_, hotkey_).empty());
}

TEST_F(HotKeyTest, PressedKeysAreRecordedWithTheirModifiers) {
    SetFocus(hotkey_);
    wintest::Pump();
    // While modifiers are held they show on their own.
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(VK_SHIFT, 0, 0, 0);
    wintest::Pump();
    // The trailing " + " waits for a key. Nothing is recorded until one that is not a modifier
    // goes down, so the value is still 0.
    EXPECT_EQ(WindowText(hotkey_), "Ctrl + Shift + ");
    EXPECT_EQ(Get(), 0);
    keybd_event(VK_F5, 0, 0, 0);
    keybd_event(VK_F5, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump();
    // Still the full combination, although Shift and Ctrl have been let go by now: the modifiers
    // count as they were when F5 went down.
    EXPECT_EQ(Get(), VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8));
    EXPECT_EQ(WindowText(hotkey_), "Ctrl + Shift + F5");
    // An extended key keeps its extended flag; Alt combinations come as system keys.
    Chord({VK_MENU}, VK_DELETE, true);
    EXPECT_EQ(Get(), VK_DELETE | ((HOTKEYF_ALT | HOTKEYF_EXT) << 8));
    EXPECT_EQ(WindowText(hotkey_), "Alt + Delete");
    // Modifiers pressed and let go without a key leave the combination.
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump();
    EXPECT_EQ(WindowText(hotkey_), "Alt + Delete");
    // Backspace alone clears.
    Key(VK_BACK);
    EXPECT_EQ(Get(), 0);
    EXPECT_EQ(WindowText(hotkey_), "None");
    int changes = 0;
    // Each comparison adds 0 or 1. The three changes are F5, Alt + Delete and the clearing;
    // modifiers shown on their own, or pressed and let go, send no EN_CHANGE.
    for (WORD code : CommandCodes(parent_, hotkey_)) changes += code == EN_CHANGE;
    EXPECT_EQ(changes, 3);
}

}  // namespace
