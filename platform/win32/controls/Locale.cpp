// Dates and times in the user's locale.
#include "platform/win32/controls/Locale.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>
#include <unicode/ustring.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "platform/base/CodePage.h"

namespace platform {
namespace win32 {
namespace controls {
namespace {

// Turns ICU's locale patterns into Win32 date and time pictures, formats SYSTEMTIME values with
// them and converts between calendar dates, day counts and OLE dates. A pattern passes through
// PictureFromPattern; the picture is then cut by SplitPicture into letter runs and literal text,
// and FormatPicture fills the runs from the time and the locale's names. Text is UTF-16 inside
// ICU, UTF-8 while a pattern is translated and ANSI in pictures and results. The date arithmetic
// rests on one pair of inverse functions that count days from 1970-01-01. The exported Win32
// functions ignore their LCID and take the locale from the environment.
std::string ToAnsi(const icu::UnicodeString& text) {
    return platform::Utf16ToAnsi(std::u16string_view(reinterpret_cast<const char16_t*>(text.getBuffer()),
                                                     static_cast<size_t>(text.length())));
}

// Through the C call: toUTF8String's byte sink would tie the program to
// ICU's type data, which keeps the library from being mapped on first use.
std::string ToUtf8(const icu::UnicodeString& text) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    // The first call has no buffer and just measures. It reports an overflow in status, which must
    // be cleared, because ICU calls do nothing when handed a failed status.
    u_strToUTF8(nullptr, 0, &length, text.getBuffer(), text.length(), &status);
    std::string out(static_cast<size_t>(length), '\0');
    status = U_ZERO_ERROR;
    u_strToUTF8(out.data(), length, &length, text.getBuffer(), text.length(), &status);
    // The second call fills the string exactly, without room for a terminator. ICU reports that as
    // a warning, which does not count as a failure.
    return U_FAILURE(status) ? std::string() : out;
}

// Days from 1970-01-01 of a date of the proleptic Gregorian calendar.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at a year's end. For 1970-01-01 this gives year 1969, era 4, year of era 369, day
    // of year 306 and day of era 135080; 4 * 146097 + 135080 - 719468 is 0.
    y -= m <= 2;
    // Rounds down for negative years as well, so the year of the era stays within 0 to 399.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil. Day 0 becomes 719468: era 4, day of era 135080, year of era 369,
// day of year 306 and month 10 counted from March, which is January 1. The year then goes up by
// one, to 1970, since January and February were counted with the year before.
void CivilFromDays(long long z, int& y, unsigned& m, unsigned& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes the leap days out before dividing by 365, so that the last day of a leap year does not
    // spill into the next year.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// Day 0 of an OLE date, 1899-12-30, which is -25569 in days from 1970.
const long long kOleEpoch = DaysFromCivil(1899, 12, 30);

// Adds one zero at most: 5 becomes "05" when padding is asked for, and longer numbers are never
// cut.
std::string Pad2(unsigned value, bool pad) {
    std::string text = std::to_string(value);
    return pad && text.size() < 2 ? "0" + text : text;
}

// The locale's names of months, week days and the halves of the day.
struct Names {
    std::vector<std::string> shortMonths, months, shortDays, days, halves;
};

Names NamesOf(const std::string& locale) {
    Names names;
    UErrorCode status = U_ZERO_ERROR;
    icu::DateFormatSymbols symbols(icu::Locale(locale.c_str()), status);
    // Without symbols the lists stay empty, and Pick then gives empty names instead of failing.
    if (U_FAILURE(status))
        return names;
    // Copies the names out, because ICU's arrays belong to symbols and go away with it.
    auto take = [](const icu::UnicodeString* list, int32_t count, int32_t from) {
        std::vector<std::string> out;
        for (int32_t i = from; i < count; i++) out.push_back(ToAnsi(list[i]));
        return out;
    };
    int32_t count = 0;
    const icu::UnicodeString* list =
        symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    names.shortMonths = take(list, count, 0);
    list = symbols.getMonths(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    names.months = take(list, count, 0);
    // Week days are numbered from 1 (Sunday).
    list = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::ABBREVIATED);
    names.shortDays = take(list, count, 1);
    list = symbols.getWeekdays(count, icu::DateFormatSymbols::FORMAT, icu::DateFormatSymbols::WIDE);
    names.days = take(list, count, 1);
    list = symbols.getAmPmStrings(count);
    names.halves = take(list, count, 0);
    return names;
}

// An index past the end gives an empty string. This also covers month 0, whose index wraps round
// to a huge number.
std::string Pick(const std::vector<std::string>& list, size_t index) { return index < list.size() ? list[index] : ""; }

// The run length picks the form. For Monday, 5 May 2003, "d" gives 5, "dd" 05, "ddd" the short day
// name and "dddd" the full one; "y" gives 3 and "yy" 03. The day name is worked out from the date,
// so wDayOfWeek need not be filled in.
std::string Field(char letter, size_t run, const SYSTEMTIME& t, const Names& names) {
    const bool two = run >= 2;
    switch (letter) {
    case 'd':
        if (run >= 4)
            return Pick(names.days, DayOfWeek(t.wYear, t.wMonth, t.wDay));
        if (run == 3)
            return Pick(names.shortDays, DayOfWeek(t.wYear, t.wMonth, t.wDay));
        return Pad2(t.wDay, two);
    case 'M':
        if (run >= 4)
            return Pick(names.months, t.wMonth - 1u);
        if (run == 3)
            return Pick(names.shortMonths, t.wMonth - 1u);
        return Pad2(t.wMonth, two);
    case 'y':
        if (run >= 3)  // "yyy" is the whole year too
            return std::to_string(t.wYear);
        return Pad2(t.wYear % 100u, two);
    case 'h':
        // The twelve-hour clock has no 0: hours 0 and 12 both show 12, and 13 shows 1.
        return Pad2(t.wHour % 12 == 0 ? 12u : t.wHour % 12u, two);
    case 'H':
        return Pad2(t.wHour, two);
    case 'm':
        return Pad2(t.wMinute, two);
    case 's':
        return Pad2(t.wSecond, two);
    case 't': {
        const std::string half = Pick(names.halves, t.wHour < 12 ? 0 : 1);
        return run >= 2 ? half : half.substr(0, 1);
    }
    default:
        return std::string(run, letter);
    }
}

// Answers the locale's own pattern as a picture. If ICU gives no format, or one whose pattern
// cannot be read, a fixed US picture is used, so callers get a usable picture either way.
std::string LocalePicture(const std::string& locale, bool date, icu::DateFormat::EStyle style = icu::DateFormat::kShort) {
    const icu::Locale where(locale.c_str());
    std::unique_ptr<icu::DateFormat> format(date ? icu::DateFormat::createDateInstance(style, where)
                                                 : icu::DateFormat::createTimeInstance(style, where));
    // ICU's own class test: dynamic_cast would refer to the library's type
    // data, which keeps it from being mapped on first use.
    if (!format || format->getDynamicClassID() != icu::SimpleDateFormat::getStaticClassID())
        return date ? "M/d/yyyy" : "h:mm tt";
    // The class test above makes this cast valid; format still owns the object.
    auto* simple = static_cast<icu::SimpleDateFormat*>(format.get());
    // Not the inline empty constructor, which refers to the class's table.
    icu::UnicodeString pattern(0, 0, 0);
    simple->toPattern(pattern);
    return PictureFromPattern(ToUtf8(pattern));
}

// The Win32 convention for results: the count includes the terminator, a size of 0 asks for the
// needed size, and too small a buffer gives 0 and is left untouched. "5/5/03" needs 7.
int Written(const std::string& text, LPSTR out, int size) {
    const int needed = static_cast<int>(text.size()) + 1;
    if (size == 0)
        return needed;
    if (out == nullptr || size < needed)
        return 0;
    std::memcpy(out, text.c_str(), static_cast<size_t>(needed));
    return needed;
}

template <typename Proc>
BOOL EnumPicture(Proc proc, const std::string& picture) {
    if (proc == nullptr)
        return FALSE;
    // The callback takes a writable string, so it gets a copy, which is gone once the call
    // returns. Its answer is not looked at, since there is one picture and nothing further to
    // stop.
    std::vector<char> buffer(picture.begin(), picture.end());
    buffer.push_back('\0');
    proc(buffer.data());
    return TRUE;
}

}  // namespace

// The month must be from 1 to 12, as it indexes the table. Century years are leap just when
// divisible by 400: 2000 has 29 days in February, 1900 has 28.
unsigned DaysInMonth(int year, unsigned month) {
    static const unsigned days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

// The month is tested before the day, because DaysInMonth must not be called with a month outside
// 1 to 12. wDayOfWeek is not checked.
bool ValidDate(const SYSTEMTIME& t) {
    return t.wMonth >= 1 && t.wMonth <= 12 && t.wDay >= 1 && t.wDay <= DaysInMonth(t.wYear, t.wMonth);
}

bool ValidTime(const SYSTEMTIME& t) { return t.wHour < 24 && t.wMinute < 60 && t.wSecond < 60 && t.wMilliseconds < 1000; }

WORD DayOfWeek(int year, unsigned month, unsigned day) {
    const long long days = DaysFromCivil(year, month, day);  // 1970-01-01 was a Thursday
    // The remainder is negative before 1970, so 7 is added first; the 4 stands for Thursday,
    // counted from Sunday as 0. The day before 1970, -1, gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    return static_cast<WORD>(((days % 7) + 7 + 4) % 7);
}

SYSTEMTIME LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.wMonth = static_cast<WORD>(local.tm_mon + 1);
    t.wDay = static_cast<WORD>(local.tm_mday);
    t.wDayOfWeek = static_cast<WORD>(local.tm_wday);
    t.wHour = static_cast<WORD>(local.tm_hour);
    t.wMinute = static_cast<WORD>(local.tm_min);
    // The C library may report a leap second as 60, which ValidTime would refuse. The milliseconds
    // stay 0.
    t.wSecond = static_cast<WORD>(std::min(local.tm_sec, 59));
    return t;
}

SYSTEMTIME AddDays(const SYSTEMTIME& time, int days) {
    int year;
    unsigned month, day;
    // Going through the day count handles month ends, leap days and negative steps alike: 31
    // January plus 1 is 1 February. The time of day is carried over unchanged, and the date must
    // be valid to begin with.
    CivilFromDays(DaysFromCivil(time.wYear, time.wMonth, time.wDay) + days, year, month, day);
    SYSTEMTIME out = time;
    out.wYear = static_cast<WORD>(year);
    out.wMonth = static_cast<WORD>(month);
    out.wDay = static_cast<WORD>(day);
    out.wDayOfWeek = DayOfWeek(year, month, day);
    return out;
}

int FirstDayOfWeek(const std::string& locale) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(icu::Locale(locale.c_str()), status));
    // Sunday, 0, is the answer when ICU has no calendar to offer.
    if (U_FAILURE(status) || !calendar)
        return 0;
    return static_cast<int>(calendar->getFirstDayOfWeek(status)) - 1;  // ICU counts from 1, Sunday
}

std::string UserLocaleName() {
    std::string name;
    // In the order of precedence POSIX gives them; a variable that is set but empty counts as not
    // set.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value != nullptr && *value != '\0') {
            name = value;
            break;
        }
    }
    // Drops the encoding and the modifier: "de_DE.UTF-8" becomes "de_DE". A name without either is
    // kept whole.
    name = name.substr(0, name.find_first_of(".@"));
    if (name.empty() || name == "C" || name == "POSIX")
        return "en_US";
    return name;
}

std::string PictureFromPattern(const std::string& pattern) {
    std::string picture;
    for (size_t i = 0; i < pattern.size();) {
        const char c = pattern[i];
        if (c == '\'') {  // quoted text is kept as it is quoted
            size_t j = i + 1;
            // Looks for the closing quote, stepping over doubled quotes two at a time, since they
            // stand for an apostrophe inside the text. Without a closing quote the rest of the
            // pattern is taken as quoted.
            while (j < pattern.size() && !(pattern[j] == '\'' && (j + 1 >= pattern.size() || pattern[j + 1] != '\'')))
                j += pattern[j] == '\'' ? 2 : 1;
            picture.append(pattern, i, std::min(j + 1, pattern.size()) - i);
            i = j + 1;
            continue;
        }
        // CLDR's narrow and plain no-break spaces: a space in a picture.
        if (pattern.compare(i, 3, "\xE2\x80\xAF") == 0 || pattern.compare(i, 2, "\xC2\xA0") == 0) {
            picture += ' ';
            i += pattern[i] == '\xE2' ? 3 : 2;
            continue;
        }
        // Takes a run of the same letter as one field, because its length chooses the form. With
        // the spaces handled above, a pattern of h:mm, a narrow no-break space and a becomes "h:mm
        // tt".
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == c)
            run++;
        switch (c) {
        case 'y':
        case 'u':
            // Only a run of exactly two means a two-digit year; a single "y" in ICU is the full
            // year, unlike in a picture.
            picture += run == 2 ? "yy" : "yyyy";
            break;
        case 'M':
        case 'L':
            // Longer runs are cut to the longest form a picture has, so "MMMMM" becomes "MMMM".
            picture += std::string(std::min<size_t>(run, 4), 'M');
            break;
        case 'd':
            picture += std::string(std::min<size_t>(run, 2), 'd');
            break;
        case 'E':
        case 'c':
            picture += run >= 4 ? "dddd" : "ddd";
            break;
        case 'h':
        case 'K':
            picture += std::string(std::min<size_t>(run, 2), 'h');
            break;
        case 'H':
        case 'k':
            picture += std::string(std::min<size_t>(run, 2), 'H');
            break;
        case 'm':
        case 's':
            picture += std::string(std::min<size_t>(run, 2), c);
            break;
        case 'a':
        case 'b':
        case 'B':
            picture += "tt";
            break;
        default:
            // Separators and other characters pass through as they are. The bytes of a multi-byte
            // character are copied one after the other and stay together.
            picture.append(pattern, i, run);
            break;
        }
        i += run;
    }
    // Converted at the end, because the no-break spaces above are recognised by their UTF-8 bytes.
    return platform::Utf8ToAnsi(picture);
}

std::string ShortDatePicture(const std::string& locale) { return LocalePicture(locale, true); }
std::string ShortTimePicture(const std::string& locale) { return LocalePicture(locale, false); }
std::string CenturyDatePicture(const std::string& locale) {
    std::string picture = ShortDatePicture(locale);
    const size_t year = picture.find('y');
    // A year of three or more letters is already the full one. Otherwise the run is widened, so
    // "M/d/yy" becomes "M/d/yyyy". When the year ends the picture the search finds nothing, and
    // the huge count that results is cut at the end of the string.
    if (year != std::string::npos && picture.find("yyy") == std::string::npos)
        picture.replace(year, picture.find_first_not_of('y', year) - year, "yyyy");
    return picture;
}

std::string TimePicture(const std::string& locale) { return LocalePicture(locale, false, icu::DateFormat::kMedium); }

std::vector<PicturePiece> SplitPicture(const std::string& picture) {
    std::vector<PicturePiece> pieces;
    // Joins neighbouring literal text into one piece, whether quoted or plain. A letter of 0 marks
    // a piece as literal.
    auto literal = [&](const std::string& text) {
        if (pieces.empty() || pieces.back().letter != 0)
            pieces.push_back(PicturePiece{});
        pieces.back().text += text;
    };
    for (size_t i = 0; i < picture.size();) {
        const char c = picture[i];
        if (c == '\'') {
            std::string text;
            size_t j = i + 1;
            while (j < picture.size()) {
                if (picture[j] == '\'') {
                    // A doubled quote inside quoted text is an apostrophe: 'o''clock' gives
                    // o'clock.
                    if (j + 1 < picture.size() && picture[j + 1] == '\'') {
                        text += '\'';
                        j += 2;
                        continue;
                    }
                    j++;
                    break;
                }
                text += picture[j++];
            }
            literal(text);
            i = j;
            continue;
        }
        size_t run = 1;
        while (i + run < picture.size() && picture[i + run] == c)
            run++;
        // strchr also finds the terminator, so a zero character has to be ruled out separately.
        // "h:mm tt" splits into h, a colon, mm, a space and tt; the letter pieces keep their own
        // text too.
        if (std::strchr("dMyhHmst", c) != nullptr && c != '\0')
            pieces.push_back(PicturePiece{c, run, picture.substr(i, run)});
        else
            literal(picture.substr(i, run));
        i += run;
    }
    return pieces;
}

std::string FormatPicture(const std::string& picture, const SYSTEMTIME& time, unsigned parts, const std::string& locale) {
    const Names names = NamesOf(locale);
    std::string out;
    for (const PicturePiece& piece : SplitPicture(picture)) {
        const bool datePart = piece.letter == 'd' || piece.letter == 'M' || piece.letter == 'y';
        const bool timePart = piece.letter != 0 && !datePart;
        // Letters of a part that was not asked for are copied as they stand, so with date parts
        // alone "d h" on the 5th gives "5 h". The values are not checked here; the exported
        // callers do that first.
        if ((datePart && (parts & kDateParts)) || (timePart && (parts & kTimeParts)))
            out += Field(piece.letter, piece.run, time, names);
        else
            out += piece.text;
    }
    return out;
}

}  // namespace controls
}  // namespace win32
}  // namespace platform

using platform::win32::controls::UserLocaleName;

BOOL EnumDateFormatsA(DATEFMT_ENUMPROCA proc, LCID, DWORD flags) {
    // Short dates are the one kind offered; other flags fail without calling the callback.
    if (flags != DATE_SHORTDATE)
        return FALSE;
    return platform::win32::controls::EnumPicture(proc, platform::win32::controls::ShortDatePicture(UserLocaleName()));
}

BOOL EnumTimeFormatsA(TIMEFMT_ENUMPROCA proc, LCID, DWORD) {
    return platform::win32::controls::EnumPicture(proc, platform::win32::controls::ShortTimePicture(UserLocaleName()));
}

int GetDateFormatA(LCID, DWORD, const SYSTEMTIME* time, LPCSTR picture, LPSTR out, int size) {
    using namespace platform::win32::controls;
    const SYSTEMTIME t = time != nullptr ? *time : LocalNow();
    // Checks the date fields alone, since time letters are not filled in here. The system clock
    // stands in for a null time before the check.
    if (!ValidDate(t) || size < 0)
        return 0;
    const std::string locale = UserLocaleName();
    return Written(FormatPicture(picture != nullptr ? picture : ShortDatePicture(locale), t, kDateParts, locale), out, size);
}

int GetTimeFormatA(LCID, DWORD, const SYSTEMTIME* time, LPCSTR picture, LPSTR out, int size) {
    using namespace platform::win32::controls;
    const SYSTEMTIME t = time != nullptr ? *time : LocalNow();
    // The counterpart of the date check: the time fields must be in range, while the date fields
    // may hold anything.
    if (!ValidTime(t) || size < 0)
        return 0;
    const std::string locale = UserLocaleName();
    return Written(FormatPicture(picture != nullptr ? picture : ShortTimePicture(locale), t, kTimeParts, locale), out, size);
}

INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date) {
    using namespace platform::win32::controls;
    if (time == nullptr || date == nullptr || time->wYear < 100 || time->wYear > 9999 || !ValidDate(*time) ||
        time->wHour > 23 || time->wMinute > 59 || time->wSecond > 59)
        return FALSE;
    const long long days = DaysFromCivil(time->wYear, time->wMonth, time->wDay) - kOleEpoch;
    // The part of the day to the second; milliseconds are left out. 06:00 gives 0.25, so
    // 1900-01-01 06:00 becomes 2.25, and 1899-12-29 18:00, on day -1, becomes -1.75.
    const double fraction = (time->wHour * 3600.0 + time->wMinute * 60.0 + time->wSecond) / 86400.0;
    // Before the epoch the fraction still counts forwards from midnight.
    *date = days >= 0 ? static_cast<double>(days) + fraction : static_cast<double>(days) - fraction;
    return TRUE;
}

INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time) {
    using namespace platform::win32::controls;
    // Written as a negated range so that a NaN, which fails both comparisons, is refused too.
    if (time == nullptr || !(date > -657435.0 && date < 2958466.0))
        return FALSE;
    // Cutting towards zero gives the day on both sides of the epoch, as the fraction is a distance
    // from the whole number: -1.75 is day -1 at 0.75, or 18:00. The time is rounded to the nearest
    // second.
    long long days = static_cast<long long>(std::trunc(date));
    long long seconds = std::llround(std::fabs(date - static_cast<double>(days)) * 86400.0);
    if (seconds >= 86400) {  // rounded up to the next midnight
        seconds -= 86400;
        days += 1;
    }
    int year;
    unsigned month, day;
    CivilFromDays(days + kOleEpoch, year, month, day);
    // Needed after the range test as well, since a time just before midnight on 9999-12-31 can
    // round up into the year 10000. The output is not written until this has passed.
    if (year < 100 || year > 9999)
        return FALSE;
    *time = SYSTEMTIME{};
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(day);
    time->wDayOfWeek = DayOfWeek(year, month, day);
    time->wHour = static_cast<WORD>(seconds / 3600);
    time->wMinute = static_cast<WORD>(seconds / 60 % 60);
    time->wSecond = static_cast<WORD>(seconds % 60);
    return TRUE;
}
