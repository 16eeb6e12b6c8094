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
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"

inline int SimpleDictCompare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int SimpleDictCompare(const CString& a, const CString& b) { return a.CompareNoCase(b); }

template <class VALUE, class KEY>
class SimpleDict {
public:
    struct DataHolder {
        KEY key;
        VALUE value;
    };

    SimpleDict() = default;
    SimpleDict(const SimpleDict& other) { CopyFrom(other); }
    SimpleDict& operator=(const SimpleDict& other) {
        if (this != &other) {
            SimpleDict copy(other);
            entries_.swap(copy.entries_);
            lastIndex_ = copy.lastIndex_;
        }
        return *this;
    }
    // Moving keeps every value's address.
    SimpleDict(SimpleDict&& other) noexcept { *this = std::move(other); }
    SimpleDict& operator=(SimpleDict&& other) noexcept {
        if (this != &other) {
            entries_ = std::move(other.entries_);
            lastIndex_ = other.lastIndex_;
            other.entries_.clear();
            other.lastIndex_ = -1;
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
        int low = 0;
        int high = lastIndex_;
        while (low <= high) {
            int mid = low + (high - low) / 2;
            int order = SimpleDictCompare(entries_[mid]->key, key);
            if (order == 0) {
                index = mid;
                return &entries_[mid]->value;
            }
            if (order < 0)
                low = mid + 1;
            else
                high = mid - 1;
        }
        index = low;
        return nullptr;
    }

    // The key at the index; false and an empty key when the index is outside.
    virtual bool GetKeyAt(int index, KEY& key) const {
        if (index < 0 || index > lastIndex_) {
            key = KEY();
            return false;
        }
        key = entries_[index]->key;
        return true;
    }

    // Replaces the value of an existing key (its letters stay), otherwise inserts
    // the entry at its sorted place. The stored value's address.
    VALUE* SetAt(const KEY& key, const VALUE& value) {
        int index = 0;
        if (VALUE* existing = Lookup(key, index)) {
            *existing = value;
            return existing;
        }
        entries_.insert(entries_.begin() + index,
                        std::unique_ptr<DataHolder>(new DataHolder{key, value}));
        ++lastIndex_;
        return &entries_[index]->value;
    }

    // The same, moving the value in.
    VALUE* SetAt(const KEY& key, VALUE&& value) {
        int index = 0;
        if (VALUE* existing = Lookup(key, index)) {
            *existing = std::move(value);
            return existing;
        }
        entries_.insert(entries_.begin() + index,
                        std::unique_ptr<DataHolder>(new DataHolder{key, std::move(value)}));
        ++lastIndex_;
        return &entries_[index]->value;
    }

    bool RemoveKey(const KEY& key) {
        int index = 0;
        if (!Lookup(key, index))
            return false;
        entries_.erase(entries_.begin() + index);
        --lastIndex_;
        return true;
    }

    void RemoveAll() {
        entries_.clear();
        lastIndex_ = -1;
    }

    int GetCount() const { return lastIndex_ + 1; }
    int GetLastIndex() const { return lastIndex_; }

    VALUE& GetValueAt(int index) { return entries_[Checked(index)]->value; }
    const VALUE& GetValueAt(int index) const { return entries_[Checked(index)]->value; }

private:
    int Checked(int index) const {
        if (index < 0 || index > lastIndex_)
            throw std::invalid_argument("SimpleDict: index outside the entries");
        return index;
    }
    void CopyFrom(const SimpleDict& other) {
        entries_.reserve(other.entries_.size());
        for (const auto& entry : other.entries_)
            entries_.push_back(std::unique_ptr<DataHolder>(new DataHolder(*entry)));
        lastIndex_ = other.lastIndex_;
    }

    std::vector<std::unique_ptr<DataHolder>> entries_;
    int lastIndex_ = -1;
};

template <class VALUE>
using SimpleDictInt = SimpleDict<VALUE, int>;
template <class VALUE>
using SimpleDictStr = SimpleDict<VALUE, CString>;
