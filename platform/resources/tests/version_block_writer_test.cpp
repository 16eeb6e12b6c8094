/*
 * Fills a VersionResource by hand, passes it to BuildVersionBlock and checks the result against a
 * fixture file, first by size and then byte by byte.
 */
#include "platform/resources/VersionBlockWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The fixture is the block the standard resource compiler made from this
// description (two string tables, two translations); ours must match byte for byte.
TEST(VersionBlockWriterTest, MatchesTheResourceCompilersBlock) {
    platform::VersionResource v;
    const uint16_t file[4] = {2, 1, 3, 4}, product[4] = {2, 1, 0, 0};
    std::copy(file, file + 4, v.fixed.fileVersion);
    std::copy(product, product + 4, v.fixed.productVersion);
    v.fixed.flagsMask = 0x3F;
    v.fixed.os = 0x00040004;  // VOS_NT_WINDOWS32
    v.fixed.fileType = platform::kFileTypeDll;
    v.tables = {
        {u"040904B0",
         {{u"CompanyName", u"Example Maker"},
          {u"FileDescription", u"Probe module"},
          {u"FileVersion", u"2.1.3.4"},
          {u"LegalCopyright", u"Copyright (C) 2026 Example"},
          {u"ProductName", u"Probe Product"},
          {u"ProductVersion", u"2.1"}}},
        {u"040704E4", {{u"ProductName", u"Probe Produkt"}, {u"ProductVersion", u"2.1 de"}}},
    };
    // Each pair matches a table key above: 1200 is 0x04B0, giving 040904B0, and 1252 is 0x04E4,
    // giving 040704E4.
    v.translations = {{0x0409, 1200}, {0x0407, 1252}};

    std::string expected = Slurp(std::string(LINTARO_RESOURCE_FIXTURES) + "/version-block.bin");
    // Catches a missing fixture, which Slurp returns as an empty string.
    ASSERT_EQ(expected.size(), 732u);
    std::string block = platform::BuildVersionBlock(v);
    ASSERT_EQ(block.size(), expected.size());
    // The sizes are equal by now, so both indexes stay in range, and the first differing byte ends
    // the test.
    for (size_t i = 0; i < block.size(); ++i)
        ASSERT_EQ(static_cast<uint8_t>(block[i]), static_cast<uint8_t>(expected[i])) << "byte " << i;
}

}  // namespace
