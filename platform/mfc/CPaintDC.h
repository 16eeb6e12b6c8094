#pragma once
// The contexts of a window: CPaintDC for WM_PAINT (BeginPaint ... EndPaint),
// CClientDC for the client area and CWindowDC for the whole window (GetDC or
// GetWindowDC ... ReleaseDC). Each takes the window object (anything with an
// m_hWnd, as the class library's windows have) or its handle.
#include "platform/mfc/CDC.h"
#include "platform/win32/Paint.h"

class CPaintDC : public CDC {
public:
    explicit CPaintDC(HWND hwnd) : m_hWnd(hwnd) { Attach(::BeginPaint(hwnd, &m_ps)); }
    template <typename Window>
    explicit CPaintDC(Window* window) : CPaintDC(window->m_hWnd) {}
    ~CPaintDC() override {
        ::EndPaint(m_hWnd, &m_ps);
        Detach();
    }

    HWND m_hWnd;
    PAINTSTRUCT m_ps{};
};

class CClientDC : public CDC {
public:
    explicit CClientDC(HWND hwnd) : m_hWnd(hwnd) { Attach(::GetDC(hwnd)); }
    template <typename Window>
    explicit CClientDC(Window* window) : CClientDC(window ? window->m_hWnd : nullptr) {}
    ~CClientDC() override { ::ReleaseDC(m_hWnd, Detach()); }

    HWND m_hWnd;
};

class CWindowDC : public CDC {
public:
    explicit CWindowDC(HWND hwnd) : m_hWnd(hwnd) { Attach(::GetWindowDC(hwnd)); }
    template <typename Window>
    explicit CWindowDC(Window* window) : CWindowDC(window ? window->m_hWnd : nullptr) {}
    ~CWindowDC() override { ::ReleaseDC(m_hWnd, Detach()); }

    HWND m_hWnd;
};
