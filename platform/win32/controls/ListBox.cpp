// The list box control.
#include "platform/win32/controls/ListBox.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Paint.h"
#include "platform/win32/ScrollBar.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Timers.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// WM_GETDLGCODE answers.
constexpr LRESULT kWantArrows = 0x0001;
// Asks a dialog to pass typed characters on, which Char needs for its search by first letter.
constexpr LRESULT kWantChars = 0x0080;

constexpr int kTextIndent = 2;
// Select moves the list while this timer runs; Track starts and stops it, and WM_TIMER compares
// its id so that other timers have no effect.
constexpr UINT_PTR kScrollTimer = 1;
constexpr UINT kScrollEvery = 100;  // ms per item while held outside  // text starts this far right of the item's left edge

// The cast to unsigned char places bytes of 0x80 and above after ASCII, even where char is signed.
// Just A to Z are folded; accented letters keep their case.
int ToLowerAscii(char c) { return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : static_cast<unsigned char>(c); }

// Items compare without regard to case.
int CompareNoCase(const std::string& a, const std::string& b) {
    // When the common length is equal, the shorter text comes first: "Ab" against "abc" agrees for
    // two characters and answers -1.
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; i++) {
        const int x = ToLowerAscii(a[i]), y = ToLowerAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// A single-selection list kept as a vector of items and three indexes into it: the selected one,
// the caret and the first shown. Handle turns window messages into calls on these; changes of the
// selection go through Select, which also scrolls and notifies, and scrolling goes through SetTop,
// which keeps the top in range. Code that changes the items, the item height or the window size
// must call Layout afterwards, since it corrects the top, refreshes the scroll bar and repaints.
// Painting reads the state and does not change it.
class ListBox {
public:
    // The style is copied here and later tests use this copy, apart from the live WS_VSCROLL test
    // in Layout. An owner-drawn list keeps an item height of 1 until WM_CREATE measures it.
    ListBox(HWND hwnd, const CREATESTRUCTA& cs)
        : hwnd_(hwnd), target_(NotifyTarget(cs)), style_(static_cast<DWORD>(cs.style)) {
        ApplyFont(nullptr);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // With strings, text is the item and data is a spare value for the caller, 0 until
    // LB_SETITEMDATA. Without strings, data holds the lParam the item was added with and text
    // stays empty.
    struct Item {
        std::string text;
        ULONG_PTR data = 0;
    };

    bool OwnerDraw() const { return (style_ & LBS_OWNERDRAWFIXED) != 0; }
    // An owner-drawn list holds bare values unless LBS_HASSTRINGS is set; a list that draws itself
    // holds strings whatever that bit says.
    bool HasStrings() const { return !OwnerDraw() || (style_ & LBS_HASSTRINGS); }
    int Count() const { return static_cast<int>(items_.size()); }
    // The index arrives unsigned, so it is narrowed to int first; a caller's -1 then fails the
    // first test instead of looking like a huge index.
    bool Valid(WPARAM index) const { return static_cast<int>(index) >= 0 && static_cast<int>(index) < Count(); }
    int ClientHeight() const;
    // Counts whole items and answers at least 1, so paging and scrolling still move in a list
    // lower than one item. A client height of 100 with items of 16 gives 6. The division relies on
    // itemHeight_ being at least 1.
    int PageSize() const { return std::max(1, ClientHeight() / itemHeight_); }
    RECT ItemRect(int index) const;

    void ApplyFont(HFONT font);
    void MeasureOwnerDrawn();
    void Layout();  // after a change of items, size or item height
    void FitWholeItems();
    void SetTop(int top);
    void ShowItem(int index);
    void Select(int index, bool byUser);
    void InvalidateItem(int index);
    void Notify(WORD code) { NotifyCommand(hwnd_, target_, code); }
    // Selection changes and double clicks are reported just with LBS_NOTIFY. The focus
    // notifications call Notify directly and so go out without that style.
    void NotifyUser(WORD code) {
        if (style_ & LBS_NOTIFY)
            Notify(code);
    }

    int Insert(int index, LPARAM lParam);
    int Find(int start, LPARAM lParam, bool exact) const;
    int AtPoint(POINT point, bool* outside) const;

    void KeyDown(WPARAM key);
    void Char(WPARAM ch);
    void Wheel(short delta);
    void VScroll(WORD code, int pos);
    void Track(POINT point);
    void EndTracking();

    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    DWORD style_;
    std::vector<Item> items_;
    // LB_ERR (-1) while nothing is selected, otherwise a valid index. Insert and LB_DELETESTRING
    // shift it so that it stays on the same item.
    int selected_ = LB_ERR;
    // Stays where it was when the selection is cleared, so the keys have a place to start from; it
    // is 0 in an empty list.
    int caret_ = 0;  // the item that shows the focus
    // Index of the first item shown, held between 0 and the count less one page, or at 0 when
    // everything fits.
    int top_ = 0;
    // At least 1 wherever it is set, because PageSize, FitWholeItems and AtPoint divide by it.
    int itemHeight_ = 1;
    HFONT font_ = nullptr;
    // True from the button press until its release or the loss of the capture; pointer moves and
    // scroll ticks are ignored otherwise.
    bool tracking_ = false;
    int autoScroll_ = 0;  // -1 or 1 while held above or below the list
    // Set while Layout updates the scroll bar, so that a WM_SIZE sent from there neither lays out
    // again nor changes the window's height.
    bool inLayout_ = false;
    // Wheel movement not yet amounting to a full notch, carried over to the next wheel message.
    int wheelRest_ = 0;
};

// ---------------------------------------------------------------- layout

int ListBox::ClientHeight() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    return client.bottom - client.top;
}

RECT ListBox::ItemRect(int index) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Measured from the first shown item, so items above it get negative positions. With top_ 3
    // and a height of 16, item 5 spans 32 to 48. A rectangle taken before a scroll is out of date
    // after it.
    const int y = (index - top_) * itemHeight_;
    return RECT{0, y, client.right, y + itemHeight_};
}

void ListBox::ApplyFont(HFONT font) {
    font_ = font;
    if (OwnerDraw())
        return;  // the owner's height stays
    // The memory DC is needed just to read the metrics of the selected font; nothing is drawn. The
    // caller has to lay out afterwards, as WM_SETFONT does, because the page size depends on the
    // new height.
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    TEXTMETRICA tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    itemHeight_ = std::max<int>(1, tm.tmHeight);
}

// The owner sets the height of owner-drawn items once, when the list is made;
// it starts from the height of the system font's text.
void ListBox::MeasureOwnerDrawn() {
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    TEXTMETRICA tm{};
    GetTextMetrics(dc, &tm);
    DeleteDC(dc);
    MEASUREITEMSTRUCT mis{};
    mis.CtlType = ODT_LISTBOX;
    mis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
    // The owner may leave this field alone, and the text height then stands. The same happens when
    // the target window is gone and no message is sent.
    mis.itemHeight = static_cast<UINT>(std::max<int>(1, tm.tmHeight));
    RECT client;
    GetClientRect(hwnd_, &client);
    mis.itemWidth = static_cast<UINT>(client.right);
    if (IsWindow(target_))
        SendMessage(target_, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
    // The answer comes from the owner, so it is brought into 1 to 255, the same range
    // LB_SETITEMHEIGHT accepts. A 0 would otherwise reach the divisions by the item height.
    itemHeight_ = static_cast<int>(std::clamp<UINT>(mis.itemHeight, 1, 255));
}

void ListBox::Layout() {
    // Showing or hiding the bar resizes the client area, which lays out again.
    if (inLayout_)
        return;
    inLayout_ = true;
    // The furthest top still fills the page: 10 items on a page of 4 allow a top of up to 6. After
    // deletions this pulls the view back so that no blank space is left below the last item.
    const int maxTop = std::max(0, Count() - PageSize());
    top_ = std::clamp(top_, 0, maxTop);
    // Hiding the bar can clear the style bit on the window, so the style from creation is tested
    // too; a list made with a bar then gets it back once it has enough items.
    if (GetWindowLongA(hwnd_, GWL_STYLE) & WS_VSCROLL || (style_ & WS_VSCROLL)) {
        SCROLLINFO si{};
        si.cbSize = sizeof si;
        // With LBS_DISABLENOSCROLL a bar that has nothing to scroll is greyed instead of hidden,
        // which keeps the client width steady.
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | ((style_ & LBS_DISABLENOSCROLL) ? static_cast<UINT>(SIF_DISABLENOSCROLL) : 0u);
        si.nMin = 0;
        // The range ends at the last index, not at the count. The bar's greatest position is the
        // maximum less the page plus 1, so 10 items and a page of 4 give 9 - 4 + 1 = 6, the same
        // limit as maxTop.
        si.nMax = std::max(0, Count() - 1);
        si.nPage = static_cast<UINT>(PageSize());
        si.nPos = top_;
        SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
        // Setting the bar may have resized the client area, and the nested Layout returned at
        // once, so the top is checked again against the page size as it is now.
        top_ = std::clamp(top_, 0, std::max(0, Count() - PageSize()));
    }
    inLayout_ = false;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

// Unless told otherwise a list shows whole items only: it gives up the part
// of its height that would show a part of one.
void ListBox::FitWholeItems() {
    if (style_ & LBS_NOINTEGRALHEIGHT)
        return;
    const int height = ClientHeight();
    // A client height of 100 with items of 16 leaves 4, and the window shrinks by those 4. A list
    // no higher than one item is left alone, since taking the rest away could leave no height at
    // all.
    const int rest = height % itemHeight_;
    if (rest == 0 || height <= itemHeight_)
        return;
    RECT window;
    // The rest is taken from the outer height, so borders keep their size. The resize brings a
    // WM_SIZE that calls this again; the rest is then 0 and it stops.
    GetWindowRect(hwnd_, &window);
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left, window.bottom - window.top - rest,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void ListBox::SetTop(int top) {
    // Callers pass positions past either end and rely on this clamp, for example a page up from
    // item 2 or the count itself for the bottom.
    top = std::clamp(top, 0, std::max(0, Count() - PageSize()));
    if (top == top_)
        return;
    top_ = top;
    if (style_ & WS_VSCROLL)
        SetScrollPos(hwnd_, SB_VERT, top_, TRUE);
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void ListBox::ShowItem(int index) {
    // Scrolls by the least that brings the item into view. With a page of 4 and the top at 0, item
    // 6 moves the top to 3, so items 3 to 6 show; an item already whole in view moves nothing.
    if (index < top_)
        SetTop(index);
    else if (index >= top_ + PageSize())
        SetTop(index - PageSize() + 1);
}

void ListBox::InvalidateItem(int index) {
    if (index < 0 || index >= Count())
        return;
    const RECT r = ItemRect(index);
    InvalidateRect(hwnd_, &r, TRUE);
}

void ListBox::Select(int index, bool byUser) {
    // Too high an index becomes the last item, and a negative one, or any index in an empty list,
    // becomes no selection.
    if (index >= Count())
        index = Count() - 1;
    if (index < 0)
        index = LB_ERR;
    // The old caret's row must be marked before the caret moves and the list scrolls, as both
    // change which rectangle is meant. The new row is marked after the scroll for the same reason.
    InvalidateItem(caret_);
    if (index != LB_ERR) {
        caret_ = index;
        ShowItem(index);
    }
    InvalidateItem(caret_);
    // Choosing the selected item again still moves the caret and scrolls to it, but sends no
    // notification, so a drag within one row reports nothing new.
    if (index == selected_)
        return;
    InvalidateItem(selected_);
    selected_ = index;
    InvalidateItem(selected_);
    // The notification comes last, when selected_ is already new, so an owner that answers it with
    // LB_GETCURSEL gets the new item. Selection by LB_SETCURSEL passes false and stays silent.
    if (byUser)
        NotifyUser(LBN_SELCHANGE);
}

// ---------------------------------------------------------------- items

int ListBox::Insert(int index, LPARAM lParam) {
    Item item;
    if (HasStrings())
        item.text = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
    else
        item.data = static_cast<ULONG_PTR>(lParam);
    // A negative index means the list picks the place: sorted if LBS_SORT is set and there are
    // strings, otherwise the end. The search takes the place after equal texts, so "pear" added to
    // "apple", "Pear", "plum" goes to index 2. It relies on the items being in order already.
    if (index < 0) {
        index = Count();
        if ((style_ & LBS_SORT) && HasStrings())
            index = static_cast<int>(std::upper_bound(items_.begin(), items_.end(), item,
                                                      [](const Item& a, const Item& b) {
                                                          return CompareNoCase(a.text, b.text) < 0;
                                                      }) -
                                     items_.begin());
    }
    items_.insert(items_.begin() + index, std::move(item));
    // Items from the index on have moved down by one, so the indexes follow their items. No
    // selection is -1 and is never at or past the index.
    if (selected_ >= index)
        selected_++;
    // The count already includes the new item. The test for more than one keeps the caret at 0
    // when the first item enters an empty list.
    if (caret_ >= index && Count() > 1)
        caret_++;
    Layout();
    return index;
}

// The search starts after `start` and comes round to it last; a start outside
// the list searches from the top.
int ListBox::Find(int start, LPARAM lParam, bool exact) const {
    const int count = Count();
    if (count == 0)
        return LB_ERR;
    // With 5 items and a start of 3 the order is 4, 0, 1, 2, 3. A start on the last item gives a
    // first equal to the count, which the remainder below turns into 0.
    const int first = (start < 0 || start >= count) ? 0 : start + 1;
    std::string wanted;
    if (HasStrings()) {
        wanted = lParam != 0 ? reinterpret_cast<LPCSTR>(lParam) : "";
        // An empty text would be a prefix of every item, so it is answered as not found.
        if (wanted.empty())
            return LB_ERR;
    }
    for (int k = 0; k < count; k++) {
        const int i = (first + k) % count;
        const Item& item = items_[static_cast<size_t>(i)];
        // Without strings the value itself is compared, and the exact flag makes no difference.
        if (!HasStrings()) {
            if (item.data == static_cast<ULONG_PTR>(lParam))
                return i;
            continue;
        }
        if (exact ? CompareNoCase(item.text, wanted) == 0
                  : item.text.size() >= wanted.size() && CompareNoCase(item.text.substr(0, wanted.size()), wanted) == 0)
            return i;
    }
    return LB_ERR;
}

// The item at a client point; a point outside the client area, or below the
// last item, answers the nearest item and `outside`.
int ListBox::AtPoint(POINT point, bool* outside) const {
    RECT client;
    GetClientRect(hwnd_, &client);
    *outside = point.x < 0 || point.x >= client.right || point.y < 0 || point.y >= client.bottom;
    if (Count() == 0) {
        *outside = true;
        return 0;
    }
    // The upper bound is kept at 0 or more, because a client area without height would otherwise
    // hand clamp a maximum below its minimum. With top_ 2 and items of 16, a y of 40 gives item 2
    // + 40 / 16 = 4.
    const int y = std::clamp<int>(point.y, 0, std::max<int>(0, client.bottom - 1));
    int index = top_ + y / itemHeight_;
    if (index >= Count()) {
        index = Count() - 1;
        *outside = true;
    }
    return index;
}

// ---------------------------------------------------------------- input

void ListBox::KeyDown(WPARAM key) {
    // Without a selection, movement starts at the caret. The arrow keys then select the caret's
    // own item first instead of stepping past it.
    const int from = selected_ != LB_ERR ? selected_ : caret_;
    int to = from;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        to = selected_ == LB_ERR ? from : from - 1;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        to = selected_ == LB_ERR ? from : from + 1;
        break;
    case VK_PRIOR:
        // A page key moves one item less than a page, so one item stays in view as a landmark: a
        // page of 5 goes from item 10 to 6. With a page of 1 it still moves by one.
        to = from - std::max(1, PageSize() - 1);
        break;
    case VK_NEXT:
        to = from + std::max(1, PageSize() - 1);
        break;
    case VK_HOME:
        to = 0;
        break;
    case VK_END:
        to = Count() - 1;
        break;
    default:
        return;
    }
    // Must come before the clamp, whose upper bound would be -1 in an empty list.
    if (Count() == 0)
        return;
    Select(std::clamp(to, 0, Count() - 1), true);
}

// A typed character moves to the next item that starts with it.
void ListBox::Char(WPARAM ch) {
    // Codes below the space, such as Enter, Escape and Backspace, are not search text.
    if (ch < 0x20 || !HasStrings())
        return;
    const char text[2] = {static_cast<char>(ch), '\0'};
    // The search begins after the selected item, so typing a letter repeatedly walks through the
    // items that start with it. With no selection it begins one before the caret, which lets the
    // caret's own item match.
    const int found = Find(selected_ != LB_ERR ? selected_ : caret_ - 1, reinterpret_cast<LPARAM>(text), false);
    if (found != LB_ERR)
        Select(found, true);
}

void ListBox::Wheel(short delta) {
    // The 3 stands if the system setting cannot be read.
    UINT lines = 3;
    SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    const int step = std::min<int>(static_cast<int>(lines), std::max(1, PageSize() - 1));
    wheelRest_ += delta;
    // Small deltas add up until they make a notch: three of 50 reach 150, which gives one notch of
    // 120 and leaves 30. Division rounds towards zero, so both directions behave alike.
    const int notches = wheelRest_ / WHEEL_DELTA;
    wheelRest_ -= notches * WHEEL_DELTA;
    // A positive delta scrolls towards the start. The selection and the caret stay where they are,
    // even out of view.
    if (notches != 0)
        SetTop(top_ - notches * step);
}

void ListBox::VScroll(WORD code, int pos) {
    switch (code) {
    case SB_LINEUP:
        SetTop(top_ - 1);
        break;
    case SB_LINEDOWN:
        SetTop(top_ + 1);
        break;
    case SB_PAGEUP:
        SetTop(top_ - std::max(1, PageSize() - 1));
        break;
    case SB_PAGEDOWN:
        SetTop(top_ + std::max(1, PageSize() - 1));
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        SetTop(pos);
        break;
    case SB_TOP:
        SetTop(0);
        break;
    case SB_BOTTOM:
        // The count is past the last possible top, and SetTop brings it back to the last full
        // page.
        SetTop(Count());
        break;
    default:
        break;
    }
}

// The button held: the item under the pointer is selected. Above or below the
// list the first or last whole item is, and a timer scrolls on while the
// pointer stays there.
void ListBox::Track(POINT point) {
    if (Count() == 0)
        return;
    // The last item of the page, or of the list if that ends sooner. A row shown in part is left
    // out, since selecting it would scroll at once.
    const int lastWhole = std::min(Count() - 1, top_ + PageSize() - 1);
    autoScroll_ = point.y < 0 ? -1 : (point.y >= ClientHeight() ? 1 : 0);
    if (autoScroll_ != 0) {
        Select(autoScroll_ < 0 ? top_ : lastWhole, true);
        // Setting a timer under the same id replaces the running one, so a pointer moving outside
        // restarts the wait rather than adding timers.
        SetTimer(hwnd_, kScrollTimer, kScrollEvery, nullptr);
        return;
    }
    KillTimer(hwnd_, kScrollTimer);
    bool outside = false;
    // Past the left or right edge AtPoint still gives the row at that height, so the drag goes on
    // selecting there.
    Select(AtPoint(point, &outside), true);
}

void ListBox::EndTracking() {
    // May run twice for one drag, from the release and from the loss of the capture; the second
    // run finds nothing left to undo.
    tracking_ = false;
    autoScroll_ = 0;
    KillTimer(hwnd_, kScrollTimer);
}

// ---------------------------------------------------------------- drawing

void ListBox::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    // Has to come before the colours are read back from the DC below, so that the text and
    // background set for this control are the ones used.
    HBRUSH brush = ControlColor(hwnd_, target_, dc, WM_CTLCOLORLISTBOX);
    FillRect(dc, &client, brush);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    const bool focused = GetFocus() == hwnd_;
    const COLORREF text = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    const COLORREF back = GetBkColor(dc);
    HFONT old = SelectObject(dc, font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)));
    // One row more than the whole ones, for the item cut off at the bottom when the height is not
    // a multiple of the item height.
    const int last = std::min(Count(), top_ + PageSize() + 1);
    for (int i = top_; i < last; i++) {
        const RECT r = ItemRect(i);
        const Item& item = items_[static_cast<size_t>(i)];
        const bool selected = i == selected_;
        if (OwnerDraw()) {
            DRAWITEMSTRUCT dis{};
            dis.CtlType = ODT_LISTBOX;
            dis.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd_));
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (selected ? static_cast<UINT>(ODS_SELECTED) : 0u) |
                            (focused && i == caret_ ? static_cast<UINT>(ODS_FOCUS) : 0u) |
                            (enabled ? 0u : static_cast<UINT>(ODS_DISABLED));
            dis.hwndItem = hwnd_;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = item.data;
            // The owner may select objects or change colours in the DC; restoring it keeps that
            // from reaching the next item. The owner draws the selection and the focus itself from
            // itemState.
            const int saved = SaveDC(dc);
            if (IsWindow(target_))
                SendMessage(target_, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
            RestoreDC(dc, saved);
            continue;
        }
        if (selected) {
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
        } else {
            // Set again for each unselected row, because a selected row before it leaves the
            // highlight colours in the DC.
            SetTextColor(dc, text);
            SetBkColor(dc, back);
        }
        ExtTextOut(dc, r.left + kTextIndent, r.top, ETO_CLIPPED, &r, item.text.data(),
                   static_cast<UINT>(item.text.size()), nullptr);
        if (focused && i == caret_)
            DrawFocusRect(dc, &r);
    }
    // An empty list with the focus shows where its first item would be.
    if (focused && Count() == 0 && !OwnerDraw()) {
        const RECT r{0, 0, client.right, itemHeight_};
        DrawFocusRect(dc, &r);
    }
    SelectObject(dc, old);
}

// ---------------------------------------------------------------- messages

LRESULT ListBox::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        // The order matters: the owner's item height is needed to fit whole items, and the final
        // height is needed for the page size in Layout.
        if (OwnerDraw())
            MeasureOwnerDrawn();
        FitWholeItems();
        Layout();
        return 0;
    case LB_ADDSTRING:
        return Insert(-1, lParam);
    case LB_INSERTSTRING: {
        const int index = static_cast<int>(wParam);
        // An index equal to the count appends. A negative one appends too, but is passed on as the
        // count, so that Insert does not sort it in.
        if (index > Count())
            return LB_ERR;
        return Insert(index < 0 ? Count() : index, lParam);
    }
    case LB_DELETESTRING: {
        if (!Valid(wParam))
            return LB_ERR;
        const int index = static_cast<int>(wParam);
        items_.erase(items_.begin() + index);
        // Deleting the selected item leaves no selection and sends no notification; a selection
        // further down moves up with its item.
        if (selected_ == index)
            selected_ = LB_ERR;
        else if (selected_ > index)
            selected_--;
        // The caret follows its item, or steps back when the last item was deleted under it: of 3
        // items with the caret on 2, deleting 2 puts it on 1. It stays at 0 when the list becomes
        // empty.
        if (caret_ > index || caret_ >= Count())
            caret_ = std::max(0, caret_ - 1);
        Layout();
        return Count();
    }
    case LB_RESETCONTENT:
        items_.clear();
        selected_ = LB_ERR;
        caret_ = 0;
        top_ = 0;
        Layout();
        return LB_OKAY;
    case LB_SETCURSEL:
        // -1 clears the selection and, as documented, answers LB_ERR too.
        if (static_cast<int>(wParam) == -1) {
            Select(LB_ERR, false);
            return LB_ERR;
        }
        if (!Valid(wParam))
            return LB_ERR;
        Select(static_cast<int>(wParam), false);
        return selected_;
    case LB_GETCURSEL:
        return selected_;
    case LB_GETSEL:
        return Valid(wParam) ? (static_cast<int>(wParam) == selected_ ? LRESULT{1} : LRESULT{0}) : static_cast<LRESULT>(LB_ERR);
    case LB_GETCOUNT:
        return Count();
    case LB_GETTEXTLEN:
        if (!Valid(wParam))
            return LB_ERR;
        // The length leaves out the terminator that LB_GETTEXT writes, so a text buffer needs one
        // byte more. Without strings it is the size of the value copied.
        return HasStrings() ? static_cast<LRESULT>(items_[wParam].text.size()) : static_cast<LRESULT>(sizeof(ULONG_PTR));
    case LB_GETTEXT: {
        if (!Valid(wParam) || lParam == 0)
            return LB_ERR;
        const Item& item = items_[wParam];
        if (!HasStrings()) {
            std::memcpy(reinterpret_cast<void*>(lParam), &item.data, sizeof item.data);
            return static_cast<LRESULT>(sizeof item.data);
        }
        std::memcpy(reinterpret_cast<char*>(lParam), item.text.c_str(), item.text.size() + 1);
        return static_cast<LRESULT>(item.text.size());
    }
    case LB_GETITEMDATA:
        return Valid(wParam) ? static_cast<LRESULT>(items_[wParam].data) : static_cast<LRESULT>(LB_ERR);
    case LB_SETITEMDATA:
        if (!Valid(wParam))
            return LB_ERR;
        items_[wParam].data = static_cast<ULONG_PTR>(lParam);
        return TRUE;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        return Find(static_cast<int>(wParam), lParam, message == LB_FINDSTRINGEXACT);
    case LB_GETTOPINDEX:
        return top_;
    case LB_SETTOPINDEX:
        // An empty list takes any index from 0 up, and SetTop then leaves the top at 0.
        if (static_cast<int>(wParam) < 0 || (Count() > 0 && !Valid(wParam)))
            return LB_ERR;
        SetTop(static_cast<int>(wParam));
        return LB_OKAY;
    case LB_GETITEMRECT:
        // Index 0 is accepted in an empty list and gives the place its first item would have.
        if (lParam == 0 || (!Valid(wParam) && !(wParam == 0 && Count() == 0)))
            return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(static_cast<int>(wParam));
        return 1;
    case LB_GETITEMHEIGHT:
        return itemHeight_;
    case LB_SETITEMHEIGHT:
        if (LOWORD(static_cast<DWORD>(lParam)) == 0 || LOWORD(static_cast<DWORD>(lParam)) > 255)
            return LB_ERR;
        itemHeight_ = LOWORD(static_cast<DWORD>(lParam));
        Layout();
        return LB_OKAY;
    case LB_ITEMFROMPOINT: {
        bool outside = false;
        const int index = AtPoint(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        // The index is in the low word and 1 in the high word for a point outside. In an empty
        // list the index is 0 and the point counts as outside.
        return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(index), outside ? 1 : 0));
    }
    case WM_SETFONT:
        ApplyFont(reinterpret_cast<HFONT>(wParam));
        Layout();
        // Layout has marked the list for repainting; a zero low word asks for no redraw, so that
        // mark is taken back.
        if (!LOWORD(static_cast<DWORD>(lParam)))
            ValidateRect(hwnd_, nullptr);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        if (!inLayout_)
            FitWholeItems();
        Layout();
        return 0;
    case WM_ERASEBKGND:
        return 1;  // painted whole in WM_PAINT
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    case WM_ENABLE:
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_SETFOCUS:
        InvalidateItem(caret_);
        // An empty list has no caret item to mark, yet Paint draws a focus rectangle in it, so the
        // whole area is repainted.
        if (Count() == 0)
            InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        InvalidateItem(caret_);
        if (Count() == 0)
            InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(LBN_KILLFOCUS);
        return 0;
    case WM_GETDLGCODE:
        return kWantArrows | kWantChars;
    case WM_KEYDOWN:
        KeyDown(wParam);
        return 0;
    case WM_CHAR:
        Char(wParam);
        return 0;
    case WM_MOUSEWHEEL:
        Wheel(static_cast<short>(HIWORD(static_cast<DWORD>(wParam))));
        return 0;
    case WM_VSCROLL:
        VScroll(LOWORD(static_cast<DWORD>(wParam)), static_cast<short>(HIWORD(static_cast<DWORD>(wParam))));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (GetFocus() != hwnd_)
            SetFocus(hwnd_);
        if (!IsWindow(hwnd_))
            return 0;
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        bool outside = false;
        const int index = AtPoint(point, &outside);
        // A click below the last item selects nothing, but still starts tracking, so a drag from
        // there up into the items selects them.
        if (Count() > 0 && !outside)
            Select(index, true);
        // The first press of the pair has already gone through tracking and release; the second
        // selects and reports without capturing the mouse.
        if (message == WM_LBUTTONDBLCLK) {
            if (Count() > 0 && !outside)
                NotifyUser(LBN_DBLCLK);
            return 0;
        }
        tracking_ = true;
        SetCapture(hwnd_);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (tracking_)
            Track(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_TIMER:
        // The tracking tests drop a timer message that was already waiting when the drag ended.
        // Moving the caret by one through Select also scrolls the list.
        if (wParam == kScrollTimer && tracking_ && autoScroll_ != 0 && Count() > 0)
            Select(std::clamp(caret_ + autoScroll_, 0, Count() - 1), true);
        return 0;
    case WM_LBUTTONUP:
        if (tracking_) {
            // Tracking ends before the capture is released, so the WM_CAPTURECHANGED that the
            // release brings finds the drag already over.
            EndTracking();
            if (GetCapture() == hwnd_)
                ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        EndTracking();
        return 0;
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

// CS_DBLCLKS is needed for the window to receive WM_LBUTTONDBLCLK; without it a second press would
// arrive as another WM_LBUTTONDOWN.
WNDCLASSEXA ListBoxClass() { return ControlClass<ListBox>(WC_LISTBOXA, CS_DBLCLKS, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
