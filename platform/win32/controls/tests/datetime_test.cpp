// The date-time picker and its month calendar: what the parent hears for
// keys, typing, the drop-down and Escape, compared with the recorded
// platform; pictures, field editing, GDT_NONE, and the calendar on its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <map>
#include <string>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/controls/DateTime.h"
#include "platform/win32/controls/MonthCal.h"
#include "platform/win32/controls/UpDown.h"

using namespace ctltest;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

std::string Iso(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

const char* CodeName(UINT code) {
    static const std::map<UINT, const char*> names = {
        {DTN_DATETIMECHANGE, "DTN_DATETIMECHANGE"}, {DTN_DROPDOWN, "DTN_DROPDOWN"}, {DTN_CLOSEUP, "DTN_CLOSEUP"},
        {NM_SETFOCUS, "NM_SETFOCUS"},               {NM_KILLFOCUS, "NM_KILLFOCUS"}, {MCN_SELCHANGE, "MCN_SELCHANGE"},
        {MCN_SELECT, "MCN_SELECT"}};
    auto it = names.find(code);
    return it == names.end() ? "?" : it->second;
}

// Runs the tests in en_US, as the recording was made, whatever the machine's locale.
class PickerTest : public ::testing::Test {
public:
    void SetUp() override {
        const char* all = std::getenv("LC_ALL");
        savedAll_ = all != nullptr ? all : "";
        hadAll_ = all != nullptr;
        setenv("LC_ALL", "en_US.UTF-8", 1);
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200);
        // The parent writes down the notifications, as the recording does.
        MessageLog::Get().OnMessage(parent_, [this](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            if (message != WM_NOTIFY) return false;
            const auto* nm = reinterpret_cast<const NMHDR*>(lParam);
            std::string line = CodeName(nm->code);
            if (nm->code == DTN_DATETIMECHANGE) {
                const auto* change = reinterpret_cast<const NMDATETIMECHANGE*>(lParam);
                line += change->dwFlags == GDT_VALID ? " valid=GDT_VALID date=" + Iso(change->st) : " valid=GDT_NONE";
            }
            if (nm->code == MCN_SELCHANGE || nm->code == MCN_SELECT)
                line += " date=" + Iso(reinterpret_cast<const NMSELCHANGE*>(lParam)->stSelStart).substr(0, 10);
            heard_.push_back(line);
            return false;
        });
    }
    void TearDown() override {
        MessageLog::Get().OnMessage(parent_, nullptr);
        DestroyWindow(parent_);
        wintest::Pump();
        MessageLog::Get().Clear();
        if (hadAll_) setenv("LC_ALL", savedAll_.c_str(), 1);
        else unsetenv("LC_ALL");
    }
    HWND Picker(DWORD style, int id = 60) {
        HWND hwnd = CreateWindowExA(0, DATETIMEPICK_CLASSA, "", WS_CHILD | WS_VISIBLE | style, 10, 40, 160, 24, parent_,
                                    reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
        HFONT font = reinterpret_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
        SendMessage(hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        wintest::Pump();
        return hwnd;
    }
    static bool Set(HWND picker, const SYSTEMTIME& t) {
        return SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&t)) != 0;
    }
    static std::string Get(HWND picker) {
        SYSTEMTIME t{};
        const LRESULT got = SendMessage(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&t));
        return got == GDT_VALID ? Iso(t) : got == GDT_NONE ? "GDT_NONE" : "GDT_ERROR";
    }
    static HWND Calendar(HWND picker) { return reinterpret_cast<HWND>(SendMessage(picker, DTM_GETMONTHCAL, 0, 0)); }
    // The middle of the drop-down button, in the picker's client area.
    static POINT Button(HWND picker) {
        RECT client;
        GetClientRect(picker, &client);
        return POINT{client.right - GetSystemMetrics(SM_CXVSCROLL) / 2, client.bottom / 2};
    }
    std::vector<std::string> Take() {
        std::vector<std::string> lines;
        lines.swap(heard_);
        return lines;
    }

    HWND parent_ = nullptr;
    std::vector<std::string> heard_;
    std::string savedAll_;
    bool hadAll_ = false;
};

// The text of a recorded '=' row: text="..." may hold spaces.
std::string RecordedText(const platform::win32::recorded::RecordedRow& row) {
    const std::string& facts = row["facts"];
    const size_t start = facts.find("text=\"");
    if (start == std::string::npos) return "";
    return facts.substr(start + 6, facts.find('"', start + 6) - start - 6);
}

// The notifications the recording's parent heard for one action of a scenario.
std::vector<std::string> RecordedHeard(const RecordedTable& table, const std::string& scenario,
                                       const std::string& action, bool datesWithTime = true) {
    std::vector<std::string> lines;
    for (const auto& row : table.Where("scenario", scenario)) {
        if (row["action"] != action || row["message"] != "WM_NOTIFY") continue;
        std::string line = row.Fact("code");
        if (line == "DTN_DATETIMECHANGE")
            line += " valid=" + row.Fact("valid") + " date=" + row.Fact("date").substr(0, datesWithTime ? 19 : 10);
        lines.push_back(line);
    }
    return lines;
}

// The state the recording gives after an action.
platform::win32::recorded::RecordedRow RecordedState(const RecordedTable& table, const std::string& scenario,
                                                     const std::string& action) {
    for (const auto& row : table.Where("scenario", scenario))
        if (row["action"] == action && row["message"] == "=" && row.Facts().count("get")) return row;
    throw std::runtime_error("no state for " + action);
}

std::vector<std::string> DatesCut(std::vector<std::string> lines) {
    for (std::string& line : lines)
        if (line.rfind("DTN_DATETIMECHANGE", 0) == 0) line = line.substr(0, line.size() - 9);
    return lines;
}

// The middle of the calendar's cell of a day ("YYYY-MM-DD"), found by hit tests.
POINT DayPoint(HWND calendar, const std::string& day) {
    RECT client;
    GetClientRect(calendar, &client);
    RECT found{client.right, client.bottom, -1, -1};
    for (int y = 0; y < client.bottom; y++)
        for (int x = 0; x < client.right; x++) {
            MCHITTESTINFO info{sizeof info, POINT{x, y}, 0, {}};
            const UINT hit = static_cast<UINT>(SendMessage(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)));
            if ((hit & ~(MCHT_PREV | MCHT_NEXT)) != MCHT_CALENDARDATE || Iso(info.st).substr(0, 10) != day) continue;
            found = RECT{std::min<LONG>(found.left, x), std::min<LONG>(found.top, y), std::max<LONG>(found.right, x),
                         std::max<LONG>(found.bottom, y)};
        }
    EXPECT_GE(found.right, found.left) << day << " is not shown";
    return POINT{(found.left + found.right) / 2, (found.top + found.bottom) / 2};
}

// The recorded scenario step by step, where the platform's behaviour is the
// documented one; the recording's own slips are checked for the sound answer.
TEST_F(PickerTest, KeysTypingAndTheDropDownTellTheParentWhatTheRecordingShows) {
    const RecordedTable table = RecordedTable::Load("ctl_datetime.tsv");
    HWND picker = Picker(DTS_SHORTDATEFORMAT | DTS_SHOWNONE);
    MessageLog::Get().Name(picker, "picker");
    // A picker with a check box starts without a date, as the recording's does.
    EXPECT_EQ(Get(picker), "GDT_NONE");

    const std::string setAction = "DTM_SETSYSTEMTIME(GDT_VALID, 2024-02-29 13:45:30)";
    EXPECT_TRUE(Set(picker, At(2024, 2, 29, 13, 45, 30)));
    EXPECT_EQ(WindowText(picker), RecordedText(RecordedState(table, "date", setAction)));  // "2/29/2024"
    EXPECT_EQ(Get(picker), RecordedState(table, "date", setAction).Fact("date"));
    EXPECT_TRUE(SendMessage(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>("dd/MM/yyy")));
    EXPECT_EQ(WindowText(picker), RecordedText(RecordedState(table, "date", "DTM_SETFORMAT(\"dd/MM/yyy\")")));
    EXPECT_TRUE(Take().empty()) << "messages change nothing the parent hears of";

    SetFocus(picker);
    wintest::Pump();
    EXPECT_EQ(Take(), RecordedHeard(table, "date", "SetFocus(picker)"));

    // One notification per edit: Down on the day, then "15" typed into it.
    Key(VK_DOWN);
    EXPECT_EQ(Take(), RecordedHeard(table, "date", "key VK_RIGHT then VK_DOWN (second field)"));
    Type("15");
    EXPECT_EQ(Take(), RecordedHeard(table, "date", "keys '1' '5' typed into the field"));
    EXPECT_EQ(WindowText(picker), RecordedText(RecordedState(table, "date", "keys '1' '5' typed into the field")));

    // An invalid date is refused and changes nothing.
    const SYSTEMTIME bad = At(2024, 13, 40);
    EXPECT_EQ(SendMessage(picker, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&bad)), 0);
    EXPECT_EQ(Get(picker), "2024-02-15T13:45:30");

    // The drop-down button: the calendar takes the focus, the parent hears
    // NM_KILLFOCUS and DTN_DROPDOWN.
    Set(picker, At(2024, 2, 29, 13, 45, 30));
    const POINT button = Button(picker);
    Click(picker, button.x, button.y);
    EXPECT_EQ(Take(), RecordedHeard(table, "date", "click the drop-down button"));
    HWND calendar = Calendar(picker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_TRUE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), calendar);
    SYSTEMTIME shown{};
    SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&shown));
    EXPECT_EQ(Iso(shown).substr(0, 10), "2024-02-29");

    // A second click on the button closes it with DTN_CLOSEUP.
    Click(picker, button.x, button.y);
    std::vector<std::string> heard = Take();
    EXPECT_EQ(heard.back(), "DTN_CLOSEUP");
    EXPECT_EQ(Calendar(picker), nullptr);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), picker);

    // Opened again, a click on day 10 sets the date (the time of day stays,
    // where the recorded platform lost it), then closes the calendar.
    Click(picker, button.x, button.y);
    ASSERT_EQ(Calendar(picker), calendar);
    Take();
    const POINT day10 = DayPoint(calendar, "2024-02-10");
    Click(calendar, day10.x, day10.y);
    // The focus comes back to the picker (NM_SETFOCUS), where the recording
    // gave it to the parent window; the day's time is compared below.
    heard = Take();
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_EQ(heard[1], "NM_SETFOCUS");
    heard.erase(heard.begin() + 1);
    EXPECT_EQ(DatesCut(heard), DatesCut(RecordedHeard(table, "date", "click day 10 in the calendar")));
    EXPECT_EQ(Get(picker), "2024-02-10T13:45:30");
    EXPECT_EQ(WindowText(picker), RecordedText(RecordedState(table, "date", "click day 10 in the calendar")));
    EXPECT_EQ(Calendar(picker), nullptr);
    EXPECT_EQ(GetFocus(), picker);
}

TEST_F(PickerTest, EscapeClosesTheCalendarWithoutAChangeAndOtherWaysItOpensAndCloses) {
    HWND picker = Picker(DTS_SHORTDATEFORMAT);
    HWND other = CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE, 10, 100, 100, 20, parent_, nullptr, nullptr, nullptr);
    Set(picker, At(2024, 2, 29, 13, 45, 30));
    SetFocus(picker);
    wintest::Pump();
    Take();
    EXPECT_EQ(Calendar(picker), nullptr) << "no calendar until it drops down";

    // F4 opens; keys move the calendar's selection, Escape closes it and the
    // picker keeps its date.
    Key(VK_F4);
    HWND calendar = Calendar(picker);
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(GetFocus(), calendar);
    Key(VK_RIGHT);
    Key(VK_DOWN);
    SYSTEMTIME moved{};
    SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&moved));
    EXPECT_EQ(Iso(moved).substr(0, 10), "2024-03-08");
    Key(VK_ESCAPE);
    EXPECT_EQ(Take(), (std::vector<std::string>{"NM_KILLFOCUS", "DTN_DROPDOWN", "NM_SETFOCUS", "DTN_CLOSEUP"}));
    EXPECT_EQ(Get(picker), "2024-02-29T13:45:30");
    EXPECT_EQ(Calendar(picker), nullptr);
    EXPECT_FALSE(IsWindowVisible(calendar));
    EXPECT_EQ(GetFocus(), picker);

    // Alt+Down opens; Return takes the day the keys moved to.
    Chord({VK_MENU}, VK_DOWN);
    ASSERT_EQ(Calendar(picker), calendar);
    Key(VK_LEFT);
    Take();
    Key(VK_RETURN);
    EXPECT_EQ(Take(), (std::vector<std::string>{"DTN_DATETIMECHANGE valid=GDT_VALID date=2024-02-28T13:45:30", "NM_SETFOCUS",
                                                "DTN_CLOSEUP"}));

    // An Escape posted to the open calendar closes it, as an owner does that
    // sees the focus go elsewhere.
    Key(VK_F4);
    Take();
    PostMessage(Calendar(picker), WM_KEYDOWN, VK_ESCAPE, 0);
    wintest::Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"NM_SETFOCUS", "DTN_CLOSEUP"}));

    // The focus going to another window closes it too, and stays there.
    Key(VK_F4);
    ASSERT_NE(Calendar(picker), nullptr);
    Take();
    SetFocus(other);
    wintest::Pump();
    EXPECT_EQ(Take(), (std::vector<std::string>{"DTN_CLOSEUP"}));
    EXPECT_EQ(Calendar(picker), nullptr);
    EXPECT_EQ(GetFocus(), other);

    // The calendar goes with its picker.
    SetFocus(picker);
    Key(VK_F4);
    ASSERT_TRUE(IsWindowVisible(calendar));
    DestroyWindow(picker);
    wintest::Pump();
    EXPECT_FALSE(IsWindow(calendar));
}

TEST_F(PickerTest, NoDateOnlyWithTheCheckBox) {
    const RecordedTable table = RecordedTable::Load("ctl_datetime.tsv");
    HWND plain = Picker(DTS_SHORTDATEFORMAT, 61);
    HWND none = Picker(DTS_SHORTDATEFORMAT | DTS_SHOWNONE, 62);
    for (HWND picker : {plain, none}) Set(picker, At(2024, 2, 15, 13, 45, 30));
    // The recorded platform refused GDT_NONE even with the check box; the
    // documented answer is the cleared date there, a refusal without it.
    std::string recordedAnswer;
    for (const auto& row : table.Where("action", "DTM_SETSYSTEMTIME(GDT_NONE)"))
        if (row.Facts().count("returned")) recordedAnswer = row.Fact("returned");
    EXPECT_EQ(recordedAnswer, "0");
    EXPECT_EQ(SendMessage(plain, DTM_SETSYSTEMTIME, GDT_NONE, 0), 0);
    EXPECT_EQ(Get(plain), "2024-02-15T13:45:30");
    EXPECT_EQ(SendMessage(none, DTM_SETSYSTEMTIME, GDT_NONE, 0), 1);
    EXPECT_EQ(Get(none), "GDT_NONE");
    EXPECT_EQ(WindowText(none), "2/15/2024") << "the date still shows, greyed";
    EXPECT_EQ(SendMessage(none, DTM_GETSYSTEMTIME, 0, 0), static_cast<LRESULT>(GDT_ERROR));
    EXPECT_TRUE(Take().empty());

    // Space checks and clears the box; an edit of a cleared date checks it.
    SetFocus(none);
    wintest::Pump();
    Take();
    Key(VK_SPACE);
    Key(VK_SPACE);
    Key(VK_UP);
    EXPECT_EQ(Take(), (std::vector<std::string>{"DTN_DATETIMECHANGE valid=GDT_VALID date=2024-02-15T13:45:30",
                                                "DTN_DATETIMECHANGE valid=GDT_NONE",
                                                "DTN_DATETIMECHANGE valid=GDT_VALID date=2024-03-15T13:45:30"}));
    EXPECT_EQ(Get(none), "2024-03-15T13:45:30");
}

TEST_F(PickerTest, KeysEditTheFields) {
    // Keys: L/R move between fields, U/D step, other characters are typed.
    struct Case {
        const char* picture;
        SYSTEMTIME start;
        const char* keys;
        const char* text;
        size_t changes;
    } cases[] = {
        {"dd/MM/yyyy", At(2024, 1, 31), "U", "01/01/2024", 1},         // the day wraps within its month
        {"dd/MM/yyyy", At(2024, 1, 31), "RU", "29/02/2024", 1},        // a shorter month takes its last day
        {"dd/MM/yyyy", At(2024, 2, 29), "RRD", "28/02/2023", 1},       // and a year without 29 February
        {"dd/MM/yyyy", At(2024, 12, 5), "RU", "05/01/2024", 1},        // the month wraps, the year stays
        {"dd/MM/yyyy", At(2024, 2, 29), "R4", "29/04/2024", 1},        // "4" can only be April: taken at once
        {"dd/MM/yyyy", At(1999, 5, 5), "RR24R", "05/05/2024", 1},      // two digits of a year, taken on leaving
        {"dd/MM/yyyy", At(1999, 5, 5), "RR87L", "05/05/1987", 1},
        {"dd/MM/yyyy", At(1999, 5, 5), "RR2031", "05/05/2031", 1},     // four digits are taken at once
        {"dd/MM/yyyy", At(2024, 2, 10), "3", "03/02/2024", 1},         // 30 and more is no day of February
        {"dd/MM/yyyy", At(2024, 2, 10), "15R", "15/02/2024", 1},
        {"dd/MM/yyyy", At(9999, 5, 5), "RRU", "05/05/9999", 0},        // the last year stays
        {"dd/MM/yyyy", At(2024, 5, 5), "LLLU", "06/05/2024", 1},       // nothing before the first field
        {"hh:mm:ss tt", At(2024, 5, 5, 11, 59, 59), "U", "12:59:59 AM", 1},  // the hour turns within its half
        {"hh:mm:ss tt", At(2024, 5, 5, 11, 59, 59), "RRRRRRU", "11:59:59 PM", 1},  // past the last field: stays
        {"hh:mm:ss tt", At(2024, 5, 5, 9, 0, 0), "RRRp", "09:00:00 PM", 1},
        {"hh:mm:ss tt", At(2024, 5, 5, 9, 0, 0), "RRRa", "09:00:00 AM", 0},
        {"H:m:s", At(2024, 5, 5, 23, 0, 0), "U", "0:0:0", 1},
        {"H:m:s", At(2024, 5, 5, 23, 0, 0), "R7", "23:7:0", 1},        // 70 and more is no minute
        {"H:m:s", At(2024, 5, 5, 23, 0, 0), "RRD", "23:0:59", 1},
        {"dddd d", At(2024, 2, 29), "U", "Friday 1", 1},               // the week day steps the date
        {"'Day' d 'of' M", At(2024, 2, 29), "RU", "Day 29 of 3", 1},   // literals are no fields
    };
    for (const Case& c : cases) {
        HWND picker = Picker(DTS_SHORTDATEFORMAT);
        SendMessage(picker, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(c.picture));
        Set(picker, c.start);
        SetFocus(picker);
        wintest::Pump();
        Take();
        for (const char* k = c.keys; *k != '\0'; k++) {
            if (*k == 'L') Key(VK_LEFT);
            else if (*k == 'R') Key(VK_RIGHT);
            else if (*k == 'U') Key(VK_UP);
            else if (*k == 'D') Key(VK_DOWN);
            else Type(std::string(1, *k));
        }
        EXPECT_EQ(WindowText(picker), c.text) << c.picture << " " << c.keys;
        EXPECT_EQ(Take().size(), c.changes) << c.picture << " " << c.keys;
        DestroyWindow(picker);
        wintest::Pump();
    }
}

TEST_F(PickerTest, PicturesAndTheLocalesOwn) {
    HWND date = Picker(DTS_SHORTDATEFORMAT, 61);
    HWND time = Picker(DTS_TIMEFORMAT, 62);
    const SYSTEMTIME t = At(2024, 2, 9, 8, 5, 7);
    Set(date, t);
    Set(time, t);
    EXPECT_EQ(WindowText(date), "2/9/2024") << "the locale's short date with the whole year";
    EXPECT_EQ(WindowText(time), "8:05:07 AM");
    struct Case {
        const char* picture;
        const char* text;
    } cases[] = {
        {"dd/MM/yyy", "09/02/2024"},
        {"d MMM yy 'at' HH:mm tt", "9 Feb 24 at 08:05 AM"},
        {"dddd, MMMM d, yyyy", "Friday, February 9, 2024"},
        {"'It''s' h 'o''clock'", "It's 8 o'clock"},
        {"y x q Z!", "24 x q Z!"},  // letters that are no field show as they stand
        {"hh:mm:ss t", "08:05:07 A"},
        {"'open", "open"},
    };
    for (const Case& c : cases) {
        SendMessage(date, DTM_SETFORMATA, 0, reinterpret_cast<LPARAM>(c.picture));
        EXPECT_EQ(WindowText(date), c.text) << c.picture;
        EXPECT_EQ(GetWindowTextLengthA(date), static_cast<int>(strlen(c.text))) << c.picture;
    }
    SendMessage(date, DTM_SETFORMATA, 0, 0);
    EXPECT_EQ(WindowText(date), "2/9/2024") << "no picture: the locale's again";
    EXPECT_FALSE(SetWindowTextA(date, "1/1/2000"));

    setenv("LC_ALL", "de_DE.UTF-8", 1);
    for (HWND picker : {date, time}) {
        SendMessage(picker, DTM_SETFORMATA, 0, 0);
        Set(picker, t);
    }
    EXPECT_EQ(WindowText(date), "09.02.2024");
    EXPECT_EQ(WindowText(time), "08:05:07");
}

TEST_F(PickerTest, TheUpDownFormStepsTheSelectedField) {
    const RecordedTable table = RecordedTable::Load("ctl_datetime.tsv");
    HWND picker = Picker(DTS_TIMEFORMAT, 61);
    Set(picker, At(2024, 2, 29, 13, 45, 30));
    EXPECT_EQ(WindowText(picker), RecordedText(RecordedState(table, "time", "")));  // "1:45:30 PM"
    HWND updown = GetWindow(picker, GW_CHILD);
    ASSERT_NE(updown, nullptr);
    char cls[64] = {};
    GetClassNameA(updown, cls, sizeof cls);
    EXPECT_STREQ(cls, UPDOWN_CLASSA);
    EXPECT_EQ(Calendar(picker), nullptr);

    SetFocus(picker);
    Key(VK_UP);
    // The recorded platform notified without a change here; the codes agree.
    std::vector<std::string> heard = Take();
    std::vector<std::string> codes;
    for (const std::string& line : heard) codes.push_back(line.substr(0, line.find(' ')));
    std::vector<std::string> recorded;
    for (const std::string& line : RecordedHeard(table, "time", "SetFocus(picker) key VK_UP")) recorded.push_back(line.substr(0, line.find(' ')));
    EXPECT_EQ(codes, recorded);
    EXPECT_EQ(WindowText(picker), "2:45:30 PM");

    // The arrows step the selected field; F4 opens nothing.
    Key(VK_RIGHT);
    RECT r;
    GetClientRect(updown, &r);
    Click(updown, r.right / 2, r.bottom / 4);
    Click(updown, r.right / 2, r.bottom / 4);
    Click(updown, r.right / 2, r.bottom * 3 / 4);
    EXPECT_EQ(Take().size(), 3u);
    EXPECT_EQ(WindowText(picker), "2:46:30 PM");
    Key(VK_F4);
    EXPECT_EQ(Calendar(picker), nullptr);
    EXPECT_TRUE(Take().empty());
}

// A parent may destroy the picker when it hears of a change (an editor that
// is made again on every show does): the picker touches nothing of itself after.
TEST_F(PickerTest, AParentMayDestroyThePickerOnAChange) {
    HWND picker = nullptr;
    MessageLog::Get().OnMessage(parent_, [&](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT&) {
        if (message == WM_NOTIFY && reinterpret_cast<const NMHDR*>(lParam)->code == DTN_DATETIMECHANGE) {
            heard_.push_back("change");
            DestroyWindow(reinterpret_cast<const NMHDR*>(lParam)->hwndFrom);
        }
        return false;
    });
    // Typed digits taken when the field is left, by a key and by the focus going.
    for (BYTE leave : {BYTE(VK_RIGHT), BYTE(VK_UP), BYTE(0)}) {
        picker = Picker(DTS_SHORTDATEFORMAT);
        Set(picker, At(2024, 2, 10));
        SetFocus(picker);
        Type("1");
        if (leave != 0) Key(leave);
        else SetFocus(parent_);
        wintest::Pump();
        EXPECT_FALSE(IsWindow(picker)) << int(leave);
    }
    // A day chosen in the calendar.
    picker = Picker(DTS_SHORTDATEFORMAT);
    Set(picker, At(2024, 2, 10));
    SetFocus(picker);
    Key(VK_F4);
    HWND calendar = Calendar(picker);
    ASSERT_NE(calendar, nullptr);
    const POINT p = DayPoint(calendar, "2024-02-14");
    Click(calendar, p.x, p.y);
    EXPECT_FALSE(IsWindow(picker));
    EXPECT_FALSE(IsWindow(calendar));
    EXPECT_EQ(heard_.size(), 4u);
}

TEST_F(PickerTest, TheMonthCalendarOnItsOwn) {
    HWND calendar = CreateWindowExA(0, MONTHCAL_CLASSA, "", WS_CHILD | WS_VISIBLE, 10, 10, 10, 10, parent_,
                                    reinterpret_cast<HMENU>(70), nullptr, nullptr);
    SendMessage(calendar, WM_SETFONT, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)), FALSE);
    RECT need{};
    ASSERT_TRUE(SendMessage(calendar, MCM_GETMINREQRECT, 0, reinterpret_cast<LPARAM>(&need)));
    MoveWindow(calendar, 10, 10, need.right, need.bottom, TRUE);
    SYSTEMTIME day = At(2024, 2, 29, 10, 0, 0);
    ASSERT_TRUE(SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day)));
    const SYSTEMTIME bad = At(2023, 2, 29);
    EXPECT_FALSE(SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&bad)));
    SYSTEMTIME got{};
    SendMessage(calendar, MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&got));
    EXPECT_EQ(Iso(got), "2024-02-29T00:00:00") << "a day, without its time";
    EXPECT_EQ(got.wDayOfWeek, 4);

    // Keys move the selection; Return chooses it.
    SetFocus(calendar);
    wintest::Pump();
    Take();
    for (BYTE vk : {VK_RIGHT, VK_PRIOR, VK_END, VK_UP, VK_HOME, VK_LEFT}) Key(vk);
    Key(VK_RETURN);
    EXPECT_EQ(Take(), (std::vector<std::string>{"MCN_SELCHANGE date=2024-03-01", "MCN_SELCHANGE date=2024-02-01",
                                                "MCN_SELCHANGE date=2024-02-29", "MCN_SELCHANGE date=2024-02-22",
                                                "MCN_SELCHANGE date=2024-02-01", "MCN_SELCHANGE date=2024-01-31",
                                                "MCN_SELECT date=2024-01-31"}));
    // A click on a day chooses it, one on an arrow turns the month.
    SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    const POINT p = DayPoint(calendar, "2024-02-14");
    Click(calendar, p.x, p.y);
    EXPECT_EQ(Take(), (std::vector<std::string>{"MCN_SELCHANGE date=2024-02-14", "MCN_SELECT date=2024-02-14"}));
    for (int x = 0; x < need.right; x++) {
        MCHITTESTINFO info{sizeof info, POINT{x, 10}, 0, {}};
        if (SendMessage(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) == MCHT_TITLEBTNNEXT) {
            Click(calendar, x, 10);
            break;
        }
    }
    EXPECT_EQ(Take(), (std::vector<std::string>{"MCN_SELCHANGE date=2024-03-14"}));

    // The grid starts on the locale's first day of the week: the week of the
    // 1st, Sunday in the United States, Monday in Germany.
    SendMessage(calendar, MCM_SETCURSEL, 0, reinterpret_cast<LPARAM>(&day));
    auto topLeft = [&] {
        for (int y = 0; y < need.bottom; y++) {
            MCHITTESTINFO info{sizeof info, POINT{need.right / 2, y}, 0, {}};
            if ((SendMessage(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) & MCHT_CALENDARDATE) != MCHT_CALENDARDATE)
                continue;
            for (int x = 0; x < need.right; x++) {
                info = MCHITTESTINFO{sizeof info, POINT{x, y}, 0, {}};
                if ((SendMessage(calendar, MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)) & MCHT_CALENDARDATE) == MCHT_CALENDARDATE)
                    return Iso(info.st).substr(0, 10);
            }
        }
        return std::string("none");
    };
    EXPECT_EQ(topLeft(), "2024-01-28");
    setenv("LC_ALL", "de_DE.UTF-8", 1);
    EXPECT_EQ(topLeft(), "2024-01-29");
    setenv("LC_ALL", "en_US.UTF-8", 1);

    // Today is ringed in red; the selected day is filled.
    SYSTEMTIME today = At(2024, 2, 14);
    SendMessage(calendar, MCM_SETTODAY, 0, reinterpret_cast<LPARAM>(&today));
    Settle(calendar);
    const POINT todayAt = DayPoint(calendar, "2024-02-14");
    int red = 0;
    for (int dx = -12; dx <= 12; dx++)
        for (int dy = -9; dy <= 9; dy++) red += PixelAt(calendar, todayAt.x + dx, todayAt.y + dy) == RGB(255, 0, 0);
    EXPECT_GT(red, 20);
    const POINT selectedAt = DayPoint(calendar, "2024-02-29");
    EXPECT_EQ(PixelAt(calendar, selectedAt.x - 7, selectedAt.y - 4), GetSysColor(COLOR_ACTIVECAPTION));
    SYSTEMTIME gotToday{};
    SendMessage(calendar, MCM_GETTODAY, 0, reinterpret_cast<LPARAM>(&gotToday));
    EXPECT_EQ(Iso(gotToday).substr(0, 10), "2024-02-14");
}

}  // namespace
