// Dates in the user's locale and OLE dates, compared with Python's datetime
// and with ICU's own formatting (python3-icu, see locale_oracle.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/base/CodePage.h"
#include "platform/win32/controls/Locale.h"

using ctltest::At;
using platform::win32::controls::FormatPicture;
using platform::win32::controls::kDateParts;
using platform::win32::controls::kTimeParts;
using platform::win32::controls::UserLocaleName;

namespace {

// Answers of the oracle, one line per question. Debian's own Python holds
// python3-icu, whatever else is first on the path.
std::vector<std::string> Ask(const std::vector<std::string>& questions) {
    const char* source = std::getenv("LINTARO_SOURCE_DIR");
    EXPECT_NE(source, nullptr);
    // One file per process: ctest runs the cases of this program side by side.
    const std::string input = ::testing::TempDir() + "locale_questions_" + std::to_string(getpid()) + ".txt";
    {
        std::ofstream out(input);
        for (const std::string& q : questions) out << q << "\n";
    }
    const std::string command = std::string("/usr/bin/python3 ") + source +
                                "/platform/win32/controls/tests/locale_oracle.py < " + input;
    std::vector<std::string> answers;
    FILE* pipe = popen(command.c_str(), "r");
    EXPECT_NE(pipe, nullptr);
    if (pipe == nullptr) return answers;
    char line[512];
    while (fgets(line, sizeof line, pipe) != nullptr) {
        std::string text = line;
        while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
        answers.push_back(platform::Utf8ToAnsi(text));  // the functions answer in the ANSI code page
    }
    EXPECT_EQ(pclose(pipe), 0) << command;
    EXPECT_EQ(answers.size(), questions.size());
    answers.resize(questions.size());
    return answers;
}

std::string Text(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u %02u:%02u:%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                  t.wSecond);
    return text;
}

std::string Iso(const SYSTEMTIME& t) {
    std::string text = Text(t);
    text[10] = 'T';
    return text;
}

// The environment's locale for one test, put back after it.
class LocaleTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value != nullptr ? value : "", value != nullptr});
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const Saved& s : saved_) {
            if (s.set) setenv(s.name.c_str(), s.value.c_str(), 1);
            else unsetenv(s.name.c_str());
        }
    }
    struct Saved {
        std::string name, value;
        bool set;
    };
    std::vector<Saved> saved_;
};

std::string Date(const SYSTEMTIME& t, const char* picture) {
    char out[128] = {};
    EXPECT_GT(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, picture, out, sizeof out), 0) << (picture ? picture : "(short)");
    return out;
}

std::string Time(const SYSTEMTIME& t, const char* picture) {
    char out[128] = {};
    EXPECT_GT(GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &t, picture, out, sizeof out), 0) << (picture ? picture : "(short)");
    return out;
}

TEST_F(LocaleTest, OleDatesAgreeWithPythonsDatetime) {
    const double values[] = {0,         1,        -1,       -1.25,       -0.25,     0.5,      2.75,
                             59,        60,       61,       36526,       45351.573, 45351.99, -657434,
                             -657434.5, -657434.99998, 2958465,  2958465.99998, 109573.3333, -36522.75, 1.0 / 86400};
    std::vector<std::string> questions;
    for (double v : values) questions.push_back("ole " + std::to_string(v));
    const std::vector<std::string> answers = Ask(questions);
    for (size_t i = 0; i < std::size(values); i++) {
        SYSTEMTIME t{};
        ASSERT_TRUE(VariantTimeToSystemTime(std::stod(questions[i].substr(4)), &t)) << values[i];
        EXPECT_EQ(Text(t), answers[i]) << "OLE date " << values[i];
        // And back, to the second.
        DATE back = 0;
        ASSERT_TRUE(SystemTimeToVariantTime(&t, &back));
        SYSTEMTIME again{};
        ASSERT_TRUE(VariantTimeToSystemTime(back, &again));
        EXPECT_EQ(Text(again), answers[i]) << "OLE date " << values[i];
    }
    // Day numbers of dates around the epoch, leap days and the ends of the range.
    const char* dates[] = {"1899-12-30", "1899-12-29", "1900-02-28", "1900-03-01", "1600-02-29",
                           "2000-02-29", "2024-02-29", "0100-01-01", "9999-12-31", "1970-01-01"};
    questions.clear();
    for (const char* d : dates) questions.push_back(std::string("days ") + d);
    const std::vector<std::string> days = Ask(questions);
    for (size_t i = 0; i < std::size(dates); i++) {
        const std::string d = dates[i];
        const SYSTEMTIME t = At(std::stoi(d.substr(0, 4)), std::stoi(d.substr(5, 2)), std::stoi(d.substr(8, 2)));
        DATE value = 0.5;
        ASSERT_TRUE(SystemTimeToVariantTime(&t, &value)) << d;
        EXPECT_EQ(value, std::stod(days[i])) << d;
    }
    // Out of the calendar or the range: refused.
    SYSTEMTIME t{};
    for (double v : {-657435.0, -657435.5, 2958466.0, 1e12, -1e12, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_FALSE(VariantTimeToSystemTime(v, &t)) << v;
    DATE value = 0;
    for (const SYSTEMTIME& bad : {At(2023, 2, 29), At(2024, 13, 1), At(2024, 4, 31), At(99, 12, 31), At(2024, 1, 1, 24)})
        EXPECT_FALSE(SystemTimeToVariantTime(&bad, &value)) << Text(bad);
    // The day of the week comes with the date.
    ASSERT_TRUE(VariantTimeToSystemTime(45351.5, &t));
    EXPECT_EQ(t.wDayOfWeek, 4);  // 2024-02-29, a Thursday
}

TEST_F(LocaleTest, TheLocaleShortPicturesFormatAsIcuDoes) {
    const SYSTEMTIME times[] = {At(2024, 2, 29, 13, 45, 30), At(1999, 12, 31, 0, 5, 9), At(2007, 7, 4, 9, 0, 0),
                                At(1601, 1, 1, 23, 59, 59), At(9999, 12, 31, 12, 0, 0)};
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        setenv("LC_ALL", (std::string(locale) + ".UTF-8").c_str(), 1);
        EXPECT_EQ(UserLocaleName(), locale);
        std::vector<std::string> questions;
        for (const SYSTEMTIME& t : times) questions.push_back(std::string("short ") + locale + " " + Iso(t));
        const std::vector<std::string> answers = Ask(questions);
        for (size_t i = 0; i < std::size(times); i++) {
            EXPECT_EQ(Date(times[i], nullptr) + "|" + Time(times[i], nullptr), answers[i]) << locale << " " << Iso(times[i]);
        }
        // The enumerated picture is the one used.
        static std::string enumerated;
        enumerated.clear();
        ASSERT_TRUE(EnumDateFormatsA([](LPSTR picture) -> BOOL { enumerated = picture; return TRUE; }, LOCALE_USER_DEFAULT,
                                     DATE_SHORTDATE));
        EXPECT_EQ(Date(times[0], enumerated.c_str()), Date(times[0], nullptr)) << locale;
        ASSERT_TRUE(EnumTimeFormatsA([](LPSTR picture) -> BOOL { enumerated = picture; return TRUE; }, LOCALE_USER_DEFAULT, 0));
        EXPECT_EQ(Time(times[0], enumerated.c_str()), Time(times[0], nullptr)) << locale;
    }
}

TEST_F(LocaleTest, PicturesFormatAsTheirCldrPatterns) {
    // A picture and the CLDR pattern that means the same ('_' stands for a space).
    struct Case {
        const char* picture;
        const char* pattern;
        unsigned parts;
    } cases[] = {
        {"dddd, MMMM d, yyyy", "EEEE,_MMMM_d,_y", kDateParts},
        {"ddd dd MMM yy", "EEE_dd_MMM_yy", kDateParts},
        {"dd/MM/yyy", "dd/MM/y", kDateParts},
        {"M-d-yyyy", "M-d-y", kDateParts},
        {"hh:mm:ss tt", "hh:mm:ss_a", kTimeParts},
        {"h:m:s", "h:m:s", kTimeParts},
        {"HH'h'mm", "HH'h'mm", kTimeParts},
        {"d MMM yy 'at' HH:mm tt", "d_MMM_yy_'at'_HH:mm_a", kDateParts | kTimeParts},
        {"'It''s' H 'o''clock'", "'It''s'_H_'o''clock'", kTimeParts},
    };
    const SYSTEMTIME times[] = {At(2024, 2, 29, 13, 45, 30), At(2007, 7, 4, 0, 7, 5), At(1999, 12, 31, 11, 59, 59)};
    for (const char* locale : {"en_US", "de_DE", "fr_FR"}) {
        std::vector<std::string> questions;
        for (const Case& c : cases)
            for (const SYSTEMTIME& t : times) questions.push_back(std::string("pattern ") + locale + " " + c.pattern + " " + Iso(t));
        const std::vector<std::string> answers = Ask(questions);
        size_t i = 0;
        for (const Case& c : cases)
            for (const SYSTEMTIME& t : times)
                EXPECT_EQ(FormatPicture(c.picture, t, c.parts, locale), answers[i++]) << locale << " " << c.picture << " " << Iso(t);
    }
}

TEST_F(LocaleTest, PictureEdgesAndBuffers) {
    setenv("LANG", "en_US.UTF-8", 1);
    const SYSTEMTIME t = At(2024, 2, 9, 0, 5, 7);
    struct Case {
        const char* picture;
        bool date;
        const char* text;
    } cases[] = {
        {"dd/MM/yyy", true, "09/02/2024"},      // "yyy" is the whole year
        {"y yy yyyyy", true, "24 24 2024"},     // runs past four are the whole year too
        {"d x q Z!", true, "9 x q Z!"},         // unknown letters stand as they are
        {"d h:mm", true, "9 h:mm"},             // time letters in a date picture too
        {"h hh H t", false, "12 12 0 A"},       // midnight on the 12-hour clock
        {"'d''M' d", true, "d'M 9"},            // quoted text, and a quote in it
        {"'open", true, "open"},                // a quote left open runs to the end
    };
    for (const Case& c : cases) EXPECT_EQ(c.date ? Date(t, c.picture) : Time(t, c.picture), c.text) << c.picture;
    // The size needed, a buffer too small, a date that is not one.
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, "dd/MM/yyyy", nullptr, 0), 11);
    char small[5] = "xxxx";
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &t, "dd/MM/yyyy", small, sizeof small), 0);
    const SYSTEMTIME bad = At(2023, 2, 29);
    char out[32];
    EXPECT_EQ(GetDateFormatA(LOCALE_USER_DEFAULT, 0, &bad, "d", out, sizeof out), 0);
    EXPECT_FALSE(EnumDateFormatsA(nullptr, LOCALE_USER_DEFAULT, DATE_SHORTDATE));

    // The locale comes from LC_ALL, then LC_TIME, then LANG; "C" is en_US.
    setenv("LANG", "fr_FR.UTF-8", 1);
    setenv("LC_TIME", "de_DE.UTF-8@euro", 1);
    EXPECT_EQ(UserLocaleName(), "de_DE");
    setenv("LC_ALL", "C", 1);
    EXPECT_EQ(UserLocaleName(), "en_US");
}

}  // namespace
