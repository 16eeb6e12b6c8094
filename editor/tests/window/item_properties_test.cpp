// The item properties panel beside a structure editor on the headless window
// layer: rows written into the document, the keys of the panel, the typed
// caption and the choosers.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/ItemProperties.h"
#include "editor/MenuEditor.h"
#include "editor/tests/window/panel_support.h"
#include "platform/win32/CommonDialogs.h"
#include "platform/win32/Focus.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "propertygrid/InPlaceEdit.h"
#include "propertygrid/Feels.h"
#include "propertygrid/InPlaceList.h"
#include "testsupport/TestSupport.h"

namespace {

using panelsupport::Press;
using panelsupport::Pump;
using panelsupport::PumpFor;
using panelsupport::Type;
using platform::win32::ScopedAnswerer;
using platform::win32::ScriptedAnswerer;
using R = CItemProperties;

// Drives the properties panel next to a structure editor and checks what reaches the document. An
// edit goes from a grid row through the handler into the selected element, leaves undo records,
// and comes back to the rows through the document's changed signal. SetUp has to join the
// document, editor, panel and handler before the sample is loaded. Dialogs are answered by a
// scripted answerer, and typed captions depend on a short timer, so those tests pump messages for
// a set time.
class ItemPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The FILE icon gets a different shade from the CUST ones. The names are written out of
        // order, so a sorted icon list cannot come from the order of creation.
        for (const char* name : {"FILE1.GIF", "CUST10.GIF", "CUST2.GIF", "CUST1.GIF"})
            panelsupport::WriteImage(graphics / name, 16, 16, name[0] == 'F' ? 0.2 : 0.8);
        ASSERT_TRUE(frame.CreateEx(0, AfxRegisterWndClass(0), "frame", WS_POPUP | WS_VISIBLE, 0, 0, 760, 480, nullptr,
                                   nullptr));
        ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 420, 480), &frame, 1));
        ASSERT_TRUE(panel.Create(WS_CHILD | WS_VISIBLE | WS_TABSTOP, CRect(430, 0, 760, 480), &frame, 2));
        panel.ShowToolbar(false);
        panel.ShowMargin(true);
        panel.ShowDescription(true);
        panel.SetDescriptionHeight(96);
        ::SetForegroundWindow(frame.m_hWnd);
        document.SetViewState(&editor.GetViewState());
        document.New();
        editor.SetProject(&document.GetProject());
        editor.SetCommandDispatch(&document.GetCommandDispatch());
        handler = std::make_unique<ItemPropertiesHandler>(&panel, &document, &editor, graphics.Path());
        // The slots of the change signal in the editor's order.
        document.changed.connect([this] {
            // The editor is refreshed first and the panel reloaded after it, on each change of the
            // document.
            editor.Refresh();
            handler->Reload();
        });
        editor.CharTyped.connect([this](UINT c) { handler->OnEditorChar(c); });
        panel.FocusLeft.connect([this] { ++focusLeft; });
        panel.TextTyped.connect([this] { ++typed; });
        document.LoadSample();
        // Cleared after the sample is loaded, so that a set flag in a test comes from the test's
        // own edits.
        document.modified = false;
        // The structure editor starts with the focus; the Tab and Escape tests expect it to return
        // there.
        editor.SetFocus();
        Pump();
    }
    void TearDown() override {
        // The handler goes first because it was given pointers to the panel and the editor, whose
        // windows are destroyed next.
        handler.reset();
        panel.DestroyWindow();
        editor.DestroyWindow();
        frame.DestroyWindow();
        Pump();
    }

    int Find(const char* caption) const {
        // The caption travels through the walk's untyped argument. The const_cast only fits the
        // parameter type; the callback reads the text and does not write it. The first element
        // with that caption wins.
        return ElementTree::FindFirst(document.GetProject().elements, ElementTree::kRootId, const_cast<char*>(caption),
                                      [](void* c, int id, const CElementDict& elements) {
                                          CString text;
                                          return ElementTree::GetElementText(id, elements, text) &&
                                                 text == static_cast<const char*>(c);
                                      });
    }
    void Select(int id) {
        ElementTree::Select(id, document.GetProject(), editor.GetViewState(), &document.GetCommandDispatch());
        // The rows are reloaded explicitly, so they show the new element whether or not selecting
        // it raises the changed signal.
        handler->Reload();
    }
    int Selected() { return ElementTree::GetSelection(editor.GetViewState()); }
    std::string Property(const char* name, int id = 0) {
        CString value;
        // An id of 0 stands for the selected element. "(none)" keeps a property that was never
        // stored apart from one stored as an empty text, which a cleared colour leaves behind.
        if (!ElementTree::GetElementProperty(id ? id : Selected(), name, document.GetProject().elements, value))
            return "(none)";
        return value.str();
    }
    std::string Caption(int id = 0) {
        CString text;
        ElementTree::GetElementText(id ? id : Selected(), document.GetProject().elements, text);
        return text.str();
    }
    // Tests take the difference of two counts to learn how many changes an edit recorded.
    size_t Records() const { return document.GetProject().undoManager.GetRecords().size(); }
    // A row edited as the grid reports it: its text set, then the changed hook.
    void Edit(int id, const std::string& text) {
        panel.SetRowText(id, text.c_str());
        // SetRowText is followed by the hook by hand, because it is the hook that lets the handler
        // write the rows to the element.
        panel.OnPropertyChanged(panel.FindItem(id));
    }
    std::string Icon(const char* name) const { return graphics.Path() + "/" + name; }
    HWND Focus() const { return ::GetFocus(); }
    CWnd* CaptionEditor() { return panel.GetRowEditor(R::Caption); }

    testsupport::TempFolder graphics;
    CWnd frame;
    CMenuEditor editor;
    CItemProperties panel;
    Menu::Document document;
    std::unique_ptr<ItemPropertiesHandler> handler;
    ScriptedAnswerer answerer;
    // Declared after the answerer it refers to, so it is destroyed first and never outlives it.
    ScopedAnswerer scoped{answerer};
    int focusLeft = 0;
    int typed = 0;
};

TEST_F(ItemPanelTest, EveryRowWritesItsPropertyAndOnlyDifferencesAreRecorded) {
    Select(Find("Sample folder 1"));
    EXPECT_EQ(Property("TextStyle"), "(none)");
    EXPECT_EQ(panel.GetRowText(R::FontStyle).str(), "Regular");  // shown without being stored
    EXPECT_EQ(panel.GetRowText(R::Caption).str(), "Sample folder 1");

    struct Case {
        // Each case builds on the ones before it, since they all edit the same element. The order
        // matters: the repeated StatusText records nothing only because the same text was stored
        // earlier.
        int row;
        std::string text;
        const char* property;  // null: the caption
        std::string stored;
        size_t records;
    } cases[] = {
        // The first edit also stores the default font style.
        {R::Url, "https://example.com/a.htm", "URL", "https://example.com/a.htm", 2},
        {R::StatusText, "Go there", "StatusText", "Go there", 1},
        {R::Frame, "_top", "Frame", "_top", 1},
        {R::FontStyle, "Bold Italic", "TextStyle", "Bold Italic", 1},
        {R::LeftIcon, Icon("CUST2.GIF"), "LeftIcon", Icon("CUST2.GIF"), 1},
        {R::RightIcon, Icon("FILE1.GIF"), "RightIcon", Icon("FILE1.GIF"), 1},
        {R::TextColor, "#ff8000", "TextColor", "#FF8000", 1},
        {R::BackgroundColor, "navy", "BgColor", "Navy", 1},
        {R::PopupWidth, "180", "PopupWidth", "180", 1},
        {R::PopupBackgroundColor, "00ff00", "PopupBgColor", "#00FF00", 1},
        {R::Caption, "Products", nullptr, "Products", 1},
        {R::StatusText, "Go there", "StatusText", "Go there", 0},  // the same value again: nothing
        {R::TextColor, "not a colour", "TextColor", "", 1},       // no colour empties the row
    };
    for (const Case& c : cases) {
        const size_t before = Records();
        // Reset for each case, so the check below also shows that writing an unchanged value, with
        // 0 records, still marks the document as modified.
        document.modified = false;
        Edit(c.row, c.text);
        EXPECT_EQ(c.property ? Property(c.property) : Caption(), c.stored) << c.row;
        EXPECT_EQ(Records() - before, c.records) << c.row;
        EXPECT_TRUE(document.modified) << c.row;
    }
    // All eleven values stay with the element.
    EXPECT_EQ(handler->GetValues().size(), 11u);
    EXPECT_EQ(Property("BgColor"), "Navy");
    EXPECT_EQ(Property("LeftIcon"), Icon("CUST2.GIF"));
}

TEST_F(ItemPanelTest, StoredColoursAreRewrittenInTheirShownFormAfterAnyEdit) {
    const int id = Find("Sample folder 2");
    // Stored directly in the tree with a null command dispatch, so the spellings "ff8000" and
    // "fuchsia" stay as written until the panel touches them.
    ElementTree::SetElementProperty(true, id, "TextColor", "ff8000", document.GetProject(), nullptr);
    ElementTree::SetElementProperty(true, id, "BgColor", "fuchsia", document.GetProject(), nullptr);
    Select(id);
    EXPECT_EQ(panel.GetRowText(R::TextColor).str(), "#FF8000");
    // The width has nothing to do with the colours. An edit writes the whole set of rows, and that
    // is what turns "ff8000" into "#FF8000".
    Edit(R::PopupWidth, "200");
    EXPECT_EQ(Property("TextColor", id), "#FF8000");
    EXPECT_EQ(Property("BgColor", id), "Fuchsia");  // the table's first name of the colour
    EXPECT_EQ(Property("URL", id), "https://www.w3.org/");
}

TEST_F(ItemPanelTest, AFirstCaptionOnThePlaceholderAddsANewPlaceholder) {
    const CElementInfo* root = nullptr;
    ElementTree::GetElement(ElementTree::kRootId, document.GetProject().elements, root);
    // The placeholder is the last child of the root. Its id and the count are copied now, because
    // root refers to the live element and its list grows with the edit.
    const int placeholder = root->children.GetTail();
    const size_t count = root->children.GetCount();
    Select(placeholder);
    EXPECT_EQ(panel.GetRowText(R::Caption).str(), "");
    Edit(R::Caption, "News");
    EXPECT_EQ(Caption(placeholder), "News");
    ASSERT_EQ(root->children.GetCount(), count + 1);
    // The old placeholder has become "News", so the new last child must be a different, empty
    // element.
    EXPECT_TRUE(ElementTree::IsElementEmpty(root->children.GetTail(), document.GetProject().elements));
}

TEST_F(ItemPanelTest, EscapeAndTabApplyTheRowAndGiveTheFocusBack) {
    Select(Find("Sample folder 1"));
    // Tab: the typed text is applied.
    ASSERT_NE(panel.EditRowById(R::StatusText), nullptr);
    Type("abc");
    Press(VK_TAB);
    PumpFor(40);
    EXPECT_EQ(Property("StatusText"), "abc");
    EXPECT_EQ(Focus(), editor.m_hWnd);
    EXPECT_EQ(focusLeft, 1);
    // Escape: the editor goes back to the row's value, which is applied.
    Select(Find("Sample folder 2"));
    ASSERT_NE(panel.EditRowById(R::StatusText), nullptr);
    Type("x");
    Press(VK_ESCAPE);
    PumpFor(40);
    // The typed "x" is dropped and the row is empty again. An empty row that was never stored adds
    // no property, so the font style on the next line is what proves that the rows were written.
    EXPECT_EQ(Property("StatusText"), "(none)");
    EXPECT_EQ(Property("TextStyle"), "Regular");  // the row set was written
    EXPECT_EQ(Focus(), editor.m_hWnd);
    // One signal for each time the focus left the panel: once for Tab, once for Escape.
    EXPECT_EQ(focusLeft, 2);
}

TEST_F(ItemPanelTest, UpAndDownMoveTheEditorBetweenRowsAndStopAtTheEnds) {
    Select(Find("Sample folder 1"));
    ASSERT_NE(panel.EditRowById(R::Url), nullptr);
    // Gives -1 when no row is selected, so a lost selection fails the comparison instead of
    // reading a null item.
    auto selectedId = [this] {
        GWCVisibleDeepIterator row = panel.GetSelection();
        return row.GetItem() ? row.GetItem()->GetId() : -1;
    };
    Press(VK_DOWN);
    EXPECT_EQ(selectedId(), R::StatusText);
    // The focus is inside the panel but not on the grid itself, so an editor has been opened in
    // the new row and typing can go on.
    EXPECT_TRUE(::IsChild(panel.m_hWnd, Focus()) && !panel.HasGridFocus());
    Press(VK_UP);
    // Two steps up from the status text: first back to the URL row, then to the caption.
    Press(VK_UP);
    EXPECT_EQ(selectedId(), R::Caption);
    EXPECT_NE(CaptionEditor(), nullptr);
    // The last row, given a text editor here: Down keeps the editor where it is.
    GWCDeepIterator last = panel.FindItem(R::PopupBackgroundColor);
    last.GetItem()->SetFeel(panel.GetFeel("edit"));
    ASSERT_NE(panel.StartEditing(last), nullptr);
    // The window handle is kept to show that Down at the end leaves the open editor with the
    // focus, and not just the same row selected.
    const HWND open = Focus();
    Press(VK_DOWN);
    EXPECT_EQ(selectedId(), R::PopupBackgroundColor);
    EXPECT_EQ(Focus(), open);
    // Without the category rows the caption row is the first: Up keeps it.
    panel.GetListWnd()->SetViewMode(GWC_VIEW_FLAT);
    ASSERT_EQ(panel.GetFirstItem().GetItem()->GetId(), R::Caption);
    ASSERT_NE(panel.EditRowById(R::Caption), nullptr);
    const HWND caption = Focus();
    Press(VK_UP);
    EXPECT_EQ(selectedId(), R::Caption);
    EXPECT_EQ(Focus(), caption);
}

TEST_F(ItemPanelTest, TypedCaptionReachesTheElementOnceARunOfKeysEnds) {
    Select(Find("Sample folder 1"));
    ASSERT_NE(panel.EditRowById(R::Caption), nullptr);
    // Moves the caret behind the existing text, so the typed letters are appended and do not land
    // in front of it or replace a selection.
    Press(VK_END);
    Type("ab");
    EXPECT_EQ(typed, 0);
    // No time has been pumped for the timer yet, so the letters exist only in the row's editor.
    EXPECT_EQ(Caption(), "Sample folder 1");
    // 80 ms is well past the 25 ms delay, which starts again with each key, so "a" and "b"
    // together make one signal.
    PumpFor(80);
    EXPECT_EQ(typed, 1);  // once for the run, 25 ms after its last key
    EXPECT_EQ(Caption(), "Sample folder 1ab");
    EXPECT_FALSE(document.modified);  // only when the editor closes
    Type("c");
    PumpFor(80);
    EXPECT_EQ(typed, 2);
    EXPECT_EQ(Caption(), "Sample folder 1abc");
}

TEST_F(ItemPanelTest, TheTypingTimerNeverTakesAnotherWindowsText) {
    Select(Find("Sample folder 1"));
    // Tab within 25 ms of the key: the timer stops and the applied caption stays.
    ASSERT_NE(panel.EditRowById(R::Caption), nullptr);
    Press(VK_END);
    Type("z");
    Press(VK_TAB);
    // Waits beyond the moment at which the timer would have fired; typed staying at 0 shows that
    // Tab stopped it.
    PumpFor(80);
    EXPECT_EQ(typed, 0);
    EXPECT_EQ(Caption(), "Sample folder 1z");
    // The focus taken away otherwise: the timer fires, but the structure
    // editor's text is no caption.
    ASSERT_NE(panel.EditRowById(R::Caption), nullptr);
    Press(VK_END);
    Type("q");
    editor.SetFocus();
    PumpFor(80);
    // The "q" is kept because the caption editor applies its text when it loses the focus, not
    // because of the timer.
    EXPECT_EQ(Caption(), "Sample folder 1zq");
    EXPECT_FALSE(ElementTree::IsElementEmpty(Selected(), document.GetProject().elements));
}

TEST_F(ItemPanelTest, ALetterTypedInTheStructureEditorStartsTheCaptionEdit) {
    Select(Find("Sample folder 2"));
    editor.SetFocus();
    // The key code of S without Shift types a small "s".
    Press('S');
    // The letter is in the caption at once, with no wait: the handler writes this first character
    // itself, and only later keys pass through the timer.
    EXPECT_EQ(Caption(), "Sample folder 2s");
    CWnd* caption = CaptionEditor();
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(Focus(), caption->m_hWnd);
    Type("x");  // goes on in the open editor
    PumpFor(80);
    EXPECT_EQ(Caption(), "Sample folder 2sx");
    handler->OnEditorChar(8);  // backspace removes the last character
    EXPECT_EQ(Caption(), "Sample folder 2s");
    document.modified = false;
    // Taking the focus back closes the caption editor, so the next call has to open it again.
    editor.SetFocus();
    handler->OnEditorChar(0);  // Enter or F2: only opens the row
    EXPECT_EQ(Caption(), "Sample folder 2s");
    ASSERT_NE(CaptionEditor(), nullptr);
    EXPECT_EQ(Focus(), CaptionEditor()->m_hWnd);
}

TEST_F(ItemPanelTest, IconRowsListTheImagesAndACancelledBrowseKeepsTheIcon) {
    Select(Find("Sample folder 1"));
    GWCPropertyValue* value = panel.FindItem(R::LeftIcon).GetItem()->GetValue();
    std::vector<std::string> options;
    for (int i = 0; i < value->GetOptionCount(); ++i) options.push_back(value->GetOption(i)->GetText().str());
    // An empty entry for no icon comes first, then the files in natural order with CUST2 before
    // CUST10, then the entry that opens the file dialog.
    EXPECT_EQ(options, (std::vector<std::string>{"", Icon("CUST1.GIF"), Icon("CUST2.GIF"), Icon("CUST10.GIF"),
                                                 Icon("FILE1.GIF"), "Browse..."}));
    GWCDeepIterator iconRow = panel.FindItem(R::RightIcon);
    EXPECT_NE(panel.RequestIconList(iconRow), nullptr);
    // The Frame row has options as well, but only an icon row gets the picture list.
    EXPECT_EQ(panel.RequestIconList(panel.FindItem(R::Frame)), nullptr);

    Edit(R::LeftIcon, Icon("CUST2.GIF"));
    // An empty file name is how the script plays a cancelled dialog. It is queued before the edit,
    // because the dialog opens and is answered inside that edit.
    answerer.AnswerFile("");  // cancelled
    Edit(R::LeftIcon, "Browse...");
    ASSERT_EQ(answerer.FileDialogs().size(), 1u);
    const auto request = answerer.FileDialogs()[0];
    EXPECT_EQ(request.title, "Select An Icon Image");
    ASSERT_EQ(request.filters.size(), 1u);
    EXPECT_EQ(request.filters[0].second, "*.gif");
    // Masked to the two flags of interest, so further flags in the request do not fail the test.
    EXPECT_EQ(request.flags & (OFN_PATHMUSTEXIST | OFN_HIDEREADONLY), DWORD(OFN_PATHMUSTEXIST | OFN_HIDEREADONLY));
    EXPECT_EQ(Property("LeftIcon"), Icon("CUST2.GIF"));
    // The row itself is put back too; otherwise "Browse..." would remain as its text and be taken
    // for an icon path by the next edit.
    EXPECT_EQ(panel.GetRowText(R::LeftIcon).str(), Icon("CUST2.GIF"));

    // No such file is written to the folder: the chosen path is stored as the dialog returns it.
    const std::string chosen = graphics.Path() + "/mine.gif";
    answerer.AnswerFile(chosen);
    Edit(R::LeftIcon, "Browse...");
    EXPECT_EQ(Property("LeftIcon"), chosen);
}

TEST_F(ItemPanelTest, TheIconRowDropsDownItsPicturesAndBrowseCancelledKeepsTheIcon) {
    Select(Find("Sample folder 1"));
    Edit(R::LeftIcon, Icon("CUST10.GIF"));
    // Selecting the row puts its in-place editor in the grid; without that there is no editor to
    // drop down.
    panel.SelectItem(panel.FindItem(R::LeftIcon));
    Pump();
    // This local name hides the fixture's structure editor for the rest of the test.
    auto* editor = dynamic_cast<GWCInPlaceList*>(panel.GetFeel("customlist")->GetInPlaceWnd());
    ASSERT_NE(editor, nullptr);
    editor->DropDown();
    Pump();
    auto* list = dynamic_cast<GWCIconListBox*>(editor->GetListBox());
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->IsWindowVisible());
    // One empty entry, four icons and "Browse...". The current one, CUST10, follows the empty
    // entry, CUST1 and CUST2, and so has index 3.
    EXPECT_EQ(list->GetCount(), 6);
    EXPECT_EQ(list->GetCurSel(), 3);  // the element's icon
    CRect box, row;
    list->GetWindowRect(&box);
    editor->GetWindowRect(&row);
    EXPECT_EQ(box.Size(), CSize(128, list->ListHeight()));
    // The list is wider or narrower than the row but shares its right edge, and opens directly
    // below it.
    EXPECT_EQ(box.right, row.right);
    EXPECT_EQ(box.top, row.bottom);
    const std::filesystem::path folder = LINTARO_EDITOR_PNG_DIR;
    ASSERT_TRUE(platform::win32::WriteWindowPng(list->m_hWnd, (folder / "item-icon-list.png").string()));
    // "Browse..." picked, its dialog cancelled: the icon stays.
    answerer.AnswerFile("");
    // Five rows are visible, so with the list scrolled to index 1 it shows 1 to 5 and "Browse...",
    // the last, can be clicked.
    list->SetTopIndex(1);
    CRect entry;
    list->GetItemRect(5, &entry);
    POINT at = entry.CenterPoint();
    // The mouse calls work in screen coordinates, while GetItemRect gives client ones.
    list->ClientToScreen(&at);
    ::SetCursorPos(at.x, at.y);
    ::mouse_event(MOUSEEVENTF_MOVE, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    ::mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    Pump();
    // The click only picks the entry. The file dialog opens when the editor commits, so the answer
    // queued above is used here.
    editor->GetParent()->SetFocus();  // the editor commits as it loses the focus
    Pump();
    EXPECT_EQ(answerer.FileDialogs().size(), 1u);
    EXPECT_EQ(Property("LeftIcon"), Icon("CUST10.GIF"));
    EXPECT_EQ(panel.GetRowText(R::LeftIcon).str(), Icon("CUST10.GIF"));
}

TEST_F(ItemPanelTest, TheColourDialogStartsAtTheRowsColour) {
    Select(Find("Sample folder 1"));
    Edit(R::TextColor, "#FF8000");
    GWCDeepIterator row = panel.FindItem(R::TextColor);
    answerer.AnswerColor(RGB(1, 2, 3));
    EXPECT_TRUE(panel.OnPropertyButtonClicked(row));
    // The button puts the chosen colour in the row; the element gets it only through this hook,
    // called here as the grid would.
    panel.OnPropertyChanged(row);
    ASSERT_EQ(answerer.ColorDialogs().size(), 1u);
    EXPECT_EQ(answerer.ColorDialogs()[0].initial, RGB(0xFF, 0x80, 0));
    EXPECT_EQ(answerer.ColorDialogs()[0].flags, DWORD(CC_RGBINIT | CC_FULLOPEN));
    EXPECT_EQ(Property("TextColor"), "#010203");
    // Cancelled: the colour stays, the row is still written.
    answerer.CancelDialog();
    panel.OnPropertyButtonClicked(row);
    panel.OnPropertyChanged(row);
    EXPECT_EQ(Property("TextColor"), "#010203");
    // A row that never held a colour starts at white.
    panel.OnPropertyButtonClicked(panel.FindItem(R::PopupBackgroundColor));
    // back() is the request just made, since the two dialogs for the text colour come before it in
    // the list.
    EXPECT_EQ(answerer.ColorDialogs().back().initial, RGB(255, 255, 255));
}

TEST_F(ItemPanelTest, ThePanelPictureShowsTheSelectedItem) {
    Select(Find("Sample folder 1"));
    Edit(R::TextColor, "#FF8000");
    Edit(R::BackgroundColor, "navy");
    Edit(R::LeftIcon, Icon("CUST2.GIF"));
    panel.SelectItem(panel.FindItem(R::Url));
    // Painting has to finish before the window is written to the file, or the picture would lack
    // the latest rows.
    Pump();
    const std::filesystem::path folder = LINTARO_EDITOR_PNG_DIR;
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "item-properties.png").string();
    ASSERT_TRUE(platform::win32::WriteWindowPng(panel.m_hWnd, path));
    cairo_surface_t* picture = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(picture), CAIRO_STATUS_SUCCESS);
    auto pixel = [&](int x, int y) {
        // The stride is in bytes, so the row is found on the byte pointer before it is read as
        // 32-bit pixels.
        const auto* row = cairo_image_surface_get_data(picture) + y * cairo_image_surface_get_stride(picture);
        const uint32_t argb = reinterpret_cast<const uint32_t*>(row)[x];
        // Cairo keeps red in the high colour byte, while a COLORREF keeps it in the low one, so
        // the channels are taken apart and put together again.
        return RGB((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF);
    };
    const int rowHeight = panel.GetRowHeight();
    // As a COLORREF the value reads blue, green, red: red 0xE3, green 0xF2, blue 0xC2.
    EXPECT_EQ(pixel(4, rowHeight * 3 + rowHeight / 2), COLORREF(0xC2F2E3));  // the margin
    // The text colour row: its swatch in the colour, right of the name column.
    GWCDeepIterator textColour = panel.FindItem(R::TextColor);
    // Uses the same rectangle function as the drawing code, so the point follows changes of row
    // height or column width; the centre stays clear of the swatch's edge.
    const CRect swatch =
        GWCPropertyWebColorLook::SwatchRect(textColour.GetItem()->GetValueRect(panel.GetItemRect(&textColour)));
    EXPECT_EQ(pixel(swatch.CenterPoint().x, swatch.CenterPoint().y), RGB(0xFF, 0x80, 0));
    cairo_surface_destroy(picture);
}

}  // namespace
