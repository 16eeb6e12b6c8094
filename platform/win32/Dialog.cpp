// The dialog manager: templates, the default dialog procedure, the dialog
// keyboard and the modal loop.
#include "platform/win32/Dialog.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Hooks.h"
#include "platform/win32/Input.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/SystemClasses.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

// What the manager keeps for each dialog. An entry appears with these defaults when WithState
// first asks for the handle, and DefDlgProcA removes it at WM_NCDESTROY.
struct DialogState {
    bool ended = false;
    INT_PTR result = 0;
    // The letter width and height used when the template names no font.
    SIZE baseUnits{8, 16};
    // Owned by the dialog and deleted at WM_NCDESTROY, as its controls use it until then.
    HFONT font = nullptr;
    WORD defaultId = IDOK;
    // The control that gets the focus back when the dialog is activated again.
    HWND savedFocus = nullptr;
};

std::mutex statesMutex;
std::map<HWND, DialogState>& States() {
    static auto* states = new std::map<HWND, DialogState>;
    return *states;
}

// Runs f on the dialog's entry with the lock held. The mutex is not recursive, so f must not send
// messages or call WithState again; the callers copy values out and act on them afterwards.
template <typename F>
auto WithState(HWND dialog, F f) -> decltype(f(std::declval<DialogState&>())) {
    std::lock_guard<std::mutex> lock(statesMutex);
    return f(States()[dialog]);
}

// ---- reading templates ----

class TemplateReader {
public:
    explicit TemplateReader(const BYTE* at) : at_(at) {}
    template <typename T>
    T Read() {
        T value;
        // Copied byte by byte because a value in a template need not lie at an address that suits
        // its type.
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A string, a number (0xFFFF + WORD) or nothing (0); numbers come back as "#n".
    std::string NameOrNumber(WORD* number = nullptr) {
        const WORD first = Read<WORD>();
        if (first == 0)
            return {};
        if (first == 0xFFFF) {
            const WORD value = Read<WORD>();
            // The separate number lets the caller tell a numbered class from a string that happens
            // to read "#128".
            if (number != nullptr)
                *number = value;
            return "#" + std::to_string(value);
        }
        // The word just read was the first character of a string, so step back and let String read
        // it again.
        at_ -= sizeof(WORD);
        return String();
    }
    // A NUL-ended UTF-16 string, as UTF-8.
    std::string String() {
        std::string out;
        for (;;) {
            unsigned code = Read<WORD>();
            if (code == 0)
                break;
            if (code >= 0xD800 && code < 0xDC00) {
                const unsigned low = Read<WORD>();
                // Joins a surrogate pair into one code: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = 0x1F600, written below as F0 9F 98 80.
                code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
            }
            if (code < 0x80) {
                out += static_cast<char>(code);
            } else if (code < 0x800) {
                // For example, 0xE9 becomes the two bytes C3 A9.
                out += static_cast<char>(0xC0 | (code >> 6));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else if (code < 0x10000) {
                out += static_cast<char>(0xE0 | (code >> 12));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                out += static_cast<char>(0xF0 | (code >> 18));
                out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
                out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                out += static_cast<char>(0x80 | (code & 0x3F));
            }
        }
        return out;
    }
    // Alignment counts from the start of the template and not from the memory address. Offset 30
    // moves on by 2 to 32; the outer remainder keeps offset 32 where it is instead of adding 4.
    void AlignTo4(const BYTE* start) {
        const auto offset = static_cast<std::size_t>(at_ - start);
        at_ += (4 - offset % 4) % 4;
    }
    const BYTE* At() const { return at_; }

private:
    const BYTE* at_;
};

// The numbers by which a template names the standard control classes; null for any other number.
const char* ControlClass(WORD number) {
    switch (number) {
    case 0x80: return "BUTTON";
    case 0x81: return "EDIT";
    case 0x82: return "STATIC";
    case 0x83: return "LISTBOX";
    case 0x84: return "SCROLLBAR";
    case 0x85: return "COMBOBOX";
    default: return nullptr;
    }
}

// The average letter width and the height of a font: dialog units are a
// quarter and an eighth of them.
SIZE BaseUnitsOf(HFONT font) {
    HDC hdc = GetDC(nullptr);
    HFONT old = SelectObject(hdc, font);
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE size{};
    GetTextExtentPoint32(hdc, letters, 52, &size);
    TEXTMETRICA metrics{};
    GetTextMetrics(hdc, &metrics);
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    // Dividing by 26 instead of 52 gives twice the average width, so adding 1 and halving rounds
    // it: 338 pixels give 13, then 14 / 2 = 7.
    return SIZE{(size.cx / 26 + 1) / 2, metrics.tmHeight};
}

// Converts edges rather than sizes, so that controls that touch in dialog units also touch in
// pixels. With a letter width of 6, x = 1 and cx = 1 give the edges 1 and 3, a width of 2, where
// converting the width alone would give 1.
RECT ToPixels(SIZE units, int x, int y, int cx, int cy) {
    return {x * units.cx / 4, y * units.cy / 8, (x + cx) * units.cx / 4, (y + cy) * units.cy / 8};
}

LRESULT Send(HWND hwnd, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(hwnd, message, wParam, lParam);
}

// Moves the focus and records it, so that the dialog can restore it after being inactive. A null
// control, as from a dialog without tab stops, changes nothing.
void FocusControl(HWND dialog, HWND control) {
    if (control == nullptr)
        return;
    // An edit control shows all its text selected when it is reached by the keyboard.
    if (Send(control, WM_GETDLGCODE) & DLGC_HASSETSEL)
        Send(control, 0x00B1 /* EM_SETSEL */, 0, -1);
    SetFocus(control);
    WithState(dialog, [control](DialogState& s) { s.savedFocus = control; });
}

bool ReturnsDirectly(UINT message) {
    // The dialog procedure's own answer is the result for these; for the rest
    // it is in DWLP_MSGRESULT.
    return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG ||
           message == 0x0039 /* WM_COMPAREITEM */ || message == 0x002E /* WM_VKEYTOITEM */ ||
           message == 0x002F /* WM_CHARTOITEM */ || message == 0x0037 /* WM_QUERYDRAGICON */;
}

// Builds the dialog window and then its controls by walking the template once from front to back,
// and shows the result last. Returns null when the window or one of its controls cannot be made,
// or when the dialog is gone after WM_INITDIALOG.
HWND MakeDialog(LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param) {
    if (dialog == nullptr) {
        platform::SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const auto* start = reinterpret_cast<const BYTE*>(dialog);
    TemplateReader reader(start + sizeof(DLGTEMPLATE));
    // The menu is not used but must still be read, since each read moves the position to the next
    // field: menu, class, title, then the font if there is one.
    reader.NameOrNumber();                              // menu: none is offered
    const std::string className = reader.NameOrNumber();
    const std::string title = reader.String();
    SIZE units{8, 16};
    HFONT font = nullptr;
    if (dialog->style & DS_SETFONT) {
        const WORD points = reader.Read<WORD>();
        std::string face = reader.String();
        if (face == "MS Shell Dlg" || face == "MS Shell Dlg 2" || face == "MS Sans Serif")
            face = "Tahoma";
        LOGFONTA lf{};
        // Points become pixels at 96 to the inch, rounded: 8 points give (768 + 36) / 72 = 11. The
        // minus sign asks for the height of the characters, not of the whole cell.
        lf.lfHeight = -static_cast<LONG>((points * 96 + 36) / 72);
        lf.lfWeight = FW_NORMAL;
        // The structure starts zeroed, so a name cut to this length still ends in NUL.
        std::strncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
        font = CreateFontIndirect(&lf);
        units = BaseUnitsOf(font);
    }
    const RECT rect = ToPixels(units, dialog->x, dialog->y, dialog->cx, dialog->cy);
    // Kept hidden until the controls exist and WM_INITDIALOG has been answered.
    const DWORD style = dialog->style & ~WS_VISIBLE;
    // The template gives the client area; the frame goes around it.
    const RECT client = rect;
    HWND hwnd = CreateWindowExA(dialog->dwExtendedStyle, className.empty() ? "#32770" : className.c_str(),
                                title.c_str(), style, rect.left, rect.top, rect.right - rect.left,
                                rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
    // No state holds the font yet, so it has to be deleted here. Once stored below, it is freed at
    // WM_NCDESTROY.
    if (hwnd == nullptr) {
        if (font != nullptr)
            DeleteObject(font);
        return nullptr;
    }
    // Grow the window so that its client area is the template's size.
    RECT clientNow;
    GetClientRect(hwnd, &clientNow);
    RECT windowNow;
    GetWindowRect(hwnd, &windowNow);
    // The window was made with the client size, so the frame took its share from inside. If 200
    // units of width left a client of 194 pixels out of 200, this gives 200 + 200 - 194 = 206.
    const int width = (windowNow.right - windowNow.left) + (client.right - client.left) - clientNow.right;
    const int height = (windowNow.bottom - windowNow.top) + (client.bottom - client.top) - clientNow.bottom;
    SetWindowPos(hwnd, nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // Stored before the dialog procedure can run, so MapDialogRect already has the right units
    // during WM_INITDIALOG.
    WithState(hwnd, [&](DialogState& s) {
        s.baseUnits = units;
        s.font = font;
    });
    // Set only after the window exists, so messages from its own creation do not reach this
    // procedure, while those sent as the controls are made can.
    SetWindowLongPtrA(hwnd, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    for (WORD i = 0; i < dialog->cdit; ++i) {
        // Each item starts on a 4-byte boundary, while the strings and extra data before it may
        // end at any offset.
        reader.AlignTo4(start);
        const auto item = reader.Read<DLGITEMTEMPLATE>();
        WORD number = 0;
        std::string itemClass = reader.NameOrNumber(&number);
        if (number != 0) {
            const char* known = ControlClass(number);
            // An unknown number keeps its "#n" form as the class name.
            itemClass = known != nullptr ? known : itemClass;
        }
        const std::string text = reader.NameOrNumber();
        const WORD extra = reader.Read<WORD>();
        // Creation data is stepped over and not passed to the control.
        reader = TemplateReader(reader.At() + extra);
        const RECT place = ToPixels(units, item.x, item.y, item.cx, item.cy);
        // For a child window the menu argument carries its id, which is how GetDlgItem finds the
        // control later.
        HWND control = CreateWindowExA(item.dwExtendedStyle | WS_EX_NOPARENTNOTIFY, itemClass.c_str(), text.c_str(),
                                       item.style | WS_CHILD, place.left, place.top, place.right - place.left,
                                       place.bottom - place.top, hwnd,
                                       reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), nullptr, nullptr);
        // One control that cannot be made drops the whole dialog; destroying it takes the controls
        // already made with it.
        if (control == nullptr) {
            DestroyWindow(hwnd);
            return nullptr;
        }
        if (font != nullptr)
            Send(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    if (font != nullptr)
        Send(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    // The first control that takes the Tab key gets the focus unless the
    // procedure answers WM_INITDIALOG with FALSE (it set the focus itself).
    HWND first = GetNextDlgTabItem(hwnd, nullptr, FALSE);
    if (Send(hwnd, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param) && IsWindow(hwnd))
        FocusControl(hwnd, first);
    // The procedure may have destroyed the dialog while handling WM_INITDIALOG. EndDialog does not
    // do that: it only marks the dialog as ended.
    if (!IsWindow(hwnd))
        return nullptr;
    if (dialog->style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOWNORMAL);
    return hwnd;
}

// Tab skips controls that are hidden or disabled, even if they carry WS_TABSTOP.
bool IsTabStop(HWND hwnd) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

}  // namespace

namespace platform {
namespace win32 {
namespace detail {

WNDCLASSEXA DialogClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS | CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    // The extra bytes hold the dialog procedure and the message result, which DefDlgProcA reaches
    // through the DWLP_ offsets.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.lpszClassName = "#32770";
    return wc;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

// Returns at once without a loop of its own, so the caller's message loop must pass messages to
// IsDialogMessageA for the dialog keys to work.
HWND CreateDialogIndirectParamA(HINSTANCE, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param) {
    return MakeDialog(dialog, parent, proc, param);
}

// Runs the dialog until EndDialog marks it as ended, with the owner disabled meanwhile, then
// destroys it and returns the stored result. Returns -1 when the dialog could not be made.
INT_PTR DialogBoxIndirectParamA(HINSTANCE, LPCDLGTEMPLATE dialog, HWND parent, DLGPROC proc, LPARAM param) {
    // The owner is the top-level window, even if the caller passed one of its children, because
    // the whole window has to be blocked.
    HWND owner = parent != nullptr ? GetAncestor(parent, GA_ROOT) : nullptr;
    // Remembered so that an owner that was already disabled is not enabled at the end.
    const bool disabledOwner = owner != nullptr && IsWindowEnabled(owner);
    HWND hwnd = MakeDialog(dialog, owner, proc, param);
    if (hwnd == nullptr)
        return -1;
    if (disabledOwner)
        EnableWindow(owner, FALSE);
    // The procedure may have called EndDialog during WM_INITDIALOG, in which case the loop is
    // skipped.
    bool ended = WithState(hwnd, [](DialogState& s) { return s.ended; });
    if (!ended && !IsWindowVisible(hwnd))
        ShowWindow(hwnd, SW_SHOWNORMAL);
    MSG msg;
    while (!ended && IsWindow(hwnd)) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // The quit message is passed on to the outer loop. Without an EndDialog call, the
            // result is then still 0.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        // Message hooks see the message first, then the dialog keyboard; only what both leave
        // alone is dispatched here.
        if (!CallMsgFilterA(&msg, MSGF_DIALOGBOX) && !IsDialogMessageA(hwnd, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        ended = WithState(hwnd, [](DialogState& s) { return s.ended; });
    }
    // Read before DestroyWindow, since WM_NCDESTROY erases the entry.
    const INT_PTR result = WithState(hwnd, [](DialogState& s) { return s.result; });
    // The owner is enabled before the dialog goes away. Were it still disabled then, the system
    // would have to activate some other window.
    if (disabledOwner)
        EnableWindow(owner, TRUE);
    if (owner != nullptr && GetActiveWindow() == hwnd)
        SetActiveWindow(owner);
    DestroyWindow(hwnd);
    return result;
}

// Only records the end and the result; the window stays until the modal loop sees the mark and
// destroys it. Calling it again before then replaces the result.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    if (!IsWindow(dialog)) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    WithState(dialog, [result](DialogState& s) {
        s.ended = true;
        s.result = result;
    });
    // Wake the modal loop, which may be waiting in GetMessage.
    PostMessage(dialog, WM_NULL, 0, 0);
    return TRUE;
}

// Offers each message to the dialog procedure first. A non-zero answer means handled and ends the
// matter; zero leads to the defaults below.
LRESULT DefDlgProcA(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrA(dialog, DWLP_DLGPROC));
    if (proc != nullptr) {
        // Cleared for each message, so that a result left by an earlier one is not returned for
        // this one.
        SetWindowLongPtrA(dialog, DWLP_MSGRESULT, 0);
        const INT_PTR answered = proc(dialog, message, wParam, lParam);
        // If the procedure destroyed the dialog, the defaults must not run on the dead handle.
        if (answered != 0 || !IsWindow(dialog))
            return ReturnsDirectly(message) ? answered : GetWindowLongPtrA(dialog, DWLP_MSGRESULT);
    }
    switch (message) {
    case WM_INITDIALOG:
        return TRUE;
    case WM_ERASEBKGND: {
        RECT client;
        GetClientRect(dialog, &client);
        // The dialog asks itself for the brush, which lets its procedure choose the background by
        // answering WM_CTLCOLORDLG.
        HBRUSH brush = reinterpret_cast<HBRUSH>(
            Send(dialog, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(dialog)));
        FillRect(reinterpret_cast<HDC>(wParam), &client, brush != nullptr ? brush : GetSysColorBrush(COLOR_3DFACE));
        return 1;
    }
    case WM_CLOSE:
        // Closing is cancelling, as the Cancel button would.
        PostMessage(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case WM_NEXTDLGCTL: {
        HWND target;
        // With a non-zero low word in lParam, wParam is the control itself; otherwise wParam is a
        // direction, non-zero for the previous stop.
        if (LOWORD(static_cast<DWORD>(lParam)))
            target = reinterpret_cast<HWND>(wParam);
        else
            target = GetNextDlgTabItem(dialog, GetFocus(), wParam != 0);
        FocusControl(dialog, target);
        return 0;
    }
    case DM_GETDEFID: {
        const WORD id = WithState(dialog, [](DialogState& s) { return s.defaultId; });
        // The high word marks the id as present; IsDialogMessageA tests it before using the low
        // word.
        return MAKELRESULT(id, DC_HASDEFID);
    }
    case DM_SETDEFID:
        WithState(dialog, [wParam](DialogState& s) { s.defaultId = static_cast<WORD>(wParam); });
        return TRUE;
    case WM_ACTIVATE:
        // An active dialog gives the focus back to the control that had it.
        if (LOWORD(wParam) == WA_INACTIVE) {
            HWND focus = GetFocus();
            // A focus outside the dialog is not recorded, so the last control inside stays
            // remembered.
            if (focus != nullptr && IsChild(dialog, focus))
                WithState(dialog, [focus](DialogState& s) { s.savedFocus = focus; });
            return 0;
        }
        [[fallthrough]];
    case WM_SETFOCUS: {
        HWND saved = WithState(dialog, [](DialogState& s) { return s.savedFocus; });
        // The remembered control may have been destroyed or moved elsewhere since; the first tab
        // stop then takes its place.
        if (saved == nullptr || !IsWindow(saved) || !IsChild(dialog, saved))
            saved = GetNextDlgTabItem(dialog, nullptr, FALSE);
        if (saved != nullptr)
            SetFocus(saved);
        else if (message == WM_ACTIVATE)
            SetFocus(dialog);
        return 0;
    }
    case WM_NCDESTROY: {
        // The font is taken out of the entry under the lock and deleted after the lock is
        // released.
        HFONT font = nullptr;
        {
            std::lock_guard<std::mutex> lock(statesMutex);
            auto it = States().find(dialog);
            if (it != States().end()) {
                font = it->second.font;
                States().erase(it);
            }
        }
        if (font != nullptr)
            DeleteObject(font);
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
        return DefWindowProcA(dialog, message, wParam, lParam);
    default:
        return DefWindowProcA(dialog, message, wParam, lParam);
    }
}

// Goes round at both ends: with stops A, B and C, the next after C is A and the previous before A
// is C. A null control gives the first stop, or the last when going back.
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
    std::vector<HWND> stops;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        if (IsTabStop(child))
            stops.push_back(child);
    }
    if (stops.empty())
        return nullptr;
    // A control inside the dialog counts as the child of the dialog that holds it.
    while (control != nullptr && GetAncestor(control, GA_PARENT) != dialog)
        control = GetAncestor(control, GA_PARENT);
    // A control that is not a stop itself, for example a disabled one, is treated like null.
    auto it = std::find(stops.begin(), stops.end(), control);
    if (it == stops.end())
        return previous ? stops.back() : stops.front();
    if (previous)
        return it == stops.begin() ? stops.back() : *(it - 1);
    return it + 1 == stops.end() ? stops.front() : *(it + 1);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // The group: from the control back to the last WS_GROUP child, forward to the next one.
    std::vector<HWND> children;
    for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    auto it = std::find(children.begin(), children.end(), control);
    if (it == children.end())
        return control;
    // The search back starts at the control itself, so a control with WS_GROUP begins its own
    // group. The search forward starts just after it.
    auto first = it;
    while (first != children.begin() && !(static_cast<DWORD>(GetWindowLongA(*first, GWL_STYLE)) & WS_GROUP))
        --first;
    auto end = it + 1;
    while (end != children.end() && !(static_cast<DWORD>(GetWindowLongA(*end, GWL_STYLE)) & WS_GROUP))
        ++end;
    std::vector<HWND> group(first, end);
    auto at = std::find(group.begin(), group.end(), control);
    for (std::size_t step = 1; step < group.size(); ++step) {
        const std::size_t index = static_cast<std::size_t>(at - group.begin());
        // The group's size is added before subtracting so that the unsigned index cannot drop
        // below zero: going back one from index 0 of 3 gives (0 + 3 - 1) % 3 = 2.
        const std::size_t next = previous ? (index + group.size() - step) % group.size() : (index + step) % group.size();
        const DWORD style = static_cast<DWORD>(GetWindowLongA(group[next], GWL_STYLE));
        if ((style & WS_VISIBLE) && !(style & WS_DISABLED))
            return group[next];
    }
    // No other control in the group is visible and enabled, so the focus stays where it is.
    return control;
}

// TRUE means that the message is finished, either as a dialog key or by being dispatched here, so
// the caller must not dispatch it again. FALSE means that it does not belong to this dialog.
BOOL IsDialogMessageA(HWND dialog, MSG* msg) {
    if (msg == nullptr || dialog == nullptr || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // The control is shown the message itself, so it can claim one particular key and leave the
    // others to the dialog.
    const LRESULT code = msg->hwnd != nullptr
                             ? Send(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg))
                             : 0;
    // A key claimed by the control, here or by a break in the cases below, goes on to the normal
    // dispatch at the end.
    if (msg->message == WM_KEYDOWN && !(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
        switch (msg->wParam) {
        case VK_TAB:
            if (code & DLGC_WANTTAB)
                break;
            // GetKeyState is negative while the key is down, so Shift with Tab moves backwards.
            Send(dialog, WM_NEXTDLGCTL, (GetKeyState(VK_SHIFT) < 0) ? 1 : 0, 0);
            return TRUE;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (code & DLGC_WANTARROWS)
                break;
            FocusControl(dialog, GetNextDlgGroupItem(dialog, msg->hwnd, msg->wParam == VK_LEFT || msg->wParam == VK_UP));
            return TRUE;
        case VK_ESCAPE:
            Send(dialog, WM_COMMAND, IDCANCEL, reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
            return TRUE;
        case VK_RETURN: {
            // Enter stands for a click on the default button, whichever control has the focus. The
            // id is IDOK until DM_SETDEFID changes it.
            const LRESULT defined = Send(dialog, DM_GETDEFID);
            const WORD id = HIWORD(static_cast<DWORD>(defined)) == DC_HASDEFID ? LOWORD(static_cast<DWORD>(defined))
                                                                               : static_cast<WORD>(IDOK);
            Send(dialog, WM_COMMAND, MAKEWPARAM(id, 0 /* BN_CLICKED */), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
            return TRUE;
        }
        default:
            break;
        }
    }
    if (msg->message == WM_CHAR && !(code & (DLGC_WANTCHARS | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE)) &&
        (msg->wParam == '\t' || msg->wParam == '\r' || msg->wParam == 0x1B))
        return TRUE;  // the key's own message already acted
    TranslateMessage(msg);
    DispatchMessage(msg);
    return TRUE;
}

LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr ? SendMessage(control, message, wParam, lParam) : 0;
}

UINT GetDlgItemTextA(HWND dialog, int id, LPSTR buffer, int size) {
    HWND control = GetDlgItem(dialog, id);
    if (control == nullptr) {
        // A missing control gives an empty text instead of leaving the buffer's old content.
        if (buffer != nullptr && size > 0)
            buffer[0] = '\0';
        return 0;
    }
    return static_cast<UINT>(GetWindowTextA(control, buffer, size));
}

BOOL SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND control = GetDlgItem(dialog, id);
    return control != nullptr && SetWindowTextA(control, text);
}

// Converts in place with the dialog's own units. With units of 8 by 16, the rectangle (4, 8, 8,
// 16) becomes (8, 16, 16, 32).
BOOL MapDialogRect(HWND dialog, RECT* rect) {
    if (rect == nullptr || !IsWindow(dialog))
        return FALSE;
    const SIZE units = WithState(dialog, [](DialogState& s) { return s.baseUnits; });
    *rect = ToPixels(units, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    return TRUE;
}
