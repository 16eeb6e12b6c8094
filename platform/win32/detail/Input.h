#pragma once
// Input as the queue hands it out.
#include "platform/win32/detail/Queue.h"

namespace platform {
namespace win32 {
namespace detail {

// The first waiting input message that passes the filters, routed and made
// into the message its window gets (hit testing, the mouse hook, activation
// by a click, the cursor, double clicks). With `remove` it leaves the queue
// and the thread's key state follows it.
bool TakeInput(Queue& queue, MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove);
// The cursor's screen position.
POINT CursorPosition();
// The character a key types with the injected key state as it is now (0:
// none).
int CharacterOfKeyNow(int virtualKey);

}  // namespace detail
}  // namespace win32
}  // namespace platform
