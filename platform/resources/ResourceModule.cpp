/*
 * Opens a file, pulls its resource section into memory and decodes it into a list that look-ups
 * then scan in file order. The descriptor is closed before decoding, as the section bytes are
 * already copied.
 */
#include "platform/resources/ResourceModule.h"

#include "platform/base/LastError.h"
#include "platform/base/SystemPath.h"
#include "platform/resources/ElfSection.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

std::unique_ptr<ResourceModule> ResourceModule::Open(const std::string& path) {
    int fd = open(ToSystemPath(path).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        SetLastErrorFromErrno();
        return nullptr;
    }
    std::string section;
    bool found = false;
    int error = ReadElfSection(fd, kResourceSectionName, &section, &found);
    close(fd);
    std::vector<Resource> resources;
    // A missing section is no error: the list stays empty and the module still opens.
    if (error == 0 && found && !DecodeResourceSection(section, &resources)) error = ENOEXEC;
    if (error != 0) {
        SetLastError(error);
        return nullptr;
    }
    return std::unique_ptr<ResourceModule>(new ResourceModule(std::move(resources)));
}

const Resource* ResourceModule::Find(const ResourceId& type, const ResourceId& name,
                                     uint16_t language) const {
    const Resource* anyLanguage = nullptr;
    for (const Resource& r : resources_) {
        if (r.type != type || r.name != name) continue;
        if (r.language == language) return &r;
        // Remembers the first match but keeps scanning, since a language-neutral entry may still
        // follow and must win.
        if (language == 0 && !anyLanguage) anyLanguage = &r;
    }
    if (!anyLanguage) SetLastError(ENODATA);
    return anyLanguage;
}

}  // namespace platform
