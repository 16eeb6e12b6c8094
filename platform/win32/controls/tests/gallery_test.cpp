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

using namespace ctltest;
using wintest::MessageLog;

namespace {

struct Label {
    int x, y;
    const char* text;
};

TEST(ControlGallery, EveryControlInItsStates) {
    HFONT font = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
    HWND dialog = wintest::MakeWindow("Controls", WS_POPUP | WS_CAPTION | WS_SYSMENU, 60, 60, 560, 420);
    SetClassLongPtrA(dialog, GCLP_HBRBACKGROUND, COLOR_3DFACE + 1);
    std::vector<Label> labels;
    MessageLog::Get().OnMessage(dialog, [&](HWND hwnd, UINT message, WPARAM, LPARAM, LRESULT& result) {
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
    DestroyWindow(dialog);
    DeleteObject(font);
    wintest::Pump();
}

}  // namespace
