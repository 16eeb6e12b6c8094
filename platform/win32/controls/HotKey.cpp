// The hot-key control.
#include "platform/win32/controls/HotKey.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/Caret.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Edit.h"
#include "platform/win32/controls/KeyNames.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// Records a key combination from the keyboard and shows it as text. A key-down message either
// previews the held modifiers or goes to Set, which stores the virtual key and its flags, rebuilds
// the text from the keyboard's key names and notifies target_. While composing_ is true the text
// is only a preview and the stored pair stays as it was; releasing the modifiers or losing the
// focus brings its text back. After construction, text changes go through Show, so that the
// repaint and the caret keep up with them.
constexpr LRESULT kWantArrows = 0x0001, kWantChars = 0x0080;  // WM_GETDLGCODE
constexpr int kTextLeft = 2, kTextTop = 1;

constexpr WORD MakeWord(BYTE low, BYTE high) { return static_cast<WORD>(low | (high << 8)); }

// Packs the scan code into bits 16 to 23 and the extended flag into bit 24, as in a key message's
// lParam. A key without a name gives an empty string.
std::string NameOfScan(UINT scan, bool extended) {
    char name[64] = {};
    GetKeyNameTextA(static_cast<LONG>((scan << 16) | (extended ? 1u << 24 : 0u)), name, sizeof name);
    return name;
}

// The modifiers held now.
BYTE HeldModifiers() {
    BYTE mods = 0;
    if (GetKeyState(VK_CONTROL) < 0)
        mods |= HOTKEYF_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0)
        mods |= HOTKEYF_SHIFT;
    if (GetKeyState(VK_MENU) < 0)
        mods |= HOTKEYF_ALT;
    return mods;
}

bool IsModifier(WPARAM vk) {
    return vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU || (vk >= VK_LSHIFT && vk <= VK_RMENU);
}

// The modifiers come out in a fixed order, whatever order they were pressed in. With VK_F5 and
// flags 0x03 the result is "Ctrl + Shift + F5"; with vk 0 the same flags leave "Ctrl + Shift + ",
// the form shown while a key is still awaited.
std::string Combination(BYTE vk, BYTE mods) {
    std::string text;
    const struct {
        BYTE flag;
        UINT vk;
    } parts[] = {{HOTKEYF_CONTROL, VK_CONTROL}, {HOTKEYF_SHIFT, VK_SHIFT}, {HOTKEYF_ALT, VK_MENU}};
    for (const auto& part : parts)
        if (mods & part.flag)
            text += NameOfScan(MapVirtualKeyA(part.vk, MAPVK_VK_TO_VSC), false) + " + ";
    if (vk != 0)
        text += NameOfScan(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC), (mods & HOTKEYF_EXT) != 0);
    return text;
}

class HotKey {
public:
    HotKey(HWND hwnd, const CREATESTRUCTA& cs) : hwnd_(hwnd), target_(NotifyTarget(cs)) {
        // It draws the sunken border of an edit whatever it was made with.
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(cs.dwExStyle | WS_EX_CLIENTEDGE));
        shown_ = HotKeyText(0);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    void Show(const std::string& text);
    void Set(BYTE vk, BYTE mods, bool byUser);
    int TextWidth(const std::string& text) const;
    void PlaceCaret();
    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    // The stored combination; both zero means none. Holding modifiers does not touch it until Set
    // is called.
    BYTE vk_ = 0, mods_ = 0;
    bool composing_ = false;  // modifiers held, no key yet
    std::string shown_;
    HFONT font_ = nullptr;
};

// Must choose the same font as Paint, or the caret would not stand at the end of the drawn text.
int HotKey::TextWidth(const std::string& text) const {
    HDC dc = GetDC(hwnd_);
    HFONT old = SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    SIZE size{};
    GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return size.cx;
}

void HotKey::PlaceCaret() {
    if (GetFocus() == hwnd_)
        SetCaretPos(kTextLeft + TextWidth(shown_), kTextTop);
}

void HotKey::Show(const std::string& text) {
    if (text == shown_)
        return;
    shown_ = text;
    InvalidateRect(hwnd_, nullptr, TRUE);
    PlaceCaret();
}

// Stores, then shows, then notifies, so a handler of EN_CHANGE that asks for the key or the text
// gets the new one. An auto-repeating key sends one EN_CHANGE, since later calls find nothing
// changed; HKM_SETHOTKEY passes byUser false and sends none.
void HotKey::Set(BYTE vk, BYTE mods, bool byUser) {
    const bool changed = vk != vk_ || mods != mods_;
    vk_ = vk;
    mods_ = mods;
    composing_ = false;
    Show(HotKeyText(MakeWord(vk_, mods_)));
    if (byUser && changed)
        NotifyCommand(hwnd_, target_, EN_CHANGE);
}

void HotKey::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    FillRect(dc, &client, ControlColor(hwnd_, target_, dc, enabled ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC));
    if (!enabled)
        SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    HFONT old = SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    SetBkMode(dc, TRANSPARENT);
    ExtTextOut(dc, kTextLeft, kTextTop, ETO_CLIPPED, &client, shown_.data(), static_cast<UINT>(shown_.size()), nullptr);
    SelectObject(dc, old);
}

LRESULT HotKey::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case HKM_SETHOTKEY:
        // Ctrl + Shift + F5 arrives as 0x0374: key 0x74 in the low byte, flags 0x03 in the high
        // one.
        Set(LOBYTE(wParam), HIBYTE(static_cast<WORD>(wParam)), false);
        return 0;
    case HKM_GETHOTKEY:
        return MakeWord(vk_, mods_);
    case WM_GETTEXT:
        return CopyText(shown_, wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(shown_.size());
    case WM_SETTEXT:
        return FALSE;  // the text follows the combination
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        PlaceCaret();
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Asks a dialog to leave arrow keys and characters to the control; Tab is not asked for,
        // so it can still move the focus.
        return kWantChars | kWantArrows;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        const BYTE mods = HeldModifiers();
        if (IsModifier(wParam)) {
            composing_ = true;
            Show(Combination(0, mods));
        } else if (wParam == VK_BACK && mods == 0) {
            Set(0, 0, true);  // Backspace alone clears
        } else {
            // Bit 24 tells the separate Home key from the keypad's 7, which share a scan code;
            // without the flag Home would be shown as "Num 7".
            const bool extended = (static_cast<DWORD>(lParam) >> 24) & 1;
            Set(static_cast<BYTE>(wParam), static_cast<BYTE>(mods | (extended ? HOTKEYF_EXT : 0)), true);
        }
        return 0;
    }
    case WM_KEYUP:
    case WM_SYSKEYUP:
        // After Ctrl and Shift, letting go of Shift shows "Ctrl + ", and letting go of Ctrl too
        // brings back the stored text. Once a key has been recorded composing_ is false, so
        // releases leave the result alone.
        if (composing_) {
            const BYTE mods = HeldModifiers();
            if (mods == 0) {
                composing_ = false;
                Show(HotKeyText(MakeWord(vk_, mods_)));
            } else {
                Show(Combination(0, mods));
            }
        }
        return 0;
    case WM_CHAR:
    case WM_SYSCHAR:
        return 0;
    case WM_SETFOCUS: {
        TEXTMETRICA tm{};
        HDC dc = GetDC(hwnd_);
        SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
        GetTextMetrics(dc, &tm);
        ReleaseDC(hwnd_, dc);
        CreateCaret(hwnd_, nullptr, 1, std::max<int>(1, tm.tmHeight));
        PlaceCaret();
        ShowCaret(hwnd_);
        return 0;
    }
    case WM_KILLFOCUS:
        DestroyCaret();
        // Later key-up messages go to the window that has the focus, so an unfinished preview has
        // to be dropped here.
        if (composing_) {
            composing_ = false;
            Show(HotKeyText(MakeWord(vk_, mods_)));
        }
        return 0;
    case WM_LBUTTONDOWN:
        SetFocus(hwnd_);
        return 0;
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area, so a separate erase is not needed.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

std::string HotKeyText(WORD hotKey) {
    if (hotKey == 0)
        return "None";
    return Combination(LOBYTE(hotKey), HIBYTE(hotKey));
}

WNDCLASSEXA HotKeyClass() { return ControlClass<HotKey>(HOTKEY_CLASSA, 0, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
