/*
 * Checks the helpers that read, write and copy whole files, clear the read-only state and turn a
 * time into date parts. Each file test works in its own temporary folder and compares raw bytes on
 * disk with what the helpers return, because text gets "\r\n" on writing and "\n" on reading.
 * Failures are tested as closely as successes: a failed call must return false and leave the
 * caller's string or the old file as it was. State shared by the process, such as the umask and
 * the time zone, is put back before a test ends.
 */
#include "generator/base/Utils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <sys/stat.h>
#include <vector>

#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

namespace {

using testsupport::ReadFile;
using testsupport::TempFolder;
using testsupport::WriteFile;

// For "read", `before` is the file's bytes and `after` the string expected from them; for the
// other direction `before` is the string and `after` the file's bytes.
struct TextModeCase {
    std::string direction, name, before, after;
};

// Two digits make one byte: "0D0A" gives "\r\n". Hex lets line ends and zero bytes stand in a
// line-based fixture. A single digit left at the end is ignored, and a pair that does not start
// with a hex digit makes std::stoi throw.
std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// Each row is direction|name|before|after, with the last two in hex. A missing fixture file gives
// an empty list rather than an error here.
std::vector<TextModeCase> LoadTextModeCases() {
    std::ifstream in(std::string(LINTARO_UTILS_FIXTURES) + "/text_mode.txt");
    std::vector<TextModeCase> cases;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        size_t begin = 0;
        for (size_t bar; (bar = line.find('|', begin)) != std::string::npos; begin = bar + 1)
            fields.push_back(line.substr(begin, bar - begin));
        // The text after the last bar is a field too, even when empty, so a row ending in a bar
        // still has its four fields and expects an empty result.
        fields.push_back(line.substr(begin));
        if (fields.size() == 4)
            cases.push_back({fields[0], fields[1], FromHex(fields[2]), FromHex(fields[3])});
    }
    return cases;
}

TEST(GeneratorUtilsFiles, TextModeAsRecorded) {
    TempFolder folder;
    std::string path = (folder / "t.txt").string();
    std::vector<TextModeCase> cases = LoadTextModeCases();
    // Rows without exactly four fields are dropped by the loader, so the count is what reveals a
    // damaged or missing fixture.
    ASSERT_EQ(cases.size(), 15u);
    for (const TextModeCase& c : cases) {
        if (c.direction == "read") {
            WriteFile(path, c.before);
            // The old content must vanish, which shows that reading replaces the string.
            CString text = "old";
            ASSERT_TRUE(ReadFileToString(path.c_str(), text)) << c.name;
            EXPECT_EQ(text.str(), c.after) << c.name;
        } else {
            ASSERT_TRUE(WriteStringToFile(CString(c.before), path.c_str())) << c.name;
            EXPECT_EQ(ReadFile(path), c.after) << c.name;
        }
    }
}

TEST(GeneratorUtilsFiles, TextRoundTrip) {
    TempFolder folder;
    std::string path = (folder / "page.htm").string();
    // The samples cover an empty file, a last line without a line end, blank lines and a byte
    // above 0x7F.
    const char* texts[] = {"", "one line", "<p>\n  a\n</p>\n", "\n\n", "tab\tand \xE9\n"};
    for (const char* text : texts) {
        ASSERT_TRUE(WriteTextFile(text, path.c_str()));
        CString back;
        ASSERT_TRUE(ReadFileToString(path.c_str(), back));
        EXPECT_EQ(back, text);
    }
    // A "\\" in a path separates as "/" does.
    ASSERT_TRUE(WriteTextFile("x\n", (folder.Path() + "\\win.htm").c_str()));
    EXPECT_EQ(ReadFile(folder / "win.htm"), "x\r\n");
    // ReadTextFile appends; ReadFileToString replaces.
    WriteFile(path, "b\r\n");
    // "a" followed by the file's "b\r\n" must give "ab\n": the line end is converted and the old
    // text stays in front.
    CString text = "a";
    ASSERT_TRUE(ReadTextFile(path.c_str(), text));
    EXPECT_EQ(text, "ab\n");
}

TEST(GeneratorUtilsFiles, FailuresAreReported) {
    TempFolder folder;
    // The parent folder "no" does not exist either, so this path fails for writing as well as for
    // reading.
    std::string missing = (folder / "no" / "such.txt").string();
    CString text = "kept";
    EXPECT_FALSE(ReadTextFile(missing.c_str(), text));
    EXPECT_EQ(text, "kept");
    EXPECT_FALSE(ReadTextFile(folder.Path().c_str(), text));  // a folder
    EXPECT_FALSE(WriteTextFile("x", missing.c_str()));
    EXPECT_FALSE(WriteStringToFile("x", folder.Path().c_str()));
    EXPECT_FALSE(FileExists(missing.c_str()));
    // Existence is all that FileExists tells: a folder counts too.
    EXPECT_TRUE(FileExists(folder.Path().c_str()));
    EXPECT_FALSE(ClearReadOnly(missing.c_str()));
    EXPECT_FALSE(CopyFileOverwrite(missing.c_str(), (folder / "t").c_str()));
    // The failed copy must not leave an empty target behind.
    EXPECT_FALSE(FileExists((folder / "t").c_str()));
}

TEST(GeneratorUtilsFiles, FullDiskIsAFailure) {
    struct stat st;
    if (::stat("/dev/full", &st) != 0)
        GTEST_SKIP() << "no /dev/full";
    // /dev/full can be opened but refuses the data with "no space left", so success may be
    // reported only after the written data has been accepted.
    EXPECT_FALSE(WriteTextFile("text\n", "/dev/full"));
}

TEST(GeneratorUtilsFiles, PermissionsFollowTheUmask) {
    TempFolder folder;
    std::string created = (folder / "new.htm").string();
    std::string replaced = (folder / "old.htm").string();
    WriteFile(replaced, "old");
    ::chmod(replaced.c_str(), 0640);
    // With umask 022 a new file gets 0666 less 022, which is 0644, while the replaced file must
    // keep its 0640. The umask belongs to the whole process, so it is put back before the first
    // assertion that could leave the test.
    mode_t old = ::umask(022);
    bool wroteNew = WriteTextFile("a", created.c_str());
    bool wroteOld = WriteTextFile("b", replaced.c_str());
    ::umask(old);
    ASSERT_TRUE(wroteNew && wroteOld);
    struct stat st;
    ASSERT_EQ(::stat(created.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
    ASSERT_EQ(::stat(replaced.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST(GeneratorUtilsFiles, ClearReadOnly) {
    TempFolder folder;
    std::string path = (folder / "ro.gif").string();
    WriteFile(path, "GIF");
    ::chmod(path.c_str(), 0444);
    struct stat before, after;
    ::stat(path.c_str(), &before);
    EXPECT_TRUE(ClearReadOnly(path.c_str()));
    ::stat(path.c_str(), &after);
    // Only the owner's write bit is added: 0444 becomes 0644.
    EXPECT_EQ(after.st_mode & 0777, 0644u);
    // The modification time must survive to the nanosecond.
    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    EXPECT_TRUE(ClearReadOnly(path.c_str()));  // already writable
}

TEST(GeneratorUtilsFiles, CopyFileOverwrite) {
    TempFolder folder;
    std::string source = (folder / "a.js").string();
    std::string target = (folder / "b.js").string();
    // The zero byte in the middle catches a copy that treats the data as a C string, and the
    // longer old target catches one that leaves its tail of 100000 bytes behind.
    std::string big(200000, 'x');
    big[123456] = '\0';
    WriteFile(source, big);
    WriteFile(target, std::string(300000, 'y'));
    EXPECT_TRUE(CopyFileOverwrite(source.c_str(), target.c_str()));
    EXPECT_EQ(ReadFile(target), big);
    // Onto itself, also by another spelling: refused, nothing lost.
    std::string other = folder.Path() + "/./a.js";
    EXPECT_FALSE(CopyFileOverwrite(source.c_str(), other.c_str()));
    EXPECT_EQ(ReadFile(source), big);
    EXPECT_FALSE(CopyFileOverwrite(folder.Path().c_str(), target.c_str()));  // a folder
    EXPECT_EQ(ReadFile(target), big);
}

// Both replace their target in one step: a failure at any step leaves the old file.
TEST(GeneratorUtilsFiles, FailedWritesLeaveTheOldFile) {
    TempFolder folder;
    const std::string source = (folder / "source.js").string(), target = (folder / "target.js").string();
    const std::string big(150000, 's');
    WriteFile(source, big);
    // `result` is what the target must hold once `run` has succeeded.
    struct Operation {
        const char* name;
        std::function<bool()> run;
        std::string result;
    };
    const Operation operations[] = {
        {"WriteStringToFile", [&] { return WriteStringToFile("a\nb", target.c_str()); }, "a\r\nb"},
        {"CopyFileOverwrite", [&] { return CopyFileOverwrite(source.c_str(), target.c_str()); }, big},
    };
    for (const Operation& operation : operations) {
        SCOPED_TRACE(operation.name);
        // Every operation starts from the same old content, since the one before has replaced it.
        WriteFile(target, "old");
        auto sweep = testsupport::SweepSafeWriteFaults(operation.run, [&](int n) {
            EXPECT_EQ(ReadFile(target), "old") << "step " << n;
            // The exact list of names also proves that no temporary file stays behind after a
            // failed step.
            EXPECT_EQ(testsupport::FolderNames(folder.Path()), (std::vector<std::string>{"source.js", "target.js"}));
        });
        testsupport::ExpectEveryStepFailed(sweep);
        // The sweep is expected to end with a run that succeeds, so the new content is in place
        // now.
        EXPECT_EQ(ReadFile(target), operation.result);
    }
}

TEST(GeneratorUtilsFiles, TimeToDateParts) {
    // SYSTEMTIME puts the day of the week before the day of the month and counts from Sunday as 0:
    // {1970, 1, 4, 1, ...} is Thursday, January 1.
    struct Case {
        std::int64_t time;
        SYSTEMTIME parts;
    };
    // Calendar facts: 1970-01-01 was a Thursday, 2000-02-29 and 2023-11-14 Tuesdays.
    const Case cases[] = {
        {0, {1970, 1, 4, 1, 0, 0, 0, 0}},
        {951782400, {2000, 2, 2, 29, 0, 0, 0, 0}},
        {1700000000, {2023, 11, 2, 14, 22, 13, 20, 0}},
        {-1, {1969, 12, 3, 31, 23, 59, 59, 0}},
    };
    {
        testsupport::ScopedEnv zone("TZ", "UTC");
        // The C library keeps the zone it has read, so each change of TZ needs a tzset() to take
        // effect.
        tzset();
        for (const Case& c : cases) {
            SYSTEMTIME parts{};
            ASSERT_TRUE(TimeToDateParts(c.time, parts)) << c.time;
            // The structure is eight 16-bit fields without padding, so comparing its bytes
            // compares every field.
            EXPECT_EQ(0, std::memcmp(&parts, &c.parts, sizeof parts))
                << c.time << ": " << parts.wYear << "-" << parts.wMonth << "-" << parts.wDay << " day "
                << parts.wDayOfWeek << " " << parts.wHour << ":" << parts.wMinute << ":" << parts.wSecond;
        }
        // Local time: an hour later in a zone one hour east.
        testsupport::ScopedEnv east("TZ", "UTC-1");
        // A POSIX zone string counts hours west of Greenwich as positive, so "UTC-1" is one hour
        // ahead and time 0 falls at 01:00.
        tzset();
        SYSTEMTIME parts{};
        ASSERT_TRUE(TimeToDateParts(0, parts));
        EXPECT_EQ(parts.wHour, 1);
    }
    // Outside the block the overrides of TZ are gone, and the library has to read the zone again.
    tzset();
    SYSTEMTIME untouched{7, 7, 7, 7, 7, 7, 7, 7};
    SYSTEMTIME parts = untouched;
    // The year of this time is too large for the calendar structures, so the call must fail and
    // write nothing to the output.
    EXPECT_FALSE(TimeToDateParts(INT64_MAX, parts));
    EXPECT_EQ(0, std::memcmp(&parts, &untouched, sizeof parts));
}

}  // namespace
