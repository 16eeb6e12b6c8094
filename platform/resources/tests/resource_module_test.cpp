/*
 * Opens ELF files through ResourceModule and checks what Find returns against fixture files, and
 * which error code is left when a call fails. One table of look-ups runs against four ELF files,
 * one for each pairing of word size and byte order, and all four must give the same answers. The
 * other tests open a stamped program and run it, try paths that must be refused, and open the test
 * binary itself. The error code is shared state, so the loops set it to 0 before a call to keep an
 * old value from passing for a new one.
 */
#include "platform/base/LastError.h"
#include "platform/resources/ResourceModule.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using platform::ResourceId;
using platform::ResourceModule;

const std::string kFixtures = LINTARO_RESOURCE_FIXTURES;
const std::string kElves = LINTARO_RESOURCE_ELVES;

// A file that cannot be opened gives an empty string, not a failure, so a missing fixture shows up
// as a mismatch with the resource's data.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Forces the string constructor, so Name("23") is a name made of digits while a plain 23 in the
// table is a number.
ResourceId Name(const char* text) { return ResourceId(std::string(text)); }

struct LookUp {
    const char* what;
    ResourceId type;
    ResourceId name;
    uint16_t language;
    const char* file;  // the resource's expected bytes; null when it must not be found
};

// languages.rsrc holds PAGE in 0x0409, 0 and 0x0407 (in that order), LATE in
// 0x0407 and 0x0409, and type 4660 with the number 23 as its name.
const LookUp kLookUps[] = {
    {"language 0 takes the neutral one first", 23, Name("PAGE"), 0, "neutral.html"},
    {"an exact language", 23, Name("PAGE"), 0x0409, "panel.html"},
    {"another exact language", 23, Name("PAGE"), 0x0407, "version-block.bin"},
    {"a language not present", 23, Name("PAGE"), 0x0410, nullptr},
    {"names ignore letter case", 23, Name("page"), 0, "neutral.html"},
    {"no neutral: the first in any language", 23, Name("LATE"), 0, "version-block.bin"},
    {"no neutral, exact language", 23, Name("Late"), 0x0409, "panel.html"},
    {"a number as name", 4660, 23, 0, "neutral.html"},
    {"digits as a name are not the number", 4660, Name("23"), 0, nullptr},
    {"digits as a type name are not the number", Name("23"), Name("PAGE"), 0, nullptr},
    {"another type", 24, Name("PAGE"), 0, nullptr},
    {"a name not present", 23, Name("PANEL"), 0, nullptr},
};

class ElfFormats : public ::testing::TestWithParam<const char*> {};

TEST_P(ElfFormats, FindsByTypeNameAndLanguage) {
    std::string path = kElves + "/" + GetParam() + ".elf";
    auto module = ResourceModule::Open(path);
    // Stops here on failure because the loop dereferences module.
    ASSERT_TRUE(module) << path << ": " << platform::ErrorText(platform::GetLastError());
    for (const LookUp& c : kLookUps) {
        // With the code cleared, an ENODATA seen below can only come from this Find.
        platform::SetLastError(0);
        const platform::Resource* r = module->Find(c.type, c.name, c.language);
        if (!c.file) {
            EXPECT_EQ(r, nullptr) << c.what;
            EXPECT_EQ(platform::GetLastError(), ENODATA) << c.what;
            // c.file is null in these rows, so they must not reach the path built below.
            continue;
        }
        ASSERT_NE(r, nullptr) << c.what;
        EXPECT_EQ(r->data, Slurp(kFixtures + "/" + c.file)) << c.what;
    }
    // The version block was written in the tool's --language only.
    EXPECT_NE(module->Find(platform::kResourceTypeVersion, 1, 0x0407), nullptr);
    // Language 0 falls back to the 0x0407 block because there is no neutral one; 0x0409 is an
    // exact request and finds nothing.
    EXPECT_NE(module->Find(platform::kResourceTypeVersion, 1, 0), nullptr);
    EXPECT_EQ(module->Find(platform::kResourceTypeVersion, 1, 0x0409), nullptr);
}

// Each file name becomes a test of its own, so a failure in one layout does not hide the others.
INSTANTIATE_TEST_SUITE_P(Resources, ElfFormats,
                         ::testing::Values("elf32-little", "elf32-big", "elf64-little", "elf64-big"));

TEST(ResourceModuleTest, StampedProgramCarriesItsResourcesAndStillRuns) {
    auto module = ResourceModule::Open(LINTARO_RESOURCE_PROBE);
    ASSERT_TRUE(module) << platform::ErrorText(platform::GetLastError());
    const platform::Resource* page = module->Find(platform::kResourceTypeHtml, Name("Panel"), 0);
    ASSERT_NE(page, nullptr);
    // The request was for language 0, but the resource reports the language it was stored under.
    EXPECT_EQ(page->language, 0x0409);
    EXPECT_EQ(page->data, Slurp(kFixtures + "/panel.html"));
    const platform::Resource* logo = module->Find(Name("PNG"), Name("logo"), 0);
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->data, Slurp(kFixtures + "/version-block.bin"));
    EXPECT_EQ(module->Find(platform::kResourceTypeVersion, 1, 0), nullptr);  // none asked for
    // The quotes keep a path with spaces whole in the shell. Status 0 means the program still
    // loads and returns normally with the section added.
    EXPECT_EQ(std::system(("\"" + std::string(LINTARO_RESOURCE_PROBE) + "\"").c_str()), 0);
}

TEST(ResourceModuleTest, FilesThatCannotBeOpenedSetTheReason) {
    // The process id keeps test runs that share a temporary directory apart.
    std::string dir = ::testing::TempDir() + "rsrc-open-" + std::to_string(getpid());
    std::string text = dir + "/notes.txt", empty = dir + "/empty";
    ASSERT_EQ(std::system(("mkdir -p \"" + dir + "\"").c_str()), 0);
    std::ofstream(text) << "not a program\n";
    // Creates a file of length zero and closes it at once. The braces matter: with parentheses the
    // line would declare a variable named empty.
    std::ofstream{empty};
    const struct {
        std::string path;
        int error;
    } cases[] = {
        {dir + "/missing", ENOENT},
        {dir, EISDIR},
        {text, ENOEXEC},
        {empty, ENOEXEC},
        {"/dev/null", ENOEXEC},
    };
    for (const auto& c : cases) {
        platform::SetLastError(0);
        EXPECT_EQ(ResourceModule::Open(c.path), nullptr) << c.path;
        EXPECT_EQ(platform::GetLastError(), c.error) << c.path;
    }
    std::system(("rm -rf \"" + dir + "\"").c_str());
}

TEST(ResourceModuleTest, ElfWithoutResourceSectionHasNoResources) {
    // This path is the running test binary, a valid ELF file. Having no resources is not an error
    // for Open; only Find reports it.
    auto module = ResourceModule::Open("/proc/self/exe");
    ASSERT_TRUE(module);
    EXPECT_TRUE(module->Resources().empty());
    EXPECT_EQ(module->Find(platform::kResourceTypeVersion, 1, 0), nullptr);
    EXPECT_EQ(platform::GetLastError(), ENODATA);
}

}  // namespace
