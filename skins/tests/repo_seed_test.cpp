/*
 * Tests the import of the known-scheme lists: names with guids, names with tags, and tag groups
 * that expand those tags. Some tests read the shipped lists through a repository; others write
 * small lists into a temporary folder and import them into a bare database, then count rows over a
 * separate connection. The lists are looked for in the program's folder and then in the current
 * one, so the current folder is part of the input and is changed only for a limited scope. The
 * last tests start programs in other folders to check that search, and check where the default
 * database goes.
 */
#include "skins/tests/repo_fixture.h"

#include <cstdio>
#include <sys/wait.h>

using namespace repo_test;
using skindb_test::ErrorOf;
using skindb_test::MakeSkin;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Both have the 32 characters of a real guid, and they differ in every character, so a mix-up
// shows at once.
const std::string kGuidA = "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA";
const std::string kGuidB = "BBBBBBBBBBBBBBBBBBBBBBBBBBBBBBBB";

// The table name is joined into the statement because SQL parameters can stand for values but not
// for table names.
int RowCount(const std::string& path, const char* table) {
    sqlite3x::sqlite3_connection raw(path.c_str());
    return raw.execute_int(std::string("SELECT COUNT(*) FROM ") + table);
}

// Seed lists of the test's own in a folder, imported into a plain database
// (no repository, so nothing is imported before the test wants it).
class SeedTest : public ::testing::Test {
protected:
    // All three files are needed, as an import with one missing fails before it reads any content.
    void WriteLists(const std::string& guids, const std::string& tags, const std::string& groups) {
        WriteFile(folder / KnownSchemes::kGuidFile, guids);
        WriteFile(folder / KnownSchemes::kTagFile, tags);
        WriteFile(folder / KnownSchemes::kTagGroupFile, groups);
    }
    // The current folder is changed just for this call, so the lists are found through the
    // fallback and the test's later code runs in the old folder again.
    bool Import() {
        ScopedCurrentFolder in(folder.Path());
        return KnownSchemes(&db).Import();
    }
    // Drops the true or false of Import, so this is of use only where the import is expected to
    // throw.
    std::string ImportError() {
        return ErrorOf([&] { Import(); });
    }
    // Builds the path in the form that the import's error messages print.
    std::string List(const char* name) const { return (folder / name).generic_string(); }

    // The order matters: path is built from folder and db from path, and destruction in reverse
    // closes the database before the folder object goes.
    testsupport::TempFolder folder;
    std::string path = (folder / "skins").string();
    SkinDatabaseMapper db{path};
};

TEST(SeedLists, ThresholdIsTheNumberOfShippedSchemesAndLinesEndInLf) {
    for (const char* name : kListNames) {
        std::string text = ReadFile(std::filesystem::path(LINTARO_SEED_SOURCE) / name);
        ASSERT_FALSE(text.empty()) << name;
        EXPECT_EQ('\n', text.back()) << name;
        EXPECT_EQ(std::string::npos, text.find('\r')) << name;
        EXPECT_EQ(std::string::npos, text.find("\n\n")) << name;
        EXPECT_NE('\n', text.front()) << name;
    }
    std::string guids = ReadFile(std::filesystem::path(LINTARO_SEED_SOURCE) / KnownSchemes::kGuidFile);
    // Line feeds equal schemes only because of the checks above: a missing last line feed would
    // give one too few, a blank line one too many.
    EXPECT_EQ(KnownSchemes::kKnownSchemeCount, std::count(guids.begin(), guids.end(), '\n'));
    // The map holds one entry per file name, so a name listed twice would make it smaller than the
    // line count. The constant could then not be reached by importing the list.
    EXPECT_EQ(static_cast<size_t>(KnownSchemes::kKnownSchemeCount),
              KnownSchemes::ReadGuidFile(std::string(LINTARO_SEED_SOURCE) + "/" + KnownSchemes::kGuidFile).size());
}

TEST_F(RepoTest, ShippedListsSeedOnceAndGiveTheDefaultSchemeItsGuid) {
    SkinRepository& repo = Open();
    EXPECT_EQ(KnownSchemes::kKnownSchemeCount, repo.CountKnownSchemeGuids());
    EXPECT_EQ(SkinRepository::kDefaultGuid, repo.FindGuidForScheme("default.qbs"));
    EXPECT_EQ(SkinRepository::kDefaultGuid, repo.FindGuidForScheme("DEFAULT.QBS"));
    // Every known scheme carries tags after the group expansion.
    for (const auto& [qbs, guid] : KnownSchemes::ReadGuidFile((lists / KnownSchemes::kGuidFile).string())) {
        EXPECT_EQ(guid, repo.FindGuidForScheme(qbs));
        EXPECT_FALSE(repo.GetKnownSchemeTags(qbs).empty()) << qbs;
    }

    // These counts are the baseline: a second import that wrote tags or links would raise them.
    const int tags = RowCount(path, "Tags"), links = RowCount(path, "SkinsTags");
    {
        ScopedCurrentFolder in(lists);
        // The number of registered schemes has reached the threshold, so Import returns false
        // without doing the work.
        EXPECT_FALSE(KnownSchemes(&repo).Import());
    }
    // Opening it again, even without lists anywhere, skips the import.
    std::filesystem::remove_all(lists);
    // No lists are left to read, and an import attempt would throw, so the constructor succeeds
    // only if it skips that step.
    SkinRepository again(path);
    EXPECT_EQ(tags, RowCount(path, "Tags"));
    EXPECT_EQ(links, RowCount(path, "SkinsTags"));
    EXPECT_EQ(KnownSchemes::kKnownSchemeCount, RowCount(path, "KnownSchemes"));
}

TEST_F(SeedTest, ImportWritesGuidsAndExpandedTagsAndIsIdempotent) {
    // "blue" shares a group line with "azure", so a.qbs gets both, while "shiny" is on no group
    // line and is dropped. "red" is on two lines and brings "warm" and "dark" to b.qbs.
    WriteLists("a.qbs\t" + kGuidA + "\nb.qbs\t" + kGuidB + "\n",
               "a.qbs\tblue\tshiny\nb.qbs\tred\n",
               "blue\tazure\nred\twarm\nred\tdark\n");
    EXPECT_TRUE(Import());
    EXPECT_EQ(2, db.CountKnownSchemeGuids());
    EXPECT_EQ(kGuidA, db.FindGuidForScheme("a.qbs"));
    EXPECT_EQ((std::set<std::string>{"azure", "blue"}), db.GetKnownSchemeTags("a.qbs"));
    EXPECT_EQ((std::set<std::string>{"dark", "red", "warm"}), db.GetKnownSchemeTags("b.qbs"));
    EXPECT_FALSE(db.Has(kGuidA));  // registered, not stored

    const int tags = RowCount(path, "Tags"), links = RowCount(path, "SkinsTags");
    // Fewer schemes than the threshold: it runs again and adds nothing.
    EXPECT_TRUE(Import());
    EXPECT_EQ(tags, RowCount(path, "Tags"));
    EXPECT_EQ(links, RowCount(path, "SkinsTags"));
    // The guid tables are checked too, because a repeated import passes through the same inserts
    // again.
    EXPECT_EQ(2, RowCount(path, "Guids"));
    EXPECT_EQ(2, RowCount(path, "KnownSchemes"));
}

TEST(SeedGroups, TagsMapToTheUnionOfTheirGroups) {
    testsupport::TempFolder folder;
    WriteFile(folder / "groups", "red\twarm\nred\tdark\n");
    WriteFile(folder / "tags", "A.qbs\tblue\tshiny\nA.qbs\tred\nB.qbs\tnone\n");
    // A tag maps to itself and to the tags on its own lines, one step and no further: "red"
    // reaches "warm" and "dark", but "warm" does not reach "dark" through "red".
    KnownSchemes::TagMap groups = KnownSchemes::ReadTagGroupFile((folder / "groups").string());
    EXPECT_EQ((KnownSchemes::TagMap{{"dark", {"dark", "red"}}, {"red", {"dark", "red", "warm"}},
                                    {"warm", {"red", "warm"}}}),
              groups);

    // The two lines for A.qbs are joined into one set, whereas a repeated name in the guid list
    // replaces the earlier entry.
    KnownSchemes::TagMap tags = KnownSchemes::ReadTagFile((folder / "tags").string());
    EXPECT_EQ((KnownSchemes::TagMap{{"A.qbs", {"blue", "red", "shiny"}}, {"B.qbs", {"none"}}}), tags);
    WriteFile(folder / "groups", "blue\tazure\n");
    // shiny and red stand on no group line and are dropped; B.qbs keeps no tag.
    EXPECT_EQ((KnownSchemes::TagMap{{"A.qbs", {"azure", "blue"}}, {"B.qbs", {}}}),
              KnownSchemes::ReadTags((folder / "tags").string(), (folder / "groups").string()));
}

TEST_F(SeedTest, TagsGoToTheSkinIdAlreadyRegisteredForTheGuid) {
    // Registered first, so the KnownSchemes row id (1) differs from the
    // skin_id of kGuidA (2): the id is looked up, not taken from the last insert.
    db.PutSkin(MakeSkin(kGuidB, "stored b"));
    // Registering gives the guid a skin_id without a stored skin; the import has to reuse that id.
    db.RegisterGuid(kGuidA);
    WriteLists("a.qbs\t" + kGuidA + "\n", "a.qbs\tblue\n", "blue\tazure\n");
    EXPECT_TRUE(Import());
    EXPECT_EQ(2, db.GetSkinId(kGuidA));
    EXPECT_FALSE(db.HasTag(kGuidB, "blue"));
    // The skin is stored without tags of its own, so the tags read back are those the import had
    // linked to its id.
    db.PutSkin(MakeSkin(kGuidA, "stored a"));
    EXPECT_EQ((Skin::Tags{"azure", "blue"}), db.GetSkin(kGuidA).tags);
    EXPECT_EQ(Skin::Tags{}, db.GetSkin(kGuidB).tags);
}

TEST_F(SeedTest, TwoNamesWithOneGuidKeepTheFirstNameAndLinkBothTagSets) {
    // z.qbs comes first in the file, yet m.qbs is the name that keeps the guid and z.qbs looks up
    // as an empty string. Its tags are not lost, since links go to the guid's skin and not to the
    // scheme name.
    WriteLists("z.qbs\t" + kGuidA + "\nm.qbs\t" + kGuidA + "\n",
               "z.qbs\tred\nm.qbs\tblue\n", "red\twarm\nblue\tazure\n");
    EXPECT_TRUE(Import());
    EXPECT_EQ(kGuidA, db.FindGuidForScheme("m.qbs"));
    EXPECT_EQ("", db.FindGuidForScheme("z.qbs"));
    db.PutSkin(MakeSkin(kGuidA, "one"));
    EXPECT_EQ((Skin::Tags{"azure", "blue", "red", "warm"}), db.GetSkin(kGuidA).tags);
}

TEST_F(SeedTest, CarriageReturnsBeforeLineFeedsBelongToTheEnding) {
    // If the carriage return stayed in the last field, the guid would be one character too long
    // and the tag "blue\r" would match no group.
    WriteLists("a.qbs\t" + kGuidA + "\r\n", "a.qbs\tblue\r\n", "blue\tazure\r\n");
    EXPECT_TRUE(Import());
    EXPECT_EQ(kGuidA, db.FindGuidForScheme("a.qbs"));
    EXPECT_EQ((std::set<std::string>{"azure", "blue"}), db.GetKnownSchemeTags("a.qbs"));
    // A later line for the same scheme file name replaces the earlier GUID.
    WriteFile(folder / "guids", "a.qbs\t" + kGuidA + "\nb.qbs\t" + kGuidA + "\na.qbs\t" + kGuidB + "\n");
    EXPECT_EQ((KnownSchemes::GuidMap{{"a.qbs", kGuidB}, {"b.qbs", kGuidA}}),
              KnownSchemes::ReadGuidFile((folder / "guids").string()));
    // A last line without its line feed still counts.
    WriteFile(folder / "tags", "x.qbs\tgreen");
    EXPECT_EQ((KnownSchemes::TagMap{{"x.qbs", {"green"}}}), KnownSchemes::ReadTagFile((folder / "tags").string()));
}

TEST_F(SeedTest, MalformedListsFailWithTheirLineAndWriteNothing) {
    const std::string good = "a.qbs\t" + kGuidA + "\n";
    struct Case {
        std::string guids, tags, groups;
        std::string error;
    };
    // In each row one list has a fault in its second line, and the message quotes the file, the
    // line number and the text without its ending. A blank line counts as a line with too few
    // fields, not as one to skip. The file names are spelled out here, so renaming a list breaks
    // the test.
    const Case cases[] = {
        {good + "b.qbs\t" + kGuidB + "\textra\n", "a.qbs\tblue\n", "blue\tazure\n",
         "\"" + List("qbsguid.tsv") + "\"(2): \"b.qbs\t" + kGuidB + "\textra\", too many tokens, 2 expected"},
        {good + "b.qbs\n", "a.qbs\tblue\n", "blue\tazure\n",
         "\"" + List("qbsguid.tsv") + "\"(2): \"b.qbs\", too few tokens, 2 expected"},
        {good, "a.qbs\tblue\n\nb.qbs\tred\n", "blue\tazure\n",
         "\"" + List("qbstags.tsv") + "\"(2): \"\", too few tokens, 2 expected"},
        {good, "a.qbs\tblue\r\nb.qbs\r\n", "blue\tazure\n",
         "\"" + List("qbstags.tsv") + "\"(2): \"b.qbs\", too few tokens, 2 expected"},
        {good, "a.qbs\tblue\n", "blue\tazure\nlonely\n",
         "\"" + List("qbstaggroups.tsv") + "\"(2): \"lonely\", too few tokens, 2 expected"},
    };
    for (const Case& c : cases) {
        WriteLists(c.guids, c.tags, c.groups);
        EXPECT_EQ(c.error, ImportError());
        // The database is shared by all rows, so it must be empty after each one. The last row
        // matters most: its guid and tag lists are good, and still nothing of them may be stored.
        for (const char* table : {"KnownSchemes", "Guids", "Tags", "SkinsTags"})
            EXPECT_EQ(0, RowCount(path, table)) << table << " after " << c.error;
    }
}

TEST_F(SeedTest, MissingListsNameTheProgramFolder) {
    // The message names only the program's folder, although the current folder has been searched
    // as well.
    const std::string error =
        "KnownSchemes: required files not found in \"" + ProgramFolder() + "\"";
    EXPECT_EQ(error, ImportError());
    // Two of the three are not enough.
    WriteFile(folder / KnownSchemes::kGuidFile, "a.qbs\t" + kGuidA + "\n");
    WriteFile(folder / KnownSchemes::kTagFile, "a.qbs\tblue\n");
    EXPECT_EQ(error, ImportError());
    EXPECT_EQ(0, RowCount(path, "KnownSchemes"));

    // The repository does not start without them.
    ScopedCurrentFolder in(folder.Path());
    // The repository's constructor runs the import, so the error comes out of it unchanged. The
    // current folder must still be the one with two lists.
    EXPECT_EQ(error, ErrorOf([&] { SkinRepository repo((folder / "other").string()); }));
}

TEST(SeedFolders, ProgramFolderFirstThenCurrentFolder) {
    // Declared before the folder change, so that the old current folder is restored before this
    // object is destroyed.
    testsupport::TempFolder folder;
    ScopedCurrentFolder in(folder.Path());
    // The current path is read back from the system instead of using folder.Path(), as the two can
    // differ in spelling when the temporary path holds a symbolic link.
    EXPECT_EQ((std::vector<std::string>{ProgramFolder(), std::filesystem::current_path().generic_string()}),
              KnownSchemes::GetSeedFolders());
}

// Runs a shell command line; its exit code and what it wrote to stdout and stderr.
std::pair<int, std::string> RunShell(const std::string& line) {
    std::string output;
    FILE* pipe = popen((line + " 2>&1").c_str(), "r");
    char buffer[512];
    size_t n;
    // fread returns 0 only at the end or on an error, so this loop gathers output of any length;
    // adding exactly n bytes keeps zero bytes too.
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    int status = pclose(pipe);
    // pclose returns a wait status, not an exit code. A program ended by a signal has no exit code
    // and is reported as -1, which no test takes for success.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(SeedFolders, ProgramStartedElsewhereFindsTheListsBesideIt) {
    testsupport::TempFolder elsewhere;
    const std::string data = elsewhere.Path() + "/data";
    // The starting folder holds no lists, so only those beside the probe can serve. XDG_DATA_HOME
    // points into the same temporary folder and keeps the database away from the user's own data.
    auto [code, output] = RunShell("cd '" + elsewhere.Path() + "' && XDG_DATA_HOME='" + data + "' '" +
                              LINTARO_SEED_PROBE + "'");
    EXPECT_EQ(0, code) << output;
    EXPECT_EQ(std::to_string(KnownSchemes::kKnownSchemeCount) + "\n", output);
    const std::string database = data + "/Velmora/Lintaro/skins";
    ASSERT_TRUE(std::filesystem::is_regular_file(database));
    EXPECT_EQ(KnownSchemes::kKnownSchemeCount, RowCount(database, "KnownSchemes"));
    // The database must not also appear in the folder the program was started from.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "skins"));
}

TEST(SeedFolders, ProgramStartedByARelativePathKnowsItsFolderAfterChangingFolder) {
    // This very program, started as "tests/<name>" from the build folder; the
    // test it runs changes the current folder before asking for the seed folders.
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    // The filter runs just one other test; without it the child would come to this test again and
    // start itself without end.
    auto [code, output] = RunShell("cd '" + self.parent_path().parent_path().string() + "' && '" +
                                   self.parent_path().filename().string() + "/" + self.filename().string() +
                                   "' --gtest_filter=SeedFolders.ProgramFolderFirstThenCurrentFolder");
    EXPECT_EQ(0, code) << output;
    // The exit code alone is not enough, because a filter that matches nothing also ends with 0.
    EXPECT_NE(std::string::npos, output.find("[  PASSED  ] 1 test")) << output;
}

TEST(SeedFolders, DefaultDatabasePathIsUnderTheCommonDataFolder) {
    testsupport::TempFolder data;
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", data.Path());
    // The variable is read at the time of the call, and the path below it is fixed.
    EXPECT_EQ(data.Path() + "/Velmora/Lintaro/skins", SkinRepository::GetDefaultDatabasePath());
}

TEST(SeedFolders, UnknownDataFolderIsAnInternalErrorNotTheCurrentFolder) {
    testsupport::TempFolder folder;
    // With all three lists present, the failure below cannot come from missing lists.
    CopyShippedLists(folder.Path());
    ScopedCurrentFolder in(folder.Path());
    // Neither variable gives an absolute folder.
    testsupport::ScopedEnv xdg("XDG_DATA_HOME", "");
    testsupport::ScopedEnv home("HOME", "relative-home");
    const std::string error = ErrorOf([] { SkinRepository repo; });
    // Position 0 means that the message must start with this text; what follows it is left open.
    EXPECT_EQ(0u, error.find("SkinRepository: internal error\nFilesystem: the common application-data folder is unknown"))
        << error;
    // A relative HOME would resolve against the current folder, so neither that folder nor a
    // database file may have been created here.
    EXPECT_FALSE(std::filesystem::exists(folder / "relative-home"));
    EXPECT_FALSE(std::filesystem::exists(folder / "skins"));
}

}  // namespace
