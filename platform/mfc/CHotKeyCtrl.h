/*
 * Sends a key and its modifiers to the control as one packed 16-bit value and splits that value
 * again on the way back.
 */
#pragma once
// CHotKeyCtrl: the hot-key control as a window object.
#include "platform/mfc/CWnd.h"
#include "platform/win32/controls/HotKey.h"

class CHotKeyCtrl : public CWnd {
    DECLARE_DYNAMIC(CHotKeyCtrl)
public:
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(HOTKEY_CLASSA, nullptr, style, rect, parent, id);
    }
    void SetHotKey(WORD virtualKey, WORD modifiers) {
        // Key in the low byte, modifiers in the high byte: key 0x41 with modifiers 0x02 gives
        // 0x0241. The masks keep extra bits of either from spilling over.
        SendMessage(HKM_SETHOTKEY, static_cast<WPARAM>((virtualKey & 0xFF) | ((modifiers & 0xFF) << 8)));
    }
    DWORD GetHotKey() const { return static_cast<DWORD>(SendMessage(HKM_GETHOTKEY)); }
    void GetHotKey(WORD& virtualKey, WORD& modifiers) const {
        const DWORD hotKey = GetHotKey();
        virtualKey = LOBYTE(hotKey);
        modifiers = HIBYTE(hotKey);
    }
    // The text the control shows for its combination.
    CString GetHotKeyName() const { return CString(platform::win32::controls::HotKeyText(static_cast<WORD>(GetHotKey())).c_str()); }
};
