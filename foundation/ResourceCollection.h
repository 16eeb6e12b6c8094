#pragma once
// The resources of a program or library file, read from the file as data.
#include "foundation/Exception.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {
class ResourceModule;
}

namespace Utils {

// Upper-cases with ASCII rules: a-z only.
std::string ToUpper(const std::string& text);
// UTF-16 text in the process ANSI code page; units without a form there become "?".
std::string Narrow(std::u16string_view text);

class ResourceCollection {
public:
    LINTARO_EXCEPTION("ResourceCollection");

    // A resource or resource type: a number, or a name kept in upper case.
    class Id {
    public:
        Id(uint16_t number) : number_(number) {}
        // As the resource calls take it: a value up to 65535 is a number in
        // disguise (its low 16 bits), anything else points to a name.
        Id(const char* value);

        bool IsName() const { return isName_; }
        uint16_t GetNumber() const { return number_; }
        const std::string& GetName() const { return name_; }

    private:
        bool isName_ = false;
        uint16_t number_ = 0;
        std::string name_;
    };

    explicit ResourceCollection(const std::string& path);
    ~ResourceCollection();
    ResourceCollection(const ResourceCollection&) = delete;
    ResourceCollection& operator=(const ResourceCollection&) = delete;

    // Opens the file on first use; failure: "unable to load module ...".
    void Load();
    bool Exists(const Id& name, const Id& type, uint16_t language);
    // Exactly the resource's bytes; a missing one fails with "unable to find resource, ...".
    std::string Get(const Id& name, const Id& type, uint16_t language);

private:
    std::string path_;
    std::unique_ptr<platform::ResourceModule> module_;
};

}  // namespace Utils
