// The edit control: typing, selection by keys and mouse, undo, the clipboard,
// notifications, margins and how it draws.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/controls/tests/ControlTestSupport.h"
#include "platform/win32/tests/RecordedTable.h"
#include "platform/win32/Caret.h"
#include "platform/win32/Clipboard.h"
#include "platform/win32/GlobalMemory.h"
#include "platform/win32/Paint.h"
#include "platform/win32/controls/Edit.h"

using namespace ctltest;
using platform::win32::recorded::RecordedTable;
using wintest::MessageLog;

namespace {

// Passed in the menu argument of CreateWindowEx, which for a child window carries the control id.
// Edits that a test creates directly with a null menu have the id 0 instead.
constexpr int kEditId = 7;

// EM_GETSEL with null pointers packs the start into the low word and the end into the high word,
// so this works only while both positions fit in 16 bits.
DWORD Sel(HWND edit) {
    return static_cast<DWORD>(SendMessage(edit, EM_GETSEL, 0, 0));
}

// The pair is ordered by position and does not tell which end holds the caret. A selection made
// from 5 back to 2 still reads as {2, 5}.
std::pair<int, int> Selection(HWND edit) {
    const DWORD sel = Sel(edit);
    return {LOWORD(sel), HIWORD(sel)};
}

// The low word is narrowed to SHORT so that a character scrolled out to the left keeps its
// negative x instead of reading as a value near 65535.
int PosX(HWND edit, int index) { return static_cast<SHORT>(LOWORD(SendMessage(edit, EM_POSFROMCHAR, index, 0))); }

// Gives each test a fresh parent window and font. The parent matters as much as the edit: it
// receives the notifications that are counted and the colour requests that a test can answer.
class EditTest : public ::testing::Test {
protected:
    void SetUp() override {
        parent_ = wintest::MakeWindow("parent", WS_POPUP | WS_VISIBLE, 100, 100, 320, 220);
        font_ = CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Tahoma");
        wintest::Pump();
    }
    // Destroying the parent destroys its child edits too, so the font is deleted only after the
    // edits that used it are gone. The log is cleared last, after pumping, so that messages from
    // the teardown do not reach the next test.
    void TearDown() override {
        DestroyWindow(parent_);
        DeleteObject(font_);
        wintest::Pump();
        MessageLog::Get().Clear();
    }
    // Sends the font, pumps, then clears the log, so counts start from zero after creation. The
    // log is shared: making a second edit also wipes what was recorded for the first, so read
    // Changes before calling this again.
    HWND MakeEdit(DWORD style, int width = 180, int height = 24, const char* text = "") {
        HWND edit = CreateWindowExA(0, WC_EDITA, text, WS_CHILD | WS_VISIBLE | style, 10, 10, width, height, parent_,
                                    reinterpret_cast<HMENU>(kEditId), nullptr, nullptr);
        SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        wintest::Pump();
        MessageLog::Get().Clear();
        return edit;
    }
    // Reading does not reset the count, so later expectations in a test include the earlier
    // changes. Each comparison adds 0 or 1.
    int Changes(HWND edit) {
        int n = 0;
        for (WORD code : CommandCodes(parent_, edit)) n += code == EN_CHANGE;
        return n;
    }
    HWND parent_ = nullptr;
    HFONT font_ = nullptr;
};

TEST_F(EditTest, TypingAndKeysEditTheTextAndTheSelection) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SetFocus(edit);
    Type("hello world");
    EXPECT_EQ(WindowText(edit), "hello world");
    // One notification per typed character, and "hello world" has eleven.
    EXPECT_EQ(Changes(edit), 11);
    EXPECT_EQ(Selection(edit), std::make_pair(11, 11));

    // One action with the whole text and selection expected after it.
    struct Step {
        const char* what;
        std::function<void()> act;
        const char* text;
        int selStart, selEnd;
    };
    // The steps run in order on one edit, each starting from the state the last one left, so
    // inserting or moving one alters what the later ones must expect. For example, Right then
    // Delete starts at 0 in "llo ther", moves to 1 and removes the second "l"; Down, Down, Up then
    // goes 1, 2, 3, 2.
    const std::vector<Step> steps = {
        {"Ctrl+Left goes to the word's start", [] { Chord({VK_CONTROL}, VK_LEFT, true); }, "hello world", 6, 6},
        {"Shift+End selects to the end", [] { Chord({VK_SHIFT}, VK_END, true); }, "hello world", 6, 11},
        {"typing replaces the selection", [] { Type("there"); }, "hello there", 11, 11},
        {"Backspace removes before the caret", [] { Key(VK_BACK); }, "hello ther", 10, 10},
        {"Home", [] { Key(VK_HOME, true); }, "hello ther", 0, 0},
        {"Shift+Right twice", [] { Chord({VK_SHIFT}, VK_RIGHT, true); Chord({VK_SHIFT}, VK_RIGHT, true); }, "hello ther", 0, 2},
        {"Delete removes the selection", [] { Key(VK_DELETE, true); }, "llo ther", 0, 0},
        {"Right then Delete removes one", [] { Key(VK_RIGHT, true); Key(VK_DELETE, true); }, "lo ther", 1, 1},
        {"Left with a selection collapses it to its start",
         [] { Chord({VK_SHIFT}, VK_RIGHT, true); Key(VK_LEFT, true); }, "lo ther", 1, 1},
        {"Up and Down move like Left and Right on one line", [] { Key(VK_DOWN, true); Key(VK_DOWN, true); Key(VK_UP, true); },
         "lo ther", 2, 2},
        {"End", [] { Key(VK_END, true); }, "lo ther", 7, 7},
        {"Backspace at the start does nothing", [] { Key(VK_HOME, true); Key(VK_BACK); }, "lo ther", 0, 0},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(WindowText(edit), step.text) << step.what;
        EXPECT_EQ(Selection(edit), std::make_pair(step.selStart, step.selEnd)) << step.what;
    }
    // Every change of the text was reported once: 11 typed, "world" replaced
    // by five letters, a backspace, two deletes.
    EXPECT_EQ(Changes(edit), 11 + 5 + 1 + 2);
}

TEST_F(EditTest, UndoTakesBackTheLastChangeAndAgainRedoesIt) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "start");
    SetFocus(edit);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0)) << "a text set from outside leaves nothing to undo";
    Key(VK_END, true);
    Type("ing");  // one typing run is one change to undo
    EXPECT_TRUE(SendMessage(edit, EM_CANUNDO, 0, 0));
    // Undo swaps the current text with the saved one, so the first Ctrl+Z removes "ing" and the
    // second brings it back.
    Chord({VK_CONTROL}, 'Z');
    EXPECT_EQ(WindowText(edit), "start");
    Chord({VK_CONTROL}, 'Z');
    EXPECT_EQ(WindowText(edit), "starting");
    SendMessage(edit, EM_EMPTYUNDOBUFFER, 0, 0);
    EXPECT_FALSE(SendMessage(edit, EM_CANUNDO, 0, 0));
    // With the buffer emptied, undo must leave the text alone; otherwise "start" would return
    // here.
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(edit), "starting");
    // A deletion after typing is a change of its own.
    Type("s");
    // From "startings" the two backspaces give "starting" and then "startin". Undo restores a
    // single character, so the result is neither "startings" nor the text before the "s" was
    // typed.
    Key(VK_BACK);
    Key(VK_BACK);
    SendMessage(edit, WM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(edit), "starting") << "the last backspace came back, the run before it stays";
}

// The clipboard's text, as another program would read or leave it.
std::string ClipboardText() {
    // A clipboard that cannot be opened yields "(not open)", while one without CF_TEXT yields an
    // empty string, so a failed comparison shows which of the two happened.
    std::string text;
    if (!OpenClipboard(nullptr)) return "(not open)";
    // The block still belongs to the clipboard, so it is copied into the string while locked and
    // is not freed here.
    if (HANDLE block = GetClipboardData(CF_TEXT)) {
        text = static_cast<const char*>(GlobalLock(block));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return text;
}

void SetClipboardText(const std::string& text) {
    // A failed ASSERT returns from this helper only; the calling test records the failure and
    // carries on with the old clipboard contents.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // CF_TEXT is read up to its terminating zero, so the block holds one byte more than the text.
    // It is allocated movable, as the clipboard requires, and must be locked to get a pointer.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    // Once this succeeds the system owns the block, which is why it is unlocked beforehand and not
    // freed afterwards.
    SetClipboardData(CF_TEXT, block);
    CloseClipboard();
}

TEST_F(EditTest, CutCopyAndPasteGoThroughTheClipboard) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "copy this word");
    SetFocus(edit);
    // In "copy this word" the range 5 to 9 is "this"; the end position is exclusive.
    SendMessage(edit, EM_SETSEL, 5, 9);
    Chord({VK_CONTROL}, 'C');
    EXPECT_EQ(ClipboardText(), "this");
    EXPECT_EQ(Changes(edit), 0);
    // Cut by message, pasted back by keys elsewhere; each change reported.
    SendMessage(edit, EM_SETSEL, 0, 5);
    SendMessage(edit, WM_CUT, 0, 0);
    EXPECT_EQ(WindowText(edit), "this word");
    EXPECT_EQ(ClipboardText(), "copy ");
    Key(VK_END, true);
    Chord({VK_CONTROL}, 'V');
    EXPECT_EQ(WindowText(edit), "this wordcopy ");
    // The cut and the paste count one each, however many characters they move; the copy before
    // them added none.
    EXPECT_EQ(Changes(edit), 2);
    // Paste undoes as one change.
    SendMessage(edit, EM_UNDO, 0, 0);
    EXPECT_EQ(WindowText(edit), "this word");

    // A single line takes what comes before a line break; a multi-line edit
    // takes it all; the limit cuts a paste.
    SetClipboardText("first\r\nsecond");
    // An end of -1 selects the whole text, so the paste replaces it instead of inserting at the
    // caret.
    SendMessage(edit, EM_SETSEL, 0, -1);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(edit), "first");
    HWND multi = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL, 180, 60);
    SendMessage(multi, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(multi), "first\r\nsecond");
    SendMessage(edit, EM_SETSEL, 0, -1);
    // The paste replaces all five selected characters, so the full limit of 3 is available and
    // "first" is cut to "fir".
    SendMessage(edit, EM_LIMITTEXT, 3, 0);
    SendMessage(edit, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(edit), "fir");

    // A password is never copied out; read-only text is copied, not cut.
    HWND secret = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, 180, 24, "hidden");
    // A known value is placed first, so that a copy or cut from the password edit would show up by
    // overwriting it.
    SetClipboardText("kept");
    SendMessage(secret, EM_SETSEL, 0, -1);
    SendMessage(secret, WM_COPY, 0, 0);
    SendMessage(secret, WM_CUT, 0, 0);
    EXPECT_EQ(ClipboardText(), "kept");
    EXPECT_EQ(WindowText(secret), "hidden");
    HWND fixed = MakeEdit(ES_AUTOHSCROLL | ES_READONLY, 180, 24, "fixed");
    SendMessage(fixed, EM_SETSEL, 0, -1);
    SendMessage(fixed, WM_CUT, 0, 0);
    // The clipboard is read after both messages, so it proves the copy. That the cut removed
    // nothing is seen from the unchanged text.
    SendMessage(fixed, WM_COPY, 0, 0);
    EXPECT_EQ(ClipboardText(), "fixed");
    EXPECT_EQ(WindowText(fixed), "fixed");
    SendMessage(fixed, WM_PASTE, 0, 0);
    EXPECT_EQ(WindowText(fixed), "fixed");
}

TEST_F(EditTest, MousePlacesTheCaretAndSelects) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "alpha beta gamma");
    // A height inside the only line of text; the tests below vary x alone.
    const int y = 6;
    // A click just right of a character boundary, and just left of the next one.
    Click(edit, PosX(edit, 3) + 1, y);
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_EQ(Selection(edit), std::make_pair(3, 3));
    // One pixel left of boundary 4 is still inside character 3, yet the caret goes to 4: a click
    // picks the nearest boundary, not the start of the character under the mouse.
    Click(edit, PosX(edit, 4) - 1, y);
    EXPECT_EQ(Selection(edit), std::make_pair(4, 4));
    // Right of the text: the end.
    Click(edit, 175, y);
    EXPECT_EQ(Selection(edit), std::make_pair(16, 16));
    // A drag selects from press to release; Shift+click extends from the anchor.
    Drag(edit, PosX(edit, 6), y, PosX(edit, 10), y);
    EXPECT_EQ(Selection(edit), std::make_pair(6, 10));
    // The drag left its anchor at 6, so extending to the end gives 6 to 16. An anchor at the caret
    // would have given 10 to 16.
    Click(edit, 175, y, true);
    EXPECT_EQ(Selection(edit), std::make_pair(6, 16));
    // The mouse is captured for a drag, and a release that kept the capture would take the mouse
    // from other windows.
    EXPECT_EQ(GetCapture(), nullptr);
    // A double click takes the word.
    SendMessage(edit, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(PosX(edit, 8), y));
    // Character 8 lies inside "beta", which spans 6 to 10, so the space after the word is not
    // taken.
    EXPECT_EQ(Selection(edit), std::make_pair(6, 10));
}

TEST_F(EditTest, SetSelClampsAndMinusOneDeselects) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "0123456789");
    struct Case {
        int start, end, selStart, selEnd;
    };
    // The order matters for the last case: a start of -1 drops the selection and keeps the caret
    // where it was, and {100, 100} has just clamped it to 10. The pair {5, 2} checks that reversed
    // ends are reported in ascending order.
    const Case cases[] = {{2, 5, 2, 5}, {5, 2, 2, 5}, {0, -1, 0, 10}, {3, 100, 3, 10}, {100, 100, 10, 10}, {-1, 0, 10, 10}};
    for (const Case& c : cases) {
        SendMessage(edit, EM_SETSEL, static_cast<WPARAM>(c.start), static_cast<LPARAM>(c.end));
        EXPECT_EQ(Selection(edit), std::make_pair(c.selStart, c.selEnd)) << c.start << "," << c.end;
    }
    // The caret stays at the end given last, whatever the order.
    SendMessage(edit, EM_SETSEL, 7, 3);
    SetFocus(edit);
    // After 7, 3 the anchor is 7 and the caret 3, so Shift+Left extends to 2 and gives 2 to 7.
    // With the caret at 7 it would shrink the selection to 3 to 6.
    Chord({VK_SHIFT}, VK_LEFT, true);
    EXPECT_EQ(Selection(edit), std::make_pair(2, 7));
}

TEST_F(EditTest, LimitCutsWhatIsTypedAndGetTextCutsToTheBuffer) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL);
    SendMessage(edit, EM_LIMITTEXT, 5, 0);
    SetFocus(edit);
    Type("abcdefgh");
    EXPECT_EQ(WindowText(edit), "abcde");
    EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
    // Filled with non-zero bytes so that the terminator must come from the control. The size of 4
    // includes it, leaving room for three characters, which is also the returned count.
    char small[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(SendMessage(edit, WM_GETTEXT, sizeof small, reinterpret_cast<LPARAM>(small)), 3);
    EXPECT_STREQ(small, "abc");
    // The length is that of the whole text, unaffected by the short read before.
    EXPECT_EQ(SendMessage(edit, WM_GETTEXTLENGTH, 0, 0), 5);
    // Without ES_AUTOHSCROLL what would not fit the window is refused.
    HWND narrow = CreateWindowExA(0, WC_EDITA, "", WS_CHILD | WS_VISIBLE, 10, 60, 40, 24, parent_, nullptr, nullptr, nullptr);
    SendMessage(narrow, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    SetFocus(narrow);
    Type("wwwwwwwwwwwwwwww");
    const std::string kept = WindowText(narrow);
    // Both bounds are needed: an edit that refused everything would satisfy the width check below
    // just as well.
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), 16u);
    const int right = 40 - static_cast<int>(HIWORD(SendMessage(narrow, EM_GETMARGINS, 0, 0)));
    EXPECT_LE(static_cast<int>(LOWORD(SendMessage(narrow, EM_GETMARGINS, 0, 0))) +
                  [&] {
                      HDC dc = GetDC(narrow);
                      // A DC from GetDC starts with the system font, so without this the width
                      // would be measured in a font the edit does not use.
                      SelectObject(dc, font_);
                      SIZE size;
                      GetTextExtentPoint32(dc, kept.c_str(), static_cast<int>(kept.size()), &size);
                      ReleaseDC(narrow, dc);
                      return static_cast<int>(size.cx);
                  }(),
              right);
}

TEST_F(EditTest, MultiLineWrapsAtWordsAndTakesReturn) {
    HWND edit = MakeEdit(ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN, 120, 80);
    SetWindowTextA(edit, "the quick brown fox jumps over the lazy dog");
    EXPECT_EQ(Changes(edit), 0) << "a multi-line edit reports no change for a text set from outside";
    const int lines = static_cast<int>(SendMessage(edit, EM_GETLINECOUNT, 0, 0));
    // With a single line the loop below would never check a wrap, so the test stops here.
    ASSERT_GT(lines, 1);
    const std::string text = WindowText(edit);
    RECT format;
    SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    HDC dc = GetDC(edit);
    SelectObject(dc, font_);
    for (int i = 0; i < lines; i++) {
        const int start = static_cast<int>(SendMessage(edit, EM_LINEINDEX, i, 0));
        // EM_LINELENGTH takes a character index within the line, not a line number, hence the
        // start position from EM_LINEINDEX.
        const int length = static_cast<int>(SendMessage(edit, EM_LINELENGTH, start, 0));
        if (i > 0) {
            EXPECT_EQ(text[start - 1], ' ') << "line " << i << " starts after a space";
        }
        // The space at a wrap belongs to the line before it and may hang past the right edge, so
        // trailing spaces are dropped before measuring.
        std::string shown = text.substr(start, length);
        while (!shown.empty() && shown.back() == ' ') shown.pop_back();
        SIZE size;
        GetTextExtentPoint32(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
        EXPECT_LE(size.cx, format.right - format.left) << "line " << i << " fits: '" << shown << "'";
    }
    ReleaseDC(edit, dc);

    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 3, 3);
    Key(VK_RETURN);
    // The break goes in at 3, after "the", so the space that followed it now begins the next line.
    // The caret ends at 5, and Ctrl+Return adds the second break there.
    EXPECT_EQ(WindowText(edit).substr(0, 6), "the\r\n ");
    Chord({VK_CONTROL}, VK_RETURN);
    EXPECT_EQ(WindowText(edit).substr(0, 7), "the\r\n\r\n");
    EXPECT_EQ(Changes(edit), 2);
    // Down keeps the column; Home and End stay within the line.
    SendMessage(edit, EM_SETSEL, 0, 0);
    Key(VK_DOWN, true);
    EXPECT_EQ(Selection(edit).first, 5);
    Key(VK_DOWN, true);
    Key(VK_END, true);
    // An index of -1 asks for the line that holds the caret.
    const int line = static_cast<int>(SendMessage(edit, EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0));
    EXPECT_EQ(line, 2);
    const int start = static_cast<int>(SendMessage(edit, EM_LINEINDEX, 2, 0));
    EXPECT_EQ(Selection(edit).first, start + SendMessage(edit, EM_LINELENGTH, start, 0));
}

TEST_F(EditTest, PasswordShowsOnlyTheCharacter) {
    HWND secret = MakeEdit(ES_AUTOHSCROLL | ES_PASSWORD, 180, 24);
    // The reference edit has the same size, font and style apart from the password bit, and stands
    // lower down so that the two do not overlap.
    HWND plain = CreateWindowExA(0, WC_EDITA, "***", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 60, 180, 24, parent_,
                                 nullptr, nullptr, nullptr);
    SendMessage(plain, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    EXPECT_EQ(SendMessage(secret, EM_GETPASSWORDCHAR, 0, 0), '*');
    SetFocus(secret);
    Type("abc");
    EXPECT_EQ(WindowText(secret), "abc");
    // The focus leaves the edit so that its caret is not among the compared pixels.
    SetFocus(parent_);
    Settle(parent_);
    for (int x = 0; x < 60; x++)
        for (int y = 0; y < 16; y++)
            ASSERT_EQ(PixelAt(secret, x, y), PixelAt(plain, x, y)) << x << "," << y;
    SendMessage(secret, EM_SETPASSWORDCHAR, '#', 0);
    SetWindowTextA(plain, "###");
    Settle(parent_);
    int differ = 0;
    for (int x = 0; x < 60; x++)
        for (int y = 0; y < 16; y++) differ += PixelAt(secret, x, y) != PixelAt(plain, x, y);
    EXPECT_EQ(differ, 0);
    // No password character: the text itself shows.
    SendMessage(secret, EM_SETPASSWORDCHAR, 0, 0);
    // Clearing the character also removes the style bit, so code can tell from the style alone
    // whether the text is masked.
    EXPECT_FALSE(GetWindowLongA(secret, GWL_STYLE) & ES_PASSWORD);
}

// The margins that come with a font, and where the text then starts, as the
// recorded platform has them: the margins are half the font's average
// character width and come with WM_SETFONT; the first character is drawn at
// the left margin (plus the border of a bordered edit).
TEST_F(EditTest, FontMarginsFollowTheRecordedRule) {
    const RecordedTable table = RecordedTable::Load("ctl_edit_margins.tsv");
    // The recorded rows are tested against the rule first, then live edits against the same rule,
    // so a failure shows whether the record or the control departs from it.
    for (const auto& row : table.Where("step", "WM_SETFONT")) {
        // The division drops the remainder: an average width of 5 gives margins of 2.
        const int ave = std::stoi(row.Fact("ave", "font"));
        EXPECT_EQ(row.Number("left"), ave / 2) << "recorded line " << row.Line();
        EXPECT_EQ(row.Number("right"), ave / 2) << "recorded line " << row.Line();
        EXPECT_EQ(row.Number("pos0"), row.Number("left") + 2 * row.Number("border")) << "recorded line " << row.Line();
    }
    for (const char* face : {"Tahoma", "Verdana"}) {
        for (int height : {-11, -13, -16, -24}) {
            for (bool border : {false, true}) {
                HFONT font = CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, face);
                HWND edit = CreateWindowExA(0, WC_EDITA, "Wg", WS_CHILD | WS_VISIBLE | (border ? DWORD(WS_BORDER) : 0u), 10,
                                            10, 180, 24, parent_, nullptr, nullptr, nullptr);
                const std::string where = std::string(face) + " " + std::to_string(height) + (border ? " border" : "");
                // Before any font is set both margins are zero.
                EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), 0) << where;
                SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                HDC dc = GetDC(edit);
                SelectObject(dc, font);
                TEXTMETRICA tm;
                GetTextMetrics(dc, &tm);
                ReleaseDC(edit, dc);
                const int margin = tm.tmAveCharWidth / 2;
                const DWORD margins = static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0));
                EXPECT_EQ(LOWORD(margins), margin) << where;
                EXPECT_EQ(HIWORD(margins), margin) << where;
                const int b = border ? 2 : 0;
                EXPECT_EQ(PosX(edit, 0), margin + b) << where;
                RECT rect;
                SendMessage(edit, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&rect));
                EXPECT_EQ(rect.left, margin + b) << where;
                EXPECT_EQ(rect.right, 180 - margin - b) << where;
                // A bordered edit moves the text down by 2 only if the line plus 2 pixels above
                // and below fits the height of 24, that is, up to a text height of 20. Taller
                // fonts start at 0.
                const int top = border && 24 >= tm.tmHeight + 4 ? 2 : 0;
                EXPECT_EQ(rect.top, top) << where;
                // A text height of 13 with a border gives 2 to 15; one of 29 starts at 0 and is
                // cut at 24.
                EXPECT_EQ(rect.bottom, std::min<int>(top + tm.tmHeight, 24)) << where;
                SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(3, 5));
                EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(3, 5)) << where;
                // Only the right margin is flagged, so the zero in the low word is ignored and the
                // left stays 3, while EC_USEFONTINFO turns the right one back into the font's
                // value.
                SendMessage(edit, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, EC_USEFONTINFO));
                EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(3, margin)) << where;
                // Setting even the same font again overwrites margins that were set by hand.
                SendMessage(edit, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
                EXPECT_EQ(SendMessage(edit, EM_GETMARGINS, 0, 0), MAKELONG(margin, margin)) << where;
                DestroyWindow(edit);
                DeleteObject(font);
            }
        }
    }
}

// Where the leftmost ink of a line of text lies in a window's client area.
int FirstInkColumn(HWND hwnd, int rows) {
    // Columns form the outer loop, so the first hit is the leftmost. Only pure black counts; a
    // lighter edge pixel of a smoothed glyph is passed over.
    for (int x = 0; x < 60; x++)
        for (int y = 0; y < rows; y++)
            if (PixelAt(hwnd, x, y) == RGB(0, 0, 0)) return x;
    return -1;
}

TEST_F(EditTest, TheMarginIsWhereTheFirstGlyphIsDrawn) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "Wg");
    // The grid's own widening of the margin.
    const DWORD margins = static_cast<DWORD>(SendMessage(edit, EM_GETMARGINS, 0, 0));
    // Two pixels more than the font's margin make sure the drawing follows the margin that was set
    // and not the default one.
    SendMessage(edit, EM_SETMARGINS, EC_LEFTMARGIN, MAKELPARAM(LOWORD(margins) + 2, 0));
    const int margin = LOWORD(SendMessage(edit, EM_GETMARGINS, 0, 0));
    Settle(parent_);
    // The same text drawn by hand at x = margin in a window of its own.
    HWND reference = wintest::MakeWindow("reference", WS_CHILD | WS_VISIBLE, 10, 60, 180, 24, parent_);
    // Pending painting is finished first, since a later repaint would wipe what is drawn by hand
    // below.
    Settle(reference);
    HDC dc = GetDC(reference);
    RECT all{0, 0, 180, 24};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    SelectObject(dc, font_);
    TextOut(dc, margin, 0, "Wg", 2);
    ReleaseDC(reference, dc);
    const int ink = FirstInkColumn(edit, 16);
    // Rules out -1, which both searches would return for blank windows and which would then
    // compare as equal.
    ASSERT_GT(ink, 0);
    EXPECT_EQ(ink, FirstInkColumn(reference, 16));
    EXPECT_EQ(PosX(edit, 0), margin);
}

TEST_F(EditTest, ColoursComeFromTheParent) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "text");
    HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
    std::vector<UINT> asked;
    // The handler holds references to locals of this test, so it must be removed before they go
    // out of scope; TearDown still sends messages to the parent after that.
    MessageLog::Get().OnMessage(parent_, [&](HWND, UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
        if (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC) return false;
        asked.push_back(message);
        // The background colour applies behind the glyphs and the returned brush to the rest of
        // the client area, so both are set to yellow.
        SetBkColor(reinterpret_cast<HDC>(wParam), RGB(255, 255, 0));
        result = reinterpret_cast<LRESULT>(yellow);
        return true;
    });
    InvalidateRect(edit, nullptr, TRUE);
    Settle(parent_);
    // A point far right of and below the short text, where only the brush shows.
    EXPECT_EQ(PixelAt(edit, 170, 20), RGB(255, 255, 0));
    ASSERT_FALSE(asked.empty());
    // One settle may paint more than once, so only the latest request is compared.
    EXPECT_EQ(asked.back(), static_cast<UINT>(WM_CTLCOLOREDIT));
    // Disabled (and read-only) edits ask as static controls do.
    EnableWindow(edit, FALSE);
    Settle(parent_);
    EXPECT_EQ(asked.back(), static_cast<UINT>(WM_CTLCOLORSTATIC));
    MessageLog::Get().OnMessage(parent_, nullptr);
    DeleteObject(yellow);
}

TEST_F(EditTest, TheCaretSitsAtTheInsertionPointAndBlinks) {
    HWND edit = MakeEdit(ES_AUTOHSCROLL, 180, 24, "caret");
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 2, 2);
    Settle(parent_);
    POINT caret;
    ASSERT_TRUE(GetCaretPos(&caret));
    EXPECT_EQ(caret.x, PosX(edit, 2));
    // The caret column is inverted where nothing else is drawn (below the glyphs' ink).
    const int y = caret.y + 1;
    // The caret may be showing or hidden at this moment, so the loop looks for a change from this
    // pixel and not for a given colour.
    const COLORREF first = PixelAt(edit, caret.x, y);
    SetCaretBlinkTime(20);
    bool toggled = false;
    // Waits at least 500 ms in total, many times the 20 ms blink time, and stops at the first
    // change.
    for (int i = 0; i < 100 && !toggled; i++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        wintest::Pump();
        toggled = PixelAt(edit, caret.x, y) != first;
    }
    // The blink time is not tied to this window, so it is set back for whatever runs next.
    SetCaretBlinkTime(530);
    EXPECT_TRUE(toggled);
    SetFocus(parent_);
    EXPECT_FALSE(GetCaretPos(&caret)) << "losing the focus destroys the caret";
}

}  // namespace
