// The US keyboard's scan codes.
#include "platform/win32/controls/KeyNames.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Input.h"

namespace {

// Translates between scan codes, virtual keys and key names, all from one constant table.
// MapVirtualKeyA goes from key to scan code, scan code to key, or key to character;
// GetKeyNameTextA goes from a key message's scan code to a name. One scan code can stand for two
// keys that differ only in the extended bit, so a row has a plain and an extended half, and
// callers that need the exact key must carry that bit themselves. Searches take the first match,
// so the order of rows matters.
struct Key {
    BYTE scan;
    BYTE vk;            // without the extended bit
    // Null for a key that exists only with the extended bit, such as the Windows keys.
    const char* name;
    BYTE extVk;         // with it (0: the same key)
    // Null where the bit makes no difference; name is then used for both.
    const char* extName;
};

// Relies on the function keys' codes being consecutive: F(5) is VK_F1 + 4.
constexpr BYTE F(int n) { return static_cast<BYTE>(VK_F1 + n - 1); }

// Letters, digits and punctuation are named by their character.
const Key kKeys[] = {
    {0x01, VK_ESCAPE, "Esc", 0, nullptr},
    {0x02, '1', "1", 0, nullptr}, {0x03, '2', "2", 0, nullptr}, {0x04, '3', "3", 0, nullptr},
    {0x05, '4', "4", 0, nullptr}, {0x06, '5', "5", 0, nullptr}, {0x07, '6', "6", 0, nullptr},
    {0x08, '7', "7", 0, nullptr}, {0x09, '8', "8", 0, nullptr}, {0x0A, '9', "9", 0, nullptr},
    {0x0B, '0', "0", 0, nullptr},
    {0x0C, VK_OEM_MINUS, "-", 0, nullptr}, {0x0D, VK_OEM_PLUS, "=", 0, nullptr},
    {0x0E, VK_BACK, "Backspace", 0, nullptr}, {0x0F, VK_TAB, "Tab", 0, nullptr},
    {0x10, 'Q', "Q", 0, nullptr}, {0x11, 'W', "W", 0, nullptr}, {0x12, 'E', "E", 0, nullptr},
    {0x13, 'R', "R", 0, nullptr}, {0x14, 'T', "T", 0, nullptr}, {0x15, 'Y', "Y", 0, nullptr},
    {0x16, 'U', "U", 0, nullptr}, {0x17, 'I', "I", 0, nullptr}, {0x18, 'O', "O", 0, nullptr},
    {0x19, 'P', "P", 0, nullptr},
    {0x1A, VK_OEM_4, "[", 0, nullptr}, {0x1B, VK_OEM_6, "]", 0, nullptr},
    {0x1C, VK_RETURN, "Enter", VK_RETURN, "Num Enter"},
    {0x1D, VK_CONTROL, "Ctrl", VK_RCONTROL, "Right Ctrl"},
    {0x1E, 'A', "A", 0, nullptr}, {0x1F, 'S', "S", 0, nullptr}, {0x20, 'D', "D", 0, nullptr},
    {0x21, 'F', "F", 0, nullptr}, {0x22, 'G', "G", 0, nullptr}, {0x23, 'H', "H", 0, nullptr},
    {0x24, 'J', "J", 0, nullptr}, {0x25, 'K', "K", 0, nullptr}, {0x26, 'L', "L", 0, nullptr},
    {0x27, VK_OEM_1, ";", 0, nullptr}, {0x28, VK_OEM_7, "'", 0, nullptr}, {0x29, VK_OEM_3, "`", 0, nullptr},
    {0x2A, VK_SHIFT, "Shift", 0, nullptr},
    {0x2B, VK_OEM_5, "\\", 0, nullptr},
    {0x2C, 'Z', "Z", 0, nullptr}, {0x2D, 'X', "X", 0, nullptr}, {0x2E, 'C', "C", 0, nullptr},
    {0x2F, 'V', "V", 0, nullptr}, {0x30, 'B', "B", 0, nullptr}, {0x31, 'N', "N", 0, nullptr},
    {0x32, 'M', "M", 0, nullptr},
    {0x33, VK_OEM_COMMA, ",", 0, nullptr}, {0x34, VK_OEM_PERIOD, ".", 0, nullptr},
    {0x35, VK_OEM_2, "/", VK_DIVIDE, "Num /"},
    {0x36, VK_RSHIFT, "Right Shift", 0, nullptr},
    {0x37, VK_MULTIPLY, "Num *", VK_SNAPSHOT, "Prnt Scrn"},
    {0x38, VK_MENU, "Alt", VK_RMENU, "Right Alt"},
    {0x39, VK_SPACE, "Space", 0, nullptr},
    {0x3A, VK_CAPITAL, "Caps Lock", 0, nullptr},
    {0x3B, F(1), "F1", 0, nullptr}, {0x3C, F(2), "F2", 0, nullptr}, {0x3D, F(3), "F3", 0, nullptr},
    {0x3E, F(4), "F4", 0, nullptr}, {0x3F, F(5), "F5", 0, nullptr}, {0x40, F(6), "F6", 0, nullptr},
    {0x41, F(7), "F7", 0, nullptr}, {0x42, F(8), "F8", 0, nullptr}, {0x43, F(9), "F9", 0, nullptr},
    {0x44, F(10), "F10", 0, nullptr},
    {0x45, VK_NUMLOCK, "Pause", VK_NUMLOCK, "Num Lock"},
    {0x46, VK_SCROLL, "Scroll Lock", 0, nullptr},
    {0x47, VK_HOME, "Num 7", VK_HOME, "Home"},
    {0x48, VK_UP, "Num 8", VK_UP, "Up"},
    {0x49, VK_PRIOR, "Num 9", VK_PRIOR, "Page Up"},
    {0x4A, VK_SUBTRACT, "Num -", 0, nullptr},
    {0x4B, VK_LEFT, "Num 4", VK_LEFT, "Left"},
    {0x4C, VK_CLEAR, "Num 5", 0, nullptr},
    {0x4D, VK_RIGHT, "Num 6", VK_RIGHT, "Right"},
    {0x4E, VK_ADD, "Num +", 0, nullptr},
    {0x4F, VK_END, "Num 1", VK_END, "End"},
    {0x50, VK_DOWN, "Num 2", VK_DOWN, "Down"},
    {0x51, VK_NEXT, "Num 3", VK_NEXT, "Page Down"},
    {0x52, VK_INSERT, "Num 0", VK_INSERT, "Insert"},
    {0x53, VK_DELETE, "Num Del", VK_DELETE, "Delete"},
    {0x54, VK_SNAPSHOT, "Sys Req", 0, nullptr},
    {0x57, F(11), "F11", 0, nullptr},
    {0x58, F(12), "F12", 0, nullptr},
    {0x5B, 0, nullptr, VK_LWIN, "Left Windows"},
    {0x5C, 0, nullptr, VK_RWIN, "Right Windows"},
    {0x5D, 0, nullptr, VK_APPS, "Application"},
};

const Key* ByScan(UINT scan) {
    for (const Key& key : kKeys)
        if (key.scan == scan)
            return &key;
    return nullptr;
}

// Virtual keys that name one side or the keypad, taken to their key.
UINT ScanOfVk(UINT vk) {
    // These keys have no row under their own code. Pause shares 0x45 with Num Lock, and a name
    // lookup without the extended bit gives "Pause".
    switch (vk) {
    case VK_LSHIFT:
        return 0x2A;
    case VK_LCONTROL:
        return 0x1D;
    case VK_LMENU:
        return 0x38;
    case VK_PAUSE:
        return 0x45;
    case VK_DECIMAL:
        return 0x53;
    default:
        break;
    }
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) {
        // Indexed by digit, since the keypad's scan codes do not run in digit order: VK_NUMPAD7
        // takes entry 7, 0x47, the row named "Num 7".
        static const BYTE pad[] = {0x52, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47, 0x48, 0x49};
        return pad[vk - VK_NUMPAD0];
    }
    // Either half of a row matches, and which one it was is lost: VK_HOME gives 0x47 with no sign
    // of the extended bit. VK_SNAPSHOT is in two rows and the earlier one answers, 0x37 rather
    // than 0x54.
    for (const Key& key : kKeys)
        if (key.vk == vk || key.extVk == vk)
            return key.scan;
    return 0;
}

UINT CharOfVk(UINT vk) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9'))
        return vk;
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9)
        return '0' + (vk - VK_NUMPAD0);
    switch (vk) {
    // The codes of these keys equal their ASCII characters, so they need no translation.
    case VK_BACK:
    case VK_TAB:
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_SPACE:
        return vk;
    case VK_MULTIPLY:
        return '*';
    case VK_ADD:
        return '+';
    case VK_SUBTRACT:
        return '-';
    case VK_DECIMAL:
        return '.';
    case VK_DIVIDE:
        return '/';
    default:
        break;
    }
    // For punctuation a one-character name is the character itself, so VK_OEM_COMMA gives ','.
    // Longer names are passed over, which means that renaming a row can change this result.
    for (const Key& key : kKeys)
        if (key.vk == vk && key.name != nullptr && std::strlen(key.name) == 1)
            return static_cast<unsigned char>(key.name[0]);
    return 0;
}

}  // namespace

UINT MapVirtualKeyA(UINT code, UINT mapType) {
    switch (mapType) {
    case MAPVK_VK_TO_VSC:
        return ScanOfVk(code);
    case MAPVK_VSC_TO_VK:
    case MAPVK_VSC_TO_VK_EX: {
        const Key* key = ByScan(code & 0xFF);
        if (key == nullptr || key->vk == 0)
            return 0;
        // The table holds left Shift, Ctrl and Alt under their general codes and right Shift under
        // its own. So the EX form narrows the left keys and the other form widens right Shift:
        // 0x2A gives VK_LSHIFT or VK_SHIFT, 0x36 gives VK_RSHIFT or VK_SHIFT.
        if (mapType == MAPVK_VSC_TO_VK_EX) {
            if (key->vk == VK_SHIFT)
                return VK_LSHIFT;
            if (key->vk == VK_CONTROL)
                return VK_LCONTROL;
            if (key->vk == VK_MENU)
                return VK_LMENU;
        } else if (key->vk == VK_RSHIFT) {
            return VK_SHIFT;
        }
        return key->vk;
    }
    case MAPVK_VK_TO_CHAR:
        return CharOfVk(code);
    default:
        return 0;
    }
}

int GetKeyNameTextA(LONG lParam, LPSTR name, int size) {
    if (name == nullptr || size <= 0)
        return 0;
    // Emptied first, so that a caller that ignores the return value, as NameOfScan does, reads an
    // empty string for an unknown key.
    name[0] = '\0';
    const DWORD bits = static_cast<DWORD>(lParam);
    const UINT scan = (bits >> 16) & 0xFF;
    // 0x01470000 is scan code 0x47 with this bit set and gives "Home"; 0x00470000 gives "Num 7".
    const bool extended = (bits >> 24) & 1;
    const bool eitherSide = (bits >> 25) & 1;
    const Key* key = ByScan(scan);
    if (key == nullptr)
        return 0;
    const char* text = extended && key->extName != nullptr ? key->extName : key->name;
    // Bit 25 asks for a name without a side. Only the right-hand keys need replacing, as the left
    // ones already have plain names; right Shift has its own scan code, so its extended bit is not
    // looked at.
    if (eitherSide && (scan == 0x36 || ((scan == 0x1D || scan == 0x38) && extended)))
        text = scan == 0x36 ? "Shift" : (scan == 0x1D ? "Ctrl" : "Alt");
    if (text == nullptr)
        return 0;
    // Leaves room for the terminator: with size 4, "Home" becomes "Hom" and 3 is returned.
    const int length = std::min<int>(static_cast<int>(std::strlen(text)), size - 1);
    std::memcpy(name, text, static_cast<size_t>(length));
    name[length] = '\0';
    return length;
}
