// Focus, capture and injected input: where input goes, the messages it
// brings, the key state it leaves, characters, double clicks, the mouse hook.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/base/LastError.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Hooks.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/Icon.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

using Lines = std::vector<std::string>;

// Screen point (x, y) as an absolute SendInput move.
INPUT MoveTo(int x, int y) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + 1279) / 1280;
    input.mi.dy = (y * 65536 + 1023) / 1024;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

void Click(int x, int y, DWORD down = MOUSEEVENTF_LEFTDOWN, DWORD up = MOUSEEVENTF_LEFTUP) {
    INPUT inputs[3] = {MoveTo(x, y), {}, {}};
    inputs[1].type = inputs[2].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = down;
    inputs[2].mi.dwFlags = up;
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
}

void Key(BYTE vk, bool up) { keybd_event(vk, 0, up ? static_cast<DWORD>(KEYEVENTF_KEYUP) : 0, 0); }

// Mouse and key messages as the windows got them, with the message's position
// or key: "a1 WM_LBUTTONDOWN (20,20)".
Lines Input(const std::vector<UINT>& keep) {
    Lines lines;
    for (const wintest::Logged& entry : MessageLog::Get().Entries()) {
        if (std::find(keep.begin(), keep.end(), entry.message) == keep.end())
            continue;
        std::string line = MessageLog::Get().NameOf(entry.hwnd) + " " + wintest::MessageName(entry.message);
        if (entry.message >= WM_MOUSEFIRST && entry.message <= WM_MOUSELAST && entry.message != WM_MOUSEWHEEL)
            line += " (" + std::to_string(GET_X_LPARAM(entry.lParam)) + "," + std::to_string(GET_Y_LPARAM(entry.lParam)) + ")";
        if (entry.message == WM_CHAR || entry.message == WM_SYSCHAR)
            line += " '" + std::string(1, static_cast<char>(entry.wParam)) + "'";
        lines.push_back(line);
    }
    return lines;
}

class Win32Input : public ::testing::Test {
protected:
    void SetUp() override {
        // A at (60,60) 300x200, client at (64,83); its children a1 at (10,10) and a2 at
        // (10,70). B at (400,60) with b1 at (10,10). So the point (20,20) of a1 is (94,113)
        // on the screen, of a2 (94,173), of b1 (434,113).
        a_ = MakeWindow("A", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 60, 300, 200);
        a1_ = MakeWindow("a1", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, a_, 1);
        a2_ = MakeWindow("a2", WS_CHILD | WS_VISIBLE, 10, 70, 100, 50, a_, 2);
        b_ = MakeWindow("B", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 400, 60, 300, 200);
        b1_ = MakeWindow("b1", WS_CHILD | WS_VISIBLE, 10, 10, 100, 50, b_, 3);
        SetForegroundWindow(a_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    void TearDown() override {
        ReleaseCapture();
        DestroyWindow(a_);
        DestroyWindow(b_);
        wintest::Pump();
    }
    HWND a_, a1_, a2_, b_, b1_;
};

TEST_F(Win32Input, FocusMessagesCarryTheOtherWindow) {
    SetFocus(a1_);
    SetFocus(a2_);
    EXPECT_EQ(SetFocus(a2_), a2_);  // again: no messages
    // A had the focus since it was activated.
    EXPECT_EQ(MessageLog::Get().Lines(), (Lines{"A WM_KILLFOCUS", "a1 WM_SETFOCUS", "a1 WM_KILLFOCUS", "a2 WM_SETFOCUS"}));
    const auto entries = MessageLog::Get().Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(reinterpret_cast<HWND>(entries[2].wParam), a2_);
    EXPECT_EQ(reinterpret_cast<HWND>(entries[3].wParam), a1_);

    // Into another top-level window: it is activated first.
    MessageLog::Get().Clear();
    EXPECT_EQ(SetFocus(b1_), b_);  // the activation moved the focus to B first
    EXPECT_EQ(MessageLog::Get().Lines({WM_GETTEXT}),
              (Lines{"A WM_NCACTIVATE", "A WM_ACTIVATE", "B WM_NCACTIVATE", "B WM_ACTIVATE", "a2 WM_KILLFOCUS",
                     "B WM_SETFOCUS", "B WM_KILLFOCUS", "b1 WM_SETFOCUS"}));
    EXPECT_EQ(GetActiveWindow(), b_);
    EXPECT_EQ(GetForegroundWindow(), b_);
    // While WM_KILLFOCUS runs, GetFocus already names the new window.
    HWND seen = nullptr;
    MessageLog::Get().OnMessage(b1_, [&seen](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_KILLFOCUS)
            seen = GetFocus();
        return false;
    });
    EXPECT_EQ(SetFocus(nullptr), b1_);
    EXPECT_EQ(seen, nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    MessageLog::Get().OnMessage(b1_, nullptr);
}

TEST_F(Win32Input, CaptureChangesAreAnnounced) {
    EXPECT_EQ(SetCapture(a1_), nullptr);
    EXPECT_EQ(SetCapture(a1_), a1_);
    EXPECT_EQ(SetCapture(b1_), a1_);
    EXPECT_TRUE(ReleaseCapture());
    std::vector<std::pair<std::string, HWND>> changes;
    for (const wintest::Logged& entry : MessageLog::Get().Entries()) {
        if (entry.message == WM_CAPTURECHANGED)
            changes.emplace_back(MessageLog::Get().NameOf(entry.hwnd), reinterpret_cast<HWND>(entry.lParam));
    }
    const std::vector<std::pair<std::string, HWND>> expected = {{"a1", a1_}, {"a1", b1_}, {"b1", nullptr}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(Win32Input, AClickReachesTheWindowUnderIt) {
    Click(94, 113);
    wintest::Pump();
    EXPECT_EQ(Input({WM_NCHITTEST, WM_SETCURSOR, WM_PARENTNOTIFY, WM_MOUSEACTIVATE, WM_MOUSEMOVE, WM_LBUTTONDOWN,
                     WM_LBUTTONUP}),
              (Lines{"a1 WM_NCHITTEST", "a1 WM_SETCURSOR", "A WM_SETCURSOR", "a1 WM_MOUSEMOVE (20,20)",
                     "a1 WM_NCHITTEST", "A WM_PARENTNOTIFY", "a1 WM_MOUSEACTIVATE", "A WM_MOUSEACTIVATE",
                     "a1 WM_SETCURSOR", "A WM_SETCURSOR", "a1 WM_LBUTTONDOWN (20,20)", "a1 WM_NCHITTEST",
                     "a1 WM_SETCURSOR", "A WM_SETCURSOR", "a1 WM_LBUTTONUP (20,20)"}));
    // The default procedure set the class's cursor, here none: the arrow is for the frame only.
    MessageLog::Get().Clear();
    // With the capture, a click elsewhere (b1) goes to the capture window, in its coordinates.
    SetCapture(a1_);
    Click(434, 113);
    wintest::Pump();
    EXPECT_EQ(Input({WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEACTIVATE, WM_LBUTTONDOWN, WM_LBUTTONUP}),
              (Lines{"a1 WM_LBUTTONDOWN (360,20)", "a1 WM_LBUTTONUP (360,20)"}));
    EXPECT_EQ(GetActiveWindow(), a_);
    // Releasing the capture makes the window under the cursor see a move.
    MessageLog::Get().Clear();
    ReleaseCapture();
    wintest::Pump();
    EXPECT_EQ(Input({WM_CAPTURECHANGED, WM_MOUSEMOVE}), (Lines{"a1 WM_CAPTURECHANGED", "b1 WM_MOUSEMOVE (20,20)"}));
}

TEST_F(Win32Input, AClickActivatesItsTopLevelWindow) {
    Click(434, 113);  // b1
    wintest::Pump();
    EXPECT_EQ(GetActiveWindow(), b_);
    EXPECT_EQ(GetFocus(), b_);
    // A window answering MA_NOACTIVATEANDEAT keeps its window inactive and loses the click.
    MessageLog::Get().OnMessage(a1_, [](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_MOUSEACTIVATE)
            return false;
        result = MA_NOACTIVATEANDEAT;
        return true;
    });
    MessageLog::Get().Clear();
    Click(94, 113);
    wintest::Pump();
    EXPECT_EQ(GetActiveWindow(), b_);
    EXPECT_EQ(Input({WM_LBUTTONDOWN, WM_LBUTTONUP}), (Lines{"a1 WM_LBUTTONUP (20,20)"}));
    MessageLog::Get().OnMessage(a1_, nullptr);
}

TEST_F(Win32Input, DoubleClicksOnlyForClassesThatAskForThem) {
    HWND plain = a1_;
    HWND wants = MakeWindow("dbl", WS_CHILD | WS_VISIBLE, 150, 10, 100, 50, a_, 4, 0, wintest::LoggingClass(CS_DBLCLKS));
    MessageLog::Get().Clear();
    Click(94, 113);
    Click(94, 113);
    Click(234, 113);  // dbl's client (20,20)
    Click(234, 113);
    Click(234, 113);  // a third click is a plain press again
    wintest::Pump();
    EXPECT_EQ(Input({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (Lines{"a1 WM_LBUTTONDOWN (20,20)", "a1 WM_LBUTTONDOWN (20,20)", "dbl WM_LBUTTONDOWN (20,20)",
                     "dbl WM_LBUTTONDBLCLK (20,20)", "dbl WM_LBUTTONDOWN (20,20)"}));
    (void)plain;
    DestroyWindow(wants);
}

TEST_F(Win32Input, KeysGoToTheFocusWithKeyStateAsOfTheMessage) {
    SetFocus(a2_);
    MessageLog::Get().Clear();
    std::vector<SHORT> shiftSeen;
    MessageLog::Get().OnMessage(a2_, [&shiftSeen](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_KEYDOWN || message == WM_CHAR)
            shiftSeen.push_back(GetKeyState(VK_SHIFT));
        return false;
    });
    // All typed before any is taken: the state follows the messages, not the typing.
    Key(VK_SHIFT, false);
    Key('A', false);
    Key('A', true);
    Key(VK_SHIFT, true);
    Key('B', false);
    Key('B', true);
    Key(VK_OEM_MINUS, false);
    Key(VK_OEM_MINUS, true);
    EXPECT_TRUE(GetAsyncKeyState(VK_SHIFT) == 0);  // already up for the system
    wintest::Pump();
    EXPECT_EQ(Input({WM_CHAR}), (Lines{"a2 WM_CHAR 'A'", "a2 WM_CHAR 'b'", "a2 WM_CHAR '-'"}));
    // Down for the shift key itself, 'A' and its character; up for 'B', '-' and theirs.
    const std::vector<bool> down = {true, true, true, false, false, false, false};
    ASSERT_EQ(shiftSeen.size(), down.size());
    for (std::size_t i = 0; i < down.size(); ++i)
        EXPECT_EQ(shiftSeen[i] < 0, down[i]) << i;
    MessageLog::Get().OnMessage(a2_, nullptr);

    // Control letters, Return and Escape; Alt makes system keys.
    MessageLog::Get().Clear();
    Key(VK_CONTROL, false);
    Key('C', false);
    Key('C', true);
    Key(VK_CONTROL, true);
    Key(VK_RETURN, false);
    Key(VK_RETURN, true);
    Key(VK_MENU, false);
    Key('X', false);
    Key('X', true);
    Key(VK_MENU, true);
    wintest::Pump();
    std::vector<std::pair<UINT, WPARAM>> chars;
    for (const wintest::Logged& entry : MessageLog::Get().Entries()) {
        if (entry.message == WM_CHAR || entry.message == WM_SYSCHAR || entry.message == WM_SYSKEYDOWN)
            chars.emplace_back(entry.message, entry.wParam);
    }
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_CHAR, 3}, {WM_CHAR, '\r'}, {WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'X'}, {WM_SYSCHAR, 'x'}};
    EXPECT_EQ(chars, expected);
}

TEST_F(Win32Input, TypedCharactersArriveInTheCodePage) {
    const unsigned previous = platform::SetAnsiCodePage(1252);
    SetFocus(a2_);
    Key(VK_SHIFT, false);  // a packet leaves the key state alone
    for (char16_t unit : {u'\u00E9', u'\u20AC', u'\u0416'}) {
        INPUT inputs[2] = {};
        for (INPUT& input : inputs) {
            input.type = INPUT_KEYBOARD;
            input.ki.wScan = unit;
            input.ki.dwFlags = KEYEVENTF_UNICODE;
        }
        inputs[1].ki.dwFlags |= KEYEVENTF_KEYUP;
        ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    }
    Key(VK_SHIFT, true);
    MessageLog::Get().Clear();
    wintest::Pump();
    std::vector<std::pair<UINT, WPARAM>> seen;
    for (const wintest::Logged& entry : MessageLog::Get().Entries()) {
        if (entry.hwnd == a2_ && (entry.message == WM_KEYDOWN || entry.message == WM_KEYUP || entry.message == WM_CHAR))
            seen.emplace_back(entry.message, entry.message == WM_CHAR ? entry.wParam : entry.wParam & 0xFFFF);
    }
    // é and € in 1252; a letter the code page lacks becomes '?'.
    const std::vector<std::pair<UINT, WPARAM>> expected = {
        {WM_KEYDOWN, VK_SHIFT}, {WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 0xE9}, {WM_KEYUP, VK_PACKET},
        {WM_KEYDOWN, VK_PACKET}, {WM_CHAR, 0x80}, {WM_KEYUP, VK_PACKET}, {WM_KEYDOWN, VK_PACKET},
        {WM_CHAR, '?'}, {WM_KEYUP, VK_PACKET}, {WM_KEYUP, VK_SHIFT}};
    EXPECT_EQ(seen, expected);
    platform::SetAnsiCodePage(previous);
}

TEST_F(Win32Input, TheMouseHookSeesAndMayEatClicks) {
    static std::vector<std::pair<WPARAM, MOUSEHOOKSTRUCT>> seen;
    static HHOOK hook;
    seen.clear();
    struct Hook {
        static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
            const auto* info = reinterpret_cast<const MOUSEHOOKSTRUCT*>(lParam);
            seen.emplace_back(wParam, *info);
            if (wParam == WM_LBUTTONDOWN)
                return 1;  // eaten
            return CallNextHookEx(hook, code, wParam, lParam);
        }
    };
    hook = SetWindowsHookExA(WH_MOUSE, Hook::Proc, nullptr, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    EXPECT_EQ(SetWindowsHookExA(WH_MOUSE, Hook::Proc, nullptr, GetCurrentThreadId() + 1), nullptr);
    Click(94, 113);
    wintest::Pump();
    EXPECT_TRUE(UnhookWindowsHookEx(hook));
    EXPECT_FALSE(UnhookWindowsHookEx(hook));
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1].first, static_cast<WPARAM>(WM_LBUTTONDOWN));
    EXPECT_EQ(seen[1].second.hwnd, a1_);
    EXPECT_EQ(seen[1].second.wHitTestCode, static_cast<UINT>(HTCLIENT));
    EXPECT_EQ(seen[1].second.pt.x, 94);
    EXPECT_EQ(Input({WM_LBUTTONDOWN, WM_LBUTTONUP}), (Lines{"a1 WM_LBUTTONUP (20,20)"}));
    // A click on the caption arrives as a non-client message with its hit-test code.
    seen.clear();
    hook = SetWindowsHookExA(WH_MOUSE, Hook::Proc, nullptr, GetCurrentThreadId());
    SendInput(1, std::vector<INPUT>{MoveTo(200, 70)}.data(), sizeof(INPUT));
    wintest::Pump();
    UnhookWindowsHookEx(hook);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, static_cast<WPARAM>(WM_NCMOUSEMOVE));
    EXPECT_EQ(seen[0].second.wHitTestCode, static_cast<UINT>(HTCAPTION));
}

TEST_F(Win32Input, LeavingATrackedWindowPostsMouseLeave) {
    SendInput(1, std::vector<INPUT>{MoveTo(94, 113)}.data(), sizeof(INPUT));
    wintest::Pump();
    TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, a1_, HOVER_DEFAULT};
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT query{sizeof query, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(TrackMouseEvent(&query));
    EXPECT_EQ(query.hwndTrack, a1_);
    MessageLog::Get().Clear();
    SendInput(1, std::vector<INPUT>{MoveTo(96, 115)}.data(), sizeof(INPUT));  // still inside
    SendInput(1, std::vector<INPUT>{MoveTo(94, 173)}.data(), sizeof(INPUT));   // into a2
    SendInput(1, std::vector<INPUT>{MoveTo(95, 113)}.data(), sizeof(INPUT));   // back: tracking has ended
    wintest::Pump();
    EXPECT_EQ(Input({WM_MOUSELEAVE}), (Lines{"a1 WM_MOUSELEAVE"}));
    // Cancelled tracking posts nothing; tracking a window the cursor is not over posts at once.
    ASSERT_TRUE(TrackMouseEvent(&track));
    TRACKMOUSEEVENT cancel{sizeof cancel, TME_LEAVE | TME_CANCEL, a1_, 0};
    ASSERT_TRUE(TrackMouseEvent(&cancel));
    TRACKMOUSEEVENT elsewhere{sizeof elsewhere, TME_LEAVE, b1_, HOVER_DEFAULT};
    MessageLog::Get().Clear();
    ASSERT_TRUE(TrackMouseEvent(&elsewhere));
    SendInput(1, std::vector<INPUT>{MoveTo(94, 173)}.data(), sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(Input({WM_MOUSELEAVE}), (Lines{"b1 WM_MOUSELEAVE"}));
}

TEST_F(Win32Input, TheWheelTurnsTheFocusWindowAndClimbsToItsParent) {
    SetFocus(a2_);
    SendInput(1, std::vector<INPUT>{MoveTo(434, 113)}.data(), sizeof(INPUT));  // over b1
    INPUT wheel{};
    wheel.type = INPUT_MOUSE;
    wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
    wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
    MessageLog::Get().Clear();
    SendInput(1, &wheel, sizeof wheel);
    wintest::Pump();
    const auto entries = MessageLog::Get().Entries();
    std::vector<std::pair<std::string, short>> wheels;
    for (const wintest::Logged& entry : entries) {
        if (entry.message == WM_MOUSEWHEEL)
            wheels.emplace_back(MessageLog::Get().NameOf(entry.hwnd), GET_WHEEL_DELTA_WPARAM(entry.wParam));
    }
    // The default procedure passes it on to the parent.
    const std::vector<std::pair<std::string, short>> expected = {{"a2", -120}, {"A", -120}};
    EXPECT_EQ(wheels, expected);
}

TEST_F(Win32Input, DefaultCursorIsTheClassCursor) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = MessageLog::Procedure;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "IBeamWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    ASSERT_NE(wc.hCursor, nullptr);
    EXPECT_EQ(LoadCursorA(nullptr, IDC_IBEAM), wc.hCursor);  // the same handle every time
    EXPECT_EQ(LoadCursorA(nullptr, MAKEINTRESOURCEA(1)), nullptr);
    HWND edit = MakeWindow("edit", WS_CHILD | WS_VISIBLE, 150, 70, 100, 50, a_, 5, 0, "IBeamWindow");
    SendInput(1, std::vector<INPUT>{MoveTo(248, 173)}.data(), sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(GetCursor(), wc.hCursor);
    SendInput(1, std::vector<INPUT>{MoveTo(200, 70)}.data(), sizeof(INPUT));  // the caption
    wintest::Pump();
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_ARROW));
    DestroyWindow(edit);
}

// Any address inside a module stands for it; the test program carries the
// splitter and divider cursors as the editor program does.
HINSTANCE ThisProgram() { return reinterpret_cast<HINSTANCE>(&ThisProgram); }

TEST_F(Win32Input, CursorsFromTheModulesOwnResources) {
    for (int id : {11001, 11002}) {
        HCURSOR cursor = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(id));
        ASSERT_NE(cursor, nullptr) << id;
        SIZE size{};
        POINT hotSpot{};
        ASSERT_TRUE(platform::win32::gdi::IconInfo(reinterpret_cast<HICON>(cursor), &size, &hotSpot)) << id;
        EXPECT_EQ(size.cx, 32) << id;
        EXPECT_EQ(size.cy, 32) << id;
        EXPECT_EQ(hotSpot.x, 16) << id;
        EXPECT_EQ(hotSpot.y, 16) << id;
        EXPECT_TRUE(DestroyCursor(cursor)) << id;
        EXPECT_FALSE(DestroyCursor(cursor)) << id;  // already gone
    }
    platform::SetLastError(0);
    EXPECT_EQ(LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(11003)), nullptr);
    EXPECT_EQ(platform::GetLastError(), 1814);  // ERROR_RESOURCE_NAME_NOT_FOUND
    EXPECT_EQ(LoadCursorA(ThisProgram(), IDC_ARROW), nullptr);  // system shapes only with no module

    // A class with the splitter cursor shows it over its client area.
    WNDCLASSA wc{};
    wc.lpfnWndProc = MessageLog::Procedure;
    wc.hCursor = LoadCursorA(ThisProgram(), MAKEINTRESOURCEA(11002));
    wc.lpszClassName = "SplitterWindow";
    ASSERT_NE(wc.hCursor, nullptr);
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND splitter = MakeWindow("splitter", WS_CHILD | WS_VISIBLE, 150, 70, 100, 50, a_, 6, 0, "SplitterWindow");
    SendInput(1, std::vector<INPUT>{MoveTo(248, 173)}.data(), sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(GetCursor(), wc.hCursor);
    DestroyWindow(splitter);
    SetCursor(nullptr);
    UnregisterClassA("SplitterWindow", nullptr);
    DestroyCursor(wc.hCursor);
}

// Move by dragging: from the caption, and from a click in the client area that
// hands the move to the top-level window (WM_SYSCOMMAND 0xF012). The whole drag
// is queued before the loop runs, as a fast user's input can be.
TEST_F(Win32Input, WindowFollowsTheMouseWhenMovedByDragging) {
    struct Case {
        const char* what;
        POINT press;  // screen
    };
    const Case cases[] = {{"caption", {200, 70}}, {"client area of a2", {94, 173}}};
    MessageLog::Get().OnMessage(a2_, [this](HWND, UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message != WM_LBUTTONDOWN)
            return false;
        ReleaseCapture();
        SendMessage(a_, WM_SYSCOMMAND, 0xF012, 0);
        result = 0;
        return true;
    });
    for (const Case& c : cases) {
        SetWindowPos(a_, nullptr, 60, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        wintest::Pump();
        MessageLog::Get().Clear();
        INPUT inputs[5] = {MoveTo(c.press.x, c.press.y), {}, MoveTo(c.press.x + 30, c.press.y + 20),
                           MoveTo(c.press.x + 60, c.press.y + 40), {}};
        inputs[1].type = inputs[4].type = INPUT_MOUSE;
        inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
        inputs[4].mi.dwFlags = MOUSEEVENTF_LEFTUP;
        ASSERT_EQ(SendInput(5, inputs, sizeof(INPUT)), 5u) << c.what;
        wintest::Pump();

        RECT moved;
        GetWindowRect(a_, &moved);
        EXPECT_EQ(moved.left, 120) << c.what;
        EXPECT_EQ(moved.top, 100) << c.what;
        EXPECT_EQ(moved.right - moved.left, 300) << c.what;
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
        // The loop takes the moves and the release: while it runs nobody else
        // hears of them, and no release reaches a window afterwards.
        const Lines seen = MessageLog::Get().Lines();
        const auto enter = std::find(seen.begin(), seen.end(), "A WM_ENTERSIZEMOVE");
        const auto exit = std::find(seen.begin(), seen.end(), "A WM_EXITSIZEMOVE");
        ASSERT_TRUE(enter < exit && exit != seen.end()) << c.what;
        const Lines during(enter + 1, exit);
        EXPECT_EQ(std::count(during.begin(), during.end(), "A WM_MOVE"), 2) << c.what;
        for (const std::string& line : during)
            EXPECT_EQ(line.find("MOUSEMOVE"), std::string::npos) << c.what << ": " << line;
        for (const std::string& line : seen)
            EXPECT_EQ(line.find("BUTTONUP"), std::string::npos) << c.what << ": " << line;
    }
    MessageLog::Get().OnMessage(a2_, nullptr);
}

// mouse_event without a move presses where the pointer is (the property grid
// clicks into a new editor this way); a relative move goes from there.
TEST_F(Win32Input, MouseEventPressesWhereThePointerIs) {
    SetCursorPos(94, 113);  // a1 (20,20)
    wintest::Pump();
    MessageLog::Get().Clear();
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    mouse_event(MOUSEEVENTF_MOVE, 0, 60, 0, 0);  // down into a2
    mouse_event(MOUSEEVENTF_RIGHTDOWN, 0, 0, 0, 0);
    wintest::Pump();
    EXPECT_EQ(Input({WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN}),
              (Lines{"a1 WM_LBUTTONDOWN (20,20)", "a1 WM_LBUTTONUP (20,20)", "a2 WM_RBUTTONDOWN (20,20)"}));
    POINT at{};
    GetCursorPos(&at);
    EXPECT_EQ(at.x, 94);
    EXPECT_EQ(at.y, 173);
    mouse_event(MOUSEEVENTF_RIGHTUP, 0, 0, 0, 0);
    wintest::Pump();
}

}  // namespace
