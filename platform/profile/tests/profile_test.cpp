#include "platform/profile/Profile.h"

#include "platform/base/LastError.h"

#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

fs::path FixtureFolder() { return LINTARO_PROFILE_FIXTURES; }

// A fresh folder with a writable copy of every fixture, removed afterwards.
struct FixtureCopy : testsupport::TempFolder {
    explicit FixtureCopy(const std::string& name) : TempFolder("lintaro-profile-" + name), path(Path()) {
        for (const auto& entry : fs::directory_iterator(FixtureFolder()))
            if (entry.path().extension() == ".ini") fs::copy_file(entry.path(), path / entry.path().filename());
    }
    const fs::path path;
};

using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::WriteFile;

std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::string field;
    std::istringstream in(line);
    while (std::getline(in, field, '|')) fields.push_back(field);
    if (!line.empty() && line.back() == '|') fields.emplace_back();
    return fields;
}

const char* Arg(const std::string& field) { return field == "(null)" ? nullptr : field.c_str(); }

std::string Hex(const char* bytes, size_t n) {
    std::string out;
    char pair[3];
    for (size_t i = 0; i < n; ++i) {
        std::snprintf(pair, sizeof pair, "%02X", static_cast<unsigned char>(bytes[i]));
        out += pair;
    }
    return out;
}



}  // namespace

// Every row of fixtures/reads.txt: the answer and the buffer bytes, including the
// bytes after the answer, which must stay untouched (filled with 7E) or be NULs.
TEST(ProfileReadTable, AnswersAsRecorded) {
    FixtureCopy dirCopy("reads");
    const fs::path& dir = dirCopy.path;
    std::ifstream table(FixtureFolder() / "reads.txt");
    ASSERT_TRUE(table) << "missing reads.txt";
    std::string line;
    int rows = 0;
    while (std::getline(table, line)) {
        if (line.empty() || line[0] == '#') continue;
        SCOPED_TRACE(line.substr(0, 120));
        std::vector<std::string> f = Split(line);
        std::string file = (dir / f[2]).string();
        if (f[0] == "str") {
            ASSERT_EQ(f.size(), 9u);
            unsigned long size = std::stoul(f[6]);
            std::vector<char> buffer(4096, '\x7E');
            unsigned long answer =
                GetPrivateProfileStringA(Arg(f[3]), Arg(f[4]), f[5].c_str(), buffer.data(), size, file.c_str());
            EXPECT_EQ(answer, std::stoul(f[7]));
            size_t shown = std::min<size_t>(answer + 2, size);
            EXPECT_EQ(Hex(buffer.data(), shown), f[8]);
        } else {
            ASSERT_EQ(f.size(), 7u);
            EXPECT_EQ(GetPrivateProfileIntA(f[3].c_str(), f[4].c_str(), std::stoi(f[5]), file.c_str()),
                      std::stoi(f[6]));
        }
        ++rows;
    }
    EXPECT_GT(rows, 70);
}

// Writes applied in order to one file; after each, the whole file.
TEST(ProfileWrite, ChangesOnlyTheLinesTheyTouch) {
    struct Step {
        const char* source;
        const char* file;
        const char* section;
        const char* key;
        const char* value;
        const char* expected;
    };
    const Step steps[] = {
        // w1.ini: "; head\r\n[Sec]\r\nKey=Value\r\n\r\n[Last]\r\nZ=1\r\n"; Wine drops the blank line.
        {"issue", "w1.ini", "Sec", "New", "v1", "; head\r\n[Sec]\r\nKey=Value\r\nNew=v1\r\n\r\n[Last]\r\nZ=1\r\n"},
        {"issue", "w1.ini", "Sec", "Key", "replaced",
         "; head\r\n[Sec]\r\nKey=replaced\r\nNew=v1\r\n\r\n[Last]\r\nZ=1\r\n"},
        {"wine", "w1.ini", "Other", "K", "x",
         "; head\r\n[Sec]\r\nKey=replaced\r\nNew=v1\r\n\r\n[Last]\r\nZ=1\r\n[Other]\r\nK=x\r\n"},
        {"wine", "w1.ini", "sec", "KEY", "case",
         "; head\r\n[Sec]\r\nKey=case\r\nNew=v1\r\n\r\n[Last]\r\nZ=1\r\n[Other]\r\nK=x\r\n"},
        {"wine", "w1.ini", "Sec", "Key", " spaced ",
         "; head\r\n[Sec]\r\nKey=spaced \r\nNew=v1\r\n\r\n[Last]\r\nZ=1\r\n[Other]\r\nK=x\r\n"},
        {"wine", "w1.ini", "Sec", "Q", "\"quoted\"",
         "; head\r\n[Sec]\r\nKey=spaced \r\nNew=v1\r\nQ=\"quoted\"\r\n\r\n[Last]\r\nZ=1\r\n[Other]\r\nK=x\r\n"},
        {"doc", "w1.ini", "Sec", "New", nullptr,
         "; head\r\n[Sec]\r\nKey=spaced \r\nQ=\"quoted\"\r\n\r\n[Last]\r\nZ=1\r\n[Other]\r\nK=x\r\n"},
        {"doc", "w1.ini", "Other", nullptr, nullptr, "; head\r\n[Sec]\r\nKey=spaced \r\nQ=\"quoted\"\r\n\r\n[Last]\r\nZ=1\r\n"},
        {"wine", "w1.ini", "Sec", "Empty", "",
         "; head\r\n[Sec]\r\nKey=spaced \r\nQ=\"quoted\"\r\nEmpty=\r\n\r\n[Last]\r\nZ=1\r\n"},
        // wlf.ini: "[S]\nK=v\nL=w\n"; Wine turns every line into CR LF.
        {"issue", "wlf.ini", "S", "K", "changed", "[S]\nK=changed\nL=w\n"},
        {"issue", "wlf.ini", "S", "N", "added", "[S]\nK=changed\nL=w\nN=added\r\n"},
        {"wine", "created.ini", "S", "K", "v", "[S]\r\nK=v\r\n"},
        // The first of two equal sections takes the write.
        {"issue", "dups.ini", "s", "M", "new",
         "[S]\r\nK=first\r\nK=second\r\nM=new\r\n[S]\r\nK=third\r\nL=other\r\n"},
        // A last line without a line ending gets one before the new line.
        {"issue", "noend.ini", "S", "N", "x", "[S]\nK=v\r\nN=x\r\n"},
        // Deleting what is not there changes nothing.
        {"doc", "basic.ini", "Sec", "Missing", nullptr, "[Sec]\r\nKey=Value\r\n"},
        {"doc", "basic.ini", "NoSec", nullptr, nullptr, "[Sec]\r\nKey=Value\r\n"},
    };
    FixtureCopy dirCopy("writes");
    const fs::path& dir = dirCopy.path;
    WriteFile(dir / "noend.ini", "[S]\nK=v");
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.source) + " " + step.file + " " + step.section + "/" +
                     (step.key ? step.key : "(null)"));
        fs::path file = dir / step.file;
        EXPECT_TRUE(WritePrivateProfileStringA(step.section, step.key, step.value, file.c_str()));
        EXPECT_EQ(ReadFile(file), step.expected);
    }
    // The temporary files were all renamed over their targets.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_NE(entry.path().filename().string()[0], '.') << entry.path();
}

TEST(ProfileWrite, FailsWhenTheFolderIsMissing) {
    FixtureCopy dirCopy("nofolder");
    const fs::path& dir = dirCopy.path;
    fs::path file = dir / "nofolder" / "x.ini";
    SetLastError(0);
    EXPECT_FALSE(WritePrivateProfileStringA("S", "K", "v", file.c_str()));
    EXPECT_EQ(GetLastError(), ENOENT);
    EXPECT_FALSE(fs::exists(dir / "nofolder"));
}

TEST(ProfileWrite, RefusesLineBreaks) {
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {"Sec", "Key", "a\r\n[Evil]\r\nK=1"}, {"Sec", "Key", "a\nb"}, {"Sec", "Key", "a\rb"},
        {"Sec", "K\nX", "v"},                 {"S\r\n[T]", "Key", "v"},
    };
    FixtureCopy dirCopy("breaks");
    const fs::path& dir = dirCopy.path;
    fs::path file = dir / "basic.ini";
    for (const Case& c : cases) {
        SetLastError(0);
        EXPECT_FALSE(WritePrivateProfileStringA(c.section, c.key, c.value, file.c_str()));
        EXPECT_EQ(GetLastError(), EINVAL);
        EXPECT_EQ(ReadFile(file), "[Sec]\r\nKey=Value\r\n");
    }
}

TEST(ProfileWrite, KeepsTheModeOrUsesTheUmask) {
    FixtureCopy dirCopy("mode");
    const fs::path& dir = dirCopy.path;
    fs::path existing = dir / "basic.ini";
    ASSERT_EQ(::chmod(existing.c_str(), 0640), 0);
    mode_t old = ::umask(027);
    EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Key", "new", existing.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "v", (dir / "fresh.ini").c_str()));
    ::umask(022);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "v", (dir / "fresh022.ini").c_str()));
    ::umask(old);
    struct stat st;
    ASSERT_EQ(::stat(existing.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((dir / "fresh.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    ASSERT_EQ(::stat((dir / "fresh022.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

TEST(ProfileWrite, ThroughALinkChangesTheFileItNames) {
    FixtureCopy dirCopy("link");
    const fs::path& dir = dirCopy.path;
    fs::create_symlink(dir / "basic.ini", dir / "link.ini");
    EXPECT_TRUE(WritePrivateProfileStringA("Sec", "Key", "new", (dir / "link.ini").c_str()));
    EXPECT_TRUE(fs::is_symlink(dir / "link.ini"));
    EXPECT_EQ(ReadFile(dir / "basic.ini"), "[Sec]\r\nKey=new\r\n");
}

// A write that fails at any step, or on a file without write bits, leaves the file.
TEST(ProfileWrite, AFailedWriteLeavesTheFileAsItWas) {
    FixtureCopy dirCopy("faults");
    const fs::path file = dirCopy.path / "basic.ini";
    const std::string old = ReadFile(file);
    const auto names = testsupport::FolderNames(dirCopy.path);
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] { return WritePrivateProfileStringA("Sec", "Key", "changed", file.c_str()); },
        [&](int n) {
            EXPECT_EQ(ReadFile(file), old) << "step " << n;
            EXPECT_EQ(testsupport::FolderNames(dirCopy.path), names) << "step " << n;
        });
    testsupport::ExpectEveryStepFailed(sweep);
    EXPECT_EQ(ReadFile(file), "[Sec]\r\nKey=changed\r\n");

    ASSERT_EQ(::chmod(file.c_str(), 0444), 0);
    EXPECT_FALSE(WritePrivateProfileStringA("Sec", "Key", "again", file.c_str()));
    EXPECT_EQ(GetLastError(), EACCES);
    EXPECT_EQ(ReadFile(file), "[Sec]\r\nKey=changed\r\n");
}

// Two processes adding keys to one file at the same time lose none of them.
TEST(ProfileWrite, TwoWritersLoseNothing) {
    FixtureCopy dirCopy("writers");
    const std::string file = (dirCopy.path / "shared.ini").string();
    const int kWriters = 2, kKeys = 60;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            bool ok = true;
            for (int i = 0; i < kKeys; ++i) {
                std::string key = "W" + std::to_string(writer) + "K" + std::to_string(i);
                ok = WritePrivateProfileStringA(i % 2 ? "Odd" : "Even", key.c_str(), "v", file.c_str()) && ok;
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int writer = 0; writer < kWriters; ++writer)
        for (int i = 0; i < kKeys; ++i) {
            std::string key = "W" + std::to_string(writer) + "K" + std::to_string(i);
            char buffer[8];
            EXPECT_EQ(GetPrivateProfileStringA(i % 2 ? "Odd" : "Even", key.c_str(), "", buffer, sizeof buffer,
                                               file.c_str()),
                      1u)
                << key;
        }
}

// A bare name resolves in the configuration folder; the Windows profile is "win.ini" there.
TEST(ProfilePath, BareNamesResolveInTheConfigurationFolder) {
    FixtureCopy homeCopy("config");
    const fs::path& home = homeCopy.path;
    ScopedEnv config("XDG_CONFIG_HOME", home.string());
    const fs::path folder = home / "Velmora";
    fs::create_directories(folder);

    struct Case {
        const char* given;
        std::string expected;
    };
    const Case cases[] = {
        {"Orvanex.ini", (folder / "Orvanex.ini").string()},
        {".\\job.ini", "./job.ini"},
        {"sub\\dir\\job.ini", "sub/dir/job.ini"},
        {"/abs/job.ini", "/abs/job.ini"},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveProfilePath(c.given), c.expected) << c.given;

    EXPECT_TRUE(WritePrivateProfileStringA("Settings", "Codepage", "65001", "Orvanex.ini"));
    EXPECT_EQ(ReadFile(folder / "Orvanex.ini"), "[Settings]\r\nCodepage=65001\r\n");
    EXPECT_EQ(GetPrivateProfileIntA("settings", "codepage", 0, "Orvanex.ini"), 65001);

    EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 200);
    EXPECT_TRUE(WriteProfileStringA("Settings", "UndoSize", "50"));
    EXPECT_EQ(ReadFile(folder / "win.ini"), "[Settings]\r\nUndoSize=50\r\n");
    EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 50);
    char buffer[16];
    EXPECT_EQ(GetProfileStringA("Settings", "UndoSize", "", buffer, sizeof buffer), 2u);
    EXPECT_STREQ(buffer, "50");

    // A bare name follows the configuration folder from one read to the next.
    FixtureCopy otherCopy("config-other");
    {
        ScopedEnv other("XDG_CONFIG_HOME", otherCopy.path.string());
        fs::create_directories(otherCopy.path / "Velmora");
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 200);
        EXPECT_TRUE(WriteProfileStringA("Settings", "UndoSize", "70"));
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 70);
    }
    EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 50);
}

// Reads keep the parsed file while it stays as it was; any change to it, even
// one that keeps its size and modification time, is seen on the next read.
TEST(ProfileCache, AChangedFileIsReadAgain) {
    FixtureCopy dirCopy("cache");
    const std::string file = (dirCopy.path / "cached.ini").string();
    auto age = [&file] {
        // An hour old, so the file is no longer "just changed".
        timespec times[2] = {{::time(nullptr) - 3600, 0}, {::time(nullptr) - 3600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
    };
    auto value = [&file] {
        char buffer[16];
        GetPrivateProfileStringA("S", "K", "", buffer, sizeof buffer, file.c_str());
        return std::string(buffer);
    };
    auto nextTick = [] { ::usleep(20000); };  // past the coarse clock's step

    EXPECT_EQ(value(), "");  // missing
    WriteFile(file, "[S]\r\nK=one\r\n");
    nextTick();
    EXPECT_EQ(value(), "one");
    // A file changed within the last two seconds is never kept: wait them out
    // once, so that the reads below go through the kept copy.
    age();
    ::usleep(2100000);
    EXPECT_EQ(value(), "one");
    EXPECT_EQ(GetPrivateProfileIntA("S", "N", 7, file.c_str()), 7);

    // Same size, same modification time: only the change time tells.
    WriteFile(file, "[S]\r\nK=two\r\n");
    age();
    nextTick();
    EXPECT_EQ(value(), "two");

    // Replaced by another file of the same size and times.
    const std::string other = (dirCopy.path / "other.ini").string();
    WriteFile(other, "[S]\r\nK=six\r\n");
    ASSERT_EQ(::rename(other.c_str(), file.c_str()), 0);
    age();
    nextTick();
    EXPECT_EQ(value(), "six");

    // Written through the profile calls: seen at once, without waiting.
    EXPECT_TRUE(WritePrivateProfileStringA("S", "K", "ten", file.c_str()));
    EXPECT_EQ(value(), "ten");

    ASSERT_EQ(::unlink(file.c_str()), 0);
    nextTick();
    EXPECT_EQ(value(), "");
}

// An integer read asked again may be answered as it was a moment ago, but
// only while nothing it came from changed: another section, key, default, file
// or configuration folder, or a change to the file, gets its own answer.
TEST(ProfileCache, RepeatedIntReadsAnswerForTheirOwnKey) {
    FixtureCopy dirCopy("ints");
    const fs::path& dir = dirCopy.path;
    const std::string a = (dir / "a.ini").string();
    const std::string b = (dir / "b.ini").string();
    const std::string missing = (dir / "none.ini").string();
    WriteFile(a, "[S]\r\nA=1\r\nB=2\r\n[T]\r\nA=3\r\n");
    WriteFile(b, "[S]\r\nA=4\r\n");
    for (const char* home : {"one", "two"}) fs::create_directories(dir / home / "Velmora");
    WriteFile(dir / "one" / "Velmora" / "win.ini", "[Settings]\r\nUndoSize=50\r\n");
    WriteFile(dir / "two" / "Velmora" / "win.ini", "[Settings]\r\nUndoSize=70\r\n");
    // Past the two seconds in which a changed file is read afresh every time.
    ::usleep(2100000);

    struct Read {
        const char* section;
        const char* key;
        int defaultValue;
        const std::string& file;
        int answer;
    };
    // Each differs from the one before in one thing only.
    const Read reads[] = {
        {"S", "A", 0, a, 1}, {"S", "A", 0, b, 4}, {"S", "A", 0, a, 1}, {"T", "A", 0, a, 3},
        {"T", "B", 0, a, 0}, {"S", "B", 0, a, 2}, {"S", "C", 7, a, 7}, {"S", "C", 8, a, 8},
        {"S", "C", 8, missing, 8},
    };
    for (const Read& r : reads)
        for (int again = 0; again < 2; ++again)
            EXPECT_EQ(GetPrivateProfileIntA(r.section, r.key, r.defaultValue, r.file.c_str()), r.answer)
                << r.section << "/" << r.key << " in " << r.file;
    SetLastError(0);
    EXPECT_EQ(GetPrivateProfileIntA("S", "C", 8, missing.c_str()), 8);
    EXPECT_EQ(GetLastError(), ENOENT);

    // The same buffer with another key in it.
    char key[] = "A";
    EXPECT_EQ(GetPrivateProfileIntA("S", key, 0, a.c_str()), 1);
    key[0] = 'B';
    EXPECT_EQ(GetPrivateProfileIntA("S", key, 0, a.c_str()), 2);

    {
        // A fixed key answers for itself, whatever key was read before it.
        const ProfileIntKey undoSize("Settings", "UndoSize", 200);
        const ProfileIntKey other("Settings", "Other", 5);
        ScopedEnv one("XDG_CONFIG_HOME", (dir / "one").string());
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 50);
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 50);
        EXPECT_EQ(undoSize.Get(), 50);
        EXPECT_EQ(other.Get(), 5);
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 7), 50);
        EXPECT_EQ(GetProfileIntA("Settings", "Other", 6), 6);
        EXPECT_EQ(undoSize.Get(), 50);
        ScopedEnv two("XDG_CONFIG_HOME", (dir / "two").string());
        EXPECT_EQ(undoSize.Get(), 70);
        EXPECT_EQ(GetProfileIntA("Settings", "UndoSize", 200), 70);
    }

    // A write through the profile calls is seen at once, one from outside from
    // the next step of the coarse clock.
    EXPECT_EQ(GetPrivateProfileIntA("S", "A", 0, a.c_str()), 1);
    EXPECT_TRUE(WritePrivateProfileStringA("S", "A", "9", a.c_str()));
    EXPECT_EQ(GetPrivateProfileIntA("S", "A", 0, a.c_str()), 9);
    EXPECT_EQ(GetPrivateProfileIntA("S", "A", 0, b.c_str()), 4);
    WriteFile(b, "[S]\r\nA=6\r\n");
    ::usleep(20000);
    EXPECT_EQ(GetPrivateProfileIntA("S", "A", 0, b.c_str()), 6);
}

TEST(ProfileSnapshot, AnswersAsTheFileWasWhenMade) {
    FixtureCopy dirCopy("snapshot");
    const std::string file = (dirCopy.path / "skin.ini").string();
    WriteFile(file, "[S]\r\nK=-12abc\r\nT=  quoted \"x\"  \r\n");
    const ProfileSnapshot snapshot(file);
    const ProfileSnapshot missing((dirCopy.path / "none.ini").string());
    WriteFile(file, "[S]\r\nK=99\r\n");

    char buffer[8];
    EXPECT_EQ(snapshot.GetInt("S", "K", 5), -12);
    EXPECT_EQ(snapshot.GetString("S", "T", "", buffer, sizeof buffer), 7u);  // cut as the calls cut
    EXPECT_STREQ(buffer, "quoted ");
    EXPECT_EQ(snapshot.GetString("S", "none", "dflt ", buffer, sizeof buffer), 4u);
    EXPECT_STREQ(buffer, "dflt");
    EXPECT_EQ(missing.GetInt("S", "K", 5), 5);
    EXPECT_EQ(GetPrivateProfileIntA("S", "K", 5, file.c_str()), 99);
}
