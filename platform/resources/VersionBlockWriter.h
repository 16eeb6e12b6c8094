#pragma once
// Writes VS_VERSIONINFO blocks: the layout the version-resource reader expects
// and the resource compiler produces (16-bit lengths, UTF-16 keys, every header,
// value and child aligned to 4 bytes counted from the block's first byte).
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace platform {

// One block: a header (length, value length, type), its key, its value and its
// children. Kept general so odd layouts can be written too.
struct VersionNode {
    std::u16string key;
    uint16_t type = 1;       // 1: the value is text, 0: binary
    std::string value;       // stored bytes (text: UTF-16LE with its zero unit)
    int valueLength = -1;    // -1: text units or bytes of `value`
    std::vector<VersionNode> children;
};

std::string SerializeVersionNode(const VersionNode& node);
// UTF-16LE bytes of a text value with its terminating zero unit.
std::string TextValue(const std::u16string& text);

// The fixed information (VS_FIXEDFILEINFO); versions are four 16-bit parts.
struct FixedFileInfo {
    uint16_t fileVersion[4] = {0, 0, 0, 0};
    uint16_t productVersion[4] = {0, 0, 0, 0};
    uint32_t flagsMask = 0x3F;
    uint32_t flags = 0;
    uint32_t os = 0;
    uint32_t fileType = 0;
    uint32_t fileSubtype = 0;
};

enum : uint32_t { kFileTypeApp = 1, kFileTypeDll = 2 };  // VFT_APP, VFT_DLL

struct StringTable {
    std::u16string key;  // language and code page as eight hex digits, e.g. 040904B0
    std::vector<std::pair<std::u16string, std::u16string>> strings;
};

struct VersionResource {
    FixedFileInfo fixed;
    std::vector<StringTable> tables;
    std::vector<std::pair<uint16_t, uint16_t>> translations;  // language, code page
};

// The block as a tree ("VS_VERSION_INFO" with "StringFileInfo" and
// "VarFileInfo"/"Translation"), for callers that want to change it first.
VersionNode MakeVersionTree(const VersionResource& resource);
std::string BuildVersionBlock(const VersionResource& resource);

}  // namespace platform
