#pragma once
// Window lifetimes as the queue and the focus files see them.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

// The thread has ended: its windows leave the tree without messages.
void ForgetWindowsOfThread(DWORD thread);

}  // namespace detail
}  // namespace win32
}  // namespace platform
