/*
 * Checks the conversions between code page bytes, UTF-8 and UTF-16, in their replacing and
 * refusing forms, and the path functions that rest on them. Most cases pass the page number with
 * the call, so the machine's locale has no say in them. The cases about the locale, legacy texts
 * and paths set the current page through ScopedCodePage, whose innermost object decides.
 */
#include "platform/base/CodePage.h"
#include "platform/base/SystemPath.h"

#include <gtest/gtest.h>

#include "testsupport/ScopedCodePage.h"
#include "testsupport/TestSupport.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

// One text in both encodings. The strings carry their length, so the row with a NUL inside is
// compared over all three bytes.
struct Case {
    unsigned codePage;
    std::string ansi;
    std::string utf8;
};

// Expected UTF-8 forms come from the code pages' published tables.
const Case kCases[] = {
    {1252, "plain", "plain"},
    {1252, "caf\xE9", "caf\xC3\xA9"},
    {1252, "\x80 \x85 \x9F", "\xE2\x82\xAC \xE2\x80\xA6 \xC5\xB8"},
    {1252, "\x81", "\xC2\x81"},  // undefined in 1252: Windows maps it to the C1 control
    {1250, "\x8A", "\xC5\xA0"},  // S caron
    {1251, "\xC0\xE1", "\xD0\x90\xD0\xB1"},
    {65001, "\xE2\x82\xAC", "\xE2\x82\xAC"},
    {1252, std::string("a\0b", 3), std::string("a\0b", 3)},
};

// Each row is checked in both directions, so it has to be reversible; texts that lose something
// belong in the next test.
TEST(CodePageTest, AnsiToUtf8AndBack) {
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::AnsiToUtf8(c.ansi, c.codePage), c.utf8) << c.codePage << " " << c.ansi;
        EXPECT_EQ(platform::Utf8ToAnsi(c.utf8, c.codePage), c.ansi) << c.codePage << " " << c.ansi;
    }
}

// One question mark stands for one character, not for one byte or UTF-16 unit: the three UTF-8
// bytes E4 B8 AD give a single "?", and so does the surrogate pair of U+1F600.
TEST(CodePageTest, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(platform::Utf8ToAnsi("\xE4\xB8\xAD x \xF0\x9F\x98\x80", 1252), "? x ?");
    EXPECT_EQ(platform::Utf16ToAnsi(u"\u4E2D\U0001F600!", 1252), "??" "!");
    // Page 65001 can hold every character, so here only the malformed byte FF is replaced.
    EXPECT_EQ(platform::Utf8ToAnsi("bad \xFF byte", 65001), "bad ? byte");
}

TEST(CodePageTest, Utf16RoundTrip) {
    EXPECT_EQ(platform::AnsiToUtf16("\x80uro", 1252), u"\u20ACuro");
    EXPECT_EQ(platform::Utf16ToAnsi(u"\u20ACuro", 1252), "\x80uro");
    EXPECT_EQ(platform::AnsiToUtf16("", 1252), u"");
}

TEST(CodePageTest, TheLocaleDecidesUnlessSet) {
    // The first of LC_ALL, LC_CTYPE and LANG that is set and not empty.
    struct Case {
        const char* all;
        const char* ctype;
        const char* lang;
        unsigned codePage;
    } cases[] = {
        {"C.UTF-8", nullptr, nullptr, 65001},
        {nullptr, "en_US.utf8", nullptr, 65001},
        {nullptr, nullptr, "de_DE.UTF-8", 65001},
        {"", "", "ru_RU.utf-8", 65001},
        {"C", nullptr, "C.UTF-8", 1252},
        {nullptr, "POSIX", "C.UTF-8", 1252},
        {nullptr, nullptr, "de_DE.ISO-8859-1", 1252},
        {nullptr, nullptr, nullptr, 1252},
    };
    // With page 0 nothing counts as set, and AnsiCodePage has to answer what the locale gives.
    // Each row's own scope of 1250 must bring this state back at its end, or the next row would
    // see 1250.
    testsupport::ScopedCodePage none(0);
    for (const Case& c : cases) {
        // Holds the three variables' guards until the row is done; they cannot be plain locals of
        // the inner loop, which would end them before the checks.
        std::vector<std::unique_ptr<testsupport::ScopedEnv>> env;
        for (auto [name, value] : {std::pair{"LC_ALL", c.all}, {"LC_CTYPE", c.ctype}, {"LANG", c.lang}}) {
            // A null in the table means unset, which is a different case from empty. ScopedEnv is
            // given a string, so such a variable is first set empty and then unset by hand.
            env.push_back(std::make_unique<testsupport::ScopedEnv>(name, value ? value : ""));
            if (!value) unsetenv(name);
        }
        EXPECT_EQ(platform::LocaleCodePage(), c.codePage) << (c.all ? c.all : "-") << " " << (c.lang ? c.lang : "-");
        EXPECT_EQ(platform::AnsiCodePage(), c.codePage);
        // What the program sets wins over the locale.
        testsupport::ScopedCodePage set(1250);
        EXPECT_EQ(platform::AnsiCodePage(), 1250u);
    }
}

TEST(CodePageTest, ExactConversionsRefuseWhatWouldBeLost) {
    struct Case {
        const char* what;
        bool toAnsi;  // else to UTF-8
        unsigned codePage;
        std::string in;
        // When false the call must refuse, and `out` is then not compared: the rows say nothing of
        // what a refused conversion leaves in it.
        bool ok;
        std::string out;
    } cases[] = {
        {"Latin-1 into 1252", true, 1252, "caf\xC3\xA9 \xE2\x80\x93", true, "caf\xE9 \x96"},
        {"Cyrillic into 1252", true, 1252, "\xD0\x9A", false, ""},
        {"Cyrillic into 1251", true, 1251, "\xD0\x9A", true, "\xCA"},
        {"Japanese into 65001", true, 65001, "\xE6\x97\xA5", true, "\xE6\x97\xA5"},
        {"not UTF-8", true, 1252, "\xE9", false, ""},
        {"1252 into UTF-8", false, 1252, "\x80", true, "\xE2\x82\xAC"},
        {"undefined 1252 byte", false, 1252, "\x81", true, "\xC2\x81"},
        {"not UTF-8 under 65001", false, 65001, "caf\xE9", false, ""},
    };
    for (const Case& c : cases) {
        std::string out;
        const bool ok = c.toAnsi ? platform::TryUtf8ToAnsi(c.in, out, c.codePage)
                                 : platform::TryAnsiToUtf8(c.in, out, c.codePage);
        EXPECT_EQ(ok, c.ok) << c.what;
        if (c.ok) EXPECT_EQ(out, c.out) << c.what;
    }
    std::string out;
    // Same rule for UTF-16 input: U+0416 is Cyrillic and has no byte in 1252, while U+20AC is the
    // byte 80.
    EXPECT_FALSE(platform::TryUtf16ToAnsi(u"\u0416", out, 1252));
    EXPECT_TRUE(platform::TryUtf16ToAnsi(u"\u20AC", out, 1252));
    EXPECT_EQ(out, "\x80");
}

TEST(CodePageTest, WindowsFileTextsUnderUtf8) {
    testsupport::ScopedCodePage utf8(65001);
    // E9 followed by "\x20" is not valid UTF-8, so the text is read as 1252 and converted: E9
    // becomes C3 A9 and 96 becomes E2 80 93. The next text is valid UTF-8 already and must not be
    // converted a second time.
    EXPECT_EQ(platform::FromLegacyText("caf\xE9 \x96"), "caf\xC3\xA9 \xE2\x80\x93");
    EXPECT_EQ(platform::FromLegacyText("caf\xC3\xA9"), "caf\xC3\xA9");
    EXPECT_EQ(platform::FromLegacyText("plain"), "plain");
    // Laid over the UTF-8 scope above. Under 1252 both texts come back byte for byte, even the one
    // that would also read as UTF-8.
    testsupport::ScopedCodePage windows(1252);
    EXPECT_EQ(platform::FromLegacyText("caf\xE9"), "caf\xE9");
    EXPECT_EQ(platform::FromLegacyText("caf\xC3\xA9"), "caf\xC3\xA9");
}

TEST(CodePageTest, MessagesNameTextsTheCodePageCannotHold) {
    EXPECT_EQ(platform::Utf8ForMessage("caf\xC3\xA9 \xD0\x9A \xF0\x9F\x98\x80 \xFF", 1252),
              "caf\xE9 \\u041A \\U0001F600 \\xFF");
    EXPECT_EQ(platform::NotInCodePage("the argument", "\xD0\x9A", 1252),
              "the argument \"\\u041A\" has characters that code page 1252 cannot hold");
    // The quoted text is cut to 80 characters plus "...", so a long argument cannot swamp the
    // message.
    const std::string longText(100, 'x');
    EXPECT_EQ(platform::NotInCodePage("the text", longText, 1252),
              "the text \"" + std::string(80, 'x') + "...\" has characters that code page 1252 cannot hold");
}

TEST(CodePageTest, CharsetNamesForPages) {
    EXPECT_EQ(platform::CharsetName(65001), "utf-8");
    EXPECT_EQ(platform::CharsetName(1252), "windows-1252");
    EXPECT_EQ(platform::CharsetName(1251), "windows-1251");
    EXPECT_EQ(platform::CharsetName(932), "shift_jis");
    // A page without a charset name gives an empty string, which callers have to expect.
    EXPECT_EQ(platform::CharsetName(437), "");
}

TEST(CodePageTest, ValidCodePages) {
    EXPECT_TRUE(platform::IsValidCodePage(1252));
    EXPECT_TRUE(platform::IsValidCodePage(65001));
    EXPECT_FALSE(platform::IsValidCodePage(0));
    EXPECT_FALSE(platform::IsValidCodePage(12345));
}

}  // namespace

TEST(SystemPathTest, AnsiPathsBecomeUtf8WithSlashes) {
    // Fixes the page, so that E9 is C3 A9 whatever locale the tests run under.
    testsupport::ScopedCodePage codePage(1252);
    struct Row {
        std::string ansi;
        std::string system;
    } rows[] = {
        {"C:\\a\\b.txt", "C:/a/b.txt"},
        {"/home/x/caf\xE9\\men\xFC.lzp", "/home/x/caf\xC3\xA9/men\xC3\xBC.lzp"},
        {"plain/ascii", "plain/ascii"},
        {"", ""},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(platform::ToSystemPath(row.ansi), row.system) << row.ansi;
        // The way back does not restore backslashes: "C:\a\b.txt" comes back as "C:/a/b.txt", so
        // the expected text gets its slashes turned first.
        std::string back = row.ansi;
        for (char& c : back)
            if (c == '\\') c = '/';
        EXPECT_EQ(platform::FromSystemPath(row.system), back) << row.system;
    }
    // A name the code page cannot hold is an error, never another name.
    std::string ansi;
    EXPECT_FALSE(platform::TryFromSystemPath("/tmp/\xE4\xB8\xAD.txt", ansi));
    EXPECT_THROW(platform::FromSystemPath("/tmp/\xE4\xB8\xAD.txt"), std::runtime_error);
}
