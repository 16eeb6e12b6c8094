// The page window class and the class-library window on it: notifications
// turned into virtual calls, what reaches the parent, behaviours attached by
// name, the element helpers, load-data answered from the program's resources,
// real mouse and key messages, hosted child windows, links handed to the
// desktop's opener.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "platform/htmlayout/tests/EngineTestSupport.h"
#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "testsupport/TestSupport.h"
#include "platform/htmlayout/HTMLayoutCtrl.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/WindowImage.h"

namespace {

using htmlayout::CHTMLayoutCtrl;

const std::string kFixtures = LINTARO_HTMLAYOUT_FIXTURES;

using pagetest::Frame;
using pagetest::WindowPicture;

// Records which virtual each notification reached.
class RecordingCtrl : public CHTMLayoutCtrl {
public:
    // Filled in the order the notifications arrive. The tests compare the whole vector, so a
    // missing, extra or reordered call fails them.
    std::vector<std::string> calls;
    std::vector<std::string> commands;
    std::vector<std::string> links;
    // Asked by OnCreateControl for the window of an element, by its id. It must be set before the
    // page is loaded, because the request comes during the load; left unset, no window is offered.
    std::function<HWND(const std::string& id)> makeControl;

    RECT BoxOf(const char* selector) {
        RECT box{};
        HTMLayoutGetElementLocation(FindFirstElement(selector), &box);
        return box;
    }
    // Packs the middle of the box the way mouse messages carry a point, x in the low word and y in
    // the high word. A box from 4,4 to 64,24 gives 34,14.
    LPARAM CentreOf(const char* selector) {
        const RECT box = BoxOf(selector);
        return MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    }
    // A whole click at the element's centre: the move comes first so that the page knows what is
    // under the pointer before the button goes down. SendMessage returns only after the message is
    // handled, so whatever the click raised is already recorded when this returns.
    void Click(const char* selector) {
        const LPARAM at = CentreOf(selector);
        SendMessage(WM_MOUSEMOVE, 0, at);
        SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
        SendMessage(WM_LBUTTONUP, 0, at);
    }
    using CHTMLayoutCtrl::OnNotify;

protected:
    LRESULT OnCommandEvent(NMHL_COMMAND_CLICK* event) override {
        commands.push_back(htmlayout::Utf16ToUtf8(event->szElementID));
        return 0;
    }
    LRESULT OnCreateControl(NMHL_CREATE_CONTROL* nm) override {
        calls.push_back("create control");
        LPCWSTR id = nullptr;
        HTMLayoutGetAttributeByName(nm->helement, "id", &id);
        // An element without an id leaves id null and gets no window; outControlHwnd then keeps
        // the value it came with.
        if (makeControl && id) nm->outControlHwnd = makeControl(htmlayout::Utf16ToUtf8(id));
        return 0;
    }
    // The comma records the call and then yields 0, an answer the first test can tell from the
    // parent's 77.
    LRESULT OnControlCreated(NMHL_CONTROL_CREATED*) override { return calls.push_back("control created"), 0; }
    LRESULT OnDestroyControl(NMHL_DESTROY_CONTROL*) override { return calls.push_back("destroy control"), 0; }
    // Records the address and still lets the base class answer, so a picture held as a program
    // resource keeps loading under this recorder.
    LRESULT OnLoadData(NMHL_LOAD_DATA* nm) override {
        calls.push_back("load data " + htmlayout::Utf16ToUtf8(nm->uri));
        return CHTMLayoutCtrl::OnLoadData(nm);
    }
    LRESULT OnDataLoaded(NMHL_DATA_LOADED*) override { return calls.push_back("data loaded"), 0; }
    LRESULT OnDocumentComplete() override { return calls.push_back("document complete"), 0; }
    LRESULT OnAttachBehavior(NMHL_ATTACH_BEHAVIOR* nm) override {
        calls.push_back(std::string("attach ") + nm->behaviorName);
        return CHTMLayoutCtrl::OnAttachBehavior(nm);
    }
    LRESULT OnHyperlinkEnter(NMHL_HYPERLINK* nm) override {
        return links.push_back("enter " + htmlayout::Utf16ToUtf8(nm->szHREF)), 0;
    }
    LRESULT OnHyperlinkLeave(NMHL_HYPERLINK* nm) override {
        return links.push_back("leave " + htmlayout::Utf16ToUtf8(nm->szHREF)), 0;
    }
    // Unlike enter and leave, a click also goes on to the base class, which is the code the opener
    // test is about.
    LRESULT OnHyperlink(NMHL_HYPERLINK* nm) override {
        links.push_back("open " + htmlayout::Utf16ToUtf8(nm->szHREF));
        return CHTMLayoutCtrl::OnHyperlink(nm);
    }
};

bool Load(CHTMLayoutCtrl& ctrl, const std::string& html, const char* base = "") {
    return ctrl.LoadHtml(html.data(), html.size(), base);
}

// Makes the folder first, so a test can write its picture without any setup; a folder that already
// exists is no error.
std::string PngPath(const std::string& name) {
    std::filesystem::create_directories(LINTARO_HTMLAYOUT_PNG_DIR);
    return std::string(LINTARO_HTMLAYOUT_PNG_DIR) + "/" + name + ".png";
}

TEST(HtmlPageWindow, NotificationsReachTheirVirtualsAndTheRestGoesToTheParent) {
    Frame parent(300, 200);
    RecordingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_VISIBLE, RECT{0, 0, 280, 150}, parent.wnd(), 41));
    char className[32] = {};
    GetClassNameA(ctrl.m_hWnd, className, sizeof className);
    EXPECT_STREQ(className, HTMLayoutClassNameA());

    struct Case {
        UINT code;
        const char* call;  // null: the parent gets it
    };
    // Five codes must end in a virtual of RecordingCtrl and two must pass through it:
    // HLN_UPDATE_UI, and a number with no virtual here.
    const Case cases[] = {
        {HLN_CREATE_CONTROL, "create control"}, {HLN_CONTROL_CREATED, "control created"},
        {HLN_DATA_LOADED, "data loaded"},       {HLN_DOCUMENT_COMPLETE, "document complete"},
        {HLN_DESTROY_CONTROL, "destroy control"}, {HLN_UPDATE_UI, nullptr},
        {0xB0FF, nullptr},
    };
    // Both records are emptied for each case, so the checks below see only what this one code
    // caused.
    for (const Case& c : cases) {
        ctrl.calls.clear();
        Frame::Notes().clear();
        NMHL_CREATE_CONTROL nm{};  // large enough for every notification of the table
        nm.hdr = {ctrl.m_hWnd, 41, c.code};
        // Calls the callback directly, with the control as its parameter, so each code can be
        // tried without a page that would raise it.
        const LRESULT answer =
            CHTMLayoutCtrl::NotifyCallback(WM_NOTIFY, 41, reinterpret_cast<LPARAM>(&nm), &ctrl);
        if (c.call) {
            EXPECT_EQ(ctrl.calls, std::vector<std::string>{c.call}) << c.code;
            EXPECT_TRUE(Frame::Notes().empty()) << c.code;
            EXPECT_EQ(answer, 0) << c.code;
        } else {
            // Unchanged: the same header, the same wParam, the parent's answer back.
            EXPECT_TRUE(ctrl.calls.empty()) << c.code;
            ASSERT_EQ(Frame::Notes().size(), 1u) << c.code;
            // Comparing addresses proves that the parent is handed the very same structure, so
            // anything it writes there is seen by the sender.
            EXPECT_EQ(Frame::Notes()[0].header, &nm.hdr);
            EXPECT_EQ(Frame::Notes()[0].wParam, 41u);
            EXPECT_EQ(Frame::Notes()[0].code, c.code);
            EXPECT_EQ(answer, 77);
        }
    }
    // The page's own notifications carry the window and its id.
    ctrl.calls.clear();
    // The behaviour is asked for while the document is still loading, hence before "document
    // complete". The page refers to no other file, so no load-data call appears between them.
    ASSERT_TRUE(Load(ctrl, "<body><div style='behavior: nonesuch'>x</div></body>"));
    EXPECT_EQ(ctrl.calls, (std::vector<std::string>{"attach nonesuch", "document complete"}));

    // No object, or a window that is gone: nothing is called.
    NMHDR header{ctrl.m_hWnd, 41, HLN_UPDATE_UI};
    Frame::Notes().clear();
    EXPECT_EQ(CHTMLayoutCtrl::NotifyCallback(WM_NOTIFY, 41, reinterpret_cast<LPARAM>(&header), nullptr), 0);
    // The C++ object outlives its window here. The callback must notice that from the object, as
    // the header still holds the old handle.
    ctrl.DestroyWindow();
    EXPECT_EQ(CHTMLayoutCtrl::NotifyCallback(WM_NOTIFY, 41, reinterpret_cast<LPARAM>(&header), &ctrl), 0);
    EXPECT_TRUE(Frame::Notes().empty());
}

TEST(HtmlPageWindow, LoadsFilesAndResourcesAndAddressesElementsBySelector) {
    Frame parent(300, 200);
    RecordingCtrl ctrl;
    ASSERT_TRUE(ctrl.CreateEx(WS_EX_CLIENTEDGE, WS_VISIBLE, RECT{0, 0, 280, 150}, parent.wnd(), 42));
    EXPECT_TRUE(ctrl.GetExStyle() & WS_EX_CLIENTEDGE);

    const std::string missing = kFixtures + "/no such page.html";
    try {
        // Returning normally is the failure: ADD_FAILURE is reached only when nothing was thrown.
        ctrl.LoadHtmlFile(missing);
        ADD_FAILURE() << "no exception";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Error: file not found '" + missing + "'");
    }

    // A file loads with itself as the base: its relative picture comes from beside it.
    testsupport::TempFolder folder("html-window");
    // The copy gets a new name, so the page can find "pic.png" only beside itself and not among
    // the fixtures.
    std::filesystem::copy_file(kFixtures + "/red.png", std::filesystem::path(folder.Path()) / "pic.png");
    const std::string pagePath = (std::filesystem::path(folder.Path()) / "page.html").string();
    // The unnamed stream is closed at the end of this statement, so the file is complete before
    // LoadHtmlFile reads it.
    std::ofstream(pagePath) << "<body style='margin:0'><img id='pic' src='pic.png' width='20' height='20'>"
                               "<input id='search_query' type='text' value='Blue'>"
                               "<div id='wait' style='width:30px;height:10px;background:#000'></div></body>";
    ctrl.calls.clear();
    ASSERT_TRUE(ctrl.LoadHtmlFile(pagePath));
    // The address is already resolved against the page's own path when the virtual sees it:
    // "pic.png" arrives as a full path in the temporary folder.
    EXPECT_EQ(ctrl.calls.front(), "load data " + (std::filesystem::path(folder.Path()) / "pic.png").string());

    EXPECT_TRUE(ctrl.GetRootElement().is_valid());
    EXPECT_FALSE(ctrl.FindFirstElement("wait").is_valid());  // a selector, not an id
    EXPECT_FALSE(ctrl.FindFirstElement("#nothing").is_valid());
    EXPECT_EQ(ctrl.GetControlValue("#search_query"), "Blue");
    EXPECT_EQ(ctrl.GetControlValue("#nothing"), "");

    ctrl.SetAttribute("#wait", "state", "busy");
    LPCWSTR value = nullptr;
    HTMLayoutGetAttributeByName(ctrl.FindFirstElement("#wait"), "state", &value);
    // Stops here on null, since building a string from a null pointer on the next line would be
    // undefined.
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(std::u16string(value), u"busy");
    ctrl.RemoveAttribute("#wait", "state");
    // value still points at the earlier text, so finding null afterwards shows that the call
    // itself reports a missing attribute by writing null.
    HTMLayoutGetAttributeByName(ctrl.FindFirstElement("#wait"), "state", &value);
    EXPECT_EQ(value, nullptr);
    ctrl.SetAttribute("#nothing", "state", "busy");  // no element: nothing happens
    ctrl.SetStyleAttribute("#wait", "display", "none");
    // Brings the layout up to date with the new style before the box is measured.
    HTMLayoutUpdateElement(ctrl.FindFirstElement("#wait"), FALSE);
    const RECT hidden = ctrl.BoxOf("#wait");
    EXPECT_EQ(hidden.right - hidden.left, 0);  // display: none took it out

    const std::string png = PngPath("page-window-file");
    ASSERT_TRUE(platform::win32::WriteWindowPng(parent.hwnd(), png));
    // The point 10,10 is counted from the control's corner and not the frame's. With no body
    // margin it lies in the middle of the 20 by 20 picture.
    EXPECT_EQ(WindowPicture(png, parent.hwnd()).At(ctrl.m_hWnd, 10, 10), RGB(255, 0, 0));  // the file beside the page

    // A page from memory: "logo.png" is a program resource (green), found before any file.
    ASSERT_TRUE(Load(ctrl, "<body style='margin:0'><img src='logo.png' width='20' height='20'></body>"));
    const std::string resourcePng = PngPath("page-window-resource");
    ASSERT_TRUE(platform::win32::WriteWindowPng(parent.hwnd(), resourcePng));
    EXPECT_EQ(WindowPicture(resourcePng, parent.hwnd()).At(ctrl.m_hWnd, 10, 10), RGB(0, 200, 0));
}

TEST(HtmlPageWindow, MouseAndKeyMessagesRaiseCommandsAndLinks) {
    Frame parent(320, 200);
    RecordingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_VISIBLE, RECT{0, 0, 300, 160}, parent.wnd(), 43));
    ASSERT_TRUE(Load(ctrl,
                     "<style>div{behavior:command;width:60px;height:20px;margin:4px;background:#88A}"
                     "a{display:block;margin:4px}</style><body>"
                     "<div id='button_insert'></div><div id='button_remove' disabled></div>"
                     "<a id='help' href='help.html'>Help</a></body>"));
    ctrl.Click("#button_insert");
    // The disabled element gets the same messages and must add nothing, which the comparison of
    // the whole list checks.
    ctrl.Click("#button_remove");
    EXPECT_EQ(ctrl.commands, std::vector<std::string>{"button_insert"});
    EXPECT_EQ(GetFocus(), ctrl.m_hWnd);  // a click gives the page the keyboard

    // Keys go to the focused element: Enter and Space on the command.
    ctrl.commands.clear();
    // The focus is set by hand, because the last click went to the disabled element and the keys
    // must reach the other one.
    HTMLayoutSetElementState(ctrl.FindFirstElement("#button_insert"), STATE_FOCUS, 0, TRUE);
    ctrl.SendMessage(WM_KEYDOWN, VK_RETURN, 0);
    ctrl.SendMessage(WM_KEYUP, VK_RETURN, 0);
    ctrl.SendMessage(WM_KEYDOWN, VK_SPACE, 0);
    ctrl.SendMessage(WM_KEYUP, VK_SPACE, 0);
    // One command for each key: press and release together count once, for Enter as for Space.
    EXPECT_EQ(ctrl.commands, (std::vector<std::string>{"button_insert", "button_insert"}));

    const LPARAM onLink = ctrl.CentreOf("#help");
    ctrl.SendMessage(WM_MOUSEMOVE, 0, onLink);
    ctrl.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, onLink);
    ctrl.SendMessage(WM_LBUTTONUP, 0, onLink);
    // The link is a block and so spans the width of the page; the pointer leaves it by going down
    // to y 150, below the content but still inside the 160 high window.
    ctrl.SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(250, 150));
    EXPECT_EQ(ctrl.links, (std::vector<std::string>{"enter help.html", "open help.html", "leave help.html"}));

    // The cursor over a link is the hand.
    ctrl.SendMessage(WM_MOUSEMOVE, 0, onLink);
    // Sent by hand, since a mouse move delivered by SendMessage does not bring this message with
    // it. The hit-test code is in the low word and the mouse message that caused it in the high
    // word. The move just before decides which element the cursor is for.
    ctrl.SendMessage(WM_SETCURSOR, reinterpret_cast<WPARAM>(ctrl.m_hWnd), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // Handles can be compared because the system's stock cursors are shared: loading one again
    // gives the same handle.
    EXPECT_EQ(GetCursor(), LoadCursorA(nullptr, IDC_HAND));
}

TEST(HtmlPageWindow, AHostedWindowFollowsItsElementThroughAResizeAndAHide) {
    Frame parent(420, 300);
    RecordingCtrl ctrl;
    HWND preview = nullptr;
    ctrl.makeControl = [&](const std::string& id) -> HWND {
        if (id != "menu_preview") return nullptr;
        // Made 1 by 1 and without WS_VISIBLE, so any size or visibility seen later was given to it
        // by the page.
        preview = CreateWindowExA(0, "PageTestFrame", "", WS_CHILD, 0, 0, 1, 1, ctrl.m_hWnd, nullptr, nullptr,
                                  nullptr);
        return preview;
    };
    ASSERT_TRUE(ctrl.Create(WS_VISIBLE, RECT{0, 0, 400, 260}, parent.wnd(), 44));
    ASSERT_TRUE(Load(ctrl, "<body style='margin:10px'>"
                           "<div panel='appearance' selected style='height:20px'></div>"
                           "<div name='appearance' selected style='display:none'>"
                           "<div id='menu_preview' style='behavior:windowed;width:50%;height:120px'></div></div>"
                           "</body>"));
    // The window is asked for during the load even though its panel is display: none; only showing
    // it waits.
    ASSERT_NE(preview, nullptr);
    EXPECT_FALSE(IsWindowVisible(preview));  // its panel does not show yet
    // Matches the second div alone: the first is selected too, but has a panel attribute instead
    // of a name.
    ctrl.SetStyleAttribute("[name][selected]", "display", "block");
    HTMLayoutUpdateElement(ctrl.GetRootElement(), FALSE);
    RECT at{};
    // The window's rectangle comes in screen coordinates. Its corner is converted to the page's
    // client area and the size added back, so it compares directly with the layout.
    auto place = [&] {
        GetWindowRect(preview, &at);
        POINT topLeft{at.left, at.top};
        ScreenToClient(ctrl.m_hWnd, &topLeft);
        return RECT{topLeft.x, topLeft.y, topLeft.x + at.right - at.left, topLeft.y + at.bottom - at.top};
    };
    EXPECT_TRUE(IsWindowVisible(preview));
    RECT r = place();
    EXPECT_EQ(r.left, 10);
    // The body margin of 10 plus the 20 of the first div.
    EXPECT_EQ(r.top, 30);
    EXPECT_EQ(r.right - r.left, 190);  // half of 400 - 2 x 10
    EXPECT_EQ(r.bottom - r.top, 120);

    ctrl.MoveWindow(0, 0, 300, 260);  // the page is laid out at its new width
    r = place();
    // (300 - 2 x 10) / 2. No update is asked for in between, so the resize alone must lay out the
    // page and move the hosted window.
    EXPECT_EQ(r.right - r.left, 140);

    ctrl.RemoveAttribute("[name][selected]", "selected");
    // The selector is now [name] alone, since the line above took away the attribute that
    // [selected] needs.
    ctrl.SetStyleAttribute("[name]", "display", "none");
    HTMLayoutUpdateElement(ctrl.GetRootElement(), FALSE);
    EXPECT_FALSE(IsWindowVisible(preview));
    ctrl.DestroyWindow();
}

TEST(HtmlPageWindow, OnlyWebAndFileLinksReachTheDesktopOpener) {
    // A stand-in opener on the PATH writes what it was given, one argument per line.
    testsupport::TempFolder folder("html-opener");
    const std::filesystem::path log = std::filesystem::path(folder.Path()) / "opened.txt";
    const std::filesystem::path opener = std::filesystem::path(folder.Path()) / "xdg-open";
    // Each argument becomes a line of its own, so a link split at its spaces would show up as
    // several lines.
    std::ofstream(opener) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << log.string() << "'; done\n";
    // Without the execute permission the file could not be run as a program.
    std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
    // Copied into a string, because the pointer getenv returns may not survive the setenv below.
    const std::string oldPath = getenv("PATH") ? getenv("PATH") : "";
    // Put in front, so this script is found before an installed xdg-open.
    setenv("PATH", (std::filesystem::path(folder.Path()).string() + ":" + oldPath).c_str(), 1);

    Frame parent(300, 200);
    RecordingCtrl ctrl;
    ASSERT_TRUE(ctrl.Create(WS_VISIBLE, RECT{0, 0, 280, 160}, parent.wnd(), 45));
    const char* links[] = {"javascript:alert(1)", "mailto:someone@example.org", "--help", "help.html",
                           "ftp://example.org/x", "http://", "HTTPS://example.org/a b;c", "file:///tmp/x y.html",
                           "http://example.org/?q=$(id)"};
    for (const char* link : links) {
        NMHL_HYPERLINK nm{};
        // Must live until SendMessage returns, as szHREF only points into it.
        const std::u16string wide = htmlayout::Utf8ToUtf16(link);
        nm.hdr = {ctrl.m_hWnd, 0, BEHAVIOR_HYPERLINK};
        nm.action = HYPERLINK_CLICK;
        nm.szHREF = wide.c_str();
        // The answer is 0 for dropped and opened links alike, so only the log tells them apart.
        EXPECT_EQ(ctrl.SendMessage(WM_BEHAVIOR_NOTIFY, 0, reinterpret_cast<LPARAM>(&nm)), 0);
    }
    const std::vector<std::string> expected = {"HTTPS://example.org/a b;c", "file:///tmp/x y.html",
                                               "http://example.org/?q=$(id)"};
    std::vector<std::string> opened;
    // The openers are separate processes, so the log is polled, for at most 100 x 50 ms = 5 s.
    // Each round reads it afresh from the start; while the file does not exist yet, the round
    // simply finds no lines.
    for (int i = 0; i < 100 && opened.size() < expected.size(); i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        opened.clear();
        std::ifstream in(log);
        for (std::string line; std::getline(in, line);) opened.push_back(line);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // a wrong fourth would show by now
    opened.clear();
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) opened.push_back(line);
    std::sort(opened.begin(), opened.end());  // the openers ran side by side
    std::vector<std::string> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(opened, sorted);
    // The expectation above does not leave the test when it fails, so the old PATH is put back
    // after a mismatch too.
    setenv("PATH", oldPath.c_str(), 1);
}

}  // namespace
