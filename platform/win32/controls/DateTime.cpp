// The date-time picker.
#include "platform/win32/controls/DateTime.h"

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/Cursor.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Locale.h"
#include "platform/win32/controls/UpDown.h"
#include "platform/win32/gdi/FrameControl.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

constexpr int kTextLeft = 2;
constexpr int kCheckSize = 13;
constexpr int kMinYear = 1601, kMaxYear = 9999;

bool InRange(const SYSTEMTIME& t) { return t.wYear >= kMinYear && t.wYear <= kMaxYear && ValidDate(t) && ValidTime(t); }

// The weekday and milliseconds are left out because Normal derives the one and clears the other.
bool SameTime(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond;
}

// Cuts the day to the month's length, so stepping the month from 31 January gives the last day of
// February. The weekday is computed after the cut, since it depends on the final day.
SYSTEMTIME Normal(SYSTEMTIME t) {
    t.wDay = static_cast<WORD>(std::min<unsigned>(t.wDay, DaysInMonth(t.wYear, t.wMonth)));
    t.wDayOfWeek = DayOfWeek(t.wYear, t.wMonth, t.wDay);
    t.wMilliseconds = 0;
    return t;
}

// The second addition of span handles negative remainders, which C++ keeps negative. Wrap(0, 1,
// 12) gives 1 + (-1 + 12) % 12 = 12, and Wrap(13, 1, 12) gives 1.
int Wrap(int value, int low, int high) {
    const int span = high - low + 1;
    return low + ((value - low) % span + span) % span;
}

// The object behind one picker window. Edits from keys, the up-down and the calendar pass through
// Change, which normalises, stores and reports the new time, while DTM_SETSYSTEMTIME stores
// without a report. Digits wait in typed_ until CommitTyped applies them to the selected field, so
// that must run before field_ moves. A report to the parent can destroy the window and with it
// this object, so members must not be touched afterwards without a check.
class DateTime {
public:
    DateTime(HWND hwnd, const CREATESTRUCTA& cs)
        : hwnd_(hwnd), target_(NotifyTarget(cs)), style_(static_cast<DWORD>(cs.style)) {
        // It draws the sunken border of an edit whatever it was made with.
        SetWindowLongPtrA(hwnd, GWL_EXSTYLE, static_cast<LONG_PTR>(cs.dwExStyle | WS_EX_CLIENTEDGE));
        time_ = Normal(LocalNow());
        // With DTS_SHOWNONE the picker starts cleared, although time_ already holds the current
        // time for the first edit to build on.
        valid_ = !(style_ & DTS_SHOWNONE);
        SetPicture(nullptr);
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    bool UpDownForm() const { return (style_ & DTS_UPDOWN) != 0; }
    HFONT Font() const { return font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
    void SetPicture(const char* picture);
    std::string FieldText(const PicturePiece& s) const;
    std::string Text() const;
    RECT ButtonRect() const;
    RECT CheckRect() const;
    int TextLeft() const { return kTextLeft + ((style_ & DTS_SHOWNONE) ? kCheckSize + 4 : 0); }
    std::vector<RECT> FieldRects() const;
    // Literal text between fields has letter 0. The bounds check also covers a picture without
    // fields, where field_ equals the number of pieces.
    bool Editable(size_t index) const { return index < segments_.size() && segments_[index].letter != 0; }
    void MoveField(int direction);
    void Step(int delta);
    void Type(char c);
    // Both answer false when the parent destroyed the picker on hearing of the change.
    bool CommitTyped();
    bool Change(const SYSTEMTIME& t);
    void SetNone(bool none);
    void Notify(UINT code);
    void NotifyChange();
    void Open();
    void Close();
    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    DWORD style_;
    SYSTEMTIME time_{};
    // False means the user sees a cleared picker; time_ keeps its last value for display and for
    // the next edit.
    bool valid_ = true;
    std::vector<PicturePiece> segments_;
    size_t field_ = 0;   // the selected field
    std::string typed_;  // digits typed into it, not yet taken
    HFONT font_ = nullptr;
    HWND updown_ = nullptr;
    HWND calendar_ = nullptr;  // made when first opened, hidden when closed
    bool dropped_ = false;
};

void DateTime::SetPicture(const char* picture) {
    const std::string locale = UserLocaleName();
    std::string text;
    if (picture != nullptr) {
        text = picture;
    } else if ((style_ & DTS_TIMEFORMAT) == DTS_TIMEFORMAT) {
        // DTS_TIMEFORMAT spans more than one bit and includes that of DTS_UPDOWN, which is why
        // SetPicture compares the whole mask: an up-down date picker must not be taken for a time
        // picker.
        text = TimePicture(locale);
    } else {
        text = CenturyDatePicture(locale);
    }
    segments_ = SplitPicture(text);
    // Pending digits belonged to a field of the old picture, so they are dropped, and the
    // selection goes to the first editable piece.
    typed_.clear();
    field_ = 0;
    while (field_ < segments_.size() && !Editable(field_))
        field_++;
    InvalidateRect(hwnd_, nullptr, TRUE);
}

std::string DateTime::FieldText(const PicturePiece& s) const {
    return s.letter == 0 ? s.text : FormatPicture(s.text, time_, kDateParts | kTimeParts, UserLocaleName());
}

std::string DateTime::Text() const {
    std::string text;
    for (const PicturePiece& s : segments_) text += FieldText(s);
    return text;
}

RECT DateTime::ButtonRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    // In the up-down form the same rectangle holds the up-down child. In a client narrower than a
    // scroll bar, the left edge stops at the client's own.
    return RECT{std::max<int>(client.left, client.right - GetSystemMetrics(SM_CXVSCROLL)), client.top, client.right,
                client.bottom};
}

RECT DateTime::CheckRect() const {
    RECT client;
    GetClientRect(hwnd_, &client);
    const int top = (client.bottom - kCheckSize) / 2;
    return RECT{kTextLeft, top, kTextLeft + kCheckSize, top + kCheckSize};
}

// Where each piece of the picture is drawn (the typed digits in place of a
// field that takes them).
std::vector<RECT> DateTime::FieldRects() const {
    std::vector<RECT> rects;
    RECT client;
    GetClientRect(hwnd_, &client);
    HDC dc = GetDC(hwnd_);
    HFONT old = SelectObject(dc, Font());
    TEXTMETRICA tm{};
    GetTextMetrics(dc, &tm);
    const int top = (client.bottom - tm.tmHeight) / 2;
    int x = TextLeft();
    for (size_t i = 0; i < segments_.size(); i++) {
        // Paint picks its text by the same rule, so the rectangles match what is drawn and clicks
        // land on the right field even while digits are pending.
        const std::string text = i == field_ && !typed_.empty() ? typed_ : FieldText(segments_[i]);
        SIZE size{};
        GetTextExtentPoint32(dc, text.c_str(), static_cast<int>(text.size()), &size);
        rects.push_back(RECT{x, top, x + size.cx, top + tm.tmHeight});
        x += size.cx;
    }
    // The old font goes back before the context is released, because the control does not own the
    // selected font.
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    return rects;
}

void DateTime::Notify(UINT code) {
    NMHDR nm{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), code};
    if (IsWindow(target_))
        SendMessage(target_, WM_NOTIFY, nm.idFrom, reinterpret_cast<LPARAM>(&nm));
}

void DateTime::NotifyChange() {
    NMDATETIMECHANGE nm{};
    nm.nmhdr = NMHDR{hwnd_, static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_)), DTN_DATETIMECHANGE};
    nm.dwFlags = valid_ ? GDT_VALID : GDT_NONE;
    nm.st = time_;
    if (IsWindow(target_))
        SendMessage(target_, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// A change by the user: an edit of a cleared picker also checks it.
bool DateTime::Change(const SYSTEMTIME& t) {
    const SYSTEMTIME next = Normal(t);
    // A date out of range or equal to the present one is dropped without a report, and true only
    // says that the picker still exists. On a cleared picker even an equal date goes on, because
    // it sets the check.
    if (!InRange(next) || (valid_ && SameTime(next, time_)))
        return true;
    time_ = next;
    valid_ = true;
    InvalidateRect(hwnd_, nullptr, TRUE);
    // The handle is copied first: if the parent destroys the picker during the report, this object
    // is deleted and hwnd_ can no longer be read.
    HWND self = hwnd_;
    NotifyChange();
    return IsWindow(self) != FALSE;
}

void DateTime::SetNone(bool none) {
    // Callers pass the current valid_ to flip the state; asking for the state it already has sends
    // no report.
    if (none == !valid_)
        return;
    valid_ = !none;
    InvalidateRect(hwnd_, nullptr, TRUE);
    NotifyChange();
}

void DateTime::MoveField(int direction) {
    if (!CommitTyped())
        return;
    // The index is unsigned, so stepping left from 0 wraps to a huge value and ends the loop. With
    // no further field on that side the selection stays.
    for (size_t i = field_ + direction; i < segments_.size(); i += direction) {
        if (Editable(i)) {
            field_ = i;
            break;
        }
    }
    InvalidateRect(hwnd_, nullptr, TRUE);
}

void DateTime::Step(int delta) {
    // Typed digits are applied first, so the step starts from them. The field is tested again
    // afterwards, because the parent may have set another picture during the report.
    if (!CommitTyped() || !Editable(field_))
        return;
    const PicturePiece& s = segments_[field_];
    SYSTEMTIME t = time_;
    switch (s.letter) {
    case 'd':
        if (s.run >= 3)  // the day of the week: a day on
            t = AddDays(t, delta);
        else
            t.wDay = static_cast<WORD>(Wrap(t.wDay + delta, 1, static_cast<int>(DaysInMonth(t.wYear, t.wMonth))));
        break;
    case 'M':
        t.wMonth = static_cast<WORD>(Wrap(t.wMonth + delta, 1, 12));
        break;
    case 'y':
        // Years stop at the limits, while months, hours and minutes wrap within their own field
        // without carrying into the next.
        t.wYear = static_cast<WORD>(std::clamp(t.wYear + delta, kMinYear, kMaxYear));
        break;
    case 'h':  // within its half of the day
        // At 23 the half starts at 12 and Wrap(12, 0, 11) gives 0, so one step up goes to 12, not
        // to midnight.
        t.wHour = static_cast<WORD>((t.wHour / 12) * 12 + Wrap(t.wHour % 12 + delta, 0, 11));
        break;
    case 'H':
        t.wHour = static_cast<WORD>(Wrap(t.wHour + delta, 0, 23));
        break;
    case 'm':
        t.wMinute = static_cast<WORD>(Wrap(t.wMinute + delta, 0, 59));
        break;
    case 's':
        t.wSecond = static_cast<WORD>(Wrap(t.wSecond + delta, 0, 59));
        break;
    case 't':
        // Adding 12 hours flips the half of the day, so both directions do the same: 15 becomes 3,
        // and 3 becomes 15.
        t.wHour = static_cast<WORD>((t.wHour + 12) % 24);
        break;
    default:
        return;
    }
    Change(t);
}

// Takes the digits typed into the selected field. Two digits of a year are
// a year of 1930..2029.
bool DateTime::CommitTyped() {
    if (typed_.empty() || !Editable(field_))
        return true;
    // Type lets in digits only and at most four of them, so the conversion can neither fail nor
    // overflow.
    const int value = std::stoi(typed_);
    const size_t digits = typed_.size();
    // Cleared before Change reports, so a nested call, such as one caused by a loss of focus, does
    // not apply the same digits twice.
    typed_.clear();
    InvalidateRect(hwnd_, nullptr, TRUE);
    const PicturePiece& s = segments_[field_];
    SYSTEMTIME t = time_;
    switch (s.letter) {
    case 'd':
        t.wDay = static_cast<WORD>(std::clamp(value, 1, static_cast<int>(DaysInMonth(t.wYear, t.wMonth))));
        break;
    case 'M':
        t.wMonth = static_cast<WORD>(std::clamp(value, 1, 12));
        break;
    case 'y':
        // "29" gives 2029 and "30" gives 1930. Three or more digits are taken as written and
        // clamped, so "202" becomes 1601.
        t.wYear = static_cast<WORD>(digits <= 2 ? (value < 30 ? 2000 + value : 1900 + value)
                                                 : std::clamp(value, kMinYear, kMaxYear));
        break;
    case 'h':
        // 12 counts as hour 0 of the half: at 15 o'clock, typing 12 gives 12 and typing 5 gives
        // 17.
        t.wHour = static_cast<WORD>((t.wHour / 12) * 12 + std::clamp(value, 1, 12) % 12);
        break;
    case 'H':
        t.wHour = static_cast<WORD>(std::clamp(value, 0, 23));
        break;
    case 'm':
        t.wMinute = static_cast<WORD>(std::clamp(value, 0, 59));
        break;
    case 's':
        t.wSecond = static_cast<WORD>(std::clamp(value, 0, 59));
        break;
    default:
        return true;
    }
    return Change(t);
}

// A digit into a numeric field: taken once no further digit could follow;
// 'a' or 'p' into the half of the day.
void DateTime::Type(char c) {
    if (!Editable(field_))
        return;
    const PicturePiece& s = segments_[field_];
    if (s.letter == 't') {
        // Setting bit 0x20 turns an ASCII capital into its small letter. Step flips the half, so
        // it is called only when the wanted half is not the current one.
        const char lower = static_cast<char>(c | 0x20);
        if (lower == 'a' && time_.wHour >= 12)
            Step(1);
        else if (lower == 'p' && time_.wHour < 12)
            Step(1);
        return;
    }
    if (c < '0' || c > '9' || (s.letter == 'd' && s.run >= 3))
        return;
    typed_ += c;
    InvalidateRect(hwnd_, nullptr, TRUE);
    const int value = std::stoi(typed_);
    int maximum;
    switch (s.letter) {
    case 'd': maximum = static_cast<int>(DaysInMonth(time_.wYear, time_.wMonth)); break;
    case 'M': maximum = 12; break;
    case 'h': maximum = 12; break;
    case 'H': maximum = 23; break;
    case 'y': maximum = kMaxYear; break;
    default: maximum = 59; break;
    }
    const size_t most = s.letter == 'y' ? 4 : 2;
    // For a month, "1" waits because 10 is still possible, while "2" is taken at once because 20
    // exceeds 12. For a day, "3" waits in January but is taken at once in February. The result of
    // CommitTyped can be ignored, since nothing here runs after it.
    if (typed_.size() >= most || value * 10 > maximum)
        CommitTyped();
}

// The calendar opens below the picker (above when the work area has no room),
// takes the focus, and the parent hears DTN_DROPDOWN.
void DateTime::Open() {
    // Typed digits are applied before the calendar is set up, so that it opens on the date they
    // give; if that report destroyed the picker, nothing more is done.
    if (dropped_ || UpDownForm() || !CommitTyped())
        return;
    if (calendar_ == nullptr) {
        calendar_ = CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_POPUP | WS_BORDER, 0, 0, 10, 10, hwnd_, nullptr, nullptr,
                                    nullptr);
        if (calendar_ == nullptr)
            return;
    }
    SendMessage(calendar_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SYSTEMTIME shown = valid_ ? time_ : Normal(LocalNow());
    SendMessage(calendar_, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    RECT need{};
    SendMessage(calendar_, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need));
    const int width = need.right + 2, height = need.bottom + 2;  // and the border
    RECT picker, work;
    GetWindowRect(hwnd_, &picker);
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
    int x = (style_ & DTS_RIGHTALIGN) ? picker.right - width : picker.left;
    int y = picker.bottom;
    // It flips above only if it fits there, otherwise it stays below. With the work area from 0 to
    // 1040, a picker from 980 to 1000 and a height of 160, the bottom would be 1160, so y becomes
    // 820.
    if (y + height > work.bottom && picker.top - height >= work.top)
        y = picker.top - height;
    // The left limit is applied last, so a calendar wider than the work area keeps its left edge
    // visible.
    x = std::max<int>(work.left, std::min<int>(x, work.right - width));
    // Set before the calendar is shown and focused, because WM_NOTIFY ignores its selections and
    // Paint draws the button unpressed while this is false.
    dropped_ = true;
    SetWindowPos(calendar_, HWND_TOPMOST, x, y, width, height, SWP_SHOWWINDOW | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, TRUE);
    SetFocus(calendar_);
    Notify(DTN_DROPDOWN);
}

// The focus comes back when the calendar had it; the parent hears DTN_CLOSEUP.
void DateTime::Close() {
    if (!dropped_)
        return;
    // Cleared first, so a nested Close during the focus change returns at once. The focus moves
    // before the calendar is hidden, and the report comes last because the parent may destroy the
    // picker.
    dropped_ = false;
    if (GetFocus() == calendar_)
        SetFocus(hwnd_);
    ShowWindow(calendar_, SW_HIDE);
    InvalidateRect(hwnd_, nullptr, TRUE);
    Notify(DTN_CLOSEUP);
}

void DateTime::Paint(HDC dc) {
    RECT client;
    GetClientRect(hwnd_, &client);
    const bool enabled = IsWindowEnabled(hwnd_) != FALSE;
    FillRect(dc, &client, GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    if (style_ & DTS_SHOWNONE) {
        RECT check = CheckRect();
        DrawFrameControl(dc, &check, DFC_BUTTON,
                         DFCS_BUTTONCHECK | (valid_ ? DFCS_CHECKED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    }
    HFONT old = SelectObject(dc, Font());
    SetBkMode(dc, TRANSPARENT);
    const bool focused = GetFocus() == hwnd_ && enabled && valid_;
    const std::vector<RECT> rects = FieldRects();
    RECT textArea = client;
    // Text and highlight are clipped at the button's left edge, so a long date does not run
    // beneath it.
    textArea.right = ButtonRect().left;
    for (size_t i = 0; i < segments_.size(); i++) {
        const std::string text = i == field_ && !typed_.empty() ? typed_ : FieldText(segments_[i]);
        COLORREF color = GetSysColor(enabled && valid_ ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        if (focused && i == field_ && Editable(i)) {
            RECT mark = rects[i];
            IntersectRect(&mark, &mark, &textArea);
            FillRect(dc, &mark, GetSysColorBrush(COLOR_HIGHLIGHT));
            color = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        SetTextColor(dc, color);
        ExtTextOut(dc, rects[i].left, rects[i].top, ETO_CLIPPED, &textArea, text.c_str(), static_cast<UINT>(text.size()),
                   nullptr);
    }
    SelectObject(dc, old);
    if (!UpDownForm()) {
        RECT button = ButtonRect();
        DrawFrameControl(dc, &button, DFC_SCROLL,
                         DFCS_SCROLLCOMBOBOX | (dropped_ ? DFCS_PUSHED : 0u) | (enabled ? 0u : DFCS_INACTIVE));
    }
}

LRESULT DateTime::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case DTM_GETSYSTEMTIME:
        if (lParam == 0)
            return static_cast<LRESULT>(GDT_ERROR);
        // A cleared picker leaves the caller's buffer untouched.
        if (!valid_)
            return GDT_NONE;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = time_;
        return GDT_VALID;
    case DTM_SETSYSTEMTIME: {
        if (wParam == GDT_NONE) {
            if (!(style_ & DTS_SHOWNONE))
                return FALSE;
            valid_ = false;
        } else {
            const auto* t = reinterpret_cast<const SYSTEMTIME*>(lParam);
            // The range is checked before Normal is applied, so a 31 February is refused here, not
            // cut to the month's end.
            if (wParam != GDT_VALID || t == nullptr || !InRange(*t))
                return FALSE;
            time_ = Normal(*t);
            valid_ = true;
        }
        typed_.clear();
        InvalidateRect(hwnd_, nullptr, TRUE);
        return TRUE;
    }
    case DTM_SETFORMATA:
        SetPicture(reinterpret_cast<const char*>(lParam));
        return TRUE;
    case DTM_GETMONTHCAL:
        return reinterpret_cast<LRESULT>(dropped_ ? calendar_ : nullptr);
    case WM_GETTEXT:
        // Text uses the stored time, so digits still being typed do not show in the answer.
        return CopyText(Text(), wParam, lParam);
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(Text().size());
    case WM_SETTEXT:
        return FALSE;  // the text follows the date
    case WM_CREATE:
        if (UpDownForm()) {
            const RECT r = ButtonRect();
            updown_ = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, r.left, r.top, r.right - r.left,
                                      r.bottom - r.top, hwnd_, nullptr, nullptr, nullptr);
        }
        return 0;
    case WM_SIZE:
        if (updown_ != nullptr) {
            const RECT r = ButtonRect();
            MoveWindow(updown_, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
        }
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_DESTROY:
        if (calendar_ != nullptr) {
            // The calendar goes without a DTN_CLOSEUP, and clearing dropped_ makes a Close during
            // the destruction do nothing.
            dropped_ = false;
            DestroyWindow(calendar_);
            calendar_ = nullptr;
        }
        return 0;
    case WM_NOTIFY: {
        const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
        if (nm->hwndFrom == updown_ && updown_ != nullptr && nm->code == UDN_DELTAPOS) {
            // Only the sign of the delta counts, so an accelerated up-down still moves the field
            // by one.
            Step(reinterpret_cast<const NMUPDOWN*>(lParam)->iDelta > 0 ? 1 : -1);
            return 1;  // the picker keeps the value, not the up-down
        }
        if (nm->hwndFrom == calendar_ && calendar_ != nullptr && nm->code == MCN_SELECT && dropped_) {
            const SYSTEMTIME day = reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart;
            SYSTEMTIME t = time_;  // the time of day stays
            t.wYear = day.wYear;
            t.wMonth = day.wMonth;
            t.wDay = day.wDay;
            // Choosing the date already shown changes nothing and sends no report, but still
            // closes the calendar. If the report destroyed the picker, Close must not run.
            if (Change(t))
                Close();
        }
        return 0;
    }
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Makes a dialog leave the arrow keys and characters to the picker, which needs them to
        // move between fields, step and type.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SYSKEYDOWN:
        if (wParam == VK_DOWN || wParam == VK_UP) {  // Alt+Down opens, Alt+Up closes
            if (dropped_)
                Close();
            else
                Open();
            return 0;
        }
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            MoveField(-1);
            break;
        case VK_RIGHT:
            MoveField(1);
            break;
        case VK_UP:
            Step(1);
            break;
        case VK_DOWN:
            Step(-1);
            break;
        case VK_F4:
            if (dropped_)
                Close();
            else
                Open();
            break;
        case VK_ESCAPE:
            Close();
            break;
        case VK_SPACE:
            if (style_ & DTS_SHOWNONE)
                SetNone(valid_);
            break;
        default:
            break;
        }
        return 0;
    case WM_CHAR:
        // The space already toggled the check box in WM_KEYDOWN.
        if (wParam != ' ')
            Type(static_cast<char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (dropped_) {  // a click on the picker closes its calendar
            SetFocus(hwnd_);
            Close();
            return 0;
        }
        if (GetFocus() != hwnd_)
            SetFocus(hwnd_);
        const POINT p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const RECT check = CheckRect(), button = ButtonRect();
        if ((style_ & DTS_SHOWNONE) && PtInRect(&check, p)) {
            SetNone(valid_);
        } else if (!UpDownForm() && PtInRect(&button, p)) {
            Open();
        } else {
            const std::vector<RECT> rects = FieldRects();
            for (size_t i = 0; i < rects.size(); i++) {
                // Only the horizontal position is compared, so a click above or below the text
                // still selects the field.
                if (Editable(i) && p.x >= rects[i].left && p.x < rects[i].right) {
                    // The digits belong to the old field, so they are applied before field_
                    // changes.
                    if (!CommitTyped())
                        return 0;
                    field_ = i;
                    InvalidateRect(hwnd_, nullptr, TRUE);
                    break;
                }
            }
        }
        return 0;
    }
    case WM_SETFOCUS:
        InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(NM_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        if (!CommitTyped())
            return 0;
        InvalidateRect(hwnd_, nullptr, TRUE);
        Notify(NM_KILLFOCUS);
        return 0;
    case WM_ENABLE:
        // A disabled picker must not keep an open calendar, since that is a separate popup which
        // could still take input.
        if (!wParam)
            Close();
        if (updown_ != nullptr)
            EnableWindow(updown_, static_cast<BOOL>(wParam));
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Paint fills the whole client area itself, so erasing it first would only flicker.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

WNDCLASSEXA DateTimeClass() { return ControlClass<DateTime>(DATETIMEPICK_CLASSA, 0, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
