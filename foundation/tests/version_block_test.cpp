// Version blocks of every shape the reader must accept or refuse: written with
// the build's own block writer (which matches the resource compiler byte for
// byte), stamped into small ELF files and read back through Utils::VersionInfo.
#include "foundation/ResourceCollection.h"
#include "foundation/VersionInfo.h"
#include "platform/resources/ResourceSection.h"
#include "platform/resources/VersionBlockWriter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <set>
#include <unistd.h>

namespace {

using platform::VersionNode;
using Utils::VersionInfo;

// The complete set of messages the parser may give for a damaged block. The cut and byte tests
// accept no other text, and the byte test also requires that each of these turns up, so a message
// added to or removed from the parser has to be changed here as well.
const std::set<std::string> kMessages = {
    "VersionInfo: invalid version info key",   "VersionInfo: invalid fixed file info signature",
    "VersionInfo: invalid string info key",    "VersionInfo: invalid codepage key",
    "VersionInfo: invalid value length",       "VersionInfo: invalid variable info key",
    "VersionInfo: invalid translation key",
};

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A small ELF file whose only resource is `block`, as version block in 0x0409.
class StampedFile {
public:
    // The block is encoded as a resource section and written to .rsrc; objcopy then wraps the
    // .data file into an ELF file and adds .rsrc as a section. The process id keeps names apart
    // between test programs, count_ within one.
    explicit StampedFile(const std::string& block) {
        base_ = ::testing::TempDir() + "version-block-" + std::to_string(getpid()) + "-" + std::to_string(count_++);
        std::string section = platform::EncodeResourceSection(
            {{platform::kResourceTypeVersion, 1, 0x0409, block}});
        // The unnamed stream is destroyed at the end of the statement, so the file is written out
        // and closed before objcopy reads it.
        std::ofstream(base_ + ".rsrc", std::ios::binary).write(section.data(), section.size());
        std::ofstream(base_ + ".data") << "data";
        std::string command = std::string("\"") + OBJCOPY + "\" -I binary -O elf64-little --add-section .rsrc=\"" +
                              base_ + ".rsrc\" \"" + base_ + ".data\" \"" + base_ + ".elf\"";
        // ASSERT macros cannot be used in a constructor, so a failure is only recorded and the
        // test goes on.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
    }
    ~StampedFile() {
        for (const char* ext : {".rsrc", ".data", ".elf"}) unlink((base_ + ext).c_str());
    }
    std::string Path() const { return base_ + ".elf"; }

private:
    static int count_;
    std::string base_;
};
int StampedFile::count_ = 0;

// A valid starting point for the shapes. ProductName occurs twice, and the later "Menu 2" is the
// one that counts. The table key is language and code page in hexadecimal, 0409 and 04B0, and
// 0x04B0 = 1200, so the single translation names this table.
platform::VersionResource BaseResource() {
    platform::VersionResource v;
    v.fixed.fileVersion[0] = 3;
    v.tables = {{u"040904B0", {{u"ProductName", u"Menu"}, {u"LegalCopyright", u"(C)"}, {u"ProductName", u"Menu 2"}}}};
    v.translations = {{0x0409, 1200}};
    return v;
}

// These helpers rely on the order in the written tree: string information first, variables second.
// They return references into the tree, so changes reach it, but they must not be used once those
// children are removed.
VersionNode& Strings(VersionNode& root) { return root.children[0]; }
VersionNode& Table(VersionNode& root) { return root.children[0].children[0]; }
VersionNode& Variables(VersionNode& root) { return root.children[1]; }

// One way to change the base block. resource edits the contents before the tree is made; tree
// edits the finished nodes and can thus write keys and lengths that contradict the rest. Either
// may be null for no change.
struct Shape {
    const char* what;
    std::function<void(platform::VersionResource&)> resource;
    std::function<void(VersionNode&)> tree;
    const char* error;        // the reader's message, or null when it reads
    const char* productName = nullptr;  // GetString("ProductName") when it reads; null: missing
    size_t translations = 0;
};

// GetString follows the first translation: with {0x0407, 1252} in front, ProductName is missing
// although the table for 0x0409 exists. Value lengths of strings count characters with the
// terminator, so "(C)" has 4 and 5 is one too many. A translation pair takes 4 bytes, so 6 bytes
// end in half a pair.
const Shape kShapes[] = {
    {"the written block", nullptr, nullptr, nullptr, "Menu 2", 1},
    {"table key in lower case", [](auto& v) { v.tables[0].key = u"040904b0"; }, nullptr, nullptr, "Menu 2", 1},
    {"first translation has no table",
     [](auto& v) { v.translations = {{0x0407, 1252}, {0x0409, 1200}}; }, nullptr, nullptr, nullptr, 2},
    {"tables no translation names are dropped",
     [](auto& v) { v.tables.insert(v.tables.begin(), {u"040704E4", {{u"ProductName", u"Menue"}}}); },
     nullptr, nullptr, "Menu 2", 1},
    {"no variable information", nullptr, [](VersionNode& r) { r.children.pop_back(); }, nullptr, nullptr, 0},
    {"no translation pairs", [](auto& v) { v.translations.clear(); }, nullptr, nullptr, nullptr, 0},
    {"no string information", nullptr, [](VersionNode& r) { r.children.clear(); }, nullptr, nullptr, 0},
    {"root key", nullptr, [](VersionNode& r) { r.key = u"VS_VERSIONINFO"; }, "invalid version info key"},
    {"fixed signature", nullptr, [](VersionNode& r) { r.value[0] ^= 1; }, "invalid fixed file info signature"},
    {"fixed information cut short", nullptr,
     [](VersionNode& r) { r.value.resize(40); r.children.clear(); }, "invalid fixed file info signature"},
    {"string information key", nullptr, [](VersionNode& r) { Strings(r).key = u"StringFileInfO"; },
     "invalid string info key"},
    {"variables before strings", nullptr, [](VersionNode& r) { std::swap(r.children[0], r.children[1]); },
     "invalid string info key"},
    {"table key of 7 characters", [](auto& v) { v.tables[0].key = u"040904B"; }, nullptr, "invalid codepage key"},
    {"table key of 9 characters", [](auto& v) { v.tables[0].key = u"040904B00"; }, nullptr, "invalid codepage key"},
    {"value length 0", nullptr, [](VersionNode& r) { Table(r).children[0].valueLength = 0; }, "invalid value length"},
    {"value length one more", nullptr, [](VersionNode& r) { Table(r).children[1].valueLength = 5; },
     "invalid value length"},
    {"empty value of length 0", nullptr,
     [](VersionNode& r) {
         // Even an empty text has its terminator and thus length 1, so 0 is refused.
         Table(r).children[1].value = platform::TextValue(u"");
         Table(r).children[1].valueLength = 0;
     },
     "invalid value length"},
    {"variable information key", nullptr, [](VersionNode& r) { Variables(r).key = u"VarFileInfos"; },
     "invalid variable info key"},
    {"translation key", nullptr, [](VersionNode& r) { Variables(r).children[0].key = u"translation"; },
     "invalid translation key"},
    {"a pair cut short", nullptr, [](VersionNode& r) { Variables(r).children[0].value.resize(6); },
     "invalid translation key"},
};

// Each shape starts from a fresh resource, so no change carries over to the next. The order
// matters: edit the resource, make the tree, edit the tree, then serialize and stamp it.
TEST(VersionBlockTest, ShapesAreReadOrRefusedThroughTheFile) {
    for (const Shape& shape : kShapes) {
        SCOPED_TRACE(shape.what);
        platform::VersionResource resource = BaseResource();
        if (shape.resource) shape.resource(resource);
        VersionNode tree = platform::MakeVersionTree(resource);
        if (shape.tree) shape.tree(tree);
        StampedFile file(platform::SerializeVersionNode(tree));
        if (shape.error) {
            try {
                VersionInfo info(file.Path(), 0);
                ADD_FAILURE() << "read";
            } catch (const VersionInfo::Exception& e) {
                EXPECT_EQ(std::string(e.what()), std::string("VersionInfo: ") + shape.error);
            }
            continue;
        }
        VersionInfo info(file.Path(), 0);
        EXPECT_TRUE(info.HasVersionResource());
        EXPECT_EQ(info.GetTranslations().size(), shape.translations);
        EXPECT_EQ(info.GetFileVersion().GetPart(0), 3u);
        // A missing string makes GetString throw; it is not returned as empty.
        if (shape.productName) {
            EXPECT_EQ(info.GetString("ProductName"), shape.productName);
            EXPECT_EQ(info.GetString("LegalCopyright"), "(C)");
        } else {
            EXPECT_THROW(info.GetString("ProductName"), VersionInfo::Exception);
        }
    }
}

TEST(VersionBlockTest, FixedInformationWordsAndMaskedFlags) {
    platform::VersionResource v = BaseResource();
    // Values at the top of the 16-bit range next to small ones show words that are swapped, cut or
    // sign-extended.
    const uint16_t file[4] = {2, 1, 3, 4}, product[4] = {65535, 0, 7, 65534};
    std::copy(file, file + 4, v.fixed.fileVersion);
    std::copy(product, product + 4, v.fixed.productVersion);
    // Flags outside the mask must be dropped: 0x3F & 0x05 = 0x05.
    v.fixed.flagsMask = 0x05;
    v.fixed.flags = 0x3F;
    v.fixed.os = 0x40004;
    v.fixed.fileType = 2;
    v.fixed.fileSubtype = 7;
    VersionInfo::Block block = VersionInfo::ParseBlock(platform::BuildVersionBlock(v));
    EXPECT_EQ(block.fileVersion, Generic::Version(2, 1, 3, 4));
    for (unsigned i = 0; i < 4; ++i) EXPECT_EQ(block.productVersion.GetPart(i), product[i]);
    EXPECT_EQ(block.fileFlags, 0x05u);
    EXPECT_EQ(block.fileOS, 0x40004u);
    EXPECT_EQ(block.fileType, 2u);
    EXPECT_EQ(block.fileSubtype, 7u);
}

// Parses a copy of exactly `size` bytes on the heap, so any read past the
// end is caught by the address sanitizer.
void ParseExact(const std::string& bytes, size_t size) {
    // A size of 0 is allowed, but size must not exceed bytes.size(). No terminator follows the
    // copy, and the parsed block is discarded since only the outcome matters.
    std::unique_ptr<char[]> copy(new char[size]);
    std::copy(bytes.begin(), bytes.begin() + size, copy.get());
    VersionInfo::ParseBlock(std::string_view(copy.get(), size));
}

// Runs the damage tests on two blocks: one stored in a fixture file, and one taken from the
// resources of PROBE_PROGRAM.
class DamagedBlock : public ::testing::TestWithParam<const char*> {
protected:
    std::string Block() {
        if (std::string(GetParam()) == "recorded") return Slurp(std::string(VERSION_FIXTURES) + "/version-block.bin");
        return Utils::ResourceCollection(PROBE_PROGRAM).Get(1, platform::kResourceTypeVersion, 0);
    }
};

TEST_P(DamagedBlock, EveryCutFailsWithAStepsMessage) {
    const std::string block = Block();
    // An empty block, as Slurp returns for a file it cannot open, would let the loop pass without
    // testing anything. The whole block must parse too, so that the failures below come from the
    // cuts.
    ASSERT_GT(block.size(), 200u);
    ASSERT_NO_THROW(ParseExact(block, block.size()));
    for (size_t size = 0; size < block.size(); ++size) {
        try {
            ParseExact(block, size);
            ADD_FAILURE() << "cut at " << size << " was read";
        } catch (const VersionInfo::Exception& e) {
            EXPECT_EQ(kMessages.count(e.what()), 1u) << "cut at " << size << ": " << e.what();
        }
    }
}

TEST_P(DamagedBlock, EveryCorruptByteIsReadOrFailsWithAStepsMessage) {
    const std::string block = Block();
    std::set<std::string> seen;
    for (size_t at = 0; at < block.size(); ++at) {
        for (int change = 0; change < 3; ++change) {
            std::string damaged = block;
            // Three kinds of damage per byte: all bits inverted, the lowest bit flipped, or zero.
            // 'V' (0x56) becomes 0xA9, 0x57 and 0x00. A byte that is already 0 stays unchanged by
            // the third.
            damaged[at] = change == 0 ? char(damaged[at] ^ 0xFF) : change == 1 ? char(damaged[at] ^ 0x01) : '\0';
            try {
                // Success is accepted as well, since a changed letter inside a text leaves the
                // structure whole.
                ParseExact(damaged, damaged.size());
            } catch (const VersionInfo::Exception& e) {
                EXPECT_EQ(kMessages.count(e.what()), 1u) << "byte " << at << ": " << e.what();
                seen.insert(e.what());
            }
        }
    }
    EXPECT_EQ(seen, kMessages);  // each step's check was reached by some damage
}

INSTANTIATE_TEST_SUITE_P(VersionBlocks, DamagedBlock, ::testing::Values("recorded", "stamped"));

}  // namespace
