#pragma once
// The caret as the paint cycle sees it: painting a window takes its caret off
// the screen first and puts it back afterwards.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace detail {

void CaretBeforePaint(HWND hwnd);
void CaretAfterPaint(HWND hwnd);

}  // namespace detail
}  // namespace win32
}  // namespace platform
