// Rows, lists and the two iterators; values spread between compound rows
// and their children; the spin step of the control.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "propertygrid/Feels.h"
#include "propertygrid/PropertiesCtrl.h"
#include "propertygrid/PropertyItem.h"
#include "propertygrid/PropertyValue.h"

namespace {

// The row comes from new and is not deleted here; the list it is inserted in releases it, so a
// result that is never inserted would leak.
GWCPropertyItem* Named(const char* name, int id = 0) {
    auto* item = new GWCPropertyItem(id);
    item->SetName(name);
    return item;
}

// Takes the start by value, so the caller's iterator stays where it is. The end is passed in and
// compared with, which also checks that a walk stepped to its end equals GetEnd().
std::string Names(GWCDeepIterator it, const GWCDeepIterator& end) {
    std::string out;
    for (; it != end; ++it)
        out += it.GetItem()->GetName().str();
    return out;
}

// Unlike Names this asks IsEnd() and steps over rows that are hidden or lie in collapsed parents,
// so both walks can be compared on one tree.
std::string VisibleNames(GWCPropertyItemList& list) {
    std::string out;
    for (GWCVisibleDeepIterator it = list.Begin(); !it.IsEnd(); ++it)
        out += it.GetItem()->GetName().str();
    return out;
}

// A(B(C), D)
struct Tree {
    // Each row is appended through the node of its parent's iterator, so a parent must be inserted
    // before its children. The ids 1 to 4 follow the order of a deep walk.
    Tree() {
        a = list.Insert(nullptr, Named("A", 1));
        b = a.GetNode()->AppendChild(Named("B", 2));
        c = b.GetNode()->AppendChild(Named("C", 3));
        d = a.GetNode()->AppendChild(Named("D", 4));
    }
    // Declared before the iterators into it, so it is destroyed after them.
    GWCPropertyItemList list;
    GWCDeepIterator a, b, c, d;
};

TEST(Iterators, DeepAndVisibleWalks) {
    Tree t;
    EXPECT_EQ(Names(t.list.GetDeepBegin(), t.list.GetEnd()), "ABCD");
    GWCDeepIterator it = t.d;
    ++it;
    EXPECT_TRUE(it == t.list.GetEnd());
    ++it;  // stays at the end
    EXPECT_TRUE(it == t.list.GetEnd());

    EXPECT_EQ(VisibleNames(t.list), "ABCD");
    // Collapsing B takes away its child C but leaves B itself in the walk.
    t.b.GetItem()->SetExpanded(false);
    EXPECT_EQ(VisibleNames(t.list), "ABD");
    // B is expanded again first, so that C can now be missing only because its parent is hidden.
    t.b.GetItem()->SetExpanded(true);
    t.b.GetItem()->SetVisible(false);
    EXPECT_EQ(VisibleNames(t.list), "AD");

    // Depth counts from 0 at the top level: A is 0, B is 1 and C is 2.
    EXPECT_EQ(t.c.GetDepth(), 2);
    EXPECT_TRUE(t.c.GetParent() == t.b);
    EXPECT_FALSE(t.a.HasParent());
    // A row without a parent answers with the end iterator, which can be compared like any other;
    // a failed FindItem below does the same.
    EXPECT_TRUE(t.a.GetParent() == t.list.GetEnd());
    EXPECT_EQ(t.list.FindItem(4).GetItem()->GetName(), "D");
    EXPECT_TRUE(t.list.FindItem(99) == t.list.GetEnd());
}

TEST(Iterators, BoundedWalkStopsAtItsList) {
    Tree t;
    t.b.GetNode()->AppendChild(Named("E"));
    // With true the walk is confined to B's child list: it ends after C and E and does not climb
    // back to D, the next row of the whole tree.
    GWCDeepIterator it = t.b.GetChildren()->GetDeepBegin(true);
    std::string out;
    for (; !it.IsEnd(); ++it)
        out += it.GetItem()->GetName().str();
    EXPECT_EQ(out, "CE");
    // At its end the iterator still knows the list it was walking.
    EXPECT_TRUE(it.GetList() == t.b.GetChildren());
    GWCDeepIterator skip = t.a;
    // Skipping A's children passes over the whole tree, and as A has no sibling the step lands on
    // the end.
    skip.NextSkipChildren();
    EXPECT_TRUE(skip == t.list.GetEnd());
}

TEST(Iterators, BackwardsThroughVisibleRows) {
    Tree t;
    GWCVisibleDeepIterator it(t.d);
    std::string out;
    // Three steps back from D give C, B and A; the fourth leaves the first row and yields an end
    // iterator, written as "|".
    for (int i = 0; i < 4; ++i) {
        --it;
        out += it.IsEnd() ? "|" : it.GetItem()->GetName().str();
    }
    EXPECT_EQ(out, "CBA|");
    // The visible end can be stepped back from, which gives the last visible row, here D.
    GWCVisibleDeepIterator last = t.list.GetVisibleEnd();
    --last;
    EXPECT_EQ(last.GetItem()->GetName(), "D");
    // Hidden and collapsed subtrees are stepped over.
    t.b.GetItem()->SetExpanded(false);
    EXPECT_EQ(GWCVisibleDeepIterator(t.d).Backward(1).GetItem()->GetName(), "B");
    // With D hidden and B still collapsed, B is the last row a user would see.
    t.d.GetItem()->SetVisible(false);
    last = t.list.GetVisibleEnd();
    --last;
    EXPECT_EQ(last.GetItem()->GetName(), "B");
    EXPECT_EQ(GWCVisibleDeepIterator(t.a).Forward(1).GetItem()->GetName(), "B");
    EXPECT_TRUE(GWCVisibleDeepIterator(t.a).Forward(0) == t.a);
}

TEST(Iterators, SortByNameIsCaseSensitiveAndStable) {
    GWCPropertyItemList list;
    list.Insert(nullptr, Named("b", 1));
    list.Insert(nullptr, Named("B", 2));
    list.Insert(nullptr, Named("a", 3));
    list.Insert(nullptr, Named("a", 4));
    // Capitals sort before small letters, so "B" comes before "a". The two rows named "a" keep
    // their order of insertion, 3 before 4.
    list.SortByName();
    std::string out;
    for (GWCDeepIterator it = list.GetDeepBegin(); !it.IsEnd(); ++it)
        out += it.GetItem()->GetName().str() + std::to_string(it.GetItem()->GetId());
    EXPECT_EQ(out, "B2a3a4b1");
    // The visible end must follow the new order: the last row is now "b" with id 1, which was
    // inserted first.
    GWCVisibleDeepIterator last = list.GetVisibleEnd();
    --last;
    EXPECT_EQ(last.GetItem()->GetId(), 1);
}

TEST(Items, SharedRowsLiveUntilTheLastListLetsGo) {
    // One row goes into two lists. The inner scope destroys the first list while the second still
    // holds the row, so the row may be deleted only when the second goes.
    auto* shared = Named("S");
    {
        GWCPropertyItemList second;
        {
            GWCPropertyItemList first;
            first.Insert(nullptr, shared);
            second.Insert(nullptr, shared);
        }
        EXPECT_EQ(second.GetDeepBegin().GetItem()->GetName(), "S");
    }
    SUCCEED();  // the sanitizer pass reports a double delete or a leak here
}

TEST(Items, SetEnabledKeepsFlagButWritesTheCheckVariable) {
    GWCPropertyItemList list;
    GWCDeepIterator row = list.Insert(nullptr, Named("R"));
    GWCPropertyItem* item = row.GetItem();
    bool check = false;
    item->SetCheckBox(&check);
    // Starts from a cleared flag, so the next call shows whether the flag or the variable takes
    // the new state.
    item->SetEnabled(row, false, false, false);
    EXPECT_FALSE(item->IsEnabledFlag());
    // The new state goes to the bound variable and the flag stays false, yet IsEnabled() is true
    // because it follows the variable.
    item->SetEnabled(row, true, true, true);
    EXPECT_FALSE(item->IsEnabledFlag());
    EXPECT_TRUE(check);
    EXPECT_TRUE(item->IsEnabled());  // a check box decides
    check = false;
    // True is asked for, but the flag ends up false because the variable was set to false just
    // before.
    item->SetEnabled(row, true, false, false);
    EXPECT_FALSE(item->IsEnabledFlag());  // takes the check variable's value
}

// A control with a compound row "Size" whose children the value spreads into.
class CompoundTest : public ::testing::Test {
protected:
    // Builds category 1, parent 10 and children from 11 up with the texts "old0", "old1" and so
    // on. SetText alone does not spread a value; the tests call PropagateValue for that.
    GWCDeepIterator AddCompound(int children) {
        GWCDeepIterator category = ctrl.AddCategory(1, "General");
        GWCDeepIterator parent = ctrl.AddProperty(&category, 10, "Size", GWCType_CString, nullptr, "");
        for (int i = 0; i < children; ++i) {
            GWCDeepIterator child =
                ctrl.AddProperty(&parent, 11 + i, ("P" + std::to_string(i)).c_str(), GWCType_CString, nullptr, "");
            child.GetItem()->GetValue()->SetText(("old" + std::to_string(i)).c_str());
        }
        return parent;
    }
    // Walks siblings without checking for the end, so i must be below the number of children.
    static std::string Child(const GWCDeepIterator& parent, int i) {
        GWCDeepIterator it = parent.GetChildren()->GetDeepBegin();
        for (int k = 0; k < i; ++k)
            it.NextSibling();
        return it.GetItem()->GetValue()->GetText().str();
    }
    GWCPropertiesCtrl ctrl;
};

TEST_F(CompoundTest, ThreePartsIntoTwoChildrenAndIntoFour) {
    GWCDeepIterator two = AddCompound(2);
    // Split at the semicolons, without the blanks after them. The parent is then rebuilt from its
    // two children, which is why its own text shrinks to "1; 2".
    two.GetItem()->GetValue()->SetText("1; 2; 3");
    ctrl.GetListWnd()->PropagateValue(two);
    EXPECT_EQ(Child(two, 0), "1");
    EXPECT_EQ(Child(two, 1), "2");  // the third part is dropped
    EXPECT_EQ(two.GetItem()->GetValue()->GetText(), "1; 2");

    // AddCompound uses the same ids again, so the first tree is removed; the iterator two must not
    // be used after this.
    ctrl.DeleteAllItems();
    GWCDeepIterator four = AddCompound(4);
    // Uneven blanks are evened out to "; " when the parent is recomposed. The fourth child gets no
    // part, keeps "old3" and still appears in the parent's text.
    four.GetItem()->GetValue()->SetText("a;b;  c");
    ctrl.GetListWnd()->PropagateValue(four);
    EXPECT_EQ(Child(four, 0), "a");
    EXPECT_EQ(Child(four, 1), "b");
    EXPECT_EQ(Child(four, 2), "c");
    EXPECT_EQ(Child(four, 3), "old3");
    EXPECT_EQ(four.GetItem()->GetValue()->GetText(), "a; b; c; old3");
}

TEST_F(CompoundTest, ChildChangeRecomposesTheParent) {
    GWCDeepIterator parent = AddCompound(3);
    GWCDeepIterator second = parent.GetChildren()->GetDeepBegin();
    second.NextSibling();
    second.GetItem()->GetValue()->SetText("X");
    // Given a child, the same call works upwards: the parent's text is joined anew from all three
    // children.
    ctrl.GetListWnd()->PropagateValue(second);
    EXPECT_EQ(parent.GetItem()->GetValue()->GetText(), "old0; X; old2");
}

TEST_F(CompoundTest, SpinStepsOfTheControl) {
    GWCDeepIterator category = ctrl.AddCategory(1, "General");
    int number = 41;
    bool flag = false;
    // The rows are bound to local variables, so a spin step can be read straight from number and
    // flag.
    GWCDeepIterator n = ctrl.AddProperty(&category, 2, "N", GWCType_Int, &number, "");
    GWCDeepIterator b = ctrl.AddProperty(&category, 3, "B", GWCType_Bool, &flag, "");
    GWCDeepIterator o = ctrl.AddProperty(&category, 4, "O", GWCType_CString, nullptr, "");
    for (const char* option : {"A", "B", "C"})
        o.GetItem()->GetValue()->AddOption(option);
    ctrl.OnPropertyUpDown(n, 1);
    EXPECT_EQ(number, 42);
    flag = true;
    // A step flips a boolean: up turns true into false here, and down turns false into true below.
    ctrl.OnPropertyUpDown(b, 1);
    EXPECT_FALSE(flag);
    ctrl.OnPropertyUpDown(b, -1);
    EXPECT_TRUE(flag);
    GWCPropertyValue* v = o.GetItem()->GetValue();
    // "C" is the last option, so a step up changes nothing instead of wrapping round to "A".
    v->SetText("C");
    ctrl.OnPropertyUpDown(o, 1);
    EXPECT_EQ(v->GetText(), "C");
    v->SetText("B");
    // A step of -5 from index 1 would go below the list and is held at index 0.
    ctrl.OnPropertyUpDown(o, -5);
    EXPECT_EQ(v->GetText(), "A");
}

TEST(Feels, NineteenByNameCaseSensitive) {
    GWCPropertiesCtrl ctrl;
    const char* names[] = {"list",       "editlist", "customlist", "edit",     "editspin",      "editpwd",
                           "button",     "editbutton", "popup",    "editpopup", "fontbutton",   "datetime",
                           "hotkey",     "checkbox", "multicheckbox", "radiobutton", "slider", "slideredit",
                           "multilineedit"};
    // The ids run from 1 in the order of the array above, so that order is part of the check.
    UINT id = 1;
    for (const char* name : names) {
        GWCPropertyFeel* feel = ctrl.GetFeel(name);
        ASSERT_NE(feel, nullptr) << name;
        EXPECT_EQ(feel->GetId(), id++) << name;
    }
    EXPECT_EQ(ctrl.GetFeel("Edit"), nullptr);
    // Each control has feel objects of its own; the same name in two controls gives two pointers.
    GWCPropertiesCtrl other;
    EXPECT_NE(other.GetFeel("edit"), ctrl.GetFeel("edit"));
}

}  // namespace
