// The structure editor on the headless window layer: what it draws where, and
// how injected mouse and key input edits the tree.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/MenuEditor.h"
#include "editor/tests/input_support.h"
#include "platform/win32/Cursor.h"
#include "platform/win32/Focus.h"
#include "platform/win32/Input.h"
#include "platform/win32/Menu.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/SystemMetrics.h"
#include "platform/win32/Timers.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

namespace {

using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;

using inputsupport::Pump;

// Runs the message loop for a stretch of real time, so that timers come due and get delivered. The
// 5 ms sleep keeps the wait from spinning, and the last Pump takes whatever arrived during the
// final sleep.
void PumpFor(int milliseconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    while (std::chrono::steady_clock::now() < end) {
        Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Pump();
}

// Only injects the key event. Nothing reacts until the queue is pumped, so several calls can build
// up one chord.
void Key(BYTE key, bool up = false) { keybd_event(key, 0, up ? DWORD(KEYEVENTF_KEYUP) : 0u, 0); }

// A key pressed and released with modifiers held, then the queue taken.
void Press(BYTE key, std::vector<BYTE> modifiers = {}) {
    // Modifiers go down before the key and come up after it in reverse order, so they enclose it.
    // The whole chord is queued before the single Pump, so the key must be judged by the modifiers
    // in force at its own place in the queue.
    for (BYTE m : modifiers) Key(m);
    Key(key);
    Key(key, true);
    for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) Key(*it, true);
    Pump();
}

// Path for a screenshot in the folder that the build passes in as a macro. An existing folder is
// fine; a failure to create it throws and fails the test.
std::string Png(const std::string& name) {
    const std::filesystem::path folder = LINTARO_EDITOR_PNG_DIR;
    std::filesystem::create_directories(folder);
    return (folder / name).string();
}

// Fixture with a real document and an editor child that fills a popup host. Tests act through
// injected input or direct calls on the tree, then read the result from the element tree, the view
// state, the layout, the pixels or the signal counters.
class MenuEditorTest : public ::testing::Test {
protected:
    // The signals are connected here and not in Build, because a test may call Build a second time
    // and a second connection would count every event twice.
    void SetUp() override {
        editor.SelectionChanged.connect([this] { ++selectionChanges; });
        editor.StructureChanged.connect([this] { ++structureChanges; });
        // Character codes are kept as integers so that 0 and 8 can be compared and printed like
        // the letters.
        editor.CharTyped.connect([this](UINT c) { typed.push_back(static_cast<int>(c)); });
        editor.TabPressed.connect([this] { ++tabs; });
        editor.RotateRequested.connect([this] { ++rotations; });
        Build(480, 300);
    }
    // A test that stops at a failed ASSERT in mid-drag can leave the mouse captured, so capture is
    // released first. The child goes before its host, and the Pump drains leftover messages before
    // the next test.
    void TearDown() override {
        if (::GetCapture() != nullptr) ::ReleaseCapture();
        editor.DestroyWindow();
        host.DestroyWindow();
        Pump();
    }

    // Creates the windows and an empty document; called again, it replaces the windows with ones
    // of another size. An ASSERT that fails in here leaves only this function, not the test that
    // called it.
    void Build(int width, int height) {
        if (host.m_hWnd != nullptr) {
            editor.DestroyWindow();
            host.DestroyWindow();
        }
        // A popup without border or caption has a client area as large as the window, so the
        // editor child covers all of width by height.
        ASSERT_TRUE(host.CreateEx(0, nullptr, "host", WS_POPUP | WS_VISIBLE, 100, 100, width, height, nullptr,
                                  nullptr));
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &host, 1));
        ::SetForegroundWindow(host.m_hWnd);
        // The document and the editor share one view state, the editor's own. Selecting through
        // ElementTree with that state is therefore seen by the editor after a Refresh.
        document.SetViewState(&editor.GetViewState());
        document.New();
        editor.SetProject(&document.GetProject());
        editor.SetCommandDispatch(&document.GetCommandDispatch());
        editor.SetFocus();
        editor.Refresh();
    }

    // Loads into the document that Build already connected, so the editor needs only a Refresh.
    // Element ids have to be looked up after this call.
    void Sample() {
        document.LoadSample();
        editor.Refresh();
    }

    // Id of the first element with exactly this caption. Where captions repeat, the one that
    // FindFirst reaches first wins, so use it for captions whose first match is the wanted one.
    int Find(const char* caption) const {
        struct Context {
            const char* caption;
        } context{caption};
        // The callback captures nothing and gets the caption through the void pointer. The context
        // lives on this stack frame, which is enough because the search ends before the return.
        return ElementTree::FindFirst(document.GetProject().elements, ElementTree::kRootId, &context,
                                      [](void* c, int id, const CElementDict& elements) {
                                          CString text;
                                          return ElementTree::GetElementText(id, elements, text) &&
                                                 text == static_cast<Context*>(c)->caption;
                                      });
    }
    // Id 0 gives "(none)", which keeps "nothing selected" apart from a placeholder, whose caption
    // is empty.
    std::string Caption(int id) const {
        CString text;
        ElementTree::GetElementText(id, document.GetProject().elements, text);
        return id == 0 ? "(none)" : std::string(static_cast<LPCSTR>(text));
    }
    std::string Selected() const { return Caption(editor.GetLayout().empty() ? 0 : SelectedId()); }
    // The cast is needed because GetViewState is not callable on a const editor; the state is only
    // read here.
    int SelectedId() const { return const_cast<CMenuEditor&>(editor).GetViewState().selected; }
    // Captions of a level, "" for a placeholder.
    std::vector<std::string> Level(int parent) const {
        // An unknown parent yields an empty list. GetNext returns the current child and advances
        // the position, which turns null after the last one.
        std::vector<std::string> captions;
        const CElementInfo* element = nullptr;
        if (!ElementTree::GetElement(parent, document.GetProject().elements, element)) return captions;
        for (POSITION pos = element->children.GetHeadPosition(); pos;) captions.push_back(Caption(element->children.GetNext(pos)));
        return captions;
    }
    // Takes the last child of the root without checking that it is a placeholder. After a drop
    // behind the placeholder the last child is a captioned element, so read the id before such a
    // drag.
    int TopLevelPlaceholder() const {
        const CElementInfo* root = nullptr;
        ElementTree::GetElement(ElementTree::kRootId, document.GetProject().elements, root);
        return root->children.GetTail();
    }
    // Counts the element itself plus all descendants, placeholders included. A folder holding one
    // leaf and one placeholder, both childless, gives 3.
    size_t SubtreeSize(int id) const {
        size_t size = 1;
        const CElementInfo* element = nullptr;
        if (ElementTree::GetElement(id, document.GetProject().elements, element))
            for (POSITION pos = element->children.GetHeadPosition(); pos;) size += SubtreeSize(element->children.GetNext(pos));
        return size;
    }
    size_t UndoCount() const { return document.GetProject().undoManager.GetRecords().size(); }
    const CCommandAction* LastUndo() const { return document.GetProject().undoManager.GetCurrent(); }

    // Client coordinates from the layout of this moment. A press or a hover can open pop-ups or
    // scroll, so ask again after each one instead of keeping an old point.
    CPoint Centre(int id) const { return editor.GetElementRect(id).CenterPoint(); }

    // Mouse input at a point of the editor's client area.
    void Mouse(DWORD flags, CPoint point) {
        // Injected mouse input is in screen coordinates while the tests think in client ones.
        // Points outside the client area are allowed and convert just the same.
        POINT screen = point;
        ::ClientToScreen(editor.m_hWnd, &screen);
        inputsupport::Mouse(flags, screen);
        Pump();
    }
    void Down(CPoint p) { Mouse(MOUSEEVENTF_LEFTDOWN, p); }
    void Move(CPoint p) { Mouse(0, p); }
    void Up(CPoint p) { Mouse(MOUSEEVENTF_LEFTUP, p); }
    // The first move of 6 pixels is past the drag threshold of 4, so the drag is already running
    // when the pointer reaches the target. Source and target are fixed before the press.
    void Drag(CPoint from, CPoint to) {
        Down(from);
        Move(CPoint(from.x + 6, from.y + 6));
        Move(to);
        Up(to);
    }

    // Paints whatever is still invalid before reading, so the colour shows the current state and
    // not the previous frame.
    COLORREF Pixel(int x, int y) {
        editor.UpdateWindow();
        HDC dc = ::GetDC(editor.m_hWnd);
        const COLORREF color = ::GetPixel(dc, x, y);
        ::ReleaseDC(editor.m_hWnd, dc);
        return color;
    }

    CWnd host;
    CMenuEditor editor;
    Menu::Document document;
    int selectionChanges = 0, structureChanges = 0, tabs = 0, rotations = 0;
    std::vector<int> typed;
};

// --- Painting ------------------------------------------------------------------

TEST_F(MenuEditorTest, AnEmptyMenuIsOneTypeHereCellAtTheMarginWithTheFocusedFrame) {
    // Build selects nothing itself, so the selection checked next is the one that a new document
    // starts with.
    const int placeholder = TopLevelPlaceholder();
    EXPECT_EQ(SelectedId(), placeholder);
    const CSize text = editor.MeasureText(CString());
    const CRect cell = editor.GetElementRect(placeholder);
    // The cell is the text plus 8 by 4 pixels of padding, but at least 64 by 32. A text of 50 by
    // 13 would give 58 by 17 and so end up at 64 by 32. An empty string is measured as the
    // placeholder's own text.
    EXPECT_EQ(cell, CRect(16, 16, 16 + std::max<int>(text.cx + 8, 64), 16 + std::max<int>(text.cy + 4, 32)));
    EXPECT_GE(cell.Width(), 64);
    EXPECT_EQ(cell.Height(), 32);
    ASSERT_TRUE(platform::win32::WriteWindowPng(host.m_hWnd, Png("structure-editor-empty.png")));
    // The dotted inner frame starts 4 pixels in: dots alternate with the background.
    EXPECT_EQ(Pixel(cell.left + 4, cell.top + 4), RGB(0x80, 0x80, 0x80));
    EXPECT_EQ(Pixel(cell.left + 5, cell.top + 4), RGB(0xF9, 0xF9, 0xF9));
    EXPECT_EQ(Pixel(cell.left + 6, cell.top + 4), RGB(0x80, 0x80, 0x80));
    // The focused selection frame: 4 pixels centred on the cell's edge.
    EXPECT_EQ(Pixel(cell.left - 2, cell.top + 10), RGB(255, 128, 0));
    // The frame covers the columns left - 2 to left + 1. The columns just outside, left + 2 and
    // left - 3, are read next to prove that it is no wider.
    EXPECT_EQ(Pixel(cell.left + 1, cell.top + 10), RGB(255, 128, 0));
    EXPECT_EQ(Pixel(cell.left + 2, cell.top + 10), RGB(0xF9, 0xF9, 0xF9));
    EXPECT_EQ(Pixel(cell.left - 3, cell.top + 10), GetSysColor(COLOR_WINDOW));
    // "type here" in the placeholder's grey, inside the cell.
    bool textSeen = false;
    // The scan stays clear of the selection frame and the dots. Any colour other than the
    // background and the dot grey counts as text, so the check does not depend on the font or its
    // smoothing.
    for (int x = cell.left + 4; x < cell.right - 4 && !textSeen; ++x)
        for (int y = cell.top + 8; y < cell.bottom - 8 && !textSeen; ++y)
            textSeen = Pixel(x, y) != RGB(0xF9, 0xF9, 0xF9) && Pixel(x, y) != RGB(0x80, 0x80, 0x80);
    EXPECT_TRUE(textSeen);
    // Without the focus the frame turns grey.
    host.SetFocus();
    EXPECT_EQ(Pixel(cell.left - 2, cell.top + 10), RGB(160, 160, 160));
}

TEST_F(MenuEditorTest, ABarWithItsOpenPopupsAndADashedPlaceholderOutline) {
    Sample();
    const int folder1 = Find("Sample folder 1"), folder2 = Find("Sample folder 2"), sub = Find("Subfolder");
    const int deep = Find("Item opened in a new window");
    // Selecting the deepest item opens the path to it.
    ElementTree::Select(deep, document.GetProject(), editor.GetViewState(), nullptr);
    // Select changes the view state without going through the editor, so the layout has to be
    // rebuilt before rectangles are read.
    editor.Refresh();
    ASSERT_TRUE(platform::win32::WriteWindowPng(host.m_hWnd, Png("structure-editor-sample.png")));

    const CRect f1 = editor.GetElementRect(folder1), f2 = editor.GetElementRect(folder2);
    const CRect ph = editor.GetElementRect(TopLevelPlaceholder());
    const CSize t1 = editor.MeasureText("Sample folder 1");
    // A captioned bar item is its text plus 24 pixels wide. With a text of 90 pixels the rectangle
    // runs from 16 to 130.
    EXPECT_EQ(f1, CRect(16, 16, 16 + t1.cx + 24, 16 + 32));
    // The right edge of a CRect is exclusive, so the column at f1.right is itself the one-pixel
    // gap. In the example above that is column 130, and folder 2 starts at 131.
    EXPECT_EQ(f2.left, f1.right + 1);
    EXPECT_EQ(ph.left, f2.right + 1);
    EXPECT_EQ(ph.Width(), std::max<int>(editor.MeasureText(CString()).cx + 8, 64));
    EXPECT_EQ(f2.Height(), 32);
    // Pop-ups: below a bar item at (+2, +2); beside a column item at (-2, +6).
    const CRect item = editor.GetElementRect(Find("Item"));
    EXPECT_EQ(item.TopLeft(), CPoint(f1.left + 2, f1.bottom + 2));
    const CRect s = editor.GetElementRect(sub);
    EXPECT_EQ(s.left, item.left);
    EXPECT_EQ(s.top, item.bottom + 1);
    EXPECT_EQ(s.Width(), item.Width());  // a column is as wide as its widest item
    EXPECT_EQ(editor.GetElementRect(deep).TopLeft(), CPoint(s.right - 2, s.top + 6));
    // Folder 2 is closed: its items are not drawn.
    EXPECT_TRUE(editor.GetElementRect(Find("Sample folder 2")).Width() > 0);
    // The bar, the two open pop-ups and the selected leaf's own placeholder.
    EXPECT_EQ(editor.GetLayout().size(), 3u + 3u + 2u + 1u);

    // Folders carry a dark arrow at their right end; the separator gap is dashed.
    bool arrow = false;
    // Looks along the middle row of the last 12 columns. The limit of 0x60 lies below the
    // outline's 0x80, so the grey outline cannot pass for the arrow.
    for (int x = f1.right - 12; x < f1.right; ++x)
        arrow = arrow || GetRValue(Pixel(x, f1.top + 16)) < 0x60;
    EXPECT_TRUE(arrow);
    EXPECT_EQ(Pixel(f1.right, f1.top), RGB(0x80, 0x80, 0x80));  // the outline joins across the gap
    // The gap alternates row by row between the separator colour and 0xE8, so three rows in
    // sequence are needed to tell a dash from a solid line.
    EXPECT_EQ(Pixel(f1.right, f1.top + 2), RGB(0xC5, 0xC5, 0xC5));
    EXPECT_EQ(Pixel(f1.right, f1.top + 3), RGB(0xE8, 0xE8, 0xE8));
    EXPECT_EQ(Pixel(f1.right, f1.top + 4), RGB(0xC5, 0xC5, 0xC5));
    // The placeholder's outline is dashed, the captioned items' solid.
    std::vector<bool> placeholderTop, itemTop;
    for (int x = ph.left; x < ph.left + 12; ++x) placeholderTop.push_back(Pixel(x, ph.top) == RGB(0x80, 0x80, 0x80));
    for (int x = f2.left; x < f2.left + 12; ++x) itemTop.push_back(Pixel(x, f2.top) == RGB(0x80, 0x80, 0x80));
    // Of 12 outline pixels a solid line gives 12. The dashed one must have between 6 and 11, which
    // leaves the phase and length of the dashes open.
    EXPECT_NE(std::count(placeholderTop.begin(), placeholderTop.end(), true), 12);
    EXPECT_GE(std::count(placeholderTop.begin(), placeholderTop.end(), true), 6);
    EXPECT_EQ(std::count(itemTop.begin(), itemTop.end(), true), 12);
}

TEST_F(MenuEditorTest, AVerticalTopLevelOpensPopupsBesideItsItems) {
    Sample();
    // Written straight into the settings, past any command, so it takes effect in the layout only
    // with the Refresh below.
    document.GetProject().menuSettings.Orientation() = 1;
    const int folder1 = Find("Sample folder 1");
    ElementTree::Select(Find("Item"), document.GetProject(), editor.GetViewState(), nullptr);
    editor.Refresh();
    ASSERT_TRUE(platform::win32::WriteWindowPng(host.m_hWnd, Png("structure-editor-vertical.png")));
    const CRect f1 = editor.GetElementRect(folder1), f2 = editor.GetElementRect(Find("Sample folder 2"));
    EXPECT_EQ(f1.TopLeft(), CPoint(16, 16));
    EXPECT_EQ(f2.TopLeft(), CPoint(16, f1.bottom + 1));
    // Turned vertical, the top level is laid out as a column, so both folders get the same width
    // although their captions are measured separately.
    EXPECT_EQ(f1.Width(), f2.Width());
    EXPECT_EQ(editor.GetElementRect(Find("Item")).TopLeft(), CPoint(f1.right - 2, f1.top + 6));
}

// Results are cut off, not rounded: from 0xE8 to 0x80 at 0.33 is 232 - 34.32 = 197.68, which gives
// 197 or 0xC5. A factor below 0 or not a number returns the first colour, one above 1 the second.
// NaN fails every ordered comparison, so a plain range check would let it through.
TEST(MenuEditorColours, InterpolationGivesTheTableColours) {
    struct Case {
        CMenuEditor::Argb from, to;
        double t;
        CMenuEditor::Argb expected;
    } cases[] = {
        {0xFFE8E8E8, 0xFFFFFFFF, 0.75, 0xFFF9F9F9},  // placeholder background
        {0xFFE8E8E8, 0xFF000000, 0.25, 0xFFAEAEAE},  // placeholder text
        {0xFFE8E8E8, 0xFF808080, 0.33, 0xFFC5C5C5},  // separator
        {0x00000000, 0xFF00FF00, 0.5, 0x7F007F00},   // every channel, alpha included
        {0xFF112233, 0xFF445566, -1, 0xFF112233},
        {0xFF112233, 0xFF445566, std::nan(""), 0xFF112233},
        {0xFF112233, 0xFF445566, 1.5, 0xFF445566},
    };
    for (const Case& c : cases) EXPECT_EQ(CMenuEditor::InterpolateColor(c.from, c.to, c.t), c.expected) << c.t;
}

// --- Mouse ---------------------------------------------------------------------

TEST_F(MenuEditorTest, ThreePixelsSelectWithoutDraggingFourStartTheDrag) {
    Sample();
    const int folder2 = Find("Sample folder 2");
    const CPoint start = Centre(folder2);
    Down(start);
    EXPECT_EQ(SelectedId(), folder2);
    // Three pixels on both axes still count as a click. Capture is taken only when the drag
    // begins, so none may be held here.
    Move(CPoint(start.x + 3, start.y - 3));
    EXPECT_EQ(editor.GetMouseState(), CMenuEditor::Pressed);
    EXPECT_EQ(::GetCapture(), nullptr);
    Up(CPoint(start.x + 3, start.y - 3));
    EXPECT_EQ(editor.GetMouseState(), CMenuEditor::Idle);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 1", "Sample folder 2", ""}));

    const CPoint again(start.x + 12, start.y);  // not a double click
    Down(again);
    // Four pixels on a single axis are enough to start the drag.
    Move(CPoint(again.x, again.y + 4));
    EXPECT_EQ(editor.GetMouseState(), CMenuEditor::Dragging);
    EXPECT_EQ(::GetCapture(), editor.m_hWnd);
    // Comparing handles works because LoadCursor returns the same shared handle for a system
    // cursor each time.
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
    ASSERT_TRUE(platform::win32::WriteWindowPng(host.m_hWnd, Png("structure-editor-drag.png")));
    Up(CPoint(again.x, again.y + 4));
    EXPECT_EQ(::GetCapture(), nullptr);
}

TEST_F(MenuEditorTest, DropsGoBeforeTheElementUnderThePointOrAfterTheLast) {
    Sample();
    const int folder1 = Find("Sample folder 1"), folder2 = Find("Sample folder 2");
    const size_t undo = UndoCount();
    // Onto the middle of folder 1: before it.
    Drag(Centre(folder2), Centre(folder1));
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 2", "Sample folder 1", ""}));
    EXPECT_EQ(SelectedId(), folder2);
    EXPECT_EQ(structureChanges, 1);
    // The move must be one record that starts its own step, so a single undo takes it back.
    ASSERT_EQ(UndoCount(), undo + 1);
    ASSERT_EQ(LastUndo()->kind, CCommandAction::Move);
    EXPECT_EQ(LastUndo()->startsStep, 1);
    // To the right of the last element of the bar: appended.
    const CRect last = editor.GetElementRect(TopLevelPlaceholder());
    // The point is right of the trailing placeholder, so the folder lands behind it and the
    // placeholder is no longer last.
    Drag(Centre(folder2), CPoint(last.right + 20, last.top + 10));
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 1", "", "Sample folder 2"}));
    // Outside every element the nearest one wins: folder 1, before it.
    Drag(Centre(folder2), CPoint(0, 0));
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 2", "Sample folder 1", ""}));
}

TEST_F(MenuEditorTest, TheNoCursorOverAPlaceholdersOtherLevelOrTheDraggedSubtree) {
    Sample();
    const int folder1 = Find("Sample folder 1"), folder2 = Find("Sample folder 2");
    const CPoint f1 = Centre(folder1);
    Down(f1);  // opens folder 1, so its items show
    Move(CPoint(f1.x, f1.y + 5));
    // "Item" is inside the folder being dragged, and an element cannot move into its own subtree.
    Move(Centre(Find("Item")));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_NO));
    Move(Centre(folder2));  // opens folder 2, which closes folder 1
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
    // Dropping before folder 2 puts folder 1 where it already stands, so the order does not
    // change.
    Up(Centre(folder2));
    // Dropped inside its own subtree does nothing.
    const std::vector<std::string> before = Level(ElementTree::kRootId);
    // The press opens folder 1 again, which gives "Subfolder" a rectangle by the time its centre
    // is asked for.
    Down(Centre(folder1));
    Move(CPoint(Centre(folder1).x + 5, Centre(folder1).y));
    Move(Centre(Find("Subfolder")));
    Up(Centre(Find("Subfolder")));
    EXPECT_EQ(Level(ElementTree::kRootId), before);

    // A placeholder of the pop-up dragged onto the bar.
    const CElementInfo* f1Element = nullptr;
    ElementTree::GetElement(folder1, document.GetProject().elements, f1Element);
    const int popupPlaceholder = f1Element->children.GetTail();
    // Selecting the placeholder opens the pop-up that contains it; without that there would be no
    // cell to grab.
    ElementTree::Select(popupPlaceholder, document.GetProject(), editor.GetViewState(), nullptr);
    editor.Refresh();
    const CPoint p = Centre(popupPlaceholder);
    Down(p);
    Move(CPoint(p.x, p.y + 5));
    // Another element of the same level is a valid target for a placeholder. The bar is a
    // different level, so the cursor changes to the refusal there and the drop must leave both
    // levels alone.
    Move(Centre(Find("Subfolder")));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_SIZEALL));
    Move(Centre(folder2));
    EXPECT_EQ(::GetCursor(), ::LoadCursor(nullptr, IDC_NO));
    Up(Centre(folder2));
    EXPECT_EQ(Level(folder1), (std::vector<std::string>{"Item", "Subfolder", ""}));
    EXPECT_EQ(Level(ElementTree::kRootId), before);
}

TEST_F(MenuEditorTest, EscapeDuringADragDropsItWhereItBegan) {
    Sample();
    const int folder2 = Find("Sample folder 2");
    const size_t undo = UndoCount();
    Down(Centre(folder2));
    Move(Centre(Find("Sample folder 1")));
    ASSERT_EQ(editor.GetMouseState(), CMenuEditor::Dragging);
    Press(VK_ESCAPE);
    EXPECT_EQ(editor.GetMouseState(), CMenuEditor::Idle);
    EXPECT_EQ(::GetCapture(), nullptr);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 1", "Sample folder 2", ""}));
    EXPECT_EQ(UndoCount(), undo);
    EXPECT_EQ(structureChanges, 0);
    EXPECT_EQ(SelectedId(), folder2);
    // The button is still down after Escape. Its release over another element must not carry out
    // the cancelled drop.
    Up(Centre(Find("Sample folder 1")));
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 1", "Sample folder 2", ""}));
}

TEST_F(MenuEditorTest, DraggingPastTheEdgeScrollsEveryFiftyMilliseconds) {
    // A narrow window makes the sample's bar wider than the client area, so there is something to
    // scroll to.
    Build(200, 120);
    Sample();
    const int folder2 = Find("Sample folder 2");
    // Grabs near the left edge because the middle of the folder may lie outside the 200 pixels.
    const CPoint grab(editor.GetElementRect(folder2).left + 6, Centre(folder2).y);
    Down(grab);
    Move(CPoint(grab.x, grab.y + 5));
    ASSERT_EQ(editor.GetMouseState(), CMenuEditor::Dragging);
    // The offset is negative once the content has moved left, so its negation is the distance
    // scrolled.
    const int start = -editor.GetLayout().offsetX;  // the click scrolled folder 2 into view
    CRect client;
    editor.GetClientRect(&client);
    Move(CPoint(client.right + 10, 20));
    EXPECT_EQ(editor.GetAutoScroll(), CMenuEditor::ScrollRight);
    PumpFor(300);
    const int scrolled = -editor.GetLayout().offsetX - start;
    // Each tick scrolls by 5 pixels. 300 ms at 50 ms a tick allow 6 ticks or 30 pixels; the lower
    // bound of 2 ticks leaves room for a slow machine.
    EXPECT_GE(scrolled, 10);
    EXPECT_LE(scrolled, 30);
    EXPECT_EQ(scrolled % 5, 0);
    Move(CPoint(client.right - 10, 20));
    EXPECT_EQ(editor.GetAutoScroll(), CMenuEditor::ScrollNone);
    // More than two timer periods, so a timer that was still running would show as further
    // movement.
    PumpFor(120);
    EXPECT_EQ(-editor.GetLayout().offsetX - start, scrolled);
    Up(CPoint(client.right - 10, 20));
}

// --- Keyboard ------------------------------------------------------------------

TEST_F(MenuEditorTest, ArrowKeysWalkTheTreeWithoutWrappingAround) {
    Sample();
    editor.SetFocus();
    ElementTree::Select(Find("Sample folder 1"), document.GetProject(), editor.GetViewState(), nullptr);
    editor.Refresh();
    // Each step starts from the selection that the one before left, so the order of the rows
    // matters and one wrong step upsets the rows after it.
    struct Step {
        BYTE key;
        const char* selected;
    } steps[] = {
        {VK_LEFT, "Sample folder 1"},   // no previous sibling
        {VK_UP, "Sample folder 1"},     // nothing above a bar
        {VK_RIGHT, "Sample folder 2"},
        {VK_LEFT, "Sample folder 1"},
        {VK_DOWN, "Item"},
        {VK_DOWN, "Subfolder"},
        {VK_RIGHT, "Item opened in a new window"},
        {VK_LEFT, "Subfolder"},
        {VK_UP, "Item"},
        {VK_UP, "Sample folder 1"},     // the first item of a pop-up below the bar
    };
    for (const Step& step : steps) {
        Press(step.key);
        EXPECT_EQ(Selected(), step.selected) << "key " << int(step.key);
    }
    // A vertical top level: Up stops at the first pop-up item, Left at the top level.
    document.GetProject().menuSettings.Orientation() = 1;
    editor.Refresh();
    // The walk ended on folder 1. In a vertical top level the axes swap: Down goes to the next
    // folder and Right enters its pop-up.
    Press(VK_DOWN);
    EXPECT_EQ(Selected(), "Sample folder 2");
    Press(VK_RIGHT);
    // Folder 2 has an "Item" of its own; only captions are compared here. The first Left returns
    // to folder 2 and the second has nowhere to go.
    EXPECT_EQ(Selected(), "Item");
    Press(VK_UP);
    EXPECT_EQ(Selected(), "Item");
    Press(VK_LEFT);
    Press(VK_LEFT);
    EXPECT_EQ(Selected(), "Sample folder 2");
}

TEST_F(MenuEditorTest, DeleteAsksBeforeRemovingACaptionedItemNotAPlaceholder) {
    Sample();
    ScriptedAnswerer answers;
    // Installs the script for this test only. It is declared after the answers, so it is removed
    // before they are destroyed.
    ScopedAnswerer scope(answers);
    const int folder1 = Find("Sample folder 1"), folder2 = Find("Sample folder 2");
    ElementTree::Select(folder1, document.GetProject(), editor.GetViewState(), nullptr);
    editor.Refresh();
    // The answer has to be queued first, because the box opens and is answered while Press pumps
    // the messages.
    answers.Answer(IDNO);
    Press(VK_DELETE);
    ASSERT_EQ(answers.Boxes().size(), 1u);
    EXPECT_EQ(answers.Boxes()[0].text, "Remove selected element and all elements it contains?");
    EXPECT_EQ(answers.Boxes()[0].caption, "Remove");
    EXPECT_EQ(answers.Boxes()[0].type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
    EXPECT_EQ(answers.Boxes()[0].owner, editor.m_hWnd);
    EXPECT_EQ(Level(ElementTree::kRootId).size(), 3u);

    const size_t undo = UndoCount();
    // Must be counted before the removal, as the folder's children are gone from the tree
    // afterwards.
    const size_t subtree = SubtreeSize(folder1);
    answers.Answer(IDYES);
    Press(VK_DELETE);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 2", ""}));
    EXPECT_EQ(SelectedId(), folder2);  // the next sibling
    EXPECT_EQ(structureChanges, 1);
    // One undo step: the subtree's records, only the first starting it.
    const auto& records = document.GetProject().undoManager.GetRecords();
    // Removal records each element of the subtree separately, so the history grows by the size of
    // the subtree and not by one.
    ASSERT_EQ(records.size(), undo + subtree);
    int starts = 0;
    for (auto it = std::next(records.begin(), static_cast<long>(undo)); it != records.end(); ++it) {
        EXPECT_EQ((*it)->kind, CCommandAction::Remove);
        starts += (*it)->startsStep;
    }
    // Exactly one record starts a step, so one undo brings the whole folder back.
    EXPECT_EQ(starts, 1);

    // Insert puts a new placeholder before the selection; Delete removes it unasked.
    Press(VK_INSERT);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"", "Sample folder 2", ""}));
    EXPECT_EQ(LastUndo()->kind, CCommandAction::Add);
    EXPECT_EQ(Caption(SelectedId()), "");
    Press(VK_DELETE);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 2", ""}));
    // Still the two questions from before: removing the placeholder asked nothing.
    EXPECT_EQ(answers.Boxes().size(), 2u);
    // The trailing placeholder stays.
    ElementTree::Select(TopLevelPlaceholder(), document.GetProject(), editor.GetViewState(), nullptr);
    Press(VK_DELETE);
    EXPECT_EQ(Level(ElementTree::kRootId).size(), 2u);
}

TEST_F(MenuEditorTest, TypedKeysBecomeCaptionCharacters) {
    Sample();
    editor.SetFocus();
    struct Case {
        BYTE key;
        std::vector<BYTE> modifiers;
        std::vector<int> typed;
    } cases[] = {
        {'A', {}, {'a'}},
        {'A', {VK_SHIFT}, {'A'}},
        {'A', {VK_CONTROL}, {}},
        {'1', {VK_SHIFT}, {'1'}},
        {'7', {}, {'7'}},
        {VK_SUBTRACT, {}, {'-'}},
        {VK_OEM_MINUS, {}, {'-'}},
        {VK_SPACE, {}, {' '}},
        {VK_BACK, {}, {8}},
        {VK_RETURN, {}, {0}},  // through its character
        {VK_F2, {}, {0}},
        {VK_OEM_PERIOD, {}, {}},
        {VK_TAB, {}, {}},
    };
    for (const Case& c : cases) {
        typed.clear();
        Press(c.key, c.modifiers);
        EXPECT_EQ(typed, c.typed) << "key " << int(c.key);
    }
    // Tab raises its own signal instead of a character, and just one row of the table presses it.
    EXPECT_EQ(tabs, 1);
    // Caps Lock on: upper case.
    Press(VK_CAPITAL);
    typed.clear();
    Press('Q');
    // Caps Lock is a toggle, so it is pressed again to keep later input in lower case.
    Press(VK_CAPITAL);
    EXPECT_EQ(typed, std::vector<int>{'Q'});
    // F9 asks for a rotation; a double click opens the caption.
    Press(0x78);
    EXPECT_EQ(rotations, 1);
    typed.clear();
    const CPoint p = Centre(Find("Sample folder 2"));
    Down(p);
    Up(p);
    Down(p);
    Up(p);
    // Two clicks give a single 0, so the first click on its own does not open the caption.
    EXPECT_EQ(typed, std::vector<int>{0});
    EXPECT_EQ(Selected(), "Sample folder 2");
}

// --- Context menu ----------------------------------------------------------------

struct MenuSeen {
    HMENU menu = nullptr;
    std::vector<UINT> states;  // rotate, insert, remove
    int shown = 0;
    bool menuWindow = false;  // a menu window was up when the timer fired
};
// Global because a timer callback has no parameter for user data.
MenuSeen seen;

void CALLBACK ReadMenu(HWND, UINT, UINT_PTR id, DWORD) {
    // Makes the timer fire once. The id comes from the parameter since a timer without a window
    // gets a generated one.
    KillTimer(nullptr, id);
    ++seen.shown;
    seen.menuWindow = false;
    // Searches the top-level windows for the system's menu class, "#32768". Longer class names are
    // cut to 15 characters and still cannot match.
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT)) {
        char name[16] = "";
        GetClassNameA(w, name, sizeof name);
        seen.menuWindow = seen.menuWindow || (std::string(name) == "#32768" && IsWindowVisible(w));
    }
    // Masked to the greyed bit, an enabled command reads as 0. For an unknown id GetMenuState
    // returns all bits set, which would read as greyed.
    seen.states = {GetMenuState(seen.menu, 1, MF_BYCOMMAND) & MF_GRAYED, GetMenuState(seen.menu, 2, MF_BYCOMMAND) & MF_GRAYED,
                   GetMenuState(seen.menu, 3, MF_BYCOMMAND) & MF_GRAYED};
    // Escape ends the menu's loop. Without it the click that opened the menu would never return to
    // the test.
    keybd_event(VK_ESCAPE, 0, 0, 0);
    keybd_event(VK_ESCAPE, 0, KEYEVENTF_KEYUP, 0);
}

TEST_F(MenuEditorTest, TheContextMenuEnablesRemoveOnlyWhereItCanRemove) {
    Sample();
    seen = MenuSeen{};
    seen.menu = editor.GetContextMenu();
    // Four positions hold three commands: the texts are read at positions 0, 2 and 3, while the
    // callback asks by the ids 1 to 3.
    ASSERT_EQ(GetMenuItemCount(seen.menu), 4);
    char text[32] = "";
    GetMenuStringA(seen.menu, 0, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Rotate Menu");
    GetMenuStringA(seen.menu, 2, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Insert Item");
    GetMenuStringA(seen.menu, 3, text, sizeof text, MF_BYPOSITION);
    EXPECT_STREQ(text, "Remove Item");

    // The timer has to be running before the click, because the click does not return while the
    // menu is open.
    SetTimer(nullptr, 0, 20, ReadMenu);
    Mouse(MOUSEEVENTF_RIGHTDOWN, Centre(TopLevelPlaceholder()));
    Mouse(MOUSEEVENTF_RIGHTUP, Centre(TopLevelPlaceholder()));
    EXPECT_EQ(seen.shown, 1);
    EXPECT_TRUE(seen.menuWindow);
    EXPECT_EQ(seen.states, (std::vector<UINT>{0, 0, MF_GRAYED}));  // the trailing placeholder stays
    EXPECT_EQ(SelectedId(), TopLevelPlaceholder());

    SetTimer(nullptr, 0, 20, ReadMenu);
    Mouse(MOUSEEVENTF_RIGHTDOWN, Centre(Find("Sample folder 1")));
    Mouse(MOUSEEVENTF_RIGHTUP, Centre(Find("Sample folder 1")));
    EXPECT_EQ(seen.shown, 2);
    EXPECT_EQ(seen.states, (std::vector<UINT>{0, 0, 0}));
    // The right click also selected folder 1, which opened its pop-up. That gives the next part
    // something to close.
    EXPECT_FALSE(editor.GetViewState().open.IsEmpty());

    // Off every element: no menu, and the pop-ups close.
    SetTimer(nullptr, 0, 20, ReadMenu);
    Mouse(MOUSEEVENTF_RIGHTDOWN, CPoint(400, 250));
    Mouse(MOUSEEVENTF_RIGHTUP, CPoint(400, 250));
    // No menu loop waits for the 20 ms timer this time, so the test pumps long enough for the
    // callback to run and report that no menu window is there.
    PumpFor(40);
    EXPECT_EQ(seen.shown, 3);
    EXPECT_FALSE(seen.menuWindow);
    EXPECT_TRUE(editor.GetViewState().open.IsEmpty());

    // A chosen item arrives as a command.
    ElementTree::Select(Find("Sample folder 2"), document.GetProject(), editor.GetViewState(), nullptr);
    // SendMessage returns after the command has been handled, so the level can be read without a
    // Pump. The new placeholder goes before the selected folder 2.
    editor.SendMessage(WM_COMMAND, CMenuEditor::CommandInsert, 0);
    EXPECT_EQ(Level(ElementTree::kRootId), (std::vector<std::string>{"Sample folder 1", "", "Sample folder 2", ""}));
}

}  // namespace
