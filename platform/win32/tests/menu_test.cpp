// A pop-up menu as it looks while it is tracked, and the owner's messages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

std::string picture;
COLORREF highlightSeen = 0;

// Runs inside the menu's loop: pictures the shown menu, then dismisses it.
void CALLBACK WhileShown(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    HWND menu = WindowFromPoint(POINT{205, 160});
    char name[16] = "";
    GetClassNameA(menu, name, sizeof name);
    if (std::string(name) == "#32768") {
        platform::win32::WriteWindowPng(menu, picture);
        HDC hdc = GetDC(menu);
        highlightSeen = GetPixel(hdc, 10, 3 + 8);  // inside the first item, which the pointer is over
        ReleaseDC(menu, hdc);
    }
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

TEST(Win32Menus, AShownMenuInTheClassicLook) {
    HWND owner = MakeWindow("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 300, 200);
    SetFocus(owner);
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING | MF_CHECKED, 1, "Rotate Menu");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_STRING, 2, "Insert Item");
    AppendMenuA(menu, MF_STRING | MF_GRAYED, 3, "Remove Item");
    // The pointer over the first item when the menu comes up.
    INPUT move{};
    move.type = INPUT_MOUSE;
    move.mi.dx = (205 * 65536 + 1279) / 1280;
    move.mi.dy = (160 * 65536 + 1023) / 1024;
    move.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &move, sizeof move);
    const std::filesystem::path folder = LINTARO_WIN32_PNG_DIR;
    std::filesystem::create_directories(folder);
    picture = (folder / "context-menu.png").string();
    std::filesystem::remove(picture);
    SetTimer(nullptr, 0, 20, WhileShown);
    MessageLog::Get().Clear();
    EXPECT_EQ(TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, 200, 150, 0, owner, nullptr), 0);
    EXPECT_TRUE(std::filesystem::exists(picture));
    EXPECT_EQ(highlightSeen, GetSysColor(COLOR_HIGHLIGHT));
    // The owner heard the loop begin and end, and the selection.
    std::vector<std::string> lines = MessageLog::Get().Lines({WM_GETTEXT, WM_SETCURSOR, WM_NCHITTEST});
    std::vector<std::string> menuMessages;
    for (const std::string& line : lines) {
        if (line.find("0x0211") != std::string::npos || line.find("0x0117") != std::string::npos ||
            line.find("0x011F") != std::string::npos || line.find("0x0212") != std::string::npos)
            menuMessages.push_back(line);
    }
    EXPECT_EQ(menuMessages, (std::vector<std::string>{"owner 0x0211", "owner 0x0117", "owner 0x011F", "owner 0x011F",
                                                      "owner 0x0212"}));
    DestroyMenu(menu);
    DestroyWindow(owner);
}

}  // namespace
