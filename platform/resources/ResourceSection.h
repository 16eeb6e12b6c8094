#pragma once
// The resource section our build adds to a program or library file, and its
// byte layout (all numbers little-endian):
//   "LRSC", u32 count, then count records of
//   u16 language, type id, name id, u32 size, size data bytes;
//   an id is u8 0 + u16 number, or u8 1 + u16 length + that many name bytes.
// Names are stored upper-cased. Nothing may follow the last record.
#include "platform/resources/ResourceId.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The ELF section that holds the resources.
extern const char kResourceSectionName[];

struct Resource {
    ResourceId type;
    ResourceId name;
    uint16_t language;
    std::string data;
};

std::string EncodeResourceSection(const std::vector<Resource>& resources);
// False when the bytes are not a whole, well-formed section.
bool DecodeResourceSection(std::string_view bytes, std::vector<Resource>* resources);

}  // namespace platform
