/*
 * Looks up resources by type, name and language in a module file opened on first need. Exists and
 * Get both call Load first, then convert their ids with ToPlatform for the search.
 */
#include "foundation/ResourceCollection.h"

#include "platform/base/CodePage.h"
#include "platform/resources/ResourceModule.h"

#include <cstdint>

namespace Utils {
namespace {

platform::ResourceId ToPlatform(const ResourceCollection::Id& id) {
    return id.IsName() ? platform::ResourceId(id.GetName()) : platform::ResourceId(id.GetNumber());
}

}  // namespace

std::string ToUpper(const std::string& text) { return platform::AsciiUpper(text); }

std::string Narrow(std::u16string_view text) { return platform::Utf16ToAnsi(text); }

ResourceCollection::Id::Id(const char* value) {
    uintptr_t raw = reinterpret_cast<uintptr_t>(value);
    // A null pointer becomes number 0 and is never read as text; a pointer value of 16 becomes
    // number 16.
    if (raw <= 0xFFFF) {
        number_ = static_cast<uint16_t>(raw);
        return;
    }
    isName_ = true;
    name_ = ToUpper(value);
}

ResourceCollection::ResourceCollection(const std::string& path) : path_(path) {}

// Defined here because unique_ptr needs the complete ResourceModule to delete it, and the header
// merely declares that class.
ResourceCollection::~ResourceCollection() = default;

void ResourceCollection::Load() {
    // A failed open leaves module_ empty, so the next call tries the file again.
    if (module_) return;
    module_ = platform::ResourceModule::Open(path_);
    if (!module_)
        throw Exception(FormatMessage("unable to load module \"%1%\", %2%", path_, GetLastErrorMessage()));
}

bool ResourceCollection::Exists(const Id& name, const Id& type, uint16_t language) {
    Load();
    return module_->Find(ToPlatform(type), ToPlatform(name), language) != nullptr;
}

std::string ResourceCollection::Get(const Id& name, const Id& type, uint16_t language) {
    Load();
    const platform::Resource* resource = module_->Find(ToPlatform(type), ToPlatform(name), language);
    if (!resource) throw Exception(FormatMessage("unable to find resource, %1%", GetLastErrorMessage()));
    return resource->data;
}

}  // namespace Utils
