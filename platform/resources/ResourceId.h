#pragma once
// Names of resources and resource types, as the resource calls take them.
#include <cstdint>
#include <string>

namespace platform {

// Resource types the programs ask for by number.
enum : uint16_t {
    kResourceTypeVersion = 16,  // the VS_VERSIONINFO block
    kResourceTypeHtml = 23,     // HTML pages of the program's windows
};

// A resource type or name: a 16-bit number, or a name kept in upper case
// (ASCII rules) so that look-ups by name ignore letter case.
class ResourceId {
public:
    ResourceId(uint16_t number) : number_(number) {}
    explicit ResourceId(const std::string& name);

    bool IsName() const { return isName_; }
    uint16_t Number() const { return number_; }
    const std::string& Name() const { return name_; }

    bool operator==(const ResourceId& other) const {
        return isName_ == other.isName_ && number_ == other.number_ && name_ == other.name_;
    }
    bool operator!=(const ResourceId& other) const { return !(*this == other); }

private:
    bool isName_ = false;
    uint16_t number_ = 0;
    std::string name_;
};

// Upper-cases a-z only; every other byte stays as it is.
std::string AsciiUpper(std::string text);

}  // namespace platform
