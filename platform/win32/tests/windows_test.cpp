// Windows and classes: creation and destruction, the tree, longs, rectangles,
// coordinates, text, enabling, and handles that name no window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/base/LastError.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

using Lines = std::vector<std::string>;

// Runs the window functions on real handles and checks them through the getters and the shared
// message log. The log is one object for the whole program, so each test starts by clearing it,
// and tests that compare messages clear it again once their windows stand, leaving just the
// messages of the step under test. Top records its windows for TearDown. Refuser stands apart from
// the log because its window procedure has to make creation fail.
class Win32Windows : public ::testing::Test {
protected:
    void SetUp() override { MessageLog::Get().Clear(); }
    void TearDown() override {
        // Some of these windows may already be gone. DestroyWindow answers FALSE for a stale
        // handle and does nothing else, so tests need not take a destroyed window off the list.
        for (HWND hwnd : made_)
            DestroyWindow(hwnd);
        // Pumping after the destruction keeps messages still in the queue from reaching the next
        // test.
        wintest::Pump();
    }
    // With the default arguments the window covers 100 to 400 across and 100 to 300 down on the
    // screen.
    HWND Top(const std::string& name, DWORD style = WS_OVERLAPPEDWINDOW, int x = 100, int y = 100, int w = 300,
             int h = 200) {
        HWND hwnd = MakeWindow(name, style, x, y, w, h);
        made_.push_back(hwnd);
        return hwnd;
    }
    std::vector<HWND> made_;
};

// A window procedure that refuses one creation message and records the rest.
struct Refuser {
    // Static because a window procedure is a plain function with no object behind it. It must be
    // set before CreateWindowExA, which sends the creation messages before it returns.
    static inline UINT refuse = 0;
    static inline std::vector<UINT> seen;
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        // Recorded before the refusal is decided, so the refused message itself shows up in the
        // list.
        seen.push_back(message);
        // The two messages fail with different answers: WM_NCCREATE with FALSE, WM_CREATE with -1.
        // A 0 from WM_CREATE would let the creation go on.
        if (message == refuse)
            return refuse == WM_CREATE ? -1 : FALSE;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
};

TEST_F(Win32Windows, RefusedCreationLeavesNoWindow) {
    // WM_NCCREATE answering FALSE, or WM_CREATE answering -1, makes CreateWindowEx fail.
    HWND parent = Top("parent");
    for (UINT refusing : {static_cast<UINT>(WM_NCCREATE), static_cast<UINT>(WM_CREATE)}) {
        Refuser::refuse = refusing;
        Refuser::seen.clear();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Refuser::Proc;
        // Each round needs its own class name, since the class of the first round stays registered
        // and a second one of the same name would be refused. WM_NCCREATE is 129 and WM_CREATE is
        // 1, giving "Refuser129" and "Refuser1".
        const std::string name = "Refuser" + std::to_string(refusing);
        wc.lpszClassName = name.c_str();
        ASSERT_NE(RegisterClassA(&wc), 0);
        HWND hwnd = CreateWindowExA(0, name.c_str(), "x", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, nullptr, nullptr,
                                    nullptr);
        EXPECT_EQ(hwnd, nullptr);
        // How far creation got decides the clean-up. Refused at WM_NCCREATE, the window gets
        // WM_NCDESTROY alone; refused at WM_CREATE, it has been through WM_NCCREATE and so gets
        // WM_DESTROY as well.
        if (refusing == WM_NCCREATE)
            EXPECT_EQ(Refuser::seen, (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
        else
            EXPECT_EQ(Refuser::seen, (std::vector<UINT>{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
        // The failed child must also be unlinked from its parent, or the parent would keep a dead
        // entry in its list of children.
        EXPECT_EQ(GetWindow(parent, GW_CHILD), nullptr);
    }
}

TEST_F(Win32Windows, DestroyMessagesGoParentFirstThenChildrenFirst) {
    HWND parent = Top("parent");
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, parent, 1);
    MakeWindow("grandchild", WS_CHILD | WS_VISIBLE, 1, 1, 20, 20, child, 2);
    MessageLog::Get().Clear();
    ASSERT_TRUE(DestroyWindow(parent));
    Lines destroys;
    for (const std::string& line : MessageLog::Get().Lines()) {
        // Matches both WM_DESTROY and WM_NCDESTROY and leaves out whatever else is sent on the
        // way, such as messages about hiding.
        if (line.find("DESTROY") != std::string::npos)
            destroys.push_back(line);
    }
    // WM_DESTROY goes down the tree while the children still exist; WM_NCDESTROY comes back up, so
    // a parent gets its last message after its children have had theirs.
    EXPECT_EQ(destroys, (Lines{"parent WM_DESTROY", "child WM_DESTROY", "grandchild WM_DESTROY",
                               "grandchild WM_NCDESTROY", "child WM_NCDESTROY", "parent WM_NCDESTROY"}));
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

TEST_F(Win32Windows, DestroyingTheOwnerDestroysItsPopups) {
    HWND owner = Top("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND popup = MakeWindow("popup", WS_POPUP | WS_BORDER | WS_VISIBLE, 150, 150, 100, 80, owner);
    // For a pop-up the parent argument names an owner. GetParent answers that owner, while the
    // window's place in the tree is directly under the desktop, as GA_PARENT shows.
    EXPECT_EQ(GetWindow(popup, GW_OWNER), owner);
    EXPECT_EQ(GetParent(popup), owner);
    EXPECT_EQ(GetAncestor(popup, GA_PARENT), GetDesktopWindow());
    DestroyWindow(owner);
    EXPECT_FALSE(IsWindow(popup));
}

TEST_F(Win32Windows, WindowDestroyedInsideItsOwnHandlers) {
    HWND parent = Top("parent");
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, parent, 7);
    // The child destroys its parent (and so itself) while it handles a posted message.
    MessageLog::Get().OnMessage(child, [parent](HWND, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_USER)
            DestroyWindow(parent);
        return false;
    });
    // Both messages are queued before the pump runs, so the second is still waiting when handling
    // the first destroys its window.
    PostMessage(child, WM_USER, 0, 0);
    PostMessage(child, WM_USER + 1, 0, 0);  // dropped with the window
    wintest::Pump();
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    for (const wintest::Logged& entry : MessageLog::Get().Entries())
        EXPECT_NE(entry.message, static_cast<UINT>(WM_USER + 1));

    // A window that destroys itself while being destroyed changes nothing.
    HWND self = Top("self");
    int destroys = 0;
    // The handler holds a reference to a local counter, so the window has to be destroyed before
    // this test returns. The nested DestroyWindow answers TRUE without sending a second
    // WM_DESTROY; otherwise the handler would call itself without end.
    MessageLog::Get().OnMessage(self, [&destroys](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_DESTROY) {
            ++destroys;
            EXPECT_TRUE(DestroyWindow(hwnd));
        }
        return false;
    });
    EXPECT_TRUE(DestroyWindow(self));
    EXPECT_EQ(destroys, 1);
    EXPECT_FALSE(IsWindow(self));
}

TEST_F(Win32Windows, StaleAndMadeUpHandlesAnswerNothing) {
    HWND gone = Top("gone");
    DestroyWindow(gone);
    HWND again = Top("again");  // may take the freed slot: the old handle must still be stale
    // Three ways to be wrong: a handle that was once good, a small invented number and a negative
    // one.
    const HWND bad[] = {gone, reinterpret_cast<HWND>(0x1234), reinterpret_cast<HWND>(-5)};
    for (HWND hwnd : bad) {
        RECT rect{1, 2, 3, 4};
        POINT point{5, 6};
        // Starts as "x" so that the later check for an empty string proves GetWindowTextA cleared
        // the buffer even as it failed.
        char text[8] = "x";
        // SendMessage's 0 could also be a genuine answer, so the error code has to tell the two
        // apart. Resetting it first rules out one left by an earlier call.
        platform::SetLastError(0);
        EXPECT_EQ(SendMessage(hwnd, WM_USER, 1, 2), 0);
        EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessage(hwnd, WM_USER, 0, 0));
        EXPECT_FALSE(IsWindow(hwnd));
        EXPECT_FALSE(DestroyWindow(hwnd));
        EXPECT_FALSE(ShowWindow(hwnd, SW_SHOW));
        EXPECT_FALSE(SetWindowPos(hwnd, nullptr, 1, 1, 1, 1, 0));
        EXPECT_FALSE(GetWindowRect(hwnd, &rect));
        EXPECT_FALSE(ClientToScreen(hwnd, &point));
        EXPECT_EQ(GetWindowLongPtrA(hwnd, GWL_STYLE), 0);
        EXPECT_EQ(SetWindowLongPtrA(hwnd, GWLP_USERDATA, 5), 0);
        EXPECT_EQ(GetWindowTextA(hwnd, text, sizeof text), 0);
        EXPECT_STREQ(text, "");
        EXPECT_EQ(GetParent(hwnd), nullptr);
        EXPECT_EQ(SetFocus(hwnd), nullptr);
        EXPECT_EQ(SetParent(hwnd, nullptr), nullptr);
        MSG msg{hwnd, WM_USER, 0, 0, 0, {}};
        EXPECT_EQ(DispatchMessage(&msg), 0);
    }
    // The loop called DestroyWindow, among others, on the stale handle. If that handle had been
    // resolved to a reused slot, this window would be gone.
    EXPECT_TRUE(IsWindow(again));
}

TEST_F(Win32Windows, LongsStylesAndExtraBytes) {
    HWND top = Top("top");
    HWND child = MakeWindow("child", WS_CHILD, 0, 0, 10, 10, top, 42);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_ID), 42);
    EXPECT_EQ(GetDlgCtrlID(child), 42);
    EXPECT_EQ(GetDlgItem(top, 42), child);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_HWNDPARENT), reinterpret_cast<LONG_PTR>(top));
    // An overlapped window gets a caption and clips its siblings.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(top, GWL_STYLE)) & (WS_CAPTION | WS_CLIPSIBLINGS),
              static_cast<DWORD>(WS_CAPTION | WS_CLIPSIBLINGS));
    // The setters answer the previous value, which is 0 for a fresh window, so 0 here does not
    // mean failure.
    EXPECT_EQ(SetWindowLongPtrA(child, GWLP_USERDATA, 1234), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, GWLP_USERDATA), 1234);

    // The logging class has 16 extra bytes: offsets 0 and 8 hold pointers, 12 holds a LONG, 16 is outside.
    EXPECT_EQ(SetWindowLongPtrA(child, 8, 99), 0);
    EXPECT_EQ(GetWindowLongPtrA(child, 8), 99);
    // The LONG takes bytes 12 to 15, the upper half of the pointer just stored at 8. The 99 sits
    // in the lower half on a little-endian machine, so the old value read here is 0.
    EXPECT_EQ(SetWindowLongA(child, 12, -7), 0);
    EXPECT_EQ(GetWindowLongA(child, 12), -7);
    platform::SetLastError(0);
    // A pointer at offset 9 would need bytes 9 to 16, and the last valid byte is 15.
    EXPECT_EQ(GetWindowLongPtrA(child, 9), 0);
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(SetWindowLongA(child, 16, 1), 0);
    EXPECT_EQ(platform::GetLastError(), ERROR_INVALID_INDEX);

    // Styles change with WM_STYLECHANGING/CHANGED carrying the old and new values.
    MessageLog::Get().Clear();
    const LONG old = GetWindowLongA(child, GWL_EXSTYLE);
    EXPECT_EQ(SetWindowLongA(child, GWL_EXSTYLE, WS_EX_CLIENTEDGE), old);
    const auto entries = MessageLog::Get().Entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].message, static_cast<UINT>(WM_STYLECHANGING));
    EXPECT_EQ(entries[1].message, static_cast<UINT>(WM_STYLECHANGED));
    // The index is a negative constant, so it has to arrive sign-extended to the full width of
    // wParam.
    EXPECT_EQ(entries[0].wParam, static_cast<WPARAM>(static_cast<LONG_PTR>(GWL_EXSTYLE)));
    EXPECT_EQ(GetWindowLongA(child, GWL_EXSTYLE), WS_EX_CLIENTEDGE);
}

TEST_F(Win32Windows, RectanglesAndCoordinates) {
    // A bordered child in a captioned window: frame 4, caption 19.
    HWND top = Top("top", WS_OVERLAPPEDWINDOW, 100, 100, 300, 200);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 20, 100, 50, top, 1);
    HWND inner = MakeWindow("inner", WS_CHILD | WS_VISIBLE, 5, 6, 30, 20, child, 2);
    RECT rect;
    ASSERT_TRUE(GetWindowRect(top, &rect));
    EXPECT_EQ(rect.left, 100);
    EXPECT_EQ(rect.bottom, 300);
    ASSERT_TRUE(GetClientRect(top, &rect));
    // 300 less a frame of 4 on both sides is 292. In height, 200 less 8 for the frame and 19 for
    // the caption leaves 173.
    EXPECT_EQ(rect.right, 292);
    EXPECT_EQ(rect.bottom, 173);
    ASSERT_TRUE(GetWindowRect(child, &rect));
    EXPECT_EQ(rect.left, 114);  // 100 + 4 + 10
    EXPECT_EQ(rect.top, 143);   // 100 + 4 + 19 + 20
    ASSERT_TRUE(GetClientRect(child, &rect));
    // The plain border takes one pixel on each side: 100 - 2.
    EXPECT_EQ(rect.right, 98);
    ASSERT_TRUE(GetWindowRect(inner, &rect));
    EXPECT_EQ(rect.left, 120);  // child's client at 115, plus 5
    // 143 + 1 for the child's border + 6.
    EXPECT_EQ(rect.top, 150);

    POINT point{0, 0};
    ASSERT_TRUE(ClientToScreen(inner, &point));
    EXPECT_EQ(point.x, 120);
    EXPECT_EQ(point.y, 150);
    ASSERT_TRUE(ScreenToClient(top, &point));
    // The client area of top starts at 104, 123 on the screen, so 120, 150 becomes 16, 27.
    EXPECT_EQ(point.x, 16);
    EXPECT_EQ(point.y, 27);
    POINT points[2] = {{0, 0}, {1, 1}};
    // The answer packs the shift applied to every point, x in the low word and y in the high word.
    // Each half is read as a short because a shift can be negative.
    const int offset = MapWindowPoints(inner, top, points, 2);
    EXPECT_EQ(points[1].x, 17);
    EXPECT_EQ(static_cast<short>(LOWORD(static_cast<DWORD>(offset))), 16);
    EXPECT_EQ(static_cast<short>(HIWORD(static_cast<DWORD>(offset))), 27);

    // The window was made without WS_VISIBLE, and a hidden window, with all its children, is not
    // found by WindowFromPoint.
    ShowWindow(top, SW_SHOWNA);
    EXPECT_EQ(WindowFromPoint(POINT{121, 151}), inner);
    EXPECT_EQ(WindowFromPoint(POINT{114, 143}), child);  // on the child's border
    EXPECT_EQ(WindowFromPoint(POINT{101, 101}), top);
    EXPECT_EQ(WindowFromPoint(POINT{5, 5}), GetDesktopWindow());
    // A disabled child passes the point to its parent; a hidden one is skipped.
    EnableWindow(inner, FALSE);
    EXPECT_EQ(WindowFromPoint(POINT{121, 151}), child);
    // Client point 6, 6 lies within inner, which starts at 5, 6. With the disabled window skipped,
    // the answer is the window that was asked; CWP_ALL finds inner regardless of its state.
    EXPECT_EQ(ChildWindowFromPointEx(child, POINT{6, 6}, CWP_SKIPDISABLED), child);
    EXPECT_EQ(ChildWindowFromPointEx(child, POINT{6, 6}, CWP_ALL), inner);
    ShowWindow(child, SW_HIDE);
    EXPECT_EQ(WindowFromPoint(POINT{121, 151}), top);
    EXPECT_EQ(ChildWindowFromPoint(top, POINT{500, 5}), nullptr);  // outside the client area
}

TEST_F(Win32Windows, TextAndClasses) {
    HWND top = Top("initial text");
    char buffer[8];
    EXPECT_EQ(GetWindowTextLengthA(top), 12);
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 7);  // cut to the buffer, NUL included
    EXPECT_STREQ(buffer, "initial");
    EXPECT_TRUE(SetWindowTextA(top, "new"));
    EXPECT_EQ(GetWindowTextA(top, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "new");

    EXPECT_EQ(GetClassNameA(top, buffer, sizeof buffer), 7);
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, "loggingwindow0", &wc));  // letter case ignored
    EXPECT_EQ(wc.lpfnWndProc, &MessageLog::Procedure);
    EXPECT_EQ(wc.cbWndExtra, 16);
    // Only the letter case of the name differs, so the refusal shows that duplicates are also
    // recognised without regard to case.
    WNDCLASSA twice = wc;
    twice.lpszClassName = "LOGGINGWINDOW0";
    platform::SetLastError(0);
    EXPECT_EQ(RegisterClassA(&twice), 0);
    EXPECT_EQ(platform::GetLastError(), ERROR_CLASS_ALREADY_EXISTS);
    EXPECT_FALSE(UnregisterClassA("LoggingWindow0", nullptr));  // windows of it exist
    EXPECT_EQ(CreateWindowExA(0, "NoSuchClass", "", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(platform::GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    // WS_CHILD without a parent is refused with an error of its own.
    EXPECT_EQ(CreateWindowExA(0, wintest::LoggingClass(), "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                              nullptr),
              nullptr);
    EXPECT_EQ(platform::GetLastError(), ERROR_TLW_WITH_WSCHILD);
    // A class named by its atom.
    const ATOM atom = static_cast<ATOM>(GetClassLongPtrA(top, GCW_ATOM));
    EXPECT_GE(atom, 0xC000);
    // The atom's number travels in the pointer argument itself, so there is no string behind it to
    // read.
    HWND byAtom = CreateWindowExA(0, MAKEINTATOM(atom), "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(byAtom, nullptr);
    DestroyWindow(byAtom);
}

TEST_F(Win32Windows, SetParentToTheDesktopKeepsStyleAndNumbers) {
    HWND top = Top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND list = MakeWindow("list", WS_CHILD | WS_BORDER | WS_VISIBLE, 30, 40, 100, 60, top, 123456);
    // The answer is the previous parent.
    EXPECT_EQ(SetParent(list, nullptr), top);
    EXPECT_EQ(GetAncestor(list, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(GetAncestor(list, GA_ROOT), list);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(list, GWL_STYLE)) & WS_CHILD);
    EXPECT_TRUE(IsWindowVisible(list));
    RECT rect;
    GetWindowRect(list, &rect);
    // The position keeps its numbers, 30 and 40, but they are now counted from the corner of the
    // screen instead of top's client area.
    EXPECT_EQ(rect.left, 30);  // now screen coordinates
    EXPECT_EQ(rect.top, 40);
    EXPECT_FALSE(IsChild(top, list));
    // It can move anywhere on the screen now.
    EXPECT_TRUE(SetWindowPos(list, HWND_TOPMOST, 900, 950, 100, 60, SWP_NOACTIVATE));
    GetWindowRect(list, &rect);
    EXPECT_EQ(rect.top, 950);
    // Being topmost puts it first among the desktop's children.
    EXPECT_EQ(GetWindow(GetDesktopWindow(), GW_CHILD), list);
}

TEST_F(Win32Windows, EnablingSendsItsMessagesAndDropsTheFocus) {
    HWND top = Top("top", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = MakeWindow("child", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, top, 1);
    SetFocus(child);
    MessageLog::Get().Clear();
    // EnableWindow answers whether the window was disabled before, not whether the call worked, so
    // FALSE is right here and TRUE further down.
    EXPECT_FALSE(EnableWindow(child, FALSE));  // it was enabled
    EXPECT_FALSE(IsWindowEnabled(child));
    EXPECT_EQ(GetFocus(), nullptr);
    // The focus is taken away before WM_ENABLE arrives, so the window already has no focus when it
    // hears of its new state.
    EXPECT_EQ(MessageLog::Get().Lines(), (Lines{"child WM_CANCELMODE", "child WM_KILLFOCUS", "child WM_ENABLE"}));
    EXPECT_EQ(SetFocus(child), nullptr);  // a disabled window takes no focus
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_TRUE(EnableWindow(child, TRUE));
    EXPECT_TRUE(IsWindowEnabled(child));
}

}  // namespace

namespace {

// A topmost pop-up (a drop-down list's) stays above ordinary windows brought
// to the top after it, so the point it covers is its own; made ordinary again
// with HWND_NOTOPMOST, it is one of them.
TEST_F(Win32Windows, TopmostWindowsStayAboveTheOthers) {
    // Lies in both windows: drop covers 200 to 320 by 200 to 300, editor 150 to 450 by 150 to 350.
    const POINT overlap{250, 250};
    HWND drop = MakeWindow("drop", WS_POPUP | WS_VISIBLE | WS_BORDER, 200, 200, 120, 100, nullptr, 0,
                           WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    made_.push_back(drop);
    HWND editor = Top("editor", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 150, 150, 300, 200);
    EXPECT_EQ(WindowFromPoint(overlap), drop);  // created later, still below
    // HWND_TOP raises a window among those of its own kind, so an ordinary one still ends up below
    // every topmost one. Bringing it to the foreground does not change that either.
    SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    SetForegroundWindow(editor);
    EXPECT_EQ(WindowFromPoint(overlap), drop);
    EXPECT_TRUE(GetWindowLongA(drop, GWL_EXSTYLE) & WS_EX_TOPMOST);

    SetWindowPos(drop, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    EXPECT_FALSE(GetWindowLongA(drop, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // Both windows are ordinary by now, so whichever was raised last covers the point.
    SetWindowPos(editor, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(WindowFromPoint(overlap), editor);
}

}  // namespace
