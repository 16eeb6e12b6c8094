/*
 * Converts a list of resources to the section's bytes and back. The encoder appends records to one
 * string; the decoder walks the bytes with a bounds-checked reader and gives up at the first read
 * that fails. The two must agree field for field, so a change to one record layout needs the same
 * change in the other.
 */
#include "platform/resources/ResourceSection.h"

#include <stdexcept>

namespace platform {

const char kResourceSectionName[] = ".rsrc";

namespace {

const char kMagic[4] = {'L', 'R', 'S', 'C'};

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

// Number 23 becomes the bytes 00 17 00, and the name PAGE becomes 01 04 00 followed by its four
// letters.
void PutId(std::string& out, const ResourceId& id) {
    if (!id.IsName()) {
        out.push_back('\0');
        PutU16(out, id.Number());
        return;
    }
    // The length field has 16 bits, and the decoder refuses a zero length, so neither case may be
    // written.
    if (id.Name().empty() || id.Name().size() > 0xFFFF)
        throw std::length_error("resource name must have 1 to 65535 characters");
    out.push_back('\1');
    PutU16(out, static_cast<uint16_t>(id.Name().size()));
    out += id.Name();
}

// A forward reader over bytes it does not own. The typed reads all go through Take, which checks
// the remaining length before moving.
class Cursor {
public:
    explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
    bool AtEnd() const { return pos_ == bytes_.size(); }
    bool Take(size_t n, std::string_view* out) {
        // pos_ never passes the end, so the subtraction cannot wrap; comparing pos_ + n instead
        // could overflow for a huge n.
        if (n > bytes_.size() - pos_) return false;
        *out = bytes_.substr(pos_, n);
        pos_ += n;
        return true;
    }
    bool U8(uint8_t* v) {
        std::string_view s;
        if (!Take(1, &s)) return false;
        *v = static_cast<uint8_t>(s[0]);
        return true;
    }
    bool U16(uint16_t* v) {
        std::string_view s;
        if (!Take(2, &s)) return false;
        *v = static_cast<uint16_t>(static_cast<uint8_t>(s[0]) | static_cast<uint8_t>(s[1]) << 8);
        return true;
    }
    bool U32(uint32_t* v) {
        uint16_t lo, hi;
        if (!U16(&lo) || !U16(&hi)) return false;
        *v = lo | static_cast<uint32_t>(hi) << 16;
        return true;
    }
    bool Id(ResourceId* id) {
        uint8_t kind;
        uint16_t value;
        if (!U8(&kind) || !U16(&value)) return false;
        if (kind == 0) {
            *id = ResourceId(value);
            return true;
        }
        std::string_view name;
        // For kind 1 the 16-bit value is the name's length; other kinds are malformed.
        if (kind != 1 || value == 0 || !Take(value, &name)) return false;
        *id = ResourceId(std::string(name));
        return true;
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::string EncodeResourceSection(const std::vector<Resource>& resources) {
    std::string out(kMagic, sizeof kMagic);
    PutU32(out, static_cast<uint32_t>(resources.size()));
    for (const Resource& r : resources) {
        if (r.data.size() > 0xFFFFFFFFu) throw std::length_error("resource too large");
        PutU16(out, r.language);
        PutId(out, r.type);
        PutId(out, r.name);
        PutU32(out, static_cast<uint32_t>(r.data.size()));
        out += r.data;
    }
    return out;
}

bool DecodeResourceSection(std::string_view bytes, std::vector<Resource>* resources) {
    Cursor in(bytes);
    std::string_view magic;
    uint32_t count;
    if (!in.Take(sizeof kMagic, &magic) || magic != std::string_view(kMagic, sizeof kMagic) ||
        !in.U32(&count))
        return false;
    // Records collect here, so the caller's vector is untouched when decoding fails. No space is
    // reserved from count, which is unchecked input: a damaged count just runs out of bytes.
    std::vector<Resource> result;
    for (uint32_t i = 0; i < count; ++i) {
        Resource r{ResourceId(0), ResourceId(0), 0, {}};
        uint32_t size;
        std::string_view data;
        if (!in.U16(&r.language) || !in.Id(&r.type) || !in.Id(&r.name) || !in.U32(&size) ||
            !in.Take(size, &data))
            return false;
        r.data.assign(data);
        result.push_back(std::move(r));
    }
    if (!in.AtEnd()) return false;
    *resources = std::move(result);
    return true;
}

}  // namespace platform
