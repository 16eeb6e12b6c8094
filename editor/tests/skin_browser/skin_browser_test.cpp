// The skin browser on a database of thirty skins with snapshots, with the
// shipped page and style sheets: search by words and tags, paging, the
// selection across pages, favourites, Use, the search box's Enter and example
// text, the errors shown to the user, and the window drawn and looked at.
#include <gtest/gtest.h>

#include <filesystem>

#include "document/Document.h"
#include "editor/SkinBrowserWindow.h"
#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "skins/SchemeImporter.h"
#include "skins/SkinApplier.h"
#include "skins/tests/adapter_fixture.h"
#include "skins/tests/grid_fixture.h"

namespace {

using pagetest::Frame;
using pagetest::WindowPicture;

const std::string kResources = std::string(LINTARO_PROGRAM_DIR) + "/Resource/SkinBrowserWindow";
constexpr int kFading = 321;

void Pump() {
    MSG msg{};
    while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&msg);
        ::DispatchMessage(&msg);
    }
}

RECT Box(htmlayout::CHTMLayoutCtrl& page, const std::string& selector) {
    RECT box{};
    HTMLayoutGetElementLocation(page.FindFirstElement(selector.c_str()), &box);
    return box;
}

void SetValue(htmlayout::CHTMLayoutCtrl& page, const char* selector, const std::string& text) {
    const VALUE value{std::u16string(text.begin(), text.end())};
    HTMLayoutControlSetValue(page.FindFirstElement(selector), &value);
}

class SkinBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One skin made from a real scheme file, then 29 more of its kind:
        // skins 0 to 24 are "blue", 25 to 29 "red"; each snapshot has its own colour.
        adapterfixture::TestSnapshots snapshots;
        s.WriteSimple("base.qbs", kFading);
        SchemeImporter importer(&s.repository, s.schemes, s.graphics);
        ASSERT_TRUE(importer.ScanForChanges());
        importer.Run();
        const Skin imported = s.repository.Get(s.repository.FindGuidForScheme("base.qbs"));
        for (int n = 0; n < 30; ++n) {
            Skin skin = imported;
            if (n > 0) skin.CreateGuid();
            skin.name = n == 3 ? "<b>x</b>" : "Skin " + std::to_string(n);
            skin.tags = {n < 25 ? "blue" : "red", "shiny"};
            skin.snapshot = {"Snapshot", gridtest::SnapshotPng(gridtest::SnapshotColour(n)), "image/png", 0};
            s.repository.Put(skin);
            guids.push_back(skin.guid);
        }
        ASSERT_EQ(s.repository.Count(), 30);
        document.New();
        document.changed.connect([this] { ++changes; });
        browser = SkinBrowser::Create(main.wnd(), &s.repository, &applier, &document, kResources);
        browser->window.CommandSignal.connect([this](SkinBrowserWindow::Command c) { commands.push_back(c); });
    }

    SkinBrowserWindowHandler& handler() { return *browser->handler; }
    SkinGrid& grid() { return *browser->window.GetGrid(); }
    CPager& pager() { return *browser->window.GetPager(); }
    int Index(const std::string& guid) const {
        for (size_t i = 0; i < guids.size(); ++i)
            if (guids[i] == guid) return static_cast<int>(i);
        return -1;
    }
    // The skin numbers shown, in cell order.
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (const Skin& skin : browser->handler->GetResults()) shown.push_back(Index(skin.guid));
        return shown;
    }
    bool Marked(int cell, const char* attribute) {
        LPCWSTR value = nullptr;
        return HTMLayoutGetAttributeByName(grid().FindFirstElement(("#image" + std::to_string(cell)).c_str()),
                                           attribute, &value) == HLDOM_OK &&
               value != nullptr;
    }

    platform::win32::ScriptedAnswerer answerer;
    platform::win32::ScopedAnswerer answering{answerer};
    adapterfixture::Skins s;
    std::vector<std::string> guids;
    Menu::Document document;
    SkinApplier applier{&document, &s.repository};
    int changes = 0;
    Frame main{667, 600, "Lintaro"};  // the browser gets 600 x 540: 4 x 3 cells
    std::unique_ptr<SkinBrowser> browser;
    std::vector<SkinBrowserWindow::Command> commands;
};

TEST_F(SkinBrowserTest, FirstShowListsAllSkinsAndPagesThroughThem) {
    EXPECT_FALSE(IsWindowVisible(browser->window.m_hWnd));
    handler().Show();
    EXPECT_TRUE(IsWindowVisible(browser->window.m_hWnd));
    EXPECT_FALSE(IsWindowEnabled(main.hwnd()));
    EXPECT_EQ(grid().GetColumns(), 4);
    EXPECT_EQ(grid().GetRows(), 3);
    EXPECT_EQ(handler().GetTotal(), 30);
    EXPECT_EQ(pager().GetPageCount(), 3);
    EXPECT_EQ(pager().GetPage(), 1);
    ASSERT_EQ(handler().GetResults().size(), 12u);

    // The snapshots are in the cells; the window is drawn and looked at.
    handler().OnSelect(1);
    pagetest::ClickElement(grid(), "#icon_favorite2");
    grid().SendMessage(WM_MOUSEMOVE, 0, MAKELPARAM(2, 2));  // off the cells: no pop-up
    std::filesystem::create_directories(LINTARO_SKIN_BROWSER_PNG_DIR);
    const std::string png = std::string(LINTARO_SKIN_BROWSER_PNG_DIR) + "/skin-browser.png";
    ASSERT_TRUE(platform::win32::WriteWindowPng(browser->window.m_hWnd, png));
    const WindowPicture picture(png, browser->window.m_hWnd);
    for (int cell = 0; cell < 12; ++cell) {
        const RECT box = Box(grid(), "#image" + std::to_string(cell));
        EXPECT_EQ(picture.At(grid().m_hWnd, (box.left + box.right) / 2, (box.top + box.bottom) / 2 + 8),
                  gridtest::SnapshotColour(Shown()[cell]))
            << cell;
    }
}

TEST_F(SkinBrowserTest, SearchPagingAndTheSelectionAcrossPages) {
    handler().Show();
    // "blue": 25 skins in 12 cells give 3 pages.
    SetValue(browser->window, "#search_query", "blue");
    pagetest::ClickElement(browser->window, "#button_search");
    EXPECT_EQ(handler().GetQuery(), "blue");
    EXPECT_EQ(handler().GetTotal(), 25);
    EXPECT_EQ(pager().GetPageCount(), 3);
    const std::vector<int> first = Shown();
    ASSERT_EQ(first.size(), 12u);
    for (int n : first) EXPECT_LT(n, 25);

    handler().OnSelect(5);
    const std::string selected = handler().GetSelectedGuid();
    EXPECT_EQ(selected, guids[first[5]]);
    EXPECT_TRUE(Marked(5, "selected"));

    pagetest::ClickElement(pager(), "#next");
    EXPECT_EQ(pager().GetPage(), 2);
    EXPECT_EQ(handler().GetOffset(), 12);
    EXPECT_EQ(handler().GetQuery(), "blue");  // paging keeps the query
    EXPECT_EQ(Shown().size(), 12u);
    EXPECT_FALSE(grid().FindFirstElement("[selected]").is_valid());
    pagetest::ClickElement(pager(), "#last");
    EXPECT_EQ(Shown().size(), 1u);
    pagetest::ClickElement(pager(), "#first");
    EXPECT_EQ(Shown(), first);
    EXPECT_TRUE(Marked(5, "selected"));  // back on its page, the skin is selected again

    // A new query starts at its first page; words and tags both match.
    pagetest::ClickElement(pager(), "#next");
    SetValue(browser->window, "#search_query", "red shiny");
    pagetest::ClickElement(browser->window, "#button_search");
    EXPECT_EQ(pager().GetPage(), 1);
    EXPECT_EQ(handler().GetOffset(), 0);
    EXPECT_EQ(handler().GetTotal(), 5);
    EXPECT_EQ(pager().GetPageCount(), 1);
    SetValue(browser->window, "#search_query", "nothing-like-this");
    pagetest::ClickElement(browser->window, "#button_search");
    EXPECT_EQ(handler().GetTotal(), 0);
    EXPECT_EQ(pager().GetPageCount(), 0);
    pagetest::ClickElement(browser->window, "#button_browse_all");
    EXPECT_EQ(handler().GetQuery(), "");
    EXPECT_EQ(handler().GetTotal(), 30);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(SkinBrowserTest, FavouritesAreSetAndClearedInTheDatabase) {
    handler().Show();
    const std::string guid = guids[Shown()[2]];
    const Skin::Tags before = s.repository.Get(guid).tags;
    pagetest::ClickElement(grid(), "#icon_favorite2");
    EXPECT_TRUE(s.repository.HasTag(guid, "favorite"));
    EXPECT_TRUE(Marked(2, "favorite"));
    pagetest::ClickElement(browser->window, "#button_favorites");
    EXPECT_EQ(handler().GetTotal(), 1);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_EQ(guids[Shown()[0]], guid);
    EXPECT_TRUE(Marked(0, "favorite"));  // marked again on the new page
    pagetest::ClickElement(grid(), "#icon_favorite0");
    EXPECT_FALSE(Marked(0, "favorite"));
    EXPECT_EQ(s.repository.Get(guid).tags, before);
}

TEST_F(SkinBrowserTest, UseAppliesTheSelectedSkinToTheDocument) {
    handler().Show();
    pagetest::ClickElement(browser->window, "#button_use");  // nothing selected: nothing happens
    EXPECT_TRUE(IsWindowVisible(browser->window.m_hWnd));
    EXPECT_EQ(changes, 0);
    document.GetProject().menuSettings.FadingTime() = 1;
    pagetest::ClickElement(grid(), "#image4");
    pagetest::ClickElement(browser->window, "#button_use");
    EXPECT_EQ(document.GetProject().menuSettings.FadingTime(), kFading);
    EXPECT_TRUE(document.modified);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(IsWindowVisible(browser->window.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));

    // A later show keeps the page and selection; Close hides and enables the main window.
    handler().Show();
    EXPECT_TRUE(Marked(4, "selected"));
    pagetest::ClickElement(browser->window, "#button_close");
    EXPECT_FALSE(IsWindowVisible(browser->window.m_hWnd));
    EXPECT_TRUE(IsWindowEnabled(main.hwnd()));
    browser->window.SendMessage(WM_CLOSE);  // only ever hidden
    EXPECT_TRUE(IsWindow(browser->window.m_hWnd));
}

TEST_F(SkinBrowserTest, ErrorsAreShownAndTheBrowserCarriesOn) {
    handler().Show();
    pagetest::ClickElement(grid(), "#image0");
    // The skin is gone from the database: Use reports it in a box.
    const std::string guid = handler().GetSelectedGuid();
    {
        sqlite3x::sqlite3_connection raw((s.root / "db" / "skins").string().c_str());
        raw.execute_non_query("DELETE FROM Guids WHERE guid = '" + guid + "'");
    }
    pagetest::ClickElement(browser->window, "#button_use");
    const auto boxes = answerer.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Skins");
    EXPECT_NE(boxes[0].text, "");
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(IsWindowVisible(browser->window.m_hWnd));
}

TEST_F(SkinBrowserTest, TooNarrowForACellShowsNothingAndReadsNoPage) {
    handler().Show();
    browser->window.MoveWindow(0, 0, 140, 540);
    EXPECT_EQ(grid().GetPageSize(), 0);
    EXPECT_EQ(handler().GetPageSize(), 0);
    EXPECT_TRUE(handler().GetResults().empty());
    EXPECT_EQ(pager().GetPageCount(), 0);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(SkinBrowserTest, APageSizeChangeKeepsPagerAndGridTogether) {
    handler().Show();
    pagetest::ClickElement(pager(), "#last");  // offset 24, page 3 of 12-cell pages
    EXPECT_EQ(handler().GetOffset(), 24);
    browser->window.MoveWindow(0, 0, 472, 540);  // 3 x 3 cells
    EXPECT_EQ(handler().GetPageSize(), 9);
    EXPECT_EQ(handler().GetOffset(), 18);  // the page that holds the first skin shown
    EXPECT_EQ(pager().GetPage(), 3);
    EXPECT_EQ(pager().GetPageCount(), 4);
    EXPECT_EQ(Shown().size(), 9u);
}

TEST_F(SkinBrowserTest, SearchBoxExampleTextAndEnter) {
    handler().Show();
    SkinBrowserWindow& window = browser->window;
    EXPECT_EQ(window.GetControlValue("#search_query"), SkinBrowserWindow::kExampleText);
    pagetest::ClickElement(window, "#button_search");  // the example text is no query
    EXPECT_EQ(handler().GetQuery(), "");
    EXPECT_EQ(handler().GetTotal(), 30);

    pagetest::ClickElement(window, "#search_query");
    EXPECT_EQ(window.GetControlValue("#search_query"), "");
    for (char c : std::string("red")) window.SendMessage(WM_CHAR, c, 0);
    EXPECT_EQ(window.GetControlValue("#search_query"), "red");
    commands.clear();
    // Enter as the keyboard queues it: one search, and the box gets no Enter.
    window.PostMessage(WM_KEYDOWN, 13, 0);
    window.PostMessage(WM_CHAR, 13, 0);
    window.PostMessage(WM_KEYUP, 13, 0);
    Pump();
    EXPECT_EQ(commands, std::vector<SkinBrowserWindow::Command>{SkinBrowserWindow::Search});
    EXPECT_EQ(handler().GetTotal(), 5);
    EXPECT_EQ(window.GetControlValue("#search_query"), "red");

    // Leaving an emptied box brings the example back.
    SetValue(window, "#search_query", "");
    pagetest::ClickElement(window, "#button_use");
    EXPECT_EQ(window.GetControlValue("#search_query"), SkinBrowserWindow::kExampleText);
}

}  // namespace
