#pragma once
// The legacy dictionary: entries sorted by key, found by binary search.
// Integer keys are ordered as signed numbers; CString keys ignoring letter case
// (CString::CompareNoCase), so names that differ only in case are one key, and a
// key keeps the letters it was first inserted with.
//
// Each value has a place of its own (an allocation, or for integer keys a slot
// in a block): its address from Lookup or SetAt stays valid until that key is
// removed, whatever else is inserted meanwhile.
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/mfc/CString.h"

inline int SimpleDictCompare(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }
inline int SimpleDictCompare(const CString& a, const CString& b) { return a.CompareNoCase(b); }

// Where the values of an integer-keyed dictionary live: the element tree holds
// one per element, so they are made in blocks of slots rather than one block
// each, and a removed value's slot is used again. Slots never move.
template <class VALUE>
class SimpleDictPool {
public:
    SimpleDictPool() = default;
    SimpleDictPool(const SimpleDictPool&) = delete;
    SimpleDictPool& operator=(const SimpleDictPool&) = delete;
    SimpleDictPool(SimpleDictPool&& other) noexcept { Take(other); }
    SimpleDictPool& operator=(SimpleDictPool&& other) noexcept {
        if (this != &other)
            Take(other);
        return *this;
    }

    // Only the slots are freed here: the owner destroys the values it holds.
    template <class... Args>
    VALUE* Make(Args&&... args) {
        Slot* slot = Next();
        try {
            return new (slot->bytes) VALUE(std::forward<Args>(args)...);
        } catch (...) {
            Release(slot);
            throw;
        }
    }
    void Destroy(VALUE* value) noexcept {
        value->~VALUE();
        Release(reinterpret_cast<Slot*>(value));
    }
    // Forgets every slot; the values must be destroyed already.
    void Reset() noexcept {
        blocks_.clear();
        free_ = nullptr;
        used_ = 0;
        size_ = 0;
    }

private:
    union Slot {
        alignas(VALUE) unsigned char bytes[sizeof(VALUE)];
        Slot* next;
    };
    static constexpr size_t kFirstBlock = 4;
    static constexpr size_t kLargestBlock = 1024;

    Slot* Next() {
        if (free_) {
            Slot* slot = free_;
            free_ = slot->next;
            return slot;
        }
        if (used_ == size_) {
            size_t size = size_ == 0 ? kFirstBlock : (size_ < kLargestBlock ? size_ * 2 : kLargestBlock);
            if (blocks_.size() == blocks_.capacity())
                blocks_.reserve(blocks_.empty() ? 4 : blocks_.size() * 2);
            blocks_.push_back(std::unique_ptr<Slot[]>(new Slot[size]));
            size_ = size;
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }
    void Release(Slot* slot) noexcept {
        slot->next = free_;
        free_ = slot;
    }
    void Take(SimpleDictPool& other) noexcept {
        blocks_ = std::move(other.blocks_);
        free_ = other.free_;
        used_ = other.used_;
        size_ = other.size_;
        other.blocks_.clear();
        other.free_ = nullptr;
        other.used_ = other.size_ = 0;
    }

    std::vector<std::unique_ptr<Slot[]>> blocks_;
    Slot* free_ = nullptr;
    // Slots handed out of the last block, and its size.
    size_t used_ = 0;
    size_t size_ = 0;
};

template <class VALUE, class KEY>
class SimpleDict {
public:
    SimpleDict() = default;
    SimpleDict(const SimpleDict& other) : SimpleDict() {
        // Delegated: a copy that throws midway is destroyed with what it made.
        entries_.reserve(other.entries_.size());
        for (const auto& entry : other.entries_) {
            Entry copy{entry.key, MakeValue(*entry.value)};
            entries_.push_back(std::move(copy));
        }
    }
    SimpleDict& operator=(const SimpleDict& other) {
        // An empty one needs no copy to fall back on (an undo record filled
        // again with an element's data without properties comes here).
        if (other.entries_.empty()) {
            RemoveAll();
        } else if (this != &other) {
            SimpleDict copy(other);
            *this = std::move(copy);
        }
        return *this;
    }
    // Moving keeps every value's address.
    SimpleDict(SimpleDict&& other) noexcept
        : entries_(std::move(other.entries_)), pool_(std::move(other.pool_)) {
        other.entries_.clear();
    }
    SimpleDict& operator=(SimpleDict&& other) noexcept {
        if (this != &other) {
            RemoveAll();
            entries_ = std::move(other.entries_);
            pool_ = std::move(other.pool_);
            other.entries_.clear();
        }
        return *this;
    }
    ~SimpleDict() { RemoveAll(); }

    // Found: the value's address and its index. Missing: null and, in index, the
    // place where the key would be inserted.
    VALUE* Lookup(const KEY& key, int& index) {
        return const_cast<VALUE*>(static_cast<const SimpleDict*>(this)->Lookup(key, index));
    }
    const VALUE* Lookup(const KEY& key, int& index) const {
        index = Find(key);
        if (index < GetCount() && SimpleDictCompare(entries_[index].key, key) == 0)
            return Address(entries_[index].value);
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

    // The same with a value made from args in its place, for a value that is
    // costly to make elsewhere and move in.
    template <class... Args>
    VALUE* Emplace(const KEY& key, Args&&... args) {
        int index = Find(key);
        if (index < GetCount() && SimpleDictCompare(entries_[index].key, key) == 0) {
            VALUE& stored = *entries_[index].value;
            // One value of any type is assigned as it is; anything else makes a value first.
            if constexpr (sizeof...(Args) == 1)
                ((stored = std::forward<Args>(args)), ...);
            else
                stored = VALUE(std::forward<Args>(args)...);
            return Address(entries_[index].value);
        }
        // Room first, so that nothing throws once the value is made.
        if (entries_.size() == entries_.capacity())
            entries_.reserve(entries_.empty() ? 1 : entries_.size() * 2);
        KEY storedKey(key);
        Entry entry{std::move(storedKey), MakeValue(std::forward<Args>(args)...)};
        VALUE* address = Address(entry.value);
        entries_.insert(entries_.begin() + index, std::move(entry));
        return address;
    }

    bool RemoveKey(const KEY& key) {
        int index = 0;
        if (!Lookup(key, index))
            return false;
        DestroyValue(entries_[index]);
        entries_.erase(entries_.begin() + index);
        return true;
    }

    void RemoveAll() noexcept {
        for (Entry& entry : entries_)
            DestroyValue(entry);
        entries_.clear();
        if constexpr (kPooled)
            pool_.Reset();
    }

    int GetCount() const { return static_cast<int>(entries_.size()); }
    int GetLastIndex() const { return GetCount() - 1; }

    VALUE& GetValueAt(int index) { return *entries_[Checked(index)].value; }
    const VALUE& GetValueAt(int index) const { return *entries_[Checked(index)].value; }

private:
    static constexpr bool kPooled = std::is_integral_v<KEY>;
    struct NoPool {};
    // A pooled value's address, or a value of its own (small dictionaries, such
    // as an element's properties, would waste most of a block).
    using Owned = std::conditional_t<kPooled, VALUE*, std::unique_ptr<VALUE>>;

    // A key beside its value. One array for both keeps a small dictionary to one
    // block besides its values.
    struct Entry {
        KEY key;
        Owned value;
    };

    template <class... Args>
    Owned MakeValue(Args&&... args) {
        if constexpr (kPooled)
            return pool_.Make(std::forward<Args>(args)...);
        else
            return std::make_unique<VALUE>(std::forward<Args>(args)...);
    }
    static VALUE* Address(const Owned& value) {
        if constexpr (kPooled)
            return value;
        else
            return value.get();
    }
    void DestroyValue(Entry& entry) noexcept {
        if constexpr (kPooled)
            pool_.Destroy(entry.value);
        else
            entry.value.reset();
    }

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
        return Emplace(key, std::forward<V>(value));
    }

    // Sorted by key.
    std::vector<Entry> entries_;
    [[no_unique_address]] std::conditional_t<kPooled, SimpleDictPool<VALUE>, NoPool> pool_;
};

template <class VALUE>
using SimpleDictInt = SimpleDict<VALUE, int>;
template <class VALUE>
using SimpleDictStr = SimpleDict<VALUE, CString>;
