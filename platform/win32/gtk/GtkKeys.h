#pragma once
// Keys of the display as the window system names them: X key symbols to
// virtual-key codes, X key codes to the PC scan codes of the keys.
#include "platform/win32/Types.h"

namespace platform {
namespace win32 {
namespace gtk {

// The virtual key of a key symbol; 0 for symbols with no key of their own
// (they arrive as typed characters).
WORD VirtualKeyOf(unsigned keyval);

struct ScanCode {
    WORD code = 0;
    bool extended = false;
};
// The scan code of an X key code (an evdev code plus 8); 0 when unknown.
ScanCode ScanCodeOf(unsigned keycode);

}  // namespace gtk
}  // namespace win32
}  // namespace platform
