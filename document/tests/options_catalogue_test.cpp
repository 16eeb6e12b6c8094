// The built catalogue: its shape, that every keyed option names a field of
// the matching kind in the menu settings record, and the defaults' entry texts.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "document/MenuSettings.h"
#include "document/SchemeOptions.h"

namespace {

using Document::SchemeOption;

// Starts below the given option, so the root is not part of the totals checked below.
void Walk(const SchemeOption& option, const std::function<void(const SchemeOption&)>& visit) {
    for (const auto& child : option.GetChildren()) {
        visit(*child);
        Walk(*child, visit);
    }
}

// Guards the link between catalogue and record. An option whose number is missing from the field
// table, or whose kind differs from its field's, fails here before export or import can go wrong.
// The totals must be updated when options are added or removed.
TEST(OptionCatalogueTest, ShapeAndKeys) {
    Document::SchemeOptions options;
    options.Build();
    int groups = 0, tuples = 0, keyed = 0, topLevel = 0;
    std::set<int> numbers;
    Walk(options.GetRoot(), [&](const SchemeOption& o) {
        SchemeOption::Key key = o.GetKey();
        switch (o.GetType()) {
        case SchemeOption::TypeGroup:
            ++groups;
            // Adds 1 when the parent is the root object itself, compared by address.
            topLevel += o.GetParent() == &options.GetRoot();
            EXPECT_EQ(key.kind, SchemeOption::KindNone);
            EXPECT_TRUE(o.GetDescription().IsEmpty()) << o.GetName().str();
            break;
        case SchemeOption::TypeTuple:
            ++tuples;
            EXPECT_EQ(key.kind, SchemeOption::KindNone);
            EXPECT_FALSE(o.GetDescription().IsEmpty());
            break;
        default: {
            ++keyed;
            // The insert reports false for a number already in the set. Two options with one
            // number would overwrite each other's field on export, and both would read the same
            // value on import.
            EXPECT_TRUE(numbers.insert(key.number).second) << "key used twice: " << key.number;
            // Text and colour options are text fields; the others integer fields.
            bool text = o.GetType() == SchemeOption::TypeText || o.GetType() == SchemeOption::TypeColor;
            EXPECT_EQ(key.kind, text ? SchemeOption::KindText : SchemeOption::KindInt) << o.GetName().str();
            const FieldInfo* field = CMenuSettings::Table().Find(key.number);
            // Inside the lambda a failed ASSERT returns from this visit alone: the null field is
            // not read, and the walk goes on with the next option.
            ASSERT_NE(field, nullptr) << key.number;
            EXPECT_EQ(field->kind, text ? FieldKind::Text : FieldKind::Int) << key.number;
            // Options with a field are leaves; nesting belongs to groups and tuples.
            EXPECT_TRUE(o.GetChildren().empty());
        }
        }
    });
    // The parts add up as 18 + 2 + 88 = 108.
    EXPECT_EQ(groups + tuples + keyed, 108);
    EXPECT_EQ(groups, 18);
    EXPECT_EQ(topLevel, 7);
    EXPECT_EQ(tuples, 2);
    EXPECT_EQ(keyed, 88);
}

// The entry carries the stored form and the value the shown form, so orientation is "gi1944=0" but
// reads "Horizontal". An integer left empty stays empty in its entry instead of becoming 0. An
// enum without entries still writes its number, and a tuple writes no entry because its children
// write theirs.
TEST(OptionCatalogueTest, DefaultsAsEntryTexts) {
    Document::SchemeOptions options;
    options.Build();
    struct Case {
        std::vector<CString> path;
        const char* entry;
        const char* value;
    } cases[] = {
        {{"Output", "Skin name"}, "gs2000=Untitled", "Untitled"},
        {{"Top-level menu", "Show arrows"}, "gi1988=1", "Yes"},
        {{"Top-level menu", "Menu orientation"}, "gi1944=0", "Horizontal"},
        {{"Top-level menu", "Fixed item width", "Width"}, "gi2808=", ""},
        {{"Vertical menu without popups (variable size)", "'Expand/collapse folder' images"}, "gi3328=0", ""},
        {{"Pop-up menus", "Text alignment"}, "gi2640=100", "Left"},
        {{"Pop-up menus", "Positioning", "Distance to menu bar"}, "", "0; 0"},
        {{"Pop-up menus", "Closing", "Event"}, "gi1976=1", "User moves the cursor outside"},
        {{"Misc", "'Expand pop-up' arrow style"}, "gi2800=0", "Black"},
        {{"Pop-up menus", "Special effects", "Glow effect", "Radiance color"}, "gs2784=#7b68ee", "#7b68ee"},
    };
    for (const auto& c : cases) {
        SchemeOption* option = options.GetRoot().Find(c.path);
        // Ends the whole test when a path is wrong, since the next lines read through the pointer.
        ASSERT_NE(option, nullptr) << c.entry;
        EXPECT_EQ(option->ToString().str(), c.entry);
        EXPECT_EQ(option->GetValue().str(), c.value) << c.entry;
    }
}

TEST(OptionCatalogueTest, EnumerationsInListingOrder) {
    Document::SchemeOptions options;
    options.Build();
    auto names = [&](std::vector<CString> path) {
        // Gives null both for a path that finds nothing and for an option that is no enum; the
        // list is then empty, which fails the comparisons with names below.
        auto* option = dynamic_cast<Document::SchemeOptionEnum*>(options.GetRoot().Find(path));
        std::vector<std::string> out;
        if (option)
            for (const auto& entry : option->GetEntries())
                out.push_back(entry.name.str());
        return out;
    };
    // Entries are listed by ascending number, not by name. The two alignments therefore differ in
    // numbering: "Left" is lowest for pop-ups and highest for the top-level menu. A number from
    // one must not be used for the other.
    EXPECT_EQ(names({"Pop-up menus", "Text alignment"}), (std::vector<std::string>{"Left", "Center", "Right"}));
    EXPECT_EQ(names({"Top-level menu", "Text alignment"}), (std::vector<std::string>{"Center", "Right", "Left"}));
    EXPECT_TRUE(names({"Vertical menu without popups (variable size)", "'Expand/collapse folder' images"}).empty());

    auto* arrows = dynamic_cast<Document::SchemeOptionEnum*>(
        options.GetRoot().Find({"Misc", "'Expand pop-up' arrow style"}));
    ASSERT_NE(arrows, nullptr);
    // These entries were added with explicit codes, and each code equals the number stored in the
    // record.
    EXPECT_TRUE(arrows->HasCodes());
    for (const auto& entry : arrows->GetEntries())
        EXPECT_EQ(entry.code, entry.value);
    // Setting by name must end at the number that goes into the record, moving it here from the
    // default 0 ("Black") to 4.
    arrows->SetValue("Blue");
    EXPECT_EQ(arrows->GetCurrentValue(), 4);
}

}  // namespace
