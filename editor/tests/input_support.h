#pragma once
// Injected input for the editor's window tests, and the pump that delivers it.
#include <chrono>

#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/SystemMetrics.h"

namespace inputsupport {

// Takes and dispatches every waiting message; a quit message is dropped.
inline void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}

// Handles the thread's messages, waiting for more, until `done` holds; false
// when it does not within the time.
template <typename Done>
bool PumpUntil(Done done, std::chrono::milliseconds within = std::chrono::seconds(20)) {
    const auto end = std::chrono::steady_clock::now() + within;
    while (!done()) {
        MSG msg;
        if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
            continue;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
    }
    return true;
}

// Mouse input at a screen point (the pointer moves there first).
inline void Mouse(DWORD flags, POINT screen) {
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT input{};
    input.type = INPUT_MOUSE;
    input.mi.dx = (screen.x * 65536 + cx - 1) / cx;
    input.mi.dy = (screen.y * 65536 + cy - 1) / cy;
    input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

}  // namespace inputsupport
