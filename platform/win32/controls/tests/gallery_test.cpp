// Every control in its states, drawn into one dialog-like window and written
// as a PNG for people to look at; the test checks what must show.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/Paint.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/controls/DateTime.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/HotKey.h"
#include "platform/win32/controls/ListBox.h"
#include "platform/win32/controls/MonthCal.h"
#include "platform/win32/controls/TrackBar.h"
#include "platform/win32/controls/UpDown.h"

using namespace ctltest;
using wintest::MessageLog;

namespace {

// Text is drawn at client coordinates of the dialog by the WM_PAINT branch below. Only the pointer
// is kept, so the string must outlive the window; the test passes literals.
struct Label {
    int x, y;
    const char* text;
};

// Paints what a window shows now onto the picture of the dialog, where it
// lies on the screen: a state that cannot show at the same time as the
// others (a second focus) or a pop-up window of its own.
void Overlay(cairo_surface_t* picture, HWND dialog, HWND window, const std::string& dir) {
    // Each call uses the same scratch file and removes it at the end, so calls have to follow one
    // another and not overlap.
    const std::string path = dir + "/overlay.png";
    // A failed ASSERT here returns from Overlay only; the calling test goes on with the picture as
    // it was.
    ASSERT_TRUE(platform::win32::WriteWindowPng(window, path));
    cairo_surface_t* part = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(part), CAIRO_STATUS_SUCCESS);
    RECT from, at;
    // Both rectangles are in screen coordinates, so their difference is the offset within the
    // picture, whose origin is the dialog's outer corner. With the dialog at 60,60, a window at
    // 210,440 lands at 150,380.
    GetWindowRect(dialog, &from);
    GetWindowRect(window, &at);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_surface(cr, part, at.left - from.left, at.top - from.top);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(part);
    std::filesystem::remove(path);
}

TEST(ControlGallery, EveryControlInItsStates) {
    // Dates in one locale whatever the machine's.
    const char* locale = std::getenv("LC_ALL");
    // A copy, because setenv may invalidate what getenv returned. The pointer itself is later only
    // compared with null, to tell an unset variable from an empty one.
    const std::string savedLocale = locale != nullptr ? locale : "";
    setenv("LC_ALL", "en_US.UTF-8", 1);
    // The negative height asks for a character height of 11, not a cell height. This one font
    // serves the controls, the labels and the owner-drawn rows, so it is deleted only after the
    // dialog is gone.
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    HWND dialog = wintest::MakeWindow("Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 600, 720);
    // A class brush may be a system colour index plus one, which keeps index 0 apart from a null
    // brush. The change applies to the window class, and BeginPaint erases the dialog with it.
    SetClassLongPtrA(dialog, GCLP_HBRBACKGROUND, COLOR_3DFACE + 1);
    std::vector<Label> labels;
    const COLORREF swatches[] = {RGB(192, 0, 0), RGB(0, 128, 0), RGB(0, 0, 192), RGB(255, 192, 0), RGB(128, 0, 128)};
    // Installed before any control is made, because a fixed owner-drawn list asks its parent for
    // the row height while it is being created. The captures are by reference: labels added later
    // are still painted, and the locals must live until the dialog is destroyed.
    MessageLog::Get().OnMessage(dialog, [&](HWND hwnd, UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
        // The owner-drawn list: a colour swatch and its name on each row.
        if (message == WM_DRAWITEM) {
            auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            const bool selected = (dis->itemState & ODS_SELECTED) != 0;
            FillRect(dis->hDC, &dis->rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
            // The swatch is 20 wide and leaves 2 pixels above and below. In row 2 of 18-pixel rows
            // it covers x 2 to 22 and y 38 to 52, which is where the probe at 12,45 further down
            // falls.
            RECT swatch{dis->rcItem.left + 2, dis->rcItem.top + 2, dis->rcItem.left + 22, dis->rcItem.bottom - 2};
            // The remainder keeps the index inside the five colours whatever the item number is;
            // row 2, "Blue", gets swatches[2].
            HBRUSH fill = CreateSolidBrush(swatches[dis->itemID % 5]);
            FillRect(dis->hDC, &swatch, fill);
            DeleteObject(fill);
            FrameRect(dis->hDC, &swatch, reinterpret_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // LB_GETTEXT is not told the size of the buffer, so 32 bytes must hold the longest
            // name plus its terminator. The zero fill leaves an empty string if no text is
            // returned.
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
            // The pixel checks at the end count on this height: the middle of row 2 is 2 * 18 + 9
            // = 45. Five rows take 90 pixels, just the inner height of the 94-pixel list with its
            // 2-pixel borders.
            reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = 18;
            result = TRUE;
            return true;
        }
        if (message != WM_PAINT) return false;
        PAINTSTRUCT ps;
        // BeginPaint also validates the update region; without it WM_PAINT would keep coming back.
        HDC dc = BeginPaint(hwnd, &ps);
        SelectObject(dc, font);
        SetBkMode(dc, TRANSPARENT);
        for (const Label& label : labels) TextOut(dc, label.x, label.y, label.text, static_cast<int>(strlen(label.text)));
        EndPaint(hwnd, &ps);
        result = 0;
        return true;
    });
    // Makes a child of the dialog and gives it the shared font, which stays owned by the test. No
    // redraw is asked for, since the dialog is still hidden while it is being filled.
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
    // LBS_NOINTEGRALHEIGHT keeps the list at exactly 84 pixels; otherwise it would shrink to whole
    // rows. Without LBS_SORT the items stay in the order added, so index 3 is "Tahoma".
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
        // The two are only placed side by side, the arrows starting at 470 + 60 = 530; no buddy is
        // set, so the up-down does not drive the edit's number.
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
    // The low byte of the value is the virtual key and the high byte the modifier flags: Ctrl (2)
    // and Shift (1) over F5 (0x74) give 0x0374.
    SendMessage(hotkey, HKM_SETHOTKEY, VK_F5 | ((HOTKEYF_CONTROL | HOTKEYF_SHIFT) << 8), 0);
    labels.push_back({350, 168, "Hot-key (disabled):"});
    HWND disabledHotkey = make(HOTKEY_CLASSA, "", 0, WS_EX_CLIENTEDGE, 470, 164, 116, 21);
    // HOTKEYF_EXT makes this the separate Delete key; without it the same virtual key means the
    // one on the number pad.
    SendMessage(disabledHotkey, HKM_SETHOTKEY, VK_DELETE | ((HOTKEYF_ALT | HOTKEYF_EXT) << 8), 0);
    EnableWindow(disabledHotkey, FALSE);
    labels.push_back({350, 204, "Owner-drawn list:"});
    // LBS_HASSTRINGS makes the list store the strings, so that the drawing code can fetch them
    // with LB_GETTEXT. Without it an owner-drawn list would keep only the pointer values as item
    // data.
    HWND drawn = make(WC_LISTBOXA, "", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 470, 200,
                      116, 94);
    for (const char* item : {"Red", "Green", "Blue", "Amber", "Purple"}) SendMessage(drawn, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    SendMessage(drawn, LB_SETCURSEL, 2, 0);

    // Date-time pickers: the drop-down form (focused, without a date,
    // disabled, open), the up-down form, and a month calendar of its own.
    // The calendar's today is fixed so that the picture stays the same.
    const char* pictureFormat = "dd/MM/yyy";
    SYSTEMTIME when{};
    // A leap day, and an hour past noon so that the 12-hour form can be told from the 24-hour one.
    when.wYear = 2024, when.wMonth = 2, when.wDay = 29, when.wHour = 13, when.wMinute = 45, when.wSecond = 30;
    // DTS_TIMEFORMAT contains the DTS_UPDOWN bit, so the time pickers skip the date format and
    // show the locale's time, while the date pickers get the fixed picture.
    auto picker = [&](DWORD style, int x, int y, int w) {
        HWND hwnd = make(DATETIMEPICK_CLASSA, "", style, 0, x, y, w, 21);
        SendMessage(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&when));
        if (!(style & DTS_UPDOWN)) SendMessage(hwnd, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(pictureFormat));
        return hwnd;
    };
    labels.push_back({12, 364, "Date picker (focus):"});
    HWND focusedPicker = picker(DTS_SHORTDATEFORMAT, 150, 360, 170);
    labels.push_back({12, 392, "Date picker (no date):"});
    HWND nonePicker = picker(DTS_SHORTDATEFORMAT | DTS_SHOWNONE, 150, 388, 170);
    // Comes after the picker lambda has set a valid date: the control then still has a date to
    // show in grey, which the checks at the end look for.
    SendMessage(nonePicker, DTM_SETSYSTEMTIME, GDT_NONE, 0);
    labels.push_back({12, 420, "Date picker (disabled):"});
    EnableWindow(picker(DTS_SHORTDATEFORMAT, 150, 416, 170), FALSE);
    labels.push_back({12, 448, "Time picker (up-down):"});
    HWND timePicker = picker(DTS_TIMEFORMAT, 150, 444, 170);
    labels.push_back({12, 476, "Time picker (disabled):"});
    EnableWindow(picker(DTS_TIMEFORMAT, 150, 472, 170), FALSE);
    labels.push_back({12, 508, "Month calendar:"});
    // The size of 10 by 10 is a placeholder. The space needed depends on the font, so it is asked
    // for once make has set one.
    HWND calendar = make(MONTHCAL_CLASSA, "", 0, WS_EX_CLIENTEDGE, 150, 504, 10, 10);
    SYSTEMTIME today = when;
    // A different day from the selected 29th, so that the mark for today and the selection do not
    // fall on the same cell.
    today.wDay = 14;
    SendMessage(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&when));
    RECT need{};
    SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    // The minimum is for the client area; the 4 extra pixels are the 2-pixel sunken border on both
    // sides.
    SetWindowPos(calendar, nullptr, 0, 0, need.right + 4, need.bottom + 4, SWP_NOMOVE | SWP_NOZORDER);
    labels.push_back({350, 364, "Date picker (open):"});
    HWND openPicker = picker(DTS_SHORTDATEFORMAT | DTS_RIGHTALIGN, 470, 360, 116);

    // Shown once filled, as a dialog is.
    ShowWindow(dialog, SW_SHOW);
    // Focus is given only after the dialog is shown, as a hidden window is not where the keyboard
    // should be. The selection from 9 to 14 then covers "words".
    SetFocus(focused);
    SendMessage(focused, EM_SETSEL, 9, 14);
    UpdateWindow(dialog);
    wintest::Pump();

    const std::string dir = LINTARO_CONTROLS_PNG_DIR;
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/controls.png";
    // This first picture holds the state with the edit focused. The later states are painted over
    // it in memory, and the result replaces the same file.
    ASSERT_TRUE(platform::win32::WriteWindowPng(dialog, path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);

    // The focused picker shows its selected field in the highlight colour.
    SetFocus(focusedPicker);
    Settle(focusedPicker);
    Overlay(picture, dialog, focusedPicker, dir);
    RECT client;
    GetClientRect(focusedPicker, &client);
    EXPECT_EQ(PixelAt(focusedPicker, 4, client.bottom / 2), GetSysColor(COLOR_HIGHLIGHT));
    // The open one: its calendar under it, right-aligned, with the focus.
    SetFocus(openPicker);
    // Keyboard input goes to the focused window, so the picker needs the focus first. The messages
    // must then be pumped before DTM_GETMONTHCAL, which returns null while no calendar is open.
    keybd_event(VK_F4, 0, 0, 0);
    keybd_event(VK_F4, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump();
    HWND dropped = reinterpret_cast<HWND>(SendMessage(openPicker, DTM_GETMONTHCAL, 0, 0));
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(GetFocus(), dropped);
    // The drop-down calendar is a window of its own with its own idea of today, so it needs the
    // fixed date as well, before it is captured.
    SendMessage(dropped, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    Settle(openPicker);
    Settle(dropped);
    Overlay(picture, dialog, openPicker, dir);
    Overlay(picture, dialog, dropped, dir);
    RECT pickerRect, droppedRect;
    GetWindowRect(openPicker, &pickerRect);
    GetWindowRect(dropped, &droppedRect);
    // DTS_RIGHTALIGN lines up the right edges. The bottom of a RECT is exclusive, so equal values
    // mean that the calendar starts right under the picker, with no gap or overlap.
    EXPECT_EQ(droppedRect.right, pickerRect.right);
    EXPECT_EQ(droppedRect.top, pickerRect.bottom);
    ASSERT_EQ(cairo_surface_write_to_png(picture, path.c_str()), CAIRO_STATUS_SUCCESS);
    cairo_surface_destroy(picture);
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    SetFocus(focused);
    wintest::Pump();

    // The selection shows in the highlight colour while the edit has the focus.
    const int selX = static_cast<SHORT>(LOWORD(SendMessage(focused, EM_POSFROMCHAR, 10, 0)));
    EXPECT_EQ(PixelAt(focused, selX, 1), GetSysColor(COLOR_HIGHLIGHT));
    // The list's selection and the owner-drawn row in their colours; the
    // track bar's thumb in the button face; the hot-key's text.
    const LRESULT h = SendMessage(list, LB_GETITEMHEIGHT, 0, 0);
    // Takes the row height from the list, as it follows the font: with h = 13 the middle of row 3
    // is 39 + 6 = 45. At x = 120 the probe is past the end of the short name.
    EXPECT_EQ(PixelAt(list, 120, static_cast<int>(3 * h + h / 2)), GetSysColor(COLOR_HIGHLIGHT));
    // x = 100 is to the right of the name, which starts at 28, and shows the row's background; x =
    // 12 is inside the swatch, which keeps its own colour in a selected row.
    EXPECT_EQ(PixelAt(drawn, 100, 2 * 18 + 9), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(PixelAt(drawn, 12, 2 * 18 + 9), swatches[2]);
    RECT thumb;
    SendMessage(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int midX = (thumb.left + thumb.right) / 2, midY = (thumb.top + thumb.bottom) / 2;
    // Two neighbouring pixels of the same colour show a solid face, unlike the disabled thumb
    // below.
    EXPECT_EQ(PixelAt(track, midX, midY), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(PixelAt(track, midX + 1, midY), GetSysColor(COLOR_BTNFACE));
    // The disabled thumb's face: the highlight and the face in turn.
    SendMessage(disabledTrack, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    const int dx = (thumb.left + thumb.right) / 2, dy = (thumb.top + thumb.bottom) / 2;
    // A checkerboard needs both steps: the pixel to the right must differ, and the one below must
    // equal that right-hand one. Plain vertical stripes would pass the first check but not the
    // second.
    const COLORREF a = PixelAt(disabledTrack, dx, dy), b = PixelAt(disabledTrack, dx + 1, dy);
    EXPECT_NE(a, b);
    for (COLORREF c : {a, b}) EXPECT_TRUE(c == GetSysColor(COLOR_BTNFACE) || c == GetSysColor(COLOR_3DHILIGHT)) << std::hex << c;
    EXPECT_EQ(PixelAt(disabledTrack, dx, dy + 1), b);
    EXPECT_EQ(WindowText(hotkey), "Ctrl + Shift + F5");
    // The pickers' texts: the picture's, the time's, the greyed one without a date.
    EXPECT_EQ(WindowText(focusedPicker), "29/02/2024");
    // 13:45:30 in the form of the en_US locale set at the start.
    EXPECT_EQ(WindowText(timePicker), "1:45:30 PM");
    EXPECT_EQ(WindowText(nonePicker), "29/02/2024");
    RECT noneText;
    GetClientRect(nonePicker, &noneText);
    bool grey = false;
    // Starts at 20 to get past the check box that DTS_SHOWNONE adds. One pixel of the exact grey
    // is enough, since the edges of smoothed letters have mixed colours; both loops stop at the
    // first match.
    for (int x = 20; x < 80 && !grey; x++)
        for (int y = 2; y < noneText.bottom - 2 && !grey; y++) grey = PixelAt(nonePicker, x, y) == GetSysColor(COLOR_GRAYTEXT);
    EXPECT_TRUE(grey);
    // The dialog goes first and takes its children along, so no control still holds the font when
    // it is deleted.
    DestroyWindow(dialog);
    DeleteObject(font);
    // An unset variable has to be removed again, not set to an empty string, which would be a
    // different environment for the tests that follow.
    if (locale != nullptr) setenv("LC_ALL", savedLocale.c_str(), 1);
    else unsetenv("LC_ALL");
    wintest::Pump();
}

TEST(ControlGallery, EveryControlKeepsTheFontItIsGiven) {
    HWND parent = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    HFONT font = CreateFont(-13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    for (const char* cls : {WC_EDITA, WC_LISTBOXA, UPDOWN_CLASSA, TRACKBAR_CLASSA, HOTKEY_CLASSA, DATETIMEPICK_CLASSA,
                            MONTHCAL_CLASSA}) {
        HWND control = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 5, 5, 150, 30, parent, nullptr, nullptr, nullptr);
        ASSERT_NE(control, nullptr) << cls;
        // A null font means that the control draws with the system font.
        EXPECT_EQ(SendMessage(control, WM_GETFONT, 0, 0), 0) << cls << ": none until given";
        SendMessage(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        // The very handle must come back, not an equal copy: the owner keeps the font and deletes
        // it below, after the controls are destroyed with their parent.
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessage(control, WM_GETFONT, 0, 0)), font) << cls;
    }
    DestroyWindow(parent);
    DeleteObject(font);
    wintest::Pump();
}

// The hot-key control and the picker take the sunken border themselves; an
// owner that wants them flat takes it off and has the frame laid out again.
TEST(ControlGallery, HotKeyAndPickerTakeTheSunkenBorder) {
    HWND parent = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 10, 10, 300, 200);
    for (const char* cls : {HOTKEY_CLASSA, DATETIMEPICK_CLASSA}) {
        // The extended style passed is 0, so a client edge found afterwards was added by the
        // control.
        HWND control = CreateWindowExA(0, cls, "", WS_CHILD | WS_VISIBLE, 5, 5, 150, 24, parent, nullptr, nullptr, nullptr);
        EXPECT_TRUE(GetWindowLongA(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) << cls;
        RECT client;
        GetClientRect(control, &client);
        // The edge takes 2 pixels on each side: 150 - 4 = 146 wide and 24 - 4 = 20 high.
        EXPECT_EQ(client.right, 146) << cls;
        EXPECT_EQ(client.bottom, 20) << cls;
        SetWindowLongA(control, GWL_EXSTYLE, GetWindowLongA(control, GWL_EXSTYLE) & ~static_cast<LONG>(WS_EX_CLIENTEDGE));
        // Changing the style bits does not resize the client area by itself; SWP_FRAMECHANGED has
        // it computed again. The zeros are ignored because of the no-move and no-size flags.
        SetWindowPos(control, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
        GetClientRect(control, &client);
        EXPECT_EQ(client.right, 150) << cls;
    }
    DestroyWindow(parent);
    wintest::Pump();
}

}  // namespace
