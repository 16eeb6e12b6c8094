// Copying between the option catalogue and the menu settings record.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "document/MenuProject.h"
#include "document/SettingsBridge.h"

namespace {

using Document::SchemeOption;

// Depth first, parents before their children. The option passed in is not visited itself, so a
// walk from the root reports its descendants alone.
void Walk(SchemeOption& option, const std::function<void(SchemeOption&)>& visit) {
    for (const auto& child : option.GetChildren()) {
        visit(*child);
        Walk(*child, visit);
    }
}

// Members are built in declaration order, so options and project exist before bridge receives
// them. The tree is empty until Build runs, hence the call in the constructor body; without it
// Find would return null and the walks would visit nothing.
struct SettingsBridgeTest : ::testing::Test {
    SettingsBridgeTest() : bridge(options, project) { options.Build(); }
    SchemeOption* Find(std::vector<CString> path) { return options.GetRoot().Find(path); }

    Document::SchemeOptions options;
    CMenuProject project;
    OldBackend::Settings bridge;
};

TEST_F(SettingsBridgeTest, ExportWritesEveryKeyedOptionIntoItsField) {
    CMenuSettings& g = project.menuSettings;
    // Start from values no default has, so every field must be written.
    Walk(options.GetRoot(), [&](SchemeOption& o) {
        // Groups and tuples have neither kind of key, so they fall through both branches and no
        // field is touched for them.
        if (o.GetKey().kind == SchemeOption::KindText)
            g.Text(o.GetKeyNumber()) = "stale";
        else if (o.GetKey().kind == SchemeOption::KindInt)
            g.Int(o.GetKeyNumber()) = -777;
    });
    bridge.ExportOptions();
    EXPECT_EQ(g.SkinName().str(), "Untitled");
    EXPECT_EQ(g.Orientation(), 0);
    // The record holds the number of the enum entry, not its name: 100 is "Left", the default text
    // alignment of pop-up menus.
    EXPECT_EQ(g.Int(2640), 100);
    EXPECT_EQ(g.Int(2808), 0);  // "Width" starts empty
    EXPECT_EQ(g.Int(1988), 1);
    EXPECT_EQ(g.Text(2784).str(), "#7b68ee");
    int checked = 0;
    Walk(options.GetRoot(), [&](SchemeOption& o) {
        int key = o.GetKeyNumber();
        switch (o.GetType()) {
        case SchemeOption::TypeText:
        case SchemeOption::TypeColor: EXPECT_EQ(g.Text(key), o.GetValue()) << key; break;
        case SchemeOption::TypeBool:
            // A yes must be stored as exactly 1 here, although import accepts other non-zero
            // numbers.
            EXPECT_EQ(g.Int(key), static_cast<Document::SchemeOptionBool&>(o).GetBool() ? 1 : 0) << key;
            break;
        case SchemeOption::TypeInteger:
            // The expected number comes from the bridge's own parser, so this shows that text and
            // field agree. The parser's results are pinned by literal values in the next test.
            EXPECT_EQ(g.Int(key), OldBackend::Settings::LeadingInteger(o.GetValue())) << key;
            EXPECT_NE(g.Int(key), -777) << key;
            break;
        case SchemeOption::TypeEnum:
            EXPECT_EQ(g.Int(key), static_cast<Document::SchemeOptionEnum&>(o).GetCurrentValue()) << key;
            break;
        // Groups and tuples leave the lambda before the counter, so checked counts just the
        // options that own a field.
        default: return;
        }
        ++checked;
    });
    // Guards against a walk that silently skips options. It equals the keyed count in the
    // catalogue test, so both change together when a keyed option is added.
    EXPECT_EQ(checked, 88);
}

// Leading blanks are skipped, then one sign directly followed by digits is read, and reading stops
// at the first other character. So "0x10" gives 0, "3.9" gives 3 and "- 4" gives 0 because a blank
// follows the sign. Text without a leading number gives 0, and numbers out of range stop at
// INT_MAX or INT_MIN.
TEST_F(SettingsBridgeTest, IntegerExportTakesTheLeadingDecimalInteger) {
    struct Case {
        const char* text;
        int value;
    } cases[] = {
        {"12px", 12},          {"px", 0},      {"", 0},           {"-5", -5},          {" 7", 7},
        {"+3", 3},             {"1 2", 1},     {"0x10", 0},       {"- 4", 0},          {"3.9", 3},
        {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"-2147483648", INT_MIN},
    };
    SchemeOption* width = Find({"Pop-up menus", "Menu width"});
    ASSERT_NE(width, nullptr);
    for (const auto& c : cases) {
        // The option takes any text as it stands; turning it into a number happens on export.
        width->SetValue(c.text);
        bridge.ExportOptions();
        EXPECT_EQ(project.menuSettings.Int(1936), c.value) << '"' << c.text << '"';
    }
}

TEST_F(SettingsBridgeTest, ImportSetsOptionsFromTheRecord) {
    CMenuSettings& g = project.menuSettings;
    // Fills the record with the catalogue's defaults first, so the import below changes just the
    // fields edited here.
    bridge.ExportOptions();
    g.Int(1936) = -12;       // integer
    g.Int(3320) = 5;         // bool: non-zero is yes
    g.Int(1924) = 0;         // bool
    g.Int(2640) = 57;        // enum value outside its map stays as it is
    g.Text(2748) = "Verdana";
    g.Text(1960) = "#123456";
    g.Int(3336) = 4;         // second child of a tuple
    bridge.ImportOptions();
    EXPECT_EQ(Find({"Pop-up menus", "Menu width"})->GetValue().str(), "-12");
    EXPECT_EQ(Find({"Pop-up menus", "Show arrows"})->GetValue().str(), "Yes");
    EXPECT_EQ(Find({"Pop-up menus", "Add item separators"})->GetValue().str(), "No");
    auto* alignment = static_cast<Document::SchemeOptionEnum*>(Find({"Pop-up menus", "Text alignment"}));
    EXPECT_EQ(alignment->GetCurrentValue(), 57);
    // A number without an entry has no name to show, so the text is empty while the number itself
    // survives.
    EXPECT_EQ(alignment->GetValue().str(), "");
    EXPECT_EQ(Find({"Pop-up menus", "Fonts & Colors", "Font face"})->GetValue().str(), "Verdana");
    EXPECT_EQ(Find({"Pop-up menus", "Border color"})->GetValue().str(), "#123456");
    // The tuple has no field of its own. Its text is joined from its children: the first still
    // holds the exported 0 and the second took 4 from field 3336.
    EXPECT_EQ(Find({"Pop-up menus", "Positioning", "Distance to parent pop-up"})->GetValue().str(), "0; 4");
}

// Width is given a number because its default is empty: that would export as 0 and come back as
// "0", not as the empty text. "100%" survives the trip since it is held as text; an integer field
// would cut it to 100.
TEST_F(SettingsBridgeTest, ExportThenImportKeepsImportFormTexts) {
    // Texts already in import form: decimal integers, Yes/No, any text.
    Find({"Top-level menu", "Fixed item width", "Width"})->SetValue("80");
    Find({"Top-level menu", "Menu bar width"})->SetValue("100%");
    static_cast<Document::SchemeOptionBool*>(Find({"Misc", "Highlight dummy items"}))->SetBool(false);
    std::vector<std::string> before;
    // Entry and value are both recorded, as an enum number without a name shows up in the entry
    // alone.
    Walk(options.GetRoot(), [&](SchemeOption& o) { before.push_back(o.ToString().str() + "|" + o.GetValue().str()); });
    bridge.ExportOptions();
    bridge.ImportOptions();
    std::vector<std::string> after;
    Walk(options.GetRoot(), [&](SchemeOption& o) { after.push_back(o.ToString().str() + "|" + o.GetValue().str()); });
    EXPECT_EQ(after, before);
}

// Import must not apply the check that SetValue makes on skin names. Were it to throw on "my.skin"
// or the empty name, the options after the name would keep their defaults.
TEST_F(SettingsBridgeTest, ImportTakesARefusedSkinNameAndGoesOn) {
    CMenuSettings& g = project.menuSettings;
    bridge.ExportOptions();
    struct Case {
        const char* name;
    } cases[] = {{"my.skin"}, {""}, {"Aqua (dark)"}, {"Plain"}};
    for (const auto& c : cases) {
        g.SkinName() = c.name;
        g.Int(3316) = 0;  // the last option of the catalogue
        g.Int(1944) = 1;
        // Rebuilding puts the defaults back, so the values seen after the import can't be left
        // over from the previous round. It also makes new option objects, which is why the name
        // and orientation options are fetched again below.
        options.Build();
        bridge.ImportOptions();
        EXPECT_EQ(options.GetNameOption()->GetValue().str(), c.name);
        EXPECT_EQ(Find({"Misc", "Highlight dummy items"})->GetValue().str(), "No") << c.name;
        EXPECT_EQ(options.GetOrientationOption()->GetCurrentValue(), 1) << c.name;
        // Exporting again keeps the loaded name.
        bridge.ExportOptions();
        EXPECT_EQ(g.SkinName().str(), c.name);
    }
    // The author's edits are still checked.
    EXPECT_THROW(options.GetNameOption()->SetValue("my.skin"), SchemeOption::InvalidValueException);
}

}  // namespace
