// The list box: finding items, hit testing, selection by keys, mouse and
// wheel, its scroll bar, owner-drawn items and colours.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/controls/ListBox.h"

using namespace ctltest;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

constexpr int kListId = 9;

class ListBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 320, 240);
        font_ = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
        wintest::Pump();
    }
    void TearDown() override {
        DestroyWindow(parent_);
        DeleteObject(font_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    HWND MakeList(DWORD style, const std::vector<std::string>& items, int width = 150, int height = 120) {
        HWND list = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_,
                                    reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
        SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        for (const std::string& item : items) SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
        wintest::Pump();
        MessageLog::Get().Clear();
        return list;
    }
    static std::vector<std::string> Numbered(int count) {
        std::vector<std::string> items;
        for (int i = 0; i < count; i++) items.push_back("Item " + std::to_string(i));
        return items;
    }
    std::vector<WORD> Codes(HWND list) { return CommandCodes(parent_, list); }
    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
};

LRESULT Cur(HWND list) { return SendMessage(list, LB_GETCURSEL, 0, 0); }

TEST_F(ListBoxTest, FindStringMatchesTheRecording) {
    HWND list = MakeList(0, {"apple", "Banana", "apple pie", "APPLE", "cherry", "banana", "app"});
    HWND empty = MakeList(0, {});
    const RecordedTable table = RecordedTable::Load("ctl_listbox_find.tsv");
    ASSERT_GT(table.Size(), 50u);
    for (const auto& row : table.Rows()) {
        std::string text = row["string"];
        HWND target = list;
        const std::string emptyMark = " (empty list)";
        if (text.size() > emptyMark.size() && text.compare(text.size() - emptyMark.size(), emptyMark.size(), emptyMark) == 0) {
            text.erase(text.size() - emptyMark.size());
            target = empty;
        }
        ASSERT_GE(text.size(), 2u);
        text = text.substr(1, text.size() - 2);  // the quotes
        const UINT message = row["message"] == "LB_FINDSTRINGEXACT" ? LB_FINDSTRINGEXACT : LB_FINDSTRING;
        EXPECT_EQ(SendMessage(target, message, static_cast<WPARAM>(row.Number("start")), reinterpret_cast<LPARAM>(text.c_str())),
                  row.Number("result"))
            << row["message"] << " start " << row["start"] << " " << row["string"] << " (recorded line " << row.Line() << ")";
    }
}

TEST_F(ListBoxTest, ItemFromPointMatchesTheRecording) {
    // The recorded list: 150x120 with a border and a scroll bar, ten items; made
    // with the system font's items it keeps its height to whole ones.
    HWND list = MakeList(WS_BORDER | WS_VSCROLL, Numbered(10));
    RECT client;
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 132);
    EXPECT_EQ(client.bottom, 112);
    // Without an explicit height the item is as high as the font's text.
    HDC dc = GetDC(list);
    SelectObject(dc, font_);
    TEXTMETRICA tm;
    GetTextMetrics(dc, &tm);
    ReleaseDC(list, dc);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), tm.tmHeight);

    // The font rows depend on the recording's font; the fixed-height rows do not.
    const RecordedTable table = RecordedTable::Load("ctl_listbox_point.tsv");
    int compared = 0;
    for (const auto& row : table.Rows()) {
        const std::string setup = row["setup"];
        if (setup.rfind("LB_SETITEMHEIGHT(16)", 0) != 0) continue;
        SendMessage(list, LB_SETITEMHEIGHT, 0, 16);
        SendMessage(list, LB_SETTOPINDEX, setup.find("top 3") != std::string::npos ? 3 : 0, 0);
        const LRESULT raw = SendMessage(list, LB_ITEMFROMPOINT, 0,
                                        MAKELPARAM(static_cast<WORD>(row.Number("x")), static_cast<WORD>(row.Number("y"))));
        EXPECT_EQ(raw, row.Number("raw")) << setup << " at " << row["x"] << "," << row["y"] << " (recorded line "
                                          << row.Line() << ")";
        compared++;
    }
    EXPECT_GE(compared, 30);
    // An empty list has no item at any point.
    HWND empty = MakeList(0, {});
    EXPECT_EQ(HIWORD(SendMessage(empty, LB_ITEMFROMPOINT, 0, MAKELPARAM(5, 5))), 1);
}

TEST_F(ListBoxTest, SelectionFromCallsIsQuietAndClamped) {
    HWND list = MakeList(LBS_NOTIFY, {"one", "two", "three"});
    EXPECT_EQ(Cur(list), LB_ERR);
    struct Case {
        int set;
        LRESULT answer;
        LRESULT after;
    } cases[] = {
        {1, 1, 1},
        {3, LB_ERR, 1},       // past the end: refused, the selection stays
        {-5, LB_ERR, 1},      // below -1: refused too
        {2, 2, 2},
        {-1, LB_ERR, LB_ERR}  // -1 clears, and says LB_ERR although nothing failed
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(c.set), 0), c.answer) << c.set;
        EXPECT_EQ(Cur(list), c.after) << c.set;
    }
    EXPECT_TRUE(Codes(list).empty());

    // Texts, counts and their errors.
    char buffer[32] = {};
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)), 5);
    EXPECT_STREQ(buffer, "three");
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 1, 0), 3);
    EXPECT_EQ(SendMessage(list, LB_GETTEXTLEN, 3, 0), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETTEXT, 7, reinterpret_cast<LPARAM>(buffer)), LB_ERR);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 3);
    // Deleting the selected item leaves none selected; items below move up.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(SendMessage(list, LB_DELETESTRING, 0, 0), 2);
    EXPECT_EQ(Cur(list), 1);
    SendMessage(list, LB_DELETESTRING, 1, 0);
    EXPECT_EQ(Cur(list), LB_ERR);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(Cur(list), LB_ERR);

    // A sorted list places each new item by its text, case aside.
    HWND sorted = MakeList(LBS_SORT, {"pear", "Apple", "fig", "banana"});
    std::vector<std::string> order;
    for (int i = 0; i < 4; i++) {
        SendMessage(sorted, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        order.push_back(buffer);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"Apple", "banana", "fig", "pear"}));
}

TEST_F(ListBoxTest, KeysMoveTheSelectionAndNotify) {
    HWND list = MakeList(LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, Numbered(30), 150, 100);
    SetFocus(list);
    wintest::Pump();
    const int page = static_cast<int>(100 / SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    MessageLog::Get().Clear();
    struct Step {
        BYTE key;
        LRESULT selected;
    } steps[] = {
        {VK_DOWN, 0},  // nothing selected yet: the focus item is taken
        {VK_DOWN, 1},
        {VK_UP, 0},
        {VK_UP, 0},  // already at the top: no change
        {VK_END, 29},
        {VK_PRIOR, 29 - (page - 1)},
        {VK_HOME, 0},
        {VK_NEXT, page - 1},
    };
    int changes = 0;
    LRESULT previous = LB_ERR;
    for (const Step& step : steps) {
        Key(step.key, step.key != VK_DOWN && step.key != VK_UP);
        EXPECT_EQ(Cur(list), step.selected) << "key " << int(step.key);
        changes += Cur(list) != previous;
        previous = Cur(list);
        // The selection is always in view.
        const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
        EXPECT_LE(top, Cur(list));
        EXPECT_GT(top + page, Cur(list));
    }
    int selChanges = 0;
    for (WORD code : Codes(list)) selChanges += code == LBN_SELCHANGE;
    EXPECT_EQ(selChanges, changes);

    // A typed letter goes to the next item starting with it, wrapping round.
    HWND fruit = MakeList(LBS_NOTIFY, {"cherry", "banana", "apple", "blueberry"});
    SetFocus(fruit);
    Type("b");
    EXPECT_EQ(Cur(fruit), 1);
    Type("b");
    EXPECT_EQ(Cur(fruit), 3);
    Type("b");
    EXPECT_EQ(Cur(fruit), 1);

    // Without LBS_NOTIFY the parent hears of the focus only.
    HWND quiet = MakeList(0, Numbered(5));
    SetFocus(quiet);
    Key(VK_DOWN);
    Key(VK_DOWN);
    EXPECT_EQ(Cur(quiet), 1);
    EXPECT_EQ(Codes(quiet), (std::vector<WORD>{LBN_SETFOCUS}));
}

TEST_F(ListBoxTest, ClicksSelectDoubleClicksNotifyAndDragsFollow) {
    HWND list = MakeList(LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, Numbered(20), 150, 100);
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    Click(list, 20, 2 * h + 1);
    EXPECT_EQ(GetFocus(), list);
    EXPECT_EQ(Cur(list), 2);
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_SETFOCUS, LBN_SELCHANGE}));
    MessageLog::Get().Clear();
    // A second click on the same item soon after is a double-click.
    Click(list, 20, 2 * h + 1);
    EXPECT_EQ(Codes(list), (std::vector<WORD>{LBN_DBLCLK}));
    MessageLog::Get().Clear();
    // Below the last item nothing changes.
    HWND shortList = MakeList(LBS_NOTIFY, {"a", "b"});
    Click(shortList, 20, 5 * h);
    EXPECT_EQ(Cur(shortList), LB_ERR);
    DestroyWindow(shortList);

    // A drag selects what it passes over and ends on the item released on.
    MessageLog::Get().Clear();
    Drag(list, 20, 1, 20, 4 * h + 2);
    EXPECT_EQ(Cur(list), 4);
    // Released below the list: the last whole item, nothing scrolled.
    const int page = 100 / h;
    Drag(list, 20, h + 1, 20, 100 + 10, 1);  // not where the last drag began: that would be a double-click
    EXPECT_EQ(Cur(list), page - 1);
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(GetCapture(), nullptr);
    // Held below it, the list scrolls on, an item at a time, until let go.
    const POINT a = OnScreen(list, 20, 2 * h + 1), b = OnScreen(list, 20, 100 + 10);
    INPUT press[] = {MouseAt(a.x, a.y, 0), MouseAt(a.x, a.y, MOUSEEVENTF_LEFTDOWN), MouseAt(b.x, b.y, 0)};
    SendInput(3, press, sizeof(INPUT));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (SendMessage(list, LB_GETTOPINDEX, 0, 0) < 3 && std::chrono::steady_clock::now() < deadline) {
        wintest::Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    INPUT release[] = {MouseAt(b.x, b.y, MOUSEEVENTF_LEFTUP)};
    SendInput(1, release, sizeof(INPUT));
    wintest::Pump();
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_GE(top, 3);
    EXPECT_EQ(Cur(list), top + page - 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    wintest::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), top) << "no scrolling once let go";
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(ListBoxTest, TheScrollBarAndTheWheel) {
    HWND list = MakeList(WS_VSCROLL | LBS_NOINTEGRALHEIGHT, Numbered(4), 150, 100);
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    RECT client;
    GetClientRect(list, &client);
    // Four items fit: no bar.
    EXPECT_EQ(client.right, 150);
    for (int i = 4; i < 40; i++) {
        const std::string text = "Item " + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    GetClientRect(list, &client);
    EXPECT_EQ(client.right, 150 - GetSystemMetrics(SM_CXVSCROLL));
    const int page = client.bottom / h;
    SCROLLINFO si{sizeof si, SIF_ALL, 0, 0, 0, 0, 0};
    ASSERT_TRUE(GetScrollInfo(list, SB_VERT, &si));
    EXPECT_EQ(si.nMin, 0);
    EXPECT_EQ(si.nMax, 39);
    EXPECT_EQ(si.nPage, static_cast<UINT>(page));

    struct Case {
        UINT message;
        WPARAM wParam;
        int top;
    } cases[] = {
        {WM_VSCROLL, SB_LINEDOWN, 1},
        {WM_VSCROLL, SB_PAGEDOWN, 1 + page - 1},
        {WM_VSCROLL, MAKEWPARAM(SB_THUMBTRACK, 20), 20},
        {WM_VSCROLL, SB_BOTTOM, 40 - page},  // the last page stays full
        {WM_VSCROLL, SB_LINEDOWN, 40 - page},
        {WM_VSCROLL, SB_TOP, 0},
        {WM_VSCROLL, SB_LINEUP, 0},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-WHEEL_DELTA)), 3},  // three lines a notch
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 3},           // half a notch waits
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(-60)), 6},
        {WM_MOUSEWHEEL, MAKEWPARAM(0, static_cast<WORD>(2 * WHEEL_DELTA)), 0},
    };
    for (const Case& c : cases) {
        SendMessage(list, c.message, c.wParam, 0);
        EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), c.top) << std::hex << c.message << " " << c.wParam;
        EXPECT_EQ(GetScrollPos(list, SB_VERT), c.top);
    }
    // The wheel turns the list that has the focus and leaves the selection.
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SetFocus(list);
    mouse_event(MOUSEEVENTF_WHEEL, 0, 0, static_cast<DWORD>(-WHEEL_DELTA), 0);
    wintest::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(Cur(list), 2);
    // LB_SETCURSEL brings the item into view.
    SendMessage(list, LB_SETCURSEL, 30, 0);
    const LRESULT top = SendMessage(list, LB_GETTOPINDEX, 0, 0);
    EXPECT_TRUE(top <= 30 && 30 < top + page) << top;
}

TEST_F(ListBoxTest, OwnerDrawnItemsAreMeasuredAndDrawnByTheParent) {
    struct Drawn {
        UINT item, state;
        RECT rect;
        ULONG_PTR data;
    };
    std::vector<Drawn> drawn;
    int measured = 0;
    const COLORREF colours[] = {RGB(200, 0, 0), RGB(0, 150, 0), RGB(0, 0, 200), RGB(200, 200, 0)};
    MessageLog::Get().OnMessage(parent_, [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        if (message == WM_MEASUREITEM) {
            auto* mis = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            EXPECT_EQ(mis->CtlType, static_cast<UINT>(ODT_LISTBOX));
            EXPECT_EQ(mis->CtlID, static_cast<UINT>(kListId));
            EXPECT_GT(mis->itemHeight, 0u);
            mis->itemHeight = 18;
            measured++;
            result = TRUE;
            return true;
        }
        if (message == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            drawn.push_back({dis->itemID, dis->itemState, dis->rcItem, dis->itemData});
            // The selected item is drawn framed in black, the others plain.
            HBRUSH fill = CreateSolidBrush(colours[dis->itemID % 4]);
            FillRect(dis->hDC, &dis->rcItem, fill);
            DeleteObject(fill);
            if (dis->itemState & ODS_SELECTED) FrameRect(dis->hDC, &dis->rcItem, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            result = TRUE;
            return true;
        }
        return false;
    });
    HWND list = CreateWindowExA(0, WC_LISTBOXA, "", WS_CHILD | WS_VISIBLE | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY,
                                10, 10, 120, 80, parent_, reinterpret_cast<HMENU>(kListId), nullptr, nullptr);
    EXPECT_EQ(measured, 1);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 18);
    SendMessage(list, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    EXPECT_EQ(SendMessage(list, LB_GETITEMHEIGHT, 0, 0), 18) << "the owner's height survives a font";
    for (const char* text : {"red", "green", "blue", "yellow", "hidden"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(list, LB_SETITEMDATA, 2, 0xB10E);
    SendMessage(list, LB_SETCURSEL, 1, 0);
    SetFocus(list);
    drawn.clear();
    InvalidateRect(list, nullptr, TRUE);
    Settle(list);

    // Items 0..4 show (80 / 18 = 4 whole, the fifth in part); each with its state and rectangle.
    ASSERT_GE(drawn.size(), 4u);
    for (const Drawn& d : drawn) {
        EXPECT_EQ(d.rect.top, static_cast<LONG>(d.item) * 18);
        EXPECT_EQ(d.rect.bottom - d.rect.top, 18);
        EXPECT_EQ(d.rect.right, 120);
        EXPECT_EQ((d.state & ODS_SELECTED) != 0, d.item == 1) << d.item;
        EXPECT_EQ((d.state & ODS_FOCUS) != 0, d.item == 1) << d.item;
        EXPECT_EQ(d.data, d.item == 2 ? 0xB10Eu : 0u);
    }
    // The pixels are the owner's: each item's colour, the selected one framed.
    for (int i = 0; i < 4; i++) EXPECT_EQ(PixelAt(list, 60, i * 18 + 9), colours[i]) << i;
    EXPECT_EQ(PixelAt(list, 0, 18 + 9), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt(list, 0, 9), colours[0]);
    // Strings are kept with LBS_HASSTRINGS, and found.
    EXPECT_EQ(SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("BLUE")), 2);
    MessageLog::Get().OnMessage(parent_, nullptr);
}

TEST_F(ListBoxTest, ColoursFromTheParentAndSelectionInHighlight) {
    HBRUSH back = CreateSolidBrush(RGB(255, 255, 225));
    MessageLog::Get().OnMessage(parent_, [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_CTLCOLORLISTBOX) return false;
        SetTextColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 160));
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 225));
        result = reinterpret_cast<LRESULT>(back);
        return true;
    });
    HWND list = MakeList(0, {"WWWW", "WWWW", "WWWW"});
    SendMessage(list, LB_SETCURSEL, 1, 0);
    InvalidateRect(list, nullptr, TRUE);
    Settle(list);
    const int h = static_cast<int>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
    EXPECT_EQ(PixelAt(list, 140, 3 * h + 5), RGB(255, 255, 225));  // below the items
    EXPECT_EQ(PixelAt(list, 140, h + h / 2), GetSysColor(COLOR_HIGHLIGHT));
    // Text in the parent's colour on the unselected item.
    bool inked = false;
    for (int x = 0; x < 40 && !inked; x++)
        for (int y = 0; y < h && !inked; y++) inked = PixelAt(list, x, y) == RGB(0, 0, 160);
    EXPECT_TRUE(inked);

    // Moved to the desktop (as a drop-down list is), it still asks and tells
    // the window it was made in.
    MessageLog::Get().Clear();
    SetParent(list, nullptr);
    InvalidateRect(list, nullptr, TRUE);
    Settle(list);
    bool asked = false;
    for (const auto& entry : MessageLog::Get().Entries()) asked = asked || (entry.hwnd == parent_ && entry.message == WM_CTLCOLORLISTBOX);
    EXPECT_TRUE(asked);
    DestroyWindow(list);
    MessageLog::Get().OnMessage(parent_, nullptr);
    DeleteObject(back);
}

}  // namespace
