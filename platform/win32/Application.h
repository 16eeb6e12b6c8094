#pragma once
// What the message loop needs from the application: its idle processing, and
// the exit code its exit request leaves for a loop that meets WM_QUIT.
#include <functional>
#include <optional>

#include "platform/win32/Types.h"

namespace platform {
namespace win32 {

// Idle processing gets the count of calls since the queue last emptied (0, 1,
// 2 ...) and answers whether it has more to do.
using IdleHook = std::function<bool(LONG count)>;

// Installs the hook (an empty one removes it); process-wide.
void SetIdleHook(IdleHook hook);
// Runs the hook once; false when none is installed.
bool RunIdleHook(LONG count);

// The exit code of the application's exit request; empty until one is stored.
void StoreExitCode(int exitCode);
std::optional<int> StoredExitCode();

}  // namespace win32
}  // namespace platform
