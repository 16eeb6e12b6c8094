/*
 * Translates GDK key values and X hardware key codes into Windows virtual keys and PC scan codes.
 * The two lookups are independent and keep no state: one goes by the symbol the keyboard layout
 * produced, the other by the physical key. Both settle contiguous ranges by arithmetic or a direct
 * cast, then search a small constant table, and give a zero result when nothing matches.
 */
#include "platform/win32/gtk/GtkKeys.h"

#include <gdk/gdkkeysyms.h>

#include "platform/win32/Input.h"

namespace platform {
namespace win32 {
namespace gtk {

// Several symbols fold onto one key, since a shifted key arrives under a different symbol:
// GDK_KEY_c and GDK_KEY_C both give 'C' (0x43), and GDK_KEY_exclam gives '1'. The ranges work by
// offset, so they rely on both numberings being contiguous.
WORD VirtualKeyOf(unsigned keyval) {
    if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z)
        return static_cast<WORD>('A' + (keyval - GDK_KEY_a));
    if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z)
        return static_cast<WORD>('A' + (keyval - GDK_KEY_A));
    if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9)
        return static_cast<WORD>('0' + (keyval - GDK_KEY_0));
    // These symbols stand for digits typed on the keypad. With Num Lock off the same keys send
    // symbols such as GDK_KEY_KP_Left, which the table maps to the navigation keys instead.
    if (keyval >= GDK_KEY_KP_0 && keyval <= GDK_KEY_KP_9)
        return static_cast<WORD>(VK_NUMPAD0 + (keyval - GDK_KEY_KP_0));
    if (keyval >= GDK_KEY_F1 && keyval <= GDK_KEY_F24)
        return static_cast<WORD>(VK_F1 + (keyval - GDK_KEY_F1));
    struct Pair {
        unsigned keyval;
        WORD vk;
    };
    static const Pair pairs[] = {
        {GDK_KEY_Return, VK_RETURN},       {GDK_KEY_KP_Enter, VK_RETURN},     {GDK_KEY_Escape, VK_ESCAPE},
        {GDK_KEY_Tab, VK_TAB},             {GDK_KEY_ISO_Left_Tab, VK_TAB},    {GDK_KEY_BackSpace, VK_BACK},
        {GDK_KEY_space, VK_SPACE},         {GDK_KEY_Left, VK_LEFT},           {GDK_KEY_Up, VK_UP},
        {GDK_KEY_Right, VK_RIGHT},         {GDK_KEY_Down, VK_DOWN},           {GDK_KEY_KP_Left, VK_LEFT},
        {GDK_KEY_KP_Up, VK_UP},            {GDK_KEY_KP_Right, VK_RIGHT},      {GDK_KEY_KP_Down, VK_DOWN},
        {GDK_KEY_Home, VK_HOME},           {GDK_KEY_End, VK_END},             {GDK_KEY_Page_Up, VK_PRIOR},
        {GDK_KEY_Page_Down, VK_NEXT},      {GDK_KEY_KP_Home, VK_HOME},        {GDK_KEY_KP_End, VK_END},
        {GDK_KEY_KP_Page_Up, VK_PRIOR},    {GDK_KEY_KP_Page_Down, VK_NEXT},   {GDK_KEY_Insert, VK_INSERT},
        {GDK_KEY_KP_Insert, VK_INSERT},    {GDK_KEY_Delete, VK_DELETE},       {GDK_KEY_KP_Delete, VK_DELETE},
        {GDK_KEY_Shift_L, VK_SHIFT},       {GDK_KEY_Shift_R, VK_SHIFT},       {GDK_KEY_Control_L, VK_CONTROL},
        {GDK_KEY_Control_R, VK_CONTROL},   {GDK_KEY_Alt_L, VK_MENU},          {GDK_KEY_Alt_R, VK_MENU},
        {GDK_KEY_Meta_L, VK_MENU},         {GDK_KEY_Super_L, VK_LWIN},        {GDK_KEY_Super_R, VK_RWIN},
        {GDK_KEY_Menu, VK_APPS},           {GDK_KEY_Caps_Lock, VK_CAPITAL},   {GDK_KEY_Num_Lock, VK_NUMLOCK},
        {GDK_KEY_Scroll_Lock, VK_SCROLL},  {GDK_KEY_Pause, VK_PAUSE},         {GDK_KEY_Print, VK_SNAPSHOT},
        {GDK_KEY_KP_Multiply, VK_MULTIPLY}, {GDK_KEY_KP_Add, VK_ADD},          {GDK_KEY_KP_Subtract, VK_SUBTRACT},
        {GDK_KEY_KP_Decimal, VK_DECIMAL},  {GDK_KEY_KP_Divide, VK_DIVIDE},    {GDK_KEY_KP_Separator, VK_SEPARATOR},
        // The punctuation keys of the US layout, either level.
        {GDK_KEY_semicolon, VK_OEM_1},     {GDK_KEY_colon, VK_OEM_1},         {GDK_KEY_equal, VK_OEM_PLUS},
        {GDK_KEY_plus, VK_OEM_PLUS},       {GDK_KEY_comma, VK_OEM_COMMA},     {GDK_KEY_less, VK_OEM_COMMA},
        {GDK_KEY_minus, VK_OEM_MINUS},     {GDK_KEY_underscore, VK_OEM_MINUS}, {GDK_KEY_period, VK_OEM_PERIOD},
        {GDK_KEY_greater, VK_OEM_PERIOD},  {GDK_KEY_slash, VK_OEM_2},         {GDK_KEY_question, VK_OEM_2},
        {GDK_KEY_grave, VK_OEM_3},         {GDK_KEY_asciitilde, VK_OEM_3},    {GDK_KEY_bracketleft, VK_OEM_4},
        {GDK_KEY_braceleft, VK_OEM_4},     {GDK_KEY_backslash, VK_OEM_5},     {GDK_KEY_bar, VK_OEM_5},
        {GDK_KEY_bracketright, VK_OEM_6},  {GDK_KEY_braceright, VK_OEM_6},    {GDK_KEY_apostrophe, VK_OEM_7},
        {GDK_KEY_quotedbl, VK_OEM_7},      {GDK_KEY_exclam, '1'},             {GDK_KEY_at, '2'},
        {GDK_KEY_numbersign, '3'},         {GDK_KEY_dollar, '4'},             {GDK_KEY_percent, '5'},
        {GDK_KEY_asciicircum, '6'},        {GDK_KEY_ampersand, '7'},          {GDK_KEY_asterisk, '8'},
        {GDK_KEY_parenleft, '9'},          {GDK_KEY_parenright, '0'},
    };
    // A symbol that is in neither the ranges nor the table, such as an accented letter, runs
    // through the whole loop and ends at 0.
    for (const Pair& pair : pairs) {
        if (pair.keyval == keyval)
            return pair.vk;
    }
    return 0;
}

// Works from the key's position, so the layout and the shift state make no difference. X key code
// 38 becomes evdev 30, which is returned unchanged as scan code 0x1E.
ScanCode ScanCodeOf(unsigned keycode) {
    // Without this test the unsigned subtraction below would wrap round to a huge number for codes
    // under 8.
    if (keycode < 8)
        return {};
    const unsigned evdev = keycode - 8;
    // Up to F12 the evdev codes are the PC's scan codes.
    if (evdev >= 1 && evdev <= 88 && evdev != 84 && evdev != 85 && evdev != 86)
        return {static_cast<WORD>(evdev), false};
    struct Pair {
        unsigned evdev;
        WORD scan;
        bool extended;
    };
    // The extended flag tells apart keys that share a scan code: keypad Enter (evdev 96) gives
    // 0x1C extended, while the main Enter (evdev 28) gives plain 0x1C from the range above. Evdev
    // 86 is left out of that range because its scan code is 0x56, not its own number.
    static const Pair pairs[] = {
        {86, 0x56, false},  {96, 0x1C, true},  {97, 0x1D, true},  {98, 0x35, true},  {99, 0x37, true},
        {100, 0x38, true},  {102, 0x47, true}, {103, 0x48, true}, {104, 0x49, true}, {105, 0x4B, true},
        {106, 0x4D, true},  {107, 0x4F, true}, {108, 0x50, true}, {109, 0x51, true}, {110, 0x52, true},
        {111, 0x53, true},  {119, 0x45, false}, {125, 0x5B, true}, {126, 0x5C, true}, {127, 0x5D, true},
    };
    for (const Pair& pair : pairs) {
        if (pair.evdev == evdev)
            return {pair.scan, pair.extended};
    }
    return {};
}

}  // namespace gtk
}  // namespace win32
}  // namespace platform
