#pragma once
// The legacy dictionary: entries sorted by key, found by binary search.
// Integer keys are ordered as signed numbers; CString keys ignoring letter case
// (CString::CompareNoCase), so names that differ only in case are one key, and a
// key keeps the letters it was first inserted with.
//
// Each value lives in its own allocation: its address from Lookup or SetAt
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
    SimpleDict(const SimpleDict& other) {
        entries_.reserve(other.entries_.size());
        for (const auto& entry : other.entries_)
            entries_.push_back(Entry{entry.key, std::make_unique<VALUE>(*entry.value)});
    }
    SimpleDict& operator=(const SimpleDict& other) {
        if (this != &other) {
            SimpleDict copy(other);
            entries_.swap(copy.entries_);
        }
        return *this;
    }
    // Moving keeps every value's address.
    SimpleDict(SimpleDict&& other) noexcept : entries_(std::move(other.entries_)) { other.entries_.clear(); }
    SimpleDict& operator=(SimpleDict&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            other.entries_.clear();
        }
        return *this;
    }
    ~SimpleDict() = default;

    // Found: the value's address and its index. Missing: null and, in index, the
    // place where the key would be inserted.
    VALUE* Lookup(const KEY& key, int& index) {
        return const_cast<VALUE*>(static_cast<const SimpleDict*>(this)->Lookup(key, index));
    }
    const VALUE* Lookup(const KEY& key, int& index) const {
        index = Find(key);
        if (index < GetCount() && SimpleDictCompare(entries_[index].key, key) == 0)
            return entries_[index].value.get();
        return nullptr;
    }

    // The key at the index; false and an empty key when the index is outside.
    bool GetKeyAt(int index, KEY& key) const {
        if (index < 0 || index >= GetCount()) {
            key = KEY();
            return false;
        }
        key = entries_[index].key;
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
        entries_.erase(entries_.begin() + index);
        return true;
    }

    void RemoveAll() { entries_.clear(); }

    int GetCount() const { return static_cast<int>(entries_.size()); }
    int GetLastIndex() const { return GetCount() - 1; }

    VALUE& GetValueAt(int index) { return *entries_[Checked(index)].value; }
    const VALUE& GetValueAt(int index) const { return *entries_[Checked(index)].value; }

private:
    // A key beside its value, which has an allocation of its own so that its
    // address survives inserts. One array for both keeps a small dictionary (an
    // element's properties) to one block besides its values.
    struct Entry {
        KEY key;
        std::unique_ptr<VALUE> value;
    };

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
                if (key > entries_[count - 1].key)
                    return count;
                long long guess = count - 1 - (static_cast<long long>(entries_[count - 1].key) - key);
                if (guess >= 0 && entries_[static_cast<size_t>(guess)].key == key)
                    return static_cast<int>(guess);
            }
        }
        int low = 0;
        int high = count - 1;
        while (low <= high) {
            int mid = low + (high - low) / 2;
            int order = SimpleDictCompare(entries_[mid].key, key);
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
        if (index < GetCount() && SimpleDictCompare(entries_[index].key, key) == 0) {
            *entries_[index].value = std::forward<V>(value);
            return entries_[index].value.get();
        }
        Entry entry{key, std::make_unique<VALUE>(std::forward<V>(value))};
        VALUE* address = entry.value.get();
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.empty() ? 1 : entries_.size() * 2);
        entries_.insert(entries_.begin() + index, std::move(entry));
        return address;
    }

    // Sorted by key.
    std::vector<Entry> entries_;
};

template <class VALUE>
using SimpleDictInt = SimpleDict<VALUE, int>;
template <class VALUE>
using SimpleDictStr = SimpleDict<VALUE, CString>;
