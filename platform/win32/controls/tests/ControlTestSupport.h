#pragma once
// Helpers for the controls' tests: a parent window that logs what its
// controls tell it, injected keys and clicks, and reading back pixels.
#include <string>
#include <vector>

#include "platform/win32/tests/WindowTestSupport.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/gdi/Gdi.h"

namespace ctltest {

// Keys pressed (and released) at the focus window, then the queue emptied.
inline void Key(BYTE vk, bool extended = false) {
    keybd_event(vk, 0, extended ? static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY) : 0u, 0);
    keybd_event(vk, 0, (extended ? static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY) : 0u) | KEYEVENTF_KEYUP, 0);
    wintest::Pump();
}

// A key with modifiers held (VK_SHIFT, VK_CONTROL, VK_MENU).
inline void Chord(std::vector<BYTE> modifiers, BYTE vk, bool extended = false) {
    for (BYTE m : modifiers) keybd_event(m, 0, 0, 0);
    keybd_event(vk, 0, extended ? static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY) : 0u, 0);
    keybd_event(vk, 0, (extended ? static_cast<DWORD>(KEYEVENTF_EXTENDEDKEY) : 0u) | KEYEVENTF_KEYUP, 0);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) keybd_event(*it, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump();
}

// Types text of letters, digits, spaces and simple punctuation as key presses.
inline void Type(const std::string& text) {
    for (char c : text) {
        BYTE vk = 0;
        bool shift = false;
        if (c >= 'a' && c <= 'z') vk = static_cast<BYTE>(c - 'a' + 'A');
        else if (c >= 'A' && c <= 'Z') vk = static_cast<BYTE>(c), shift = true;
        else if (c >= '0' && c <= '9') vk = static_cast<BYTE>(c);
        else if (c == ' ') vk = VK_SPACE;
        else if (c == '.') vk = VK_OEM_PERIOD;
        else if (c == ',') vk = VK_OEM_COMMA;
        else if (c == '-') vk = VK_OEM_MINUS;
        else if (c == '/') vk = VK_OEM_2;
        if (shift) keybd_event(VK_SHIFT, 0, 0, 0);
        keybd_event(vk, 0, 0, 0);
        keybd_event(vk, 0, KEYEVENTF_KEYUP, 0);
        if (shift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    }
    wintest::Pump();
}

inline INPUT MouseAt(int x, int y, DWORD flags) {
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (x * 65536 + 1279) / 1280;
    input.mi.dy = (y * 65536 + 1023) / 1024;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    return input;
}

// A point of a window's client area on the screen.
inline POINT OnScreen(HWND hwnd, int x, int y) {
    POINT p{x, y};
    ClientToScreen(hwnd, &p);
    return p;
}

// Moves the pointer to a client point of the window and clicks there.
inline void Click(HWND hwnd, int x, int y, bool withShift = false) {
    const POINT p = OnScreen(hwnd, x, y);
    if (withShift) keybd_event(VK_SHIFT, 0, 0, 0);
    INPUT inputs[] = {MouseAt(p.x, p.y, 0), MouseAt(p.x, p.y, MOUSEEVENTF_LEFTDOWN), MouseAt(p.x, p.y, MOUSEEVENTF_LEFTUP)};
    SendInput(3, inputs, sizeof(INPUT));
    if (withShift) keybd_event(VK_SHIFT, 0, KEYEVENTF_KEYUP, 0);
    wintest::Pump();
}

// Presses at one client point, moves in steps to another and releases.
inline void Drag(HWND hwnd, int x0, int y0, int x1, int y1, int steps = 4) {
    const POINT a = OnScreen(hwnd, x0, y0), b = OnScreen(hwnd, x1, y1);
    std::vector<INPUT> inputs{MouseAt(a.x, a.y, 0), MouseAt(a.x, a.y, MOUSEEVENTF_LEFTDOWN)};
    for (int i = 1; i <= steps; i++)
        inputs.push_back(MouseAt(a.x + (b.x - a.x) * i / steps, a.y + (b.y - a.y) * i / steps, 0));
    inputs.push_back(MouseAt(b.x, b.y, MOUSEEVENTF_LEFTUP));
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
    wintest::Pump();
}

inline std::string WindowText(HWND hwnd) {
    char buffer[1024] = {};
    GetWindowTextA(hwnd, buffer, sizeof buffer);
    return buffer;
}

// The notification codes (WM_COMMAND high words) a window got from a control.
inline std::vector<WORD> CommandCodes(HWND parent, HWND from) {
    std::vector<WORD> codes;
    for (const wintest::Logged& entry : wintest::MessageLog::Get().Entries())
        if (entry.hwnd == parent && entry.message == WM_COMMAND && reinterpret_cast<HWND>(entry.lParam) == from)
            codes.push_back(HIWORD(entry.wParam));
    return codes;
}

// The name of a WM_HSCROLL or WM_VSCROLL code, as the recordings write it.
inline const char* ScrollCode(WORD code) {
    static const char* names[] = {"SB_LINEUP",     "SB_LINEDOWN", "SB_PAGEUP", "SB_PAGEDOWN", "SB_THUMBPOSITION",
                                  "SB_THUMBTRACK", "SB_TOP",      "SB_BOTTOM", "SB_ENDSCROLL"};
    return code < 9 ? names[code] : "?";
}

// The colour of one pixel of a window's client area as it shows.
inline COLORREF PixelAt(HWND hwnd, int x, int y) {
    HDC dc = GetDC(hwnd);
    const COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(hwnd, dc);
    return c;
}

// A date and time.
inline SYSTEMTIME At(int y, int m, int d, int h = 0, int mi = 0, int s = 0) {
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(y);
    t.wMonth = static_cast<WORD>(m);
    t.wDay = static_cast<WORD>(d);
    t.wHour = static_cast<WORD>(h);
    t.wMinute = static_cast<WORD>(mi);
    t.wSecond = static_cast<WORD>(s);
    return t;
}

// Paints what waits to be painted.
inline void Settle(HWND hwnd) {
    UpdateWindow(hwnd);
    wintest::Pump();
}

}  // namespace ctltest
