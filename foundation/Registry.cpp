/*
 * Answers registry queries from Key and Value objects that hold just a root, a path and a name, so
 * the registry may change between two calls. Listing goes through ListNames, which passes names to
 * a callback that fills a sorted set. Reading goes through Value::Get, which GetString narrows to
 * the string types. Both note a failure's text while the key is open and throw once it is closed.
 */
#include "foundation/Registry.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace Utils {
namespace {

using namespace platform;

// The one place where a path takes the system's form.
std::string NativePath(std::string path) {
    std::replace(path.begin(), path.end(), '/', '\\');
    return path;
}

// A key opened for one operation, closed when the operation ends.
class OpenedKey {
public:
    OpenedKey(HKEY root, const std::string& path, std::uint32_t access)
        : result_(RegOpenKeyExA(root, NativePath(path).c_str(), 0, access, &handle_)) {}
    ~OpenedKey() {
        if (result_ == ERROR_SUCCESS) RegCloseKey(handle_);
    }
    // A copy would close the same handle a second time.
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    bool IsOpen() const { return result_ == ERROR_SUCCESS; }
    HKEY Handle() const { return handle_; }

private:
    // Must stay declared before result_: members initialize in this order, and the other way round
    // nullptr would overwrite the handle that RegOpenKeyExA has just stored.
    HKEY handle_ = nullptr;
    std::int32_t result_;
};

Registry::Exception KeyInfoFailure(const Registry::Key& key, const std::string& systemText) {
    return Registry::Exception(FormatMessage("unable to query \"%1%\\%2%\" key information. %3%",
                                             Registry::GetRootName(key.GetRoot()), key.GetPath(), systemText));
}

enum class Names { Subkeys, Values };

// Hands each subkey or value name of the key to `add`: the longest name sizes the
// buffer, and any failed step, not only the end of the list, ends the list. A
// key that does not open lists nothing.
template <class Add>
void ListNames(const Registry::Key& key, Names which, Add&& add) {
    // Carries the error text out of the block below, so it is read before closing the key can
    // change the last error.
    std::optional<std::string> failure;
    {
        const bool subkeys = which == Names::Subkeys;
        OpenedKey opened(key.GetRoot(), key.GetPath(), subkeys ? KEY_QUERY_VALUE | KEY_ENUMERATE_SUB_KEYS
                                                               : KEY_QUERY_VALUE);
        if (!opened.IsOpen()) return;
        std::uint32_t longestSubkey = 0, longestValue = 0;
        if (RegQueryInfoKeyA(opened.Handle(), nullptr, nullptr, nullptr, nullptr, &longestSubkey, nullptr, nullptr,
                             &longestValue, nullptr, nullptr, nullptr) != ERROR_SUCCESS) {
            failure = GetLastErrorMessage();
        } else {
            // The reported maximum leaves out the terminating NUL, hence the extra one: a longest
            // name of 5 characters needs a buffer of 6.
            std::vector<char> name((subkeys ? longestSubkey : longestValue) + 1);
            for (std::uint32_t index = 0;; ++index) {
                // The call takes the buffer's capacity in size and replaces it with the name's
                // length, so it is set afresh for every name.
                auto size = static_cast<std::uint32_t>(name.size());
                std::int32_t result =
                    subkeys ? SHEnumKeyExA(opened.Handle(), index, name.data(), &size)
                            : RegEnumValueA(opened.Handle(), index, name.data(), &size, nullptr, nullptr, nullptr,
                                            nullptr);
                if (result != ERROR_SUCCESS) break;
                add(std::string(name.data(), size));
            }
        }
    }
    if (failure) throw KeyInfoFailure(key, *failure);
}

}  // namespace

Registry::Key::Key(HKEY root, std::string path) : root_(root), path_(std::move(path)) {}

std::string Registry::Key::GetName() const {
    std::size_t slash = path_.rfind('/');
    // "Software/Velmora" gives "Velmora"; a path without a slash is itself the name.
    return slash == std::string::npos ? path_ : path_.substr(slash + 1);
}

// Also false for a key that is there but may not be opened for reading.
bool Registry::Key::Exists() const { return OpenedKey(root_, path_, KEY_QUERY_VALUE).IsOpen(); }

Registry::Value Registry::Key::GetValue(const std::string& name) const { return Value(*this, name); }

Registry::Key Registry::Key::GetSubkey(const std::string& name) const {
    // An empty path stands for the root itself, where a joining slash would leave the new path
    // with a leading separator.
    return Key(root_, path_.empty() ? name : path_ + "/" + name);
}

std::set<Registry::Key> Registry::Key::GetSubkeys() const {
    std::set<Key> subkeys;
    ListNames(*this, Names::Subkeys, [&](const std::string& name) { subkeys.insert(GetSubkey(name)); });
    return subkeys;
}

std::set<Registry::Value> Registry::Key::GetValues() const {
    std::set<Value> values;
    ListNames(*this, Names::Values, [&](const std::string& name) { values.insert(Value(*this, name)); });
    return values;
}

bool Registry::Key::operator<(const Key& other) const {
    if (path_ != other.path_) return path_ < other.path_;
    // Equal paths under different roots stay distinct in a set. std::less orders pointers
    // consistently, which a plain < does not promise for unrelated ones.
    return std::less<HKEY>()(root_, other.root_);
}

Registry::Value::Value(Key key, std::string name) : key_(std::move(key)), name_(std::move(name)) {}

bool Registry::Value::Exists() const {
    OpenedKey key(key_.GetRoot(), key_.GetPath(), KEY_QUERY_VALUE);
    if (!key.IsOpen()) return false;
    std::uint32_t type = 0, size = 0;
    // Without a data buffer the call reports just type and size, so a value of any length or type
    // passes. A key that does not open counts as a missing value.
    return SHQueryValueExA(key.Handle(), name_.c_str(), nullptr, &type, nullptr, &size) == ERROR_SUCCESS;
}

bool Registry::Value::operator<(const Value& other) const {
    if (key_ < other.key_) return true;
    // Names decide only when neither key sorts before the other, which keeps this a strict
    // ordering.
    if (other.key_ < key_) return false;
    return name_ < other.name_;
}

Registry::Data Registry::Value::Get() const {
    std::string buffer(256, '\0');
    std::uint32_t type = 0, size = 0;
    std::optional<std::string> failure;
    {
        OpenedKey key(key_.GetRoot(), key_.GetPath(), KEY_QUERY_VALUE);
        std::int32_t result = ERROR_SUCCESS;
        if (key.IsOpen()) {
            for (;;) {
                // The call overwrites size, so each try states the full capacity again. A 600-byte
                // binary value fails at 256 and 512 bytes and fits at 1024.
                size = static_cast<std::uint32_t>(buffer.size());
                result = SHQueryValueExA(key.Handle(), name_.c_str(), nullptr, &type, buffer.data(), &size);
                if (result != ERROR_MORE_DATA) break;
                buffer.resize(buffer.size() * 2);
            }
        }
        // Both tests are needed: when the key does not open, result still holds its initial
        // ERROR_SUCCESS.
        if (!key.IsOpen() || result != ERROR_SUCCESS) failure = GetLastErrorMessage();
    }
    if (failure)
        throw Exception(FormatMessage("unable to get value \"%1%\" of \"%2%\\%3%\". %4%", name_,
                                      GetRootName(key_.GetRoot()), key_.GetPath(), *failure));
    // The buffer is usually longer than the data, so it is cut to the size the call reported.
    Data data{buffer.substr(0, size), type};
    // find gives npos when there is no NUL; min turns that into the length, where erase removes
    // nothing instead of throwing out_of_range.
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        // A string ends at its first NUL: an expanded value's data runs on past it
        // (the size counts the unexpanded text).
        data.bytes.erase(std::min(data.bytes.find('\0'), data.bytes.size()));
    } else if (type == REG_MULTI_SZ && !data.bytes.empty() && data.bytes.back() == '\0') {
        // Drops only the NUL that closes the list; those after the single strings remain, so
        // "a\0b\0\0" becomes "a\0b\0".
        data.bytes.pop_back();
    }
    return data;
}

std::string Registry::Value::GetString() const {
    Data data = Get();
    if (data.type == REG_SZ || data.type == REG_EXPAND_SZ || data.type == REG_MULTI_SZ) return data.bytes;
    // For a type missing from GetTypeName's switch, its "unknown type name" exception replaces
    // this one.
    throw Exception("unable to convert from " + GetTypeName(data.type) + " to " + "REG_SZ" + " data type");
}

std::string Registry::GetRootName(HKEY root) {
    if (root == HKEY_CLASSES_ROOT) return "HKEY_CLASSES_ROOT";
    if (root == HKEY_CURRENT_USER) return "HKEY_CURRENT_USER";
    if (root == HKEY_LOCAL_MACHINE) return "HKEY_LOCAL_MACHINE";
    if (root == HKEY_USERS) return "HKEY_USERS";
    if (root == HKEY_CURRENT_CONFIG) return "HKEY_CURRENT_CONFIG";
    // The failure messages above call this function, so a failed read under any other root
    // surfaces as this error.
    throw Exception(FormatMessage("unknown root key id %1%", static_cast<const void*>(root)));
}

std::string Registry::GetTypeName(std::uint32_t type) {
    switch (type) {
    case REG_SZ: return "REG_SZ";
    case REG_EXPAND_SZ: return "REG_EXPAND_SZ";
    case REG_BINARY: return "REG_BINARY";
    case REG_DWORD: return "REG_DWORD";
    case REG_DWORD_BIG_ENDIAN: return "REG_DWORD_BIG_ENDIAN";
    case REG_MULTI_SZ: return "REG_MULTI_SZ";
    default: throw Exception(FormatMessage("unknown type name %1%", type));
    }
}

}  // namespace Utils
