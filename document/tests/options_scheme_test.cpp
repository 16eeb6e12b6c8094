// The option tree: key and entry texts, the value rules of each option kind,
// Find, visiting, rebuilding and the general exception.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/SchemeOptions.h"

namespace {

using Document::SchemeOption;
using Document::SchemeOptionBool;
using Document::SchemeOptionEnum;
using Document::SchemeOptionTuple;
using Document::SchemeNameOption;

// Key for options that have no field in the record; with this kind the entry text stays empty
// whatever the number.
const SchemeOption::Key kNone{0, SchemeOption::KindNone};

// The kind picks the prefix, "gs" for text and "gi" for integers. An unknown kind such as 5 gives
// an error marker but still produces an entry, while KindNone suppresses the entry even though
// KeyText returns the marker for it.
TEST(SchemeOptionTest, KeyAndEntryTexts) {
    struct Case {
        SchemeOption::Key key;
        const char* keyText;
        const char* entry;
    } cases[] = {
        {{2000, SchemeOption::KindText}, "gs2000", "gs2000=v"},
        {{1944, SchemeOption::KindInt}, "gi1944", "gi1944=v"},
        {{7, 5}, "!ERROR!7", "!ERROR!7=v"},
        {{0, SchemeOption::KindNone}, "!ERROR!0", ""},
    };
    for (const auto& c : cases) {
        SchemeOption option(SchemeOption::TypeText, "n", "", "v", c.key);
        EXPECT_EQ(SchemeOption::KeyText(c.key).str(), c.keyText);
        EXPECT_EQ(option.ToString().str(), c.entry) << c.keyText;
    }
}

// Any text other than "yes", in whatever case, means no and is not refused. Nothing is trimmed or
// converted, so "Yes " with its trailing blank and "1" are both false. The shown text is then
// normalised to "Yes" or "No", and the entry holds 1 or 0.
TEST(SchemeOptionTest, BoolReadsYesIgnoringCase) {
    SchemeOptionBool option("b", "", false, {1988, SchemeOption::KindInt});
    EXPECT_EQ(option.GetValue().str(), "No");
    struct Case {
        const char* text;
        bool value;
    } cases[] = {{"YES", true}, {"yes", true}, {"true", false}, {"1", false}, {"", false}, {"Yes ", false}};
    for (const auto& c : cases) {
        option.SetValue(c.text);
        EXPECT_EQ(option.GetBool(), c.value) << c.text;
        EXPECT_EQ(option.ToString().str(), std::string("gi1988=") + (c.value ? "1" : "0")) << c.text;
    }
    option.SetBool(true);
    EXPECT_EQ(option.GetValue().str(), "Yes");
}

// The entries go in as 101, 102, 100 and must come out as 100, 101, 102, so the order of the
// AddValue calls does not matter.
TEST(SchemeOptionTest, EnumListsByValueAndResolvesTextExactly) {
    SchemeOptionEnum option("e", "", 0, {2640, SchemeOption::KindInt});
    option.AddValue("Center", 101);
    option.AddValue("Right", 102);
    option.AddValue("Left", 100);
    std::vector<std::string> names;
    std::vector<int> values;
    for (const auto& entry : option.GetEntries()) {
        names.push_back(entry.name.str());
        values.push_back(entry.value);
        // An entry added without a code has -1 in its place, and HasCodes stays false while no
        // entry has a real one.
        EXPECT_EQ(entry.code, -1);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Left", "Center", "Right"}));
    EXPECT_EQ(values, (std::vector<int>{100, 101, 102}));
    EXPECT_FALSE(option.HasCodes());
    EXPECT_EQ(option.GetValue().str(), "");  // 0 is not in the map
    EXPECT_EQ(option.ToString().str(), "gi2640=0");

    struct Case {
        const char* text;
        int value;
        const char* shown;
    } cases[] = {{"Center", 101, "Center"}, {"center", 0, ""}, {"Right", 102, "Right"}, {"", 0, ""}};
    for (const auto& c : cases) {
        // Starting from 100 each time shows that unknown text sets the number to 0 rather than
        // leaving it alone. Matching is case-sensitive here, unlike the bool option: "center" ends
        // at 0, which has no entry and so shows as empty text.
        option.SetCurrentValue(100);
        option.SetValue(c.text);
        EXPECT_EQ(option.GetCurrentValue(), c.value) << c.text;
        EXPECT_EQ(option.GetValue().str(), c.shown) << c.text;
    }
    // Replacing an entry keeps one entry per value.
    option.AddValue(7, "Middle", 101);
    // The value identifies an entry: adding 101 again replaces "Center" by "Middle" in the same
    // place, and the count stays at 3.
    EXPECT_EQ(option.GetEntries().size(), 3u);
    EXPECT_EQ(option.GetEntries()[1].name.str(), "Middle");
    EXPECT_EQ(option.GetEntries()[1].code, 7);
    // One entry with a code is enough, although the other two were added without.
    EXPECT_TRUE(option.HasCodes());
}

// A name may stand for several numbers. Setting "Blue" picks 4 although 13 was added first.
// Setting 13 directly is kept and shows as "Blue", so passing the shown text back through SetValue
// would turn 13 into 4. Code that must keep the exact number has to use SetCurrentValue.
TEST(SchemeOptionTest, EnumWithSharedDisplayNameTakesLowestValue) {
    SchemeOptionEnum option("e", "", 0, {2800, SchemeOption::KindInt});
    option.AddValue(13, "Blue", 13);
    option.AddValue(4, "Blue", 4);
    option.AddValue(5, "Red", 5);
    option.SetValue("Blue");
    EXPECT_EQ(option.GetCurrentValue(), 4);
    option.SetCurrentValue(13);
    EXPECT_EQ(option.GetValue().str(), "Blue");
    EXPECT_EQ(option.ToString().str(), "gi2800=13");
}

// Builds a tuple with two integer children whose starting texts are a and b. It is shared-owned so
// that a test can also add it to a parent.
std::shared_ptr<SchemeOptionTuple> MakeTuple(const char* a, const char* b) {
    auto tuple = std::make_shared<SchemeOptionTuple>("t", "d");
    tuple->AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeInteger, "X", "", a,
                                                   SchemeOption::Key{2764, SchemeOption::KindInt}));
    tuple->AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeInteger, "Y", "", b,
                                                   SchemeOption::Key{2768, SchemeOption::KindInt}));
    return tuple;
}

// Both "," and ";" separate, empty parts are skipped, and the rest go to the children in order.
// Surplus parts are dropped, so "1,2,3" gives "1; 2". Children without a part keep their value:
// ";;9" puts 9 in the first and leaves 7 in the second. Parts are not trimmed, so "0; 5" stores "
// 5" and joins to "0;  5" with two blanks.
TEST(SchemeOptionTest, TupleJoinsAndSplitsChildValues) {
    struct Case {
        const char* text;
        const char* joined;
    } cases[] = {
        {"1,2,3", "1; 2"}, {";;9", "9; 7"}, {"", "3; 7"}, {"0; 5", "0;  5"}, {",,;", "3; 7"}, {"a;b", "a; b"},
    };
    for (const auto& c : cases) {
        // A new tuple for each case, because children that receive no part would otherwise still
        // hold the previous case's values.
        auto tuple = MakeTuple("3", "7");
        EXPECT_EQ(tuple->GetValue().str(), "3; 7");
        tuple->SetValue(c.text);
        EXPECT_EQ(tuple->GetValue().str(), c.joined) << c.text;
        // The tuple has no entry even when its children have values.
        EXPECT_EQ(tuple->ToString().str(), "");
    }
    // With no children there is nothing to join, and no separator appears either.
    EXPECT_EQ(SchemeOptionTuple("t", "").GetValue().str(), "");
}

// The accepted samples cover letters, digits, blanks, "_", "!" and "-", and a name of blanks alone
// passes. The empty name, dots, slashes, parentheses, tabs and bytes beyond ASCII are refused.
TEST(SchemeOptionTest, SkinNameIsValidatedAndKeptOnRefusal) {
    SchemeNameOption option("Skin name", "", "Untitled", {2000, SchemeOption::KindText});
    for (const char* good : {"My skin_2!", "a-b", "A", "  "}) {
        option.SetValue(good);
        EXPECT_EQ(option.GetValue().str(), good);
    }
    option.SetValue("kept");
    for (const char* bad : {"", "ski.n", "caf\xE9", "a/b", "..", "tab\t", "x(y)"}) {
        try {
            option.SetValue(bad);
            // Reached when no exception came; it marks the test as failed but lets the remaining
            // names be tried.
            ADD_FAILURE() << "accepted " << bad;
        } catch (const SchemeOption::InvalidValueException& e) {
            EXPECT_STREQ(e.what(), "Invalid scheme name.");
        }
        // The check comes before the assignment, so a refused name leaves the previous one in
        // place and the caller has nothing to restore.
        EXPECT_EQ(option.GetValue().str(), "kept");
    }
    // A name with an embedded NUL is refused too.
    EXPECT_THROW(option.SetValue(CString("a\0b", 3)), SchemeOption::InvalidValueException);
    // Loading goes past the check.
    option.StoreValue("v1.2");
    // StoreValue accepted the dot that SetValue refuses, and the entry is written from the stored
    // name as it stands.
    EXPECT_EQ(option.ToString().str(), "gs2000=v1.2");
}

// Records which visit each option reaches, in order.
class Recorder : public Document::SchemeOptionVisitor {
public:
    std::vector<std::string> seen;
    // Accept on a group does not descend by itself. A visitor that wants the children has to ask
    // for them, here and in VisitTuple; leaving this out would skip the whole subtree.
    void VisitGroup(SchemeOption& o) override { Note("group", o); o.AcceptChildren(*this); }
    void VisitText(SchemeOption& o) override { Note("text", o); }
    void VisitBool(SchemeOptionBool& o) override { Note("bool", o); }
    void VisitInteger(SchemeOption& o) override { Note("integer", o); }
    void VisitColor(SchemeOption& o) override { Note("color", o); }
    void VisitEnum(SchemeOptionEnum& o) override { Note("enum", o); }
    void VisitTuple(SchemeOptionTuple& o) override { Note("tuple", o); o.AcceptChildren(*this); }

private:
    void Note(const char* kind, SchemeOption& o) { seen.push_back(std::string(kind) + ":" + o.GetName().str()); }
};

TEST(SchemeOptionTest, AcceptCallsTheVisitOfTheTypeAndChildrenOnlyOnRequest) {
    SchemeOption root(SchemeOption::TypeGroup, "r", "", "", kNone);
    // One key for all of them is enough here, as the visit is chosen by the option's type and not
    // by its key.
    const SchemeOption::Key k{1, SchemeOption::KindInt};
    root.AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeText, "t", "", "", k));
    root.AddChild(std::make_shared<SchemeOptionBool>("b", "", true, k));
    root.AddChild(MakeTuple("1", "2"));
    root.AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeColor, "c", "", "", k));
    root.AddChild(std::make_shared<SchemeOptionEnum>("e", "", 0, k));

    Recorder recorder;
    // Begins with the children, so "group:r" is missing from the list. The tuple notes itself
    // before it descends, which puts X and Y between "tuple:t" and "color:c".
    root.AcceptChildren(recorder);
    EXPECT_EQ(recorder.seen, (std::vector<std::string>{"text:t", "bool:b", "tuple:t", "integer:X", "integer:Y",
                                                       "color:c", "enum:e"}));
    for (const auto& child : root.GetChildren())
        EXPECT_EQ(child->GetParent(), &root);

    // The base class serves the types 0, 1, 3 and 4 only.
    for (int type : {int(SchemeOption::TypeBool), int(SchemeOption::TypeEnum), int(SchemeOption::TypeTuple), 9}) {
        // Creating a base object with such a type succeeds; the refusal comes in Accept. The
        // visits for bool, enum and tuple take the derived classes, which a plain SchemeOption is
        // not, and 9 has no visit at all.
        SchemeOption odd(type, "o", "", "", kNone);
        try {
            odd.Accept(recorder);
            ADD_FAILURE() << type;
        } catch (const ::Exception& e) {
            EXPECT_STREQ(e.what(), "Unsupported SchemeOption type.");
        }
    }
}

TEST(SchemeOptionTest, CopiesShareChildren) {
    SchemeOption a(SchemeOption::TypeGroup, "a", "", "", kNone);
    a.AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeText, "t", "", "old", kNone));
    SchemeOption b(SchemeOption::TypeGroup, "b", "", "", kNone);
    // Assignment copies the name and the list of shared pointers, not the children behind them.
    // Both groups then hold the same child, so an edit through b shows in a. Copying a group is
    // therefore no way to get an independent snapshot.
    b = a;
    b.GetChildren()[0]->SetValue("new");
    EXPECT_EQ(a.GetChildren()[0]->GetValue().str(), "new");
    EXPECT_EQ(b.GetName().str(), "a");
}

TEST(SchemeOptionsTest, FindFollowsNamesExactly) {
    Document::SchemeOptions options;
    // Before the first Build the root already exists but is empty, and the name option is null, so
    // callers must build before using it.
    EXPECT_EQ(options.GetRoot().GetChildren().size(), 0u);
    EXPECT_EQ(options.GetNameOption(), nullptr);
    options.Build();
    SchemeOption& root = options.GetRoot();
    // The shortcut getters return the very objects in the tree, so an edit through one is seen
    // through the other.
    EXPECT_EQ(root.Find({"Top-level menu", "Menu orientation"}), options.GetOrientationOption());
    EXPECT_EQ(root.Find({"Output", "Skin name"}), options.GetNameOption());
    // An empty path finds nothing, not the root. Names are compared with case, and a path that
    // goes on past a leaf fails as a whole instead of returning the leaf. A path may end at a
    // group.
    struct Case {
        std::vector<CString> path;
        const char* name;  // null: not found
    } cases[] = {
        {{}, nullptr},
        {{"top-level menu", "Menu orientation"}, nullptr},
        {{"Top-level menu", "Menu orientation", "x"}, nullptr},
        {{"Top-level menu", "Nothing"}, nullptr},
        {{"Pop-up menus"}, "Pop-up menus"},
        {{"Pop-up menus", "Positioning", "Distance to parent pop-up", "Y"}, "Y"},
    };
    for (const auto& c : cases) {
        SchemeOption* found = root.Find(c.path);
        if (!c.name) {
            EXPECT_EQ(found, nullptr) << c.path.size();
        } else {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_EQ(found->GetName().str(), c.name);
        }
    }
    // The two "Y" under the two tuples are distinct options.
    EXPECT_NE(root.Find({"Pop-up menus", "Positioning", "Distance to parent pop-up", "Y"}),
              root.Find({"Pop-up menus", "Positioning", "Distance to menu bar", "Y"}));
}

TEST(SchemeOptionsTest, RebuildRestoresDefaultsInANewTree) {
    Document::SchemeOptions options;
    options.Build();
    // The shared pointer keeps the first group and its options alive after Build drops the old
    // tree.
    std::shared_ptr<SchemeOption> oldGroup = options.GetRoot().GetChildren()[0];
    SchemeNameOption* oldName = options.GetNameOption();
    options.GetNameOption()->SetValue("Changed");
    options.GetOrientationOption()->SetCurrentValue(1);
    SchemeOption* width = options.GetRoot().Find({"Pop-up menus", "Menu width"});
    width->SetValue("999");

    options.Build();
    // The old name option lives on in oldGroup, so its address can't be reused and differing
    // pointers really mean a new object. Without that owner, pointers taken before a Build must
    // not be used after it.
    EXPECT_NE(options.GetNameOption(), oldName);
    EXPECT_EQ(options.GetNameOption()->GetValue().str(), "Untitled");
    EXPECT_EQ(options.GetOrientationOption()->GetCurrentValue(), 0);
    EXPECT_EQ(options.GetRoot().Find({"Pop-up menus", "Menu width"})->GetValue().str(), "150");
    EXPECT_EQ(options.GetRoot().GetName().str(), "Scheme");
    EXPECT_EQ(options.GetRoot().GetChildren().size(), 7u);
    // A subtree held elsewhere outlives the rebuild.
    EXPECT_EQ(oldGroup->GetChildren()[0]->GetValue().str(), "Changed");
}

TEST(SchemeExceptionTest, FullTextChainsCausesAndCopiesFlatten) {
    ::Exception inner("inner");
    ::Exception outer("outer", inner);
    // what() gives the exception's own message alone; the causes appear in GetFullText, joined by
    // " because of:" and a line break.
    EXPECT_STREQ(outer.what(), "outer");
    EXPECT_EQ(outer.GetFullText(), "outer because of:\ninner");
    ASSERT_NE(outer.GetCause(), nullptr);

    ::Exception top("top", outer);
    // The text runs through the whole chain, outermost first.
    EXPECT_EQ(top.GetFullText(), "top because of:\nouter because of:\ninner");

    ::Exception copy(outer);
    // A copy takes the full text as its own message and has no cause. The text is the same, but
    // code that needs the cause object must have the original.
    EXPECT_STREQ(copy.what(), "outer because of:\ninner");
    EXPECT_EQ(copy.GetCause(), nullptr);
    try {
        // Throwing a named object that lives outside the try block copies it. A handler thus sees
        // the flattened form and can't reach the cause, though no text is lost.
        throw outer;
    } catch (const ::Exception& caught) {  // the copy the throw made
        EXPECT_EQ(caught.GetFullText(), "outer because of:\ninner");
        EXPECT_EQ(caught.GetCause(), nullptr);
    }
    // Without a cause nothing is appended, so the full text equals the message.
    EXPECT_EQ(::Exception("alone").GetFullText(), "alone");
}

}  // namespace
