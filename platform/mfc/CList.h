#pragma once
// CList: an ordered, doubly linked list of copies. A POSITION stays valid until
// its own node is removed, whatever else is inserted or removed.
#include <stdexcept>
#include <utility>

#include "platform/mfc/Afx.h"

template <class TYPE, class ARG_TYPE = const TYPE&>
class CList : public CObject {
    struct Node : __POSITION {
        template <class V>
        explicit Node(V&& v) : data(std::forward<V>(v)) {}
        Node* next = nullptr;
        Node* prev = nullptr;
        TYPE data;
    };

public:
    // The block size of the original allocator has no effect here.
    explicit CList(INT_PTR blockSize = 10) {}
    ~CList() override { RemoveAll(); }

    INT_PTR GetCount() const { return count_; }
    INT_PTR GetSize() const { return count_; }
    bool IsEmpty() const { return count_ == 0; }

    TYPE& GetHead() { return Checked(head_)->data; }
    const TYPE& GetHead() const { return Checked(head_)->data; }
    TYPE& GetTail() { return Checked(tail_)->data; }
    const TYPE& GetTail() const { return Checked(tail_)->data; }

    POSITION GetHeadPosition() const { return head_; }
    POSITION GetTailPosition() const { return tail_; }

    // Return the entry at pos and move pos on (null after the last one).
    TYPE& GetNext(POSITION& pos) { Node* n = Checked(pos); pos = n->next; return n->data; }
    const TYPE& GetNext(POSITION& pos) const { Node* n = Checked(pos); pos = n->next; return n->data; }
    TYPE& GetPrev(POSITION& pos) { Node* n = Checked(pos); pos = n->prev; return n->data; }
    const TYPE& GetPrev(POSITION& pos) const { Node* n = Checked(pos); pos = n->prev; return n->data; }

    TYPE& GetAt(POSITION pos) { return Checked(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return Checked(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE value) { Checked(pos)->data = value; }

    POSITION AddHead(ARG_TYPE value) { return Link(new Node(value), nullptr, head_); }
    POSITION AddTail(ARG_TYPE value) { return Link(new Node(value), tail_, nullptr); }
    // Appends the value itself, not a copy of it.
    POSITION MoveTail(TYPE&& value) { return Link(new Node(std::move(value)), tail_, nullptr); }
    // Appends copies of the other list's entries (the list itself is allowed).
    void AddTail(const CList* other) {
        INT_PTR n = other->count_;
        Node* p = other->head_;
        for (INT_PTR i = 0; i < n; ++i, p = p->next)
            AddTail(p->data);
    }

    // A null position inserts at the head (before) or the tail (after).
    POSITION InsertBefore(POSITION pos, ARG_TYPE value) {
        if (!pos)
            return AddHead(value);
        Node* at = Checked(pos);
        return Link(new Node(value), at->prev, at);
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value) {
        if (!pos)
            return AddTail(value);
        Node* at = Checked(pos);
        return Link(new Node(value), at, at->next);
    }

    TYPE RemoveHead() { return Take(Checked(head_)); }
    TYPE RemoveTail() { return Take(Checked(tail_)); }
    void RemoveAt(POSITION pos) { Take(Checked(pos)); }
    void RemoveAll() {
        for (Node* n = head_; n;) {
            Node* next = n->next;
            delete n;
            n = next;
        }
        head_ = tail_ = nullptr;
        count_ = 0;
    }

    // Position of the entry with the zero-based index, null when out of range.
    POSITION FindIndex(INT_PTR index) const {
        if (index < 0 || index >= count_)
            return nullptr;
        Node* n = head_;
        while (index-- > 0)
            n = n->next;
        return n;
    }
    // First entry equal to value after startAfter (from the head when null).
    POSITION Find(ARG_TYPE value, POSITION startAfter = nullptr) const {
        Node* n = startAfter ? Checked(startAfter)->next : head_;
        for (; n; n = n->next)
            if (n->data == value)
                return n;
        return nullptr;
    }

private:
    static Node* Checked(POSITION pos) {
        if (!pos)
            throw std::invalid_argument("CList: no position");
        return static_cast<Node*>(pos);
    }
    POSITION Link(Node* n, Node* prev, Node* next) {
        n->prev = prev;
        n->next = next;
        (prev ? prev->next : head_) = n;
        (next ? next->prev : tail_) = n;
        ++count_;
        return n;
    }
    TYPE Take(Node* n) {
        (n->prev ? n->prev->next : head_) = n->next;
        (n->next ? n->next->prev : tail_) = n->prev;
        --count_;
        TYPE value(std::move(n->data));
        delete n;
        return value;
    }

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    INT_PTR count_ = 0;
};
