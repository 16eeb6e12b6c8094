// The item and bar templates of dynamic menus. A template read back as the
// JavaScript literal it is, with its placeholders filled, must be the markup
// the top-level writers give for the same item.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "generator/ItemTemplates.h"
#include "generator/MenuTree.h"
#include "generator/TopLevelBar.h"
#include "generator/base/Utils.h"
#include "generator/tests/writers_support.h"
#include "testsupport/TestSupport.h"

using writers_test::Project;
using writers_test::Str;

namespace {

// Compares the JavaScript templates from MakeItemTemplate and MakeBarTemplate with markup written
// directly by the WriteTopLevel functions. For an item, the template line goes through Literal to
// undo the string escapes, then ReplaceAll puts real numbers in place of the placeholders, and the
// result must equal what Direct builds from the same settings and context. Bar templates hold no
// number to fill, so they are compared straight after decoding. The remaining tests look at the
// raw, still escaped line, so their expected texts contain backslashes. Tests that use a skin set
// a process-wide schemes folder, which the fixture resets afterwards.
const std::string kPlainBar = std::string(writers_test::kPlainMenu) + "g 1916 0\ng 1524 0\n";

// The text of `window.<name> = "...";\n`, decoded as JavaScript reads it. A
// raw line break, a quote that ends the literal early or an unknown escape
// is a failure.
std::string Literal(const std::string& line, const std::string& name) {
    const std::string start = "window." + name + " = \"";
    const std::string end = "\";\n";
    // The order of these conditions matters. The length check rejects a line too short to hold
    // both start and end, and it runs before line.size() - end.size(), which could otherwise wrap
    // around below zero.
    if (line.compare(0, start.size(), start) != 0 || line.size() < start.size() + end.size() ||
        line.compare(line.size() - end.size(), end.size(), end) != 0) {
        ADD_FAILURE() << "not an assignment of " << name << ": " << line;
        return std::string();
    }
    std::string text = line.substr(start.size(), line.size() - start.size() - end.size());
    std::string decoded;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\n' || c == '\r' || c == '"') {
            ADD_FAILURE() << "raw " << (c == '"' ? "quote" : "line break") << " at " << i << ": " << text;
            return std::string();
        }
        if (c != '\\') {
            decoded += c;
            continue;
        }
        // Consumes the escaped character along with the backslash, so an escaped backslash is not
        // read again as the start of another escape. A lone backslash at the end of the text
        // yields a zero character, which falls to the default branch and fails.
        char next = i + 1 < text.size() ? text[++i] : '\0';
        switch (next) {
            case '\\': decoded += '\\'; break;
            case 'n': decoded += '\n'; break;
            case 'r': decoded += '\r'; break;
            case '"': decoded += '"'; break;
            case '/': decoded += '/'; break;
            default: ADD_FAILURE() << "unexpected escape \\" << next << " in " << text; return std::string();
        }
    }
    return decoded;
}

// Replaces from left to right and resumes after the inserted text, so a replacement that contains
// the searched text is not expanded again. The searched text must not be empty, since an empty one
// matches at every position and the loop would not end.
void ReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The placeholder entry the templates stand for.
void MakeDummy(TreeDescription& dummy, bool withIcon) {
    dummy.link = dummy.secondLink = "(menuurl)";
    dummy.text = "(menutxt)";
    dummy.frame = "(trgframe)";
    // The icon placeholder is set on request because its presence changes the expected markup.
    // Direct decides it from the context and the settings.
    dummy.Extras().LeftIcon = withIcon ? "(icon)" : "";
    dummy.Extras().BgColor = "(bgcol)";
    dummy.Extras().TextColor = "(textcol)";
    dummy.Extras().PopupWidth = "(popw)";
    dummy.Extras().StatusText = "(status)";
    dummy.Extras().PopupBgColor = "(popbg)";
    dummy.Extras().TextStyle = "(fontst)";
}

// Item `item` as the top-level writers draw it, with pop-up `folder`.
std::string Direct(WritersProject& p, int kind, int item, int folder) {
    TreeDescription dummy;
    // Both conditions are needed: icons present in the menu and an icon column wider than zero.
    MakeDummy(dummy, p.context.leftIcons != 0 && p.settings.Int(3104) > 0);
    std::ostringstream out;
    CString menu = p.MenuName();
    // A separator has no link, text or number, so it skips the cell, the content and the closing
    // tags added below.
    if (kind == 2) {
        WriteTopLevelSeparator(out, p.settings, p.context, menu);
        return out.str();
    }
    WriteTopLevelItemCell(out, p.settings, p.context, menu, item, folder, kind == 1, dummy);
    WriteTopLevelItemContent(out, p.settings, p.context, menu, item, folder, kind == 1, dummy);
    // The two writers leave the cell open, so it is closed here. With setting 1944 on, each item
    // is a table row of its own and the row is closed as well, with no line break after it.
    out << "</td>\n";
    if (p.settings.Int(1944) != 0) out << "</tr>";
    return out.str();
}

// Puts back the line break that getline removes, so an element can be compared with the full line
// a Make function returns. Text without a final line break would gain one here.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    return lines;
}

// Resets the schemes folder after each test, including one that an ASSERT ended early, so a skin
// chosen in one test does not carry over into the next.
class SchemesFolder : public ::testing::Test {
protected:
    void TearDown() override { SetSchemesFolderOverride(""); }
};

using ItemTemplates = SchemesFolder;

// Runs the three kinds through every settings case and requires byte equality with the direct
// output. The cases cover both orientations, an icon column, click opening with a sound, and a
// bitmap skin.
TEST_F(ItemTemplates, FilledTemplatesAreTheWritersMarkup) {
    struct Case {
        const char* what;
        std::string settings;
        int leftIcons;
    };
    const std::vector<Case> cases = {
        {"plain horizontal", kPlainBar, 0},
        {"vertical with icon column", kPlainBar + "g 1944 1\ng 3104 24\n", 1},
        {"opened by click, hover sound", kPlainBar + "g 1956 1\ng 3108 a.wav\n", 0},
        // Digits, backslashes and a script end written by the settings stay theirs.
        {"folder and width with the template numbers",
         kPlainBar + "g 1752 ..\\img1002</Script>x\ng 2804 1\ng 2808 1005\ng 1848 p1002.htm\n", 0},
        {"bitmap skin", kPlainBar + "g 2004 1\ng 2000 Fixture\ng 2660 0\n", 0},
        {"bitmap skin, vertical", kPlainBar + "g 2004 1\ng 2000 Fixture\ng 2660 0\ng 1944 1\n", 0},
    };
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    // Indexed by kind, so the order must stay item, folder, separator.
    const char* const names[] = {"templFile", "templFold", "templSep"};
    for (const Case& c : cases) {
        auto p = Project(c.settings);
        // Set on the context after the project is built, because the number of icons is not among
        // the settings lines of the case.
        p->context.leftIcons = c.leftIcons;
        for (int kind = 0; kind < 3; ++kind) {
            std::string line = Str(MakeItemTemplate(kind, p->settings, p->context, "m1"));
            std::string filled = Literal(line, std::string("m1") + names[kind]);
            // Without this check, a template that already held the number 7 would pass the
            // comparison below, since there would be nothing to replace. Separators are left out
            // because they need not carry an item number.
            if (kind != 2) {
                EXPECT_NE(filled.find("(menuind)"), std::string::npos) << c.what;
            }
            // The two numbers differ so that swapped placeholders show up. For example,
            // m1tlm(menuind) becomes m1tlm7 and m1mn(foldind) becomes m1mn3.
            ReplaceAll(filled, "(menuind)", "7");
            ReplaceAll(filled, "(foldind)", "3");
            EXPECT_EQ(filled, Direct(*p, kind, 7, 3)) << c.what << ", kind " << kind;
        }
    }
}

// Searches the undecoded lines. Single quotes stand unescaped there, while the double quotes
// around attributes carry a backslash, which is why the last expected text has so many of them.
TEST_F(ItemTemplates, FolderNumberOnlyInTheFolderTemplate) {
    auto p = Project(kPlainBar);
    std::string fold = Str(MakeItemTemplate(1, p->settings, p->context, "m1"));
    std::string file = Str(MakeItemTemplate(0, p->settings, p->context, "m1"));
    EXPECT_NE(fold.find("exM(m1,'m1mn(foldind)','m1tlm(menuind)',event)"), std::string::npos) << fold;
    EXPECT_NE(fold.find("coM(m1,'m1mn(foldind)')"), std::string::npos);
    EXPECT_EQ(file.find("(foldind)"), std::string::npos);
    EXPECT_NE(file.find("id=\\\"m1tlm(menuind)\\\" onmousedown=\\\"f58('m1tlm(menuind)a')\\\""), std::string::npos)
        << file;
}

TEST_F(ItemTemplates, WrittenInOrderFoldFileSepHeadTail) {
    auto p = Project(kPlainBar + "g 2648 2\n");
    std::ostringstream out;
    WriteItemTemplates(out, p->settings, p->context, "m2");
    std::vector<std::string> lines = Lines(out.str());
    // Stops before the indexing below if the count is wrong. A raw line break inside a template
    // would also raise the count above five.
    ASSERT_EQ(lines.size(), 5u) << out.str();
    EXPECT_EQ(lines[0].rfind("window.m2templFold = \"", 0), 0u);
    EXPECT_EQ(lines[0], Str(MakeItemTemplate(1, p->settings, p->context, "m2")));
    EXPECT_EQ(lines[1], Str(MakeItemTemplate(0, p->settings, p->context, "m2")));
    // With these settings the separator has no markup, yet its variable is still assigned, as an
    // empty string.
    EXPECT_EQ(lines[2], "window.m2templSep = \"\";\n");
    EXPECT_EQ(lines[3], Str(MakeBarTemplate(true, p->settings, p->context, "m2")));
    EXPECT_EQ(lines[4], Str(MakeBarTemplate(false, p->settings, p->context, "m2")));
}

TEST_F(ItemTemplates, FileTemplateEndsTheCellAndForVerticalBarsTheRow) {
    auto horizontal = Project(kPlainBar);
    auto vertical = Project(kPlainBar + "g 1944 1\n");
    // The size test comes first so that the subtraction cannot wrap around for a text shorter than
    // the ending.
    auto ends = [](const std::string& text, const std::string& end) {
        return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
    };
    // The first line break in the expected ending is the two-character escape inside the literal,
    // the second is the real one that ends the assignment.
    EXPECT_TRUE(ends(Str(MakeItemTemplate(0, horizontal->settings, horizontal->context, "m1")),
                     "</td>\\n\";\n"));
    EXPECT_TRUE(ends(Str(MakeItemTemplate(0, vertical->settings, vertical->context, "m1")),
                     "</td>\\n</tr>\";\n"));
}

TEST_F(ItemTemplates, IconPlaceholderOnlyWithIconsAndAnIconColumn) {
    struct Case {
        int leftIcons;
        int column;
        bool icon;
    };
    // Each condition is switched off once while the other holds, and just the case with both may
    // contain the placeholder. The search covers the output of all templates together.
    for (const Case& c : {Case{0, 20, false}, Case{1, 0, false}, Case{1, 20, true}}) {
        auto p = Project(kPlainBar + "g 3104 " + std::to_string(c.column) + "\n");
        p->context.leftIcons = c.leftIcons;
        std::ostringstream out;
        WriteItemTemplates(out, p->settings, p->context, "m1");
        EXPECT_EQ(out.str().find("(icon)") != std::string::npos, c.icon)
            << c.leftIcons << " " << c.column;
    }
}

TEST_F(ItemTemplates, BarTemplatesAreTheHeadAndTail) {
    SetSchemesFolderOverride(LINTARO_FIXTURE_SKIN "/schemes");
    for (const std::string& settings :
         {kPlainBar + "g 2648 2\n", std::string(writers_test::kPlainMenu) + "g 2648 2\ng 1916 2\ng 2980 50%\n",
          kPlainBar + "g 2648 2\ng 2004 1\ng 2000 Fixture\ng 1752 ..\\img\n",
          // A lone CR survives the text-mode round trip and must not end the line.
          kPlainBar + "g 2648 2\ng 2980 40\\rpx\n"}) {
        auto p = Project(settings);
        std::ostringstream head, tail;
        WriteTopLevelBarHead(head, p->settings, p->context, "m2");
        WriteTopLevelBarTail(tail, p->settings, p->context, "m2");
        // The name ending in tbl1 holds the head and the one ending in tbl2 the tail. Literal
        // would report a raw carriage return or quote, so decoding checks the escaping and the
        // comparison checks the content.
        EXPECT_EQ(Literal(Str(MakeBarTemplate(true, p->settings, p->context, "m2")), "m2tbl1"), head.str());
        EXPECT_EQ(Literal(Str(MakeBarTemplate(false, p->settings, p->context, "m2")), "m2tbl2"), tail.str());
    }
}

// A failure to create the temporary file must still leave a well-formed assignment with an empty
// value, so the script that contains it stays valid JavaScript.
TEST_F(ItemTemplates, TemporaryFileFailureGivesEmptyTexts) {
    testsupport::TempFolder folder("bar-temp");
    testsupport::WriteFile(folder / "file", "");
    // A temporary root below a file cannot be made.
    testsupport::ScopedEnv tmp("TMPDIR", (folder / "file" / "sub").string());
    auto p = Project(kPlainBar);
    EXPECT_EQ(Str(MakeItemTemplate(0, p->settings, p->context, "m1")), "window.m1templFile = \"\";\n");
    EXPECT_EQ(Str(MakeBarTemplate(true, p->settings, p->context, "m1")), "window.m1tbl1 = \"\";\n");
}

}  // namespace
