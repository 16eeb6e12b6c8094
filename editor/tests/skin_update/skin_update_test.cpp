// The skin update window over a skin database on disk, with the shipped page:
// the offer after a scan, Later, a full import and a cancelled one on a real
// worker thread whose snapshots the test lets through one at a time, the
// progress shown on the window's thread, an import error shown to the user,
// and the window drawn and looked at.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "editor/SkinUpdateWindow.h"
#include "editor/tests/gated_snapshots.h"
#include "platform/base/CodePage.h"
#include "platform/htmlayout/HtmLayout.h"
#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "platform/win32/Input.h"
#include "platform/win32/Messages.h"
#include "platform/win32/Window.h"
#include "platform/win32/WindowImage.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "skins/SchemeImporter.h"
#include "skins/tests/adapter_fixture.h"

namespace {

using namespace std::chrono_literals;
const std::string kResources = std::string(LINTARO_PROGRAM_DIR) + "/Resource/SkinUpdateWindow";
const std::vector<std::string> kSkins{"alpha", "beta", "gamma"};

// Runs the window thread's messages until the condition holds (false after 10 s).
bool PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + 10s;
    MSG msg{};
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        while (::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            ::TranslateMessage(&msg);
            ::DispatchMessage(&msg);
        }
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

std::string Text(htmlayout::CHTMLayoutCtrl& page, const char* selector) {
    std::u16string text;
    HTMLayoutGetElementInnerText16(page.FindFirstElement(selector), &text);
    return platform::Utf16ToAnsi(text);
}

std::string Attribute(htmlayout::CHTMLayoutCtrl& page, const char* selector, const char* name) {
    LPCWSTR value = nullptr;
    if (HTMLayoutGetAttributeByName(page.FindFirstElement(selector), name, &value) != HLDOM_OK || !value) return "-";
    return platform::Utf16ToAnsi(value);
}

// What the database file holds, read with a connection of the test's own:
// each stored skin's name with its number of components and snapshot size.
struct Stored {
    std::map<std::string, std::pair<int, int>> skins;
    int orphanRows = 0;  // components or meta of no stored skin
};

Stored ReadDatabase(const std::string& path) {
    Stored stored;
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto each = [db](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* statement = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db, sql, -1, &statement, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        while (sqlite3_step(statement) == SQLITE_ROW) row(statement);
        sqlite3_finalize(statement);
    };
    each("SELECT s.name, (SELECT COUNT(*) FROM Components c WHERE c.skin_id = s.skin_id), length(s.snapshot) "
         "FROM Skins s",
         [&](sqlite3_stmt* row) {
             stored.skins[reinterpret_cast<const char*>(sqlite3_column_text(row, 0))] = {
                 sqlite3_column_int(row, 1), sqlite3_column_int(row, 2)};
         });
    each("SELECT (SELECT COUNT(*) FROM Components WHERE skin_id NOT IN (SELECT skin_id FROM Skins)) + "
         "(SELECT COUNT(*) FROM Meta WHERE skin_id <> 0 AND skin_id NOT IN (SELECT skin_id FROM Skins))",
         [&](sqlite3_stmt* row) { stored.orphanRows = sqlite3_column_int(row, 0); });
    sqlite3_close(db);
    return stored;
}

class SkinUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Bitmap skins: a scheme file, its image list and two images each.
        for (const std::string& skin : kSkins) s.WriteBitmap(skin, 0, 100);
        update = SkinUpdate::Create(main.wnd(), &importer, kResources);
        update->handler->Connect();
        importer.ImportProgress.connect([this](const std::string&, int, int) {
            if (std::this_thread::get_id() == testThread) progressOnTestThread = true;
        });
        importer.ImportFinished.connect([this] { ++finished; });
    }
    void TearDown() override {
        gate.Allow(100);  // a failed check must not leave the worker waiting
        update.reset();
    }

    HWND window() const { return update->window.m_hWnd; }
    bool Visible() const { return ::IsWindowVisible(window()) != FALSE; }
    Stored Database() const { return ReadDatabase((s.root / "db" / "skins").string()); }
    // The scan that finds the three skins and opens the window.
    void Offer() {
        ASSERT_TRUE(importer.ScanForChanges());
        ASSERT_TRUE(Visible());
    }
    std::string WritePng(const std::string& name) {
        std::filesystem::create_directories(LINTARO_SKIN_UPDATE_PNG_DIR);
        const std::string png = std::string(LINTARO_SKIN_UPDATE_PNG_DIR) + "/" + name;
        EXPECT_TRUE(platform::win32::WriteWindowPng(window(), png));
        return png;
    }

    platform::win32::ScriptedAnswerer answerer;
    platform::win32::ScopedAnswerer answering{answerer};
    adapterfixture::Skins s;
    gatedsnapshots::GatedSnapshots snapshots;
    gatedsnapshots::Gate& gate = snapshots.gate;
    SchemeImporter importer{&s.repository, s.schemes, s.graphics};
    pagetest::Frame main{900, 700, "Lintaro"};
    std::unique_ptr<SkinUpdate> update;
    std::thread::id testThread = std::this_thread::get_id();
    bool progressOnTestThread = false;
    int finished = 0;
};

TEST_F(SkinUpdateTest, TheOfferAndLaterLeaveTheDatabaseUnchanged) {
    EXPECT_FALSE(Visible());
    RECT box{};
    ::GetWindowRect(window(), &box);
    EXPECT_EQ(box.right - box.left, 480);
    EXPECT_EQ(box.bottom - box.top, 240);
    HRGN region = ::CreateRectRgn(0, 0, 0, 0);
    ASSERT_NE(::GetWindowRgn(window(), region), 0);
    EXPECT_FALSE(::PtInRegion(region, 1, 1));  // rounded corners
    EXPECT_TRUE(::PtInRegion(region, 12, 0));
    EXPECT_TRUE(::PtInRegion(region, 479, 120));
    ::DeleteObject(region);
    Offer();
    EXPECT_FALSE(::IsWindowEnabled(main.hwnd()));
    EXPECT_EQ(Text(update->window, "#content"), "Found 3 new and 0 updated skins.Would you like to import them now?");
    EXPECT_TRUE(update->window.FindFirstElement("#button_yes").is_valid());
    EXPECT_TRUE(update->window.FindFirstElement("#button_later").is_valid());
    // Centred on the main window.
    RECT outer{};
    ::GetWindowRect(main.hwnd(), &outer);
    ::GetWindowRect(window(), &box);
    EXPECT_EQ(box.left, (outer.left + outer.right - 480) / 2);
    EXPECT_EQ(box.top, (outer.top + outer.bottom - 240) / 2);

    const std::string png = WritePng("skin-update-offer.png");
    const pagetest::WindowPicture picture(png, window());
    EXPECT_EQ(picture.At(window(), 240, 120), RGB(0xEE, 0xF2, 0xF8));  // the page's background

    pagetest::ClickElement(update->window, "#button_later");
    ASSERT_TRUE(PumpUntil([&] { return !Visible(); }));
    EXPECT_TRUE(::IsWindowEnabled(main.hwnd()));
    EXPECT_TRUE(Database().skins.empty());
    EXPECT_EQ(gate.Entered(), 0);
    // The found schemes are kept for a later import.
    EXPECT_EQ(importer.GetPending().size(), 3u);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(SkinUpdateTest, AFullImportStoresEverySkinWithItsProgressShownInOrder) {
    Offer();
    pagetest::ClickElement(update->window, "#button_yes");
    EXPECT_TRUE(update->window.FindFirstElement("#button_cancel").is_valid());
    EXPECT_FALSE(update->window.FindFirstElement("#button_yes").is_valid());
    EXPECT_EQ(Text(update->window, "#content"), "Initializing...");
    EXPECT_TRUE(update->handler->IsImporting());

    for (int i = 1; i <= 3; ++i) {
        ASSERT_TRUE(gate.WaitEntered(i));
        // The worker has reported this skin, but the page changes only when
        // this thread takes the posted copy.
        if (i == 1) EXPECT_EQ(Text(update->window, "#content"), "Initializing...");
        // A second Yes while the worker lives starts nothing.
        EXPECT_FALSE(update->handler->StartImport());
        // The worker's progress reaches the page only through the window's queue.
        const std::string name = importer.GetPending()[static_cast<size_t>(i - 1)].name;
        ASSERT_TRUE(PumpUntil([&] { return Text(update->window, "#content") == "Importing " + name; })) << i;
        EXPECT_EQ(Attribute(update->window, "#progress", "value"), std::to_string(i));
        EXPECT_EQ(Attribute(update->window, "#progress", "maxvalue"), "3");
        if (i == 2) {
            const std::string png = WritePng("skin-update-progress.png");
            const pagetest::WindowPicture picture(png, window());
            // Two thirds of the bar done.
            RECT bar{};
            HTMLayoutGetElementLocation(update->window.FindFirstElement("#progress"), &bar);
            const int y = (bar.top + bar.bottom) / 2, width = bar.right - bar.left;
            EXPECT_EQ(picture.At(window(), bar.left + width / 2, y), RGB(0x3A, 0x8E, 0xE6));
            EXPECT_EQ(picture.At(window(), bar.left + width * 9 / 10, y), RGB(0xE6, 0xE6, 0xE6));
        }
        gate.Allow(i);
    }
    ASSERT_TRUE(PumpUntil([&] { return !Visible() && !update->handler->IsImporting(); }));
    EXPECT_TRUE(::IsWindowEnabled(main.hwnd()));
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(progressOnTestThread);
    const Stored stored = Database();
    ASSERT_EQ(stored.skins.size(), 3u);
    for (const auto& skin : stored.skins) {
        EXPECT_EQ(skin.second.first, 4) << skin.first;  // .qbs, .qbb and both images
        EXPECT_GT(skin.second.second, 0) << skin.first;
    }
    EXPECT_EQ(stored.orphanRows, 0);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(SkinUpdateTest, CancelKeepsTheSkinsBeforeItWholeAndNoneAfterIt) {
    Offer();
    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(gate.WaitEntered(1));
    gate.Allow(1);
    ASSERT_TRUE(gate.WaitEntered(2));
    // The worker is converting the second skin while Cancel waits for it on
    // this thread; it is let through from another one.
    std::thread later([this] {
        std::this_thread::sleep_for(100ms);
        gate.Allow(2);
    });
    const auto started = std::chrono::steady_clock::now();
    pagetest::ClickElement(update->window, "#button_cancel");
    later.join();
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_FALSE(update->handler->IsImporting());
    ASSERT_TRUE(PumpUntil([&] { return !Visible(); }));
    EXPECT_TRUE(::IsWindowEnabled(main.hwnd()));
    EXPECT_EQ(gate.Entered(), 2);
    EXPECT_EQ(finished, 0);

    const Stored stored = Database();
    const SchemeImporter::Schemes& pending = importer.GetPending();
    ASSERT_EQ(stored.skins.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(stored.skins.count(pending[i].name), 1u) << pending[i].name;
        EXPECT_EQ(stored.skins.at(pending[i].name).first, 4);
    }
    EXPECT_EQ(stored.orphanRows, 0);
    EXPECT_TRUE(answerer.Boxes().empty());

    // A new scan offers only the skin the cancel left out; Yes stores it.
    importer.ScanForChanges();
    EXPECT_EQ(importer.GetPending().size(), 1u);
    pagetest::ClickElement(update->window, "#button_yes");
    gate.Allow(3);
    ASSERT_TRUE(PumpUntil([&] { return !Visible() && !update->handler->IsImporting(); }));
    EXPECT_EQ(Database().skins.size(), 3u);
}

TEST_F(SkinUpdateTest, CancelAnswersWhatTheWorkerSendsToThisThreadWhileItWaits) {
    Offer();
    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(gate.WaitEntered(1));
    // As a snapshot browser's window does, the worker waits for a window of this thread.
    const HWND owner = main.hwnd();
    gate.afterPass = [owner] { ::SendMessage(owner, WM_NULL, 0, 0); };
    std::thread later([this] {
        std::this_thread::sleep_for(100ms);
        gate.Allow(1);
    });
    // A deadlock ends the program instead of hanging the run.
    std::mutex mutex;
    std::condition_variable cancelled;
    bool done = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (!cancelled.wait_for(lock, 10s, [&] { return done; })) {
            std::fprintf(stderr, "Cancel and the worker wait for each other\n");
            std::_Exit(1);
        }
    });
    pagetest::ClickElement(update->window, "#button_cancel");
    {
        std::lock_guard<std::mutex> lock(mutex);
        done = true;
    }
    cancelled.notify_all();
    watchdog.join();
    later.join();
    EXPECT_EQ(gate.Entered(), 1);
    EXPECT_FALSE(update->handler->IsImporting());
    EXPECT_EQ(Database().skins.size(), 1u);
}

TEST_F(SkinUpdateTest, AnImportErrorIsShownAndTheEditorCarriesOn) {
    Offer();
    gate.Allow(100);
    gate.failOn = importer.GetPending()[1].qbs.name;
    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(PumpUntil([&] { return !Visible() && !update->handler->IsImporting() && !answerer.Boxes().empty(); }));
    const auto boxes = answerer.Boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text.rfind("The skins could not all be imported.\n\n", 0), 0u) << boxes[0].text;
    EXPECT_NE(boxes[0].text.find(importer.GetError()), std::string::npos);
    EXPECT_FALSE(importer.GetError().empty());
    EXPECT_TRUE(::IsWindowEnabled(main.hwnd()));
    const Stored stored = Database();
    EXPECT_EQ(stored.skins.size(), 1u);
    EXPECT_EQ(stored.orphanRows, 0);
}

TEST_F(SkinUpdateTest, DestroyingTheWindowsDuringAnImportWaitsForTheSkinInHand) {
    Offer();
    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(gate.WaitEntered(1));
    std::thread later([this] {
        std::this_thread::sleep_for(100ms);
        gate.Allow(1);
    });
    update.reset();
    later.join();
    const Stored stored = Database();
    EXPECT_EQ(stored.skins.size(), 1u);
    EXPECT_EQ(stored.orphanRows, 0);
    EXPECT_EQ(gate.Entered(), 1);
}

TEST(SkinUpdateWindowTest, NamesAreShownAsText) {
    pagetest::Frame main{900, 700, "Lintaro"};
    SchemeImporter* none = nullptr;
    const auto update = SkinUpdate::Create(main.wnd(), none, kResources);
    update->window.ShowProgress("<b>x</b> & y", 2, 5);
    EXPECT_EQ(Text(update->window, "#content"), "Importing <b>x</b> & y");
    EXPECT_EQ(Attribute(update->window, "#progress", "value"), "2");
    EXPECT_EQ(Attribute(update->window, "#progress", "maxvalue"), "5");
}

}  // namespace
