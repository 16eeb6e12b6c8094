// The menu options panel over the document's option catalogue: the rows it
// builds, what a changed row writes, the image rows and the dialogs.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "editor/MenuOptions.h"
#include "editor/tests/window/panel_support.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "testsupport/TestSupport.h"

namespace {

using Document::SchemeOption;
using panelsupport::Pump;
using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

// Every key made here is of KindText, so the number alone tells apart the options that the tests
// add.
SchemeOption::Key Key(int number) { return {number, SchemeOption::KindText}; }

// SetUp leaves the handler unbuilt, so a test can still add options to the catalogue before it
// calls Build(). Row, RowText, Edit and Options go through the handler and need Build() first,
// while Option works on the document alone.
class MenuOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The numbers 1, 2 and 10 are picked so that number order and text order differ: sorted as
        // text, expandpopup10.gif would come before expandpopup2.gif.
        for (const char* name : {"expandpopup1.gif", "expandpopup2.gif", "expandpopup10.gif", "exp-col-1.gif",
                                 "exp-col-2.gif"})
            panelsupport::WriteImage(graphics / name, 12, 12);
        // A failed assertion here leaves SetUp at once. GoogleTest then skips the test body but
        // still runs TearDown.
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 400, 600,
                                   nullptr, nullptr));
        ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 400, 600), &frame, 1));
        document.New();
        // A group named "Output" deeper down, and a sound option.
        SchemeOption& misc = Option({"Misc"});
        // This group sits one level below "Misc" rather than at the root, so the tests can tell
        // that "Output" groups are left out at depth too, along with their children.
        auto hidden = std::make_shared<SchemeOption>(SchemeOption::TypeGroup, "Output", "", "", Key(0));
        hidden->AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeText, "Hidden row", "", "x", Key(3116)));
        misc.AddChild(hidden);
        misc.AddChild(std::make_shared<SchemeOption>(SchemeOption::TypeText, "Item hover sound", "A sound.", "",
                                                     Key(3108)));
    }
    // The handler was given pointers to the panel and the document, so it goes first, then the
    // child window before its parent. After the reset nothing may raise document.changed, because
    // the slot connected in Build() calls through the handler. The last pump takes the messages
    // that the closing windows left behind.
    void TearDown() override {
        handler.reset();
        panel.DestroyWindow();
        frame.DestroyWindow();
        Pump();
    }
    // Call this once per test: a second call would connect a second slot, and each document change
    // would then count twice.
    void Build() {
        // The callback stands in for the decision on a rotation. It counts each request and
        // answers with acceptRotation, which is false unless a test sets it.
        handler = std::make_unique<MenuOptionsHandler>(&panel, &document, graphics.Path(), [this] {
            ++rotations;
            return acceptRotation;
        });
        // Each change of the document reloads the rows, so a row read after an edit shows the
        // reloaded state and not just the typed text.
        document.changed.connect([this] {
            ++changes;
            handler->Reload();
        });
    }

    // Takes the names from below the root down, with single ampersands as the catalogue has them,
    // not doubled as in the rows. A path that leads nowhere throws, which GoogleTest reports as a
    // failure, so callers get a reference without a null check. The path must not be empty, since
    // the message uses its last name.
    SchemeOption& Option(const std::vector<CString>& path) {
        SchemeOption* option = document.GetSchemeOptions().GetRoot().Find(path);
        if (option == nullptr) throw std::runtime_error("no option " + std::string(path.back().GetString()));
        return *option;
    }
    GWCDeepIterator Row(const std::vector<CString>& path) { return handler->FindRow(Option(path)); }
    // The "(no row)" text keeps a missing row apart from a row whose value is empty.
    std::string RowText(const std::vector<CString>& path) {
        GWCDeepIterator row = Row(path);
        return row.GetItem() ? row.GetItem()->GetValue()->GetText().str() : "(no row)";
    }
    // A row edited as the grid reports it.
    void Edit(const std::vector<CString>& path, const char* text) {
        GWCDeepIterator row = Row(path);
        // The assertion only returns from Edit, so the test goes on after a missing row with
        // nothing edited.
        ASSERT_NE(row.GetItem(), nullptr) << path.back().GetString();
        row.GetItem()->GetValue()->SetValueText(text);
        panel.OnPropertyChanged(row);
    }
    // The path must have a row, as the item is used unchecked. The options hold whole paths, and
    // only the file names are kept because the temporary folder differs between runs; an empty
    // option stays "".
    std::vector<std::string> Options(const std::vector<CString>& path) {
        std::vector<std::string> options;
        GWCPropertyValue* value = Row(path).GetItem()->GetValue();
        for (int i = 0; i < value->GetOptionCount(); ++i)
            options.push_back(std::filesystem::path(value->GetOption(i)->GetText().str()).filename().string());
        return options;
    }

    testsupport::TempFolder graphics;
    CWnd frame;
    CMenuOptions panel;
    Menu::Document document;
    std::unique_ptr<MenuOptionsHandler> handler;
    ScriptedAnswerer answerer;
    // Declared after answerer because it is constructed from it; members are destroyed in reverse,
    // so this one ends while answerer still exists.
    ScopedAnswerer scoped{answerer};
    int rotations = 0;
    bool acceptRotation = false;
    int changes = 0;
};

TEST_F(MenuOptionsTest, RowsStandForEveryOptionOutsideTheOutputGroups) {
    Build();
    std::vector<std::string> names;
    // Names are read from the grid itself rather than through FindRow, so a stray row for a hidden
    // option would show up here.
    for (GWCDeepIterator it = panel.GetBegin(); !it.IsEnd(); ++it) names.push_back(it.GetItem()->GetName().str());
    for (const char* hidden : {"Output", "Skin name", "Hidden row"})
        EXPECT_EQ(std::count(names.begin(), names.end(), hidden), 0) << hidden;
    EXPECT_EQ(names.front(), "Top-level menu");
    EXPECT_NE(std::count(names.begin(), names.end(), "Fonts && Colors"), 0);
    // Each shown option has its row, found by its path.
    struct Count : Document::SchemeOptionVisitor {
        MenuOptionsHandler* handler;
        int options = 0, rows = 0;
        void Check(SchemeOption& o) {
            ++options;
            // FindRow gives an end iterator for an option without a row, so rows falls behind
            // options as soon as one is missing.
            rows += handler->FindRow(o).IsEnd() ? 0 : 1;
        }
        void VisitGroup(SchemeOption& o) override {
            // Skips "Output" groups at any depth, to match what the panel leaves out. Groups
            // themselves are not counted, only the options in them.
            if (o.GetName() != "Output") o.AcceptChildren(*this);
        }
        void VisitText(SchemeOption& o) override { Check(o); }
        void VisitBool(Document::SchemeOptionBool& o) override { Check(o); }
        void VisitInteger(SchemeOption& o) override { Check(o); }
        void VisitColor(SchemeOption& o) override { Check(o); }
        void VisitEnum(Document::SchemeOptionEnum& o) override { Check(o); }
        // A tuple counts once; its members are not visited on their own here.
        void VisitTuple(Document::SchemeOptionTuple& o) override { Check(o); }
    } count;
    count.handler = handler.get();
    document.GetSchemeOptions().Accept(count);
    // Guards the comparison below, which would also hold as 0 == 0 if the walk visited nothing.
    EXPECT_GT(count.options, 50);
    EXPECT_EQ(count.rows, count.options);
    EXPECT_EQ(RowText({"Top-level menu", "Fonts & Colors", "Font style"}), "Regular");
}

TEST_F(MenuOptionsTest, AChangedRowWritesItsOptionAndTheRowsFollowTheRecord) {
    Build();
    struct Case {
        std::vector<CString> path;
        const char* typed;
        const char* stored;
    } cases[] = {
        {{"Top-level menu", "Fonts & Colors", "Text color"}, "#7b68ee", "#7B68EE"},
        {{"Top-level menu", "Fonts & Colors", "Font style"}, "Bold Italic", "Bold Italic"},
        {{"Top-level menu", "Show arrows"}, "No", "No"},
        {{"Top-level menu", "Border size"}, "3", "3"},
        {{"Pop-up menus", "Positioning", "Distance to menu bar"}, "10; 5", "10; 5"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the flag seen afterwards comes from this edit and not
        // from an earlier one.
        document.modified = false;
        const int before = changes;
        Edit(c.path, c.typed);
        EXPECT_EQ(Option(c.path).GetValue().str(), c.stored) << c.typed;
        EXPECT_EQ(RowText(c.path), c.stored) << c.typed;
        EXPECT_TRUE(document.modified) << c.typed;
        // Exactly one notification per edit: the reload that it sets off must not write the option
        // again and raise another.
        EXPECT_EQ(changes, before + 1) << c.typed;
    }
    // The tuple's members took the two numbers, and their rows show them.
    EXPECT_EQ(RowText({"Pop-up menus", "Positioning", "Distance to menu bar", "X"}), "10");
    EXPECT_EQ(RowText({"Pop-up menus", "Positioning", "Distance to menu bar", "Y"}), "5");
    // Reading back from the record shows the same.
    document.SyncSchemeOptions(1);
    EXPECT_EQ(Option({"Top-level menu", "Fonts & Colors", "Text color"}).GetValue().str(), "#7B68EE");
}

TEST_F(MenuOptionsTest, ADeclinedRotationTurnsTheOrientationRowBack) {
    Build();
    const std::vector<CString> orientation = {"Top-level menu", "Menu orientation"};
    EXPECT_EQ(RowText(orientation), "Horizontal");
    Edit(orientation, "Vertical");
    // One request only: putting the row back to "Horizontal" must not ask for a rotation again.
    EXPECT_EQ(rotations, 1);
    EXPECT_EQ(RowText(orientation), "Horizontal");
    EXPECT_EQ(Option(orientation).GetValue().str(), "Horizontal");  // the row does not write it
}

TEST_F(MenuOptionsTest, ImageRowsStoreThePositionOfTheChosenImage) {
    Build();
    const std::vector<CString> arrows = {"Misc", "'Expand pop-up' arrow style"};
    const std::vector<CString> folders = {"Vertical menu without popups (variable size)",
                                          "'Expand/collapse folder' images"};
    EXPECT_EQ(Options(arrows), (std::vector<std::string>{"expandpopup1.gif", "expandpopup2.gif", "expandpopup10.gif"}));
    // This list starts with an empty entry, so exp-col-1.gif is at position 1. The arrow list has
    // none, so its positions start at 0 with expandpopup1.gif.
    EXPECT_EQ(Options(folders), (std::vector<std::string>{"", "exp-col-1.gif", "exp-col-2.gif"}));
    EXPECT_NE(panel.RequestIconList(Row(arrows)), nullptr);
    EXPECT_NE(panel.RequestIconList(Row(folders)), nullptr);
    EXPECT_EQ(panel.RequestIconList(Row({"Top-level menu", "Border size"})), nullptr);

    // The cast is to a reference, so an option that is not an enum throws std::bad_cast instead of
    // giving null.
    auto current = [this](const std::vector<CString>& path) {
        return dynamic_cast<Document::SchemeOptionEnum&>(Option(path)).GetCurrentValue();
    };
    Edit(arrows, (graphics.Path() + "/expandpopup10.gif").c_str());  // the third image: 2
    EXPECT_EQ(current(arrows), 2);
    Edit(folders, "");
    EXPECT_EQ(current(folders), 0);
    Edit(folders, (graphics.Path() + "/exp-col-1.gif").c_str());
    EXPECT_EQ(current(folders), 1);
    // A value with no image at its place leaves the row as it was.
    dynamic_cast<Document::SchemeOptionEnum&>(Option(arrows)).SetCurrentValue(9);
    document.SyncSchemeOptions(0);
    handler->Reload();
    EXPECT_EQ(std::filesystem::path(RowText(arrows)).filename().string(), "expandpopup10.gif");
}

TEST_F(MenuOptionsTest, TheSoundAndColourButtonsOpenTheirDialogs) {
    Build();
    const std::vector<CString> sound = {"Misc", "Item hover sound"};
    const std::string wav = (graphics / "hover.wav").string();
    testsupport::WriteFile(wav, "RIFF");
    // The answer is set before the click, since the dialog is answered while the click is being
    // handled.
    answerer.AnswerFile(wav);
    GWCDeepIterator row = Row(sound);
    EXPECT_TRUE(panel.OnPropertyButtonClicked(row));
    panel.OnPropertyChanged(row);
    // An assertion rather than an expectation, because the next line indexes the list.
    ASSERT_EQ(answerer.FileDialogs().size(), 1u);
    const auto request = answerer.FileDialogs()[0];
    EXPECT_EQ(request.title, "Select a sound file");
    EXPECT_EQ(request.defaultExtension, "wav");
    ASSERT_EQ(request.filters.size(), 2u);
    EXPECT_EQ(request.filters[0].first, "Sounds (*.wav)");
    EXPECT_EQ(Option(sound).GetValue().str(), wav);

    const std::vector<CString> colour = {"Top-level menu", "Fonts & Colors", "Background color"};
    // Three different channel values, so a swap of red and blue would show: the COLORREF is
    // 0x00302010, with red in the low byte, while the option's text puts red first.
    answerer.AnswerColor(RGB(0x10, 0x20, 0x30));
    row = Row(colour);
    panel.OnPropertyButtonClicked(row);
    panel.OnPropertyChanged(row);
    ASSERT_EQ(answerer.ColorDialogs().size(), 1u);
    EXPECT_EQ(answerer.ColorDialogs()[0].flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
    EXPECT_EQ(Option(colour).GetValue().str(), "#102030");
    // Other rows open nothing; the row is still written.
    panel.OnPropertyButtonClicked(Row({"Top-level menu", "Border size"}));
    // Still 1, which is the sound row's request from above.
    EXPECT_EQ(answerer.FileDialogs().size(), 1u);
}

TEST_F(MenuOptionsTest, ARefusedValueIsShownAndTheOptionKeepsItsValue) {
    // Added before Build(), so the option is already in the catalogue when the handler is made.
    Option({"Misc"}).AddChild(
        std::make_shared<Document::SchemeNameOption>("Skin label", "", "Mine", Key(2000)));
    Build();
    Edit({"Misc", "Skin label"}, "no/slashes");
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text, "Invalid scheme name.");
    EXPECT_EQ(Option({"Misc", "Skin label"}).GetValue().str(), "Mine");
}

// Only an ampersand followed by a blank is doubled, so "R&D" stays as it is, while both in "A & B
// & C" change. Each case is checked in both directions, and no fixture is needed because the two
// functions are static.
TEST(MenuOptionsNamesTest, AmpersandsBeforeABlankAreDoubledForTheRowsAndBack) {
    struct Case {
        const char* option;
        const char* row;
    } cases[] = {{"Fonts & Colors", "Fonts && Colors"}, {"A & B & C", "A && B && C"}, {"R&D", "R&D"}, {"", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(MenuOptionsHandler::EscapeAmpersands(c.option).str(), c.row);
        EXPECT_EQ(MenuOptionsHandler::UnescapeAmpersands(c.row).str(), c.option);
    }
}

}  // namespace
