// Message boxes and the message pump.
#include "generator/base/Utils.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

#include "platform/win32/Application.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"

namespace {

bool pumping = false;
int idleCounter = 50;

}  // namespace

int ShowMessageBox(HWND owner, const CString& text, const CString& caption, UINT style) {
    return MessageBox(owner, text, caption, style);
}

bool PumpMessages() {
    if (pumping)
        return true;
    pumping = true;
    struct Clear {
        ~Clear() { pumping = false; }
    } clear;  // also when idle processing throws

    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            // 0 would tell a host that the work is done: without a stored code, 1.
            std::optional<int> code = platform::win32::StoredExitCode();
            std::fflush(nullptr);
            std::_Exit(code ? *code : 1);
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }

    if (idleCounter++ == 50) {
        idleCounter = 0;
        for (LONG count = 0; platform::win32::RunIdleHook(count); ++count) {
        }
    }
    return true;
}
