// The archive forms of the settings records: versions, read fixes and the
// texts whose stored form differs from the field.
#include <gtest/gtest.h>

#include "document/RecordLayout.h"
#include "document/tests/records_support.h"

namespace {

using records_test::Field;

// Whether the field table says a file of this version holds the field.
bool HeldAt(const FieldInfo& f, int version, bool marker) {
    // Fields kept only in the marker block depend on that block and not on the version. Fields
    // kept in both places are held if either one has them, and any other storage kind is never
    // held.
    switch (f.storage) {
    case FieldStorage::Marker: return marker;
    case FieldStorage::MarkerAndArchive: return marker || f.sinceVersion <= version;
    case FieldStorage::Archive: return f.sinceVersion <= version;
    default: return false;
    }
}

// Writes a record with every field set at `version`, reads it into a fresh
// record and checks each field against the table's storage column: held
// fields come back, the rest keep their defaults.
template <class Record>
void CheckVersion(int written, int readAs, bool marker, bool allConsumed) {
    Record source;
    // Every field gets a value of its own, so a field read into the wrong place or skipped shows
    // up as a difference.
    records_test::MakeDistinct(source);
    std::vector<BYTE> bytes = records_test::Bytes(
        source, [&](const Record& r, CArchive& ar) { RecordLayout::StoreAtVersion(r, ar, written); });
    Record loaded;
    const Record defaults;
    ULONGLONG consumed = 0;
    ASSERT_EQ(records_test::LoadInto(loaded, bytes, &consumed), "") << written;
    // Compares how far the reader got with the size of the data. Some versions are expected to
    // leave bytes unread, so the caller says which outcome is right.
    EXPECT_EQ(consumed == bytes.size(), allConsumed) << written;
    for (const FieldInfo& f : Record::Table().Fields()) {
        const Record& expected = HeldAt(f, readAs, marker) ? source : defaults;
        // Key 320 tells whether a marker block was found. Without one the reader sets it to 0, so
        // it is compared with 0 and not with its default.
        if (f.key == 320 && !marker)
            EXPECT_EQ(loaded.Int(320), 0) << written;
        else
            EXPECT_EQ(Field(loaded, f.key), Field(expected, f.key)) << "version " << written;
    }
}

TEST(RecordArchiveTest, ProjectSettingsOfEveryVersion) {
    // Below 30000: the form without a version (only the fields every version has).
    CheckVersion<CProjectSettings>(3, 0, true, true);
    // Each version is written and read as itself, so a field that begins at a version is tested on
    // both sides of that step.
    for (int v = 30000; v <= 30010; ++v)
        CheckVersion<CProjectSettings>(v, v, true, true);
    // Versions above 30010 are treated as 30010: the same fields come back and no bytes are left
    // over.
    CheckVersion<CProjectSettings>(30011, 30010, true, true);
    CheckVersion<CProjectSettings>(31000, 30010, true, true);
}

TEST(RecordArchiveTest, ProjectSettingsWithoutMarkerBlock) {
    CProjectSettings source;
    records_test::MakeDistinct(source);
    // With 0 here the writer leaves out the marker block, so fields stored only there have to come
    // back with their defaults.
    source.Int(320) = 0;
    CProjectSettings loaded;
    ASSERT_EQ(records_test::LoadInto(loaded, records_test::Stored(source)), "");
    for (const FieldInfo& f : CProjectSettings::Table().Fields()) {
        bool held = f.storage == FieldStorage::Archive || f.storage == FieldStorage::MarkerAndArchive ||
                    f.key == 320;  // 0 both ways: no block written, none found
        EXPECT_EQ(Field(loaded, f.key), Field(held ? source : CProjectSettings(), f.key)) << f.key;
    }
}

TEST(RecordArchiveTest, ProjectSettingsFormWithoutVersion) {
    // Text K0, the count 3 of list 8, its texts, lists 36 and 64, K120, K128.
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Writes the stream by hand, without the writer under test, so the order and width of each
        // value are fixed here. Each list is its count followed by that many texts.
        ar << CString("k0") << static_cast<DWORD>(3) << CString("a") << CString("") << CString("c")
           << static_cast<DWORD>(1) << CString("x") << static_cast<DWORD>(0) << static_cast<LONG>(7)
           << static_cast<LONG>(-8);
        ar.Close();
    }
    CProjectSettings s;
    ULONGLONG consumed = 0;
    ASSERT_EQ(records_test::LoadInto(s, file.Data(), &consumed), "");
    EXPECT_EQ(consumed, file.Data().size());
    // A field dump is the key, its kind and the value, with text in hex: "k0" becomes 6b30. In a
    // list the count comes first and a dash stands for an empty text, so "a", "", "c" gives "3 61
    // - 63".
    EXPECT_EQ(Field(s, 0), "0 s 6b30");
    EXPECT_EQ(Field(s, 8), "8 l 3 61 - 63");
    EXPECT_EQ(Field(s, 36), "36 l 1 78");
    EXPECT_EQ(Field(s, 64), "64 l 0");
    EXPECT_EQ(s.Int(120), 7);
    EXPECT_EQ(s.Int(128), -8);
    // The stream ends after K128, so no marker block was found.
    EXPECT_EQ(s.Int(320), 0);
}

TEST(RecordArchiveTest, MarkerIsRecognisedIgnoringCase) {
    CProjectSettings source;
    source.Int(180) = 42;
    std::vector<BYTE> bytes = records_test::Stored(source);
    // Makes sure that the byte changed next really is the marker's letter.
    ASSERT_EQ(bytes[4], 'W');
    bytes[4] = 'w';  // "...wOM..."
    CProjectSettings loaded;
    ASSERT_EQ(records_test::LoadInto(loaded, bytes), "");
    EXPECT_EQ(loaded.Int(180), 42);
    // Reads 1 because the block was still recognised with the letter changed.
    EXPECT_EQ(loaded.Int(320), 1);
}

TEST(RecordArchiveTest, MenuSettingsOfEveryVersion) {
    // These settings have no marker block, so what is held depends on the version alone.
    for (int v = 300; v <= 323; ++v)
        CheckVersion<CMenuSettings>(v, v, false, true);
    CheckVersion<CMenuSettings>(999, 999, false, true);
    // Outside 300 to 999 the reader stops after K1752 and leaves the rest.
    CheckVersion<CMenuSettings>(299, 0, false, true);
    // Written at 0 or 299 the data has no later fields, so everything is consumed. At 1000 and
    // above the writer does store them, but the reader stops early, so bytes remain.
    CheckVersion<CMenuSettings>(0, 0, false, true);
    CheckVersion<CMenuSettings>(1000, 0, false, false);
    CheckVersion<CMenuSettings>(0x7FFFFFFF, 0, false, false);
}

TEST(RecordArchiveTest, ValuesFixedOnReading) {
    struct Case { int key; int stored; int read; };
    // For key 1720 the values 2 and 9 turn into 1 and the others listed stay. For key 2640 only
    // 100, 101 and 102 are kept and the rest become 100, negative ones included.
    const Case cases[] = {
        {1720, 2, 1}, {1720, 9, 1}, {1720, 1, 1}, {1720, 0, 0}, {1720, 3, 3}, {1720, 10, 10},
        {2640, 7, 100}, {2640, 99, 100}, {2640, 100, 100}, {2640, 101, 101}, {2640, 102, 102},
        {2640, 103, 100}, {2640, -101, 100},
    };
    for (const Case& c : cases) {
        CMenuSettings source;
        source.Int(c.key) = c.stored;
        CMenuSettings loaded;
        ASSERT_EQ(records_test::LoadInto(loaded, records_test::Stored(source)), "");
        EXPECT_EQ(loaded.Int(c.key), c.read) << c.key << " stored as " << c.stored;
    }
}

TEST(RecordArchiveTest, ConditionalTextsAreStoredEmptyWhileTheirSwitchIsOff) {
    struct Case { int text; int flag; int flagValue; bool kept; };
    // The switch counts as on for any value but 0, so 5 and -1 both keep the text. The switch's
    // own value comes back unchanged either way.
    for (Case c : {Case{344, 372, 0, false}, {344, 372, 5, true}, {2556, 2684, 0, false}, {2556, 2684, -1, true}}) {
        CProjectSettings w;
        CMenuSettings g;
        // The two keys belong to different record types. Both convert to SettingsValues, so one
        // reference can fill whichever record the case needs.
        SettingsValues& v = c.text == 344 ? static_cast<SettingsValues&>(w) : g;
        v.Text(c.text) = "kept?";
        v.Int(c.flag) = c.flagValue;
        CProjectSettings wl;
        CMenuSettings gl;
        if (c.text == 344)
            ASSERT_EQ(records_test::LoadInto(wl, records_test::Stored(w)), "");
        else
            ASSERT_EQ(records_test::LoadInto(gl, records_test::Stored(g)), "");
        const SettingsValues& loaded = c.text == 344 ? static_cast<const SettingsValues&>(wl) : gl;
        EXPECT_EQ(loaded.Text(c.text), c.kept ? "kept?" : "") << c.text;
        EXPECT_EQ(loaded.Int(c.flag), c.flagValue);
    }
}

// Blanks after the semicolon are skipped, and with nothing at all after it the second text becomes
// a copy of the first. That is why the writer puts a space after it when the second text is empty:
// "a; " gives "a" and "", but "a;" gives "a" twice.
TEST(RecordArchiveTest, PackedTextsSplitAtTheFirstSemicolon) {
    struct Case { const char* packed; const char* first; const char* second; };
    const Case cases[] = {
        {"a; ", "a", ""},          // what the writer makes of a and an empty second text
        {"a;b", "a", "b"},
        {"a;  \tb c", "a", "b c"},
        {"a;b;c", "a", "b;c"},
        {"abc", "", ""},           // no semicolon
        {"a;", "a", "a"},          // nothing after it: the first is copied
        {";b", "", "b"},
        {";", "", ""},
        {"", "", ""},
    };
    // Describes one packed field by its two keys, so it can be read alone without storing a whole
    // record.
    const RecordLayout::Entry packed{RecordLayout::Op::PackedText, 2396, 2400};
    for (const Case& c : cases) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar << CString(c.packed);
            // Close writes the buffered data to the file. That leaves the position at the end, so
            // the file is rewound before it is read.
            ar.Close();
        }
        file.SeekToBegin();
        CMenuSettings s;
        // Both texts start with a value so that an empty result proves they were really
        // overwritten.
        s.Text(2396) = "old";
        s.Text(2400) = "old";
        CArchive ar(&file, CArchive::load);
        RecordLayout::Read(ar, s, packed);
        EXPECT_EQ(s.Text(2396), c.first) << c.packed;
        EXPECT_EQ(s.Text(2400), c.second) << c.packed;
    }
    // And through the writer.
    for (const Case& c : {Case{"", "a", ""}, Case{"", "a", "b"}, Case{"", "", "b"}}) {
        CMenuSettings source;
        source.Text(2396) = c.first;
        source.Text(2400) = c.second;
        CMenuSettings loaded;
        ASSERT_EQ(records_test::LoadInto(loaded, records_test::Stored(source)), "");
        EXPECT_EQ(loaded.Text(2396), c.first);
        EXPECT_EQ(loaded.Text(2400), c.second);
    }
}

TEST(RecordArchiveTest, ItemListCountsBelowOneLeaveTheListEmpty) {
    // The count is read as a signed number. Taken as unsigned, -1 would ask for 4294967295 items.
    for (LONG count : {0, -1, static_cast<LONG>(0x80000000)}) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            // The number after the count is a sentinel: reading it back intact below shows that
            // the list took the count and nothing more.
            ar << count << static_cast<DWORD>(0xABCD);
            ar.Close();
        }
        file.SeekToBegin();
        CArchive ar(&file, CArchive::load);
        CMenuSettings s;
        s.SearchBox().Load(ar);
        EXPECT_EQ(s.SearchBox().GetCount(), 0) << count;
        DWORD next;
        ar >> next;
        EXPECT_EQ(next, 0xABCDu);
    }
}

}  // namespace
