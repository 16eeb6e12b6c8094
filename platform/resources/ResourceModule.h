#pragma once
// A program or library file opened for its resources only: the file is read
// as data (never loaded), so any file on disk can be asked, ours or another
// program's. Failures set the last error (platform/base/LastError.h).
#include "platform/resources/ResourceSection.h"

#include <memory>
#include <string>
#include <vector>

namespace platform {

class ResourceModule {
public:
    // Null with the last error set when the file cannot be read (its errno)
    // or is not a well-formed ELF file or resource section (ENOEXEC). A file
    // without a resource section opens with no resources.
    static std::unique_ptr<ResourceModule> Open(const std::string& path);

    // The resource of that type, name and language. Language 0 takes the
    // language-neutral one first and else the first in any language; another
    // language must match exactly. Null with the last error ENODATA if none.
    const Resource* Find(const ResourceId& type, const ResourceId& name, uint16_t language) const;

    const std::vector<Resource>& Resources() const { return resources_; }

private:
    explicit ResourceModule(std::vector<Resource> resources) : resources_(std::move(resources)) {}
    std::vector<Resource> resources_;
};

}  // namespace platform
