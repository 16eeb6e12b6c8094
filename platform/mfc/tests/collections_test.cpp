/*
 * Checks the list and array templates by running short edit sequences and comparing the whole
 * contents with an expected vector. The list tests copy items out by position from both ends, so a
 * link broken in one direction shows up as a mismatch. The array tests look at the raw data
 * pointer, the size and single elements. Each group ends with misuse: an empty list raises
 * invalid_argument, a bad array index out_of_range.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/mfc/CArray.h"
#include "platform/mfc/CList.h"
#include "platform/mfc/CString.h"

namespace {

// GetNext returns the item at p and advances p, which turns null after the tail; an empty list
// gives an empty vector.
template <class L>
std::vector<CString> Items(const L& list) {
    std::vector<CString> out;
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(list.GetNext(p));
    return out;
}

// Inserting at the front undoes the reversed walk, so the result compares directly with Items().
template <class L>
std::vector<CString> ItemsBackwards(const L& list) {
    std::vector<CString> out;
    for (POSITION p = list.GetTailPosition(); p;)
        out.insert(out.begin(), list.GetPrev(p));
    return out;
}

using V = std::vector<CString>;

TEST(CListTest, OrderCountAndDuplicates) {
    CList<CString> list;
    list.AddTail("b");
    list.AddTail("c");
    list.AddHead("a");
    list.AddTail("b");
    EXPECT_EQ(list.GetCount(), 4);
    EXPECT_EQ(Items(list), (V{"a", "b", "c", "b"}));
    EXPECT_EQ(ItemsBackwards(list), Items(list));
    EXPECT_EQ(list.GetHead(), "a");
    EXPECT_EQ(list.GetTail(), "b");
}

TEST(CListTest, InsertRemoveKeepOtherPositionsValid) {
    CList<CString> list;
    POSITION a = list.AddTail("a");
    POSITION c = list.AddTail("c");
    list.InsertBefore(c, "b");
    list.InsertAfter(c, "d");
    // A null position stands for an end of the list: before it means the head, after it the tail.
    list.InsertBefore(nullptr, "0");
    list.InsertAfter(nullptr, "e");
    EXPECT_EQ(Items(list), (V{"0", "a", "b", "c", "d", "e"}));

    // Index 2 is "b"; with "a" gone too, c has lost both neighbours in front and must still be
    // usable.
    list.RemoveAt(list.FindIndex(2));
    list.RemoveAt(a);
    EXPECT_EQ(list.GetAt(c), "c");
    EXPECT_EQ(Items(list), (V{"0", "c", "d", "e"}));
    EXPECT_EQ(ItemsBackwards(list), Items(list));
    EXPECT_EQ(list.RemoveHead(), "0");
    EXPECT_EQ(list.RemoveTail(), "e");
    EXPECT_EQ(Items(list), (V{"c", "d"}));
    list.RemoveAll();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetHeadPosition(), nullptr);
    EXPECT_EQ(list.GetTailPosition(), nullptr);
}

TEST(CListTest, FindIndexAndFind) {
    CList<CString> list;
    for (const char* s : {"x", "y", "x"})
        list.AddTail(s);
    EXPECT_EQ(list.GetAt(list.FindIndex(1)), "y");
    EXPECT_EQ(list.FindIndex(3), nullptr);
    EXPECT_EQ(list.FindIndex(-1), nullptr);
    POSITION first = list.Find("x");
    EXPECT_EQ(first, list.FindIndex(0));
    // The search starts after the given position, so it skips index 0.
    EXPECT_EQ(list.Find("x", first), list.FindIndex(2));
    EXPECT_EQ(list.Find("z"), nullptr);
    list.SetAt(first, "w");
    EXPECT_EQ(Items(list), (V{"w", "y", "x"}));
}

TEST(CListTest, AppendingItselfCopiesOnce) {
    CList<CString> list;
    list.AddTail("a");
    list.AddTail("b");
    // The copy must stop at the old tail, or it would chase its own additions.
    list.AddTail(&list);
    EXPECT_EQ(Items(list), (V{"a", "b", "a", "b"}));
}

TEST(CListTest, EmptyListAccessThrows) {
    CList<CString> list;
    EXPECT_THROW(list.GetHead(), std::invalid_argument);
    EXPECT_THROW(list.RemoveTail(), std::invalid_argument);
}

TEST(CArrayTest, AddInsertRemove) {
    CArray<int, int> a;
    for (int i : {1, 2, 3})
        a.Add(i);
    a.InsertAt(1, 9, 2);
    EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<int>{1, 9, 9, 2, 3}));
    a.RemoveAt(0, 2);
    EXPECT_EQ(std::vector<int>(a.GetData(), a.GetData() + a.GetSize()), (std::vector<int>{9, 2, 3}));
    // Size 3 grows to 6; the skipped elements 3 and 4 become zero.
    a.SetAtGrow(5, 7);
    EXPECT_EQ(a.GetSize(), 6);
    EXPECT_EQ(a[4], 0);
    EXPECT_EQ(a.GetUpperBound(), 5);

    CArray<int, int> b;
    b.Add(4);
    b.InsertAt(0, &a);
    EXPECT_EQ(b.GetSize(), 7);
    EXPECT_EQ(b[6], 4);
    b.Append(b);
    EXPECT_EQ(b.GetSize(), 14);
    b.Copy(a);
    EXPECT_EQ(b.GetSize(), a.GetSize());
}

TEST(CArrayTest, OutOfRangeThrows) {
    CArray<CString> a;
    a.Add("x");
    EXPECT_THROW(a.GetAt(1), std::out_of_range);
    EXPECT_THROW(a.GetAt(-1), std::out_of_range);
    // Index 0 exists, but a count of 2 runs past the only element.
    EXPECT_THROW(a.RemoveAt(0, 2), std::out_of_range);
    EXPECT_THROW(a.InsertAt(-1, "y"), std::out_of_range);
}

}  // namespace
