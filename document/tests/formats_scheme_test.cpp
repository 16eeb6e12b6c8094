/*
 * Checks reading and writing of scheme files, a stream of words and length-prefixed strings that
 * holds part of the menu settings. SchemeFields lists the fields in file order, and the tests lean
 * on that list: one fills the fields with recognizable values, others write them, damage or cut
 * the bytes, and compare field by field after reading. The first tests cover the stream functions,
 * the next ones whole records in memory, and the last ones files on disk with their questions and
 * error boxes.
 */
#include <algorithm>
#include <set>
#include <sstream>

#include "testsupport/ScopedCodePage.h"
#include "testsupport/TestSupport.h"
#include "document/MenuProject.h"
#include "document/SchemeFile.h"
#include "document/tools/RecordDump.h"
#include "document/tests/formats_support.h"
#include "generator/base/Utils.h"
#include "platform/win32/MessageBox.h"

namespace {

using formats_test::U32;
using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

// Flags marks the two fields that share a single word in the file, as opposed to an Int, which has
// a word of its own.
enum class Kind { Int, Text, List, Flags };
struct Field {
    int key;
    Kind kind;
};

// The fields a version 2 scheme file holds, in file order (the 1002 constant
// of the trailer is left out).
std::vector<Field> SchemeFields() {
    // Field 1720 is the version and comes first, because it decides whether the bitmap part
    // follows.
    std::vector<Field> fields{{1720, Kind::Int}};
    // Twenty blocks, whose fields lie in parallel arrays of the settings, so a key is the array's
    // start plus the block number times the element size. Block 1 has its list at 80 + 28 = 108
    // and its flags at 644 and 724.
    for (int i = 0; i < 20; ++i) {
        fields.push_back({4 * i, Kind::Int});
        fields.push_back({80 + 28 * i, Kind::List});
        fields.push_back({640 + 4 * i, Kind::Flags});
        fields.push_back({720 + 4 * i, Kind::Flags});
        for (int k = 0; k < 3; ++k) {
            fields.push_back({800 + 12 * i + 4 * k, Kind::Text});
            fields.push_back({1040 + 12 * i + 4 * k, Kind::Int});
        }
        fields.push_back({1280 + 4 * i, Kind::Text});
        fields.push_back({1360 + 4 * i, Kind::Int});
        // The array at 1520 comes before the one at 1440 in the file. The test with cut files
        // depends on this order being the real one.
        fields.push_back({1520 + 4 * i, Kind::Int});
        fields.push_back({1440 + 4 * i, Kind::Text});
    }
    // The trailer after the blocks; 1608 is its last field, and a version 1 file ends with it.
    for (Field field : {Field{1600, Kind::Int}, Field{1620, Kind::Int}, Field{1612, Kind::Text},
                        Field{1616, Kind::Int}, Field{1716, Kind::Text}, Field{1608, Kind::Text}})
        fields.push_back(field);
    // The fields of the bitmap part that hold text; the other keys in the loop below hold numbers.
    const std::set<int> bitmapTexts{1960, 2000, 2988, 2992, 2784, 2776, 3096};
    for (int key : {1936, 1916, 1924, 1944, 1940, 1956, 1948, 1928, 1976, 1980, 1952, 1960, 1984, 1988,
                    1996, 1964, 1992, 1968, 1972, 1932, 2004, 2000, 1920, 1908, 1912, 2640, 2660, 2680,
                    3000, 2996, 2988, 2992, 2984, 2976, 2800, 2792, 2788, 2784, 2780, 2776, 2772, 3032,
                    3036, 3040, 3140, 3144, 3148, 3320, 3096, 3100, 3324, 2760, 2764, 2768, 3332, 3336})
        fields.push_back({key, bitmapTexts.count(key) ? Kind::Text : Kind::Int});
    return fields;
}

// Every scheme field gets a value of its own that no default has.
void FillDistinct(CMenuSettings& g) {
    for (const Field& field : SchemeFields()) {
        switch (field.kind) {
        case Kind::Int: g.Int(field.key) = field.key * 3 + 1; break;
        case Kind::Flags: g.Int(field.key) = 1; break;
        case Kind::Text: g.Text(field.key) = ("t" + std::to_string(field.key)).c_str(); break;
        case Kind::List:
            g.List(field.key).RemoveAll();
            g.List(field.key).AddTail(("a" + std::to_string(field.key)).c_str());
            g.List(field.key).AddTail(("b" + std::to_string(field.key)).c_str());
            break;
        }
    }
    // The loop gave the version an arbitrary value too; it has to be 2 for SchemeBytes to add the
    // bitmap part.
    g.Int(1720) = 2;
    g.Int(2640) = 101;  // keeps the record's own rules for this field out of the way
}

// Fields are compared through their dumped text, so one comparison serves numbers, texts and lists
// alike.
std::string FieldLine(const CMenuSettings& g, int key) {
    return RecordDump::DumpField(g, *CMenuSettings::Table().Find(key));
}

// Forms a whole scheme file in memory. The bitmap part is added for version 2 only, and the tests
// on disk compare written files with this result.
std::string SchemeBytes(const CMenuSettings& g) {
    std::ostringstream out;
    CProjectSettings w;
    CMenuSettings::WriteSchemePart(g, w, out);
    if (g.Int(1720) == 2)
        CMenuSettings::WriteBitmapPart(g, w, out);
    return out.str();
}

// Reads scheme bytes into settings that may already hold values, which lets a test see what the
// reader leaves alone. Quiet is the default, so only a test that asks for boxes gets them.
void ReadBytes(const std::string& bytes, CMenuSettings& g, bool quiet = true) {
    std::istringstream in(bytes);
    CProjectSettings w;
    CMenuProject::ReadSchemeStream(in, g, w, quiet);
}

TEST(SchemeFile, StringsAreLengthCharactersAndNul) {
    std::ostringstream out;
    WriteStreamString("ab", out);
    WriteStreamString("", out);
    // The length counts the characters without the NUL: 4 + 2 + 1 bytes for "ab" and 4 + 0 + 1 for
    // the empty string. The explicit 12 is needed because the literal contains NULs.
    EXPECT_EQ(out.str(), std::string("\x02\0\0\0ab\0\0\0\0\0\0", 12));

    std::istringstream in(out.str());
    // Both start with a value, so the second check shows that an empty string in the file replaces
    // what was there.
    CString first = "x", second = "x";
    ReadStreamString(in, first);
    ReadStreamString(in, second);
    EXPECT_EQ(first, "ab");
    EXPECT_EQ(second, "");
    // The stream has not run into its end, so no more was read than the two strings take up.
    EXPECT_TRUE(in.good());
}

TEST(SchemeFile, StringsOfWindowsFilesReadAsUtf8UnderUtf8) {
    // A font or picture name in code page 1252 comes back as UTF-8 under 65001;
    // UTF-8 stays as it is, and under 1252 nothing is converted.
    const struct {
        unsigned codePage;
        std::string stored;
        std::string read;
    } cases[] = {
        {65001, "Caf\xE9 \x96.gif", "Caf\xC3\xA9 \xE2\x80\x93.gif"},
        {65001, "Caf\xC3\xA9.gif", "Caf\xC3\xA9.gif"},
        {1252, "Caf\xE9.gif", "Caf\xE9.gif"},
    };
    for (const auto& c : cases) {
        testsupport::ScopedCodePage codePage(c.codePage);
        // The word 77 after the string shows that the reader moved on by the stored length, even
        // where the converted text is longer.
        std::istringstream in(U32(static_cast<DWORD>(c.stored.size())) + c.stored + '\0' + U32(77));
        CString text;
        DWORD next = 0;
        ReadStreamString(in, text);
        ReadStreamUInt32(in, next);
        EXPECT_EQ(text.str(), c.read) << c.codePage;
        EXPECT_EQ(next, 77u) << c.codePage;
    }
}

// A length of 0x100000 or more empties the target and takes no characters from the stream, so the
// next word is read right behind the length. The longest length accepted is 0xFFFFF.
TEST(SchemeFile, OverLongLengthEmptiesOnlyThatString) {
    for (DWORD length : {0x100000u, 0x80000000u, 0xFFFFFFFFu}) {
        std::istringstream in(U32(length) + U32(77));
        CString text = "before";
        DWORD next = 0;
        ReadStreamString(in, text);
        ReadStreamUInt32(in, next);
        EXPECT_EQ(text, "") << length;
        EXPECT_EQ(next, 77u) << length;
    }
    std::istringstream longest(U32(0xFFFFF) + std::string(0xFFFFF, 'x') + '\0');
    CString text;
    ReadStreamString(longest, text);
    EXPECT_EQ(text.GetLength(), 0xFFFFF);
}

TEST(SchemeFile, ReadsStopAtTheEndAndLeaveTargetsAlone) {
    // The last two cases hold a string with too few characters and one whose closing NUL is
    // missing. Neither counts as read, so the target keeps its text.
    const std::string cases[] = {"", "\x01\0", U32(5) + "ab", U32(2) + "ab"};
    for (const std::string& bytes : cases) {
        std::istringstream in(bytes);
        CString text = "kept";
        DWORD word = 9;
        ReadStreamString(in, text);
        ReadStreamUInt32(in, word);
        EXPECT_EQ(text, "kept") << testing::PrintToString(bytes);
        // After a string that could not be read whole, later reads on the same stream leave their
        // targets alone as well.
        EXPECT_EQ(word, 9u) << testing::PrintToString(bytes);
    }
}

// Each field has its own value, so two fields swapped or skipped on one side only, in the writer
// or the reader, would be found here.
TEST(SchemeFile, RecordSurvivesAWriteAndARead) {
    CMenuSettings source;
    FillDistinct(source);
    CMenuSettings read;
    ReadBytes(SchemeBytes(source), read);
    for (const Field& field : SchemeFields())
        EXPECT_EQ(FieldLine(read, field.key), FieldLine(source, field.key));
    // Fields outside the file keep what the reader had.
    EXPECT_EQ(FieldLine(read, 1848), FieldLine(CMenuSettings(), 1848));
}

TEST(SchemeFile, FlagsWordCarriesBoldAndItalic) {
    // Bit 1 is bold and bit 2 italic. Other bits are ignored, so 7 reads the same as 3.
    const std::tuple<DWORD, int, int> reads[] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 1}, {3, 1, 1}, {7, 1, 1}};
    CMenuSettings g;
    // With an empty list no entries follow the count, which puts the flags word of block 0 at
    // offset 12.
    g.List(80).RemoveAll();
    std::string bytes = SchemeBytes(g);
    for (const auto& [flags, bold, italic] : reads) {
        // Block 0: version, presence, list count 0, then the flags word.
        std::string patched = bytes.substr(0, 12) + U32(flags) + bytes.substr(16);
        CMenuSettings read;
        // Starts both fields at 5, so a flag that is not set must be seen to write 0.
        read.Int(640) = read.Int(720) = 5;
        ReadBytes(patched, read);
        EXPECT_EQ(read.Int(640), bold) << flags;
        EXPECT_EQ(read.Int(720), italic) << flags;
    }
    // Any value other than 0 counts as set when writing: bold 5 gives 1, italic -1 gives 2.
    const std::tuple<int, int, DWORD> writes[] = {{0, 0, 0}, {5, 0, 1}, {0, -1, 2}, {1, 2, 3}};
    for (const auto& [bold, italic, flags] : writes) {
        g.Int(640) = bold;
        g.Int(720) = italic;
        EXPECT_EQ(SchemeBytes(g).substr(12, 4), U32(flags)) << bold << "/" << italic;
    }
}

TEST(SchemeFile, VersionOneHasNoBitmapPart) {
    CMenuSettings source;
    FillDistinct(source);
    source.Int(1720) = 1;
    std::string bytes = SchemeBytes(source);
    // Back to version 2 only to compare the sizes; the bytes used below were formed with version
    // 1.
    source.Int(1720) = 2;
    EXPECT_LT(bytes.size(), SchemeBytes(source).size());

    CMenuSettings read;
    // The extra 400 bytes would fill bitmap fields if the reader went on after the trailer of a
    // version 1 file.
    ReadBytes(bytes + std::string(400, '\x11'), read);
    EXPECT_EQ(read.Int(1720), 1);
    EXPECT_EQ(FieldLine(read, 1608), FieldLine(source, 1608));
    // 1936 and 3336 are the first and last fields of the bitmap part, so both keeping their
    // defaults shows that it was skipped.
    EXPECT_EQ(FieldLine(read, 1936), FieldLine(CMenuSettings(), 1936));
    EXPECT_EQ(FieldLine(read, 3336), FieldLine(CMenuSettings(), 3336));
}

// Counts outside 0..100 stop the sections before the bitmap section where they
// stand, and the bitmap section is not read from the bytes that no longer line up.
TEST(SchemeFile, ListCountsAboveOneHundredAreRefused) {
    CMenuSettings source;
    FillDistinct(source);
    // Block, count, and whether the count is accepted. The two largest counts are negative when
    // taken as a signed number.
    const std::tuple<int, DWORD, bool> cases[] = {
        {0, 100, true}, {3, 100, true}, {0, 101, false}, {7, 101, false}, {0, 0x80000000u, false},
        {19, 0xFFFFFFFFu, false}};
    for (bool quiet : {true, false}) {
        for (const auto& [block, count, accepted] : cases) {
            StrList& list = source.List(80 + 28 * block);
            list.RemoveAll();
            // At most 101 entries are really added. Larger counts are then patched into the
            // finished bytes, so no list of that size is needed.
            for (DWORD n = 0; n < std::min<DWORD>(count, 101); ++n)
                list.AddTail("f");
            std::string bytes = SchemeBytes(source);
            if (count > 101) {
                // Patch the count word of that block's list.
                size_t at = bytes.find(U32(101) + U32(1) + "f");
                ASSERT_NE(at, std::string::npos);
                bytes.replace(at, 4, U32(count));
            }
            ScriptedAnswerer answers;
            ScopedAnswerer scope(answers);
            CMenuSettings read;
            ReadBytes(bytes, read, quiet);
            int nextBlock = block + 1;
            int listKey = 80 + 28 * block;
            // A refused list keeps its default content instead of being cut to 100 entries.
            EXPECT_EQ(FieldLine(read, listKey), FieldLine(accepted ? source : CMenuSettings(), listKey))
                << block << " " << count;
            // Block 19 has no block after it; for the others, the first field of the next block
            // shows whether reading went on.
            if (nextBlock < 20) {
                EXPECT_EQ(FieldLine(read, 4 * nextBlock) == FieldLine(source, 4 * nextBlock), accepted);
            }
            EXPECT_EQ(FieldLine(read, 1936) == FieldLine(source, 1936), accepted) << block << " " << count;
            EXPECT_EQ(FieldLine(read, 3336) == FieldLine(source, 3336), accepted) << block << " " << count;
            // A refused count gives one box, unless the call is quiet or the program as a whole
            // runs in quiet mode.
            size_t boxes = accepted || quiet || IsQuietMode() ? 0 : 1;
            ASSERT_EQ(answers.Boxes().size(), boxes);
            if (boxes) {
                EXPECT_EQ(answers.Boxes()[0].text, "Error: Invalid file format");
                EXPECT_EQ(answers.Boxes()[0].caption, "Lintaro Studio");
                EXPECT_EQ(answers.Boxes()[0].type, UINT(MB_ICONERROR));
            }
            // Emptied because the settings are shared by the cases: 101 entries left in block 0
            // would be found first when block 7 is to be patched.
            list.RemoveAll();
        }
    }
}

// A file cut anywhere leaves each field either read whole or as it was.
TEST(SchemeFile, CutFilesSetOnlyWhatTheyHold) {
    CMenuSettings source;
    FillDistinct(source);
    std::string bytes = SchemeBytes(source);
    // Numbers and texts get values that neither the file nor the defaults hold, so an untouched
    // field can be told from one that was read.
    CMenuSettings before;
    for (const Field& field : SchemeFields()) {
        if (field.kind == Kind::Int)
            before.Int(field.key) = -7;
        else if (field.kind == Kind::Text)
            before.Text(field.key) = "unread";
    }
    for (size_t length = 0; length <= bytes.size(); ++length) {
        CMenuSettings read = before;
        ReadBytes(bytes.substr(0, length), read);
        // Stays true while the fields, taken in file order, match the source. From the first one
        // that does not, none may match any more.
        bool reachedEnd = true;
        for (const Field& field : SchemeFields()) {
            std::string line = FieldLine(read, field.key);
            bool fromFile = line == FieldLine(source, field.key);
            if (!fromFile)
                reachedEnd = false;
            // Lists are left out of this check and the next, because a cut can fall between two
            // entries of a list.
            if (field.kind != Kind::List) {
                EXPECT_TRUE(fromFile || line == FieldLine(before, field.key)) << length << " " << line;
            }
            // Nothing after the first field not read whole is read.
            if (!reachedEnd && !fromFile && field.kind != Kind::List) {
                EXPECT_EQ(line, FieldLine(before, field.key)) << length << " " << field.key;
            }
            if (!reachedEnd && fromFile && field.key != 1720)
                ADD_FAILURE() << length << ": " << field.key << " read after a field that was not";
        }
        // Only the uncut file may give all the fields; a file short by a single byte must lose at
        // least the last one.
        EXPECT_EQ(reachedEnd, length == bytes.size()) << length;
    }
}

// Gives the tests a folder for their files and an answerer that records the boxes. The answerer is
// withdrawn in TearDown because it is destroyed with the fixture.
class SchemeFileOnDisk : public ::testing::Test {
protected:
    void SetUp() override { platform::win32::SetAnswerer(&answers_); }
    void TearDown() override { platform::win32::SetAnswerer(nullptr); }
    CString PathOf(const std::string& name) const { return (folder_ / name).string(); }

    testsupport::TempFolder folder_{"scheme"};
    ScriptedAnswerer answers_;
};

// Follows one file through three writes: refused by the user, confirmed by the user, and quiet.
// Only the first two ask, and only the last two change the file.
TEST_F(SchemeFileOnDisk, ReplacingAnExistingFileAsksFirst) {
    CMenuSettings g;
    FillDistinct(g);
    CProjectSettings w;
    testsupport::WriteFile(folder_ / "s.qbs", "old");
    answers_.Answer(IDNO);
    EXPECT_FALSE(CMenuProject::WriteSchemeFile(false, g, w, PathOf("s.qbs")));
    EXPECT_EQ(testsupport::ReadFile(folder_ / "s.qbs"), "old");
    ASSERT_EQ(answers_.Boxes().size(), 1u);
    EXPECT_EQ(answers_.Boxes()[0].text, "File " + PathOf("s.qbs").str() +
                                            " arleady exists.\nDo you want to replace this file?");
    EXPECT_EQ(answers_.Boxes()[0].caption, "Lintaro Studio");
    EXPECT_EQ(answers_.Boxes()[0].type, UINT(MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2));

    answers_.Answer(IDYES);
    EXPECT_TRUE(CMenuProject::WriteSchemeFile(false, g, w, PathOf("s.qbs")));
    EXPECT_EQ(testsupport::ReadFile(folder_ / "s.qbs"), SchemeBytes(g));

    // A version 1 scheme is shorter than the version 2 one already in the file, so equal bytes
    // also show that nothing of the old content remains behind it.
    g.Int(1720) = 1;
    EXPECT_TRUE(CMenuProject::WriteSchemeFile(true, g, w, PathOf("s.qbs")));
    EXPECT_EQ(testsupport::ReadFile(folder_ / "s.qbs"), SchemeBytes(g));
    EXPECT_EQ(answers_.Boxes().size(), 2u);
}

// Two ways to fail: on Linux /dev/full can be opened but has no room for data, and the other path
// lies in a folder that does not exist.
TEST_F(SchemeFileOnDisk, WriteFailuresAreReported) {
    CMenuSettings g;
    CProjectSettings w;
    EXPECT_FALSE(CMenuProject::WriteSchemeFile(true, g, w, "/dev/full"));
    EXPECT_FALSE(CMenuProject::WriteSchemeFile(true, g, w, PathOf("missing/s.qbs")));
    EXPECT_TRUE(answers_.Boxes().empty());

    // Needed for /dev/full, which exists and so brings up the question about replacing. The path
    // in the missing folder goes straight to its error.
    answers_.Answer(IDYES);
    EXPECT_FALSE(CMenuProject::WriteSchemeFile(false, g, w, "/dev/full"));
    EXPECT_FALSE(CMenuProject::WriteSchemeFile(false, g, w, PathOf("missing/s.qbs")));
    // Box 0 is the question, box 1 the error for /dev/full and box 2 the error for the missing
    // folder.
    ASSERT_EQ(answers_.Boxes().size(), 3u);
    EXPECT_EQ(answers_.Boxes()[1].text, "Error: could not create /dev/full");
    EXPECT_EQ(answers_.Boxes()[2].text, "Error: could not create " + PathOf("missing/s.qbs").str());
    EXPECT_EQ(answers_.Boxes()[2].type, UINT(MB_ICONERROR));
}

TEST_F(SchemeFileOnDisk, ReadingAFileThatCannotBeOpened) {
    CMenuSettings g;
    CProjectSettings w;
    EXPECT_FALSE(CMenuProject::ReadSchemeFile(true, PathOf("missing.qbs"), g, w));
    EXPECT_TRUE(answers_.Boxes().empty());
    EXPECT_FALSE(CMenuProject::ReadSchemeFile(false, PathOf("missing.qbs"), g, w));
    // The program-wide quiet mode silences the box even though the call itself asked for it, so
    // the expectation depends on how the tests are run.
    if (IsQuietMode()) {
        EXPECT_TRUE(answers_.Boxes().empty());
    } else {
        ASSERT_EQ(answers_.Boxes().size(), 1u);
        EXPECT_EQ(answers_.Boxes()[0].text, "Error: could not open " + PathOf("missing.qbs").str());
    }
}

TEST_F(SchemeFileOnDisk, LoadSchemeReadsFromTheSchemesFolder) {
    CMenuSettings source;
    // Keys 108 and 644 belong to block 1: its list at 80 + 28 and its bold flag at 640 + 4.
    source.List(108).RemoveAll();
    source.List(108).AddTail("Verdana");
    source.List(108).AddTail("Arial");
    source.Int(644) = 1;
    source.Int(1720) = 2;
    CProjectSettings w;
    ASSERT_TRUE(CMenuProject::WriteSchemeFile(true, source, w, PathOf("Blue.qbs")));
    // The scheme is named without a path below, so the folder just written to has to be made the
    // place where LoadScheme looks.
    SetSchemesFolderOverride(folder_.Path().c_str());

    CMenuProject project;
    project.Reset();
    EXPECT_TRUE(CMenuProject::LoadScheme(true, "Blue.qbs", &project, nullptr));
    // The option form follows the loaded blocks.
    EXPECT_EQ(project.menuSettings.Text(2740), "Verdana, Arial");
    EXPECT_EQ(project.menuSettings.Int(2744), 1);
    // Without a project there is nothing to load into, so the call fails even though the file is
    // there.
    EXPECT_FALSE(CMenuProject::LoadScheme(true, "Blue.qbs", nullptr, nullptr));
    EXPECT_FALSE(CMenuProject::LoadScheme(true, "Missing.qbs", &project, nullptr));
    SetSchemesFolderOverride("");
}

// A list of 101 entries is refused as in the test above, but here the call still returns true,
// shows no box and leaves the list at its default.
TEST_F(SchemeFileOnDisk, ReadSchemeQuietNeverAsks) {
    CMenuSettings source;
    source.List(80).RemoveAll();
    for (int n = 0; n < 101; ++n)
        source.List(80).AddTail("f");
    std::istringstream in(SchemeBytes(source));
    CMenuProject project;
    EXPECT_TRUE(CMenuProject::ReadSchemeQuiet(in, project));
    EXPECT_EQ(FieldLine(project.menuSettings, 80), FieldLine(CMenuSettings(), 80));
    EXPECT_TRUE(answers_.Boxes().empty());
}

}  // namespace
