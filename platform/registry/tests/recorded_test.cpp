// Replays the probe behind data/recorded-queries.txt against our store and
// compares every answer with the recorded one.
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <vector>

using namespace platform;
using testing_registry::RegistryTest;
using testing_registry::ScopedEnv;

namespace {

// Returns the rows whose first field equals `kind`, in file order and with that field still at
// index 0, so the columns of the answer start at index 1.
std::vector<std::vector<std::string>> RecordedRows(const std::string& kind) {
    std::ifstream in(std::string(LINTARO_REGISTRY_TESTDATA) + "/recorded-queries.txt");
    std::vector<std::vector<std::string>> rows;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::vector<std::string> fields;
        std::stringstream stream(line);
        std::string field;
        while (std::getline(stream, field, '|')) fields.push_back(field);
        // getline yields no field after a final separator: "a|b|" splits into "a" and "b" only.
        // The extra empty field keeps the last column addressable when its recorded text is empty.
        if (!line.empty() && line.back() == '|') fields.emplace_back();
        if (fields[0] == kind) rows.push_back(fields);
    }
    return rows;
}

std::string Hex(const unsigned char* bytes, size_t count) {
    std::string out;
    char two[3];
    for (size_t i = 0; i < count; ++i) {
        std::snprintf(two, sizeof two, "%02X", bytes[i]);
        out += two;
    }
    return out;
}

// Stores exactly `size` bytes, so each caller decides whether the terminating NUL is part of the
// data. A failed assertion here leaves only this helper, not the calling test.
void Set(HKEY key, const char* name, std::uint32_t type, const void* data, std::uint32_t size) {
    ASSERT_EQ(RegSetValueExA(key, name, 0, type, static_cast<const unsigned char*>(data), size), ERROR_SUCCESS);
}

class RecordedTest : public RegistryTest {
protected:
    void SetUp() override {
        std::uint32_t disposition = 0;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\ProbeTest\\Values", 0, nullptr, 0, KEY_ALL_ACCESS,
                                  nullptr, &values_, &disposition),
                  ERROR_SUCCESS);
        std::uint32_t dword = 0x12345678;
        std::uint64_t qword = 0x1122334455667788ULL;
        // Five letters and the NUL make 6 bytes. The next value stores its three letters without a
        // NUL, so the queries also cover unterminated string data.
        Set(values_, "sz", REG_SZ, "hello", 6);
        Set(values_, "sz_nonul", REG_SZ, "abc", 3);
        Set(values_, "expand", REG_EXPAND_SZ, "%PROBEVAR%\\x", 13);
        Set(values_, "expand_unknown", REG_EXPAND_SZ, "%NOSUCHVAR%y", 13);
        Set(values_, "dword", REG_DWORD, &dword, 4);
        Set(values_, "qword", REG_QWORD, &qword, 8);
        Set(values_, "binary", REG_BINARY, "\x01\x02\x03", 3);
        // The six bytes are "a", NUL, "bc", NUL and the NUL that ends the list.
        Set(values_, "multi", REG_MULTI_SZ, "a\0bc\0\0", 6);
        Set(values_, nullptr, REG_SZ, "defaultval", 11);
        Set(values_, "Mixed Case", REG_SZ, "mc", 3);
    }
    void TearDown() override { RegCloseKey(values_); }

    HKEY values_ = nullptr;
    ScopedEnv probeVar_{"PROBEVAR", "expanded"};
};

TEST_F(RecordedTest, ValueQueriesAnswerAsRecorded) {
    auto rows = RecordedRows("regquery");
    auto shell = RecordedRows("shquery");
    rows.insert(rows.end(), shell.begin(), shell.end());
    // Fixes the number of recorded rows, so a data file that can't be read or has lost rows fails
    // here instead of passing with nothing compared.
    ASSERT_EQ(rows.size(), 26u);
    for (const auto& row : rows) {
        SCOPED_TRACE(row[0] + "|" + row[1] + "|" + row[2]);
        const char* name = row[1] == "(default)" ? nullptr : row[1].c_str();
        auto bufferSize = static_cast<std::uint32_t>(std::stoul(row[2]));
        unsigned char buffer[512];
        // The filler makes untouched bytes visible: a position that still reads 7E was most likely
        // not written by the query. The odd starting type does the same for the type output.
        std::memset(buffer, 0x7E, sizeof buffer);
        std::uint32_t type = 0xDEAD, size = bufferSize;
        std::int32_t result = row[0] == "shquery" ? SHQueryValueExA(values_, name, nullptr, &type, buffer, &size)
                                                  : RegQueryValueExA(values_, name, nullptr, &type, buffer, &size);
        EXPECT_EQ(result, std::stol(row[3]));
        EXPECT_EQ(type, std::stoul(row[4]));
        EXPECT_EQ(size, std::stoul(row[5]));
        if (result == ERROR_SUCCESS) {
            // Compares the data and, when there is room, one byte more. A 3-byte value in a
            // 16-byte buffer compares 4 bytes, so the recording also settles whether a NUL was
            // added after the data. With size equal to the buffer there is no extra byte to look
            // at.
            std::uint32_t shown = std::min(size, bufferSize);
            EXPECT_EQ(Hex(buffer, shown + (shown < bufferSize ? 1 : 0)), row[6]);
        }
    }
}

TEST_F(RecordedTest, SubkeysEnumerateAsRecorded) {
    // Created out of order, with mixed case, digits and an underscore, so that the recorded order
    // can't come from the order of creation.
    for (const char* name : {"beta", "Alpha", "gamma", "alpha2", "Zeta", "_under", "10", "9"}) {
        HKEY key = nullptr;
        std::string path = std::string("Software\\ProbeTest\\Keys\\") + name;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key,
                                  nullptr),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    HKEY keys = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\probetest\\KEYS", 0, KEY_READ, &keys), ERROR_SUCCESS);
    for (const auto& row : RecordedRows("enumkey")) {
        SCOPED_TRACE("enumkey " + row[1]);
        char name[256];
        // The call takes the buffer size here and returns the name's length without the NUL, so it
        // has to be set again for each row.
        std::uint32_t length = sizeof name;
        std::int32_t result = SHEnumKeyExA(keys, static_cast<std::uint32_t>(std::stoul(row[1])), name, &length);
        EXPECT_EQ(result, std::stol(row[2]));
        if (result == ERROR_SUCCESS) {
            EXPECT_EQ(std::string(name), row[3]);
            EXPECT_EQ(length, row[3].size());
        }
    }
    auto info = RecordedRows("info");
    ASSERT_EQ(info.size(), 1u);
    std::uint32_t subkeys = 0, longest = 0;
    ASSERT_EQ(RegQueryInfoKeyA(keys, nullptr, nullptr, nullptr, &subkeys, &longest, nullptr, nullptr, nullptr,
                               nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(subkeys, std::stoul(info[0][2]));
    EXPECT_EQ(longest, std::stoul(info[0][4]));
    RegCloseKey(keys);

    auto missing = RecordedRows("open-missing");
    ASSERT_EQ(missing.size(), 1u);
    HKEY nope = nullptr;
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ProbeTest\\Nope", 0, KEY_READ, &nope),
              std::stol(missing[0][1]));
    // A failed open must leave the caller's handle null.
    EXPECT_EQ(nope, nullptr);
}

}  // namespace
