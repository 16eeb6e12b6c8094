// Window objects of the class library: message maps and their inheritance,
// commands and their update handlers, reflected notifications, subclassing,
// the end of a window, pre-translation, run-time classes, window classes.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/mfc/CException.h"
#include "platform/mfc/CMenu.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Input.h"
#include "platform/win32/WindowImage.h"

namespace {

// Shared by the window classes below, so entries from different objects and from base and derived
// handlers appear in one sequence.
std::vector<std::string> calls;

// The number is assigned at run time, so the map needs ON_REGISTERED_MESSAGE, which takes this
// variable, rather than ON_MESSAGE with a constant.
UINT const WM_TEST_REGISTERED = RegisterWindowMessageA("WM_TEST_REGISTERED");

// Covers the main kinds of map entry: window messages, a registered and a private message, single
// commands, a command range and an update handler. Most handlers just log, so tests can tell which
// one the map picked.
class Base : public CWnd {
public:
    int created = 0;
    // Starts outside any client position used here, so a click that never arrives is noticed.
    CPoint clicked{-1, -1};

protected:
    // The base's result must be returned, because -1 from WM_CREATE would cancel the creation. The
    // window name may be null and is logged as empty then.
    int OnCreate(LPCREATESTRUCT cs) {
        ++created;
        calls.push_back(std::string("base create ") + (cs->lpszName ? cs->lpszName : ""));
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy) {
        calls.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy));
    }
    void OnLButtonDown(UINT flags, CPoint point) {
        clicked = point;
        calls.push_back("base click " + std::to_string(flags));
    }
    LRESULT OnRegistered(WPARAM wParam, LPARAM lParam) { return static_cast<LRESULT>(wParam + lParam); }
    LRESULT OnUser(WPARAM wParam, LPARAM) { return static_cast<LRESULT>(wParam * 2); }
    void OnRotate() { calls.push_back("rotate"); }
    // One handler serves IDs 10 to 12 and learns from its argument which one was sent.
    void OnRange(UINT id) { calls.push_back("range " + std::to_string(id)); }
    // Consulted in two ways: by an explicit CCmdUI::DoUpdate, and before command 2 is routed, so
    // clearing insertEnabled also blocks OnInsert.
    void OnUpdateInsert(CCmdUI* ui) { ui->Enable(insertEnabled); }
    void OnInsert() { calls.push_back("insert"); }

public:
    BOOL insertEnabled = TRUE;
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Base, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_REGISTERED_MESSAGE(WM_TEST_REGISTERED, OnRegistered)
    ON_MESSAGE(WM_USER + 5, OnUser)
    ON_COMMAND(1, OnRotate)
    ON_COMMAND_RANGE(10, 12, OnRange)
    ON_UPDATE_COMMAND_UI(2, OnUpdateInsert)
    ON_COMMAND(2, OnInsert)
END_MESSAGE_MAP()

// Overrides one handler; the base's map answers the rest.
class Derived : public Base {
protected:
    // Found before the entry in Base's map, and it does not call the base, so no "base size" line
    // is logged for a Derived window.
    void OnSize(UINT, int cx, int) { calls.push_back("derived size " + std::to_string(cx)); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Derived, Base)
    ON_WM_SIZE()
END_MESSAGE_MAP()

class Win32Mfc : public ::testing::Test {
protected:
    // The log outlives each test, so it has to start empty here.
    void SetUp() override { calls.clear(); }
};

TEST_F(Win32Mfc, MessageMapsCrackParametersAndChainToTheBase) {
    Derived wnd;
    // A popup without a border has a client area as wide as the window, hence the "derived size
    // 200" expected below.
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "derived", WS_POPUP, 10, 20, 200, 100, nullptr, nullptr));
    EXPECT_EQ(CWnd::FromHandlePermanent(wnd.m_hWnd), &wnd);
    EXPECT_EQ(wnd.created, 1);
    // WM_SIZE during creation reached the derived handler only.
    EXPECT_EQ(calls, (std::vector<std::string>{"base create derived", "derived size 200"}));
    EXPECT_EQ(wnd.SendMessage(WM_TEST_REGISTERED, 40, 2), 42);
    // OnUser doubles wParam: 21 gives 42.
    EXPECT_EQ(wnd.SendMessage(WM_USER + 5, 21), 42);
    // The position is packed with x in the low word and y in the high word; the map unpacks it
    // into the CPoint that OnLButtonDown receives.
    wnd.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(7, 9));
    EXPECT_EQ(wnd.clicked.x, 7);
    EXPECT_EQ(wnd.clicked.y, 9);
    // What the maps leave goes to the window's own procedure: here the default one.
    wnd.SetWindowText("changed");
    CString text;
    wnd.GetWindowText(text);
    EXPECT_STREQ(text, "changed");
    EXPECT_TRUE(wnd.DestroyWindow());
    // Destroying the window detaches the object, which itself lives on as a local.
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

TEST_F(Win32Mfc, CommandsAndTheirUpdateHandlers) {
    Base wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr));
    // Drops the entries logged during creation, leaving only commands to compare.
    calls.clear();
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(1, 0), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(11, 0), 0);
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);
    wnd.insertEnabled = FALSE;
    wnd.SendMessage(WM_COMMAND, MAKEWPARAM(2, 0), 0);  // disabled: not routed
    EXPECT_EQ(calls, (std::vector<std::string>{"rotate", "range 11", "insert"}));
    CCmdUI ui;
    ui.m_nID = 2;
    // The result says whether an update handler was found, not whether the command is enabled;
    // that is read from m_bEnabled.
    EXPECT_TRUE(ui.DoUpdate(&wnd));
    EXPECT_FALSE(ui.m_bEnabled);
    ui.m_nID = 99;
    EXPECT_FALSE(ui.DoUpdate(&wnd));  // no handler
}

// A child that answers its own notifications and colour questions.
class Reflecting : public CWnd {
public:
    std::vector<std::string> seen;
    // Owned by this object and freed in the destructor. CtlColor only lends it out, so it must
    // outlast the painting that uses it.
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    ~Reflecting() override { DeleteObject(brush); }

protected:
    void OnChange() { seen.push_back("change"); }
    // The value put in result becomes the answer to the WM_NOTIFY sent to the parent, which is why
    // that call returns 5.
    void OnDelta(NMHDR* header, LRESULT* result) {
        seen.push_back("notify " + std::to_string(static_cast<int>(header->code)));
        *result = 5;
    }
    // Answers for edit colours only; null for other types means no answer, and the default brush
    // is used.
    HBRUSH CtlColor(CDC*, UINT type) {
        seen.push_back("color " + std::to_string(type));
        return type == CTLCOLOR_EDIT ? brush : nullptr;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Reflecting, CWnd)
    ON_CONTROL_REFLECT(0x0300, OnChange)
    ON_NOTIFY_REFLECT(-722, OnDelta)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class Parent : public CWnd {
public:
    std::vector<std::string> seen;

protected:
    void OnChildCommand() { seen.push_back("parent command"); }
    DECLARE_MESSAGE_MAP()
};

// Lists both codes for control 7, including the one the child reflects. A single "parent command"
// in the log therefore proves that the child was asked first and kept 0x0300.
BEGIN_MESSAGE_MAP(Parent, CWnd)
    ON_CONTROL(0x0300, 7, OnChildCommand)
    ON_CONTROL(0x0400, 7, OnChildCommand)
END_MESSAGE_MAP()

TEST_F(Win32Mfc, ChildrenAnswerTheirOwnNotificationsFirst) {
    Parent parent;
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    Reflecting child;
    // The ID 7 has to match the parent's ON_CONTROL entries.
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 20, 20), &parent, 7));
    // A command the child reflects stays with the child; another reaches the parent.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, 0x0300), reinterpret_cast<LPARAM>(child.m_hWnd));
    // The low word is the control ID, the high word the notification code.
    parent.SendMessage(WM_COMMAND, MAKEWPARAM(7, 0x0400), reinterpret_cast<LPARAM>(child.m_hWnd));
    EXPECT_EQ(child.seen, (std::vector<std::string>{"change"}));
    EXPECT_EQ(parent.seen, (std::vector<std::string>{"parent command"}));
    // The code field is unsigned, so -722 is cast on the way in and cast back to int by OnDelta
    // for the log.
    NMHDR header{child.m_hWnd, 7, static_cast<UINT>(-722)};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 7, reinterpret_cast<LPARAM>(&header)), 5);
    // Colour: the child's brush; a null answer leaves the default's.
    HDC hdc = ::GetDC(child.m_hWnd);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(parent.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(hdc),
                                                          reinterpret_cast<LPARAM>(child.m_hWnd))),
              child.brush);
    EXPECT_EQ(reinterpret_cast<HBRUSH>(parent.SendMessage(WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(hdc),
                                                          reinterpret_cast<LPARAM>(child.m_hWnd))),
              GetSysColorBrush(COLOR_3DFACE));
    ::ReleaseDC(child.m_hWnd, hdc);
    // The numbers after "color" are the control types: 1 for CTLCOLOR_EDIT and 6 for
    // CTLCOLOR_STATIC.
    EXPECT_EQ(child.seen, (std::vector<std::string>{"change", "notify -722", "color 1", "color 6"}));
    parent.DestroyWindow();
    EXPECT_EQ(child.m_hWnd, nullptr);  // destroyed with its parent, detached at its end
}

// Counts what its window procedure got; used as a window made outside the library.
LRESULT CALLBACK Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // A value the default procedure would not give, so a caller can tell that this procedure
    // answered.
    if (message == WM_USER + 1)
        return 77;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// Records the steps of taking over an existing window: the hook before subclassing, a mapped
// message that still asks the earlier procedure, and the final call after the window has gone.
class Subclasser : public CWnd {
public:
    bool presubclassed = false;
    bool ended = false;

protected:
    void PreSubclassWindow() override { presubclassed = true; }
    // Default() hands the current message to the procedure that was there before subclassing.
    // Plain answers 77, so 78 shows that both took part.
    LRESULT OnUser(WPARAM, LPARAM) { return Default() + 1; }
    void PostNcDestroy() override { ended = true; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Subclasser, CWnd)
    ON_MESSAGE(WM_USER + 1, OnUser)
END_MESSAGE_MAP()

TEST_F(Win32Mfc, SubclassingRoutesAWindowMadeElsewhere) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "PlainWindow";
    ASSERT_TRUE(AfxRegisterClass(&wc));
    ASSERT_TRUE(AfxRegisterClass(&wc));  // already there: fine
    HWND hwnd = CreateWindowExA(0, "PlainWindow", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // The handle has no object yet, so FromHandle makes a temporary one and returns the same one
    // when asked again. FromHandlePermanent looks only for attached objects and therefore finds
    // nothing.
    CWnd* temporary = CWnd::FromHandle(hwnd);
    ASSERT_NE(temporary, nullptr);
    EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
    EXPECT_EQ(CWnd::FromHandle(hwnd), temporary);

    Subclasser wnd;
    ASSERT_TRUE(wnd.SubclassWindow(hwnd));
    EXPECT_TRUE(wnd.presubclassed);
    // The attached object now takes the place of the temporary one for this handle.
    EXPECT_EQ(CWnd::FromHandle(hwnd), &wnd);
    // The original procedure still answers, through Default().
    EXPECT_EQ(::SendMessage(hwnd, WM_USER + 1, 0, 0), 78);
    ::DestroyWindow(hwnd);
    EXPECT_TRUE(wnd.ended);
    EXPECT_EQ(wnd.m_hWnd, nullptr);
}

class SelfDeleting : public CWnd {
public:
    // Static, because the count is read after the object has been deleted.
    static inline int deleted = 0;
    ~SelfDeleting() override { ++deleted; }

protected:
    // The last call a window object gets, so deleting here is possible. The object must come from
    // new, and nothing may touch its members afterwards.
    void PostNcDestroy() override { delete this; }
};

TEST_F(Win32Mfc, TheMainWindowsEndPostsQuitAndObjectsMayDeleteThemselves) {
    // Constructing a CWinApp makes it the current application, which is how AfxGetMainWnd reaches
    // the m_pMainWnd set below.
    struct App : CWinApp {
    } app;
    // Has no matching delete: PostNcDestroy frees it once the window has ended.
    auto* wnd = new SelfDeleting;
    ASSERT_TRUE(wnd->CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr));
    app.m_pMainWnd = wnd;
    EXPECT_EQ(AfxGetMainWnd(), wnd);
    ::SendMessage(wnd->m_hWnd, WM_CLOSE, 0, 0);  // the default procedure destroys it
    // The pointer wnd is dangling from here on, so only the static counter and the application are
    // examined.
    EXPECT_EQ(SelfDeleting::deleted, 1);
    EXPECT_EQ(app.m_pMainWnd, nullptr);
    MSG msg;
    // Looks for WM_QUIT alone and removes it, which also keeps it from reaching the message loops
    // of later tests.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 0u);
}

// Eats Tab key messages meant for any of its descendants.
class TabEater : public CWnd {
public:
    int eaten = 0;
    // TRUE reports the message as handled and ends the walk; FALSE lets it go on to normal
    // translation and dispatch.
    BOOL PreTranslateMessage(MSG* msg) override {
        if (msg->message == WM_KEYDOWN && msg->wParam == VK_TAB) {
            ++eaten;
            return TRUE;
        }
        return FALSE;
    }
};

TEST_F(Win32Mfc, PreTranslationWalksUpTheParents) {
    struct App : CWinApp {
    } app;
    TabEater top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr));
    CWnd child;
    ASSERT_TRUE(child.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 10, 10), &top, 1));
    CWnd grandchild;
    ASSERT_TRUE(grandchild.Create(nullptr, "", WS_VISIBLE, CRect(0, 0, 5, 5), &child, 2));
    app.m_pMainWnd = &top;
    // Built by hand and never posted. The handle names the grandchild, so the walk has to pass it
    // and the child before it reaches top, where the Tab key is eaten.
    MSG tab{grandchild.m_hWnd, WM_KEYDOWN, VK_TAB, 0, 0, {}};
    MSG other{grandchild.m_hWnd, WM_KEYDOWN, 'A', 0, 0, {}};
    EXPECT_TRUE(AfxPreTranslateMessage(&tab));
    EXPECT_FALSE(AfxPreTranslateMessage(&other));
    EXPECT_EQ(top.eaten, 1);
    // Cleared before the window is destroyed: the end of a main window posts WM_QUIT, which would
    // stay queued for a later test.
    app.m_pMainWnd = nullptr;
    top.DestroyWindow();
}

// DECLARE_SERIAL includes what dynamic creation needs and adds a schema number, kept in the
// run-time class.
class Shape : public CObject {
    DECLARE_SERIAL(Shape)
};
IMPLEMENT_SERIAL(Shape, CObject, 0xFFFF)

class Circle : public Shape {
    DECLARE_DYNCREATE(Circle)
};
IMPLEMENT_DYNCREATE(Circle, Shape)

TEST_F(Win32Mfc, RunTimeClasses) {
    // IsKindOf climbs from the object's own class towards CObject, so a Circle counts as a Shape
    // but a Shape does not count as a Circle.
    Circle circle;
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(Circle)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(Shape)));
    EXPECT_TRUE(circle.IsKindOf(RUNTIME_CLASS(CObject)));
    Shape shape;
    EXPECT_FALSE(shape.IsKindOf(RUNTIME_CLASS(Circle)));
    EXPECT_STREQ(circle.GetRuntimeClass()->m_lpszClassName, "Circle");
    EXPECT_EQ(RUNTIME_CLASS(Shape)->m_wSchema, 0xFFFFu);
    // CreateObject returns a new object as a CObject pointer that the caller owns; the unique_ptr
    // deletes it through the virtual destructor.
    std::unique_ptr<CObject> made(RUNTIME_CLASS(Circle)->CreateObject());
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->IsKindOf(RUNTIME_CLASS(Circle)));
    CWnd wnd;
    EXPECT_TRUE(wnd.IsKindOf(RUNTIME_CLASS(CCmdTarget)));
    EXPECT_FALSE(wnd.IsKindOf(RUNTIME_CLASS(CScrollBar)));
}

TEST_F(Win32Mfc, ExceptionsAreThrownAsObjectPointers) {
    // One pass for each kind of exception, since a throw ends the try block.
    for (int which = 0; which < 2; ++which) {
        try {
            if (which == 0)
                AfxThrowInvalidArgException();
            else
                AfxThrowResourceException();
            // Reached only if the helper above returns instead of throwing.
            FAIL() << "nothing thrown";
        } catch (CException* e) {
            // Both kinds arrive through the same base pointer, so the run-time class tells them
            // apart.
            EXPECT_TRUE(e->IsKindOf(which == 0 ? RUNTIME_CLASS(CInvalidArgException) : RUNTIME_CLASS(CResourceException)));
            char text[64];
            EXPECT_TRUE(e->GetErrorMessage(text, sizeof text));
            EXPECT_GT(std::string(text).size(), 5u);
            // Exceptions thrown as pointers belong to whoever catches them and are released
            // through Delete.
            e->Delete();
        }
    }
}

TEST_F(Win32Mfc, RegisteredClassesAreSharedBySettings) {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    // The name depends on the settings: equal style and cursor give the same name, while c differs
    // in both.
    LPCSTR a = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, arrow);
    LPCSTR b = AfxRegisterWndClass(CS_DBLCLKS | CS_SAVEBITS, arrow);
    LPCSTR c = AfxRegisterWndClass(CS_DBLCLKS);
    // Compares the text of the names, so it does not matter whether the pointers are equal.
    EXPECT_STREQ(a, b);
    EXPECT_STRNE(a, c);
    WNDCLASSA wc{};
    ASSERT_TRUE(GetClassInfoA(nullptr, a, &wc));
    EXPECT_EQ(wc.style, static_cast<UINT>(CS_DBLCLKS | CS_SAVEBITS));
    EXPECT_EQ(wc.hCursor, arrow);
}

// Paints itself green through a CPaintDC.
class Painted : public CWnd {
protected:
    // CPaintDC begins painting in its constructor and ends it in its destructor. That marks the
    // area as painted; otherwise WM_PAINT would keep coming.
    void OnPaint() {
        CPaintDC dc(this);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, RGB(0, 128, 0));
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Painted, CWnd)
    ON_WM_PAINT()
END_MESSAGE_MAP()

TEST_F(Win32Mfc, PaintingThroughAPaintContext) {
    Painted wnd;
    ASSERT_TRUE(wnd.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, 0, 0, 40, 30, nullptr, nullptr));
    // Delivers WM_PAINT at once, without a message loop, so the pixel is ready to be read.
    wnd.UpdateWindow();
    CClientDC dc(&wnd);
    EXPECT_EQ(dc.GetPixel(10, 10), RGB(0, 128, 0));
}

class MenuOwner : public CWnd {
public:
    std::vector<UINT> commands;
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override {
        // An lParam of zero means the command came from a menu; a control would pass its window
        // handle. The base is still called so that normal routing goes on.
        if (lParam == 0)
            commands.push_back(LOWORD(wParam));
        return CWnd::OnCommand(wParam, lParam);
    }
};

TEST_F(Win32Mfc, AContextMenuChoosesWithKeysOrTheRightButton) {
    MenuOwner owner;
    ASSERT_TRUE(owner.CreateEx(0, nullptr, "", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr));
    owner.SetFocus();
    CMenu menu;
    ASSERT_TRUE(menu.CreatePopupMenu());
    menu.AppendMenu(MF_STRING, 1, "Rotate Menu");
    menu.AppendMenu(MF_SEPARATOR);
    menu.AppendMenu(MF_STRING, 2, "Insert Item");
    menu.AppendMenu(MF_STRING, 3, "Remove Item");
    // The return value is the state before the change, hence enabled.
    EXPECT_EQ(menu.EnableMenuItem(3, MF_BYCOMMAND | MF_GRAYED), static_cast<UINT>(MF_ENABLED));
    EXPECT_EQ(menu.GetMenuItemCount(), 4u);
    // Index 1 is the separator, which has no command ID.
    EXPECT_EQ(menu.GetMenuItemID(1), 0xFFFFFFFFu);

    // Keys: down skips the separator; Return on the grey item does nothing, Escape ends.
    for (BYTE key : {VK_DOWN, VK_DOWN, VK_RETURN}) {
        // The keys are queued before the menu opens, because TrackPopupMenu runs its own loop and
        // does not return until the menu closes.
        keybd_event(key, 0, 0, 0);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    }
    // The first Down selects "Rotate Menu", the second passes the separator to "Insert Item", and
    // Return chooses command 2.
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 150, 150, &owner));
    // Up from none selects the last item, "Remove Item": grey, so Return does nothing.
    for (BYTE key : {VK_UP, VK_RETURN, VK_ESCAPE}) {
        keybd_event(key, 0, 0, 0);
        keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
    }
    // With TPM_RETURNCMD the choice is returned instead of sent to the owner; 0 means that the
    // menu was closed without one.
    EXPECT_EQ(menu.TrackPopupMenu(TPM_RETURNCMD, 150, 150, &owner), 0);
    // The right button, released over "Insert Item" (border 3, items about 17 high, separator 9).
    INPUT release{};
    release.type = INPUT_MOUSE;
    // Absolute mouse positions run over 65536 steps across the screen, taken here as 1280 by 1024.
    // The added 1279 and 1023 round up, so converting back cannot land a pixel short: x 170
    // becomes 8704, and y 187 (8 pixels into the item) becomes 11968.
    release.mi.dx = (170 * 65536 + 1279) / 1280;
    release.mi.dy = ((150 + 3 + 17 + 9 + 8) * 65536 + 1023) / 1024;
    release.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_RIGHTUP;
    SendInput(1, &release, sizeof(INPUT));
    EXPECT_TRUE(menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, 150, 150, &owner));
    MSG msg;
    // Chosen commands are posted to the owner, so they reach OnCommand only when dispatched here.
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessage(&msg);
    // One 2 from the keys and one from the mouse; the run that ended with Escape adds nothing.
    EXPECT_EQ(owner.commands, (std::vector<UINT>{2, 2}));
    owner.DestroyWindow();
}

// Style changes answer whether anything changed; the frame is laid out again
// only when asked (SWP_FRAMECHANGED), as the client rectangle shows.
TEST_F(Win32Mfc, ModifyStyleChangesTheFrameWhenAsked) {
    CWnd wnd;
    ASSERT_TRUE(wnd.CreateEx(0, AfxRegisterWndClass(0), "styled", WS_POPUP, 0, 0, 100, 80, nullptr, nullptr));
    // Asks the window again on each call, so it shows the frame as last laid out.
    auto clientWidth = [&wnd] {
        CRect client;
        wnd.GetClientRect(&client);
        return client.Width();
    };
    EXPECT_EQ(clientWidth(), 100);
    EXPECT_TRUE(wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));
    EXPECT_TRUE(wnd.GetStyle() & WS_BORDER);
    // The border takes one pixel on each side: 100 - 2 = 98.
    EXPECT_EQ(clientWidth(), 98);
    EXPECT_FALSE(wnd.ModifyStyle(0, WS_BORDER, SWP_FRAMECHANGED));  // already there

    EXPECT_TRUE(wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE, 0));
    EXPECT_TRUE(wnd.GetExStyle() & WS_EX_CLIENTEDGE);
    EXPECT_EQ(clientWidth(), 98);  // not laid out yet
    // The previous call already set the bit, so nothing changes and the answer is FALSE, even
    // though the frame was not laid out then.
    EXPECT_FALSE(wnd.ModifyStyleEx(0, WS_EX_CLIENTEDGE, SWP_FRAMECHANGED));
    // Removes one style and adds another in one call; the mask in the next check confirms both
    // halves.
    EXPECT_TRUE(wnd.ModifyStyleEx(WS_EX_CLIENTEDGE, WS_EX_TOOLWINDOW, SWP_FRAMECHANGED));
    EXPECT_EQ(wnd.GetExStyle() & (WS_EX_CLIENTEDGE | WS_EX_TOOLWINDOW), static_cast<DWORD>(WS_EX_TOOLWINDOW));
    // The static form takes a handle. The full width returns only because the client edge has gone
    // as well as the border.
    EXPECT_TRUE(CWnd::ModifyStyle(wnd.m_hWnd, WS_BORDER, 0, SWP_FRAMECHANGED));
    EXPECT_EQ(clientWidth(), 100);
    wnd.DestroyWindow();
}

}  // namespace
