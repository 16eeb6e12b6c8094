#pragma once
// Page windows under test: a top-level frame to put them in, which records the
// notifications it gets, and a window's written picture read back.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/htmlayout/HTMLayoutCtrl.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/gdi/DC.h"

namespace pagetest {

class Frame {
public:
    struct Got {
        WPARAM wParam;
        NMHDR* header;
        UINT code;
    };
    // What the frames got as WM_NOTIFY (answered with 77), since the last frame was made.
    static std::vector<Got>& Notes() {
        static std::vector<Got> notes;
        return notes;
    }

    Frame(int width, int height, const char* title = "Pages") {
        static const bool registered = [] {
            WNDCLASSA wc{};
            wc.lpfnWndProc = Proc;
            wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_3DFACE + 1));
            wc.lpszClassName = "PageTestFrame";
            return RegisterClassA(&wc) != 0;
        }();
        EXPECT_TRUE(registered);
        Notes().clear();
        hwnd_ = CreateWindowExA(0, "PageTestFrame", title, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN | WS_VISIBLE, 20, 20,
                                width, height, nullptr, nullptr, nullptr, nullptr);
        wnd_.Attach(hwnd_);
    }
    ~Frame() {
        wnd_.Detach();
        DestroyWindow(hwnd_);
    }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;

    HWND hwnd() const { return hwnd_; }
    CWnd* wnd() { return &wnd_; }  // the frame as the class library names it

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NOTIFY) {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            Notes().push_back({wParam, header, header->code});
            return 77;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND hwnd_;
    CWnd wnd_;
};

// A left click in the middle of the page's first element matching the selector.
inline void ClickElement(htmlayout::CHTMLayoutCtrl& page, const char* selector) {
    RECT box{};
    ASSERT_EQ(HTMLayoutGetElementLocation(page.FindFirstElement(selector), &box), HLDOM_OK) << selector;
    const LPARAM at = MAKELPARAM((box.left + box.right) / 2, (box.top + box.bottom) / 2);
    page.SendMessage(WM_MOUSEMOVE, 0, at);
    page.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, at);
    page.SendMessage(WM_LBUTTONUP, 0, at);
}

// A window's picture as written (platform::win32::WriteWindowPng), read back;
// pixels addressed in a descendant's client coordinates.
class WindowPicture {
public:
    WindowPicture(const std::string& png, HWND window) : window_(window) {
        surface_ = cairo_image_surface_create_from_png(png.c_str());
    }
    ~WindowPicture() { cairo_surface_destroy(surface_); }
    WindowPicture(const WindowPicture&) = delete;
    WindowPicture& operator=(const WindowPicture&) = delete;

    COLORREF At(HWND hwnd, int x, int y) const {
        RECT frame{};
        GetWindowRect(window_, &frame);
        POINT p{x, y};
        ClientToScreen(hwnd, &p);
        p.x -= frame.left;
        p.y -= frame.top;
        if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS || p.x < 0 || p.y < 0 ||
            p.x >= cairo_image_surface_get_width(surface_) || p.y >= cairo_image_surface_get_height(surface_))
            return CLR_INVALID;
        cairo_surface_flush(surface_);
        const unsigned char* row = cairo_image_surface_get_data(surface_) + p.y * cairo_image_surface_get_stride(surface_);
        const std::uint32_t px = reinterpret_cast<const std::uint32_t*>(row)[p.x];
        return ((px >> 16) & 0xFF) | (px & 0xFF00) | ((px & 0xFF) << 16);
    }

private:
    HWND window_;
    cairo_surface_t* surface_;
};

}  // namespace pagetest
