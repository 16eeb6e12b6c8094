// A stored record cut at every byte: reading gives the end-of-file error and a
// partial update (each field holds its old value, its new value, or, for a
// list, the first entries of the new one), never a crash.
#include <gtest/gtest.h>

#include "document/tests/records_support.h"

namespace {

using records_test::Field;
using records_test::Split;

// Tokens per list entry in the dump, by kind letter.
size_t EntryWidth(const std::string& letter) {
    if (letter == "l") return 1;
    if (letter == "p") return 2;
    if (letter == "b") return 4;
    if (letter == "r") return 8;
    if (letter == "o") return 3;
    return 0;
}

// The partial line is the old line, the new line, or a list holding the
// first entries of the new list.
bool IsPartialOf(const std::string& partial, const std::string& before, const std::string& after) {
    if (partial == before || partial == after)
        return true;
    std::vector<std::string> p = Split(partial), a = Split(after);
    size_t width = EntryWidth(p[1]);
    if (width == 0 || a.size() < 3)
        return false;
    size_t n = std::stoul(p[2]);
    if (n >= std::stoul(a[2]) || p.size() != 3 + n * width)
        return false;
    return std::equal(p.begin() + 3, p.end(), a.begin() + 3);
}

template <class Record>
void CutAtEveryByte() {
    Record source;
    records_test::MakeDistinct(source);
    const std::vector<BYTE> bytes = records_test::Stored(source);
    const Record defaults;
    const auto& fields = Record::Table().Fields();
    size_t previouslyNew = 0;
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        Record loaded;
        std::string error = records_test::LoadInto(loaded, std::vector<BYTE>(bytes.begin(), bytes.begin() + cut));
        ASSERT_EQ(error, "Archive: attempt to read past the end of the file") << "cut at " << cut;
        size_t nowNew = 0;
        for (const FieldInfo& f : fields) {
            std::string line = Field(loaded, f.key), was = Field(defaults, f.key), is = Field(source, f.key);
            ASSERT_TRUE(IsPartialOf(line, was, is)) << "cut at " << cut << ": " << line;
            nowNew += line == is && line != was;
        }
        // Reading moves forward only: fields once read stay read in longer cuts.
        ASSERT_GE(nowNew, previouslyNew) << "cut at " << cut;
        previouslyNew = nowNew;
    }
    Record full;
    ASSERT_EQ(records_test::LoadInto(full, bytes), "");
    for (const FieldInfo& f : fields) {
        if (f.storage != FieldStorage::Memory && f.storage != FieldStorage::ProjectFile) {
            EXPECT_EQ(Field(full, f.key), Field(source, f.key));
        }
    }
}

TEST(RecordTruncationTest, ProjectSettings) { CutAtEveryByte<CProjectSettings>(); }
TEST(RecordTruncationTest, MenuSettings) { CutAtEveryByte<CMenuSettings>(); }

// Damaged counts and lengths end in the error without a long loop or a huge
// allocation.
TEST(RecordTruncationTest, HugeCountsInShortData) {
    CMenuSettings source;
    std::vector<BYTE> bytes = records_test::Stored(source);
    // Block 0: u32 switch, then the font-family count.
    for (DWORD count : {0xFFFFFFFFu, 0x7FFFFFFFu, 0x10000000u}) {
        std::vector<BYTE> damaged(bytes.begin(), bytes.begin() + 20);
        for (int i = 0; i < 4; ++i)
            damaged[4 + i] = static_cast<BYTE>(count >> (8 * i));
        CMenuSettings loaded;
        EXPECT_NE(records_test::LoadInto(loaded, damaged), "") << count;
        EXPECT_LE(loaded.List(80).GetCount(), 16);
    }
    // A text announcing 4 GiB after the first version byte of 'w'.
    CProjectSettings w;
    std::vector<BYTE> wbytes = records_test::Stored(w);
    wbytes.resize(10);
    const BYTE huge[] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xEF};
    wbytes.insert(wbytes.begin(), std::begin(huge), std::end(huge));
    CProjectSettings wl;
    EXPECT_NE(records_test::LoadInto(wl, wbytes), "");
}

}  // namespace
