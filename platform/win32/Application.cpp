#include "platform/win32/Application.h"

#include <atomic>
#include <mutex>

namespace platform {
namespace win32 {
namespace {

std::mutex hookMutex;
IdleHook& Hook() {
    static IdleHook hook;
    return hook;
}

std::atomic<bool> exitCodeStored{false};
std::atomic<int> exitCode{0};

}  // namespace

void SetIdleHook(IdleHook hook) {
    std::lock_guard<std::mutex> lock(hookMutex);
    Hook() = std::move(hook);
}

bool RunIdleHook(LONG count) {
    IdleHook hook;
    {
        std::lock_guard<std::mutex> lock(hookMutex);
        hook = Hook();
    }
    // Called outside the lock: idle processing may pump messages or set the hook.
    return hook ? hook(count) : false;
}

void StoreExitCode(int code) {
    exitCode = code;
    exitCodeStored = true;
}

std::optional<int> StoredExitCode() {
    if (!exitCodeStored)
        return std::nullopt;
    return exitCode.load();
}

}  // namespace win32
}  // namespace platform
