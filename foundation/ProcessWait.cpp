// Waiting for a started program while the calling thread's windows keep working.
#include "foundation/Process.h"
#include "foundation/ProcessHandle.h"

#include "platform/win32/Messages.h"

namespace Utils {

void Process::WaitPumpingMessages(const Process& process) {
    bool quit = false;
    int quitCode = 0;
    while (process.IsRunning()) {
        MSG msg;
        while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // The host's own loop must still see its quit request: kept for after the wait.
            if (msg.message == WM_QUIT) {
                quit = true;
                quitCode = static_cast<int>(msg.wParam);
                continue;
            }
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (!process.IsRunning()) break;
        // Sleeps until the child ends or new input arrives; without a descriptor
        // for the child's end, it looks again now and then.
        const platform::ChildProcess* child = process.handle_ ? process.handle_->child.get() : nullptr;
        int exitFd = child ? child->ExitFd() : -1;
        if (exitFd >= 0)
            MsgWaitForMultipleObjects(1, &exitFd, FALSE, INFINITE, QS_ALLINPUT);
        else
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    }
    if (quit) PostQuitMessage(quitCode);
}

}  // namespace Utils
