// The month calendar.
#include "platform/win32/controls/MonthCal.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/win32/Cursor.h"
#include "platform/win32/Dialog.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Paint.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowClass.h"
#include "platform/win32/controls/ControlSupport.h"
#include "platform/win32/controls/Locale.h"
#include "platform/win32/gdi/Edges.h"
#include "platform/win32/gdi/FrameControl.h"
#include "platform/win32/gdi/Gdi.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// Horizontal inset in pixels. The layout's width counts it twice, so the grid is exactly seven
// cells wide.
constexpr int kMargin = 6;  // left and right of the grid
constexpr int kTitleInset = 2;
// Six rows hold every month: at worst the 1st falls in the last column, and 6 leading cells plus
// 31 days need 37 cells, more than five rows of 7.
constexpr int kRows = 6, kColumns = 7;
constexpr COLORREF kTodayRed = RGB(255, 0, 0);

// The gate for every date that becomes the selection or today's date from outside. The year is
// tested first, so ValidDate is asked only about years 1601 to 9999.
bool InRange(const SYSTEMTIME& t) { return t.wYear >= 1601 && t.wYear <= 9999 && ValidDate(t); }

// Clears the time of day and works out the weekday afresh, so a caller may change wDay and leave a
// stale wDayOfWeek behind. The date itself must already be valid.
SYSTEMTIME DateOnly(const SYSTEMTIME& t) {
    SYSTEMTIME d{};
    d.wYear = t.wYear;
    d.wMonth = t.wMonth;
    d.wDay = t.wDay;
    d.wDayOfWeek = DayOfWeek(t.wYear, t.wMonth, t.wDay);
    return d;
}

bool SameDay(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay;
}

// The same day of another month, or its last day when it has fewer.
SYSTEMTIME AddMonths(const SYSTEMTIME& t, int months) {
    // Counts months from zero so that division carries the year. January 2024 less one month is
    // 2024 * 12 + 0 - 1 = 24287, which gives year 2023 and remainder 11, so December.
    const int index = t.wYear * 12 + (t.wMonth - 1) + months;
    SYSTEMTIME out = t;
    out.wYear = static_cast<WORD>(index / 12);
    out.wMonth = static_cast<WORD>(index % 12 + 1);
    // Clamps to the target month's length: 31 January 2023 plus one month becomes 28 February. The
    // original day is not remembered, so stepping back gives 28 January.
    out.wDay = static_cast<WORD>(std::min<unsigned>(t.wDay, DaysInMonth(out.wYear, out.wMonth)));
    return DateOnly(out);
}

// An ellipse's outline, one pixel wide, inside `r`.
void Ring(HDC dc, const RECT& r, COLORREF color) {
    // Half-axes between pixel centres, hence the -1: a cell 20 wide gives a = 9.5, and its first
    // and last columns fall exactly on the ends of the ellipse.
    const double a = (r.right - r.left - 1) / 2.0, b = (r.bottom - r.top - 1) / 2.0;
    const double cx = r.left + a, cy = r.top + b;
    // Under three pixels wide or high there is no ring to draw, and the divisions below could be
    // by zero.
    if (a < 1 || b < 1)
        return;
    // Each column and each row of the outline, so that steep and flat parts are both closed.
    for (int x = r.left; x < r.right; x++) {
        const double dx = (x - cx) / a;
        // The max keeps rounding at the extreme columns from passing a tiny negative number to
        // sqrt.
        const double dy = b * std::sqrt(std::max(0.0, 1 - dx * dx));
        SetPixel(dc, x, static_cast<int>(std::lround(cy - dy)), color);
        SetPixel(dc, x, static_cast<int>(std::lround(cy + dy)), color);
    }
    for (int y = r.top; y < r.bottom; y++) {
        const double dy = (y - cy) / b;
        const double dx = a * std::sqrt(std::max(0.0, 1 - dy * dy));
        SetPixel(dc, static_cast<int>(std::lround(cx - dx)), y, color);
        SetPixel(dc, static_cast<int>(std::lround(cx + dx)), y, color);
    }
}

// State and behaviour of one calendar window. There is no separate "month on show": the grid
// follows selected_, so paging a month or clicking a grey day moves the selection itself. Input
// handlers go through Select, which checks the range, repaints and notifies; Paint and HitTest
// share Measure and FirstShown, so what is drawn and what is hit agree.
class MonthCal {
public:
    MonthCal(HWND hwnd, const CREATESTRUCTA& cs)
        : hwnd_(hwnd), target_(NotifyTarget(cs)), style_(static_cast<DWORD>(cs.style)) {
        today_ = DateOnly(LocalNow());
        selected_ = today_;
    }

    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);

private:
    // Rectangles in client pixels. `names` is the row of weekday names; `today` has no height
    // under MCS_NOTODAY.
    struct Layout {
        int cellW, cellH, lineH;
        RECT title, previous, next, names, grid, today;
        int width, height;
    };
    // A popup calendar is treated as a drop-down: it leaves the focus where it is on a click,
    // draws no focus rectangle and passes Escape to its target.
    bool DropDown() const { return (style_ & WS_POPUP) != 0; }
    HFONT Font() const { return font_ != nullptr ? font_ : reinterpret_cast<HFONT>(GetStockObject(SYSTEM_FONT)); }
    // The layout and the week's first day, kept until the font or the locale changes.
    const Layout& Measure() const;
    int FirstDay() const;
    void Refresh() const;
    SYSTEMTIME FirstShown() const;
    void Select(const SYSTEMTIME& day, bool byUser);
    void Notify(UINT code);
    UINT HitTest(POINT point, SYSTEMTIME* day) const;
    void Click(POINT point);
    void Paint(HDC dc);

    HWND hwnd_;
    HWND target_;
    // The style as it was at creation; later changes to the window's style do not reach it.
    DWORD style_;
    SYSTEMTIME selected_{}, today_{};
    // The handle given by WM_SETFONT, null until then. It belongs to the sender and is not deleted
    // here.
    HFONT font_ = nullptr;
    // Caches filled on demand from const methods, hence mutable. Clearing measured_ is enough to
    // have the layout rebuilt at the next Measure.
    mutable bool measured_ = false;
    mutable Layout layout_{};
    mutable std::string locale_;
    mutable int firstDay_ = 0;
};

// Compares the locale's name on each use, since no message announces a change. A new locale also
// voids the layout, because the width of a cell depends on the weekday names.
void MonthCal::Refresh() const {
    const std::string locale = UserLocaleName();
    if (locale != locale_) {
        locale_ = locale;
        firstDay_ = FirstDayOfWeek(locale);
        measured_ = false;
    }
}

int MonthCal::FirstDay() const {
    Refresh();
    return firstDay_;
}

const MonthCal::Layout& MonthCal::Measure() const {
    // Must come before the test of measured_, which it may clear.
    Refresh();
    if (measured_)
        return layout_;
    Layout& l = layout_;
    measured_ = true;
    HDC dc = GetDC(hwnd_);
    HFONT old = SelectObject(dc, Font());
    TEXTMETRICA tm{};
    GetTextMetrics(dc, &tm);
    l.lineH = tm.tmHeight;
    int widest = 0;
    SIZE size{};
    // Sample numbers stand for all the days. The plain font is enough to measure with, as the
    // grid's numbers and names are not drawn bold.
    for (const char* digits : {"00", "28", "30"}) {
        GetTextExtentPoint32(dc, digits, 2, &size);
        widest = std::max<int>(widest, size.cx);
    }
    const std::string locale = UserLocaleName();
    SYSTEMTIME sunday{};
    sunday.wYear = 2023, sunday.wMonth = 1, sunday.wDay = 1;  // a Sunday
    // Only the widest name matters, so the order of the days and the locale's first weekday play
    // no part here.
    for (int i = 0; i < 7; i++) {
        const std::string name = FormatPicture("ddd", AddDays(sunday, i), kDateParts, locale);
        GetTextExtentPoint32(dc, name.c_str(), static_cast<int>(name.size()), &size);
        widest = std::max<int>(widest, size.cx);
    }
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);

    l.cellW = std::max(18, widest + 6);
    l.cellH = l.lineH + 3;
    l.width = 2 * kMargin + kColumns * l.cellW;
    const int titleH = l.lineH + 10;
    l.title = RECT{kTitleInset, kTitleInset, l.width - kTitleInset, kTitleInset + titleH};
    const int button = titleH - 6;
    l.previous = RECT{l.title.left + 4, l.title.top + 3, l.title.left + 4 + button + 4, l.title.top + 3 + button};
    l.next = RECT{l.title.right - 4 - button - 4, l.previous.top, l.title.right - 4, l.previous.bottom};
    l.names = RECT{kMargin, l.title.bottom + 4, l.width - kMargin, l.title.bottom + 4 + l.cellH};
    l.grid = RECT{kMargin, l.names.bottom + 3, l.width - kMargin, l.names.bottom + 3 + kRows * l.cellH};
    l.today = RECT{kMargin, l.grid.bottom + 3, l.width - kMargin, l.grid.bottom + 3};
    if (!(style_ & MCS_NOTODAY))
        l.today.bottom += l.lineH + 4;
    l.height = l.today.bottom + 4;
    return l;
}

// The day in the grid's top-left cell: the week that holds the 1st starts
// the grid, on the locale's first day of the week.
SYSTEMTIME MonthCal::FirstShown() const {
    SYSTEMTIME first = selected_;
    first.wDay = 1;
    // Adding 7 keeps the remainder from going negative. With weeks starting on Monday (1), a 1st
    // on Wednesday (3) goes back 2 days, and a 1st on Sunday (0) goes back (0 - 1 + 7) % 7 = 6.
    const int back = (DayOfWeek(first.wYear, first.wMonth, 1) - FirstDay() + 7) % 7;
    return AddDays(DateOnly(first), -back);
}

void MonthCal::Notify(UINT code) {
    NMSELCHANGE nm{};
    nm.nmhdr.hwndFrom = hwnd_;
    nm.nmhdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(hwnd_));
    nm.nmhdr.code = code;
    // One day is selected at a time, so both ends of the reported range are the same.
    nm.stSelStart = nm.stSelEnd = selected_;
    if (IsWindow(target_))
        SendMessage(target_, WM_NOTIFY, nm.nmhdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

// Choosing the day already selected, or one out of range, does nothing at all: no repaint and no
// MCN_SELCHANGE. That is also how the keys and arrows stop at the ends of the range. `byUser` is
// false for MCM_SETCURSEL, so a program's own change is not reported back to it.
void MonthCal::Select(const SYSTEMTIME& day, bool byUser) {
    if (!InRange(day) || SameDay(day, selected_))
        return;
    selected_ = DateOnly(day);
    InvalidateRect(hwnd_, nullptr, TRUE);
    if (byUser)
        Notify(MCN_SELCHANGE);
}

// Writes `day` only when a date is hit; callers clear it beforehand.
UINT MonthCal::HitTest(POINT p, SYSTEMTIME* day) const {
    const Layout& l = Measure();
    // The arrows lie inside the title's rectangle, so they have to be tested before it.
    if (PtInRect(&l.previous, p))
        return MCHT_TITLEBTNPREV;
    if (PtInRect(&l.next, p))
        return MCHT_TITLEBTNNEXT;
    if (PtInRect(&l.title, p))
        return MCHT_TITLEBK;
    if (PtInRect(&l.names, p))
        return MCHT_CALENDARDAY;
    if (PtInRect(&l.grid, p)) {
        // With cells of 26 by 16 and the grid at (6, 48), the point (65, 70) is column 59 / 26 = 2
        // and row 22 / 16 = 1, so the day 1 * 7 + 2 = 9 after the first one shown.
        const int column = (p.x - l.grid.left) / l.cellW, row = (p.y - l.grid.top) / l.cellH;
        if (column >= kColumns)
            return MCHT_CALENDARBK;
        const SYSTEMTIME shown = AddDays(FirstShown(), row * kColumns + column);
        // The grid of January 1601 or December 9999 can reach past the range; such cells count as
        // background.
        if (!InRange(shown))
            return MCHT_CALENDARBK;
        if (day != nullptr)
            *day = shown;
        // Including the year keeps the sign right across New Year: 31 December 2023 seen from
        // January 2024 gives 24288 - 24289 = -1, the previous month.
        const int months = shown.wYear * 12 + shown.wMonth - (selected_.wYear * 12 + selected_.wMonth);
        return MCHT_CALENDARDATE | (months < 0 ? MCHT_PREV : months > 0 ? MCHT_NEXT : 0u);
    }
    if (!(style_ & MCS_NOTODAY) && PtInRect(&l.today, p))
        return MCHT_TODAYLINK;
    return MCHT_NOWHERE;
}

void MonthCal::Click(POINT p) {
    SYSTEMTIME day{};
    const UINT hit = HitTest(p, &day);
    if (hit == MCHT_TITLEBTNPREV) {
        Select(AddMonths(selected_, -1), true);
    } else if (hit == MCHT_TITLEBTNNEXT) {
        Select(AddMonths(selected_, 1), true);
    } else if ((hit & ~(MCHT_PREV | MCHT_NEXT)) == MCHT_CALENDARDATE) {
        // The flags for a neighbouring month are masked off in the test, so grey days can be
        // picked too and bring their month into view.
        Select(day, true);
        // Sent even when Select changed nothing, so a click on the day already selected still
        // counts as a choice. After a real change it follows MCN_SELCHANGE.
        Notify(MCN_SELECT);
    } else if (hit == MCHT_TODAYLINK) {
        Select(today_, true);
        Notify(MCN_SELECT);
    }
}

void MonthCal::Paint(HDC dc) {
    const Layout& l = Measure();
    RECT client;
    GetClientRect(hwnd_, &client);
    // Covers the whole client area, which is what lets WM_ERASEBKGND skip its own fill.
    FillRect(dc, &client, GetSysColorBrush(COLOR_WINDOW));
    HFONT old = SelectObject(dc, Font());
    LOGFONTA lf{};
    // The bold face is derived from the current font, so it keeps that font's name and size.
    GetObject(Font(), sizeof lf, &lf);
    lf.lfWeight = FW_BOLD;
    HFONT bold = CreateFontIndirect(&lf);
    SetBkMode(dc, TRANSPARENT);
    const std::string locale = UserLocaleName();

    // The title: month and year between the arrows.
    FillRect(dc, &l.title, GetSysColorBrush(COLOR_ACTIVECAPTION));
    // Copies, because the layout is const and DrawFrameControl takes a pointer it may write
    // through.
    RECT previous = l.previous, next = l.next;
    DrawFrameControl(dc, &previous, DFC_SCROLL, DFCS_SCROLLLEFT);
    DrawFrameControl(dc, &next, DFC_SCROLL, DFCS_SCROLLRIGHT);
    SelectObject(dc, bold);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title{l.previous.right, l.title.top, l.next.left, l.title.bottom};
    const std::string month = FormatPicture("MMMM yyyy", selected_, kDateParts, locale);
    DrawText(dc, month.c_str(), -1, &title, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(dc, Font());

    // The names of the days, a line under them, the six weeks.
    const SYSTEMTIME first = FirstShown();
    SetTextColor(dc, GetSysColor(COLOR_ACTIVECAPTION));
    for (int c = 0; c < kColumns; c++) {
        RECT cell{l.names.left + c * l.cellW, l.names.top, l.names.left + (c + 1) * l.cellW, l.names.bottom};
        // Names are taken from the first seven days shown, so each heading matches its column
        // whatever day the week starts on.
        const std::string name = FormatPicture("ddd", AddDays(first, c), kDateParts, locale);
        DrawText(dc, name.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    RECT line{l.names.left, l.names.bottom, l.names.right, l.names.bottom + 1};
    FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
    for (int i = 0; i < kRows * kColumns; i++) {
        const SYSTEMTIME day = AddDays(first, i);
        RECT cell{l.grid.left + (i % kColumns) * l.cellW, l.grid.top + (i / kColumns) * l.cellH,
                  l.grid.left + (i % kColumns + 1) * l.cellW, l.grid.top + (i / kColumns + 1) * l.cellH};
        // The month alone is enough: 42 days in a row cannot reach the same month of another year.
        const bool inMonth = day.wMonth == selected_.wMonth;
        COLORREF color = GetSysColor(inMonth ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
        // Order matters within a cell: the selection's fill goes first, then today's ring, then
        // the number, so that none is covered when today is selected.
        if (SameDay(day, selected_)) {
            RECT mark = cell;
            InflateRect(&mark, -1, 0);
            FillRect(dc, &mark, GetSysColorBrush(COLOR_ACTIVECAPTION));
            color = GetSysColor(COLOR_CAPTIONTEXT);
        }
        if (SameDay(day, today_) && !(style_ & MCS_NOTODAYCIRCLE))
            Ring(dc, cell, kTodayRed);
        SetTextColor(dc, color);
        const std::string number = std::to_string(day.wDay);
        DrawText(dc, number.c_str(), -1, &cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }

    // "Today:" with its date, after the ring that marks it in the grid.
    if (!(style_ & MCS_NOTODAY)) {
        // As wide as a grid cell, so that this ring resembles the one in the grid.
        RECT ring{l.today.left + 2, l.today.top + 1, l.today.left + 2 + l.cellW, l.today.bottom - 1};
        if (!(style_ & MCS_NOTODAYCIRCLE))
            Ring(dc, ring, kTodayRed);
        SelectObject(dc, bold);
        SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
        const std::string text = "Today: " + FormatPicture(CenturyDatePicture(locale), today_, kDateParts, locale);
        RECT where{ring.right + 4, l.today.top, l.today.right, l.today.bottom};
        DrawText(dc, text.c_str(), -1, &where, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    if (GetFocus() == hwnd_ && !DropDown()) {
        RECT focus = client;
        DrawFocusRect(dc, &focus);
    }
    // The old font goes back first, since a font still selected into a DC must not be deleted.
    SelectObject(dc, old);
    DeleteObject(bold);
}

LRESULT MonthCal::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case MCM_GETCURSEL:
    case MCM_GETTODAY:
        if (lParam == 0)
            return FALSE;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = message == MCM_GETCURSEL ? selected_ : today_;
        return TRUE;
    case MCM_SETCURSEL: {
        const auto* day = reinterpret_cast<const SYSTEMTIME*>(lParam);
        if (day == nullptr || !InRange(*day))
            return FALSE;
        Select(*day, false);
        return TRUE;
    }
    case MCM_SETTODAY: {
        const auto* day = reinterpret_cast<const SYSTEMTIME*>(lParam);
        // A null or out-of-range day goes back to the clock's date.
        today_ = day != nullptr && InRange(*day) ? DateOnly(*day) : DateOnly(LocalNow());
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    }
    case MCM_HITTEST: {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
        if (info == nullptr)
            return -1;
        // Cleared first, so a point that is not on a date answers with an all-zero st.
        info->st = SYSTEMTIME{};
        info->uHit = HitTest(info->pt, &info->st);
        return static_cast<LRESULT>(info->uHit);
    }
    case MCM_GETMINREQRECT: {
        if (lParam == 0)
            return FALSE;
        const Layout& l = Measure();
        *reinterpret_cast<RECT*>(lParam) = RECT{0, 0, l.width, l.height};
        return TRUE;
    }
    case WM_SETFONT:
        font_ = reinterpret_cast<HFONT>(wParam);
        // Cell sizes come from the font, so the layout is measured again at the next use, whether
        // or not a redraw was asked for.
        measured_ = false;
        if (LOWORD(static_cast<DWORD>(lParam)))
            InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys to the calendar instead of moving the focus with
        // them.
        return DLGC_WANTARROWS;
    // Every move goes through Select as a user's change, so it sends MCN_SELCHANGE; only Return
    // sends MCN_SELECT.
    case WM_KEYDOWN:
        switch (wParam) {
        case VK_LEFT:
            Select(AddDays(selected_, -1), true);
            break;
        case VK_RIGHT:
            Select(AddDays(selected_, 1), true);
            break;
        case VK_UP:
            Select(AddDays(selected_, -7), true);
            break;
        case VK_DOWN:
            Select(AddDays(selected_, 7), true);
            break;
        case VK_PRIOR:
            Select(AddMonths(selected_, -1), true);
            break;
        case VK_NEXT:
            Select(AddMonths(selected_, 1), true);
            break;
        case VK_HOME: {
            SYSTEMTIME day = selected_;
            day.wDay = 1;
            Select(day, true);
            break;
        }
        case VK_END: {
            SYSTEMTIME day = selected_;
            // The month's length depends on the year too: 29 for February 2024, 28 for February
            // 2023.
            day.wDay = static_cast<WORD>(DaysInMonth(day.wYear, day.wMonth));
            Select(day, true);
            break;
        }
        case VK_RETURN:
            Notify(MCN_SELECT);
            break;
        case VK_ESCAPE:
            // A drop-down's window decides what Escape does (it closes it).
            if (DropDown() && IsWindowVisible(hwnd_) && IsWindow(target_))
                SendMessage(target_, WM_KEYDOWN, VK_ESCAPE, lParam);
            break;
        default:
            break;
        }
        return 0;
    case WM_LBUTTONDOWN:
    // A double click acts as one more click, so quick clicks on an arrow each move a month.
    case WM_LBUTTONDBLCLK:
        if (!DropDown() && GetFocus() != hwnd_)
            SetFocus(hwnd_);
        // These macros keep the sign of the coordinates, which can be negative; LOWORD and HIWORD
        // would not.
        Click(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_SETFOCUS:
        // Repaints so that the focus rectangle appears; WM_KILLFOCUS does the same to remove it.
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_KILLFOCUS:
        // A drop-down closes when the focus goes anywhere but back to its
        // window; after this focus change, not inside it.
        if (DropDown() && reinterpret_cast<HWND>(wParam) != target_ && IsWindowVisible(hwnd_))
            PostMessage(hwnd_, WM_KEYDOWN, VK_ESCAPE, 0);
        InvalidateRect(hwnd_, nullptr, TRUE);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background as erased, which avoids a flash before Paint fills it.
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd_, message, wParam, [this](HDC dc) { Paint(dc); });
    default:
        return DefWindowProcA(hwnd_, message, wParam, lParam);
    }
}

}  // namespace

WNDCLASSEXA MonthCalClass() { return ControlClass<MonthCal>(MONTHCAL_CLASSA, 0, LoadCursorA(nullptr, IDC_ARROW)); }

}  // namespace controls
}  // namespace win32
}  // namespace platform
