// Parsing of a VS_VERSIONINFO block. Every read is checked against the block's
// real size: a damaged or hostile file fails with the message of the step it
// broke, never reads past the end.
#include "foundation/ResourceCollection.h"
#include "foundation/VersionInfo.h"

#include <cstdio>
#include <utility>
#include <vector>

namespace Utils {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;

// A forward-only cursor over little-endian data. A read that fails may already have moved the
// position, so callers give up instead of trying again.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    size_t Position() const { return position_; }
    // Alignment is counted from the block's first byte.
    void Pad() { position_ = (position_ + 3) & ~size_t(3); }

    bool U16(uint16_t* v) {
        // Pad can move the position past the end (size 6, position 5 becomes 8); the first test
        // keeps the unsigned subtraction from wrapping around.
        if (position_ > bytes_.size() || bytes_.size() - position_ < 2) return false;
        *v = static_cast<uint16_t>(static_cast<uint8_t>(bytes_[position_]) |
                                   static_cast<uint8_t>(bytes_[position_ + 1]) << 8);
        position_ += 2;
        return true;
    }
    bool U32(uint32_t* v) {
        uint16_t lo, hi;
        if (!U16(&lo) || !U16(&hi)) return false;
        *v = lo | static_cast<uint32_t>(hi) << 16;
        return true;
    }
    // UTF-16 text up to and past its zero unit.
    bool Text(std::u16string* text) {
        text->clear();
        for (uint16_t unit; U16(&unit);) {
            if (unit == 0) return true;
            text->push_back(static_cast<char16_t>(unit));
        }
        return false;
    }

private:
    std::string_view bytes_;
    size_t position_ = 0;
};

struct Header {
    // Where the header begins; length counts bytes from here, header and key included.
    size_t start;
    uint16_t length, valueLength, type;
    std::u16string key;
};

bool ReadHeader(Reader& in, Header* h) {
    h->start = in.Position();
    return in.U16(&h->length) && in.U16(&h->valueLength) && in.U16(&h->type) && in.Text(&h->key);
}

// Asked before Pad, so padding after the last child does not count as another child.
bool Inside(const Reader& in, const Header& h) { return in.Position() - h.start < h.length; }

[[noreturn]] void Fail(const char* message) { throw VersionInfo::Exception(message); }

struct Table {
    std::string key;
    std::vector<std::pair<std::string, std::string>> strings;
};

Table ReadTable(Reader& in) {
    Header table;
    if (!ReadHeader(in, &table) || table.key.size() != 8) Fail("invalid codepage key");
    Table result{Narrow(table.key), {}};
    while (Inside(in, table)) {
        in.Pad();
        Header string;
        std::u16string value;
        if (!ReadHeader(in, &string)) Fail("invalid value length");
        in.Pad();
        // valueLength counts UTF-16 units with the closing zero: "1.0" has size 3 and must
        // announce 4.
        if (!in.Text(&value) || static_cast<int>(value.size()) != string.valueLength - 1)
            Fail("invalid value length");
        result.strings.emplace_back(Narrow(string.key), Narrow(value));
    }
    return result;
}

std::vector<std::pair<uint16_t, uint16_t>> ReadTranslations(Reader& in) {
    Header info, variable;
    if (!ReadHeader(in, &info) || info.key != u"VarFileInfo") Fail("invalid variable info key");
    in.Pad();
    if (!ReadHeader(in, &variable) || variable.key != u"Translation") Fail("invalid translation key");
    in.Pad();
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    // Each turn takes four bytes, language before code page, so a Translation value may hold
    // several pairs.
    while (Inside(in, variable)) {
        uint16_t language, codePage;
        if (!in.U16(&language) || !in.U16(&codePage)) Fail("invalid translation key");
        pairs.emplace_back(language, codePage);
    }
    return pairs;
}

bool SameIgnoringCase(const std::string& a, const std::string& b) { return ToUpper(a) == ToUpper(b); }

Generic::Version FromWords(uint32_t high, uint32_t low) {
    // The high half of each word comes first: 0x00010002 and 0x00030004 give 1.2.3.4. A 16-bit
    // part can never equal kUnset.
    return Generic::Version(high >> 16, high & 0xFFFF, low >> 16, low & 0xFFFF);
}

}  // namespace

// Walks the block in its stored order: root header, fixed information, string tables, then
// translations. Tables and pairs are collected first and joined afterwards, because the pairs that
// select the tables come last. The result is returned only when each step has succeeded; a failure
// throws and leaves nothing half filled.
VersionInfo::Block VersionInfo::ParseBlock(std::string_view bytes) {
    Reader in(bytes);
    Header root;
    if (!ReadHeader(in, &root) || root.key != u"VS_VERSION_INFO") Fail("invalid version info key");
    // The root header takes 6 bytes and its key 32 with the zero, so the position goes from 38 to
    // 40.
    in.Pad();
    uint32_t fixed[13];
    for (uint32_t& value : fixed)
        if (!in.U32(&value)) Fail("invalid fixed file info signature");
    if (fixed[0] != kFixedSignature) Fail("invalid fixed file info signature");

    std::vector<Table> tables;
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    // A root that ends after the fixed information is valid and gives no translations.
    if (Inside(in, root)) {
        in.Pad();
        Header info;
        if (!ReadHeader(in, &info) || info.key != u"StringFileInfo") Fail("invalid string info key");
        while (Inside(in, info)) {
            in.Pad();
            tables.push_back(ReadTable(in));
        }
    }
    if (Inside(in, root)) {
        in.Pad();
        pairs = ReadTranslations(in);
    }

    Block block;
    for (const auto& [language, codePage] : pairs) {
        Translation translation{language, codePage, {}};
        char key[9];
        // Table keys are the two numbers in hexadecimal: language 0x0409 with code page 1200 gives
        // "040904B0". Eight digits and the zero fill the buffer exactly.
        std::snprintf(key, sizeof key, "%04X%04X", language, codePage);
        for (const Table& table : tables) {
            if (!SameIgnoringCase(table.key, key)) continue;
            // The first table with a matching key wins; within it, a repeated name keeps its last
            // value. A pair without a table still becomes a translation, with no strings.
            for (const auto& [name, value] : table.strings) translation.strings[name] = value;
            break;
        }
        block.translations.push_back(std::move(translation));
    }
    // Only flags whose bit is set in the mask count: flags 3 under mask 1 give 1.
    block.fileFlags = fixed[7] & fixed[6];
    block.fileOS = fixed[8];
    block.fileType = fixed[9];
    block.fileSubtype = fixed[10];
    block.fileVersion = FromWords(fixed[2], fixed[3]);
    block.productVersion = FromWords(fixed[4], fixed[5]);
    return block;
}

}  // namespace Utils
