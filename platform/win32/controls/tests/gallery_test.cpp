// Every control in its states, drawn into one dialog-like window and written
// as a PNG for people to look at; the test checks what must show.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ControlTestSupport.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/HotKey.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/TrackBar.h"
#include "platform/win32/controls/UpDown.h"

using namespace ctltest;
using wintest::MessageLog;

namespace {

struct Label {
    int x, y;
    const char* text;
};

TEST(ControlGallery, EveryControlInItsStates) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    HWND dialog = wintest::MakeWindow("Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 600, 400);
    SetClassLongPtrA(dialog, GCLP_HBRBACKGROUND, COLOR_3DFACE + 1);
    std::vector<Label> labels;
    const COLORREF swatches[] = {RGB(192, 0, 0), RGB(0, 128, 0), RGB(0, 0, 192), RGB(255, 192, 0), RGB(128, 0, 128)};
    MessageLog::Get().OnMessage(dialog, [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        // The owner-drawn list: a colour swatch and its name on each row.
        if (message == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            const bool selected = (dis->itemState & ODS_SELECTED) != 0;
            FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            RECT swatch{dis->rcItem.left + 2, dis->rcItem.top + 2, dis->rcItem.left + 22, dis->rcItem.bottom - 2};
            HBRUSH fill = CreateSolidBrush(swatches[dis->itemID % 5]);
            FillRect(dis->hDC, &swatch, fill);
            DeleteObject(fill);
            FrameRect(dis->hDC, &swatch, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            char text[32] = {};
            SendMessage(dis->hwndItem, LB_GETTEXT, dis->itemID, reinterpret_cast<LPARAM>(text));
            SelectObject(dis->hDC, font);
            SetBkMode(dis->hDC, TRANSPARENT);
            SetTextColor(dis->hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
            TextOut(dis->hDC, dis->rcItem.left + 28, dis->rcItem.top + 2, text, static_cast<int>(strlen(text)));
            if (dis->itemState & ODS_FOCUS) DrawFocusRect(dis->hDC, &dis->rcItem);
            result = TRUE;
            return true;
        }
        if (message == WM_MEASUREITEM) {
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
            result = TRUE;
            return true;
        }
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        for (const Label& label : labels) TextOut(dc, label.x, label.y, label.text, static_cast<int>(strlen(label.text)));
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    });
    auto make = [&](const char* cls, const char* text, DWORD style, DWORD exStyle, int x, int y, int w, int h) {
        HWND hwnd = CreateWindowExA(exStyle, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, dialog, nullptr,
                                    nullptr, nullptr);
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        return hwnd;
    };

    // Edits: focused with a selection, plain, disabled, password, multi-line.
    labels.push_back({12, 14, "Edit (focus, selection):"});
    HWND focused = make(WC_EDITA, "Selected words here", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 150, 10, 170, 21);
    labels.push_back({12, 42, "Edit (plain, border):"});
    make(WC_EDITA, "Plain text", ES_AUTOHSCROLL | WS_BORDER, 0, 150, 38, 170, 21);
    labels.push_back({12, 70, "Edit (disabled):"});
    HWND disabled = make(WC_EDITA, "Disabled text", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 150, 66, 170, 21);
    EnableWindow(disabled, FALSE);
    labels.push_back({12, 98, "Edit (password):"});
    make(WC_EDITA, "secret", ES_AUTOHSCROLL | ES_PASSWORD, WS_EX_CLIENTEDGE, 150, 94, 170, 21);
    labels.push_back({12, 126, "Edit (multi-line):"});
    make(WC_EDITA, "A multi-line edit wraps its words at the right edge.\r\nA second paragraph.",
         ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, WS_EX_CLIENTEDGE, 150, 122, 170, 62);

    // List boxes: with a selection and a scroll bar, disabled, owner-drawn.
    labels.push_back({12, 204, "List box (selection):"});
    HWND list = make(WC_LISTBOXA, "", WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 150, 200, 170, 84);
    for (const char* item : {"Arial", "Courier New", "Georgia", "Tahoma", "Times New Roman", "Trebuchet MS", "Verdana",
                             "Webdings", "Wingdings"})
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(list, LB_SETCURSEL, 3, 0);
    labels.push_back({12, 298, "List box (disabled):"});
    HWND disabledList = make(WC_LISTBOXA, "", LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 150, 294, 170, 48);
    for (const char* item : {"Left", "Centre", "Right"}) SendMessage(disabledList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(disabledList, LB_SETCURSEL, 1, 0);
    EnableWindow(disabledList, FALSE);

    // Right column: up-down beside an edit, track bars, hot-keys, owner-drawn list.
    auto spin = [&](int y, bool enabled) {
        HWND edit = make(WC_EDITA, "12", ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 470, y, 60, 21);
        HWND updown = make(UPDOWN_CLASSA, "", UDS_ARROWKEYS, 0, 530, y, 16, 21);
        EnableWindow(edit, enabled);
        EnableWindow(updown, enabled);
        return updown;
    };
    labels.push_back({350, 14, "Up-down:"});
    spin(10, true);
    labels.push_back({350, 42, "Up-down (disabled):"});
    spin(38, false);
    labels.push_back({350, 74, "Track bar:"});
    HWND track = make(TRACKBAR_CLASSA, "", TBS_BOTH | TBS_NOTICKS, 0, 466, 66, 120, 28);
    SendMessage(track, TBM_SETPOS, TRUE, 40);
    labels.push_back({350, 108, "Track bar (disabled):"});
    HWND disabledTrack = make(TRACKBAR_CLASSA, "", TBS_BOTH | TBS_NOTICKS, 0, 466, 100, 120, 28);
    SendMessage(disabledTrack, TBM_SETPOS, TRUE, 70);
    EnableWindow(disabledTrack, FALSE);
    labels.push_back({350, 140, "Hot-key:"});
    HWND hotkey = make(HOTKEY_CLASSA, "", 0, WS_EX_CLIENTEDGE, 470, 136, 116, 21);
    SendMessage(hotkey, HKM_SETHOTKEY, VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8), 0);
    labels.push_back({350, 168, "Hot-key (disabled):"});
    HWND disabledHotkey = make(HOTKEY_CLASSA, "", 0, WS_EX_CLIENTEDGE, 470, 164, 116, 21);
    SendMessage(disabledHotkey, HKM_SETHOTKEY, VK_DELETE | ((HOTKEYF_ALT | HOTKEYF_EXT) << 8), 0);
    EnableWindow(disabledHotkey, FALSE);
    labels.push_back({350, 204, "Owner-drawn list:"});
    HWND drawn = make(WC_LISTBOXA, "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 470, 200,
                      116, 94);
    for (const char* item : {"Red", "Green", "Blue", "Amber", "Purple"}) SendMessage(drawn, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(drawn, LB_SETCURSEL, 2, 0);

    // Shown once filled, as a dialog is.
    ShowWindow(dialog, SW_SHOW);
    SetFocus(focused);
    SendMessage(focused, EM_SETSEL, 9, 14);
    UpdateWindow(dialog);
    wintest::Pump();

    const std::string dir = LINTARO_CONTROLS_PNG_DIR;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/controls.png";
    ASSERT_TRUE(platform::win32::WriteWindowPng(dialog, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);

    // The selection shows in the highlight colour while the edit has the focus.
    const int selX = static_cast<SHORT>(LOWORD(SendMessage(focused, EM_POSFROMCHAR, 10, 0)));
    EXPECT_EQ(PixelAt(focused, selX, 1), GetSysColor(COLOR_HIGHLIGHT));
    // The list's selection and the owner-drawn row in their colours; the
    // track bar's thumb in the button face; the hot-key's text.
    const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    EXPECT_EQ(PixelAt(list, 120, static_cast<int>(3 * h + h / 2)), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(drawn, 100, 2 * 18 + 9), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(drawn, 12, 2 * 18 + 9), swatches[2]);
    RECT thumb;
    SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_EQ(PixelAt(track, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(WindowText(hotkey), "Ctrl + Shift + F5");
    DestroyWindow(dialog);
    DeleteObject(font);
    wintest::Pump();
}

}  // namespace
