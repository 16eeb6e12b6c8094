#include "platform/base/CodePage.h"
#include "platform/base/SystemPath.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace {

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

TEST(CodePageTest, AnsiToUtf8AndBack) {
    for (const Case& c : kCases) {
        EXPECT_EQ(platform::AnsiToUtf8(c.ansi, c.codePage), c.utf8) << c.codePage << " " << c.ansi;
        EXPECT_EQ(platform::Utf8ToAnsi(c.utf8, c.codePage), c.ansi) << c.codePage << " " << c.ansi;
    }
}

TEST(CodePageTest, UnmappableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(platform::Utf8ToAnsi("\xE4\xB8\xAD x \xF0\x9F\x98\x80", 1252), "? x ?");
    EXPECT_EQ(platform::Utf16ToAnsi(u"\u4E2D\U0001F600!", 1252), "??" "!");
    EXPECT_EQ(platform::Utf8ToAnsi("bad \xFF byte", 65001), "bad ? byte");
}

TEST(CodePageTest, Utf16RoundTrip) {
    EXPECT_EQ(platform::AnsiToUtf16("\x80uro", 1252), u"\u20ACuro");
    EXPECT_EQ(platform::Utf16ToAnsi(u"\u20ACuro", 1252), "\x80uro");
    EXPECT_EQ(platform::AnsiToUtf16("", 1252), u"");
}

TEST(CodePageTest, ProcessCodePageDefaultsTo1252AndCanBeSet) {
    EXPECT_EQ(platform::AnsiCodePage(), 1252u);  // the test profile has no Codepage
    EXPECT_EQ(platform::AnsiToUtf8("\xE9"), "\xC3\xA9");
    platform::SetAnsiCodePage(65001);
    EXPECT_EQ(platform::AnsiToUtf8("\xC3\xA9"), "\xC3\xA9");
    platform::SetAnsiCodePage(0);
    EXPECT_EQ(platform::AnsiCodePage(), 1252u);
}

TEST(CodePageTest, ValidCodePages) {
    EXPECT_TRUE(platform::IsValidCodePage(1252));
    EXPECT_TRUE(platform::IsValidCodePage(65001));
    EXPECT_FALSE(platform::IsValidCodePage(0));
    EXPECT_FALSE(platform::IsValidCodePage(12345));
}

}  // namespace

// The code page is read once per process, so this runs the test program again
// with a configuration folder whose application profile names a code page.
TEST(CodePageFromProfileTest, ReadFromApplicationProfile) {
    if (const char* expected = std::getenv("LINTARO_EXPECT_CODEPAGE")) {
        EXPECT_EQ(platform::AnsiCodePage(), static_cast<unsigned>(std::atoi(expected)));
        return;
    }
    struct Row {
        const char* ini;
        unsigned expected;
    } rows[] = {
        {"[Settings]\r\nCodepage=1250\r\n", 1250},
        {"[settings]\ncodepage = 65001\n", 65001},
        {"[Settings]\r\nCodepage=0\r\n", 1252},
        {"[Settings]\r\nCodepage=99999\r\n", 1252},  // no such code page
        {"", 1252},
    };
    for (const Row& row : rows) {
        std::string home = ::testing::TempDir() + "/lintaro-cp-" + std::to_string(getpid());
        std::string config = home + "/Velmora";
        ASSERT_EQ(system(("rm -rf '" + home + "' && mkdir -p '" + config + "'").c_str()), 0);
        FILE* f = fopen((config + "/Orvanex.ini").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs(row.ini, f);
        fclose(f);
        std::string command = "XDG_CONFIG_HOME='" + home + "' LINTARO_EXPECT_CODEPAGE=" +
                              std::to_string(row.expected) +
                              " /proc/self/exe --gtest_filter=CodePageFromProfileTest.* >/dev/null 2>&1";
        // system() runs a shell, whose /proc/self is the shell: name the program directly.
        command.replace(command.find("/proc/self/exe"), 14, program_invocation_name);
        EXPECT_EQ(system(command.c_str()), 0) << row.ini;
        system(("rm -rf '" + home + "'").c_str());
    }
}

TEST(SystemPathTest, AnsiPathsBecomeUtf8WithSlashes) {
    platform::SetAnsiCodePage(1252);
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
        std::string back = row.ansi;
        for (char& c : back)
            if (c == '\\') c = '/';
        EXPECT_EQ(platform::FromSystemPath(row.system), back) << row.system;
    }
    // A name the code page cannot hold comes back with "?".
    EXPECT_EQ(platform::FromSystemPath("/tmp/\xE4\xB8\xAD.txt"), "/tmp/?.txt");
}
