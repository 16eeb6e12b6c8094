/*
 * Compares and checks skin records and makes their GUIDs.
 */
#include "skins/Skin.h"

#include <uuid/uuid.h>

bool SkinComponent::operator==(const SkinComponent& other) const {
    return name == other.name && data == other.data && mimetype == other.mimetype;
}

bool Skin::IsValid() const {
    return !guid.empty() && !name.empty() && !components.empty();
}

void Skin::CreateGuid() {
    uuid_t id;
    uuid_generate(id);
    // The fields of the GUID in order are its 16 bytes in order.
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (unsigned char byte : id) {
        // High half first: the byte 0x3F becomes "3F", and 16 bytes give 32 digits.
        text += digits[byte >> 4];
        text += digits[byte & 0xF];
    }
    guid = text;
}

// Components must match in order as well; timestamps do not count, the snapshot's included.
bool Skin::operator==(const Skin& other) const {
    return guid == other.guid && name == other.name && components == other.components &&
           meta == other.meta && tags == other.tags && snapshot == other.snapshot;
}
