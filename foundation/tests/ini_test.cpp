/*
 * Runs Ini against real files in temporary folders and compares both the values it returns and the
 * exact bytes it leaves on disk. Most tests write a file, walk from an Ini to a Section to a Key,
 * then read back through the same objects or a newly built Ini. Refusals are checked by their full
 * message, which ErrorOf turns into a string. Names and values of chosen lengths probe the points
 * where a read has to enlarge its buffer.
 */
#include "foundation/Ini.h"

#include "testsupport/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Utils::Ini;

namespace {

// A fresh folder for one test, removed afterwards.
// A private folder for one test, removed afterwards.
struct FreshFolder : testsupport::TempFolder {
    // The base is constructed before the member, so Path() can already be called when path is
    // initialised from it.
    explicit FreshFolder(const std::string& name) : TempFolder("lintaro-ini-" + name), path(Path()) {}
    const fs::path path;
};

using testsupport::ReadFile;
using testsupport::WriteFile;

// The text of the Ini::Exception that `action` throws, or "(nothing thrown)".
std::string ErrorOf(const std::function<void()>& action) {
    // Only Ini::Exception is turned into text. An exception of another type passes through and
    // fails the calling test, so a wrong error type is not mistaken for a wrong message.
    try {
        action();
    } catch (const Ini::Exception& e) {
        return e.what();
    }
    return "(nothing thrown)";
}

// Cycling through 26 letters makes position matter: index 256 holds 'w' (256 % 26 = 22), so a read
// that restarted at the first character after 256 would show 'a' there and fail the comparison.
std::string Pattern(size_t length) {
    std::string text;
    for (size_t i = 0; i < length; ++i) text.push_back(static_cast<char>('a' + i % 26));
    return text;
}

// Keeps the order of the keys, so comparing the result with a list also checks the order in which
// GetKeys returns them.
std::vector<std::string> Names(const std::vector<Ini::Key>& keys) {
    std::vector<std::string> names;
    for (const Ini::Key& key : keys) names.push_back(key.GetName());
    return names;
}

class CurrentFolder {
public:
    // The old folder is saved in the initialiser list, before the body switches away from it; the
    // destructor needs it to switch back, even when an assertion leaves the test early.
    explicit CurrentFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~CurrentFolder() { fs::current_path(old_); }

private:
    fs::path old_;
};

}  // namespace

TEST(IniTest, EmptyNamesAreRefused) {
    const Ini ini("/tmp/x.ini");
    const Ini::Section section = ini.GetSection("S");
    // The lambdas that capture by reference use ini and section, so both must stay alive until the
    // loop below has called them.
    const struct {
        std::function<void()> action;
        const char* expected;
    } cases[] = {
        {[] { Ini(""); }, "Ini: invalid filename"},
        {[&] { ini.GetSection(""); }, "Ini: invalid section name"},
        {[&] { section.GetKey(""); }, "Ini: invalid key name"},
    };
    for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.action), c.expected);
}

// Only a bare name gains "./"; a path with a folder keeps it, and backslashes become slashes, as
// in "sub\settings.ini" giving "sub/settings.ini".
TEST(IniTest, PathWithoutAFolderIsInTheCurrentFolder) {
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"settings.ini", "./settings.ini"},
        {"sub/settings.ini", "sub/settings.ini"},
        {"sub\\settings.ini", "sub/settings.ini"},
        {"/abs/settings.ini", "/abs/settings.ini"},
        {"./settings.ini", "./settings.ini"},
    };
    for (const auto& c : cases) EXPECT_EQ(Ini(c.given).GetPath(), c.kept) << c.given;

    // The bare name is written where the program runs, not in the configuration folder.
    FreshFolder dirFolder("bare");
    const fs::path& dir = dirFolder.path;
    // Declared after dirFolder so that it is destroyed first: the process leaves the folder before
    // the folder is removed.
    CurrentFolder here(dir);
    Ini("settings.ini").GetSection("S").GetKey("K").SetValue("v");
    EXPECT_EQ(ReadFile(dir / "settings.ini"), "[S]\r\nK=v\r\n");
    // Section and key were written as "S" and "K", so this also shows that lookup ignores case.
    EXPECT_EQ(Ini("settings.ini").GetSection("s").GetValue("k"), "v");
}

// Values around and past the first 256-character buffer come back whole.
TEST(IniTest, LongValuesGrowTheBuffer) {
    FreshFolder folder("values");
    const fs::path file = folder.path / "long.ini";
    const size_t lengths[] = {0, 1, 254, 255, 256, 257, 510, 511, 512, 1000, 5000};
    for (size_t length : lengths) {
        SCOPED_TRACE(length);
        const std::string value = Pattern(length);
        const std::string name = "V" + std::to_string(length);
        // All lengths share one file, each under a key of its own such as V255, so the file grows
        // while the earlier values stay in it.
        Ini::Key key = Ini(file.string()).GetSection("S").GetKey(name);
        key.SetValue(value);
        EXPECT_EQ(key.GetValue(), value);
        // Reading through a new Ini shows that the value came from the file and not from state
        // held by the key that wrote it.
        EXPECT_EQ(Ini(file.string()).GetSection("S").GetValue(name), value);
    }
}

// Key lists whose text (each name and its NUL) is around and past the first buffer.
TEST(IniTest, LongKeyListsGrowTheBuffer) {
    FreshFolder dirFolder("keys");
    const fs::path& dir = dirFolder.path;
    const size_t listLengths[] = {0, 10, 253, 254, 255, 256, 600, 3000};
    for (size_t listLength : listLengths) {
        SCOPED_TRACE(listLength);
        std::vector<std::string> expected;
        std::string content = "[Other]\r\nX=1\r\n[S]\r\n";
        // Each name costs its length plus one for the NUL. For 256, twenty-four names of 9 use 240
        // and leave 16, so the last name has 15 characters. The last pass starts with 10 to 19
        // left, which gives a final name of 9 to 18. A length of 0 skips the loop and leaves [S]
        // without keys.
        for (size_t left = listLength; left > 0;) {
            // Names of 9 characters, the last one longer so the list has exactly listLength.
            size_t nameLength = left >= 20 ? 9 : left - 1;
            std::string name = "K" + std::to_string(expected.size());
            // Pads with 'x' and does not cut: even the longest list has 300 names, and "K299" fits
            // in 9 characters. The number keeps the names distinct.
            name.resize(nameLength, 'x');
            expected.push_back(name);
            content += name + "=v\r\n";
            left -= nameLength + 1;
        }
        fs::path file = dir / ("list" + std::to_string(listLength) + ".ini");
        // The sections before and after [S] show that the listing neither starts early nor runs on
        // into the next section.
        WriteFile(file, content + "[T]\r\nY=2\r\n");
        Ini::Section section = Ini(file.string()).GetSection("S");
        EXPECT_EQ(Names(section.GetKeys()), expected);
        if (!expected.empty()) {
            EXPECT_TRUE(section.HasKey(expected.back()));
        }
    }
}

// A missing file, section or key reads the same as a key with no text, so GetValue alone can't
// tell them apart; HasKey can.
TEST(IniTest, WhatIsMissingReadsAsEmpty) {
    FreshFolder dirFolder("missing");
    const fs::path& dir = dirFolder.path;
    WriteFile(dir / "a.ini", "[S]\r\nEmpty=\r\nQuoted=\"\"\r\n");
    const struct {
        const char* file;
        const char* section;
        const char* key;
    } cases[] = {
        {"none.ini", "S", "K"}, {"a.ini", "None", "K"}, {"a.ini", "S", "None"},
        {"a.ini", "S", "Empty"}, {"a.ini", "S", "Quoted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.section + " " + c.key);
        Ini::Section section = Ini((dir / c.file).string()).GetSection(c.section);
        EXPECT_EQ(section.GetKey(c.key).GetValue(), "");
        EXPECT_EQ(section.GetValue(c.key), "");
    }
    EXPECT_TRUE(Ini((dir / "none.ini").string()).GetSection("S").GetKeys().empty());
    EXPECT_TRUE(Ini((dir / "a.ini").string()).GetSection("None").GetKeys().empty());
    // Reading must not create the file as a side effect.
    EXPECT_FALSE(fs::exists(dir / "none.ini"));
}

// A key counts even when nothing follows its '='. Commented lines, lines without '=', keys of
// other sections and mere prefixes such as "Alph" do not count.
TEST(IniTest, HasKeyLooksAmongTheKeyNames) {
    FreshFolder folder("haskey");
    const fs::path file = folder.path / "a.ini";
    WriteFile(file, "[S]\r\nAlpha=1\r\nbeta=\r\n;Gamma=3\r\nnoequals\r\n[T]\r\nDelta=4\r\n");
    const Ini::Section section = Ini(file.string()).GetSection("s");
    const struct {
        const char* key;
        bool expected;
    } cases[] = {
        {"Alpha", true}, {"ALPHA", true}, {"beta", true},     {"Gamma", false},
        {";Gamma", false}, {"noequals", false}, {"Delta", false}, {"Alph", false},
    };
    for (const auto& c : cases) EXPECT_EQ(section.HasKey(c.key), c.expected) << c.key;
    EXPECT_FALSE(Ini((file.parent_path() / "none.ini").string()).GetSection("S").HasKey("Alpha"));
}

TEST(IniTest, SetValueCreatesAndKeepsTheRest) {
    FreshFolder dirFolder("set");
    const fs::path& dir = dirFolder.path;
    fs::path file = dir / "job.ini";
    WriteFile(file, "; written by the host\n[General]\nMode=dreamweaver\n\n[Output]\nFolder=out\n");
    // Declared outside the block so the keys can be used after the Ini is destroyed.
    std::vector<Ini::Key> keys;
    {
        Ini ini(file.string());
        ini.GetSection("Output").GetKey("LzpFile").SetValue("/home/u/site.lzp");
        ini.GetSection("Raw").GetKey("s").SetValue("1");
        keys = ini.GetSection("output").GetKeys();
    }
    // The keys outlive the Ini that made them.
    EXPECT_EQ(Names(keys), (std::vector<std::string>{"Folder", "LzpFile"}));
    EXPECT_EQ(keys[1].GetValue(), "/home/u/site.lzp");
    // Existing lines keep their bare "\n" and only added lines end in "\r\n". LzpFile goes at the
    // end of its own section, and the new [Raw] section goes at the end of the file.
    EXPECT_EQ(ReadFile(file),
              "; written by the host\n[General]\nMode=dreamweaver\n\n[Output]\nFolder=out\n"
              "LzpFile=/home/u/site.lzp\r\n[Raw]\r\ns=1\r\n");
}

TEST(IniTest, SetValueErrors) {
    FreshFolder dirFolder("errors");
    const fs::path& dir = dirFolder.path;
    // SetValue creates a missing file but not a missing folder, so this path has to fail.
    const std::string missing = (dir / "nofolder" / "x.ini").string();
    EXPECT_EQ(ErrorOf([&] { Ini(missing).GetSection("Output").GetKey("LzpFile").SetValue("v"); }),
              "Ini: unable to set key \"LzpFile\" in section \"Output\" of \"" + missing + "\" file");

    // A line break would add lines of its own to a file another program reads.
    const std::string file = (dir / "job.ini").string();
    WriteFile(file, "[Output]\r\nLzpFile=old\r\n");
    const char* values[] = {"new\r\n[General]\r\nMode=dreamweaver", "a\nb", "a\rb", "\n"};
    for (const char* value : values) {
        EXPECT_EQ(ErrorOf([&] { Ini(file).GetSection("Output").GetKey("LzpFile").SetValue(value); }),
                  "Ini: unable to set key \"LzpFile\" in section \"Output\" of \"" + file + "\" file");
        // Checked after every refused value: the refusal has to come before anything is written,
        // so the old value survives byte for byte.
        EXPECT_EQ(ReadFile(file), "[Output]\r\nLzpFile=old\r\n");
    }
}
