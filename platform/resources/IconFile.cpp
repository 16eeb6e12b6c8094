/*
 * Repacks icon, cursor and bitmap data for a resource section. AddIconFile checks the directory,
 * then walks its entries once: an image is copied out, numbered and appended, while a matching
 * entry grows in a group directory that goes in last, under the caller's name. The running number
 * belongs to the caller, so passing the same variable for several files gives their images
 * successive numbers.
 */
#include "platform/resources/IconFile.h"

#include <stdexcept>

namespace platform {
namespace {

uint16_t U16(std::string_view b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 (static_cast<unsigned char>(b[at + 1]) << 8));
}
uint32_t U32(std::string_view b, size_t at) {
    return U16(b, at) | (static_cast<uint32_t>(U16(b, at + 2)) << 16);
}
void Put16(std::string& out, uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}
void Put32(std::string& out, uint32_t v) {
    Put16(out, static_cast<uint16_t>(v & 0xFFFF));
    Put16(out, static_cast<uint16_t>(v >> 16));
}

}  // namespace

void AddIconFile(std::string_view file, bool cursor, const ResourceId& name, uint16_t language,
                 uint16_t& nextId, std::vector<Resource>& resources) {
    // ICONDIR: reserved, type (1 icon, 2 cursor), count; then 16-byte entries.
    if (file.size() < 6 || U16(file, 0) != 0 || U16(file, 2) != (cursor ? 2 : 1))
        throw std::runtime_error(cursor ? "not a cursor file" : "not an icon file");
    const uint16_t count = U16(file, 4);
    // Two images need at least 6 + 2 * 16 = 38 bytes; past this check the loop can read any entry
    // without leaving the file.
    if (count == 0 || file.size() < 6 + 16u * count) throw std::runtime_error("truncated image directory");
    std::string group;
    Put16(group, 0);
    Put16(group, cursor ? 2 : 1);
    Put16(group, count);
    for (uint16_t i = 0; i < count; i++) {
        const size_t entry = 6 + 16u * i;
        const unsigned width = static_cast<unsigned char>(file[entry]);
        const unsigned height = static_cast<unsigned char>(file[entry + 1]);
        const uint32_t size = U32(file, entry + 8), offset = U32(file, entry + 12);
        // The offset is tested first so that the subtraction cannot wrap. In a 100-byte file,
        // offset 60 leaves 40 bytes, so size 41 is refused. The minimum of 40 also covers the bit
        // count read at byte 14.
        if (offset > file.size() || size > file.size() - offset || size < 40)
            throw std::runtime_error("image outside the file");
        std::string image(file.substr(offset, size));
        // A PNG has no bitmap header to read, so it is entered as 32 bits; otherwise the count
        // comes from the image's own header.
        const uint16_t bitCount = image.compare(0, 4, "\x89PNG") == 0 ? 32 : U16(image, 14);
        const uint16_t id = nextId++;
        if (cursor) {
            // The image carries its hot spot (the file keeps it in planes and bit count).
            std::string withHotSpot;
            Put16(withHotSpot, U16(file, entry + 4));
            Put16(withHotSpot, U16(file, entry + 6));
            image = withHotSpot + image;
            Put16(group, static_cast<uint16_t>(width ? width : 256));
            // A stored 0 means 256, so it gives 512 here; a height of 32 gives 64.
            Put16(group, static_cast<uint16_t>(2 * (height ? height : 256)));  // colour + mask
            Put16(group, 1);
            Put16(group, bitCount);
        } else {
            group += file.substr(entry, 4);  // width, height, colours, reserved
            Put16(group, 1);
            Put16(group, bitCount);
        }
        // Taken after the hot spot went in front, so a cursor's size here is 4 more than in its
        // file.
        Put32(group, static_cast<uint32_t>(image.size()));
        Put16(group, id);
        resources.push_back({ResourceId(cursor ? kResourceTypeCursor : kResourceTypeIcon), ResourceId(id),
                             language, std::move(image)});
    }
    resources.push_back({ResourceId(cursor ? kResourceTypeGroupCursor : kResourceTypeGroupIcon), name,
                         language, std::move(group)});
}

std::string BitmapFromFile(std::string_view file) {
    if (file.size() < 14 + 40 || file.compare(0, 2, "BM") != 0) throw std::runtime_error("not a bitmap file");
    return std::string(file.substr(14));
}

}  // namespace platform
