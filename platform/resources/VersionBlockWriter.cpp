/*
 * Builds a version block in two steps: the resource description becomes a tree of nodes, then the
 * tree is written depth first into one string. Lengths are filled in once a node's children are
 * written. Padding is worked out from the size of the whole string, so the root has to start at
 * offset 0, which SerializeVersionNode ensures by passing an empty one.
 */
#include "platform/resources/VersionBlockWriter.h"

#include <stdexcept>

namespace platform {
namespace {

constexpr uint32_t kFixedSignature = 0xFEEF04BD;
constexpr uint32_t kFixedStructVersion = 0x00010000;

void PutU16(std::string& out, uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}

void PutU32(std::string& out, uint32_t v) {
    PutU16(out, static_cast<uint16_t>(v & 0xFFFF));
    PutU16(out, static_cast<uint16_t>(v >> 16));
}

void SetU16(std::string& out, size_t at, uint16_t v) {
    out[at] = static_cast<char>(v & 0xFF);
    out[at + 1] = static_cast<char>(v >> 8);
}

// Size 38 grows to 40, while 40 stays as it is.
void PadTo4(std::string& out) { out.resize((out.size() + 3) & ~size_t(3), '\0'); }

void Serialize(const VersionNode& node, std::string& out) {
    const size_t start = out.size();
    // Text is counted in 16-bit units and binary in bytes: "1.0" with its zero unit is 8 bytes but
    // counts as 4. A non-negative valueLength is written as given, even if it disagrees with the
    // value.
    size_t valueLength = node.valueLength >= 0 ? static_cast<size_t>(node.valueLength)
                         : node.type == 1      ? node.value.size() / 2
                                               : node.value.size();
    if (valueLength > 0xFFFF) throw std::length_error("version block value too long");
    PutU16(out, 0);  // length, known at the end
    PutU16(out, static_cast<uint16_t>(valueLength));
    PutU16(out, node.type);
    out += TextValue(node.key);
    PadTo4(out);
    out += node.value;
    for (const VersionNode& child : node.children) {
        // Padding goes in before a child, so it counts in this node's length but not in the
        // previous child's.
        PadTo4(out);
        Serialize(child, out);
    }
    // The length covers the node up to its last byte, not the padding after it.
    if (out.size() - start > 0xFFFF) throw std::length_error("version block too long");
    SetU16(out, start, static_cast<uint16_t>(out.size() - start));
}

uint32_t High(const uint16_t v[4]) { return static_cast<uint32_t>(v[0]) << 16 | v[1]; }
uint32_t Low(const uint16_t v[4]) { return static_cast<uint32_t>(v[2]) << 16 | v[3]; }

}  // namespace

std::string TextValue(const std::u16string& text) {
    std::string out;
    for (char16_t unit : text) PutU16(out, unit);
    PutU16(out, 0);
    return out;
}

std::string SerializeVersionNode(const VersionNode& node) {
    std::string out;
    Serialize(node, out);
    return out;
}

VersionNode MakeVersionTree(const VersionResource& resource) {
    const FixedFileInfo& f = resource.fixed;
    VersionNode root{u"VS_VERSION_INFO", 0, {}, -1, {}};
    // The order is that of VS_FIXEDFILEINFO: 13 numbers, 52 bytes, ending with a file date left at
    // zero.
    for (uint32_t v : {kFixedSignature, kFixedStructVersion, High(f.fileVersion), Low(f.fileVersion),
                       High(f.productVersion), Low(f.productVersion), f.flagsMask, f.flags, f.os,
                       f.fileType, f.fileSubtype, 0u, 0u})
        PutU32(root.value, v);

    VersionNode strings{u"StringFileInfo", 1, {}, -1, {}};
    for (const StringTable& table : resource.tables) {
        VersionNode node{table.key, 1, {}, -1, {}};
        for (const auto& [key, value] : table.strings)
            node.children.push_back({key, 1, TextValue(value), -1, {}});
        strings.children.push_back(std::move(node));
    }
    // Each pair adds 4 bytes, language first; the node is binary, so its value length counts
    // bytes.
    VersionNode translation{u"Translation", 0, {}, -1, {}};
    for (const auto& [language, codePage] : resource.translations) {
        PutU16(translation.value, language);
        PutU16(translation.value, codePage);
    }
    VersionNode variables{u"VarFileInfo", 1, {}, -1, {std::move(translation)}};
    root.children.push_back(std::move(strings));
    root.children.push_back(std::move(variables));
    return root;
}

std::string BuildVersionBlock(const VersionResource& resource) {
    return SerializeVersionNode(MakeVersionTree(resource));
}

}  // namespace platform
