/*
 * Checks that copying or assigning a string list or pair list gives independent contents. Each
 * test changes the source after the copy and compares the copies with the old contents, flattened
 * into vectors by Items and Flat.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/StrList.h"

namespace {

std::vector<CString> Items(const StrList& list) {
    std::vector<CString> out;
    // GetNext moves p on itself and leaves it null after the last item, so the loop has no step of
    // its own.
    for (POSITION p = list.GetHeadPosition(); p;)
        out.push_back(list.GetNext(p));
    return out;
}

std::vector<CString> Flat(const StrPairList& list) {
    std::vector<CString> out;
    for (POSITION p = list.GetHeadPosition(); p;) {
        const StrPair& e = list.GetNext(p);
        out.push_back(e.first);
        out.push_back(e.second);
    }
    return out;
}

using V = std::vector<CString>;

TEST(StrListTest, CopiesAreIndependentAndSelfAssignmentKeepsTheList) {
    StrList source;
    for (const char* s : {"a", "b", "a"})
        source.AddTail(s);
    StrList copy(source);
    StrList target;
    target.AddTail("old");
    target = source;
    // Self-assignment through a reference: clearing the target before copying would lose the items
    // here.
    auto& alias = target;
    target = alias;

    source.AddTail("later");
    source.GetHead() = "changed";
    EXPECT_EQ(Items(copy), (V{"a", "b", "a"}));
    EXPECT_EQ(Items(target), (V{"a", "b", "a"}));
    EXPECT_EQ(target.GetCount(), 3);
}

TEST(StrListTest, PairListsCopyBothStrings) {
    StrPairList source;
    source.AddTail(StrPair("", "second only"));
    source.AddTail(StrPair("k", "v"));
    StrPairList copy(source);
    StrPairList target;
    target.AddTail(StrPair("x", "y"));
    target = source;
    auto& alias = target;
    target = alias;
    source.GetHead().second = "changed";
    EXPECT_EQ(Flat(copy), (V{"", "second only", "k", "v"}));
    EXPECT_EQ(Flat(target), (V{"", "second only", "k", "v"}));

    StrPair p("a", "b");
    StrPair q;
    q = p;
    p.first = "z";
    EXPECT_EQ(q.first, "a");
    EXPECT_EQ(q.second, "b");
}

}  // namespace
