// The main window on the headless window layer, started through the service
// registry as the program starts it: its size and shape, the page's tabs and
// buttons, the commands that end the editor and those that must not.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "document/Document.h"
#include "document/ElementTree.h"
#include "editor/MainWindow.h"
#include "editor/UserInterface.h"
#include "editor/tests/input_support.h"
#include "editor/tests/registry_fixture.h"
#include "foundation/Ini.h"
#include "platform/registry/Registry.h"
#include "platform/win32/Application.h"
#include "platform/win32/Focus.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/gdi/Gdi.h"

namespace {

namespace fs = std::filesystem;
using inputsupport::Pump;

// The work area starts at the screen's origin. The editor window takes its default size and place
// from it, so a test calls this before the window is created. The setting outlives a test, which
// is why the fixture's destructor puts one back.
void SetWorkArea(int width, int height) {
    RECT work{0, 0, width, height};
    SystemParametersInfo(SPI_SETWORKAREA, 0, &work, 0);
}


// Each test calls Start for a fresh editor and then drives it by injected mouse input or direct
// commands. Message boxes and file dialogs are answered by the scripted answerer, so an answer has
// to be queued before the step that asks. A test that starts the editor twice calls
// Registry::Destroy in between.
class MainWindowTest : public RegistryFixture {
protected:
    MainWindowTest() : RegistryFixture(500) {
        // The default skin stays in the database the registry opens at its start.
        StartEngine({});
        // The instance used for the preparation goes away here, so that Start gets a new one that
        // has not been through Init.
        Registry::Destroy();
        // Four fifths of 1600 x 1000 make a window of 1280 x 800, unless a test sets another area
        // before its Start.
        SetWorkArea(1600, 1000);
    }
    ~MainWindowTest() override {
        // Destroy comes before Pump: messages still queued after the teardown are then taken out,
        // and a quit message among them is dropped instead of reaching the next test's loop.
        Registry::Destroy();
        Pump();
        // Makes the work area the whole screen again, so that the size set above does not carry
        // over into later tests of the process.
        SetWorkArea(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    }

    // Starts as the program does; true when the window is shown.
    Registry* Start(std::vector<std::string> arguments) {
        // The arguments have to be in place before Init, because the start acts on them: it opens
        // the project and applies the job file they name.
        app.m_arguments = std::move(arguments);
        Registry* registry = Registry::Instance();
        // An EXPECT, since the ASSERT macros cannot be used in a function that returns a value. A
        // failed start is recorded and the test goes on.
        EXPECT_TRUE(registry->Init());
        Pump();
        return registry;
    }
    // Looked up anew on each call, so it stays right after a Destroy and a second Start. A
    // reference kept from before the Destroy does not.
    MainWindow& Main() { return Registry::Instance()->ui->GetMainWindow(); }
    CWindow& Window() { return Registry::Instance()->ui->GetWindow(); }

    // The box is in the main window's client coordinates, as Click and the placement check expect.
    // A selector that matches nothing gives an empty box at 0,0, so a Click on it lands in the
    // page's top left corner.
    CRect ElementBox(const char* selector) {
        htmlayout::dom::element e = Main().FindFirstElement(selector);
        RECT box{};
        if (e.is_valid()) HTMLayoutGetElementLocation(e, &box);
        return CRect(box);
    }
    // Presence is what counts, not the attribute's text. A missing element gives false just like a
    // missing attribute, so a false result alone does not prove that the element exists.
    bool HasAttribute(const char* selector, const char* name) {
        htmlayout::dom::element e = Main().FindFirstElement(selector);
        LPCWSTR value = nullptr;
        return e.is_valid() && HTMLayoutGetAttributeByName(e, name, &value) == HLDOM_OK && value != nullptr;
    }
    // Injected input takes screen coordinates, hence the conversion from the page's client area.
    // The closing Pump dispatches the press and the release, so the handlers have run, and any box
    // they raised has been answered, when Click returns.
    void Click(const char* selector) {
        POINT p = ElementBox(selector).CenterPoint();
        ::ClientToScreen(Main().m_hWnd, &p);
        inputsupport::Mouse(MOUSEEVENTF_LEFTDOWN, p);
        inputsupport::Mouse(MOUSEEVENTF_LEFTUP, p);
        Pump();
    }
    // The folder is a sibling of the one that holds the program: a program at build/bin/editor
    // gives build/editor-png/NAME. The pictures are for looking at; the tests check that they were
    // written, not what they show.
    std::string Png(const std::string& name) {
        const fs::path folder = fs::path(LINTARO_EDITOR_PROGRAM).parent_path().parent_path() / "editor-png";
        fs::create_directories(folder);
        return (folder / name).string();
    }
    bool Disabled(MainWindow::Command command) {
        // Turns the command's id into a selector, "#" and the id. The temporary string lives until
        // HasAttribute returns, so its c_str pointer is good for the call.
        return HasAttribute(("#" + std::string(MainWindow::CommandId(command))).c_str(), "disabled");
    }
    // Joins the captions of the top-level elements, with a "|" after each; deeper levels are left
    // out. The sample gives "Sample folder 1|Sample folder 2||", where the last bar belongs to a
    // third element with an empty caption.
    std::string Tree() {
        std::string tree;
        const CMenuProject& project = Registry::Instance()->document->GetProject();
        const CElementInfo* root = nullptr;
        ElementTree::GetElement(ElementTree::kRootId, project.elements, root);
        for (POSITION pos = root->children.GetHeadPosition(); pos;) {
            // GetNext in the call below returns the current child and moves pos on, which is why
            // the loop header has no step of its own.
            CString text;
            ElementTree::GetElementText(root->children.GetNext(pos), project.elements, text);
            tree += std::string(static_cast<LPCSTR>(text)) + "|";
        }
        return tree;
    }
};

TEST_F(MainWindowTest, TheWindowIsFourFifthsOfTheWorkAreaAndRounded) {
    struct Case {
        // Four fifths of the area, but not below 768 x 576. 800 x 600 would give 640 x 480, so
        // both sides are raised; 1000 x 700 gives 800 x 560, so the height alone is; 1280 x 1000
        // gives 1024 x 800 as it is.
        int workWidth, workHeight, width, height;
    } cases[] = {{800, 600, 768, 576}, {1000, 700, 800, 576}, {1280, 1000, 1024, 800}};
    for (const Case& c : cases) {
        SetWorkArea(c.workWidth, c.workHeight);
        CWindow window;
        // The rectangle passed is empty, so the size checked below is the window's own choice,
        // made from the work area set just before.
        ASSERT_TRUE(window.Create(WS_POPUP | WS_SYSMENU, CRect(), CWnd::GetDesktopWindow(), 0));
        CRect frame;
        window.GetWindowRect(&frame);
        EXPECT_EQ(frame.Size(), CSize(c.width, c.height)) << c.workWidth;
        EXPECT_FALSE(window.IsWindowVisible());
        // GetWindowRgn copies into a region that must already exist, so an empty one is made
        // first. It returns 0 for a window without a region, which would mean square corners.
        HRGN region = CreateRectRgn(0, 0, 0, 0);
        ASSERT_NE(GetWindowRgn(window.m_hWnd, region), 0);
        EXPECT_FALSE(PtInRegion(region, 1, 1));  // the corner is cut
        // The rounding has ended 12 pixels along the top edge, and the region reaches down to the
        // last row of the window: neither edge is cut off between the corners.
        EXPECT_TRUE(PtInRegion(region, 12, 0));
        EXPECT_TRUE(PtInRegion(region, c.width / 2, c.height - 1));
        // The copy belongs to the test and not to the window, so it is deleted here.
        DeleteObject(region);
        CRect page;
        window.GetMainWindow().GetWindowRect(&page);
        // Both rectangles are in screen coordinates; being equal means that the page covers the
        // whole window, with no frame around it.
        EXPECT_EQ(page, frame);
    }
}

TEST_F(MainWindowTest, AStartShowsTheEditorCentredOnTheStructureTab) {
    // The headless screen is 1280 x 1024: the larger size is set after the start.
    for (const auto& [size, name] : {std::pair{CSize(1280, 800), "main-window-1280x800.png"},
                                     std::pair{CSize(1024, 700), "main-window-1024x700.png"}}) {
        // Four fifths of 1280 x 875 are 1024 x 700.
        SetWorkArea(1280, 875);
        Start({});
        CRect frame;
        Window().GetWindowRect(&frame);
        // Centred in the work area: (1280 - 1024) / 2 = 128 from the left and (875 - 700) / 2 =
        // 87.5, cut to 87, from the top.
        EXPECT_EQ(frame, CRect(128, 87, 128 + 1024, 87 + 700));
        // Moved to the origin as well as resized, since a window 1280 wide fits the screen from
        // there alone.
        Window().SetWindowPos(nullptr, 0, 0, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        Main().GetMenuEditor()->SetFocus();
        Registry::Instance()->document->LoadSample();
        Pump();
        EXPECT_TRUE(Window().IsWindowVisible());
        EXPECT_EQ(AfxGetMainWnd(), &Window());
        EXPECT_EQ(Main().GetSelectedTab(), MainWindow::Structure);
        // The structure editor sits where the page asks for it.
        CRect editor;
        Main().GetMenuEditor()->GetWindowRect(&editor);
        // From screen to client coordinates, so that the editor's rectangle can be compared with
        // the box the page gives for its element.
        Main().ScreenToClient(&editor);
        const CRect place = ElementBox("#menu_editor");
        EXPECT_TRUE(Main().GetMenuEditor()->IsWindowVisible());
        // The centre check below would also accept an editor shrunk to almost nothing; the width
        // rules that out.
        EXPECT_GT(editor.Width(), 400);
        EXPECT_TRUE(place.PtInRect(editor.CenterPoint()));
        EXPECT_FALSE(Main().GetMenuOptions()->IsWindowVisible());
        ASSERT_TRUE(platform::win32::WriteWindowPng(Window().m_hWnd, Png(name)));
        // Ends this editor completely, so that the next round's Start builds a new one instead of
        // reusing the resized window.
        Registry::Destroy();
        Pump();
    }
}

TEST_F(MainWindowTest, TabsSwitchPanelsAndButtonsFollowTheSelection) {
    Start({});
    std::vector<int> tabs;
    // Connected after the start, so the list holds the tab changes the test makes and not what the
    // start itself may have signalled.
    Main().TabChanged.connect([&tabs](MainWindow::Tab tab) { tabs.push_back(tab); });
    // An empty menu: nothing to remove.
    EXPECT_TRUE(HasAttribute("#button_remove", "disabled"));
    EXPECT_TRUE(HasAttribute("#button_remove_all", "disabled"));
    EXPECT_FALSE(HasAttribute("#button_insert", "disabled"));
    EXPECT_TRUE(HasAttribute("#button_back", "disabled"));

    Click("#tab_appearance");
    EXPECT_EQ(tabs, std::vector<int>{MainWindow::Appearance});
    EXPECT_EQ(Main().GetSelectedTab(), MainWindow::Appearance);
    // The preview was asked for and could not start its browser.
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    // The panels are windows of their own over the page, so a tab change has to hide one and show
    // the other besides marking the tab.
    EXPECT_FALSE(Main().GetMenuEditor()->IsWindowVisible());
    EXPECT_TRUE(Main().GetMenuOptions()->IsWindowVisible());
    ASSERT_TRUE(platform::win32::WriteWindowPng(Window().m_hWnd, Png("main-window-appearance.png")));
    Click("#tab_help");
    ASSERT_TRUE(platform::win32::WriteWindowPng(Window().m_hWnd, Png("main-window-help.png")));
    Main().SelectTab(MainWindow::Structure);
    Main().SelectTab(MainWindow::Structure);  // fires although it is shown already
    // The clicks and the direct SelectTab calls arrive through the same signal, in order, and the
    // repeated Structure is listed twice.
    EXPECT_EQ(tabs, (std::vector<int>{MainWindow::Appearance, MainWindow::Help, MainWindow::Structure,
                                      MainWindow::Structure}));
    EXPECT_TRUE(HasAttribute("#tab_structure", "selected"));
    EXPECT_FALSE(HasAttribute("#tab_help", "selected"));
    EXPECT_TRUE(Main().GetMenuEditor()->IsWindowVisible());

    // Quick sample on an empty menu asks nothing; then the buttons follow.
    Click("#button_sample");
    // Still the one box from the failed preview: the sample went in without a question.
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(Tree(), "Sample folder 1|Sample folder 2||");
    EXPECT_FALSE(HasAttribute("#button_remove_all", "disabled"));
    // A second time it asks, and No keeps the menu.
    answerer.Answer(IDNO);
    Click("#button_remove_all");
    // ASSERT, because the checks below index the second box. The question came up inside the
    // click, where the queued No answered it.
    ASSERT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(answerer.Boxes()[1].caption, "New");
    EXPECT_EQ(answerer.Boxes()[1].text, "Do you want to remove all menu elements?");
    EXPECT_EQ(answerer.Boxes()[1].owner, Main().m_hWnd);
    EXPECT_EQ(Tree(), "Sample folder 1|Sample folder 2||");
    // Selecting a folder in the editor enables Remove.
    CMenuEditor& editor = *Main().GetMenuEditor();
    // The first entry of the layout is the first top-level item, and its rectangle is in the
    // editor's client coordinates.
    const CPoint folder = editor.GetLayout().front().rect.CenterPoint();
    POINT screen = folder;
    editor.ClientToScreen(&screen);
    inputsupport::Mouse(MOUSEEVENTF_LEFTDOWN, screen);
    inputsupport::Mouse(MOUSEEVENTF_LEFTUP, screen);
    Pump();
    EXPECT_FALSE(HasAttribute("#button_remove", "disabled"));
    answerer.Answer(IDYES);
    Click("#button_remove");
    // Remove took the selected first folder alone; the second and the element with the empty
    // caption stay.
    EXPECT_EQ(Tree(), "Sample folder 2||");
    EXPECT_TRUE(Registry::Instance()->document->modified);
}

TEST_F(MainWindowTest, BothPanelsShowTheSelectedItemAndTheSkinsOptions) {
    Start({});
    Window().SetWindowPos(nullptr, 0, 0, 1280, 800, SWP_NOZORDER | SWP_NOACTIVATE);
    Menu::Document& document = *Registry::Instance()->document;
    document.LoadSample();
    Pump();
    // A click on an item of the structure editor loads it into the item panel.
    CMenuEditor& editor = *Main().GetMenuEditor();
    // GetChild counts from 0, so index 1 is the second top-level item, "Sample folder 2".
    const CRect second = editor.GetElementRect(ElementTree::GetChild(ElementTree::kRootId, 1,
                                                                     document.GetProject().elements));
    POINT at = second.CenterPoint();
    ::ClientToScreen(editor.m_hWnd, &at);
    inputsupport::Mouse(MOUSEEVENTF_LEFTDOWN, at);
    inputsupport::Mouse(MOUSEEVENTF_LEFTUP, at);
    Pump();
    CItemProperties& items = *Main().GetItemProperties();
    EXPECT_EQ(items.GetRowText(CItemProperties::Caption).str(), "Sample folder 2");
    EXPECT_EQ(items.GetRowText(CItemProperties::Url).str(), "https://www.w3.org/");
    // An edit in the panel reaches the document and, through its change, the structure editor.
    items.SetRowText(CItemProperties::Caption, "Products");
    // Setting the row's text and then handing the row to OnPropertyChanged takes the edit through
    // the panel's own handler without typed input.
    items.OnPropertyChanged(items.FindItem(CItemProperties::Caption));
    items.SetRowText(CItemProperties::TextColor, "#ff8000");
    items.OnPropertyChanged(items.FindItem(CItemProperties::TextColor));
    EXPECT_EQ(Tree(), "Sample folder 1|Products||");
    EXPECT_TRUE(document.modified);
    // The panel writes the colour back in its own form: the lower-case digits entered above come
    // back in capitals.
    EXPECT_EQ(items.GetRowText(CItemProperties::TextColor).str(), "#FF8000");
    Pump();
    ASSERT_TRUE(platform::win32::WriteWindowPng(Window().m_hWnd, Png("main-window-panels-structure.png")));
    Click("#tab_appearance");
    EXPECT_TRUE(Main().GetMenuOptions()->IsWindowVisible());
    EXPECT_EQ(Main().GetMenuOptions()->GetBegin().GetItem()->GetName().str(), "Top-level menu");
    ASSERT_TRUE(platform::win32::WriteWindowPng(Window().m_hWnd, Png("main-window-panels-appearance.png")));
}

// What the panels show when the preview asks its question: the preview's slot
// runs after the structure editor and the item panel took the change and
// before the options panel does; a hidden preview is skipped.
TEST_F(MainWindowTest, AChangeReachesEditorItemPanelPreviewAndOptionsInThatOrder) {
    Start({});
    Menu::Document& document = *Registry::Instance()->document;
    document.LoadSample();
    Pump();
    CMenuEditor& editor = *Main().GetMenuEditor();
    CMenuProject& project = document.GetProject();
    // The element's id is kept rather than its position: SetElementText and GetElementRect both
    // find the element by it.
    const int item = ElementTree::GetChild(ElementTree::kRootId, 1, project.elements);
    POINT at = editor.GetElementRect(item).CenterPoint();
    ::ClientToScreen(editor.m_hWnd, &at);
    inputsupport::Mouse(MOUSEEVENTF_LEFTDOWN, at);
    inputsupport::Mouse(MOUSEEVENTF_LEFTUP, at);
    Pump();
    CItemProperties& items = *Main().GetItemProperties();
    ASSERT_EQ(items.GetRowText(CItemProperties::Caption).str(), "Sample folder 2");
    MenuOptionsHandler& options = *Registry::Instance()->ui->GetMenuOptionsHandler();
    Document::SchemeOption* color =
        document.GetSchemeOptions().GetRoot().Find({"Top-level menu", "Fonts & Colors", "Text color"});
    ASSERT_NE(color, nullptr);
    // Reads the text in the options panel's row, not the option's value, so it shows whether the
    // panel itself has taken up a change yet.
    auto colorRow = [&] { return options.FindRow(*color).GetItem()->GetValue()->GetText().str(); };

    struct Seen {
        bool horizontal;  // as the structure editor lays the menu out
        std::string caption, color;
    };
    // The preview cannot start its browser here and says so in a message box while the change
    // signal is still running. The watcher uses that moment: it notes what the panels show before
    // it passes the request on, so each entry is a picture from the middle of the signal.
    struct Watcher : platform::win32::ScriptedAnswerer {
        std::function<Seen()> look;
        std::vector<Seen> seen;
        int AnswerMessageBox(const platform::win32::MessageBoxRequest& request) override {
            seen.push_back(look());
            return ScriptedAnswerer::AnswerMessageBox(request);
        }
    } watcher;
    watcher.look = [&] { return Seen{editor.GetLayout().horizontal, items.GetRowText(CItemProperties::Caption).str(),
                                     colorRow()}; };
    // From here to the end of the test the watcher gets the boxes instead of the fixture's own
    // answerer.
    platform::win32::ScopedAnswerer watching{watcher};

    struct Case {
        const char* tab;
        const char* caption;
        const char* color;
        bool previewed;
    } cases[] = {{"#tab_appearance", "Renamed", "#123456", true}, {"#tab_structure", "Again", "#654321", false}};
    for (const Case& c : cases) {
        Click(c.tab);
        // Opening the Appearance tab already tries a preview and raises a box; what was seen then
        // is not part of the change under test.
        watcher.seen.clear();
        const std::string colorBefore = colorRow();
        ElementTree::SetElementText(true, item, c.caption, project, &document.GetCommandDispatch());
        color->SetValue(c.color);
        document.SyncSchemeOptions(0);
        // The opposite of the present layout, so that each round makes a difference that can be
        // seen. Orientation 0 is the horizontal one, 1 the other.
        const bool horizontal = !editor.GetLayout().horizontal;
        project.menuSettings.Orientation() = horizontal ? 0 : 1;
        document.modified = true;
        // The slots run inside this call, so the results are checked straight after it without
        // pumping messages.
        document.changed();
        ASSERT_EQ(watcher.seen.size(), c.previewed ? 1u : 0u) << c.tab;
        if (c.previewed) {
            EXPECT_EQ(watcher.seen[0].horizontal, horizontal) << "the structure editor came first";
            EXPECT_EQ(watcher.seen[0].caption, c.caption) << "the item panel came before the preview";
            // The option already has its new value at this point, so the old text in the row shows
            // that the options panel had not been refreshed yet.
            EXPECT_EQ(watcher.seen[0].color, colorBefore) << "the options panel comes after the preview";
        }
        // Checked for both tabs: the structure editor follows the change even while the Appearance
        // tab hides it.
        EXPECT_EQ(editor.GetLayout().horizontal, horizontal) << c.tab;
        EXPECT_EQ(items.GetRowText(CItemProperties::Caption).str(), c.caption) << c.tab;
        EXPECT_NE(colorRow(), colorBefore) << c.tab;
    }
}

TEST_F(MainWindowTest, TheTopBandDragsTheWindowExceptAtItsRightEnd) {
    Start({});
    CRect before;
    Window().GetWindowRect(&before);
    struct Case {
        int x;
        // The second start point lies 30 pixels in from the right edge, computed from the width
        // read above; a press there must not start a drag.
        bool moves;
    } cases[] = {{200, true}, {before.Width() - 30, false}};
    for (const Case& c : cases) {
        // Read again in each round, because the round before may have moved the window.
        Window().GetWindowRect(&before);
        const POINT from{before.left + c.x, before.top + 12};
        inputsupport::Mouse(MOUSEEVENTF_LEFTDOWN, from);
        // No button flag makes this a plain move, with the button still held from the press before
        // it. A window that drags ends up 40 to the right and 30 down.
        inputsupport::Mouse(0, POINT{from.x + 40, from.y + 30});
        inputsupport::Mouse(MOUSEEVENTF_LEFTUP, POINT{from.x + 40, from.y + 30});
        Pump();
        CRect after;
        Window().GetWindowRect(&after);
        EXPECT_EQ(after.TopLeft(), c.moves ? CPoint(before.left + 40, before.top + 30) : before.TopLeft()) << c.x;
    }
}

TEST_F(MainWindowTest, DoneSavesGeneratesAndTellsTheHostWhereTheProjectIs) {
    const fs::path project = skins.root / "site" / "menu.lzp";
    const fs::path output = skins.root / "out";
    const fs::path job = skins.root / "job.ini";
    fs::create_directories(project.parent_path());
    {
        // The sample document is gone before the editor starts, so what the editor knows of the
        // project comes from the saved file.
        Menu::Document sample;
        sample.New();
        sample.LoadSample();
        sample.Save(project.string());
    }
    // The wl8 key under [Raw] appends its value to the project's list 8. That makes it a counter:
    // applying the job file a second time would leave two entries.
    testsupport::WriteFile(job, "[Output]\r\nObjectNumber=3\r\nOutputDir=" + output.string() +
                                    "\r\nOutputName=lintaro\r\nScriptFolderHtml=menu-files\r\nScriptFolderUpload=" +
                                    (output / "menu-files").string() +
                                    "\r\n[General]\r\nOptimizeJS=False\r\n[Raw]\r\nwl8=extra.htm\r\n");
    Start({project.string(), "--ini=" + job.string()});
    const StrList& appended = Registry::Instance()->document->GetProject().projectSettings.List(8);
    ASSERT_EQ(appended.GetCount(), 1);
    Main().CommandIssued(MainWindow::Done);
    // The job file was applied at the start only: its list key is not appended twice.
    EXPECT_EQ(appended.GetCount(), 1);
    // The code is recorded by the command itself, before the window has closed.
    EXPECT_EQ(platform::win32::StoredExitCode(), 0);
    // Done writes the project's path back into the job file, under the section that held the
    // output settings; the host reads it there.
    EXPECT_EQ(Utils::Ini(job.string()).GetSection("Output").GetValue("LzpFile"), project.string());
    EXPECT_TRUE(fs::exists(output));
    EXPECT_FALSE(fs::is_empty(output));
    // The close request reaches the window after the command.
    EXPECT_TRUE(Window().IsWindowVisible());
    Pump();
    // The close request waits in the queue until Pump delivers it; after that the program has no
    // main window.
    EXPECT_EQ(AfxGetMainWnd(), nullptr);
}

TEST_F(MainWindowTest, DoneWithoutAJobFileEndsWithZeroAndCloseWithOne) {
    const fs::path project = skins.root / "menu.lzp";
    const fs::path job = skins.root / "setup.ini";
    testsupport::WriteFile(job, "[Output]\r\nOutputDir=" + (skins.root / "out").string() + "\r\nOutputName=lintaro\r\n");
    {
        // A project that knows its output folder, started without a job file.
        Menu::Document sample;
        sample.New();
        // Takes the output folder and name into the project itself, so that a later start needs no
        // job file to know where to write.
        sample.ApplyIniSettings(job.string());
        sample.Save(project.string());
    }
    const auto written = fs::last_write_time(project);
    Start({project.string()});
    Main().CommandIssued(MainWindow::Close);
    // The stored code is process-wide and outlasts Registry::Destroy. The three starts expect 1, 0
    // and 1, so a command that recorded nothing would show up as the value left by the one before.
    EXPECT_EQ(platform::win32::StoredExitCode(), 1);
    Pump();
    // Close leaves the project file alone; an unchanged write time shows that nothing was saved.
    EXPECT_EQ(fs::last_write_time(project), written);
    Registry::Destroy();

    Start({project.string()});
    Registry::Instance()->document->LoadSample();
    Main().CommandIssued(MainWindow::Done);
    EXPECT_EQ(platform::win32::StoredExitCode(), 0);
    EXPECT_TRUE(answerer.Boxes().empty());
    EXPECT_TRUE(fs::exists(skins.root / "out"));
    // The settings came from this file earlier, but it was not given with --ini at this start, so
    // Done does not write the project's path into it.
    EXPECT_EQ(testsupport::ReadFile(job).find("LzpFile"), std::string::npos);
    Menu::Document saved;
    // Read back through a separate document, which shows that the sample reached the disk and not
    // just the editor's memory.
    saved.Open(project.string());
    EXPECT_FALSE(saved.IsEmpty());
    Pump();
    Registry::Destroy();

    Start({project.string()});
    Main().CommandIssued(MainWindow::Cancel);
    EXPECT_EQ(platform::win32::StoredExitCode(), 1);
}

TEST_F(MainWindowTest, AFailedImportShowsItsErrorAndKeepsMenuAndEditor) {
    Start({});
    Registry::Instance()->document->LoadSample();
    const std::string tree = Tree();
    const fs::path bad = skins.root / "bad.xml";
    // The node element is never closed, so the file is not well-formed XML and the import has to
    // fail.
    testsupport::WriteFile(bad, "<sitemap><node><text>Z</text></sitemap>");
    const fs::path capitals = skins.root / "MENU.LZP";
    testsupport::WriteFile(capitals, "not a project");
    // The answers are used up in order: the first Import gets the broken XML file, the second the
    // one with the capital extension.
    answerer.AnswerFile(bad.string());
    answerer.AnswerFile(capitals.string());
    Main().CommandIssued(MainWindow::Import);
    ASSERT_EQ(answerer.FileDialogs().size(), 1u);
    EXPECT_EQ(answerer.FileDialogs()[0].title, "Select a menu file to load");
    EXPECT_EQ(answerer.FileDialogs()[0].defaultExtension, "lzp");
    EXPECT_EQ(answerer.FileDialogs()[0].filters.size(), 3u);
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_NE(answerer.Boxes()[0].text.find("Cannot import"), std::string::npos) << answerer.Boxes()[0].text;
    // The menu is the same as before the import, so a failed read neither empties it nor leaves
    // part of the file in it.
    EXPECT_EQ(Tree(), tree);
    // An extension in capitals is no project: nothing happens.
    Main().CommandIssued(MainWindow::Import);
    EXPECT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(Tree(), tree);
    Pump();
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_EQ(AfxGetMainWnd(), &Window());
}

TEST_F(MainWindowTest, AMissingProjectAsksForAnotherAndAStructureFileIsImported) {
    const fs::path missing = skins.root / "gone.lzp";
    const fs::path structure = skins.root / "site.xml";
    testsupport::WriteFile(structure, "<sitemap><node href='a.htm'><text>Alpha</text></node></sitemap>");
    // Queued before Start, since the question for another file comes up during the start itself.
    answerer.AnswerFile(structure.string());
    Start({missing.string()});
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_NE(answerer.Boxes()[0].text.find("cannot be found"), std::string::npos);
    ASSERT_EQ(answerer.FileDialogs().size(), 1u);
    // An open dialog, not a save dialog: the editor asks for a file in place of the missing one.
    EXPECT_FALSE(answerer.FileDialogs()[0].save);
    // The imported node is followed by an element with an empty caption, as in the sample; hence
    // the second bar.
    EXPECT_EQ(Tree(), "Alpha||");
}

TEST_F(MainWindowTest, ASaveThatFailsShowsWhyAndKeepsTheEditorOpen) {
    // A path that runs through a regular file cannot be created by anyone, whatever rights the
    // test runs with, so the save fails for certain.
    const fs::path blocker = skins.root / "file.txt";
    testsupport::WriteFile(blocker, "a file, not a folder");
    const std::string target = (blocker / "menu.lzp").string();
    Start({});
    answerer.AnswerFile(target);
    // The project has no file name yet, so Done asks for one first and then fails to write there.
    Main().CommandIssued(MainWindow::Done);
    ASSERT_EQ(answerer.FileDialogs().size(), 1u);
    EXPECT_TRUE(answerer.FileDialogs()[0].save);
    EXPECT_EQ(answerer.FileDialogs()[0].title, "Select a file to save the menu");
    EXPECT_EQ(answerer.FileDialogs()[0].initialFile, "*.lzp");
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].caption, "Error");
    // rfind with position 0 tests for a prefix. The text stops at the opening bracket because the
    // reason that follows comes from the system.
    EXPECT_EQ(answerer.Boxes()[0].text.rfind("Unable to save menu file as \"" + target + "\" (", 0), 0u)
        << answerer.Boxes()[0].text;
    EXPECT_EQ(answerer.Boxes()[0].type & MB_ICONMASK, static_cast<UINT>(MB_ICONEXCLAMATION));
    Pump();
    // The queue has been emptied by now, so a close request sent in spite of the failure would
    // already have taken effect.
    EXPECT_EQ(AfxGetMainWnd(), &Window());
    EXPECT_TRUE(Window().IsWindowVisible());
}

TEST_F(MainWindowTest, QuestionsAndTheAboutTextSayWhatTheyAsk) {
    Start({});
    UserInterface& ui = *Registry::Instance()->ui;
    struct Case {
        // A pointer to the member function lets one loop put all the questions. The calls below
        // need their inner brackets, because a call binds tighter than the .* operator.
        bool (UserInterface::*ask)();
        const char* caption;
        const char* text;
    } cases[] = {
        {&UserInterface::ConfirmNew, "New", "Do you want to remove all menu elements?"},
        {&UserInterface::ConfirmSample, "Quick Sample",
         "Do you want to replace your current menu structure with sample items?"},
        {&UserInterface::ConfirmRotateFallback, "Rotate",
         "Currently selected skin does not have a rotated version.\n\nDo you want to proceed and apply a default "
         "skin?"},
    };
    for (const Case& c : cases) {
        // Two answers for two calls: Yes must come back as true, then No as false.
        answerer.Answer(IDYES);
        answerer.Answer(IDNO);
        EXPECT_TRUE((ui.*c.ask)()) << c.caption;
        EXPECT_FALSE((ui.*c.ask)()) << c.caption;
        const auto box = answerer.Boxes().back();
        EXPECT_EQ(box.caption, c.caption);
        EXPECT_EQ(box.text, c.text);
        EXPECT_EQ(box.type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
        EXPECT_EQ(box.owner, Main().m_hWnd);
    }
    // The About box reads the program's version block.
    const std::string about = MainWindowHandler::AboutText(LINTARO_EDITOR_PROGRAM);
    // Just the fixed beginnings of the lines are checked, so a new version number or year does not
    // break the test.
    EXPECT_EQ(about.rfind("Lintaro Studio ", 0), 0u) << about;
    EXPECT_NE(about.find("\nCopyright"), std::string::npos) << about;
    EXPECT_NE(about.find("\n\nThe editor's pages are drawn with litehtml,\n"), std::string::npos) << about;
}

TEST_F(MainWindowTest, BackAndForwardFollowThePreviewsNavigationState) {
    Start({});
    CMenuPreview& preview = *Main().GetMenuPreview();
    // doubleClick starts at 1 so that the 0 expected below must have been written by the call.
    DWORD flags = 0, doubleClick = 1;
    EXPECT_EQ(preview.GetHostInfo(&flags, &doubleClick), WebBrowser::S_OK);
    EXPECT_EQ(flags, 4u);  // no 3-D border; the help menu stays
    EXPECT_EQ(doubleClick, 0u);
    int signals = 0;
    preview.NavigationStateChanged.connect([&signals] { ++signals; });
    EXPECT_TRUE(Disabled(MainWindow::Back));
    EXPECT_TRUE(Disabled(MainWindow::Forward));
    // The rows build on each other: the state carries over from one to the next, and signals is
    // the running total. Command 2 switches Back and 1 switches Forward. VARIANT_TRUE is -1, all
    // bits set, so the plain 1 in the fourth row counts as false and turns Back off again.
    struct Case {
        long command;
        WebBrowser::VARIANT_BOOL enabled;
        bool back, forward;
        int signals;
    } cases[] = {
        {2, WebBrowser::VARIANT_TRUE, true, false, 1},
        {1, WebBrowser::VARIANT_TRUE, true, true, 2},
        {-1, WebBrowser::VARIANT_FALSE, true, true, 2},  // "all may have changed": no signal
        {2, 1, false, true, 3},                          // true only with all bits set
        {7, WebBrowser::VARIANT_TRUE, false, true, 4},   // another command: the signal alone
        {1, WebBrowser::VARIANT_FALSE, false, false, 5},
    };
    for (const Case& c : cases) {
        preview.OnCommandStateChange(c.command, c.enabled);
        EXPECT_EQ(preview.CanGoBack, c.back) << c.command;
        EXPECT_EQ(preview.CanGoForward, c.forward) << c.command;
        EXPECT_EQ(signals, c.signals) << c.command;
        // The page's buttons are compared as well as the flags, so the signal must have reached
        // the main window by the time the call returns.
        EXPECT_EQ(Disabled(MainWindow::Back), !c.back) << c.command;
        EXPECT_EQ(Disabled(MainWindow::Forward), !c.forward) << c.command;
    }
    // Nothing to go to before a page was shown: the commands do nothing.
    Main().CommandIssued(MainWindow::Back);
    Main().CommandIssued(MainWindow::Forward);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(MainWindowTest, APreviewIsMadeOnlyWhileSeenAndItsFailureLeavesTheEditorRunning) {
    using namespace platform;
    testsupport::TempFolder settings{"preview-registry"};
    // Set before the key below is created, so that the test writes to a registry file of its own
    // and leaves the user's settings alone.
    testsupport::ScopedEnv registryFile{"LINTARO_REGISTRY", settings.Path() + "/registry.db"};
    // The default value of this key names the sound played when a navigation starts. The test
    // gives it a value and checks after each failed preview that it is still there.
    const char* const soundKey = "AppEvents\\Schemes\\Apps\\Explorer\\Navigating\\.Current";
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, soundKey, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    const std::string click = "click.wav";
    // A string's size in the registry includes its terminating zero, hence the + 1.
    ASSERT_EQ(RegSetValueExA(key, "", 0, REG_EXPAND_SZ, reinterpret_cast<const unsigned char*>(click.c_str()),
                             static_cast<std::uint32_t>(click.size() + 1)),
              ERROR_SUCCESS);
    auto sound = [key] {
        char data[64] = {};
        // One byte less than the buffer, so the last byte stays zero and the text is terminated
        // whatever was stored. A value that cannot be read gives "(missing)", which differs from
        // an empty one.
        std::uint32_t size = sizeof data - 1;
        return RegQueryValueExA(key, "", nullptr, nullptr, reinterpret_cast<unsigned char*>(data), &size) ==
                       ERROR_SUCCESS
                   ? std::string(data)
                   : std::string("(missing)");
    };

    Start({});
    Menu::Document& document = *Registry::Instance()->document;
    int laterSlot = 0;
    // Connected after the start, behind the editor's own slots, to show that a failing preview
    // does not cut the signal short.
    document.changed.connect([&laterSlot] { ++laterSlot; });
    // The Structure tab is shown: a change makes no preview, so nothing fails.
    document.LoadSample();
    Pump();
    EXPECT_TRUE(answerer.Boxes().empty());

    Click("#tab_appearance");
    ASSERT_EQ(answerer.Boxes().size(), 1u);
    EXPECT_EQ(answerer.Boxes()[0].text.rfind("cannot navigate to location\ncannot create browser instance", 0), 0u)
        << answerer.Boxes()[0].text;
    EXPECT_EQ(sound(), click);
    // Each change while it is seen tries again; the slots after it still run.
    laterSlot = 0;
    document.modified = true;
    document.changed();
    // The second box is there without a Pump: this failure is reported from within the signal.
    EXPECT_EQ(answerer.Boxes().size(), 2u);
    EXPECT_EQ(laterSlot, 1);
    EXPECT_EQ(sound(), click);
    Pump();
    EXPECT_TRUE(Window().IsWindowVisible());
    EXPECT_EQ(AfxGetMainWnd(), &Window());

    Click("#tab_structure");
    document.changed();
    // The preview is hidden again, so this change makes no attempt and the count stays at two.
    EXPECT_EQ(answerer.Boxes().size(), 2u);

    // A browser that starts and ends at once fails after the tab is shown:
    // its message comes once, from the window's own loop.
    {
        // This program starts without an error and exits at once, so the failure cannot be known
        // when the navigation is begun, unlike the one above.
        testsupport::ScopedEnv endsAtOnce{"LINTARO_CHROMIUM", "/bin/true"};
        Click("#tab_appearance");
        ASSERT_TRUE(inputsupport::PumpUntil([&] { return answerer.Boxes().size() > 2; }));
        // One more Pump after the third box has come gives a repeated message the chance to
        // arrive; the exact count below would then fail.
        Pump();
        ASSERT_EQ(answerer.Boxes().size(), 3u);
        EXPECT_EQ(answerer.Boxes()[2].text.rfind("cannot navigate to location\ncannot create browser instance", 0),
                  0u)
            << answerer.Boxes()[2].text;
        EXPECT_EQ(sound(), click);
        EXPECT_TRUE(Window().IsWindowVisible());
        Click("#tab_structure");
    }
    // Closed last, because sound() reads through this handle up to the checks above.
    RegCloseKey(key);
}

}  // namespace
