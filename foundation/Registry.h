#pragma once
// Reading the registry. Keys are named by a root and a path with "/" between the
// names; the path takes the system's form only inside the system calls. Every
// operation opens the key it needs and closes it again: no handle is kept.
#include "foundation/Exception.h"
#include "platform/registry/Registry.h"

#include <cstdint>
#include <set>
#include <string>

namespace Utils {

class Registry {
public:
    LINTARO_EXCEPTION("Registry");

    // A value's bytes (NULs allowed) and its registry type.
    struct Data {
        std::string bytes;
        std::uint32_t type = 0;
    };

    class Value;

    class Key {
    public:
        Key(platform::HKEY root, std::string path);

        platform::HKEY GetRoot() const { return root_; }
        const std::string& GetPath() const { return path_; }
        // The path's last name.
        std::string GetName() const;

        bool Exists() const;
        Value GetValue(const std::string& name) const;
        Key GetSubkey(const std::string& name) const;
        // The subkeys ordered by their names' bytes (upper case before lower case);
        // empty when the key does not open.
        std::set<Key> GetSubkeys() const;
        // The key's values ordered by name; empty when the key does not open.
        std::set<Value> GetValues() const;

        // Ordered by path.
        bool operator<(const Key& other) const;

    private:
        platform::HKEY root_;
        std::string path_;
    };

    class Value {
    public:
        // The empty name is the key's default value.
        Value(Key key, std::string name);

        const Key& GetKey() const { return key_; }
        const std::string& GetName() const { return name_; }

        bool Exists() const;
        // String data comes back without its terminating NUL.
        Data Get() const;
        // The data of a REG_SZ, REG_EXPAND_SZ or REG_MULTI_SZ value as text.
        std::string GetString() const;

        // Ordered by key, then by name.
        bool operator<(const Value& other) const;

    private:
        Key key_;
        std::string name_;
    };

    static std::string GetRootName(platform::HKEY root);
    static std::string GetTypeName(std::uint32_t type);
};

}  // namespace Utils
