#pragma once
// Buttons and the combo box's drop button drawn in the classic look.
#include "platform/win32/Types.h"

enum : UINT {
    DFC_BUTTON = 4,
    DFC_SCROLL = 3,
};

enum : UINT {
    DFCS_BUTTONCHECK = 0x0000,
    DFCS_BUTTONRADIO = 0x0004,
    DFCS_BUTTONPUSH = 0x0010,
    DFCS_SCROLLUP = 0x0000,
    DFCS_SCROLLDOWN = 0x0001,
    DFCS_SCROLLLEFT = 0x0002,
    DFCS_SCROLLRIGHT = 0x0003,
    DFCS_SCROLLCOMBOBOX = 0x0005,
    DFCS_INACTIVE = 0x0100,
    DFCS_PUSHED = 0x0200,
    DFCS_CHECKED = 0x0400,
    DFCS_FLAT = 0x4000,
};

// Check box, radio button and push button (DFC_BUTTON), the combo box's drop
// button and the scroll arrows (DFC_SCROLL), with their checked, pushed,
// inactive and flat states. Other kinds answer FALSE.
BOOL DrawFrameControl(HDC hdc, RECT* rect, UINT type, UINT state);
