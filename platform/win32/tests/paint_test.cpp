// The paint cycle read back from the pixels: what BeginPaint lets a window
// draw, erasing with the class brush, clipping of children and siblings,
// RedrawWindow's flags, locked windows, window regions, printing, the frame.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"

using wintest::MakeWindow;
using wintest::MessageLog;

namespace {

constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);
constexpr COLORREF kGreen = RGB(0, 160, 0);

COLORREF PixelAt(HWND hwnd, int x, int y, bool client = true) {
    HDC hdc = client ? GetDC(hwnd) : GetWindowDC(hwnd);
    const COLORREF color = GetPixel(hdc, x, y);
    ReleaseDC(hwnd, hdc);
    return color;
}

// A window class whose procedure paints the whole client area in a colour
// kept in the window's extra bytes, through BeginPaint.
struct Painter {
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_PAINT) {
            PAINTSTRUCT paint;
            HDC hdc = BeginPaint(hwnd, &paint);
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, 0)));
            FillRect(hdc, &client, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &paint);
            ++painted;
            return 0;
        }
        if (message == WM_PRINTCLIENT) {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(static_cast<COLORREF>(GetWindowLongPtrA(hwnd, 0)));
            FillRect(reinterpret_cast<HDC>(wParam), &client, brush);
            DeleteObject(brush);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    static inline int painted = 0;
};

const char* PainterClass() {
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Painter::Proc;
        wc.cbWndExtra = sizeof(LONG_PTR);
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_WINDOW + 1));
        wc.lpszClassName = "PainterWindow";
        RegisterClassA(&wc);
        registered = true;
    }
    return "PainterWindow";
}

HWND Paintable(const std::string& name, DWORD style, int x, int y, int w, int h, HWND parent, COLORREF color,
               DWORD exStyle = 0) {
    HWND hwnd = MakeWindow(name, style, x, y, w, h, parent, 1, exStyle, PainterClass());
    SetWindowLongPtrA(hwnd, 0, static_cast<LONG_PTR>(color));
    return hwnd;
}

class Win32Paint : public ::testing::Test {
protected:
    void SetUp() override {
        top_ = Paintable("top", WS_POPUP | WS_VISIBLE, 10, 10, 200, 150, nullptr, kBlue);
        wintest::Pump();
    }
    void TearDown() override { DestroyWindow(top_); }
    HWND top_ = nullptr;
};

TEST_F(Win32Paint, BeginPaintDrawsOnlyWhatWasInvalid) {
    EXPECT_EQ(PixelAt(top_, 100, 100), kBlue);
    SetWindowLongPtrA(top_, 0, kRed);
    RECT part{20, 20, 40, 30};
    InvalidateRect(top_, &part, FALSE);
    RECT update;
    ASSERT_TRUE(GetUpdateRect(top_, &update, FALSE));
    EXPECT_EQ(update.left, 20);
    EXPECT_EQ(update.bottom, 30);
    UpdateWindow(top_);
    EXPECT_EQ(PixelAt(top_, 20, 20), kRed);
    EXPECT_EQ(PixelAt(top_, 39, 29), kRed);
    EXPECT_EQ(PixelAt(top_, 40, 29), kBlue);  // right and bottom lie outside
    EXPECT_EQ(PixelAt(top_, 19, 20), kBlue);
    EXPECT_FALSE(GetUpdateRect(top_, &update, FALSE));
}

TEST_F(Win32Paint, ErasingUsesTheClassBrush) {
    // A procedure that leaves erasing to the default fills with COLOR_WINDOW (white).
    HWND plain = MakeWindow("plain", WS_CHILD | WS_VISIBLE, 10, 10, 50, 40, top_, 2);
    wintest::Pump();
    (void)plain;
    HWND erased = Paintable("erased", WS_CHILD | WS_VISIBLE, 100, 10, 50, 40, top_, kRed);
    wintest::Pump();
    // Invalidated with erasing, the background shows where the painter does not paint.
    SetWindowLongPtrA(erased, 0, kGreen);
    RedrawWindow(erased, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ERASENOW);
    EXPECT_EQ(PixelAt(erased, 5, 5), GetSysColor(COLOR_WINDOW));  // erased now, painted later
    UpdateWindow(erased);
    EXPECT_EQ(PixelAt(erased, 5, 5), kGreen);
}

TEST_F(Win32Paint, ClipChildrenKeepsAParentOffItsChildren) {
    for (bool clip : {true, false}) {
        SetWindowLongPtrA(top_, 0, kBlue);
        SetWindowLongA(top_, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_VISIBLE | (clip ? static_cast<DWORD>(WS_CLIPCHILDREN) : 0)));
        HWND child = Paintable("child", WS_CHILD | WS_VISIBLE, 50, 50, 40, 30, top_, kRed);
        UpdateWindow(top_);
        ASSERT_EQ(PixelAt(child, 10, 10), kRed);
        // The parent alone paints again, in green.
        SetWindowLongPtrA(top_, 0, kGreen);
        RedrawWindow(top_, nullptr, nullptr, RDW_INVALIDATE | RDW_NOCHILDREN | RDW_UPDATENOW);
        EXPECT_EQ(PixelAt(top_, 10, 10), kGreen);
        EXPECT_EQ(PixelAt(child, 10, 10), clip ? kRed : kGreen) << clip;
        DestroyWindow(child);
    }
}

TEST_F(Win32Paint, RedrawWindowFlags) {
    MessageLog::Get().Clear();
    Painter::painted = 0;
    // An internal paint brings WM_PAINT with nothing to paint.
    RedrawWindow(top_, nullptr, nullptr, RDW_INTERNALPAINT);
    RECT update;
    EXPECT_FALSE(GetUpdateRect(top_, &update, FALSE));
    wintest::Pump();
    EXPECT_EQ(Painter::painted, 1);
    // Validating takes back what was invalid.
    InvalidateRect(top_, nullptr, TRUE);
    RedrawWindow(top_, nullptr, nullptr, RDW_VALIDATE);
    wintest::Pump();
    EXPECT_EQ(Painter::painted, 1);
    // A region, in client coordinates, as the update region comes back.
    HRGN region = CreateRectRgn(5, 5, 15, 25);
    InvalidateRgn(top_, region, FALSE);
    HRGN got = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetUpdateRgn(top_, got, FALSE), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(region, got));
    ValidateRgn(top_, region);
    EXPECT_EQ(GetUpdateRgn(top_, got, FALSE), NULLREGION);
    DeleteObject(region);
    DeleteObject(got);
    // Nothing of a hidden window is invalidated.
    HWND hidden = Paintable("hidden", WS_CHILD, 0, 0, 10, 10, top_, kRed);
    InvalidateRect(hidden, nullptr, TRUE);
    EXPECT_FALSE(GetUpdateRect(hidden, &update, FALSE));
    DestroyWindow(hidden);
}

TEST_F(Win32Paint, ALockedWindowShowsNothingUntilUnlocked) {
    ASSERT_TRUE(LockWindowUpdate(top_));
    EXPECT_FALSE(LockWindowUpdate(top_));  // one at a time
    SetWindowLongPtrA(top_, 0, kRed);
    InvalidateRect(top_, nullptr, FALSE);
    UpdateWindow(top_);
    EXPECT_EQ(PixelAt(top_, 50, 50), CLR_INVALID);  // a locked window's context draws nowhere
    ASSERT_TRUE(LockWindowUpdate(nullptr));
    EXPECT_EQ(PixelAt(top_, 50, 50), kBlue);  // what was drawn while locked never reached the surface
    UpdateWindow(top_);
    EXPECT_EQ(PixelAt(top_, 50, 50), kRed);
}

TEST_F(Win32Paint, WindowRegionsShapeDrawingAndHitTesting) {
    HRGN round = CreateRoundRectRgn(0, 0, 201, 151, 40, 40);
    EXPECT_NE(SetWindowRgn(top_, round, TRUE), 0);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(GetWindowRgn(top_, copy), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(copy, 1, 1));
    EXPECT_TRUE(PtInRegion(copy, 100, 75));
    DeleteObject(copy);
    // The corner is no longer the window's: points go to what lies below.
    EXPECT_EQ(WindowFromPoint(POINT{11, 11}), GetDesktopWindow());
    EXPECT_EQ(WindowFromPoint(POINT{110, 85}), top_);
    EXPECT_EQ(PixelAt(top_, 1, 1), CLR_INVALID);
    EXPECT_EQ(PixelAt(top_, 100, 75), kBlue);
    // Its picture is transparent outside the region.
    const std::filesystem::path folder = LINTARO_WIN32_PNG_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "rounded-window.png").string();
    ASSERT_TRUE(platform::win32::WriteWindowPng(top_, path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(picture), 200);
    const auto* row = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    auto argb = [&](int x, int y) { return reinterpret_cast<const uint32_t*>(row + y * stride)[x]; };
    EXPECT_EQ(argb(1, 1) >> 24, 0u);
    EXPECT_EQ(argb(100, 75), 0xFF0000FFu);
    cairo_surface_destroy(picture);
    EXPECT_EQ(SetWindowRgn(top_, nullptr, TRUE), 1);
    EXPECT_EQ(GetWindowRgn(top_, copy), ERROR);
}

TEST_F(Win32Paint, PrintDrawsTheTreeIntoAnyContext) {
    Paintable("child", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 20, 50, 40, top_, kRed);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 200, 150);
    HGDIOBJ old = SelectObject(memory, reinterpret_cast<HGDIOBJ>(bitmap));
    SendMessage(top_, WM_PRINT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT | PRF_CHILDREN | PRF_NONCLIENT);
    EXPECT_EQ(GetPixel(memory, 5, 5), kBlue);
    EXPECT_EQ(GetPixel(memory, 20, 20), GetSysColor(COLOR_WINDOWFRAME));  // the child's border
    EXPECT_EQ(GetPixel(memory, 30, 30), kRed);
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
}

TEST_F(Win32Paint, FramesInTheClassicLook) {
    HWND bordered = Paintable("bordered", WS_CHILD | WS_VISIBLE | WS_BORDER, 10, 10, 60, 40, top_, kRed);
    HWND sunken = Paintable("sunken", WS_CHILD | WS_VISIBLE, 100, 10, 60, 40, top_, kRed, WS_EX_CLIENTEDGE);
    UpdateWindow(top_);
    EXPECT_EQ(PixelAt(bordered, 0, 0, false), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(PixelAt(bordered, 1, 1, false), kRed);
    // A sunken client edge: shadow, then dark shadow, on the top and left.
    EXPECT_EQ(PixelAt(sunken, 0, 0, false), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(PixelAt(sunken, 1, 1, false), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(PixelAt(sunken, 59, 39, false), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(PixelAt(sunken, 2, 2, false), kRed);
}

}  // namespace
