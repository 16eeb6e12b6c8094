#pragma once
// The hot-key control (class "msctls_hotkey32"): records a key with its
// modifiers as they are pressed and shows the combination by the keys' names
// ("Ctrl + Shift + F5"). Its window text is the text it shows. It has the
// sunken border of an edit (WS_EX_CLIENTEDGE) whatever it is made with.
#include <string>

#include "platform/win32/controls/CommonControls.h"

inline constexpr const char* HOTKEY_CLASSA = "msctls_hotkey32";

// HKM_SETHOTKEY's wParam and HKM_GETHOTKEY's answer: the virtual key in the
// low byte, these in the high byte.
enum : BYTE {
    HOTKEYF_SHIFT = 0x01,
    HOTKEYF_CONTROL = 0x02,
    HOTKEYF_ALT = 0x04,
    HOTKEYF_EXT = 0x08,
};

enum : UINT {
    HKM_SETHOTKEY = WM_USER + 1,
    HKM_GETHOTKEY = WM_USER + 2,
};

namespace platform {
namespace win32 {
namespace controls {

// The text of a combination: the modifiers' and the key's names joined by
// " + ", "None" for nothing.
std::string HotKeyText(WORD hotKey);

}  // namespace controls
}  // namespace win32
}  // namespace platform
