/*
 * Builds the bytes of project files by hand and checks that loading and saving treat them exactly
 * as expected. Helpers form the item records and the two members, "settings.qb" and
 * "settings.LZP", and pack them into a container. The tests pass those bytes to Load, then compare
 * the result code, the message boxes and a printed form of the project. Save supplies bytes in the
 * other direction, for comparison, damage and cutting. The fixtures redirect the temporary folder
 * and script the message boxes, so leftover files and unexpected boxes show up as failures.
 */
#include <filesystem>
#include <map>

#include "testsupport/ScopedCodePage.h"
#include "testsupport/TestSupport.h"
#include "document/ContainerFile.h"
#include "foundation/Filesystem.h"
#include "document/ElementTree.h"
#include "document/tests/formats_support.h"
#include "platform/win32/MessageBox.h"

namespace {

using formats_test::Container;
using formats_test::Describe;
using formats_test::Load;
using formats_test::LoadResult;
using formats_test::RecordsOf;
using formats_test::Save;
using formats_test::State;
using formats_test::U32;

// The archive's short string form: one length byte, then the characters.
std::string Str(const std::string& text) { return char(text.size()) + text; }

// The values of one item record, from which LinkRecord forms bytes. The two icons are not
// constructor arguments and stay empty unless a test sets them.
struct Link {
    Link(std::string text, std::string url, DWORD hasChildren = 0,
         std::map<std::string, std::string> styles = {}, std::string frame = "")
        : text(std::move(text)), url(std::move(url)), hasChildren(hasChildren), styles(std::move(styles)),
          frame(std::move(frame)) {}
    std::string text;
    std::string url;
    // Written as given and not worked out from any tree, so an expected record for an item with
    // children must be built with 1 here.
    DWORD hasChildren;
    std::map<std::string, std::string> styles;  // TextColor ... TextStyle
    std::string frame, leftIcon, rightIcon;
};

// A link record as the writer forms it, after its marker.
std::string LinkRecord(const Link& link) {
    // This leading word selects the record form. With 0x1001 six style strings come before the
    // text; the form starting with 1, built by hand in the tests below, goes straight to the text.
    std::string bytes = U32(0x1001);
    // The order of the names is the byte order of the record. A style the link does not have still
    // takes its place as an empty string, which is a single zero length byte.
    for (const char* name : {"TextColor", "BgColor", "PopupBgColor", "PopupWidth", "StatusText", "TextStyle"}) {
        auto it = link.styles.find(name);
        bytes += Str(it == link.styles.end() ? "" : it->second);
    }
    // The record closes with the flags word 2 and an empty string, together five bytes. Tests that
    // need other flags overwrite four bytes at size() - 5, so a change to this tail must be
    // carried over to them.
    return bytes + Str(link.text) + Str(link.frame) + Str(link.leftIcon) + Str(link.rightIcon) + U32(1) +
           U32(0) + Str("") + U32(link.hasChildren) + Str(link.url) + U32(2) + Str("");
}

// The tail of "settings.qb" after the records and the legacy block.
std::string ItemSection(CMenuProject& project) {
    std::string qb = formats_test::Stored([&](CArchive& ar) { CMenuProject::Serialize(ar, project); });
    std::string records = RecordsOf(project);
    // The cut below is only meaningful if the stored bytes start with exactly the records
    // RecordsOf gives, so this is checked first.
    EXPECT_EQ(qb.substr(0, records.size()), records);
    return qb.substr(records.size());
}

// A project file holding the given "settings.qb" tail after a new project's records.
std::string ProjectBytes(const std::string& items, const std::string* lzp = nullptr) {
    // The records come from a reset project, so what a test sees after a load comes from the items
    // and the optional "settings.LZP" it passed in.
    CMenuProject fresh;
    fresh.Reset();
    std::vector<std::pair<std::string, std::string>> entries;
    // With a null pointer the container has no "settings.LZP" member at all, which is a different
    // case from an empty one.
    if (lzp)
        entries.emplace_back("settings.LZP", *lzp);
    entries.emplace_back("settings.qb", RecordsOf(fresh) + items);
    return Container(entries);
}

// Gives each test a private temporary root and scripted message boxes, and after the test checks
// that loads and saves left nothing behind in the working folder.
class ProjectFile : public ::testing::Test {
protected:
    void SetUp() override { platform::win32::SetAnswerer(&answers_); }
    void TearDown() override {
        // The answerer is a member of the fixture, so the platform layer must let go of its
        // address before the fixture is destroyed.
        platform::win32::SetAnswerer(nullptr);
        // Every temporary folder is gone again.
        std::filesystem::path qbtemp = std::filesystem::path(temp_.Path()) / ("lintaro-" + std::to_string(getuid())) / "QBTemp";
        // A test that never got as far as creating the working folder is fine; if the folder
        // exists, it must be empty.
        if (std::filesystem::exists(qbtemp)) {
            EXPECT_TRUE(std::filesystem::is_empty(qbtemp));
        }
    }

    // The fixtures' texts are code page 1252 bytes, kept as they are.
    testsupport::ScopedCodePage codePage_{1252};
    // Must be declared before tmpdir_, which takes its value from this folder's path while the
    // members are constructed in order.
    testsupport::TempFolder temp_{"project"};
    testsupport::ScopedEnv tmpdir_{"TMPDIR", temp_.Path()};
    platform::win32::ScriptedAnswerer answers_;
};

// Pins the marker words between item records: 2 opens a level before its first record, 1 precedes
// a further record on the same level, and 0 ends a level.
TEST_F(ProjectFile, ItemRecordsWithMarkers) {
    CMenuProject project;
    Describe(project, "");
    // Even a project without items writes three words: an empty folder list, an item list that
    // ends at once, and the closing zero.
    EXPECT_EQ(ItemSection(project), U32(0) + U32(0) + U32(0));

    // The number after "item" is the level, and texts are given as hex bytes with "-" for an empty
    // one. So 726564 here must come out as "red" in the record below.
    Describe(project,
             "item 1 41\nprop URL 612e68746d\nprop TextColor 726564\nprop Frame 5f746f70\n"
             "item 2 42\nprop StatusText 7374\nitem 3 -\n"
             "item 1 43\nprop PopupWidth 313230\nitem 2 -\n");
    Link a{"A", "a.htm", 1, {{"TextColor", "red"}}, "_top"};
    // B and C have only an item with an empty text below them. That child gets no record, yet its
    // parent's children word is still 1.
    Link b{"B", "", 1, {{"StatusText", "st"}}};
    Link c{"C", "", 1, {{"PopupWidth", "120"}}};
    // Read in order: no folders, open the top level, A, open A's children, B, end that level, next
    // on the top level, C, end of the top level, closing zero.
    EXPECT_EQ(ItemSection(project), U32(0) + U32(2) + LinkRecord(a) + U32(2) + LinkRecord(b) + U32(0) + U32(1) +
                                        LinkRecord(c) + U32(0) + U32(0));
}

// Loads records in forms the writer does not produce here: one without styles, two that name a
// file in a folder, and one that carries a nested record. A filled legacy block ahead of them must
// be passed over without shifting what follows.
TEST_F(ProjectFile, ReadsOlderRecordForms) {
    std::string noStyles = U32(1) + Str("Plain") + Str("") + Str("") + Str("") + U32(1) + U32(0) + Str("") +
                           U32(0) + Str("p.htm") + U32(0);
    // The folder argument is an index into the folder list. The item's URL is put together from
    // that folder's name and "f.htm" when it is loaded.
    auto fileItem = [](DWORD folder) {
        return U32(0x1000) + Str("blue") + Str("") + Str("") + Str("") + Str("") + Str("") + Str("File") +
               Str("") + Str("") + Str("") + U32(1) + U32(0) + Str("f.htm") + U32(0) + U32(folder) + U32(0) +
               U32(0);
    };
    Link outer{"Outer", "o.htm"};
    // The flags word lies five bytes before the end, ahead of the empty string's length byte, so
    // that string stays in place and the nested record can simply be appended.
    std::string nested = LinkRecord(outer);
    nested.replace(nested.size() - 5, 4, U32(3));  // tail flags: extra string and a nested record
    nested += U32(2) + LinkRecord({"Inner", "i.htm"});
    // One group followed by the zero that ends the block. That zero takes the place of the four
    // bytes cut from the records below.
    std::string legacy = U32(5) + Str("x") + Str("y") + U32(1) + Str("p") + Str("q") + U32(9) + U32(0);
    // Two folders: "docs" with one file and "more" with none. Index 0 therefore gives
    // "docs/f.htm", while index 7 is beyond the list and leaves plain "f.htm".
    std::string folders = U32(2) + Str("docs") + U32(1) + Str("f.htm") + Str("more") + U32(0);
    std::string items = folders + U32(2) + noStyles + U32(1) + fileItem(0) + U32(1) + fileItem(7) + U32(1) +
                        nested + U32(0) + U32(0);

    CMenuProject fresh;
    fresh.Reset();
    std::string records = RecordsOf(fresh);
    records.resize(records.size() - 4);  // the legacy block's end comes with the group
    std::string file = Container({{"settings.qb", records + legacy + items}});
    CMenuProject project;
    ASSERT_EQ(Load(project, file), LoadResult::Loaded);
    std::string tree = ProjectText::Print(project);
    // The settings lines follow the items in the printed text and start with "w ", so this keeps
    // the items alone.
    tree = tree.substr(0, tree.find("w "));
    EXPECT_EQ(tree,
              "item 1 506c61696e\nprop URL 702e68746d\n"
              "item 1 46696c65\nprop TextColor 626c7565\nprop URL 646f63732f662e68746d\n"
              "item 1 46696c65\nprop TextColor 626c7565\nprop URL 662e68746d\n"
              "item 1 4f75746572\nprop URL 6f2e68746d\n"
              "item 2 496e6e6572\nprop URL 692e68746d\n");
    // Ids run from 1 in file order.
    EXPECT_EQ(ElementTree::GetChild(-1, 0, project.elements), 1);
    // Outer is the fourth record and gets id 4; its nested record is numbered right after it and
    // becomes its first child.
    EXPECT_EQ(ElementTree::GetChild(4, 0, project.elements), 5);
    EXPECT_EQ(project.lastElementId, 5);
}

// Forms an item section whose items go down a single chain, depth levels deep. The chain is made
// either from ordinary child levels or from records nested in each other's tails, because the
// depth limit has to hold for both.
std::string Nested(int depth, bool asNestedRecords) {
    std::string bytes = U32(0);
    Link link{"x", ""};
    if (asNestedRecords) {
        std::string record = LinkRecord(link);
        // Turns the tail flags from 2 to 3, which announces a nested record after the closing
        // string.
        record.replace(record.size() - 5, 4, U32(3));
        bytes += U32(2);
        // Starts at 1 because the innermost record is added after the loop with unchanged flags.
        // For depth 3 that gives two records that announce another and one that does not.
        for (int i = 1; i < depth; ++i)
            bytes += record + U32(2);
        // Nested records open no level of their own, so one level end and the closing zero are
        // enough at any depth.
        return bytes + LinkRecord(link) + U32(0) + U32(0);
    }
    for (int i = 0; i < depth; ++i)
        bytes += U32(2) + LinkRecord(link);
    for (int i = 0; i < depth; ++i)
        bytes += U32(0) + U32(0);
    // The loop above adds two zero words per level and the last word is dropped here, so depth 2
    // ends in three zeros.
    return bytes.substr(0, bytes.size() - 4);
}

// Checks both sides of the limit: kMaxDepth levels load, one more is an archive error that leaves
// the project loaded just before untouched.
TEST_F(ProjectFile, NestingDeeperThanTheLimitIsMalformed) {
    for (bool asNestedRecords : {false, true}) {
        CMenuProject project;
        ASSERT_EQ(Load(project, ProjectBytes(Nested(ElementTree::kMaxDepth, asNestedRecords))), LoadResult::Loaded);
        // Ids are handed out one per record, so the last id equals the depth and shows that no
        // level was lost.
        EXPECT_EQ(project.lastElementId, ElementTree::kMaxDepth);
        std::string before = State(project);
        EXPECT_EQ(Load(project, ProjectBytes(Nested(ElementTree::kMaxDepth + 1, asNestedRecords))),
                  LoadResult::ArchiveError);
        EXPECT_EQ(State(project), before);
    }
    // Nor does a save write what its reader would refuse.
    CMenuProject deep;
    deep.Reset();
    int parent = ElementTree::kRootId;
    // The bound is inclusive, so this builds kMaxDepth + 1 levels, each new item being the parent
    // of the next.
    for (int i = 0; i <= ElementTree::kMaxDepth; ++i) {
        CItemData data;
        data.text = "d";
        parent = ElementTree::InsertElement(false, 0, data, parent, -1, deep, nullptr);
    }
    // Starts as true so that the check below passes only if Save really reports the failure.
    bool saved = true;
    Save(deep, &saved);
    EXPECT_FALSE(saved);
}

// Forms a "settings.LZP" member: a leading 1, the given area bytes and, on request, the settings
// fields as the project itself writes them. The delay goes into field 3308, which tests read back
// to tell whether the fields were taken from the file.
std::string Lzp(const std::string& areas, bool withSettings, DWORD delay = 777) {
    std::string bytes = U32(1) + areas;
    if (!withSettings)
        return bytes;
    CMenuProject project;
    project.Reset();
    project.menuSettings.Int(3308) = static_cast<int>(delay);
    std::string full = formats_test::Stored([&](CArchive& ar) { CMenuProject::WriteLzpSettings(ar, project); });
    return bytes + full;
}

// Separates what is tolerated from what is malformed. Missing or cut fields and counts of 1001
// still load with default settings, but a file that stops inside an area fails as a whole.
TEST_F(ProjectFile, SettingsLzpAreasAndFields) {
    // Offsets matter below: four words and three short strings make 22 bytes, two more words reach
    // 30, and the 16 raw bytes reach 46. The count of the key and value pairs stands at 46.
    std::string area = U32(3) + U32(1) + U32(2) + U32(3) + Str("a") + Str("b") + Str("c") + U32(4) + U32(5) +
                       std::string(16, '\x5a') + U32(1) + Str("k") + Str("v") + U32(2) + U32(7) + U32(8);
    const std::string noAreas = Str("") + U32(0);
    struct Case {
        const char* what;
        std::string lzp;
        int areas;
        int delay;
    };
    CMenuProject reset;
    reset.Reset();
    // Taken from a reset project instead of being written as a number, so the test keeps working
    // if the default changes.
    const int resetDelay = reset.menuSettings.Int(3308);
    // The cut to 12 bytes leaves the 9 bytes of the leading word, the empty string and the zero
    // count, plus 3 bytes of the first field. The "1001 pairs" row keeps the area's first 46 bytes
    // and puts its own count behind them.
    const Case cases[] = {
        {"whole", Lzp(Str("list") + U32(1) + area, true), 1, 777},
        {"ends after the areas", Lzp(noAreas, false), 0, resetDelay},
        {"ends inside the fields", Lzp(noAreas, true).substr(0, 12), 0, resetDelay},
        {"1001 areas", Lzp(Str("") + U32(1001) + area, true), 0, resetDelay},
        {"1001 pairs", Lzp(Str("") + U32(1) + area.substr(0, 46) + U32(1001), true), 0, resetDelay},
    };
    for (const Case& c : cases) {
        CMenuProject project;
        ASSERT_EQ(Load(project, ProjectBytes(U32(0) + U32(0) + U32(0), &c.lzp)), LoadResult::Loaded) << c.what;
        EXPECT_EQ(project.areas.GetCount(), c.areas) << c.what;
        EXPECT_EQ(project.menuSettings.Int(3308), c.delay) << c.what;
    }
    // An area goes through a save unchanged.
    CMenuProject project;
    std::string lzp = Lzp(Str("") + U32(1) + area, true);
    ASSERT_EQ(Load(project, ProjectBytes(U32(0) + U32(0) + U32(0), &lzp)), LoadResult::Loaded);
    std::string saved = Save(project);
    // The area bytes can be looked for directly because the container stores its members as they
    // are.
    EXPECT_NE(saved.find(U32(1) + Str("") + U32(1) + area), std::string::npos);
    // A file that ends inside the areas is malformed.
    std::string cut = Lzp(Str("") + U32(1) + area.substr(0, 30), false);
    EXPECT_EQ(Load(project, ProjectBytes(U32(0) + U32(0) + U32(0), &cut)), LoadResult::ArchiveError);
}

// A project in the text form that Describe takes, with every style, both icons, a byte above 7F in
// a text, three levels, an empty item and an area. The area line follows the order of the area
// record, with one pair and then two closing values.
const char kDescription[] =
    "w 4 s 6f7574\n"
    "g 1848 s 696e6465782e68746d\n"
    "g 2740 s 5461686f6d61\n"
    "item 1 486f6d65\nprop URL 696e6465782e68746d\nprop StatusText 22686f6d6522\n"
    "prop LeftIcon 6c2e676966\nprop RightIcon 722e676966\nprop TextStyle 62\nprop BgColor 23666666\n"
    "prop PopupBgColor 23303030\nprop PopupWidth 313530\nprop TextColor 23313131\nprop Frame 6d61696e\n"
    "item 2 e46f6d706c65\nprop URL 6475722f5c782e68746d\n"
    "item 3 64656570\nitem 2 -\n"
    "item 1 41626f7574\n"
    "area 9 1 2 3 61 - 63 4 5 000102030405060708090a0b0c0d0e0f 1 6b 76 2 1 3\n"
    "placeholders\n";

// Saves, loads and saves again, for the built-in sample and for the description above. Equal bytes
// show that a load loses nothing that a save writes.
TEST_F(ProjectFile, SavedLoadedAndSavedAgainIsByteIdentical) {
    for (bool sample : {true, false}) {
        CMenuProject project;
        if (sample) {
            Describe(project, "");
            ElementTree::AddSampleItems(project, nullptr, nullptr);
            ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
        } else {
            Describe(project, kDescription);
        }
        bool ok = false;
        std::string first = Save(project, &ok);
        // The first member's name starts at offset 22, after 14 bytes of container head and 8 of
        // entry head, and is stored with its closing NUL, hence 13 characters.
        ASSERT_TRUE(ok);
        // The members in name order ignoring case.
        EXPECT_EQ(first.substr(22, 13), std::string("settings.LZP\0", 13));

        CMenuProject loaded;
        ASSERT_EQ(Load(loaded, first), LoadResult::Loaded);
        // Placeholder items are not written to the file, so they are added again before the loaded
        // project is saved and printed for comparison.
        ElementTree::AddPlaceholders(ElementTree::kRootId, loaded, nullptr);
        std::string second = Save(loaded, &ok);
        ASSERT_TRUE(ok);
        EXPECT_EQ(second, first) << (sample ? "sample" : "description");
        EXPECT_EQ(ProjectText::Print(loaded), ProjectText::Print(project));
    }
}

// Starts from a project that already has an item, an area and a changed setting, so that a failed
// load which clears or half fills any of them is noticed.
class LoadFailures : public ProjectFile {
protected:
    // A project with content of its own that a failed load must keep.
    void SetUp() override {
        ProjectFile::SetUp();
        Describe(project_, "item 1 4b656570\nprop URL 6b2e68746d\narea 4 1 1 1 - - - 0 0 "
                           "00000000000000000000000000000000 0 0\ng 3308 i 123\n");
        before_ = State(project_);
    }
    // Loads the bytes into the project and checks the result, the unchanged state and the message
    // boxes. A refused file shows exactly one box; an archive error shows none here, so its report
    // is left to the caller of the load.
    void ExpectUnchanged(const std::string& bytes, LoadResult expected, const std::string& what) {
        // Boxes pile up over the calls of one test, so only the difference counts.
        size_t boxes = answers_.Boxes().size();
        EXPECT_EQ(Load(project_, bytes), expected) << what;
        EXPECT_EQ(State(project_), before_) << what;
        size_t shown = answers_.Boxes().size() - boxes;
        EXPECT_EQ(shown, expected == LoadResult::Refused ? 1u : 0u) << what;
        if (shown) {
            EXPECT_EQ(answers_.Boxes().back().text, "Cannot open file. Invalid file format.");
            EXPECT_EQ(answers_.Boxes().back().caption, "Lintaro Studio");
            EXPECT_EQ(answers_.Boxes().back().type, UINT(MB_ICONERROR));
        }
    }

    CMenuProject project_;
    std::string before_;
};

// Refused covers damage to the container itself or its list of members; ArchiveError covers a
// sound container whose "settings.qb" cannot be read to its end.
TEST_F(LoadFailures, DamagedFilesChangeNothing) {
    CMenuProject source;
    Describe(source, kDescription);
    std::string good = Save(source);
    CMenuProject fresh;
    fresh.Reset();
    std::string records = RecordsOf(fresh);
    // The smallest section with one item: no folders, open level, record, level end, closing zero.
    // The cases below are cut from it.
    std::string qb = records + U32(0) + U32(2) + LinkRecord({"A", ""}) + U32(0) + U32(0);
    // settings.qb cut in its last text, whose length takes in the next entry's
    // head and name; that entry's data would end the records.
    std::string cutQb = qb.substr(0, qb.size() - 9) + char(8 + sizeof "settings.LZP");
    // Zeros that would pass for a level end and the closing words if the reader ran on from one
    // member into the next. The last check of this test shows that the same member does no harm
    // beside an intact "settings.qb".
    std::string closingLzp = U32(0) + U32(0) + std::string(12, '\0');
    // The member count stands at offset 10 of the container, so "count too high" only replaces
    // those four bytes.
    const std::tuple<const char*, std::string, LoadResult> cases[] = {
        {"empty", "", LoadResult::Refused},
        {"not a container", "settings.qb", LoadResult::Refused},
        {"magic", "X" + good.substr(1), LoadResult::Refused},
        {"count too high", good.substr(0, 10) + U32(3) + good.substr(14), LoadResult::Refused},
        {"no settings.qb", Container({{"settings.LZP", "x"}}), LoadResult::Refused},
        {"an entry named like the copy", Container({{"in.ses", "x"}, {"settings.qb", qb}}), LoadResult::Refused},
        {"an entry with a folder", Container({{"../settings.qb", qb}}), LoadResult::Refused},
        {"settings.qb cut short", Container({{"settings.qb", qb.substr(0, qb.size() - 3)}}),
         LoadResult::ArchiveError},
        {"records only", Container({{"settings.qb", records}}), LoadResult::ArchiveError},
        {"a level without its end", Container({{"settings.qb", records + U32(0) + U32(2) + LinkRecord({"A", ""})}}),
         LoadResult::ArchiveError},
        {"settings.qb cut before another entry", Container({{"settings.qb", cutQb}, {"settings.LZP", closingLzp}}),
         LoadResult::ArchiveError},
        {"an intact settings.qb and a damaged one after it", Container({{"settings.qb", qb}, {"settings.qb", "x"}}),
         LoadResult::ArchiveError},
        {"a name longer than a folder holds", Container({{std::string(256, 'n'), "x"}, {"settings.qb", qb}}),
         LoadResult::Refused},
    };
    // These cases share one project, which works because each of them must leave it as it was. The
    // successful loads have to come after the loop, since they replace its content.
    for (const auto& [what, bytes, expected] : cases)
        ExpectUnchanged(bytes, expected, what);
    // The intact file does load, also after a damaged member of its name and
    // beside a member of the longest name.
    EXPECT_EQ(Load(project_, Container({{"settings.qb", qb}})), LoadResult::Loaded);
    // Of two members with the same name the later one counts: damaged then intact loads here,
    // while intact then damaged fails above.
    EXPECT_EQ(Load(project_, Container({{"settings.qb", "x"}, {"settings.qb", qb}})), LoadResult::Loaded);
    // 255 characters is the longest member name accepted; the case with 256 above is refused.
    EXPECT_EQ(Load(project_, Container({{std::string(255, 'n'), "x"}, {"settings.qb", qb}})), LoadResult::Loaded);
    EXPECT_EQ(Load(project_, Container({{"settings.qb", qb}, {"settings.LZP", closingLzp}})), LoadResult::Loaded);
}

// Records read one after another into the same objects, across many fills of
// the archive's buffer: nothing of one record may stay in the next, nested
// records and levels keep their order, and a file damaged deep inside still
// changes nothing.
TEST_F(LoadFailures, ManyRecordsLoadInFileOrderOrNotAtAll) {
    CMenuProject source;
    source.Reset();
    for (int i = 0; i < 3000; ++i) {
        CItemData top;
        top.text = ("Top " + std::to_string(i)).c_str();
        int id = ElementTree::InsertElement(false, 0, top, ElementTree::kRootId, -1, source, nullptr);
        ElementTree::SetElementProperty(false, id, "URL", ("top" + std::to_string(i) + ".htm").c_str(), source,
                                        nullptr);
        for (int j = 0; j < 2; ++j) {
            CItemData child;
            child.text = ("Child " + std::to_string(i) + "." + std::to_string(j)).c_str();
            int childId = ElementTree::InsertElement(false, 0, child, id, -1, source, nullptr);
            // The lengths run from 0 to 299, so some of these texts are longer than a single
            // length byte can express.
            ElementTree::SetElementProperty(false, childId, "StatusText", std::string(i % 300, 's').c_str(),
                                            source, nullptr);
        }
    }
    std::string items = ItemSection(source);
    // Every 100th top-level record carries a nested record, read as its first
    // child; the others alternate between a styled record and one without styles.
    Link outer{"Outer", "o.htm", 1};
    std::string nested = LinkRecord(outer);
    nested.replace(nested.size() - 5, 4, U32(3));
    nested += U32(2) + LinkRecord({"Inner", "i.htm"});
    const std::string styled = LinkRecord({"Styled", "s.htm", 0, {{"TextColor", "red"}}});
    const std::string plain = U32(1) + Str("Plain") + Str("") + Str("") + Str("") + U32(1) + U32(0) + Str("") +
                              U32(0) + Str("p.htm") + U32(0);
    // An empty folder list and the marker that opens the top level. The loop then ends each record
    // with the marker 1 for a further one.
    std::string withNested = U32(0) + U32(2);
    for (int i = 0; i < 3000; ++i)
        withNested += (i % 100 == 0 ? nested : i % 2 ? styled : plain) + U32(1);
    // No record follows the last one, so its trailing 1 becomes the level end, followed by the
    // closing zero.
    withNested.replace(withNested.size() - 4, 4, U32(0) + U32(0));

    CMenuProject loaded;
    ASSERT_EQ(Load(loaded, ProjectBytes(items)), LoadResult::Loaded);
    EXPECT_EQ(ProjectText::PrintTree(loaded), ProjectText::PrintTree(source));
    // 3000 top items with two children each make 9000 ids.
    EXPECT_EQ(loaded.lastElementId, 9000);
    ASSERT_EQ(Load(loaded, ProjectBytes(withNested)), LoadResult::Loaded);
    // The second load into the same project counts from 1 again: 3000 records plus the 30 nested
    // ones at every 100th.
    EXPECT_EQ(loaded.lastElementId, 3030);
    EXPECT_EQ(ElementTree::GetChild(ElementTree::kRootId, 1, loaded.elements), 3);
    // Record 2900 has 2900 records and 29 nested ones before it, so it gets id 2930 and its nested
    // record 2931.
    EXPECT_EQ(ElementTree::GetChild(2930, 0, loaded.elements), 2931);
    auto property = [&loaded](int id, const char* name) {
        const CElementInfo* element = nullptr;
        CString value;
        if (ElementTree::GetElement(id, loaded.elements, element))
            ElementTree::GetItemProperty(element->data, name, value);
        return value.str();
    };
    // Id 3 is a styled record and id 4 the plain one after it, which has no style strings. A color
    // left over from the first would show up in the second.
    EXPECT_EQ(property(3, "TextColor"), "red");
    EXPECT_EQ(property(4, "TextColor"), "");
    EXPECT_EQ(property(4, "URL"), "p.htm");

    // The container around the shortened section is sound, so the failure comes from reading the
    // records. One cut falls in the middle, the other leaves a single byte of the closing zero.
    for (size_t cut : {items.size() / 2, items.size() - 3})
        ExpectUnchanged(ProjectBytes(items.substr(0, cut)), LoadResult::ArchiveError, "cut at " + std::to_string(cut));
}

// Split in four interleaved shards, so parallel test runs share the work.
class LoadFailuresCut : public LoadFailures, public ::testing::WithParamInterface<size_t> {};

// Cuts a saved file at each length below its full size. No such file may load, change the project
// or fail without the box that belongs to its result.
TEST_P(LoadFailuresCut, ProjectFileCutAtEveryByte) {
    CMenuProject source;
    Describe(source, kDescription);
    std::string whole = Save(source);
    // The parameter is the first length of the shard: shard 1 takes 1, 5, 9 and so on, and the
    // four shards together cover each length once.
    for (size_t length = GetParam(); length < whole.size(); length += 4) {
        size_t boxes = answers_.Boxes().size();
        LoadResult result = Load(project_, whole.substr(0, length));
        ASSERT_NE(result, LoadResult::Loaded) << length;
        ASSERT_EQ(State(project_), before_) << length;
        ASSERT_EQ(answers_.Boxes().size() - boxes, result == LoadResult::Refused ? 1u : 0u) << length;
    }
}

INSTANTIATE_TEST_SUITE_P(Shard, LoadFailuresCut, ::testing::Range<size_t>(0, 4));

// With no usable temporary folder, Save returns nothing and reports failure, and a load throws the
// file system exception instead of refusing the file.
TEST_F(LoadFailures, NoTemporaryRootMeansAnErrorAndNoChange) {
    testsupport::WriteFile(std::filesystem::path(temp_.Path()) / "file", "");
    // Points at a regular file, below which no folder can be created.
    testsupport::ScopedEnv tmpdir("TMPDIR", temp_.Path() + "/file");
    CMenuProject source;
    Describe(source, kDescription);
    bool ok = true;
    EXPECT_EQ(Save(source, &ok), "");
    EXPECT_FALSE(ok);
    CMemFile file(std::vector<BYTE>{'V'});
    CArchive ar(&file, CArchive::load);
    EXPECT_THROW(CMenuProject::LoadProject(ar, nullptr, project_), Utils::Filesystem::Exception);
    EXPECT_EQ(State(project_), before_);
}

// Every temporary file limited to each size in turn: the save either fails and
// says so, or writes the whole file.
TEST_F(ProjectFile, FailureInjectedIntoSaveIsReported) {
    CMenuProject project;
    Describe(project, kDescription);
    bool ok = false;
    std::string reference = Save(project, &ok);
    ASSERT_TRUE(ok);
    size_t failures = 0;
    // Steps byte by byte up to 400, where the small limits lie, and then by 7 to keep the number
    // of saves down.
    for (size_t limit = 0; limit <= reference.size(); limit += limit < 400 ? 1 : 7) {
        std::string bytes;
        {
            // In a block of its own so that the limit is lifted again before the results are
            // checked.
            formats_test::FileSizeLimit sizeLimit(limit);
            bytes = Save(project, &ok);
        }
        if (ok) {
            EXPECT_EQ(bytes, reference) << limit;
        } else {
            ++failures;
        }
        // The container is the largest temporary file, as big as the result.
        EXPECT_EQ(ok, limit >= reference.size()) << limit;
    }
    // Guards against a limit that has no effect, in which case each save would succeed.
    EXPECT_GT(failures, 0u);
}

}  // namespace
