// The skin windows in the started editor: Choose skin opens the skin browser
// over the disabled main window, and a skin dropped into the schemes folder is
// offered after the start and imported into the database the editor uses.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "editor/MainWindow.h"
#include "editor/SkinBrowserWindow.h"
#include "editor/SkinUpdateWindow.h"
#include "editor/UserInterface.h"
#include "editor/tests/gated_snapshots.h"
#include "editor/tests/input_support.h"
#include "editor/tests/registry_fixture.h"
#include "platform/htmlayout/tests/PageWindowTestSupport.h"
#include "platform/win32/SystemMetrics.h"

namespace {

using inputsupport::Pump;

class SkinWindowsTest : public RegistryFixture {
protected:
    SkinWindowsTest() : RegistryFixture(500) {
        StartEngine({});
        Registry::Destroy();
    }
    ~SkinWindowsTest() override {
        Registry::Destroy();
        Pump();
    }

    Registry* Start(std::vector<std::string> arguments) {
        app.m_arguments = std::move(arguments);
        Registry* registry = Registry::Instance();
        EXPECT_TRUE(registry->Init());
        Pump();
        return registry;
    }
    UserInterface& Ui() { return *Registry::Instance()->ui; }
    bool PumpUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    };

TEST_F(SkinWindowsTest, ChooseSkinOpensTheBrowserOverTheDisabledMainWindow) {
    Start({});
    EXPECT_EQ(Ui().GetSkinBrowser(), nullptr);
    EXPECT_EQ(Ui().GetSkinUpdate()->window.IsWindowVisible(), FALSE);  // nothing new in the schemes folder
    Ui().GetMainWindow().CommandIssued(MainWindow::ChooseSkin);
    Pump();
    SkinBrowser* browser = Ui().GetSkinBrowser();
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->window.IsWindowVisible());
    EXPECT_FALSE(Ui().GetWindow().IsWindowEnabled());
    EXPECT_EQ(::GetWindow(browser->window.m_hWnd, GW_OWNER), Ui().GetWindow().m_hWnd);
    RECT main{}, box{};
    Ui().GetWindow().GetWindowRect(&main);
    browser->window.GetWindowRect(&box);
    EXPECT_EQ(box.right - box.left, (main.right - main.left) * 9 / 10);
    EXPECT_EQ(box.bottom - box.top, (main.bottom - main.top) * 9 / 10);
    // The default skin of the editor's database is listed.
    EXPECT_EQ(browser->handler->GetTotal(), 1);
    EXPECT_TRUE(answerer.Boxes().empty());

    pagetest::ClickElement(browser->window, "#button_close");
    Pump();
    EXPECT_FALSE(browser->window.IsWindowVisible());
    EXPECT_TRUE(Ui().GetWindow().IsWindowEnabled());
    // Shown again, it is the same window.
    Ui().GetMainWindow().CommandIssued(MainWindow::ChooseSkin);
    EXPECT_EQ(Ui().GetSkinBrowser(), browser);
    EXPECT_TRUE(browser->window.IsWindowVisible());
}

TEST_F(SkinWindowsTest, ASkinDroppedIntoTheSchemesFolderIsOfferedAndImported) {
    // The folder named on the command line is the one scanned.
    skins.WriteSimple("ocean.qbs", 90);
    Registry* registry = Start({"--schemes=" + skins.schemes});
    SkinUpdate* update = Ui().GetSkinUpdate();
    ASSERT_NE(update, nullptr);
    ASSERT_TRUE(update->window.IsWindowVisible());
    EXPECT_FALSE(Ui().GetWindow().IsWindowEnabled());
    std::u16string text;
    HTMLayoutGetElementInnerText16(update->window.FindFirstElement("#content"), &text);
    EXPECT_EQ(text, u"Found 1 new and 0 updated skins.Would you like to import them now?");
    EXPECT_FALSE(registry->repository->Has(registry->repository->FindGuidForScheme("ocean.qbs")));

    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(PumpUntil([&] { return !update->window.IsWindowVisible() && !update->handler->IsImporting(); }));
    EXPECT_TRUE(Ui().GetWindow().IsWindowEnabled());
    EXPECT_TRUE(registry->repository->Has(registry->repository->FindGuidForScheme("ocean.qbs")));
    EXPECT_EQ(registry->repository->Count(), 2);
    EXPECT_TRUE(answerer.Boxes().empty());
}

TEST_F(SkinWindowsTest, TheEditorEndsWhileAnImportRunsAfterTheSkinInHand) {
    gatedsnapshots::GatedSnapshots gated;
    for (const char* name : {"a.qbs", "b.qbs", "c.qbs"}) skins.WriteSimple(name, 90);
    Start({"--schemes=" + skins.schemes});
    SkinUpdate* update = Ui().GetSkinUpdate();
    ASSERT_TRUE(update->window.IsWindowVisible());
    pagetest::ClickElement(update->window, "#button_yes");
    ASSERT_TRUE(gated.gate.WaitEntered(1));
    // The registry cancels and waits for the worker before the engine goes;
    // the worker is let through from another thread meanwhile.
    std::thread later([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        gated.gate.Allow(1);
    });
    Registry::Destroy();
    later.join();
    EXPECT_EQ(gated.gate.Entered(), 1);
    SkinRepository reopened((skins.root / "data" / "Velmora" / "Lintaro" / "skins").string());
    EXPECT_EQ(reopened.Count(), 2);  // the default skin and the one in hand
}

}  // namespace
