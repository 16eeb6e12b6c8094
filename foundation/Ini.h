#pragma once
// One INI file, read and written through the profile calls. Nothing is held open:
// every read and write is one profile call on the path. Sections and keys carry
// the path with them and stay usable after the Ini that made them is gone.
#include "foundation/Exception.h"

#include <string>
#include <vector>

namespace Utils {

class Ini {
public:
    LINTARO_EXCEPTION("Ini");

    class Key {
    public:
        Key(std::string path, std::string section, std::string name);
        ~Key();

        const std::string& GetName() const { return name_; }
        // The value; empty when the file, section or key is missing.
        std::string GetValue() const;
        // Creates the file, section and key as needed. A value with a line break
        // is refused: it would add lines of its own to a file other programs read.
        void SetValue(const std::string& value) const;

    private:
        std::string path_;
        std::string section_;
        std::string name_;
    };

    class Section {
    public:
        Section(std::string path, std::string name);

        const std::string& GetName() const { return name_; }
        Key GetKey(const std::string& name) const;
        // Every key of the section in file order; empty for a missing file or section.
        std::vector<Key> GetKeys() const;
        std::string GetValue(const std::string& keyName) const;
        // Whether the name is among the section's key names (ignoring case, as lookups do).
        bool HasKey(const std::string& keyName) const;

    private:
        std::string path_;
        std::string name_;
    };

    // A bare file name is taken in the current folder ("./name").
    explicit Ini(const std::string& path);

    const std::string& GetPath() const { return path_; }
    Section GetSection(const std::string& name) const;

private:
    std::string path_;
};

}  // namespace Utils
