// Damaged files and sections: refused with a reason, never a crash or a read
// outside the file.
#include "platform/base/LastError.h"
#include "platform/resources/ResourceModule.h"
#include "platform/resources/ResourceSection.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <unistd.h>

namespace {

using platform::ResourceModule;

// The macro must be a string literal supplied by the build, naming the folder of sample ELF files.
const std::string kElves = LINTARO_RESOURCE_ELVES;

// Yields an empty string if the file cannot be opened, so callers notice a missing sample by its
// size or by a failed open.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A temporary file that lives as long as the object. The process id and the counter keep names
// apart between parallel runs and within one run.
class ScratchFile {
public:
    explicit ScratchFile(const std::string& bytes)
        : path_(::testing::TempDir() + "rsrc-damage-" + std::to_string(getpid()) + "-" +
                std::to_string(counter_++)) {
        Write(bytes);
    }
    ~ScratchFile() { unlink(path_.c_str()); }
    void Write(const std::string& bytes) {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before anyone reads the file.
        std::ofstream(path_, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }
    // A failed ASSERT leaves this helper but not the test that called it.
    void Truncate(size_t size) { ASSERT_EQ(truncate(path_.c_str(), static_cast<off_t>(size)), 0); }
    const std::string& Path() const { return path_; }

private:
    static int counter_;
    std::string path_;
};
int ScratchFile::counter_ = 0;

class DamagedElf : public ::testing::TestWithParam<const char*> {
protected:
    std::string Original() { return Slurp(kElves + "/" + GetParam() + ".elf"); }
};

// Section headers come last in these files, so every cut loses some of them.
TEST_P(DamagedElf, EveryCutIsRefused) {
    std::string bytes = Original();
    ASSERT_GT(bytes.size(), 64u);
    ScratchFile file(bytes);
    // The whole file has to open first, or the refusals below would prove nothing about the cuts.
    ASSERT_TRUE(ResourceModule::Open(file.Path()));
    // Runs from one byte short down to an empty file. Each size is smaller than the last, so a
    // single file can be cut again and again without rewriting it.
    for (size_t size = bytes.size(); size-- > 0;) {
        file.Truncate(size);
        // Cleared so that an ENOEXEC left by the previous round cannot satisfy the check.
        platform::SetLastError(0);
        ASSERT_EQ(ResourceModule::Open(file.Path()), nullptr) << "cut at " << size;
        ASSERT_EQ(platform::GetLastError(), ENOEXEC) << "cut at " << size;
    }
}

TEST_P(DamagedElf, EveryCorruptByteIsRefusedOrReadWithinTheFile) {
    const std::string bytes = Original();
    ScratchFile file(bytes);
    int fd = open(file.Path().c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    size_t refused = 0;
    for (size_t at = 0; at < bytes.size(); ++at) {
        // One mask flips all bits, the other just the top one: 0x02 becomes 0xFD, then 0x82. Both
        // start from the original byte, so the damage does not add up.
        for (unsigned char mask : {0xFFu, 0x80u}) {
            char damaged = static_cast<char>(bytes[at] ^ mask);
            ASSERT_EQ(pwrite(fd, &damaged, 1, static_cast<off_t>(at)), 1);
            platform::SetLastError(0);
            auto module = ResourceModule::Open(file.Path());
            if (!module) {
                ASSERT_EQ(platform::GetLastError(), ENOEXEC) << "byte " << at;
                ++refused;
            } else {
                size_t total = 0;
                for (const platform::Resource& r : module->Resources()) total += r.data.size();
                // Damage may go unnoticed, for instance in a data byte. Records are separate
                // slices of one section, so their data together can never exceed the file.
                ASSERT_LE(total, bytes.size()) << "byte " << at;
            }
        }
        // Puts the original byte back, so that exactly one byte is wrong at any time.
        ASSERT_EQ(pwrite(fd, &bytes[at], 1, static_cast<off_t>(at)), 1);
    }
    close(fd);
    // Guards against a loop that passes because no damage was ever detected.
    EXPECT_GT(refused, 0u);
}

// The four samples cover both word sizes in both byte orders, as each combination places or
// decodes the header fields differently.
INSTANTIATE_TEST_SUITE_P(Resources, DamagedElf,
                         ::testing::Values("elf32-little", "elf32-big", "elf64-little", "elf64-big"));

// Files with 0xFF00 sections or more keep the count in section 0's size and
// the name table's index in section 0's link.
TEST(ElfSectionTest, ExtendedSectionCountsAreFollowed) {
    std::string bytes = Slurp(kElves + "/elf64-little.elf");
    // Reads a little-endian number, so bytes 34 12 give 0x1234. This and the fixed offsets below
    // fit the 64-bit little-endian sample only.
    auto get = [&](size_t at, size_t width) {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) v |= uint64_t(uint8_t(bytes[at + i])) << (8 * i);
        return v;
    };
    auto put = [&](size_t at, size_t width, uint64_t v) {
        for (size_t i = 0; i < width; ++i) bytes[at + i] = char(v >> (8 * i));
    };
    // The ELF64 header keeps the section table's offset at byte 40, the section count at 60 and
    // the name table's index at 62.
    uint64_t shoff = get(40, 8), shnum = get(60, 2), shstrndx = get(62, 2);
    ASSERT_NE(shoff, 0u);
    put(shoff + 32, 8, shnum);     // section 0's sh_size
    put(shoff + 40, 4, shstrndx);  // section 0's sh_link
    // A count of 0 and an index of 0xFFFF are the ELF marks that send a reader to section 0, so
    // the real values had to be saved there first.
    put(60, 2, 0);
    put(62, 2, 0xFFFF);
    ScratchFile file(bytes);
    auto module = ResourceModule::Open(file.Path());
    ASSERT_TRUE(module) << platform::ErrorText(platform::GetLastError());
    EXPECT_NE(module->Find(platform::kResourceTypeHtml, platform::ResourceId(std::string("PAGE")), 0), nullptr);
}

TEST(ResourceSectionTest, DamagedSectionBytesAreRefused) {
    // The two records between them use a numbered and a named type, a named and a numbered name,
    // and data holding a zero byte, so both id forms are exercised.
    std::vector<platform::Resource> resources = {
        {platform::kResourceTypeHtml, platform::ResourceId(std::string("PAGE")), 0, "<p>a</p>"},
        {platform::ResourceId(std::string("PNG")), 7, 0x0409, std::string("\0\x01\x02", 3)},
    };
    const std::string bytes = platform::EncodeResourceSection(resources);
    std::vector<platform::Resource> decoded;
    ASSERT_TRUE(platform::DecodeResourceSection(bytes, &decoded));
    ASSERT_EQ(decoded.size(), 2u);
    EXPECT_EQ(decoded[1].data, resources[1].data);

    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_FALSE(platform::DecodeResourceSection(bytes.substr(0, size), &decoded)) << size;
    EXPECT_FALSE(platform::DecodeResourceSection(bytes + '\0', &decoded));  // trailing bytes
    for (size_t at = 0; at < bytes.size(); ++at) {
        std::string damaged = bytes;
        damaged[at] = static_cast<char>(damaged[at] ^ 0xFF);
        std::vector<platform::Resource> out;
        // A flipped language or data byte still decodes, which is fine; what counts is that the
        // result holds no more than the input did.
        if (!platform::DecodeResourceSection(damaged, &out)) continue;
        size_t total = 0;
        for (const platform::Resource& r : out) total += r.data.size();
        EXPECT_LE(total, damaged.size()) << at;
    }
}

}  // namespace
