#pragma once
// Dates and times in the user's locale: the locale's short date and time
// pictures (from the CLDR short patterns of ICU), formatting by pictures, and
// OLE dates (days since 1899-12-30, the time of day as the fraction).
//
// The user's locale is the environment's (LC_ALL, then LC_TIME, then LANG);
// "C", "POSIX" or none is en_US.
#include <string>
#include <vector>

#include "platform/win32/Types.h"

using LCID = DWORD;
using DATE = double;

enum : LCID {
    LOCALE_USER_DEFAULT = 0x0400,
    LOCALE_SYSTEM_DEFAULT = 0x0800,
};

enum : DWORD {
    DATE_SHORTDATE = 0x0001,
};

using DATEFMT_ENUMPROCA = BOOL (*)(LPSTR picture);
using TIMEFMT_ENUMPROCA = BOOL (*)(LPSTR picture);

// Calls `proc` with each picture of the locale (the short ones), until it
// answers FALSE. FALSE for a null procedure.
BOOL EnumDateFormatsA(DATEFMT_ENUMPROCA proc, LCID locale, DWORD flags);
BOOL EnumTimeFormatsA(TIMEFMT_ENUMPROCA proc, LCID locale, DWORD flags);

// The date (or the time) of `time` (now when null) by `picture` (the locale's
// short one when null). Date pictures: d dd ddd dddd M MM MMM MMMM y yy yyy
// yyyy; time pictures: h hh H HH m mm s ss t tt; text in single quotes is
// literal ('' is a quote), so is every other character, unknown letters too.
// Answers the characters written with the closing NUL, or with `size` 0 the
// size needed; 0 when the buffer is too small or the date invalid.
int GetDateFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR out, int size);
int GetTimeFormatA(LCID locale, DWORD flags, const SYSTEMTIME* time, LPCSTR picture, LPSTR out, int size);

// FALSE for a date before 100-01-01, after 9999-12-31 or not in the calendar.
// Milliseconds are left out.
INT SystemTimeToVariantTime(const SYSTEMTIME* time, DATE* date);
// To the nearest second; FALSE outside 100-01-01 .. 9999-12-31 23:59:59.
INT VariantTimeToSystemTime(DATE date, SYSTEMTIME* time);

namespace platform {
namespace win32 {
namespace controls {

// The user's locale as ICU names it ("de_DE").
std::string UserLocaleName();
// The locale's short date and time pictures.
std::string ShortDatePicture(const std::string& locale);
std::string ShortTimePicture(const std::string& locale);
// The short date with the whole year ("M/d/yyyy" where the short one has "yy").
std::string CenturyDatePicture(const std::string& locale);
// The locale's time with seconds (CLDR's medium time).
std::string TimePicture(const std::string& locale);
// A CLDR pattern as a picture ("y" is the whole year, "a" the AM/PM mark).
std::string PictureFromPattern(const std::string& pattern);

// The calendar's arithmetic (proleptic Gregorian).
unsigned DaysInMonth(int year, unsigned month);
bool ValidDate(const SYSTEMTIME& time);
bool ValidTime(const SYSTEMTIME& time);
WORD DayOfWeek(int year, unsigned month, unsigned day);  // 0 is Sunday
SYSTEMTIME AddDays(const SYSTEMTIME& time, int days);     // the time of day kept
SYSTEMTIME LocalNow();
// The locale's first day of the week, 0 for Sunday.
int FirstDayOfWeek(const std::string& locale);

// A picture as pieces: fields (a run of one of the letters d M y h H m s t)
// and literal text, quotes taken off.
struct PicturePiece {
    char letter = 0;  // 0: literal
    size_t run = 0;
    std::string text;  // the literal, or the field's letters
};
std::vector<PicturePiece> SplitPicture(const std::string& picture);

enum PictureParts : unsigned { kDateParts = 1, kTimeParts = 2 };
// `time` by a picture of the parts asked for; the letters of other parts are
// written as they stand.
std::string FormatPicture(const std::string& picture, const SYSTEMTIME& time, unsigned parts,
                          const std::string& locale);

}  // namespace controls
}  // namespace win32
}  // namespace platform
