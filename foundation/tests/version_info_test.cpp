/*
 * Checks how version blocks and resources are read, against recorded data and against files
 * stamped by the build. The first test parses raw bytes and compares the result with results.txt
 * line by line. The next ones open real files through VersionInfo, in several languages and code
 * pages, and cover a missing resource and an unloadable file. The last two test ResourceCollection
 * directly; its exception is also what a failed load through VersionInfo throws. The ANSI code
 * page outlives a test, so the test that switches it sets 1252 at its end.
 */
#include "foundation/ResourceCollection.h"
#include "foundation/VersionInfo.h"
#include "platform/base/CodePage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>

namespace {

using Utils::ResourceCollection;
using Utils::VersionInfo;

const std::string kFixtures = VERSION_FIXTURES;

// Reads in binary mode so that the bytes can be compared exactly. A file that cannot be opened
// gives an empty string, not an error.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Keeps empty fields between bars: "a||b" gives three. An empty line gives no field at all, so the
// caller's use of f[0] needs a results.txt without blank lines.
std::vector<std::string> Split(const std::string& line) {
    std::vector<std::string> fields;
    std::stringstream in(line);
    for (std::string field; std::getline(in, field, '|');) fields.push_back(field);
    return fields;
}

uint32_t Hex(const std::string& text) { return static_cast<uint32_t>(std::stoul(text, nullptr, 16)); }

// Builds the eight-digit key of a string table, language first: 0x0409 with code page 1200
// (0x04B0) gives 040904B0. The ninth char holds the terminating zero.
std::string TranslationKey(const VersionInfo::Translation& t) {
    char key[9];
    std::snprintf(key, sizeof key, "%04X%04X", t.language, t.codePage);
    return key;
}

// results.txt is what the system's own version calls read from this block.
TEST(VersionInfoTest, RecordedBlockReadsAsTheSystemReadIt) {
    VersionInfo::Block block = VersionInfo::ParseBlock(Slurp(kFixtures + "/version-block.bin"));
    std::ifstream results(kFixtures + "/results.txt");
    ASSERT_TRUE(results);
    int strings = 0;
    for (std::string line; std::getline(results, line);) {
        std::vector<std::string> f = Split(line);
        SCOPED_TRACE(line);
        if (f[0] == "fixed") {
            // Each 32-bit word carries two version parts, the higher one in its upper half:
            // 0x00010002 and 0x00030004 make 1.2.3.4.
            uint32_t fileMS = Hex(f[2]), fileLS = Hex(f[3]), productMS = Hex(f[4]), productLS = Hex(f[5]);
            EXPECT_EQ(block.fileVersion, Generic::Version(fileMS >> 16, fileMS & 0xFFFF, fileLS >> 16, fileLS & 0xFFFF));
            EXPECT_EQ(block.productVersion,
                      Generic::Version(productMS >> 16, productMS & 0xFFFF, productLS >> 16, productLS & 0xFFFF));
        } else if (f[0] == "translation") {
            // The recorded length is in bytes, four for each pair. It is asserted because the loop
            // takes its bound from the block and indexes the fields by it: pair 1 reads f[4] and
            // f[5].
            ASSERT_EQ(block.translations.size() * 4, std::stoul(f[1]));
            for (size_t i = 0; i < block.translations.size(); ++i) {
                EXPECT_EQ(block.translations[i].language, Hex(f[2 + 2 * i]));
                EXPECT_EQ(block.translations[i].codePage, Hex(f[3 + 2 * i]));
            }
        } else if (f[0] == "string") {
            ++strings;
            // The table the system looked in, found by its key ignoring case.
            const VersionInfo::Translation* table = nullptr;
            for (const auto& t : block.translations)
                if (Utils::ToUpper(f[1]) == TranslationKey(t)) table = &t;
            // Without a table this is an empty iterator that just gives both branches one type;
            // the checks below test table before they compare it.
            auto found = table ? table->strings.find(f[2]) : std::map<std::string, std::string>::const_iterator();
            if (f[3] == "missing") {
                EXPECT_TRUE(!table || found == table->strings.end());
                continue;
            }
            ASSERT_TRUE(table && found != table->strings.end());
            EXPECT_EQ(found->second, f[4]);
            EXPECT_EQ(found->second.size() + 1, std::stoul(f[3]));  // the system counts the zero
        }
    }
    // The loop checks the lines it finds, so the count catches a results file that has lost some.
    // Lines recorded as missing are counted too.
    EXPECT_EQ(strings, 24);
    EXPECT_EQ(block.fileType, 2u);      // VFT_DLL, as the resource script says
    EXPECT_EQ(block.fileOS, 0x40004u);  // VOS_NT_WINDOWS32
}

struct Probe {
    const char* path;
    uint32_t fileType;
};

const Probe kProbes[] = {{PROBE_PROGRAM, 1}, {PROBE_MODULE, 2}};

TEST(VersionInfoTest, StampedFilesCarryTheValuesSetInTheBuild) {
    for (unsigned codePage : {1252u, 65001u}) {
        platform::SetAnsiCodePage(codePage);
        for (const Probe& probe : kProbes) {
            // The block is stored under 0x0409; language 0 must find it without naming it.
            for (uint16_t language : {0, 0x0409}) {
                SCOPED_TRACE(testing::Message() << probe.path << " language " << language << " code page " << codePage);
                VersionInfo info(probe.path, language);
                ASSERT_TRUE(info.HasVersionResource());
                EXPECT_EQ(info.GetString("ProductName"), PROBE_PRODUCT_NAME);
                EXPECT_EQ(info.GetString("ProductVersion"), PROBE_PRODUCT_VERSION);
                EXPECT_EQ(info.GetString("FileVersion"), PROBE_FILE_VERSION);
                // The copyright sign arrives in the ANSI code page.
                EXPECT_EQ(info.GetString("LegalCopyright"), platform::Utf8ToAnsi(PROBE_COPYRIGHT, codePage));
                EXPECT_EQ(info.GetVersion(VersionInfo::kFileVersion), Generic::Version(PROBE_FILE_VERSION));
                EXPECT_EQ(info.GetVersion(VersionInfo::kProductVersion), Generic::Version(PROBE_PRODUCT_VERSION));
                // Version equality takes an unset part as 0, so the fourth part is also compared
                // by itself.
                EXPECT_EQ(info.GetFileVersion().GetPart(3), Generic::Version(PROBE_FILE_VERSION).GetPart(3));
                EXPECT_EQ(info.GetFileType(), probe.fileType);
                ASSERT_EQ(info.GetTranslations().size(), 1u);
                EXPECT_EQ(info.GetTranslations()[0].language, 0x0409);
                EXPECT_EQ(info.GetTranslations()[0].codePage, 1200);
            }
        }
    }
    platform::SetAnsiCodePage(1252);
    const std::string copyright = PROBE_COPYRIGHT;  // must hold a non-ASCII sign to test the narrowing
    // Testing the top bit works whether char is signed or not. With plain ASCII text both code
    // pages would give the same bytes and the conversion would go untested.
    EXPECT_TRUE(std::any_of(copyright.begin(), copyright.end(), [](char c) { return c & 0x80; }));
}

TEST(VersionInfoTest, FileWithoutVersionResource) {
    // The block is in language 0x0409 only; this test program has none at all.
    for (const char* path : {PROBE_PROGRAM, "/proc/self/exe"}) {
        SCOPED_TRACE(path);
        VersionInfo info(path, 0x0407);
        EXPECT_FALSE(info.HasVersionResource());
        // Even without a resource there is one translation, made from the language asked for, with
        // code page 1200 and no strings.
        ASSERT_EQ(info.GetTranslations().size(), 1u);
        EXPECT_EQ(info.GetTranslations()[0].language, 0x0407);
        EXPECT_EQ(info.GetTranslations()[0].codePage, 1200);
        EXPECT_TRUE(info.GetTranslations()[0].strings.empty());
        for (unsigned i = 0; i < 4; ++i) {
            EXPECT_EQ(info.GetFileVersion().GetPart(i), Generic::Version::kUnset);
            EXPECT_EQ(info.GetProductVersion().GetPart(i), Generic::Version::kUnset);
        }
        EXPECT_EQ(info.GetFileFlags() | info.GetFileOS() | info.GetFileType() | info.GetFileSubtype(), 0u);
        for (const char* key : {"ProductName", "LegalCopyright"}) {
            try {
                info.GetString(key);
                ADD_FAILURE() << key;
            } catch (const VersionInfo::Exception& e) {
                EXPECT_EQ(std::string(e.what()), "VersionInfo: unable to find \"" + std::string(key) + "\" key");
            }
        }
    }
}

TEST(VersionInfoTest, UnreadableFilesFailToLoad) {
    std::string text = ::testing::TempDir() + "version-info-" + std::to_string(getpid()) + ".txt";
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the file is loaded.
    std::ofstream(text) << "plain text\n";
    const struct {
        std::string path;
        int error;
    } cases[] = {{"/nonexistent/Orvanex", ENOENT}, {text, ENOEXEC}};
    for (const auto& c : cases) {
        try {
            VersionInfo info(c.path, 0);
            ADD_FAILURE() << c.path;
        } catch (const ResourceCollection::Exception& e) {
            EXPECT_EQ(std::string(e.what()), "ResourceCollection: unable to load module \"" + c.path + "\", " +
                                                 std::strerror(c.error));
        }
    }
    unlink(text.c_str());
}

TEST(ResourceCollectionTest, IdsAreNumbersOrUpperCaseNames) {
    // A pointer whose value fits in 16 bits counts as a number, up to 0xFFFF; a real string
    // pointer makes a name. A name reports number 0, and a number reports an empty name.
    const struct {
        ResourceCollection::Id id;
        bool isName;
        uint16_t number;
        const char* name;
    } cases[] = {
        {ResourceCollection::Id(16), false, 16, ""},
        {ResourceCollection::Id(reinterpret_cast<const char*>(uintptr_t{23})), false, 23, ""},
        {ResourceCollection::Id(reinterpret_cast<const char*>(uintptr_t{0xFFFF})), false, 0xFFFF, ""},
        {ResourceCollection::Id("html"), true, 0, "HTML"},
        {ResourceCollection::Id("Logo_2.x"), true, 0, "LOGO_2.X"},
        {ResourceCollection::Id("\xE9t\xE9"), true, 0, "\xE9T\xE9"},  // ASCII rules only
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.id.IsName(), c.isName) << c.name;
        EXPECT_EQ(c.id.GetNumber(), c.number) << c.name;
        EXPECT_EQ(c.id.GetName(), c.name);
    }
}

TEST(ResourceCollectionTest, GetsExactBytesByNameIgnoringCase) {
    ResourceCollection resources(RESOURCE_PROBE);
    EXPECT_TRUE(resources.Exists("panel", 23, 0));
    EXPECT_EQ(resources.Get("panel", 23, 0), Slurp(kFixtures + "/panel.html"));
    EXPECT_EQ(resources.Get("logo", "Png", 0x0409), Slurp(kFixtures + "/version-block.bin"));
    // A named language does not fall back to another one, and the type name "HTML" does not stand
    // for the number 23.
    EXPECT_FALSE(resources.Exists("panel", 23, 0x0407));
    EXPECT_FALSE(resources.Exists("panel", "HTML", 0));
    try {
        resources.Get("missing", 23, 0);
        ADD_FAILURE();
    } catch (const ResourceCollection::Exception& e) {
        EXPECT_EQ(std::string(e.what()), std::string("ResourceCollection: unable to find resource, ") + std::strerror(ENODATA));
    }
}

}  // namespace
