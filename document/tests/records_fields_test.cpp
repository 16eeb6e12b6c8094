// The field tables and defaults of the two settings records.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

#include "document/tests/records_support.h"

namespace {

using records_test::Field;

// Looks up keys in the field tables and through the typed accessors of a record. A key found in
// the table is still refused by an accessor of another kind, so a lookup has to fit both the key
// and its kind.
TEST(RecordFieldsTest, KeysAreTypedAndGapsNameNothing) {
    const SettingsFieldTable& g = CMenuSettings::Table();
    const SettingsFieldTable& w = CProjectSettings::Table();
    EXPECT_EQ(w.Fields().size(), 71u);
    // Keys inside the records' layout that name no field.
    for (int key : {1644, 2372, 2380, 2388, 3004, 3016, 3028, 3120, 3136, 3172, 3188, 3220, 3340, 3348, 3356,
                    1, 3368, -4})
        EXPECT_EQ(g.Find(key), nullptr) << key;
    for (int key : {140, 392, 620, 2})
        EXPECT_EQ(w.Find(key), nullptr) << key;

    // These lookups go through a record instead of its table, where a mismatch throws instead of
    // giving a null pointer.
    CMenuSettings s;
    EXPECT_THROW(s.Int(1848), SettingsFieldTable::Exception);  // a text
    EXPECT_THROW(s.Text(1644), SettingsFieldTable::Exception);
    // Key 2428 does exist, but as a pair list, so this failure comes from the kind alone. The try
    // form is used because the exact message, with key and record letter, is compared as well.
    try {
        s.List(2428);
        ADD_FAILURE();
    } catch (const SettingsFieldTable::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Settings: no text list field with key 2428 in record 'g'");
    }
    // Block members: base + i * step.
    EXPECT_EQ(s.Text(812), "#003063");
    EXPECT_EQ(s.Text(1292), "12px");
    EXPECT_EQ(s.Text(1452), "White");
    // 80 + 28 * 19 is 612, a text list in the block that starts at 80 with 28 per entry. The next
    // line works out as 1040 + 228 + 8 = 1276, an int at offset 8 of a 12-wide entry.
    EXPECT_EQ(g.Find(80 + 28 * 19)->kind, FieldKind::TextList);
    EXPECT_EQ(g.Find(1040 + 12 * 19 + 8)->kind, FieldKind::Int);
}

TEST(RecordFieldsTest, MenuSettingsDefaults) {
    CMenuSettings s;
    struct IntCase { int key; int value; };
    // Each pair is a key and its expected default. The key is streamed into the failure message,
    // since the values alone would not tell which entry was wrong.
    for (IntCase c : {IntCase{3100, -1}, {2716, -1}, {2720, -1}, {2060, 0xFF0000}, {2064, 0xFFFFFF},
                      {2640, 100}, {1720, 1}, {2648, 1}, {1920, 100}, {3328, 11}, {2592, 0}})
        EXPECT_EQ(s.Int(c.key), c.value) << c.key;
    EXPECT_EQ(s.Text(2740), "Verdana,Arial,Helvetica");
    EXPECT_EQ(s.Text(2748), "Verdana,Arial,Helvetica");
    EXPECT_EQ(s.Text(1848), "sitemap.html");
    EXPECT_EQ(s.Text(2488), "Navigate\\---------------");
    // Compares two fields with each other, so this holds for whatever shared text the defaults
    // use.
    EXPECT_EQ(s.Text(2612), s.Text(1804));
    EXPECT_EQ(s.List(1724).GetCount(), 18);
    EXPECT_EQ(s.List(1724).GetTail(), "default.cfm");
    EXPECT_EQ(s.Pairs(2428).GetCount(), 6);
    EXPECT_EQ(s.List(80 + 28 * 7).GetHead(), "Verdana");
    EXPECT_EQ(s.SearchBox().GetCount(), 6);
    // ASSERT stops the test on a null position, which the next line would otherwise hand to GetAt.
    ASSERT_NE(s.SearchBox().FindIndex(1), nullptr);
    EXPECT_EQ(s.SearchBox().GetAt(s.SearchBox().FindIndex(1)).GetText(0), "Search: ");
    EXPECT_EQ(s.ResultFormat().GetCount(), 9);
    EXPECT_EQ(s.ResultOverview().GetCount(), 18);
}

TEST(RecordFieldsTest, ItemTextsOutsideZeroToTwoAreEmpty) {
    CSearchBoxItem box(1, "a", "b");
    CResultFormatItem format(2, "c", "d");
    // -1 and 3 lie directly outside the valid range 0 to 2, and 100 lies far outside it.
    for (int index : {-1, 3, 100}) {
        EXPECT_TRUE(box.GetText(index).IsEmpty()) << index;
        EXPECT_TRUE(format.GetText(index).IsEmpty()) << index;
    }
    EXPECT_EQ(box.GetText(1), "b");
    EXPECT_EQ(format.GetText(0), "c");
}

// Every field is first moved away from its default, so a field that SetDefaults leaves out shows
// up as a difference from a freshly built record.
TEST(RecordFieldsTest, SetDefaultsRestoresEveryFieldExceptTheKeptOnes) {
    CMenuSettings g;
    CProjectSettings w;
    const std::string gDefaults = RecordDump::Dump(g), wDefaults = RecordDump::Dump(w);
    records_test::MakeDistinct(g);
    records_test::MakeDistinct(w);
    g.SetDefaults();
    // The result overview list is reset by its own call, made before the comparison of all the
    // fields below.
    g.SetDefaultResultOverview();
    w.SetDefaults();
    // The second call shows that resetting twice adds nothing: list 500 must still hold one entry
    // afterwards, not two.
    w.SetDefaults();
    for (const FieldInfo& f : CMenuSettings::Table().Fields()) {
        // Key 2592 keeps what MakeDistinct wrote, 1000003 + 2592 = 1002595, although its default
        // is 0.
        if (f.key == 2592)
            EXPECT_EQ(g.Int(2592), 1000003 + 2592);
        else
            EXPECT_EQ(Field(g, f.key), RecordDump::DumpField(CMenuSettings(), f));
    }
    for (const FieldInfo& f : CProjectSettings::Table().Fields()) {
        // Key 588 keeps the two entries that MakeDistinct added.
        if (f.key == 588)
            EXPECT_EQ(w.List(588).GetCount(), 2);
        else
            EXPECT_EQ(Field(w, f.key), RecordDump::DumpField(CProjectSettings(), f));
    }
    EXPECT_EQ(w.List(500).GetCount(), 1);
    EXPECT_EQ(w.List(500).GetHead(), "PHPSESSID");
    EXPECT_NE(RecordDump::Dump(g), gDefaults);  // 2592 kept
    EXPECT_NE(RecordDump::Dump(w), wDefaults);  // 588 kept
}

// Changes the source after copying, in a list, in an item inside a list and in a text. A copy that
// shared storage with its source would show one of these changes.
TEST(RecordFieldsTest, CopiesAreDeep) {
    CMenuSettings a;
    CMenuSettings b(a);
    a.List(1724).RemoveAll();
    a.SearchBox().GetHead().texts[0] = "changed";
    a.SkinName() = "skin";
    EXPECT_EQ(b.List(1724).GetCount(), 18);
    EXPECT_NE(b.SearchBox().GetHead().texts[0], "changed");
    EXPECT_TRUE(b.SkinName().IsEmpty());
    // Assignment is tested while the two records differ, so the skin name can only have come from
    // a.
    b = a;
    EXPECT_EQ(b.SkinName(), "skin");
}

// Writes through the named accessors and reads back by key, which works only if each accessor
// returns a reference to the stored field and not a copy.
TEST(RecordFieldsTest, NamedAccessorsReachTheirKeys) {
    CMenuSettings s;
    s.MenuKind() = 1;
    s.BitmapSchemeFlag() = 1;
    s.SkinName() = "Blue";
    s.Orientation() = 1;
    s.FadingTime() = 250;
    s.DelayBeforeOpen() = 75;
    EXPECT_EQ(s.Int(3324), 1);
    EXPECT_EQ(s.Int(2004), 1);
    EXPECT_EQ(s.Text(2000), "Blue");
    EXPECT_EQ(s.Int(1944), 1);
    EXPECT_EQ(s.Int(1912), 250);
    EXPECT_EQ(s.Int(3308), 75);
}

// The default stylesheet must be one that an XSLT processor accepts.
TEST(RecordFieldsTest, StylesheetSkeletonIsAWorkingStylesheet) {
    std::string dir = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
    // The process id keeps test runs that go on at the same time from sharing files.
    std::string base = dir + "/records-xsl-" + std::to_string(::getpid());
    {
        // Binary mode keeps the CR LF pairs as they are. The stream is a temporary, so it is
        // flushed and closed at the end of the statement, before xsltproc reads the file.
        std::ofstream(base + ".xsl", std::ios::binary) << CMenuSettings().Text(2260).str();
        std::ofstream(base + ".xml") << "<sitemap><node><text>a</text></node></sitemap>\n";
    }
    // Error messages go to the same file as the result, so that a failed check can print them.
    std::string command = "xsltproc " + base + ".xsl " + base + ".xml > " + base + ".out 2>&1";
    int status = std::system(command.c_str());
    std::ifstream out(base + ".out");
    std::string output((std::istreambuf_iterator<char>(out)), std::istreambuf_iterator<char>());
    EXPECT_EQ(status, 0) << output;
    // The built-in rules copy the text through.
    EXPECT_NE(output.find('a'), std::string::npos) << output;
    for (const char* ext : {".xsl", ".xml", ".out"})
        std::remove((base + ext).c_str());
    // Seven lines joined by CR LF, none after the last.
    CString skeleton = CMenuSettings().Text(2260);
    // Replace returns the number of replacements: seven lines have six separators between them. It
    // also changes skeleton, but the last 17 characters checked next contain no line end.
    EXPECT_EQ(skeleton.Replace("\r\n", "\n"), 6);
    EXPECT_EQ(skeleton.Right(17), "</xsl:stylesheet>");
}

}  // namespace
