/*
 * Checks SkinDatabaseMapper against a real database file, from creating the schema through
 * storing, looking up and tagging skins to use from two threads. The fixture gives each of its
 * tests a fresh folder, a mapper and a second raw connection. Tests write through the mapper and
 * then look at the tables through the raw connection or the sqlite3 program, so a mistake shared
 * by the mapper's reading and writing code still shows. The raw connection also plants rows, such
 * as known schemes. The last test does without the fixture because it needs paths that cannot be
 * opened.
 */
#include "skins/tests/db_fixture.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

using namespace skindb_test;

namespace {

// Runs the sqlite3 command-line program, which must be on the search path. Both arguments are put
// in single quotes for the shell, so neither may contain one. Error output is merged into the
// result, so a failure shows its reason.
std::string RunSqlite3(const std::string& path, const std::string& command) {
    std::string line = "sqlite3 '" + path + "' '" + command + "' 2>&1";
    std::string output;
    FILE* pipe = popen(line.c_str(), "r");
    char buffer[512];
    size_t n;
    // The buffer is not terminated, so the count from fread decides how much is appended; zero
    // means the end of the output.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    // Closing the pipe waits for the program and yields its exit status, so a failing command
    // fails the test even if the caller ignores the text.
    EXPECT_EQ(0, pclose(pipe)) << output;
    return output;
}

// Sorted because the rows come back in no fixed order. Repeated names stay in the list, so a
// component stored twice would be noticed.
std::vector<std::string> Names(const Skin::Components& components) {
    std::vector<std::string> names;
    for (const auto& c : components)
        names.push_back(c.name);
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(SkinDbTest, FreshDatabaseAsSqliteSeesIt) {
    std::string schema = RunSqlite3(path, ".schema");
    for (const char* name : {"TABLE Skins", "TABLE Guids", "TABLE SkinsTags", "TABLE Tags", "TABLE Components",
                             "TABLE Meta", "TABLE KnownSchemes", "INDEX TagsByName ON Tags (name)"})
        EXPECT_NE(std::string::npos, schema.find(name)) << name;
    EXPECT_EQ("ok\n", RunSqlite3(path, "PRAGMA integrity_check"));
    // The version is kept as a Meta row under skin_id 0, which belongs to no skin. The query has
    // no condition, so it also proves that a fresh database has no other Meta rows.
    EXPECT_EQ("0|SchemaVersion|1.0\n", RunSqlite3(path, "SELECT skin_id, key, value FROM Meta"));
    EXPECT_TRUE(mapper->GetSchemaVersion() == Generic::Version(1, 0, Generic::Version::kUnset,
                                                               Generic::Version::kUnset));

    // A second mapper on the same file changes nothing.
    mapper->PutSkin(MakeSkin("G1", "one"));
    // Opened while the fixture's mapper is still alive. The stored skin must survive and the
    // version row must not be inserted a second time.
    SkinDatabaseMapper again(path);
    EXPECT_EQ(1, again.Count());
    EXPECT_EQ(1, raw->execute_int("SELECT COUNT(*) FROM Meta WHERE key = 'SchemaVersion'"));
}

TEST_F(SkinDbTest, OpeningRestoresWhateverPartOfTheSchemaIsMissing) {
    mapper->PutSkin(MakeSkin("G1", "one"));
    // Closes the fixture's mapper so that the schema is altered with only the raw connection open.
    mapper.reset();
    const struct {
        const char* removal;
        const char* check;
    } cases[] = {
        {"DROP TABLE KnownSchemes", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'KnownSchemes'"},
        {"DROP INDEX TagsByName", "SELECT COUNT(*) FROM sqlite_master WHERE name = 'TagsByName'"},
        {"DELETE FROM Meta", "SELECT COUNT(*) FROM Meta WHERE skin_id = 0 AND key = 'SchemaVersion'"},
    };
    // The first check must give 0, or a removal that did nothing would look like a successful
    // repair. Opening a mapper then has to bring it to 1 without losing the stored skin. The
    // reopened mapper is destroyed before the next removal.
    for (const auto& c : cases) {
        raw->execute_non_query(c.removal);
        ASSERT_EQ(0, raw->execute_int(c.check)) << c.removal;
        SkinDatabaseMapper reopened(path);
        EXPECT_EQ(1, raw->execute_int(c.check)) << c.removal;
        EXPECT_EQ(1, reopened.Count()) << c.removal;
    }
}

TEST_F(SkinDbTest, PutAndGetRoundTrip) {
    Skin skin = MakeSkin("G1", "Blue bar", {"blue", "shiny"});
    skin.components.push_back(Component("Bar.qbb", "[BitmapPaths]\n", "application/x-qbb"));
    // The explicit length keeps the zero bytes: one byte, "PNG", two zeros and a last byte make 7.
    // Without it the string would end at the first zero, and the test would not show that data is
    // stored as binary.
    skin.components.push_back(Component("a.png", std::string("\x89PNG\0\0\xff", 7), "image/png", 99));
    skin.meta = {{"Style", "bitmap"}, {"Type", "dropdown"}};
    skin.snapshot = Component("Snapshot", std::string("snap\0shot", 9), "image/png");
    mapper->PutSkin(skin);

    Skin back = mapper->GetSkin("G1");
    EXPECT_EQ(skin.guid, back.guid);
    EXPECT_EQ(skin.name, back.name);
    EXPECT_EQ(skin.meta, back.meta);
    EXPECT_EQ(skin.tags, back.tags);
    // Rows come back in the database's order: compare as a set.
    auto byName = [](const SkinComponent& x, const SkinComponent& y) { return x.name < y.name; };
    std::sort(skin.components.begin(), skin.components.end(), byName);
    std::sort(back.components.begin(), back.components.end(), byName);
    EXPECT_EQ(skin.components, back.components);
    // Timestamps are compared separately, so the test does not depend on component equality
    // covering them. Both lists are sorted by name at this point, so the indexes match.
    for (size_t i = 0; i < back.components.size(); ++i)
        EXPECT_EQ(skin.components[i].timestamp, back.components[i].timestamp);
    EXPECT_EQ(skin.snapshot.data, back.snapshot.data);
    // Of the snapshot only the data is expected back; the name and type set above are not
    // returned.
    EXPECT_EQ("", back.snapshot.name);
    EXPECT_EQ("", back.snapshot.mimetype);
}

TEST_F(SkinDbTest, SecondPutUpdatesStatusAndMergesAsUnion) {
    Skin first = MakeSkin("G1", "first", {"red"});
    first.components.push_back(Component("x.gif", "gif", "image/gif"));
    first.meta = {{"Type", "tree"}, {"Style", "simple"}};
    mapper->PutSkin(first);
    EXPECT_EQ("new", raw->execute_string("SELECT status FROM Skins"));

    // The same GUID makes this an update. The component is renamed to "first.qbs" so that it meets
    // the stored one and replaces its data, instead of being added beside it.
    Skin second = MakeSkin("G1", "second", {"green"});
    second.components[0].name = "first.qbs";
    second.components[0].data = "changed";
    second.meta = {{"Type", "dropdown"}};
    mapper->PutSkin(second);
    EXPECT_EQ("udpated", raw->execute_string("SELECT status FROM Skins"));

    Skin back = mapper->GetSkin("G1");
    EXPECT_EQ("second", back.name);
    // "x.gif" is missing from the second skin and still stays: a put adds and replaces but does
    // not delete. Meta and tags follow the same rule, so Type changes, Style remains, and both
    // tags are present.
    EXPECT_EQ((std::vector<std::string>{"first.qbs", "x.gif"}), Names(back.components));
    for (const auto& c : back.components)
        if (c.name == "first.qbs")
            EXPECT_EQ("changed", c.data);
    EXPECT_EQ((Skin::Meta{{"Style", "simple"}, {"Type", "dropdown"}}), back.meta);
    EXPECT_EQ((Skin::Tags{"green", "red"}), back.tags);
    EXPECT_EQ(1, mapper->Count());
}

TEST_F(SkinDbTest, InvalidRecordsAreRefusedAndRolledBack) {
    // A skin without components is refused with a plain message, while the failure further down
    // wraps the inner error in one that names the skin.
    Skin noComponents = MakeSkin("G1", "empty");
    noComponents.components.clear();
    EXPECT_EQ("SkinDatabaseMapper: invalid skin \"empty\"", ErrorOf([&] { mapper->PutSkin(noComponents); }));

    Skin bad = MakeSkin("G2", "bad", {"t"});
    // The empty type makes this component invalid, although the skin's first component is fine.
    bad.components.push_back(Component("b.png", "png", ""));
    std::string error = ErrorOf([&] { mapper->PutSkin(bad); });
    EXPECT_NE(std::string::npos, error.find("unable to put skin \"bad\"")) << error;
    EXPECT_NE(std::string::npos, error.find("invalid component \"b.png\"")) << error;
    // One bad component undoes the whole put, so the GUID and the tag must be gone as well.
    for (const char* table : {"Skins", "Guids", "Components", "Tags", "SkinsTags"})
        EXPECT_EQ(0, raw->execute_int(std::string("SELECT COUNT(*) FROM ") + table)) << table;
}

TEST_F(SkinDbTest, LookupsAndTheirErrors) {
    mapper->PutSkin(MakeSkin("G1", "bar"));
    EXPECT_TRUE(mapper->Has("G1"));
    EXPECT_FALSE(mapper->Has("G2"));
    // Registering creates an id for the GUID but no skin. Has and GetSkin therefore treat "G2" as
    // absent, while GetSkinId finds it and a second registration returns the same id. "G3" was
    // never registered, so even its id cannot be read.
    mapper->RegisterGuid("G2");  // as the seed import does
    EXPECT_FALSE(mapper->Has("G2"));
    EXPECT_EQ(mapper->GetSkinId("G2"), mapper->RegisterGuid("G2"));
    EXPECT_EQ("SkinDatabaseMapper: unable to get skin \"G2\"", ErrorOf([&] { mapper->GetSkin("G2"); }));
    EXPECT_EQ("nothing to read", ErrorOf([&] { mapper->GetSkinId("G3"); }));
    EXPECT_EQ("G1", mapper->FindGuidByComponentName("BAR.QBS"));
    EXPECT_EQ("", mapper->FindGuidByComponentName("other.qbs"));
}

TEST_F(SkinDbTest, LikeWildcardsInNamesAreLiteral) {
    mapper->PutSkin(MakeSkin("G1", "axb"));
    raw->execute_non_query("INSERT INTO KnownSchemes (qbs, guid) VALUES ('a_b.qbs', 'K1')");
    raw->execute_non_query("INSERT INTO KnownSchemes (qbs, guid) VALUES ('zzz.qbs', 'K0')");
    // In an SQL LIKE pattern "_" stands for any one character and "%" for any run of them. Taken
    // as a pattern, "a_b.qbs" would also match the stored "axb.qbs" and could answer "G1", and "%"
    // would match everything. Letter case is still ignored.
    struct Case {
        const char* name;
        const char* guid;
    } cases[] = {
        {"a_b.qbs", "K1"},  // not the stored axb.qbs
        {"A_B.QBS", "K1"},
        {"AXB.qbs", "G1"},
        {"a%.qbs", ""},
        {"%", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.guid, mapper->FindGuidForScheme(c.name)) << c.name;
}

TEST_F(SkinDbTest, StoredSkinGuidWinsOverKnownScheme) {
    // "K0" sorts before "ZZ": a plain UNION would answer the known GUID.
    raw->execute_non_query("INSERT INTO KnownSchemes (qbs, guid) VALUES ('bar.qbs', 'K0')");
    // MakeSkin names the component "bar.qbs", so the stored skin and the known scheme both match
    // the lookup.
    mapper->PutSkin(MakeSkin("ZZ", "bar"));
    EXPECT_EQ("ZZ", mapper->FindGuidForScheme("bar.qbs"));
}

TEST_F(SkinDbTest, TagsOfOneSkin) {
    mapper->PutSkin(MakeSkin("G1", "one"));
    EXPECT_FALSE(mapper->HasTag("G1", "favorite"));
    mapper->AddTag("G1", "favorite");
    // Adding the same tag again must neither fail nor create a second link, which the row count
    // below confirms.
    mapper->AddTag("G1", "favorite");
    EXPECT_TRUE(mapper->HasTag("G1", "favorite"));
    EXPECT_EQ(1, raw->execute_int("SELECT COUNT(*) FROM SkinsTags"));
    // Removes the link between skin and tag but leaves the tag's own row, as the count in Tags
    // shows.
    mapper->RemoveTag("G1", "favorite");
    EXPECT_FALSE(mapper->HasTag("G1", "favorite"));
    EXPECT_EQ(1, raw->execute_int("SELECT COUNT(*) FROM Tags WHERE name = 'favorite'"));
    // Removing a tag that does not exist passes quietly, whereas an unregistered GUID is an error
    // for both adding and removing.
    mapper->RemoveTag("G1", "never-made");
    EXPECT_EQ("nothing to read", ErrorOf([&] { mapper->AddTag("NOPE", "x"); }));
    EXPECT_EQ("nothing to read", ErrorOf([&] { mapper->RemoveTag("NOPE", "x"); }));
}

TEST_F(SkinDbTest, KnownSchemeTagsComeFromTheSeedLinks) {
    raw->execute_non_query("INSERT INTO KnownSchemes (qbs, guid) VALUES ('bar.qbs', 'K1')");
    // The GUID is registered but no skin is stored under it, so the tags have to be found through
    // the known scheme's GUID and its links alone.
    int64_t skinId = mapper->RegisterGuid("K1");
    for (const char* tag : {"blue", "modern"}) {
        sqlite3x::sqlite3_command link(*raw, "INSERT INTO SkinsTags (skin_id, tag_id) VALUES (?, ?)");
        link.bind(1, skinId);
        link.bind(2, mapper->InsertTag(tag));
        link.execute_non_query();
    }
    EXPECT_EQ((std::set<std::string>{"blue", "modern"}), mapper->GetKnownSchemeTags("Bar.qbs"));
    EXPECT_TRUE(mapper->GetKnownSchemeTags("other.qbs").empty());
}

TEST_F(SkinDbTest, TwoThreadsImportAndSearchAtOnce) {
    const int kSkins = 60;
    // Atomic because one thread writes it while the other polls it. It is set after the catch
    // block, so a failed import ends the search loop too.
    std::atomic<bool> done{false};
    std::string importError, searchError;
    // An exception leaving a thread's function would terminate the whole test program, so its text
    // is kept instead. The main thread reads that text only after join, which is why a plain
    // string is enough.
    std::thread importer([&] {
        try {
            for (int i = 0; i < kSkins; ++i)
                mapper->PutSkin(MakeSkin("G" + std::to_string(i), "skin" + std::to_string(i), {"common"}));
        } catch (const std::exception& e) {
            importError = e.what();
        }
        done = true;
    });
    int searches = 0;
    try {
        while (!done) {
            mapper->Find({"common"}, 5, 0);
            mapper->CountFound({"skin"});
            ++searches;
        }
    } catch (const std::exception& e) {
        // Caught here so that join is still reached; destroying a thread that has not been joined
        // would end the program.
        searchError = e.what();
    }
    importer.join();
    EXPECT_EQ("", importError);
    EXPECT_EQ("", searchError);
    // Guards against a run in which the import finished before the first search and nothing
    // overlapped.
    EXPECT_GT(searches, 0);
    EXPECT_EQ(kSkins, mapper->Count());
    EXPECT_EQ(kSkins, mapper->CountFound({"common"}));
}

TEST(SkinDbConstruction, UnusablePathIsAnError) {
    testsupport::TempFolder folder;
    testsupport::WriteFile((folder / "file").string(), "not a folder");
    // The parent of the database path is a regular file, so the folder cannot exist. Any exception
    // will do, as the wording is left open.
    EXPECT_ANY_THROW(SkinDatabaseMapper((folder / "file" / "skins").string()));
    // SQLite does not read a file's header when opening it, so 4096 bytes of "x" are rejected only
    // when the tables are to be created, hence the message about the structure.
    testsupport::WriteFile((folder / "junk").string(), std::string(4096, 'x'));
    std::string error = ErrorOf([&] { SkinDatabaseMapper((folder / "junk").string()); });
    EXPECT_NE(std::string::npos, error.find("unable to create skin database structure")) << error;
}

}  // namespace
