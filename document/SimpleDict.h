#pragma once
// The legacy dictionary: entries sorted by key, found by binary search.
// Integer keys are ordered as signed numbers; CString keys ignoring letter case
// (CString::CompareNoCase), so names that differ only in case are one key, and a
// key keeps the letters it was first inserted with.
//
// Each entry lives in its own allocation: a value's address from Lookup or SetAt
// stays valid until that key is removed, whatever else is inserted meanwhile.
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"

inline int SimpleDictCompare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int SimpleDictCompare(const CString& a, const CString& b) { return a.CompareNoCase(b); }

template <class VALUE, class KEY>
class SimpleDict {
public:
    SimpleDict() = default;
    SimpleDict(const SimpleDict& other) : keys_(other.keys_) {
        values_.reserve(other.values_.size());
        for (const auto& value : other.values_)
            values_.push_back(std::make_unique<VALUE>(*value));
    }
    SimpleDict& operator=(const SimpleDict& other) {
        if (this != &other) {
            SimpleDict copy(other);
            keys_.swap(copy.keys_);
            values_.swap(copy.values_);
        }
        return *this;
    }
    // Moving keeps every value's address.
    SimpleDict(SimpleDict&& other) noexcept { *this = std::move(other); }
    SimpleDict& operator=(SimpleDict&& other) noexcept {
        if (this != &other) {
            keys_ = std::move(other.keys_);
            values_ = std::move(other.values_);
            other.keys_.clear();
            other.values_.clear();
        }
        return *this;
    }
    virtual ~SimpleDict() = default;

    // Found: the value's address and its index. Missing: null and, in index, the
    // place where the key would be inserted.
    virtual VALUE* Lookup(const KEY& key, int& index) {
        return const_cast<VALUE*>(static_cast<const SimpleDict*>(this)->Lookup(key, index));
    }
    const VALUE* Lookup(const KEY& key, int& index) const {
        index = Find(key);
        if (index < GetCount() && SimpleDictCompare(keys_[index], key) == 0)
            return values_[index].get();
        return nullptr;
    }

    // The key at the index; false and an empty key when the index is outside.
    virtual bool GetKeyAt(int index, KEY& key) const {
        if (index < 0 || index >= GetCount()) {
            key = KEY();
            return false;
        }
        key = keys_[index];
        return true;
    }

    // Replaces the value of an existing key (its letters stay), otherwise inserts
    // the entry at its sorted place. The stored value's address.
    VALUE* SetAt(const KEY& key, const VALUE& value) { return Put(key, value); }
    // The same, moving the value in.
    VALUE* SetAt(const KEY& key, VALUE&& value) { return Put(key, std::move(value)); }

    bool RemoveKey(const KEY& key) {
        int index = 0;
        if (!Lookup(key, index))
            return false;
        keys_.erase(keys_.begin() + index);
        values_.erase(values_.begin() + index);
        return true;
    }

    void RemoveAll() {
        keys_.clear();
        values_.clear();
    }

    int GetCount() const { return static_cast<int>(keys_.size()); }
    int GetLastIndex() const { return GetCount() - 1; }

    VALUE& GetValueAt(int index) { return *values_[Checked(index)]; }
    const VALUE& GetValueAt(int index) const { return *values_[Checked(index)]; }

private:
    int Checked(int index) const {
        if (index < 0 || index >= GetCount())
            throw std::invalid_argument("SimpleDict: index outside the entries");
        return index;
    }

    // The index of the first key not below key.
    int Find(const KEY& key) const {
        int count = GetCount();
        if constexpr (std::is_integral_v<KEY>) {
            // Element ids are handed out in order and rarely removed, so a key
            // usually sits at its distance from the last one.
            if (count > 0) {
                if (key > keys_[count - 1])
                    return count;
                long long guess = count - 1 - (static_cast<long long>(keys_[count - 1]) - key);
                if (guess >= 0 && keys_[static_cast<size_t>(guess)] == key)
                    return static_cast<int>(guess);
            }
        }
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            int mid = low + (high - low) / 2;
            int order = SimpleDictCompare(keys_[mid], key);
            if (order == 0)
                return mid;
            if (order < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        return low;
    }

    template <class V>
    VALUE* Put(const KEY& key, V&& value) {
        int index = Find(key);
        if (index < GetCount() && SimpleDictCompare(keys_[index], key) == 0) {
            *values_[index] = std::forward<V>(value);
            return values_[index].get();
        }
        // Everything that can throw comes first, so the two lists stay in step.
        KEY storedKey(key);
        auto stored = std::make_unique<VALUE>(std::forward<V>(value));
        if (keys_.size() == keys_.capacity())
            keys_.reserve(keys_.empty() ? 1 : keys_.size() * 2);
        if (values_.size() == values_.capacity())
            values_.reserve(values_.empty() ? 1 : values_.size() * 2);
        VALUE* address = stored.get();
        values_.insert(values_.begin() + index, std::move(stored));
        keys_.insert(keys_.begin() + index, std::move(storedKey));
        return address;
    }

    // Sorted keys beside their values: the search runs over the keys alone, and
    // each value has an allocation of its own, so its address survives inserts.
    std::vector<KEY> keys_;
    std::vector<std::unique_ptr<VALUE>> values_;
};

template <class VALUE>
using SimpleDictInt = SimpleDict<VALUE, int>;
template <class VALUE>
using SimpleDictStr = SimpleDict<VALUE, CString>;
