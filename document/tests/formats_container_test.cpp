/*
 * Checks the container functions against exact bytes on disk. A container starts with a ten-byte
 * signature and a four-byte count; after them come entries made of a total size, a name length,
 * the name with its closing zero, and the data. Some tests build containers through create and
 * append, others write the bytes directly, damaged ones included, and many then extract into "out"
 * and compare what arrived. The last tests cover the block copy and the copies between files and
 * archives.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <tuple>

#include "testsupport/ScopedCodePage.h"
#include "testsupport/TestSupport.h"
#include "document/ContainerFile.h"
#include "document/tests/formats_support.h"

namespace {

using formats_test::Container;
using formats_test::U32;
using testsupport::ReadFile;
using testsupport::WriteFile;

class ContainerFile : public ::testing::Test {
protected:
    CString PathOf(const std::string& name) const { return (folder_ / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const { WriteFile(folder_ / name, bytes); }
    std::string Read(const std::string& name) const { return ReadFile(folder_ / name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(folder_ / name); }
    CString Out() const {
        // Does nothing when the folder is already there, so Out can be called repeatedly, also
        // after a test has removed the folder.
        std::filesystem::create_directory(folder_ / "out");
        return PathOf("out");
    }

    testsupport::TempFolder folder_{"container"};
};

TEST_F(ContainerFile, NewContainerIsFourteenBytes) {
    ASSERT_TRUE(CompFileCreate(PathOf("c")));
    // The length is given because the text contains zeros: ten bytes of signature and four of
    // count.
    EXPECT_EQ(Read("c"), std::string("VCOMPFILE\0\0\0\0\0", 14));
    // Starts at 7, so the 0 below must have been written by the call.
    DWORD count = 7;
    EXPECT_TRUE(CompFileGetCount(PathOf("c"), count));
    EXPECT_EQ(count, 0u);
    EXPECT_TRUE(CompFileExtractAll(PathOf("c"), Out()));
    EXPECT_TRUE(std::filesystem::is_empty(folder_ / "out"));
}

TEST_F(ContainerFile, AppendWritesTheEntryAndRaisesTheCount) {
    std::filesystem::create_directory(folder_ / "sub");
    Write("sub/settings.qb", "hello");
    ASSERT_TRUE(CompFileCreate(PathOf("c")));
    ASSERT_TRUE(CompFileAppendFile(PathOf("c"), PathOf("sub/settings.qb")));
    // The size 25 covers the entire entry: 4 for itself, 4 for the name length, 12 for the name
    // with its zero and 5 for "hello". The folder "sub" is not stored.
    EXPECT_EQ(Read("c"), std::string("VCOMPFILE\0", 10) + U32(1) + U32(25) + U32(12) +
                             std::string("settings.qb\0", 12) + "hello");

    // A file without data still makes an entry, is counted, and comes out again as an empty file.
    Write("empty", "");
    ASSERT_TRUE(CompFileAppendFile(PathOf("c"), PathOf("empty")));
    DWORD count = 0;
    ASSERT_TRUE(CompFileGetCount(PathOf("c"), count));
    EXPECT_EQ(count, 2u);
    CString name;
    ASSERT_TRUE(CompFileGetName(PathOf("c"), 1, name));
    EXPECT_EQ(name, "empty");
    ASSERT_TRUE(CompFileExtractAll(PathOf("c"), Out()));
    EXPECT_EQ(Read("out/settings.qb"), "hello");
    EXPECT_EQ(Read("out/empty"), "");
}

TEST_F(ContainerFile, RecognisesContainersByTheirFirstTenBytes) {
    // The zero after the nine letters is part of the signature, so an X in its place or a file of
    // nine bytes fails. Ten bytes are enough even without a count, and case matters.
    const std::pair<std::string, bool> cases[] = {
        {std::string("VCOMPFILE\0", 10), true},
        {Container({{"a", "x"}}), true},
        {std::string("VCOMPFILEX\0\0\0\0", 14), false},
        {std::string("VCOMPFILE", 9), false},
        {"vcompfile" + std::string(5, '\0'), false},
        {"", false},
    };
    for (const auto& [bytes, expected] : cases) {
        Write("f", bytes);
        EXPECT_EQ(CompFileIsCompFile(PathOf("f")), expected) << testing::PrintToString(bytes);
    }
    EXPECT_FALSE(CompFileIsCompFile(PathOf("missing")));
}

TEST_F(ContainerFile, AppendToAMissingContainerCreatesNothing) {
    Write("a", "data");
    EXPECT_FALSE(CompFileAppendFile(PathOf("missing"), PathOf("a")));
    EXPECT_FALSE(Exists("missing"));
    ASSERT_TRUE(CompFileCreate(PathOf("c")));
    EXPECT_FALSE(CompFileAppendFile(PathOf("c"), PathOf("no-such-file")));
    EXPECT_EQ(Read("c").size(), 14u);
}

TEST_F(ContainerFile, FailedAppendLeavesTheContainerAsItWas) {
    Write("a", "first");
    Write("big", std::string(50000, 'b'));
    ASSERT_TRUE(CompFileCreate(PathOf("c")));
    ASSERT_TRUE(CompFileAppendFile(PathOf("c"), PathOf("a")));
    std::string before = Read("c");
    {
        // The data no longer fits: the write fails in the middle of the entry.
        formats_test::FileSizeLimit limit(1000);
        // The append has to take back what it wrote before the limit stopped it. Bytes left at the
        // end would stand between the entries and the next append.
        EXPECT_FALSE(CompFileAppendFile(PathOf("c"), PathOf("big")));
    }
    EXPECT_EQ(Read("c"), before);
    // The next append lands where the failed one began.
    Write("b", "second");
    ASSERT_TRUE(CompFileAppendFile(PathOf("c"), PathOf("b")));
    ASSERT_TRUE(CompFileExtractAll(PathOf("c"), Out()));
    EXPECT_EQ(Read("out/a"), "first");
    EXPECT_EQ(Read("out/b"), "second");
}

TEST_F(ContainerFile, LaterEntryOfTheSameNameWins) {
    // Entries are written in the order of the file, so the second "x" replaces the first.
    Write("c", Container({{"x", "old"}, {"y", "why"}, {"x", "new"}}));
    ASSERT_TRUE(CompFileExtractAll(PathOf("c"), Out()));
    EXPECT_EQ(Read("out/x"), "new");
    EXPECT_EQ(Read("out/y"), "why");
}

TEST_F(ContainerFile, ExtractionStopsAtTheFirstEntryThatCannotBeWritten) {
    Write("c", Container({{"one", "1"}, {"two", "2"}, {"three", "3"}}));
    CString out = Out();
    std::filesystem::create_directory(folder_ / "out" / "two");  // a folder in the way
    // "one" stays although the call fails, as nothing already extracted is taken back; "three" is
    // never reached.
    EXPECT_FALSE(CompFileExtractAll(PathOf("c"), out));
    EXPECT_EQ(Read("out/one"), "1");
    EXPECT_FALSE(Exists("out/three"));
}

TEST_F(ContainerFile, RefusesNamesThatLeaveTheFolder) {
    // Path separators, a colon and the dot names are refused, and so is "C", the container's own
    // name, even though the target is another folder.
    const char* refused[] = {"", ".", "..", "../x", "a/b", "a\\b", "c:x", "C"};
    for (const char* name : refused) {
        Write("C", Container({{name, "data"}}));
        EXPECT_FALSE(CompFileExtractFile(PathOf("C"), 0, PathOf("out"))) << name;
        EXPECT_FALSE(CompFileExtractAll(PathOf("C"), Out())) << name;
        EXPECT_TRUE(std::filesystem::is_empty(folder_ / "out")) << name;
        // The container must still begin with its signature, which shows that no entry was written
        // over it.
        EXPECT_EQ(Read("C").substr(0, 9), "VCOMPFILE") << name;
    }
    EXPECT_FALSE(Exists("x"));
}

// The entries that were extracted, name and data.
std::map<std::string, std::string> Extracted(const std::filesystem::path& folder) {
    // A map sorts by name, so comparisons do not depend on the order in which the folder is
    // listed.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files[entry.path().filename().string()] = ReadFile(entry.path());
    return files;
}

// Entries that do not fit the file fail, and only intact entries before them
// are written.
TEST_F(ContainerFile, DamagedEntriesFail) {
    std::string head = std::string("VCOMPFILE\0", 10);
    // Size 14 is 4 + 4 for the two numbers, 2 for "a" with its zero and 4 for "data".
    std::string good = U32(14) + U32(2) + "a" + '\0' + "data";
    const std::map<std::string, std::string> none, first{{"a", "data"}};
    // A size of 12 leaves 4 bytes after the two numbers, too few for a name of 5. A size of
    // 0xFFFFFFFF would wrap if added to a position in 32 bits, so it could seem to fit.
    const std::tuple<const char*, std::string, std::map<std::string, std::string>> cases[] = {
        {"name length 0", head + U32(1) + U32(12) + U32(0) + "abcd", none},
        {"name longer than the entry", head + U32(1) + U32(12) + U32(5) + "abcd", none},
        {"entry past the end", head + U32(1) + U32(100) + U32(2) + "a" + '\0' + "data", none},
        {"size word near 4 GiB", head + U32(1) + U32(0xFFFFFFFF) + U32(2) + "a" + '\0' + "data", none},
        {"no count", head + "\1\0", none},
        {"count above the entries", head + U32(2) + good, first},
        {"second entry of size 0", head + U32(2) + good + U32(0) + U32(2), first},
        {"second entry past the end", head + U32(2) + good + U32(4000) + U32(2) + "b" + '\0', first},
    };
    for (const auto& [what, bytes, extracted] : cases) {
        Write("c", bytes);
        EXPECT_FALSE(CompFileExtractAll(PathOf("c"), Out())) << what;
        EXPECT_EQ(Extracted(folder_ / "out"), extracted) << what;
        // Removed between cases, or files from one case would be counted in the next.
        std::filesystem::remove_all(folder_ / "out");
    }
    Write("c", head + U32(2) + good + U32(0) + U32(2));
    CString name;
    EXPECT_TRUE(CompFileGetName(PathOf("c"), 0, name));
    // A size of 0 is less than the 8 bytes of the entry's own numbers and would never lead on to
    // another entry. Index 2 below lies past the count of 2.
    EXPECT_FALSE(CompFileGetName(PathOf("c"), 1, name));
    EXPECT_FALSE(CompFileGetName(PathOf("c"), 2, name));
}

// A container cut at any byte fails as a whole (its count announces entries
// the cut file cannot hold) and never leaves a padded file.
TEST_F(ContainerFile, TruncatedContainersFail) {
    std::string whole = Container({{"first", "abcdef"}, {"second", std::string(300, 's')}});
    const std::map<std::string, std::string> first{{"first", "abcdef"}};
    // The entries take 20 and 315 bytes after the first 14, 349 in all, so the cuts run from 0 to
    // 348. From 34 on the first entry is intact and may have been written.
    for (size_t length = 0; length < whole.size(); ++length) {
        Write("c", whole.substr(0, length));
        EXPECT_FALSE(CompFileExtractAll(PathOf("c"), Out())) << length;
        auto extracted = Extracted(folder_ / "out");
        EXPECT_TRUE(extracted.empty() || extracted == first) << length;
        std::filesystem::remove_all(folder_ / "out");
    }
    Write("c", whole);
    EXPECT_TRUE(CompFileExtractAll(PathOf("c"), Out()));
    EXPECT_EQ(Read("out/second"), std::string(300, 's'));
}

TEST_F(ContainerFile, BlockCopyReportsASourceThatEndsEarly) {
    Write("src", "0123456789");
    // A count of 10 in blocks of 3 ends with a block of 1. Asking for 11 copies the ten bytes
    // there are and then answers false.
    const std::tuple<ULONGLONG, UINT, bool, std::string> cases[] = {
        {10, 3, true, "0123456789"},
        {4, 1024, true, "0123"},
        {0, 16, true, ""},
        {11, 3, false, "0123456789"},
        {1000, 1024, false, "0123456789"},
    };
    for (const auto& [count, block, ok, copied] : cases) {
        CFile source(PathOf("src"), CFile::modeRead);
        CFile target(PathOf("dst"), CFile::modeCreate | CFile::modeWrite);
        EXPECT_EQ(CopyCFileToCFile(source, count, block, target), ok) << count << "/" << block;
        target.Close();
        EXPECT_EQ(Read("dst"), copied) << count << "/" << block;
    }
}

TEST_F(ContainerFile, ArchiveCopiesMoveWholeFiles) {
    std::string data(5000, '\0');
    // Multiples of 7 cut to a byte run through all 256 values, so zeros, line ends and high bytes
    // are included. The 5000 bytes make four blocks of 1024 and a rest of 904.
    for (size_t i = 0; i < data.size(); ++i)
        data[i] = static_cast<char>(i * 7);
    Write("in", data);
    std::string stored = formats_test::Stored([&](CArchive& ar) {
        EXPECT_TRUE(WriteFileContentsToArchive(PathOf("in"), 1024, ar));
    });
    EXPECT_EQ(stored, data);
    CMemFile sink;
    CArchive store(&sink, CArchive::store);
    EXPECT_FALSE(WriteFileContentsToArchive(PathOf("missing"), 1024, store));
    store.Close();
    // A missing source must leave the archive empty, without so much as a header.
    EXPECT_TRUE(sink.Data().empty());

    // The target is replaced, even when it was read-only.
    Write("out", "old content that is longer");
    chmod((folder_ / "out").c_str(), 0444);
    CMemFile file(std::vector<BYTE>(data.begin(), data.end()));
    CArchive ar(&file, CArchive::load);
    // The block is far larger than the 5000 bytes, so the end of the archive ends the copy, and
    // that counts as success.
    EXPECT_TRUE(WriteArchiveContentsToFile(ar, 1310720, PathOf("out")));
    EXPECT_EQ(Read("out"), data);
}

TEST_F(ContainerFile, FilesAreRemovedByTheirNamesOnDisk) {
    // Paths are code-page bytes; the folder's name on disk is UTF-8.
    testsupport::ScopedCodePage codePage(1252);
    std::filesystem::create_directory(folder_ / "caf\xC3\xA9");
    // E9 is the letter that UTF-8 writes as C3 A9. Removing a file by the unconverted bytes would
    // miss the one on disk.
    const CString folder = PathOf("caf\xE9");

    // A failed extraction takes its partial file away.
    Write("c", Container({{"big", std::string(50000, 'b')}}));
    {
        formats_test::FileSizeLimit limit(1000);
        // The limit stops the write partway, so a partial "big" exists that the failed call has to
        // remove.
        EXPECT_FALSE(CompFileExtractAll(PathOf("c"), folder));
    }
    EXPECT_FALSE(Exists("caf\xC3\xA9/big"));

    // A loaded entry replaces what stands at its path, a link included,
    // instead of writing through it.
    Write("victim", "keep");
    // The link stands where the entry is to go. Opening that path for writing would follow it and
    // change "victim".
    ASSERT_EQ(symlink((folder_ / "victim").c_str(), (folder_ / "caf\xC3\xA9" / "settings.qb").c_str()), 0);
    CMemFile file(std::vector<BYTE>{'n', 'e', 'w'});
    CArchive ar(&file, CArchive::load);
    EXPECT_TRUE(WriteArchiveContentsToFile(ar, 1024, folder + "/settings.qb"));
    EXPECT_EQ(Read("victim"), "keep");
    EXPECT_EQ(Read("caf\xC3\xA9/settings.qb"), "new");
}

}  // namespace
