#pragma once
// Icon, cursor and bitmap files turned into resources laid out as the
// resource compiler lays them out: an .ico becomes one RT_ICON per image and
// an RT_GROUP_ICON directory naming them by number; a .cur likewise with
// RT_CURSOR (hot spot first) and RT_GROUP_CURSOR; a .bmp becomes an RT_BITMAP
// without its file header.
#include "platform/resources/ResourceSection.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum : uint16_t {
    kResourceTypeCursor = 1,
    kResourceTypeBitmap = 2,
    kResourceTypeIcon = 3,
    kResourceTypeGroupCursor = 12,
    kResourceTypeGroupIcon = 14,
};

// Appends the images and the directory; image numbers start at `nextId`,
// which moves past them. Throws std::runtime_error on a malformed file.
void AddIconFile(std::string_view file, bool cursor, const ResourceId& name, uint16_t language,
                 uint16_t& nextId, std::vector<Resource>& resources);
// The packed bitmap of a .bmp file; throws std::runtime_error when malformed.
std::string BitmapFromFile(std::string_view file);

}  // namespace platform
