/*
 * Checks the reader of recorded tables: tab-separated text with # comment lines, a header row and
 * data rows. The first tests parse small literals and follow the data from whole table to row,
 * cell, number and named fact, then to a decoded pixel grid. Bad input is expected to surface as
 * std::runtime_error, not as a default value. The last test runs the same calls over the .tsv
 * files in the source tree, so it needs LINTARO_SOURCE_DIR in the environment.
 */
#include "platform/win32/tests/RecordedTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using platform::win32::recorded::RecordedTable;

// Mixes the edge cases on purpose: a CRLF ending, a blank line, an empty last cell, a repeated
// case name and a fact with nothing after its equals sign.
const char kSample[] =
    "# Two windows.\n"
    "# source: recorded under Wine 8.0\r\n"
    "case\tvalue\tfacts\n"
    "\n"
    "first\t0x10\tpos=(1,2) other=a1 retrieved\n"
    "second\t-7\t\n"
    "first\t12\tx=\n";

TEST(RecordedTable, ReadsCommentsHeaderAndRows) {
    RecordedTable table = RecordedTable::Parse(kSample);
    EXPECT_EQ(table.Source(), "recorded under Wine 8.0");
    ASSERT_EQ(table.Comments().size(), 2u);
    EXPECT_EQ(table.Comments()[0], "Two windows.");
    EXPECT_EQ(table.Columns(), (std::vector<std::string>{"case", "value", "facts"}));
    // Fatal on failure, because the checks below index rows 0 to 2.
    ASSERT_EQ(table.Size(), 3u);
    EXPECT_EQ(table[1]["case"], "second");
    EXPECT_EQ(table[1]["facts"], "");  // an empty last cell is still a cell
    // Line numbers count from 1 over the whole text: two comments, the header and the blank line
    // come before this row.
    EXPECT_EQ(table[0].Line(), 5);

    EXPECT_EQ(table[0].Number("value"), 16);
    EXPECT_EQ(table[1].Number("value"), -7);
    EXPECT_THROW(table[0].Number("case"), std::runtime_error);

    auto facts = table[0].Facts();
    EXPECT_EQ(facts.at("pos"), "(1,2)");
    EXPECT_EQ(facts.at("other"), "a1");
    // A word without an equals sign is still stored as a key, so its presence can be tested.
    EXPECT_EQ(facts.count("retrieved"), 1u);
    EXPECT_EQ(table[0].Fact("other"), "a1");
    // A fact with an empty value reads as an empty string, while an absent one throws.
    EXPECT_EQ(table[2].Fact("x"), "");
    EXPECT_THROW(table[1].Fact("other"), std::runtime_error);
}

TEST(RecordedTable, SelectsRowsAndOutlivesTheTable) {
    std::vector<platform::win32::recorded::RecordedRow> firsts;
    {
        RecordedTable table = RecordedTable::Parse(kSample);
        firsts = table.Where("case", "first");
        EXPECT_EQ(table.Distinct("case"), (std::vector<std::string>{"first", "second"}));
        EXPECT_EQ(table.One("case", "second")["value"], "-7");
        EXPECT_THROW(table.One("case", "first"), std::runtime_error);  // two rows
        EXPECT_THROW(table.One("case", "third"), std::runtime_error);  // none
        EXPECT_THROW(table.Where("nope", "x"), std::runtime_error);
        RecordedTable copy = table;
        EXPECT_EQ(copy[2]["value"], "12");
    }
    // The table and its copy are gone here, so the selected rows must keep their cells and column
    // names usable by themselves.
    ASSERT_EQ(firsts.size(), 2u);
    EXPECT_EQ(firsts[1]["value"], "12");
    EXPECT_THROW(firsts[0]["nope"], std::runtime_error);
}

TEST(RecordedTable, RejectsMalformedText) {
    EXPECT_THROW(RecordedTable::Parse("# only a comment\n"), std::runtime_error);
    try {
        RecordedTable::Parse("a\tb\n1\t2\n1\t2\t3\n");
        FAIL() << "a row with an extra cell was accepted";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find("line 3"), std::string::npos) << error.what();
    }
}

TEST(RecordedTable, DecodesPixelGrids) {
    // A slash separates pixel rows and each character is a palette key, so .a./bb. is 3 wide and 2
    // high.
    const char text[] =
        "case\twidth\theight\tpalette\tpixels\n"
        "ok\t3\t2\t.=FFFFFF a=000000 b=80FF01\t.a./bb.\n"
        "short-row\t3\t2\t.=FFFFFF\t../...\n"
        "missing-row\t3\t2\t.=FFFFFF\t...\n"
        "unknown\t1\t1\t.=FFFFFF\tz\n";
    RecordedTable table = RecordedTable::Parse(text);
    auto grid = RecordedTable::DecodePixels(table.One("case", "ok"));
    EXPECT_EQ(grid.width, 3);
    EXPECT_EQ(grid.height, 2);
    EXPECT_EQ(grid.At(0, 0), 0xFFFFFFu);
    EXPECT_EQ(grid.At(1, 0), 0x000000u);
    // The column comes first: (0, 1) is the first b of the second row.
    EXPECT_EQ(grid.At(0, 1), 0x80FF01u);
    EXPECT_EQ(grid.At(2, 1), 0xFFFFFFu);
    for (const char* bad : {"short-row", "missing-row", "unknown"})
        EXPECT_THROW(RecordedTable::DecodePixels(table.One("case", bad)), std::runtime_error) << bad;
}

// Every committed table parses, says where it comes from and has rows; a message log has the log columns.
TEST(RecordedTable, EveryCommittedTableLoads) {
    const char* source = std::getenv("LINTARO_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::filesystem::path folder = std::filesystem::path(source) / "platform/win32/tests/recorded";
    // Counted so that a folder without tables fails instead of passing with nothing checked.
    int tables = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".tsv") continue;
        ++tables;
        std::string name = entry.path().filename().string();
        RecordedTable table = RecordedTable::Load(name);
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_TRUE(table.Source().rfind("recorded under Wine", 0) == 0 ||
                    table.Source().rfind("published documentation", 0) == 0)
            << name << ": " << table.Source();
        EXPECT_GT(table.Size(), 0u) << name;
        if (name.rfind("msg_", 0) == 0 && table.HasColumn("kind")) {
            for (const char* column : {"scenario", "action", "depth", "window", "message", "facts", "result"})
                EXPECT_TRUE(table.HasColumn(column)) << name << " lacks " << column;
            for (const auto& row : table.Rows())
                EXPECT_NO_THROW(row.Number("depth")) << name << " line " << row.Line();
        }
        if (table.HasColumn("pixels")) {
            for (const auto& row : table.Rows())
                EXPECT_NO_THROW(RecordedTable::DecodePixels(row)) << name << " line " << row.Line();
        }
    }
    EXPECT_GT(tables, 0);
}

}  // namespace
