// Snapshots of real skins in real Chromium: a drop-down skin with its first
// pop-up open and a tree skin, on the thread that made the taker or on a
// worker; a browser that dies or hangs under a snapshot.
#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <future>
#include <thread>

#include "document/MenuProject.h"
#include "generator/OutputCreator.h"
#include "generator/base/Utils.h"
#include "platform/browser/Connection.h"
#include "platform/win32/Messages.h"
#include "skins/BrowserSnapshotTaker.h"
#include "skins/SchemeDiskMapper.h"
#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

const std::string kStarter = LINTARO_STARTER_SKINS;

// The starter skins and a tree skin made from the default one, in folders
// the generator reads; the pictures go to the screenshot folder.
class Skins {
public:
    Skins() {
        for (const char* name : {"default.qbs", "hor_glass.qbs", "hor_glass.qbb"})
            fs::copy_file(kStarter + "/schemes/" + name, folder_ / name);
        CMenuSettings g;
        CProjectSettings w;
        if (!CMenuProject::ReadSchemeFile(true, (kStarter + "/schemes/default.qbs").c_str(), g, w))
            throw std::runtime_error("cannot read the default skin");
        g.MenuKind() = 1;  // a tree runs down the page
        g.Orientation() = 1;
        if (!CMenuProject::WriteSchemeFile(true, g, w, (folder_ / "tree.qbs").string().c_str()))
            throw std::runtime_error("cannot write the tree skin");
        SetSchemesFolderOverride(folder_.Path().c_str());
        SetGraphicsFolderOverride((kStarter + "/graphics").c_str());
    }
    ~Skins() {
        SetSchemesFolderOverride("");
        SetGraphicsFolderOverride("");
    }
    Scheme Load(const std::string& name) { return mapper.Load(name); }

    testsupport::TempFolder folder_{"snapskins"};
    SchemeDiskMapper mapper{folder_.Path(), kStarter + "/graphics"};
};

// Writes the picture where a person can look at it, and answers the number
// of different colours in it.
int Keep(const gfx::Image& image, const std::string& name) {
    const fs::path folder = fs::path(LINTARO_SCREENSHOT_DIR);
    fs::create_directories(folder);
    std::string png;
    image.Save(png, "image/png");
    testsupport::WriteFile(folder / (name + ".png"), png);
    std::set<std::uint32_t> colours;
    for (int y = 0; y < image.GetHeight(); y += 2)
        for (int x = 0; x < image.GetWidth(); x += 2)
            colours.insert(image.GetPixel(x, y));
    return static_cast<int>(colours.size());
}

TEST(SnapshotTaker, PicturesADropDownSkinWithItsFirstPopupOpenAndATreeSkin) {
    Skins skins;
    BrowserSnapshotTaker taker(skins.mapper);
    // While the taker waits for the page the generator is free for others.
    bool generatorFree = false;
    bool quitOnIdle = false;
    taker.idle.connect([&] {
        if (!generatorFree) {
            auto other = std::async(std::launch::async, [] { OutputCreator::StateLock(); });
            generatorFree = other.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
        }
        if (quitOnIdle) {
            quitOnIdle = false;
            PostQuitMessage(7);
        }
    });

    // The sample menu's bar is under 30 pixels high; with the first pop-up
    // open below it the content is more than twice that.
    const gfx::Image bar = taker.TakeSnapshot(skins.Load("hor_glass.qbs"));
    EXPECT_GE(bar.GetWidth(), 200);
    EXPECT_GE(bar.GetHeight(), 60) << "the first pop-up is open below the bar";
    EXPECT_LE(bar.GetWidth(), 640);
    EXPECT_LE(bar.GetHeight(), 480);
    EXPECT_EQ(bar.GetPixelFormat(), gfx::PixelFormat32bppARGB);
    EXPECT_GT(Keep(bar, "snapshot-hor_glass"), 20);
    EXPECT_TRUE(generatorFree);

    const gfx::Image plain = taker.TakeSnapshot(skins.Load("default.qbs"));
    EXPECT_GE(plain.GetHeight(), 60);
    EXPECT_GT(Keep(plain, "snapshot-default"), 5);

    const gfx::Image tree = taker.TakeSnapshot(skins.Load("tree.qbs"));
    EXPECT_GT(tree.GetHeight(), tree.GetWidth() / 4) << "a tree runs down the page";
    EXPECT_GT(Keep(tree, "snapshot-tree"), 5);

    // A quit request ends the wait; the picture is what the page shows by
    // then, and the request stays for the thread's own loop.
    quitOnIdle = true;
    const gfx::Image early = taker.TakeSnapshot(skins.Load("default.qbs"));
    EXPECT_EQ(early.GetWidth() > 0, true);
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE) && msg.message != WM_QUIT) {
    }
    EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST(SnapshotTaker, ATakerOnAWorkerThreadRendersThere) {
    Skins skins;
    const Scheme scheme = skins.Load("default.qbs");
    std::string error;
    int height = 0;
    pid_t browser = 0;
    std::thread([&] {
        try {
            BrowserSnapshotTaker taker(skins.mapper, std::chrono::seconds(10));
            height = taker.TakeSnapshot(scheme).GetHeight();
            browser = platform::browser::Connection::RunningProcessOfThisThread();
        } catch (const std::exception& e) {
            error = e.what();
        }
    }).join();
    EXPECT_EQ(error, "");
    EXPECT_GE(height, 60);
    EXPECT_NE(browser, 0);
    EXPECT_NE(browser, platform::browser::Connection::RunningProcessOfThisThread()) << "a browser of its own";
    EXPECT_NE(kill(browser, 0), 0) << "the worker's browser ends with its thread";
}

TEST(SnapshotTaker, ABrowserThatDiesOrHangsFailsTheSnapshotAndTheNextOneWorks) {
    Skins skins;
    const Scheme scheme = skins.Load("default.qbs");
    BrowserSnapshotTaker taker(skins.mapper, std::chrono::seconds(4));
    enum { Nothing, Kill, Stop } onIdle = Kill;
    pid_t stopped = 0;
    taker.idle.connect([&] {
        const pid_t browser = platform::browser::Connection::RunningProcessOfThisThread();
        if (onIdle == Kill && browser)
            kill(browser, SIGKILL);
        if (onIdle == Stop && browser)
            kill(stopped = browser, SIGSTOP);
        onIdle = Nothing;
    });

    auto start = Clock::now();
    try {
        taker.TakeSnapshot(scheme);
        ADD_FAILURE() << "a snapshot without a browser";
    } catch (const SchemeSnapshotTaker::Exception& e) {
        EXPECT_STREQ(e.what(),
                     "SchemeSnapshotTaker: unable to render the snapshot of \"default.qbs\"\n"
                     "the browser process ended");
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
    EXPECT_GE(taker.TakeSnapshot(scheme).GetHeight(), 60);

    onIdle = Stop;
    start = Clock::now();
    try {
        taker.TakeSnapshot(scheme);
        ADD_FAILURE() << "a snapshot from a stopped browser";
    } catch (const SchemeSnapshotTaker::Exception& e) {
        EXPECT_STREQ(e.what(), "SchemeSnapshotTaker: the snapshot page of \"default.qbs\" did not become "
                               "ready within 4 seconds");
    }
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(10));
    ASSERT_NE(stopped, 0);
    kill(stopped, SIGCONT);
    EXPECT_GE(taker.TakeSnapshot(scheme).GetHeight(), 60);
}

}  // namespace
