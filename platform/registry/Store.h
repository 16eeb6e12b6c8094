#pragma once
// The registry file: keys and typed values in SQLite. Names and string data are
// UTF-8 here; every name also has a folded (lower-case) spelling that all look-ups
// and the subkey order use. Several processes may use one file at once: WAL mode,
// a busy time-out of seconds and a transaction around every change.
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform {
namespace registry {

// A failing store operation: the Windows code the call returns and the errno
// value that becomes the thread's last error.
class StoreFailure : public std::runtime_error {
public:
    StoreFailure(std::int32_t code, int error, const std::string& text)
        : std::runtime_error(text), code_(code), error_(error) {}
    std::int32_t Code() const { return code_; }
    int Error() const { return error_; }

private:
    std::int32_t code_;
    int error_;
};

struct StoredValue {
    std::uint32_t type = 0;
    std::string data;
};

class Store {
public:
    // Opens (creating when missing) the file and its folder. A file that is not a
    // registry file is refused and left as it is.
    explicit Store(const std::string& path);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    const std::string& Path() const { return path_; }

    // Runs `work` in a transaction; a write transaction takes the write lock at once,
    // so two writers queue instead of failing. An exception rolls back.
    template <class Work>
    auto Read(Work&& work) { return Run(false, std::forward<Work>(work)); }
    template <class Work>
    auto Write(Work&& work) { return Run(true, std::forward<Work>(work)); }

    // Row id of a root key; roots always exist.
    static std::int64_t RootId(unsigned rootIndex) { return rootIndex + 1; }

    bool KeyExists(std::int64_t id);
    std::optional<std::int64_t> FindChild(std::int64_t parent, const std::string& fold);
    std::int64_t AddChild(std::int64_t parent, const std::string& name, const std::string& fold);
    // Subkey names in folded order.
    std::vector<std::string> ChildNames(std::int64_t parent);
    std::optional<std::string> ChildName(std::int64_t parent, std::int64_t index);
    // Removes the key and its values.
    void DeleteKey(std::int64_t id);

    std::optional<StoredValue> GetValue(std::int64_t key, const std::string& fold);
    // Keeps the existing name's spelling when the value exists.
    void SetValue(std::int64_t key, const std::string& name, const std::string& fold, const StoredValue& value);
    bool DeleteValue(std::int64_t key, const std::string& fold);
    // Every value of the key with its name.
    std::vector<std::pair<std::string, StoredValue>> Values(std::int64_t key);

private:
    template <class Work>
    auto Run(bool write, Work&& work) {
        Begin(write);
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                Commit();
            } else {
                auto result = work();
                Commit();
                return result;
            }
        } catch (...) {
            Rollback();
            throw;
        }
    }
    void Begin(bool write);
    void Commit();
    void Rollback() noexcept;
    void PrepareSchema();
    void Execute(const char* sql);

    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace registry
}  // namespace platform
