/*
 * Checks the sorted dictionaries SimpleDictInt and SimpleDictStr through their public calls.
 * Values go in with SetAt or Emplace and are read back by key with Lookup, or by index with
 * GetKeyAt and GetValueAt, so order, count and content are compared together. The later tests hold
 * on to returned pointers while other keys come and go, to show that a value keeps its address and
 * that a copy owns its values.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "document/SimpleDict.h"

namespace {

// Walks the indexes from 0 until GetKeyAt answers false, so the result shows the dictionary's own
// order. K appears in no parameter and can't be deduced, which is why callers name both types.
template <class D, class K>
std::vector<K> Keys(const D& dict) {
    std::vector<K> keys;
    K key;
    for (int i = 0; dict.GetKeyAt(i, key); ++i)
        keys.push_back(key);
    return keys;
}

TEST(ProjectSimpleDictTest, IntKeysStaySortedAsSignedNumbers) {
    SimpleDictInt<std::string> dict;
    for (int key : {5, -1, 12, 0, -7, 3})
        dict.SetAt(key, "v" + std::to_string(key));
    EXPECT_EQ((Keys<SimpleDictInt<std::string>, int>(dict)), (std::vector<int>{-7, -1, 0, 3, 5, 12}));
    EXPECT_EQ(dict.GetCount(), 6);
    EXPECT_EQ(dict.GetLastIndex(), 5);

    // Lookup answers the index of a found key, or where a missing one would go.
    struct Case {
        int key;
        bool found;
        int index;
    };
    // Key 1 is missing and belongs between 0 at index 2 and 3 at index 3, so it answers 3. Key 13
    // lies past the last key and answers the count, 6.
    for (Case c : {Case{-7, true, 0}, Case{12, true, 5}, Case{3, true, 3}, Case{-9, false, 0},
                   Case{1, false, 3}, Case{13, false, 6}}) {
        // No lookup answers -99, so the check below also proves that a miss still writes the
        // index.
        int index = -99;
        std::string* value = dict.Lookup(c.key, index);
        EXPECT_EQ(value != nullptr, c.found) << c.key;
        EXPECT_EQ(index, c.index) << c.key;
        if (value) {
            EXPECT_EQ(*value, "v" + std::to_string(c.key));
        }
    }
}

TEST(ProjectSimpleDictTest, SetAtReplacesAndRemoveKeyCloses) {
    SimpleDictInt<int> dict;
    dict.SetAt(2, 20);
    dict.SetAt(1, 10);
    int* replaced = dict.SetAt(2, 21);
    EXPECT_EQ(*replaced, 21);
    EXPECT_EQ(dict.GetCount(), 2);

    EXPECT_TRUE(dict.RemoveKey(1));
    EXPECT_FALSE(dict.RemoveKey(1));
    EXPECT_EQ((Keys<SimpleDictInt<int>, int>(dict)), (std::vector<int>{2}));
    EXPECT_EQ(dict.GetValueAt(0), 21);

    // Starting from 99 shows that a failed GetKeyAt sets the key to 0 instead of leaving it alone.
    int key = 99;
    EXPECT_FALSE(dict.GetKeyAt(1, key));
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(dict.GetKeyAt(-1, key));
    EXPECT_THROW(dict.GetValueAt(1), std::invalid_argument);
    EXPECT_THROW(dict.GetValueAt(-1), std::invalid_argument);

    dict.RemoveAll();
    EXPECT_EQ(dict.GetCount(), 0);
    EXPECT_EQ(dict.GetLastIndex(), -1);
}

TEST(ProjectSimpleDictTest, EmplaceMakesTheValueInPlaceOrReplacesIt) {
    SimpleDictInt<std::string> ints;
    ints.SetAt(5, "five");
    // Arguments after the key go to the value's constructor: std::string(2, 'x') is "xx".
    std::string* made = ints.Emplace(3, 2, 'x');
    EXPECT_EQ(*made, "xx");
    // With no further arguments an existing value is replaced by a default one, so "five" becomes
    // empty.
    std::string* replaced = ints.Emplace(5);
    EXPECT_EQ(*replaced, "");
    EXPECT_EQ((Keys<SimpleDictInt<std::string>, int>(ints)), (std::vector<int>{3, 5}));
    int index = 0;
    EXPECT_EQ(ints.Lookup(3, index), made);

    SimpleDictStr<CString> names;
    names.Emplace("B", "b");
    names.Emplace("a");
    EXPECT_EQ(names.Emplace("b", "c")->str(), "c");
    CString key;
    ASSERT_TRUE(names.GetKeyAt(1, key));
    EXPECT_EQ(key.str(), "B");  // the first spelling stays
    EXPECT_EQ(names.GetCount(), 2);
}

// Element ids come in runs with gaps (the root's -1, removed elements): every
// key, present or not, answers as a sorted search would.
TEST(ProjectSimpleDictTest, RunsOfKeysWithGapsAnswerAsASortedSearch) {
    SimpleDictInt<int> dict;
    std::vector<int> keys;
    for (int key = -1; key <= 40; ++key) {
        if (key == 0 || key == 7 || (key >= 20 && key < 25) || key == 40)
            continue;
        dict.SetAt(key, key * 10);
        keys.push_back(key);
    }
    // Takes a key out of the middle of the run 25 to 39, so a gap made by removal is probed as
    // well as gaps that were never filled.
    EXPECT_TRUE(dict.RemoveKey(33));
    keys.erase(std::find(keys.begin(), keys.end(), 33));
    for (int key = -3; key <= 43; ++key) {
        // Seven keys (-1 and 1 to 6) come before 7, so the missing 7 and the present 8 both answer
        // index 7.
        auto place = std::lower_bound(keys.begin(), keys.end(), key);
        bool present = place != keys.end() && *place == key;
        int index = -99;
        int* value = dict.Lookup(key, index);
        EXPECT_EQ(value != nullptr, present) << key;
        EXPECT_EQ(index, place - keys.begin()) << key;
        if (value) {
            EXPECT_EQ(*value, key * 10);
        }
    }
}

TEST(ProjectSimpleDictTest, StringKeysIgnoreCaseAndKeepFirstLetters) {
    SimpleDictStr<CString> dict;
    dict.SetAt("url", "a");
    dict.SetAt("Frame", "b");
    dict.SetAt("URL", "c");
    dict.SetAt("AB", "d");
    dict.SetAt("A_", "e");
    // Five calls leave four keys, because "URL" replaces the value under "url".
    EXPECT_EQ(dict.GetCount(), 4);
    // '_' sorts before 'b' once letters are folded to lower case.
    EXPECT_EQ((Keys<SimpleDictStr<CString>, CString>(dict)),
              (std::vector<CString>{"A_", "AB", "Frame", "url"}));
    int index = 0;
    ASSERT_NE(dict.Lookup("Url", index), nullptr);
    EXPECT_EQ(*dict.Lookup("Url", index), "c");

    CString key = "x";
    EXPECT_FALSE(dict.GetKeyAt(4, key));
    EXPECT_TRUE(key.IsEmpty());
}

TEST(ProjectSimpleDictTest, ValuesKeepTheirAddressAndCopiesAreDeep) {
    SimpleDictInt<std::string> dict;
    std::string* middle = dict.SetAt(50, "fifty");
    for (int key = 0; key < 100; key += 3)
        dict.SetAt(key, "x");
    // Keys 0 to 48 went in before 50 and moved its index from 0 to 17, yet the pointer still
    // reaches its value.
    EXPECT_EQ(*middle, "fifty");

    SimpleDictInt<std::string> copy(dict);
    *middle = "changed";
    int index = 0;
    EXPECT_EQ(*copy.Lookup(50, index), "fifty");
    copy = dict;
    EXPECT_EQ(*copy.Lookup(50, index), "changed");
    EXPECT_EQ(copy.GetCount(), dict.GetCount());
}

// Removed values leave slots that later values take; every value kept meanwhile
// stays where it was and keeps its text, across copies and moves as well.
TEST(ProjectSimpleDictTest, RemovedPlacesAreReusedWithoutDisturbingTheRest) {
    SimpleDictInt<std::string> dict;
    std::vector<std::string*> places;
    for (int key = 0; key < 3000; ++key)
        places.push_back(dict.SetAt(key, "value " + std::to_string(key)));
    for (int key = 0; key < 3000; key += 3)
        EXPECT_TRUE(dict.RemoveKey(key));
    for (int key = 3000; key < 4000; ++key)
        dict.SetAt(key, "new " + std::to_string(key));
    auto expected = [](int key) {
        return key >= 3000 ? "new " + std::to_string(key) : "value " + std::to_string(key);
    };
    // An ASSERT here leaves only this lambda, and the calling test goes on.
    auto check = [&](const SimpleDictInt<std::string>& d) {
        ASSERT_EQ(d.GetCount(), 3000);
        for (int key = 0; key < 4000; ++key) {
            int index = 0;
            const std::string* value = d.Lookup(key, index);
            ASSERT_EQ(value != nullptr, key >= 3000 || key % 3 != 0) << key;
            if (value)
                EXPECT_EQ(*value, expected(key)) << key;
        }
    };
    check(dict);
    // These keys were never removed, so their pointers must match those from the first insertion.
    for (int key = 1; key < 3000; key += 3) {
        int index = 0;
        EXPECT_EQ(dict.Lookup(key, index), places[key]) << key;
    }

    SimpleDictInt<std::string> copy(dict);
    check(copy);
    SimpleDictInt<std::string> moved;
    moved.SetAt(1, "dropped");
    moved = std::move(copy);
    check(moved);
    // A dictionary that was moved from is empty and can be filled again.
    EXPECT_EQ(copy.GetCount(), 0);
    copy.SetAt(7, "again");
    EXPECT_EQ(copy.GetValueAt(0), "again");
    moved.RemoveAll();
    EXPECT_EQ(*moved.SetAt(2, "after"), "after");
    // Clearing and refilling the moved copy must leave the source as it was.
    check(dict);
}

}  // namespace
