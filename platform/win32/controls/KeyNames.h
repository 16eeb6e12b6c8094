#pragma once
// Keys by scan code on the US keyboard: their virtual keys, characters and
// names (GetKeyNameTextA, MapVirtualKeyA).
#include "platform/win32/Types.h"

enum : UINT {
    MAPVK_VK_TO_VSC = 0,
    MAPVK_VSC_TO_VK = 1,
    MAPVK_VK_TO_CHAR = 2,
    MAPVK_VSC_TO_VK_EX = 3,
};

// 0 when the code has no mapping. Keypad keys map to their navigation meaning
// from scan codes; both map to the same scan code from virtual keys.
UINT MapVirtualKeyA(UINT code, UINT mapType);
inline UINT MapVirtualKey(UINT code, UINT mapType) { return MapVirtualKeyA(code, mapType); }

// The name of the key in bits 16-23 (scan code) and 24 (extended) of lParam,
// as key messages carry them; bit 25 set makes left and right keys one. Copies
// at most size - 1 characters and answers how many; 0 for a key with no name.
int GetKeyNameTextA(LONG lParam, LPSTR name, int size);
inline int GetKeyNameText(LONG lParam, LPSTR name, int size) { return GetKeyNameTextA(lParam, name, size); }
