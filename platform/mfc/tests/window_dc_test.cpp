/*
 * Paints a real window through the paint, client and window contexts and checks that each sees
 * what the others drew. The window procedure fills the client area red on WM_PAINT, a client
 * context then adds a blue corner, and a window context opened afterwards reads it back.
 */
#include <gtest/gtest.h>

#include "platform/mfc/CPaintDC.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"

namespace {

// A window object as the class library's windows look to the contexts.
struct Painted {
    HWND m_hWnd = nullptr;
};

LRESULT CALLBACK PaintRed(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        Painted window{hwnd};
        CPaintDC dc(&window);
        CRect client(dc.m_ps.rcPaint);
        dc.FillSolidRect(&client, RGB(255, 0, 0));
        return 0;
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST(MfcWindowDC, PaintClientAndWindowContexts) {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PaintRed;
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    windowClass.lpszClassName = "MfcWindowDCTest";
    ASSERT_NE(RegisterClassA(&windowClass), 0);
    HWND hwnd = CreateWindowExA(0, "MfcWindowDCTest", "", WS_POPUP | WS_VISIBLE, 10, 10, 40, 30, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    // Sends WM_PAINT straight to the procedure, so the red is there without a message loop.
    UpdateWindow(hwnd);
    {
        Painted window{hwnd};
        CClientDC client(&window);
        EXPECT_EQ(client.GetPixel(0, 0), RGB(255, 0, 0));  // what WM_PAINT drew
        // The last pixel of the 40 x 30 popup, which has no border, so client and window
        // coordinates coincide.
        EXPECT_EQ(client.GetPixel(39, 29), RGB(255, 0, 0));
        client.FillSolidRect(0, 0, 5, 5, RGB(0, 0, 255));
    }
    {
        CWindowDC whole(hwnd);
        EXPECT_EQ(whole.GetPixel(2, 2), RGB(0, 0, 255));  // kept after the client context went
        RECT box;
        EXPECT_NE(whole.GetClipBox(&box), ERROR);
    }
    DestroyWindow(hwnd);
    UnregisterClassA("MfcWindowDCTest", nullptr);
}

}  // namespace
