#pragma once
// A skin as a database record: its GUID, name, files, descriptive values,
// tags and snapshot picture.
#include <map>
#include <set>
#include <string>
#include <vector>

struct SkinComponent {
    std::string name;      // file name, or "Snapshot"
    std::string data;      // file content
    std::string mimetype;
    int timestamp = 0;     // seconds since 1970 UTC

    // The timestamp is not compared.
    bool operator==(const SkinComponent& other) const;
    bool operator!=(const SkinComponent& other) const { return !(*this == other); }
};

class Skin {
public:
    using Components = std::vector<SkinComponent>;
    using Meta = std::map<std::string, std::string>;
    using Tags = std::set<std::string>;

    const std::string& GetGuid() const { return guid; }

    // A GUID, a name and at least one component.
    bool IsValid() const;
    // Replaces the GUID by a new one: 32 upper-case hexadecimal digits.
    void CreateGuid();

    bool operator==(const Skin& other) const;
    bool operator!=(const Skin& other) const { return !(*this == other); }

    std::string guid;
    std::string name;
    Components components;
    Meta meta;
    Tags tags;
    SkinComponent snapshot;
};
