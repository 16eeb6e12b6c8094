// Standard scroll bars: their values, showing and hiding with the range,
// clicks and drags that scroll, and how they look.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

INPUT Mouse(int x, int y, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + 1279) / 1280;
    input.mi.dy = (y * 65536 + 1023) / 1024;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// The WM_VSCROLL codes the window got, with the position of the thumb ones.
std::vector<std::string> Scrolls() {
    static const char* codes[] = {"LINEUP", "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                  "THUMBTRACK", "TOP", "BOTTOM", "ENDSCROLL"};
    std::vector<std::string> got;
    for (const wintest::Logged& entry : MessageLog::Get().Entries()) {
        if (entry.message != WM_VSCROLL)
            continue;
        const WORD code = LOWORD(entry.wParam);
        std::string text = code < 9 ? codes[code] : "?";
        if (code == SB_THUMBTRACK || code == SB_THUMBPOSITION)
            text += " " + std::to_string(HIWORD(entry.wParam));
        got.push_back(text);
    }
    return got;
}

class Win32ScrollBars : public ::testing::Test {
protected:
    void SetUp() override {
        // Bordered, at (100,100) 200x150: the bar lies at x 283..299 (screen), y 101..249.
        hwnd_ = MakeWindow("list", WS_POPUP | WS_BORDER | WS_VISIBLE | WS_VSCROLL, 100, 100, 200, 150);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    void TearDown() override { DestroyWindow(hwnd_); }
    HWND hwnd_ = nullptr;
};

TEST_F(Win32ScrollBars, TheLargestPositionIsMaxLessPagePlusOne) {
    struct Case {
        int min, max;
        UINT page;
        int pos;
        int expected;
    };
    const Case cases[] = {
        {0, 99, 10, 95, 90}, {0, 99, 10, 50, 50}, {0, 99, 10, -5, 0}, {0, 99, 0, 200, 99},
        {0, 99, 1, 200, 99}, {10, 20, 5, 30, 16}, {0, 9, 40, 5, 0},  // a page beyond the range is cut to it
    };
    for (const Case& c : cases) {
        SCROLLINFO info{sizeof info, SIF_ALL | SIF_DISABLENOSCROLL, c.min, c.max, c.page, c.pos, 0};
        EXPECT_EQ(SetScrollInfo(hwnd_, SB_VERT, &info, TRUE), c.expected) << c.max << " " << c.page << " " << c.pos;
        SCROLLINFO back{sizeof back, SIF_ALL, 0, 0, 0, 0, 0};
        ASSERT_TRUE(GetScrollInfo(hwnd_, SB_VERT, &back));
        EXPECT_EQ(back.nPos, c.expected);
        EXPECT_EQ(back.nTrackPos, c.expected);
        EXPECT_EQ(back.nPage, std::min<UINT>(c.page, static_cast<UINT>(c.max - c.min + 1)));
        EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), c.expected);
    }
    EXPECT_FALSE(GetScrollInfo(hwnd_, SB_HORZ, std::vector<SCROLLINFO>{{sizeof(SCROLLINFO), SIF_ALL, 0, 0, 0, 0, 0}}.data()));
}

TEST_F(Win32ScrollBars, TheBarComesAndGoesWithTheRange) {
    RECT client;
    GetClientRect(hwnd_, &client);
    EXPECT_EQ(client.right, 198 - GetSystemMetrics(SM_CXVSCROLL));
    // Nothing to scroll: the bar goes and the client area grows (WM_SIZE says so).
    SCROLLINFO info{sizeof info, SIF_RANGE | SIF_PAGE, 0, 9, 10, 0, 0};
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    EXPECT_FALSE(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & WS_VSCROLL);
    GetClientRect(hwnd_, &client);
    EXPECT_EQ(client.right, 198);
    bool sized = false;
    for (const wintest::Logged& entry : MessageLog::Get().Entries())
        sized = sized || (entry.message == WM_SIZE && LOWORD(entry.lParam) == 198);
    EXPECT_TRUE(sized);
    // Something to scroll again: it comes back.
    info.nMax = 99;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & WS_VSCROLL);
    // With SIF_DISABLENOSCROLL it stays and its arrows are disabled.
    info.nMax = 5;
    info.fMask |= SIF_DISABLENOSCROLL;
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    EXPECT_TRUE(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & WS_VSCROLL);
    EXPECT_FALSE(EnableScrollBar(hwnd_, SB_VERT, ESB_DISABLE_BOTH));  // already so
    EXPECT_TRUE(EnableScrollBar(hwnd_, SB_VERT, ESB_ENABLE_BOTH));
    // ShowScrollBar adds and removes it whatever the range.
    EXPECT_TRUE(ShowScrollBar(hwnd_, SB_HORZ, TRUE));
    GetClientRect(hwnd_, &client);
    EXPECT_EQ(client.bottom, 148 - GetSystemMetrics(SM_CYHSCROLL));
    EXPECT_TRUE(ShowScrollBar(hwnd_, SB_BOTH, FALSE));
    EXPECT_FALSE(static_cast<DWORD>(GetWindowLongA(hwnd_, GWL_STYLE)) & (WS_VSCROLL | WS_HSCROLL));
}

TEST_F(Win32ScrollBars, ClicksAndDragsScroll) {
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 99, 20, 0, 0};
    SetScrollInfo(hwnd_, SB_VERT, &info, TRUE);
    // The bar: x 283..298, y 101..248 (148 pixels); arrows 16 high; the track
    // 116 pixels with a thumb of 116 * 20 / 100 = 23 at its top.
    const INPUT downArrow[] = {Mouse(290, 240, MOUSEEVENTF_LEFTDOWN), Mouse(290, 240, MOUSEEVENTF_LEFTUP)};
    SendInput(2, downArrow, sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"LINEDOWN", "ENDSCROLL"}));

    MessageLog::Get().Clear();
    const INPUT page[] = {Mouse(290, 200, MOUSEEVENTF_LEFTDOWN), Mouse(290, 200, MOUSEEVENTF_LEFTUP)};
    SendInput(2, page, sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"PAGEDOWN", "ENDSCROLL"}));

    // Dragging the thumb down by 47 pixels: (47 / 93) of the 80 positions.
    MessageLog::Get().Clear();
    const INPUT drag[] = {Mouse(290, 125, MOUSEEVENTF_LEFTDOWN), Mouse(290, 150, 0), Mouse(290, 172, 0),
                          Mouse(290, 172, MOUSEEVENTF_LEFTUP)};
    SendInput(4, drag, sizeof(INPUT));
    wintest::Pump();
    EXPECT_EQ(Scrolls(), (std::vector<std::string>{"THUMBTRACK 22", "THUMBTRACK 40", "THUMBPOSITION 40", "ENDSCROLL"}));
    EXPECT_EQ(GetCapture(), nullptr);
    // The program sets the position; the bar does not move by itself.
    EXPECT_EQ(GetScrollPos(hwnd_, SB_VERT), 0);
}

TEST_F(Win32ScrollBars, AWindowTreeWithScrollBarsAndText) {
    // A captioned window with a list-like child that draws lines of text and
    // has both scroll bars, as a picture under the build folder.
    struct Lines {
        static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
            if (message != WM_PAINT)
                return DefWindowProcA(hwnd, message, wParam, lParam);
            PAINTSTRUCT paint;
            HDC hdc = BeginPaint(hwnd, &paint);
            LOGFONTA font{};
            SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0);
            HFONT hfont = CreateFontIndirect(&font);
            HFONT old = SelectObject(hdc, hfont);
            SetBkMode(hdc, TRANSPARENT);
            const int first = GetScrollPos(hwnd, SB_VERT);
            for (int row = 0; row < 8; ++row) {
                RECT line{4, row * 18, 400, row * 18 + 18};
                const std::string text = "Menu item " + std::to_string(first + row + 1) + " - Products and services";
                DrawText(hdc, text.c_str(), -1, &line, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
            }
            SelectObject(hdc, old);
            DeleteObject(hfont);
            EndPaint(hwnd, &paint);
            return 0;
        }
    };
    WNDCLASSA wc{};
    wc.lpfnWndProc = Lines::Proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
    wc.lpszClassName = "TextLines";
    RegisterClassA(&wc);
    WNDCLASSA frame{};
    frame.lpfnWndProc = DefWindowProcA;
    frame.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
    frame.lpszClassName = "FrameWindow";
    RegisterClassA(&frame);
    HWND top = CreateWindowExA(0, "FrameWindow", "Menu structure", WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, 40, 40,
                               320, 240, nullptr, nullptr, nullptr, nullptr);
    HWND list = CreateWindowExA(WS_EX_CLIENTEDGE, "TextLines", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL,
                                8, 8, 296, 190, top, reinterpret_cast<HMENU>(1), nullptr, nullptr);
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 39, 8, 12, 0};
    SetScrollInfo(list, SB_VERT, &info, TRUE);
    SCROLLINFO across{sizeof across, SIF_ALL, 0, 400, 260, 0, 0};
    SetScrollInfo(list, SB_HORZ, &across, TRUE);
    ShowWindow(top, SW_SHOW);
    const std::filesystem::path folder = LINTARO_WIN32_PNG_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "window-tree.png").string();
    ASSERT_TRUE(platform::win32::WriteWindowPng(top, path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
    // The picture holds what the screen shows: the caption, the sunken edge,
    // the scroll arrows' faces, text.
    HDC hdc = GetWindowDC(top);
    const COLORREF captionStart = GetPixel(hdc, 4, 10);  // the caption's colour runs into its gradient colour
    const COLORREF active = GetSysColor(COLOR_ACTIVECAPTION);
    EXPECT_LE(std::abs(GetRValue(captionStart) - GetRValue(active)) + std::abs(GetBValue(captionStart) - GetBValue(active)), 4);
    EXPECT_EQ(GetPixel(hdc, 0, 0), GetSysColor(COLOR_3DFACE));  // the raised frame's outer light edge
    ReleaseDC(top, hdc);
    hdc = GetWindowDC(list);
    EXPECT_EQ(GetPixel(hdc, 0, 0), GetSysColor(COLOR_BTNSHADOW));
    RECT window;
    GetWindowRect(list, &window);
    EXPECT_EQ(GetPixel(hdc, window.right - window.left - 10, 6), GetSysColor(COLOR_3DFACE));  // up arrow's face
    ReleaseDC(list, hdc);
    DestroyWindow(top);
}

}  // namespace
