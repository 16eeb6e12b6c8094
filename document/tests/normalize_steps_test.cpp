// Each derivation and repair of the two directions, as tables of settings
// before and after, starting from a new document.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/tests/normalize_support.h"
#include "generator/base/GenerationLog.h"

namespace {

// One field value: an int, or a text when text is set.
struct Field {
    char record;  // 'w' or 'g'
    // Number of the field inside its record. The same number can mean different fields in the two
    // records: 4 is the output folder in 'w' but a font flag in 'g'.
    int key;
    int number;
    // Null marks an int field. An empty text is not null, so G(2700, "") stands for an empty text
    // and not for the number 0.
    const char* text;
};
// With a literal 0 as second argument this overload wins, since int is an exact match and the
// pointer would need a conversion. G(2692, 0) is therefore a number and never a null text.
Field G(int key, int number) { return {'g', key, number, nullptr}; }
Field G(int key, const char* text) { return {'g', key, 0, text}; }
Field W(int key, int number) { return {'w', key, number, nullptr}; }
Field W(int key, const char* text) { return {'w', key, 0, text}; }

// Returns a reference into the project, so Set changes the project itself. Any letter other than
// 'w' selects the menu settings.
SettingsValues& RecordOf(CMenuProject& project, const Field& field) {
    if (field.record == 'w')
        return project.projectSettings;
    return project.menuSettings;
}

// Stores the value as it is and derives nothing from it, so a row can build combinations that do
// not agree with each other, which the operation then has to sort out.
void Set(CMenuProject& project, const Field& field) {
    SettingsValues& values = RecordOf(project, field);
    if (field.text)
        values.Text(field.key) = field.text;
    else
        values.Int(field.key) = field.number;
}

// Uses EXPECT, so one wrong field does not hide the others of its row. The label, such as "g
// 2532", is needed because every failure is reported from the same two source lines.
void ExpectField(CMenuProject& project, const Field& field) {
    SettingsValues& values = RecordOf(project, field);
    std::string where = std::string(1, field.record) + " " + std::to_string(field.key);
    // Both sides are compared by content; the conversion to std::string keeps this from becoming a
    // comparison of pointers.
    if (field.text)
        EXPECT_EQ(std::string(values.Text(field.key).str()), field.text) << where;
    else
        EXPECT_EQ(values.Int(field.key), field.number) << where;
}

// One case of a table. Fields listed in neither part start from the new document's values and are
// not checked afterwards, so a row shows what it names and not that everything else stayed the
// same.
struct Row {
    const char* name;
    std::vector<Field> before;
    std::vector<Field> after;
};

// Reset alone is not the starting point: the update brings options and derived fields into line
// first, so that a later difference comes from the row's own edits.
void NewDocument(CMenuProject& project) {
    project.Reset();
    CMenuProject::UpdateDerivedSettings(project);
}

// Applies the operation once per row, each time to a project of its own, so rows cannot influence
// each other and their order does not matter. The operation is passed in because both directions
// use the same kind of table.
void RunRows(const std::vector<Row>& rows, void (*operation)(CMenuProject&)) {
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CMenuProject project;
        NewDocument(project);
        for (const Field& field : row.before)
            Set(project, field);
        operation(project);
        for (const Field& field : row.after)
            ExpectField(project, field);
    }
}

// Copies the list into a vector, which EXPECT_EQ can compare and print. An empty list gives an
// empty vector.
std::vector<std::string> Entries(const StrList& list) {
    std::vector<std::string> out;
    for (POSITION pos = list.GetHeadPosition(); pos;)
        out.push_back(list.GetNext(pos).str());
    return out;
}

// Clears the list first, so that it holds exactly the given entries and none from the new
// document.
void Fill(StrList& list, const std::vector<const char*>& entries) {
    list.RemoveAll();
    for (const char* entry : entries)
        list.AddTail(entry);
}

// This direction works from the options to the fields derived from them. Field 2504, for example,
// is 2 when 1944 is 0 and otherwise 0, plus 1 when 2760 is not zero: with 1944 at 1 and 2760 at 5
// it becomes 1, and 2760 itself is brought down to 1.
TEST(NormalizeStepsTest, NormalizeDerivesAndRepairs) {
    // A font style packs two flags: 1 sets the first pair of fields to 1, and 2 sets the second
    // pair to 2. Style 3 in 2752 thus gives 1 in 648 and 652 and 2 in 728 and 732. Tree image
    // numbers are not file numbers: 3 selects col33.gif and 6 selects col8.gif. Number 0 empties
    // the names, while 12 keeps the two that were set.
    const std::vector<Row> rows = {
        {"marker 0 becomes 2", {W(320, 0)}, {W(320, 2)}},
        {"marker 3 stays", {W(320, 3)}, {W(320, 3)}},
        {"same frame names", {G(2532, "main"), G(2700, "main")}, {G(1996, 1)}},
        {"frame names differ in case", {G(2532, "Main"), G(2700, "main")}, {G(1996, 0)}},
        // Compared before the empty top-level name gets its default.
        {"same-frame test before defaults", {G(2532, "menu"), G(2700, "")},
         {G(1996, 0), G(2700, "menu")}},
        {"scheme-file version", {G(1720, 1)}, {G(1720, 2)}},
        {"output folder, two backslashes", {G(2548, "C:\\out\\\\"), W(4, "old")},
         {G(2548, "C:\\out"), W(4, "C:\\out")}},
        {"output folder, slashes", {G(2548, "/srv/www//")}, {G(2548, "/srv/www"), W(4, "/srv/www")}},
        {"output folder root stays", {G(2548, "/")}, {G(2548, "/"), W(4, "/")}},
        {"empty output folder", {G(2548, ""), W(4, "old")}, {G(2548, ""), W(4, "")}},
        {"include type 7 roots scripts", {G(1768, 7)}, {G(3304, "<root>")}},
        {"other include type", {G(1768, 2), G(3304, "<root>")}, {G(3304, "")}},
        {"upload and page folders", {G(1764, "up/js\\/"), G(1760, "x"), G(1756, "js/"), G(1752, "y")},
         {G(1764, "up/js"), G(1760, "up/js"), G(1756, "js/"), G(1752, "js/")}},
        {"object number not fixed", {G(2692, 0), G(2648, 5), G(2696, 0)}, {G(2648, 1), G(2696, 1)}},
        {"object number fixed", {G(2692, 1), G(2648, 5), G(2696, 0)}, {G(2648, 5), G(2696, 0)}},
        {"object number below 1", {G(2692, 1), G(2648, -3)}, {G(2648, 1)}},
        {"bitmap skin gray", {G(2004, 1), G(2000, "gRaY")}, {G(2000, "ZedI")}},
        {"bitmap skin unnamed", {G(2004, 1), G(2000, "")}, {G(2000, "ZedI")}},
        {"bitmap skin named", {G(2004, 1), G(2000, "Aqua")}, {G(2000, "Aqua")}},
        {"no bitmap part", {G(2004, 0), G(2000, "gray")}, {G(2000, "gray")}},
        {"1872 dropped", {G(2688, 0), G(1872, "x")}, {G(1872, "")}},
        {"1872 kept", {G(2688, 1), G(1872, "x")}, {G(1872, "x")}},
        {"scroll-out ends fading", {G(3140, 100), G(1912, 300)}, {G(1912, 0)}},
        {"no scroll-out", {G(3140, 0), G(1912, 300)}, {G(1912, 300)}},
        {"transition steps 0", {G(3144, 0)}, {G(3144, 2)}},
        {"transition steps 1", {G(3144, 1)}, {G(3144, 2)}},
        {"transition steps 9", {G(3144, 9)}, {G(3144, 9)}},
        {"full-width bar", {G(1928, 1), G(2980, "")}, {G(2980, "100%"), G(1928, 0)}},
        {"bar width kept", {G(1928, 0), G(2980, "80%")}, {G(2980, "80%")}},
        {"horizontal menu is no tree", {G(1944, 0), G(3324, 1)}, {G(3324, 0)}},
        {"alt texts, no visited colour", {G(2816, 0), G(1612, ""), G(1616, 1)}, {G(2816, 1), G(1616, 0)}},
        {"visited colour", {G(1612, "purple"), G(1616, 0)}, {G(1616, 1)}},
        {"tree images 0", {G(1944, 1), G(3324, 1), G(3328, 0)},
         {G(2600, ""), G(2596, ""), G(2604, ""), G(2608, ""), G(2612, ""), G(1784, 1)}},
        {"tree images 1", {G(1944, 1), G(3324, 1), G(3328, 1)}, {G(2600, "col1.gif"), G(2596, "exp1.gif")}},
        {"tree images 3", {G(1944, 1), G(3324, 1), G(3328, 3)}, {G(2600, "col33.gif"), G(2596, "exp33.gif")}},
        {"tree images 6", {G(1944, 1), G(3324, 1), G(3328, 6)}, {G(2600, "col8.gif"), G(2596, "exp8.gif")}},
        {"tree images 7", {G(1944, 1), G(3324, 1), G(3328, 7)}, {G(2600, "col7.gif"), G(2596, "exp7.gif")}},
        {"tree images 11", {G(1944, 1), G(3324, 1), G(3328, 11)}, {G(2600, "col14.gif"), G(2596, "exp14.gif")}},
        {"tree images 12", {G(1944, 1), G(3324, 1), G(3328, 12), G(2600, "a"), G(2596, "b")},
         {G(2600, "a"), G(2596, "b"), G(2604, ""), G(1784, 1)}},
        {"no tree, images kept", {G(1944, 1), G(3324, 0), G(3328, 1), G(2600, "a"), G(1784, 2)},
         {G(2600, "a"), G(2604, "closed3.gif"), G(1784, 2)}},
        {"appearance depth", {G(1600, 0)}, {G(1600, 1)}},
        {"tree copies blocks 1 and 3",
         {G(1944, 1), G(3324, 1), G(1284, "14px"), G(1292, "9pt"), G(1364, 0), G(1372, 7),
          G(812, "red"), G(836, "blue")},
         {G(1280, "14px"), G(1288, "9pt"), G(1360, 0), G(1368, 7), G(800, "red"), G(824, "blue")}},
        {"no tree, blocks 0 and 2 kept", {G(1944, 1), G(3324, 0), G(1284, "14px"), G(812, "red")},
         {G(1280, "12px"), G(800, "#003063")}},
        {"styles 0 and 3", {G(2744, 0), G(2752, 3)},
         {G(640, 0), G(644, 0), G(720, 0), G(724, 0), G(648, 1), G(652, 1), G(728, 2), G(732, 2)}},
        {"styles 1 and 2", {G(2744, 1), G(2752, 2), G(656, 1), G(736, 2)},
         {G(640, 1), G(644, 1), G(720, 0), G(724, 0), G(648, 0), G(652, 0), G(728, 2), G(732, 2),
          G(656, 1), G(736, 2)}},
        {"presence flags",
         {G(848, ""), G(1088, 1), G(852, "x"), G(1092, 0), G(1476, ""), G(1556, 1), G(0, 0)},
         {G(1088, 0), G(1092, 1), G(1556, 0), G(0, 1)}},
        {"frames off", {G(2532, ""), G(2700, ""), G(1652, 1)}, {G(1652, 0), G(2532, ""), G(2700, "")}},
        {"frames on", {G(2532, "main"), G(2700, "nav"), G(1652, 0)},
         {G(1652, 1), G(2532, "main"), G(2700, "nav")}},
        {"top-level frame defaults", {G(2532, "main"), G(2700, "")}, {G(1652, 1), G(2700, "menu")}},
        {"pop-up frame defaults", {G(2532, ""), G(2700, "menu")}, {G(1652, 1), G(2532, "content")}},
        {"horizontal", {G(1944, 0), G(2760, 0)}, {G(2504, 2), G(2760, 0)}},
        {"horizontal reversed", {G(1944, 0), G(2760, 1)}, {G(2504, 3), G(2760, 1)}},
        {"vertical", {G(1944, 1), G(2760, 0)}, {G(2504, 0), G(2760, 0)}},
        {"vertical reversed", {G(1944, 1), G(2760, 5)}, {G(2504, 1), G(2760, 1)}},
        {"arrow style 0", {G(2800, 0), G(1952, 1)}, {G(1948, 1), G(1952, 0)}},
        {"arrow style 1", {G(2800, 1)}, {G(1948, 0)}},
        {"arrow style 2", {G(2800, 2)}, {G(1948, 1)}},
        {"arrow style 3", {G(2800, 3)}, {G(1948, 0)}},
        {"synchronised entry colour", {G(820, "#ABCDEF")}, {G(2668, "#ABCDEF")}},
    };
    // Since each row starts from a new document, values that only appear on the right, such as
    // "12px" and "#003063" for the blocks that are not copied, are that document's own.
    RunRows(rows, CMenuProject::NormalizeSettings);
}

// The opposite direction, from the derived fields back to the options. Any value but 0 counts as a
// set flag: 644 at 7 adds 1 and 724 at -1 adds 2, so style 2744 becomes 3. In the same way an odd
// 2504 gives 1 in 2760 and an even one gives 0.
TEST(NormalizeStepsTest, UpdateTakesTheOptionsBack) {
    // Several fields change roles here. The output folder goes from 'w' 4 to 'g' 2548, where
    // normalising copies it the other way. Field 1652 now decides whether the frame names survive,
    // where normalising sets it from the names. A border size of -1 is replaced by the pop-up size
    // 4, or by 0 when 1992 is set, and the colour is taken over in both cases; a size of 3 is left
    // alone.
    const std::vector<Row> rows = {
        {"scheme-file version", {G(1720, 1)}, {G(1720, 2)}},
        {"output folder", {W(4, "/srv/www"), G(2548, "x")}, {G(2548, "/srv/www")}},
        {"appearance depth", {G(1600, 0)}, {G(1600, 1)}},
        {"regular", {G(644, 0), G(724, 0), G(652, 0), G(732, 0)}, {G(2744, 0), G(2752, 0)}},
        {"bold and italic", {G(644, 1), G(724, 0), G(652, 0), G(732, 2)}, {G(2744, 1), G(2752, 2)}},
        {"any non-zero flag", {G(644, 7), G(724, -1), G(652, 2), G(732, 1)}, {G(2744, 3), G(2752, 3)}},
        // Blocks 1 and 3 only.
        {"presence flags",
         {G(812, ""), G(1052, 1), G(844, "x"), G(1084, 0), G(1444, ""), G(1524, 1), G(800, ""),
          G(1040, 1)},
         {G(1052, 0), G(1084, 1), G(1524, 0), G(1040, 1)}},
        {"old border, pop-up border taken", {G(3100, -1), G(1992, 0), G(1916, 4), G(1960, "red")},
         {G(3100, 4), G(3096, "red")}},
        {"old border, no top-level border", {G(3100, -1), G(1992, 1), G(1916, 4), G(1960, "red")},
         {G(3100, 0), G(3096, "red")}},
        {"border set", {G(3100, 3), G(3096, "blue"), G(1960, "red")}, {G(3100, 3), G(3096, "blue")}},
        {"frames off empties names", {G(1652, 0), G(2532, "main"), G(2700, "nav")},
         {G(2532, ""), G(2700, "")}},
        {"frames on keeps names", {G(1652, 1), G(2532, "main"), G(2700, "nav")},
         {G(2532, "main"), G(2700, "nav")}},
        {"direction 0", {G(2504, 0), G(2760, 1)}, {G(2760, 0)}},
        {"direction 1", {G(2504, 1)}, {G(2760, 1)}},
        {"direction 2", {G(2504, 2), G(2760, 1)}, {G(2760, 0)}},
        {"direction 3", {G(2504, 3)}, {G(2760, 1)}},
        {"full-width bar", {G(1928, 2), G(2980, "")}, {G(2980, "100%"), G(1928, 0)}},
    };
    // The rows run through this function alone, without normalising afterwards, so they show what
    // one update does by itself.
    RunRows(rows, CMenuProject::UpdateDerivedSettings);
}

// Font faces are one text in the options and a list per block.
TEST(NormalizeStepsTest, FontFacesSplitAndJoin) {
    CMenuProject project;
    NewDocument(project);
    CMenuSettings& g = project.menuSettings;
    // Commas and semicolons both separate faces. Blanks around a face are trimmed while the one
    // inside "Sans serif" stays, and the separator at the end adds no empty entry.
    g.Text(2740) = " Tahoma ;Arial, Sans serif ,";
    g.Text(2748) = "";
    // Marks the lists of blocks 0 and 2, so that it shows whether normalising has touched them.
    Fill(g.List(80), {"old"});
    Fill(g.List(136), {"old"});

    CMenuProject::NormalizeSettings(project);
    const std::vector<std::string> three = {"Tahoma", "Arial", "Sans serif"};
    // The lists of the four blocks lie 28 apart, at 80, 108, 136 and 164. The text in 2740 fills
    // block 1 and the one in 2748 fills block 3, where an empty text gives an empty list.
    EXPECT_EQ(Entries(g.List(108)), three);
    EXPECT_EQ(Entries(g.List(164)), std::vector<std::string>{});
    // Each block has a flag, at 0, 4, 8 and 12, that tells whether its list has entries: block 1
    // has three faces and gets 1, block 3 has none and gets 0.
    EXPECT_EQ(g.Int(4), 1);
    EXPECT_EQ(g.Int(12), 0);
    // Blocks 0 and 2 follow only for a tree menu.
    EXPECT_EQ(Entries(g.List(80)), std::vector<std::string>{"old"});

    // Joins the lists with a comma and a blank, so the loose spelling from above is not restored.
    // Splitting the joined text gives the same three faces again.
    CMenuProject::UpdateDerivedSettings(project);
    EXPECT_EQ(std::string(g.Text(2740).str()), "Tahoma, Arial, Sans serif");
    EXPECT_EQ(std::string(g.Text(2748).str()), "");

    // Both settings are needed for a tree menu. The text in 2740 is not set again: its joined form
    // from the update now has to reach block 0 as well.
    g.Orientation() = 1;
    g.MenuKind() = 1;
    g.Text(2748) = "Georgia;Times";
    CMenuProject::NormalizeSettings(project);
    // The marker entries are gone, so the copied faces replace a block's list and are not added to
    // it.
    EXPECT_EQ(Entries(g.List(80)), three);
    EXPECT_EQ(Entries(g.List(136)), (std::vector<std::string>{"Georgia", "Times"}));
    EXPECT_EQ(g.Int(0), 1);
    EXPECT_EQ(g.Int(8), 1);
}

// The index page list lives in both records; each direction copies one way.
TEST(NormalizeStepsTest, IndexPagesCopied) {
    CMenuProject project;
    NewDocument(project);
    // The two lists differ on purpose: if they were equal, the test could not tell which record
    // had been copied to which.
    Fill(project.projectSettings.List(384), {"home.htm", "start.php"});
    Fill(project.menuSettings.List(1724), {"index.htm"});
    CMenuProject::NormalizeSettings(project);
    EXPECT_EQ(Entries(project.menuSettings.List(1724)),
              (std::vector<std::string>{"home.htm", "start.php"}));

    // Changed after the first copy, so that a result of "a.htm" alone can only come from the menu
    // settings, and shows that the two earlier pages were replaced.
    Fill(project.menuSettings.List(1724), {"a.htm"});
    CMenuProject::UpdateDerivedSettings(project);
    EXPECT_EQ(Entries(project.projectSettings.List(384)), std::vector<std::string>{"a.htm"});
}

}  // namespace

namespace {

// Collects the log texts for as long as it lives. It installs itself as the log's sink and puts
// the former one back at the end, so several of them have to be destroyed in the reverse order of
// their creation.
class RecordingLog : public GenerationLog::Sink {
public:
    RecordingLog() : previous_(GenerationLog::SetSink(this)) {}
    ~RecordingLog() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { texts.push_back(text.str()); }
    // Marks carry no text, and the test compares texts only.
    void Mark() override {}
    std::vector<std::string> texts;

private:
    // Declared after texts, and members are built in that order, so the vector is ready before the
    // constructor's initialiser hands this object to the log.
    GenerationLog::Sink* previous_;
};

// A missing frame name gets its default with one warning; the top-level name
// is looked at first.
TEST(NormalizeStepsTest, FrameDefaultsAreLogged) {
    const std::string topWarning =
        "Warning: The top-level menu frame name is undefined. Using default frame name 'menu'.";
    const std::string popupWarning =
        "Warning: The pop-up menu frame name is undefined. Using default frame name 'content'.";
    struct FrameRow {
        const char* popup;
        const char* topLevel;
        const char* popupAfter;
        const char* topLevelAfter;
        int frames;
        std::vector<std::string> log;
    };
    // A default is used only when the other name is set. Two empty names mean no frames, no
    // defaults and no warning, so no row expects more than one warning.
    const FrameRow rows[] = {
        {"", "", "", "", 0, {}},
        {"", "menu", "content", "menu", 1, {popupWarning}},
        {"main", "", "main", "menu", 1, {topWarning}},
        {"main", "nav", "main", "nav", 1, {}},
    };
    for (const FrameRow& row : rows) {
        SCOPED_TRACE(std::string("'") + row.popup + "' '" + row.topLevel + "'");
        CMenuProject project;
        NewDocument(project);
        project.menuSettings.Text(2532) = row.popup;
        project.menuSettings.Text(2700) = row.topLevel;
        // Created after the new document is set up, so that texts holds only what normalising
        // logs. It ends with the pass through the loop, and the next row starts with an empty
        // list.
        RecordingLog log;
        CMenuProject::NormalizeSettings(project);
        EXPECT_EQ(std::string(project.menuSettings.Text(2532).str()), row.popupAfter);
        EXPECT_EQ(std::string(project.menuSettings.Text(2700).str()), row.topLevelAfter);
        EXPECT_EQ(project.menuSettings.Int(1652), row.frames);
        // Compares the whole list, so a repeated or additional message fails the row just as a
        // missing one does.
        EXPECT_EQ(log.texts, row.log);
    }
}

}  // namespace
