/*
 * Wraps a std::vector behind signed INT_PTR indexes and sizes. Element access by index goes
 * through one bounds check, while resizing, inserting and removing test their own arguments before
 * they touch the vector. A bad index throws std::out_of_range and a negative size
 * std::invalid_argument, with the elements left as they were. Growth may move the elements, so
 * pointers and references taken earlier must be fetched again.
 */
#pragma once
// CArray: a growable array of copies with index access.
#include <stdexcept>
#include <vector>

#include "platform/mfc/Afx.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CArray : public CObject {
public:
    CArray() = default;

    INT_PTR GetSize() const { return static_cast<INT_PTR>(v_.size()); }
    INT_PTR GetCount() const { return GetSize(); }
    // -1 for an empty array, so a loop up to and including it does not run.
    INT_PTR GetUpperBound() const { return GetSize() - 1; }
    bool IsEmpty() const { return v_.empty(); }
    // New elements are value-initialised; the growth step has no effect here.
    void SetSize(INT_PTR newSize, INT_PTR growBy = -1) {
        if (newSize < 0)
            throw std::invalid_argument("CArray: negative size");
        v_.resize(static_cast<size_t>(newSize));
    }
    void FreeExtra() { v_.shrink_to_fit(); }
    void RemoveAll() { v_.clear(); }

    const TYPE& GetAt(INT_PTR i) const { return v_[Checked(i)]; }
    TYPE& GetAt(INT_PTR i) { return v_[Checked(i)]; }
    TYPE& ElementAt(INT_PTR i) { return v_[Checked(i)]; }
    const TYPE& ElementAt(INT_PTR i) const { return v_[Checked(i)]; }
    void SetAt(INT_PTR i, ARG_TYPE value) { v_[Checked(i)] = value; }
    TYPE& operator[](INT_PTR i) { return v_[Checked(i)]; }
    const TYPE& operator[](INT_PTR i) const { return v_[Checked(i)]; }
    // Grows the array as needed so that index i exists.
    void SetAtGrow(INT_PTR i, ARG_TYPE value) {
        if (i < 0)
            throw std::out_of_range("CArray index out of range");
        if (static_cast<size_t>(i) >= v_.size())
            v_.resize(static_cast<size_t>(i) + 1);
        v_[static_cast<size_t>(i)] = value;
    }

    // May be null when the array is empty.
    TYPE* GetData() { return v_.data(); }
    const TYPE* GetData() const { return v_.data(); }

    INT_PTR Add(ARG_TYPE value) {
        v_.push_back(value);
        return GetUpperBound();
    }
    // Appends copies of the source's elements; index of the first one added.
    INT_PTR Append(const CArray& src) {
        INT_PTR first = GetSize();
        // Copied first so that an array can be appended to itself: a vector may not insert a range
        // of its own elements.
        std::vector<TYPE> copy(src.v_);
        v_.insert(v_.end(), copy.begin(), copy.end());
        return first;
    }
    void Copy(const CArray& src) {
        if (&src != this)
            v_ = src.v_;
    }

    // Inserts count copies before index i; an index past the end grows the array.
    void InsertAt(INT_PTR i, ARG_TYPE value, INT_PTR count = 1) {
        if (i < 0 || count < 0)
            throw std::out_of_range("CArray index out of range");
        // value may refer to an element of this array, which the resize below could move.
        TYPE copy(value);
        // With 3 elements, InsertAt(5, v, 2) first fills places 3 and 4 with value-initialised
        // elements, then puts v at 5 and 6: size 7.
        if (static_cast<size_t>(i) > v_.size())
            v_.resize(static_cast<size_t>(i));
        v_.insert(v_.begin() + i, static_cast<size_t>(count), copy);
    }
    // Here start may be at most the current size, and src must not be null; it may be this array.
    void InsertAt(INT_PTR start, const CArray* src) {
        if (start < 0 || start > GetSize())
            throw std::out_of_range("CArray index out of range");
        std::vector<TYPE> copy(src->v_);
        v_.insert(v_.begin() + start, copy.begin(), copy.end());
    }
    void RemoveAt(INT_PTR i, INT_PTR count = 1) {
        // The end may equal the size: with 5 elements, RemoveAt(3, 2) drops the last two.
        if (i < 0 || count < 0 || i + count > GetSize())
            throw std::out_of_range("CArray index out of range");
        v_.erase(v_.begin() + i, v_.begin() + i + count);
    }

private:
    size_t Checked(INT_PTR i) const {
        if (i < 0 || i >= GetSize())
            throw std::out_of_range("CArray index out of range");
        return static_cast<size_t>(i);
    }

    std::vector<TYPE> v_;
};
