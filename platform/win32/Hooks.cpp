/*
 * Keeps a chain of hooks for each thread, newest first, and calls the first one of the wanted
 * kind. That hook decides whether older ones run, by calling CallNextHookEx with its own handle.
 * The chain is thread-local and needs no lock.
 */
#include "platform/win32/Hooks.h"

#include <algorithm>
#include <atomic>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Messages.h"
#include "platform/win32/detail/Hooks.h"

namespace platform {
namespace win32 {
namespace detail {
namespace {

struct Hook {
    HHOOK handle;
    int kind;
    HOOKPROC proc;
};

std::vector<Hook>& Chain() {
    thread_local std::vector<Hook> hooks;  // newest first
    return hooks;
}

// Atomic because threads share the counter, which keeps handles distinct across their separate
// chains.
std::atomic<std::uintptr_t> nextHandle{0x4000};

LRESULT CallFrom(std::size_t start, int kind, int code, WPARAM wParam, LPARAM lParam) {
    // Copied: a hook may unhook itself or others while it runs.
    const std::vector<Hook> hooks = Chain();
    for (std::size_t i = start; i < hooks.size(); ++i) {
        if (hooks[i].kind == kind)
            return hooks[i].proc(code, wParam, lParam);
    }
    return 0;
}

}  // namespace

LRESULT CallHooks(int kind, int code, WPARAM wParam, LPARAM lParam) {
    return CallFrom(0, kind, code, wParam, lParam);
}

bool HasHooks(int kind) {
    const auto& hooks = Chain();
    return std::any_of(hooks.begin(), hooks.end(), [&](const Hook& hook) { return hook.kind == kind; });
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

using namespace platform::win32::detail;

HHOOK SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD threadId) {
    if (proc == nullptr || (kind != WH_MOUSE && kind != WH_CBT && kind != WH_MSGFILTER)) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The chains of other threads cannot be reached from here, so another id, 0 included, is
    // refused.
    if (threadId != GetCurrentThreadId()) {
        platform::SetLastError(ERROR_HOOK_NEEDS_HMOD);
        return nullptr;
    }
    const HHOOK handle = reinterpret_cast<HHOOK>(nextHandle.fetch_add(1));
    auto& hooks = Chain();
    hooks.insert(hooks.begin(), Hook{handle, kind, proc});
    return handle;
}

BOOL CallMsgFilterA(MSG* msg, int code) {
    if (msg == nullptr || !HasHooks(WH_MSGFILTER))
        return FALSE;
    return CallHooks(WH_MSGFILTER, code, 0, reinterpret_cast<LPARAM>(msg)) != 0 ? TRUE : FALSE;
}

BOOL UnhookWindowsHookEx(HHOOK hook) {
    auto& hooks = Chain();
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    if (it == hooks.end()) {
        platform::SetLastError(ERROR_INVALID_HOOK_HANDLE);
        return FALSE;
    }
    hooks.erase(it);
    return TRUE;
}

LRESULT CallNextHookEx(HHOOK hook, int code, WPARAM wParam, LPARAM lParam) {
    const auto& hooks = Chain();
    auto it = std::find_if(hooks.begin(), hooks.end(), [&](const Hook& h) { return h.handle == hook; });
    // A hook that has unhooked itself is no longer found, and the call ends with 0.
    if (it == hooks.end())
        return 0;
    // The search goes on behind the caller and skips other kinds: in a chain of mouse hook A,
    // creation hook B and mouse hook C, a call from A starts at index 1, passes B and runs C.
    return CallFrom(static_cast<std::size_t>(it - hooks.begin()) + 1, it->kind, code, wParam, lParam);
}
