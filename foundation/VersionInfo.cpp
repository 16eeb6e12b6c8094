/*
 * Loads a module's version resource once, in the constructor, and answers later queries from the
 * stored copy. The constructor finds the resource, has ParseBlock decode it and moves the result
 * into the members. String lookups then use the selected translation, while the version numbers
 * come from the fixed information.
 */
#include "foundation/VersionInfo.h"

#include "foundation/ResourceCollection.h"
#include "platform/resources/ResourceId.h"

namespace Utils {

VersionInfo::VersionInfo(const std::string& modulePath, uint16_t language)
    : modulePath_(modulePath), language_(language) {
    ResourceCollection resources(modulePath);
    const ResourceCollection::Id name(1), type(platform::kResourceTypeVersion);
    // Without a resource, the flags stay 0 and both versions stay unset.
    if (!resources.Exists(name, type, language)) {
        translations_.push_back({language, 1200, {}});
        return;
    }
    Block block = ParseBlock(resources.Get(name, type, language));
    // Set after parsing, since a malformed block throws out of the constructor.
    hasVersionResource_ = true;
    translations_ = std::move(block.translations);
    fileFlags_ = block.fileFlags;
    fileOS_ = block.fileOS;
    fileType_ = block.fileType;
    fileSubtype_ = block.fileSubtype;
    fileVersion_ = block.fileVersion;
    productVersion_ = block.productVersion;
}

std::string VersionInfo::GetString(const std::string& key) const {
    // A block without translations has no table to look in: the key is missing.
    if (selected_ < translations_.size()) {
        const auto& strings = translations_[selected_].strings;
        // The lookup is exact, including case.
        auto found = strings.find(key);
        if (found != strings.end()) return found->second;
    }
    throw Exception(FormatMessage("unable to find \"%1%\" key", key));
}

Generic::Version VersionInfo::GetVersion(int which) const {
    if (which == kFileVersion) return fileVersion_;
    if (which == kProductVersion) return productVersion_;
    throw Exception(FormatMessage("unknown version %1%", which));
}

}  // namespace Utils
