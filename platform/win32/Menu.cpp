// Pop-up menus: their items, their look in the classic scheme, and the loop
// that tracks one until an item is chosen or it is dismissed.
#include "platform/win32/Menu.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/base/LastError.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/detail/SystemClasses.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

struct Item {
    UINT flags = 0;  // MF_* state and kind
    UINT_PTR id = 0;
    std::string text;
};

struct MenuData {
    std::vector<Item> items;
};

// Guards the map, nextMenu and the item lists. It is not recursive, so code that holds it must not
// call Find or another menu function that locks it.
std::mutex menusMutex;
std::map<HMENU, std::shared_ptr<MenuData>>& Menus() {
    // Allocated once and not deleted, so the map stays usable while static objects are being
    // destroyed at exit.
    static auto* menus = new std::map<HMENU, std::shared_ptr<MenuData>>;
    return *menus;
}
std::uintptr_t nextMenu = 0x00A00000;  // menusMutex

// The shared pointer keeps the items alive if another thread destroys the menu meanwhile. The lock
// ends on return, so a caller takes it again before touching the items.
std::shared_ptr<MenuData> Find(HMENU menu) {
    std::lock_guard<std::mutex> lock(menusMutex);
    auto it = Menus().find(menu);
    if (it == Menus().end()) {
        platform::SetLastError(ERROR_INVALID_MENU_HANDLE);
        return nullptr;
    }
    return it->second;
}

// The index of an item named by position or by id; -1 when none.
int IndexOf(const MenuData& data, UINT item, UINT flags) {
    if (flags & MF_BYPOSITION)
        return item < data.items.size() ? static_cast<int>(item) : -1;
    // An id lookup passes over separators, whose stored id of 0 would otherwise match a search for
    // 0. With duplicate ids the first one wins.
    for (std::size_t i = 0; i < data.items.size(); ++i) {
        if (!(data.items[i].flags & MF_SEPARATOR) && data.items[i].id == item)
            return static_cast<int>(i);
    }
    return -1;
}

// Runs use(items, index) under the lock for the item named by position or
// id; answers failure for an unknown menu or item.
template <typename Result, typename Use>
Result WithItem(HMENU menu, UINT item, UINT flags, Result failure, Use use) {
    // Find must come before the lock, since it takes the same mutex. Only an unknown menu sets the
    // last error here; an unknown item just yields failure. Because use runs with the mutex held,
    // it must not call back into the menu functions.
    auto data = Find(menu);
    if (!data)
        return failure;
    std::lock_guard<std::mutex> lock(menusMutex);
    const int index = IndexOf(*data, item, flags);
    if (index < 0)
        return failure;
    return use(data->items, static_cast<std::size_t>(index));
}

// Sets the bits of mask in an item's state as flags has them; answers the
// bits it had, or 0xFFFFFFFF for an unknown menu or item.
UINT ChangeItemState(HMENU menu, UINT item, UINT flags, UINT mask) {
    return WithItem(menu, item, flags, UINT{0xFFFFFFFF}, [&](std::vector<Item>& items, std::size_t index) {
        UINT& state = items[index].flags;
        const UINT previous = state & mask;
        // With the mask MF_GRAYED | MF_DISABLED, a state of MF_CHECKED | MF_GRAYED and flags of
        // MF_DISABLED become MF_CHECKED | MF_DISABLED, and MF_GRAYED is the answer. Masking flags
        // also keeps MF_BYPOSITION out of the stored state.
        state = (state & ~mask) | (flags & mask);
        return previous;
    });
}

Item MakeItem(UINT flags, UINT_PTR id, LPCSTR text) {
    Item item;
    // Other bits, such as MF_BYPOSITION, say how a call names its item and are not part of the
    // state, so they are dropped.
    item.flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_SEPARATOR);
    item.id = (flags & MF_SEPARATOR) ? 0 : id;
    if (!(flags & MF_SEPARATOR) && text != nullptr)
        item.text = text;
    return item;
}

// ---- look ----

constexpr int kBorder = 3;       // raised edge and one pixel of face
constexpr int kCheckColumn = 17;  // room for a check mark before the text
constexpr int kRightPad = 17;
constexpr int kSeparatorHeight = 9;

HFONT MenuFont() {
    // Created on first use and shared by measuring and drawing, so the widths found in LayOut fit
    // what Paint draws. Nobody deletes it.
    static HFONT font = [] {
        LOGFONTA lf{};
        lf.lfHeight = -11;
        lf.lfWeight = FW_NORMAL;
        std::strcpy(lf.lfFaceName, "Tahoma");
        return CreateFontIndirect(&lf);
    }();
    return font;
}

struct Layout {
    int width = 0;
    int height = 0;
    int itemHeight = 0;
    std::vector<RECT> items;  // client coordinates
};

// Measures on the screen's DC, as the popup window does not exist yet. A widest text of 60 pixels
// gives a width of 6 + 17 + 60 + 17 = 100; items then span 3 to 97, and their text 20 to 80, again
// 60 wide.
Layout LayOut(const MenuData& data) {
    Layout layout;
    HDC hdc = GetDC(nullptr);
    HFONT old = SelectObject(hdc, MenuFont());
    TEXTMETRICA metrics{};
    GetTextMetrics(hdc, &metrics);
    layout.itemHeight = std::max<int>(metrics.tmHeight + 4, GetSystemMetrics(SM_CYMENU) - 2);
    int widest = 0;
    for (const Item& item : data.items) {
        if (item.flags & MF_SEPARATOR)
            continue;
        SIZE size{};
        GetTextExtentPoint32(hdc, item.text.c_str(), static_cast<int>(item.text.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    // The shared font has to be out of the DC before the DC is released.
    SelectObject(hdc, old);
    ReleaseDC(nullptr, hdc);
    layout.width = kBorder * 2 + kCheckColumn + widest + kRightPad;
    int y = kBorder;
    for (const Item& item : data.items) {
        const int height = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : layout.itemHeight;
        // One rectangle per item, separators included, so that the same index serves both lists.
        // With an item height of 17, an item, a separator and an item take 3 to 20, 20 to 29 and
        // 29 to 46, and the menu is 49 high.
        layout.items.push_back(RECT{kBorder, y, layout.width - kBorder, y + height});
        y += height;
    }
    layout.height = y + kBorder;
    return layout;
}

// What a shown menu keeps in its window's extra bytes.
struct Shown {
    HMENU menu;
    std::shared_ptr<MenuData> data;
    Layout layout;
    int selected = -1;
};

// Null until TrackPopupMenu stores its pointer, which leads to a local variable of that call and
// is valid only while the call runs.
Shown* ShownOf(HWND hwnd) { return reinterpret_cast<Shown*>(GetWindowLongPtrA(hwnd, 0)); }

void Paint(HWND hwnd, HDC hdc) {
    Shown* shown = ShownOf(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    FillRect(hdc, &client, GetSysColorBrush(COLOR_MENU));
    DrawEdge(hdc, &client, EDGE_RAISED, BF_RECT);
    // Without a stored pointer only the background and the raised edge are drawn.
    if (shown == nullptr)
        return;
    HFONT old = SelectObject(hdc, MenuFont());
    SetBkMode(hdc, TRANSPARENT);
    for (std::size_t i = 0; i < shown->data->items.size(); ++i) {
        const Item& item = shown->data->items[i];
        RECT r = shown->layout.items[i];
        if (item.flags & MF_SEPARATOR) {
            // Centres a two pixel line in the separator's nine: it covers top + 3 up to, not
            // including, top + 5.
            RECT line{r.left + 1, r.top + kSeparatorHeight / 2 - 1, r.right - 1, r.top + kSeparatorHeight / 2 + 1};
            DrawEdge(hdc, &line, EDGE_ETCHED, BF_TOP);
            continue;
        }
        const bool selected = static_cast<int>(i) == shown->selected;
        const bool disabled = (item.flags & (MF_GRAYED | MF_DISABLED)) != 0;
        if (selected)
            FillRect(hdc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        RECT text{r.left + kCheckColumn, r.top, r.right - kRightPad, r.bottom};
        // DT_NOPREFIX draws an ampersand as it stands, which matches the width LayOut measured for
        // the raw text.
        const UINT format = DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX;
        // A disabled item under the highlight goes without the embossing and gets plain grey text
        // instead.
        if (disabled && !selected) {
            // Embossed: a light copy one pixel down and right, then the grey text.
            RECT light = text;
            OffsetRect(&light, 1, 1);
            SetTextColor(hdc, GetSysColor(COLOR_3DHILIGHT));
            DrawText(hdc, item.text.c_str(), -1, &light, format);
            SetTextColor(hdc, GetSysColor(COLOR_GRAYTEXT));
        } else {
            SetTextColor(hdc, GetSysColor(disabled ? COLOR_GRAYTEXT : selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT));
        }
        DrawText(hdc, item.text.c_str(), -1, &text, format);
        if (item.flags & MF_CHECKED) {
            // The classic check mark: down two steps, up four, three pixels thick.
            static const int rise[7] = {2, 3, 4, 3, 2, 1, 0};
            const COLORREF color = GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
            const int x = r.left + 5;
            // The mark is seven pixels high, the largest rise of 4 plus three of thickness, so
            // starting 3 above the middle centres it. In a row 17 high it fills rows 5 to 11.
            const int top = r.top + (r.bottom - r.top) / 2 - 3;
            for (int step = 0; step < 7; ++step) {
                for (int thick = 0; thick < 3; ++thick)
                    SetPixel(hdc, x + step, top + rise[step] + thick, color);
            }
        }
    }
    SelectObject(hdc, old);
}

// Only paints and refuses activation. Mouse and key messages are handled in TrackPopupMenu's loop,
// which does not dispatch them to this procedure.
LRESULT CALLBACK MenuProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC hdc = BeginPaint(hwnd, &paint);
        Paint(hwnd, hdc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so claiming the erase as done avoids a
        // needless fill and flicker.
        return 1;
    case WM_MOUSEACTIVATE:
        // A click on the menu must not take activation away from the owner.
        return MA_NOACTIVATE;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

// Takes a screen point, as in MSG::pt. Right and bottom edges are exclusive, so neighbouring items
// never both match. A separator's index is returned too, so callers test the item; the border
// gives -1.
int ItemAt(const Shown& shown, HWND hwnd, POINT screen) {
    POINT point = screen;
    ScreenToClient(hwnd, &point);
    for (std::size_t i = 0; i < shown.layout.items.size(); ++i) {
        const RECT& r = shown.layout.items[i];
        if (point.x >= r.left && point.x < r.right && point.y >= r.top && point.y < r.bottom)
            return static_cast<int>(i);
    }
    return -1;
}

// Greyed and disabled items can be highlighted but not chosen, which is why there are two tests.
bool Selectable(const Item& item) { return !(item.flags & MF_SEPARATOR); }
bool Choosable(const Item& item) { return !(item.flags & (MF_SEPARATOR | MF_GRAYED | MF_DISABLED)); }

}  // namespace

namespace platform {
namespace win32 {
namespace detail {

WNDCLASSEXA MenuClass() {
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_SAVEBITS | CS_DBLCLKS;
    wc.lpfnWndProc = MenuProc;
    // Room for the one pointer to Shown, kept at offset 0.
    wc.cbWndExtra = sizeof(LONG_PTR);
    wc.lpszClassName = "#32768";
    return wc;
}

}  // namespace detail
}  // namespace win32
}  // namespace platform

HMENU CreatePopupMenu() {
    std::lock_guard<std::mutex> lock(menusMutex);
    // The handle is a counter value, not an address. The counter only moves up, so the handle of a
    // destroyed menu fails the lookup instead of reaching a newer menu.
    HMENU menu = reinterpret_cast<HMENU>(nextMenu++);
    Menus()[menu] = std::make_shared<MenuData>();
    return menu;
}

// Removes only the map's reference. A menu being tracked goes on with its own copy of the items.
BOOL DestroyMenu(HMENU menu) {
    std::lock_guard<std::mutex> lock(menusMutex);
    if (Menus().erase(menu) == 0) {
        platform::SetLastError(ERROR_INVALID_MENU_HANDLE);
        return FALSE;
    }
    return TRUE;
}

BOOL AppendMenuA(HMENU menu, UINT flags, UINT_PTR id, LPCSTR text) {
    // A position beyond the end makes InsertMenuA append.
    return InsertMenuA(menu, 0xFFFFFFFF, flags | MF_BYPOSITION, id, text);
}

BOOL InsertMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    auto data = Find(menu);
    if (!data)
        return FALSE;
    std::lock_guard<std::mutex> lock(menusMutex);
    auto& items = data->items;
    // The end is the fallback: a position out of range or an id that is not found appends the item
    // rather than failing.
    std::size_t at = items.size();
    if (flags & MF_BYPOSITION) {
        if (position < items.size())
            at = position;
    } else {
        const int index = IndexOf(*data, position, flags);
        if (index >= 0)
            at = static_cast<std::size_t>(index);
    }
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), MakeItem(flags, id, text));
    return TRUE;
}

BOOL ModifyMenuA(HMENU menu, UINT position, UINT flags, UINT_PTR id, LPCSTR text) {
    return WithItem(menu, position, flags, BOOL{FALSE}, [&](std::vector<Item>& items, std::size_t index) {
        // Replaces the whole item, state included: a check mark is lost unless flags has
        // MF_CHECKED again.
        items[index] = MakeItem(flags, id, text);
        return TRUE;
    });
}

BOOL DeleteMenu(HMENU menu, UINT position, UINT flags) {
    return WithItem(menu, position, flags, BOOL{FALSE}, [](std::vector<Item>& items, std::size_t index) {
        // Items after the deleted one move down by one position.
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(index));
        return TRUE;
    });
}

UINT EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    return ChangeItemState(menu, item, flags, MF_GRAYED | MF_DISABLED);
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) { return ChangeItemState(menu, item, flags, MF_CHECKED); }

int GetMenuItemCount(HMENU menu) {
    auto data = Find(menu);
    if (!data)
        return -1;
    std::lock_guard<std::mutex> lock(menusMutex);
    return static_cast<int>(data->items.size());
}

// Answers 0xFFFFFFFF for a bad menu, a bad position and a separator alike. Wider ids are cut to 32
// bits.
UINT GetMenuItemID(HMENU menu, int position) {
    auto data = Find(menu);
    if (!data || position < 0)
        return 0xFFFFFFFF;
    std::lock_guard<std::mutex> lock(menusMutex);
    if (static_cast<std::size_t>(position) >= data->items.size() ||
        (data->items[static_cast<std::size_t>(position)].flags & MF_SEPARATOR))
        return 0xFFFFFFFF;
    return static_cast<UINT>(data->items[static_cast<std::size_t>(position)].id);
}

// Compare the answer with 0xFFFFFFFF before testing bits, since that failure value has all of them
// set.
UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    return WithItem(menu, item, flags, UINT{0xFFFFFFFF},
                    [](std::vector<Item>& items, std::size_t index) { return items[index].flags; });
}

int GetMenuStringA(HMENU menu, UINT item, LPSTR buffer, int size, UINT flags) {
    return WithItem(menu, item, flags, 0, [&](std::vector<Item>& items, std::size_t index) {
        const std::string& text = items[index].text;
        // Without a usable buffer the answer is the full length, not counting the terminator.
        // Otherwise the text is cut to fit: "Copy" with a size of 3 stores "Co" and answers 2.
        if (buffer == nullptr || size <= 0)
            return static_cast<int>(text.size());
        const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(size - 1));
        std::memcpy(buffer, text.data(), copied);
        buffer[copied] = '\0';
        return static_cast<int>(copied);
    });
}

// Runs its own message loop and returns only when the menu has closed. With TPM_RETURNCMD the
// result is the chosen id, or 0 for none; otherwise it is TRUE even when the menu was dismissed.
BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    auto data = Find(menu);
    if (!data)
        return FALSE;
    if (!IsWindow(owner)) {
        platform::SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    const bool notify = !(flags & TPM_NONOTIFY);
    // Sent before the items are copied, so that changes the owner makes in WM_INITMENUPOPUP show
    // up. The mutex must be free here, because the owner's handler may call the menu functions.
    if (notify) {
        SendMessage(owner, WM_ENTERMENULOOP, TRUE, 0);
        SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, FALSE));
    }
    Shown shown{menu, nullptr, {}, -1};
    {
        // A copy: the owner may change the menu while it is shown.
        std::lock_guard<std::mutex> lock(menusMutex);
        shown.data = std::make_shared<MenuData>(*data);
    }
    shown.layout = LayOut(*shown.data);
    // The corner the flags name lies at the point; the menu stays on the screen.
    if (flags & TPM_RIGHTALIGN)
        x -= shown.layout.width;
    else if (flags & TPM_CENTERALIGN)
        x -= shown.layout.width / 2;
    if (flags & TPM_BOTTOMALIGN)
        y -= shown.layout.height;
    else if (flags & TPM_VCENTERALIGN)
        y -= shown.layout.height / 2;
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // An overflowing menu flips to the other side of the point: at x = 750 on a screen 800 wide, a
    // width of 100 moves it to 650. The clamp below then keeps the top left corner visible.
    if (x + shown.layout.width > screenWidth)
        x -= shown.layout.width;
    if (y + shown.layout.height > screenHeight)
        y -= shown.layout.height;
    x = std::max(0, x);
    y = std::max(0, y);

    HWND popup = CreateWindowExA(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, "#32768", "", WS_POPUP, x, y, shown.layout.width,
                                 shown.layout.height, owner, nullptr, nullptr, nullptr);
    if (popup == nullptr)
        return FALSE;
    // Has to precede UpdateWindow, whose immediate paint reads the pointer.
    SetWindowLongPtrA(popup, 0, reinterpret_cast<LONG_PTR>(&shown));
    ShowWindow(popup, SW_SHOWNOACTIVATE);
    UpdateWindow(popup);
    // Capture brings presses outside the menu to this loop, and losing it ends the loop.
    SetCapture(popup);

    // The new highlight appears when the loop dispatches the popup's WM_PAINT. An index of -1
    // clears it without telling the owner.
    auto select = [&](int index) {
        if (index == shown.selected)
            return;
        shown.selected = index;
        InvalidateRect(popup, nullptr, FALSE);
        if (notify && index >= 0) {
            const Item& item = shown.data->items[static_cast<std::size_t>(index)];
            SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(static_cast<WORD>(item.id), static_cast<WORD>(item.flags)),
                        reinterpret_cast<LPARAM>(menu));
        }
    };
    auto step = [&](int direction) {
        const int count = static_cast<int>(shown.data->items.size());
        int index = shown.selected;
        for (int tries = 0; tries < count; ++tries) {
            // With nothing selected, down starts at the first item and up at the last. Adding
            // count keeps the remainder from going negative: up from 0 of 4 gives (0 - 1 + 4) % 4
            // = 3. The limit on tries ends the search in a menu of separators only.
            index = index < 0 ? (direction > 0 ? 0 : count - 1) : (index + direction + count) % count;
            if (Selectable(shown.data->items[static_cast<std::size_t>(index)])) {
                select(index);
                return;
            }
        }
    };

    int chosen = -1;
    bool done = false;
    MSG msg;
    while (!done && GetCapture() == popup) {
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // WM_QUIT is posted again so that the caller's own message loop sees it too.
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        const bool mouse = msg.message >= WM_MOUSEFIRST && msg.message <= WM_MOUSELAST;
        if (mouse) {
            const int index = ItemAt(shown, popup, msg.pt);
            switch (msg.message) {
            case WM_MOUSEMOVE:
                // Over a separator neither branch applies, so the last highlight stays.
                if (index >= 0 && Selectable(shown.data->items[static_cast<std::size_t>(index)]))
                    select(index);
                else if (index < 0)
                    select(-1);
                break;
            case WM_LBUTTONDOWN:
            case WM_RBUTTONDOWN:
            case WM_MBUTTONDOWN: {
                RECT window;
                // Tests the window and not the item index, because a press on the border hits no
                // item yet must not dismiss the menu.
                GetWindowRect(popup, &window);
                const bool inside = msg.pt.x >= window.left && msg.pt.x < window.right && msg.pt.y >= window.top &&
                                    msg.pt.y < window.bottom;
                if (!inside)
                    done = true;  // a press elsewhere dismisses the menu
                break;
            }
            case WM_LBUTTONUP:
            case WM_RBUTTONUP:
                if (msg.message == WM_RBUTTONUP && !(flags & TPM_RIGHTBUTTON))
                    break;
                // A release away from the items leaves the menu open.
                if (index >= 0 && Choosable(shown.data->items[static_cast<std::size_t>(index)])) {
                    chosen = index;
                    done = true;
                }
                break;
            default:
                break;
            }
            continue;
        }
        // Alt and F10 arrive as WM_SYSKEYDOWN, so both messages are needed.
        if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
            switch (msg.wParam) {
            case VK_DOWN: step(1); break;
            case VK_UP: step(-1); break;
            case VK_ESCAPE:
            case VK_MENU:
            case VK_F10: done = true; break;
            case VK_RETURN:
                if (shown.selected >= 0 && Choosable(shown.data->items[static_cast<std::size_t>(shown.selected)])) {
                    chosen = shown.selected;
                    done = true;
                }
                break;
            default: break;
            }
            continue;
        }
        // Swallowed so that the focus window does not get the release or character of a key whose
        // press the menu took.
        if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP || msg.message == WM_CHAR ||
            msg.message == WM_SYSCHAR)
            continue;
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    // If another window has taken the capture, it must keep it.
    if (GetCapture() == popup)
        ReleaseCapture();
    // Must happen before shown goes out of scope, since the window holds a pointer to it.
    DestroyWindow(popup);
    if (notify) {
        // An item of 0xFFFF with no menu handle tells the owner that the menu has closed.
        SendMessage(owner, WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
        SendMessage(owner, WM_EXITMENULOOP, TRUE, 0);
    }
    // Read from the copy, so the id is the one shown even if the owner has changed the menu since.
    const UINT_PTR id = chosen >= 0 ? shown.data->items[static_cast<std::size_t>(chosen)].id : 0;
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(id);
    // Posted, not sent, so the owner handles the command after this call has returned. Only the
    // low 16 bits of the id fit: 0x12345 arrives as 0x2345.
    if (chosen >= 0 && notify)
        PostMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
    return TRUE;
}
