#pragma once
// The version resource (VS_VERSIONINFO) of a program or library file: its fixed
// file information and the strings of its first translation.
#include "foundation/Exception.h"
#include "foundation/Version.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace Utils {

class VersionInfo {
public:
    LINTARO_EXCEPTION("VersionInfo");

    struct Translation {
        uint16_t language;
        uint16_t codePage;
        std::map<std::string, std::string> strings;
    };

    enum : int { kFileVersion = 0, kProductVersion = 1 };

    // Reads the file's version resource in that language (0: any, neutral
    // first). A file without one gives one translation {language, 1200}
    // without strings. Unreadable files and malformed blocks throw.
    VersionInfo(const std::string& modulePath, uint16_t language);

    bool HasVersionResource() const { return hasVersionResource_; }
    // The value in the first translation; "unable to find \"%1%\" key" if absent.
    std::string GetString(const std::string& key) const;
    // kFileVersion or kProductVersion.
    Generic::Version GetVersion(int which) const;
    const Generic::Version& GetFileVersion() const { return fileVersion_; }
    const Generic::Version& GetProductVersion() const { return productVersion_; }
    uint32_t GetFileFlags() const { return fileFlags_; }
    uint32_t GetFileOS() const { return fileOS_; }
    uint32_t GetFileType() const { return fileType_; }
    uint32_t GetFileSubtype() const { return fileSubtype_; }
    const std::vector<Translation>& GetTranslations() const { return translations_; }

    // The contents of a version block; the parsing behind the constructor.
    struct Block {
        std::vector<Translation> translations;
        uint32_t fileFlags = 0, fileOS = 0, fileType = 0, fileSubtype = 0;
        Generic::Version fileVersion, productVersion;
    };
    // Every read stays inside `bytes`; a malformed block throws.
    static Block ParseBlock(std::string_view bytes);

private:
    std::string modulePath_;
    uint16_t language_;
    bool hasVersionResource_ = false;
    std::vector<Translation> translations_;
    size_t selected_ = 0;
    uint32_t fileFlags_ = 0, fileOS_ = 0, fileType_ = 0, fileSubtype_ = 0;
    Generic::Version fileVersion_, productVersion_;
};

}  // namespace Utils
