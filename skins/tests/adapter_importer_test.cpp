/*
 * Checks the importer's two routes into the repository: a scan that collects pending schemes
 * followed by Run(), which reports through signals, and direct imports that throw to the caller.
 * Tests write scheme files, run a route and compare the stored skins with the signals recorded.
 * Conversion needs a snapshot, so a test that expects one to succeed installs TestSnapshots first;
 * without it the shipped taker fails because the fixture hides the browser. The order of pending
 * schemes is not assumed, so expectations take names from GetPending().
 */
#include <gtest/gtest.h>

#include <boost/algorithm/string/replace.hpp>
#include <boost/thread/thread.hpp>

#include <map>
#include <tuple>

#include "skins/SchemeImporter.h"
#include "skins/tests/adapter_fixture.h"

namespace {

using namespace adapterfixture;

// What the importer's signals reported.
struct Signals {
    // The slots capture this, so the object must stay in place and outlive the importer's
    // emissions.
    explicit Signals(SchemeImporter& importer) {
        importer.SchemesFound.connect([this](int n, int u) { found.emplace_back(n, u); });
        importer.ImportProgress.connect(
            [this](const std::string& name, int i, int n) { progress.emplace_back(name, i, n); });
        importer.ImportFinished.connect([this] { ++finished; });
        importer.ScanCancelled.connect([this] { ++cancelled; });
    }
    std::vector<std::pair<int, int>> found;
    std::vector<std::tuple<std::string, int, int>> progress;
    int finished = 0;
    int cancelled = 0;
};

std::map<std::string, Scheme> ByFile(const SchemeImporter::Schemes& schemes) {
    std::map<std::string, Scheme> result;
    for (const Scheme& scheme : schemes)
        result[scheme.qbs.name] = scheme;
    return result;
}

struct ImporterTest : ::testing::Test {
    Skins s;
    SchemeImporter importer{&s.repository, s.schemes, s.graphics};
    Signals seen{importer};
};

TEST_F(ImporterTest, ScanSortsNewAndChangedSchemes) {
    TestSnapshots snapshots;
    s.WriteSimple("ocean.qbs", 90);
    s.WriteBitmap("hor_glass", 0, 200);
    importer.ImportSchemes({s.mapper.Load("ocean.qbs"), s.mapper.Load("hor_glass.qbs")});
    ASSERT_EQ(s.repository.Count(), 2);

    // All stored and unchanged: nothing found, no signal.
    EXPECT_FALSE(importer.ScanForChanges());
    EXPECT_TRUE(importer.GetPending().empty());
    EXPECT_TRUE(seen.found.empty());

    s.WriteSimple("ocean.qbs", 91);
    s.WriteSimple("forest.qbs", 50);
    EXPECT_TRUE(importer.ScanForChanges());
    ASSERT_EQ(seen.found.size(), 1u);
    // One new scheme (forest) and one changed (ocean, fading 90 to 91); hor_glass is unchanged and
    // not counted.
    EXPECT_EQ(seen.found[0], std::make_pair(1, 1));
    const auto pending = ByFile(importer.GetPending());
    ASSERT_EQ(pending.size(), 2u);
    EXPECT_EQ(pending.at("forest.qbs"), s.mapper.Load("forest.qbs"));
    // The merged scheme: the stored record with the newer scheme file.
    EXPECT_EQ(pending.at("ocean.qbs").qbs, s.mapper.Load("ocean.qbs").qbs);
    EXPECT_EQ(pending.at("ocean.qbs").name, "Ocean");

    // A second scan starts afresh instead of adding the same schemes again.
    EXPECT_TRUE(importer.ScanForChanges());
    // Adding to the earlier list would give 4.
    EXPECT_EQ(importer.GetPending().size(), 2u);
    EXPECT_EQ(seen.cancelled, 0);
}

TEST_F(ImporterTest, CancelBeforeTheScanHasNoEffect) {
    s.WriteSimple("ocean.qbs", 90);
    // The scan drops a cancel request made before it started. No TestSnapshots is needed, as
    // scanning converts nothing.
    importer.Cancel();
    EXPECT_TRUE(importer.ScanForChanges());
    EXPECT_EQ(seen.cancelled, 0);
    EXPECT_EQ(seen.found.size(), 1u);
}

TEST_F(ImporterTest, RunReportsProgressAndStoresEveryPendingScheme) {
    TestSnapshots snapshots;
    for (const char* name : {"default.qbs", "forest.qbs", "ocean.qbs"})
        s.WriteSimple(name, 10);
    ASSERT_TRUE(importer.ScanForChanges());
    importer.Run();

    ASSERT_EQ(seen.progress.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        const Scheme& scheme = importer.GetPending()[static_cast<size_t>(i)];
        EXPECT_EQ(seen.progress[static_cast<size_t>(i)], std::make_tuple(scheme.name, i + 1, 3));
        EXPECT_TRUE(s.repository.Has(s.repository.FindGuidForScheme(scheme.qbs.name)));
    }
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(importer.GetError(), "");
    EXPECT_EQ(s.repository.Count(), 3);
    // default.qbs is a known scheme: the seeded lists give it the fixed guid that GetDefault()
    // looks up.
    EXPECT_EQ(s.repository.GetDefault().name, "Default");
}

TEST_F(ImporterTest, AFailingFinishedSlotEndsTheRunOnce) {
    TestSnapshots snapshots;
    s.WriteSimple("ocean.qbs", 10);
    ASSERT_TRUE(importer.ScanForChanges());
    // Runs after the slot in seen, which was connected first. The exception must not leave Run()
    // or cause a second emission, and the stored scheme stays.
    importer.ImportFinished.connect([] { throw std::runtime_error("window gone"); });
    importer.Run();
    EXPECT_EQ(seen.finished, 1);
    EXPECT_EQ(s.repository.Count(), 1);
}

TEST_F(ImporterTest, CancelStopsBeforeTheNextScheme) {
    TestSnapshots snapshots;
    for (const char* name : {"default.qbs", "forest.qbs", "ocean.qbs"})
        s.WriteSimple(name, 10);
    ASSERT_TRUE(importer.ScanForChanges());
    importer.ImportProgress.connect([this](const std::string&, int i, int) {
        // Progress is emitted before a scheme is converted, so cancelling at 2 lets the second
        // finish and the third is never announced.
        if (i == 2)
            importer.Cancel();
    });
    importer.Run();
    // The scheme being converted when the cancel came is still stored.
    EXPECT_EQ(seen.progress.size(), 2u);
    EXPECT_EQ(s.repository.Count(), 2);
    // A cancelled run ends without ImportFinished and without an error text.
    EXPECT_EQ(seen.finished, 0);
    EXPECT_EQ(importer.GetError(), "");
}

TEST(SchemeImporterTest, ErrorOnTheWorkerEndsTheImportWithItsText) {
    // With test snapshots the second pending scheme fails to convert, with an
    // exception or with something else thrown; with the shipped factory the
    // first one fails.
    struct Case { bool testSnapshots; bool oddly; int stored; std::string error; };
    const Case cases[] = {
        {true, false, 1, "SchemeSnapshotTaker: unable to apply scheme \"%1%\""},
        {true, true, 1, "unknown error while importing schemes"},
        {false, false, 0, "SchemeSnapshotTaker: unable to render snapshots\ncannot create browser instance"},
    };
    for (const Case& c : cases) {
        Skins s;
        for (const char* name : {"default.qbs", "forest.qbs", "ocean.qbs"})
            s.WriteSimple(name, 10);
        SchemeImporter importer(&s.repository, s.schemes, s.graphics);
        Signals seen(importer);
        ASSERT_TRUE(importer.ScanForChanges());
        const SchemeImporter::Schemes& pending = importer.GetPending();
        // Filled after the scan because the scheme to fail is chosen from the pending list;
        // destroyed at the end of the case, it restores the factory for the next one.
        std::unique_ptr<TestSnapshots> snapshots;
        if (c.testSnapshots) {
            snapshots = std::make_unique<TestSnapshots>();
            snapshots->log.failOn.insert(pending[1].qbs.name);
            snapshots->log.failOddly = c.oddly;
        }

        boost::thread worker([&importer] { importer.Run(); });
        // The counters in seen are plain fields written on the worker, so they are read only after
        // the join.
        worker.join();

        // Unlike a cancel, an error still ends with ImportFinished, once.
        EXPECT_EQ(seen.finished, 1);
        std::string error = c.error;
        boost::algorithm::replace_all(error, "%1%", pending[1].qbs.name);
        // rfind at position 0 compares only the beginning, so further detail may follow the text.
        EXPECT_EQ(importer.GetError().rfind(error, 0), 0u) << importer.GetError();
        EXPECT_EQ(s.repository.Count(), c.stored);
        EXPECT_EQ(s.repository.Has(s.repository.FindGuidForScheme(pending[0].qbs.name)), c.stored == 1);
        // The failing scheme was announced too: 1 stored gives 2 reports, 0 stored gives 1.
        EXPECT_EQ(static_cast<int>(seen.progress.size()), c.stored + 1);
    }
}

// The test installs no TestSnapshots, so conversion fails; the error reaches the caller directly
// and no scheme is stored.
TEST_F(ImporterTest, ImportSchemesStoresNothingWhenConversionsAreRefused) {
    s.WriteSimple("ocean.qbs", 90);
    s.WriteSimple("forest.qbs", 50);
    const std::string error = ErrorOf(
        [this] { importer.ImportSchemes({s.mapper.Load("ocean.qbs"), s.mapper.Load("forest.qbs")}); });
    EXPECT_EQ(error.rfind("SchemeSnapshotTaker: ", 0), 0u) << error;
    EXPECT_EQ(s.repository.Count(), 0);
}

TEST_F(ImporterTest, ImportSchemesConvertsOnlyNewAndChangedOnes) {
    TestSnapshots snapshots;
    s.WriteSimple("ocean.qbs", 90);
    s.WriteSimple("forest.qbs", 50);
    importer.ImportSchemes({s.mapper.Load("forest.qbs")});
    importer.ImportSchemes({s.mapper.Load("ocean.qbs"), s.mapper.Load("forest.qbs")});
    // forest is taken once, by the first call; the second finds it unchanged and converts only
    // ocean.
    const std::vector<std::string> taken{"forest.qbs", "ocean.qbs"};
    EXPECT_EQ(snapshots.log.taken, taken);
    EXPECT_EQ(s.repository.Count(), 2);
    EXPECT_TRUE(seen.progress.empty());
    EXPECT_EQ(seen.finished, 0);
}

TEST_F(ImporterTest, ImportWithGuidOverridesTheKnownGuid) {
    TestSnapshots snapshots;
    s.WriteSimple("default.qbs", 300);
    const std::string guid = "00000000000000000000000000000001";
    // default.qbs would otherwise be stored under kDefaultGuid; the given guid replaces it, while
    // the name stays Default.
    importer.ImportWithGuid(s.mapper.Load("default.qbs"), guid);
    EXPECT_TRUE(s.repository.Has(guid));
    EXPECT_FALSE(s.repository.Has(SkinRepository::kDefaultGuid));
    EXPECT_EQ(s.repository.Get(guid).name, "Default");
}

}  // namespace
