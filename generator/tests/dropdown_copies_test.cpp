// Copies beside a drop-down menu's page: the run-time script through the
// optimiser, the shim page, the stock button images and a bitmap skin's
// backgrounds; failures reported once unless the run is silent.
#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/tests/dropdown_support.h"
#include "generator/ItemArrays.h"
#include "generator/ScriptCopies.h"
#include "generator/base/BitmapScheme.h"
#include "platform/win32/MessageBox.h"

using dropdown_test::Boxes;
using dropdown_test::FileNames;
using dropdown_test::ProgramFolder;
using dropdown_test::RecordingLog;
using dropdown_test::SkinFolders;
using dropdown_test::Str;
using writers_test::Project;

namespace {

// Runs the functions that copy files next to a menu's page and checks the files, the messages and
// the log they leave. Menu builds a project whose output goes to a temporary folder, and the tests
// then compare that folder's file names and contents with what they expect. Boxes and RecordingLog
// are created before the copy so that they catch what it reports. The silent field of the context
// decides whether a failure is shown and recorded in scriptCopyFailed.
std::unique_ptr<WritersProject> Menu(const std::string& settings, const testsupport::TempFolder& out) {
    auto p = Project("g 1848 index.htm\n" + settings);
    p->context.outputFolder = out.Path().c_str();
    return p;
}

// Paths are put together with JoinPath and GetAppFolder so that they can be compared letter by
// letter with those in the log and the message box.
std::string Graphics(const std::string& name) {
    return JoinPath(JoinPath(GetAppFolder(), "graphics"), name.c_str()).GetString();
}

}  // namespace

TEST(DropdownCopies, StockImagesByOrientationAndTrackPath) {
    // Key 1944 set to 1 is the vertical layout and key 3216 the track path. Either one adds
    // empty.gif to the four button images, making five files; with both off it is left out.
    struct Case {
        const char* settings;
        std::vector<std::string> files;
    } const cases[] = {
        {"g 1944 0\ng 3216 0\ng 2800 1\n",
         {"index_m1ia.gif", "index_m1iad.gif", "index_m1sdown.gif", "index_m1sup.gif"}},
        {"g 1944 1\ng 3216 0\ng 2800 1\n",
         {"empty.gif", "index_m1ia.gif", "index_m1iad.gif", "index_m1sdown.gif",
          "index_m1sup.gif"}},
        {"g 1944 0\ng 3216 1\ng 2800 1\n",
         {"empty.gif", "index_m1ia.gif", "index_m1iad.gif", "index_m1sdown.gif",
          "index_m1sup.gif"}},
    };
    for (const auto& c : cases) {
        // A new folder for each case, so that an empty.gif from an earlier case cannot pass for
        // one copied in this one.
        testsupport::TempFolder out("dropdown-out");
        auto p = Menu(c.settings, out);
        Boxes boxes;
        RecordingLog log;
        CopyButtonImages(p->settings, p->context);
        EXPECT_EQ(FileNames(out.Path()), c.files) << c.settings;
        EXPECT_TRUE(boxes.All().empty());
        EXPECT_FALSE(p->context.scriptCopyFailed);
        EXPECT_TRUE(log.Has("Saving image: " + (out / "index_m1ia.gif").string()));
    }
    // Arrow style 1: the vertical and horizontal forms of the plain arrow.
    testsupport::TempFolder out("dropdown-out");
    auto p = Menu("g 2800 1\n", out);
    CopyButtonImages(p->settings, p->context);
    // Whole contents are compared: names alone would not show the two arrow forms being swapped.
    EXPECT_EQ(testsupport::ReadFile(out / "index_m1ia.gif"), testsupport::ReadFile(Graphics("exp2.gif")));
    EXPECT_EQ(testsupport::ReadFile(out / "index_m1iad.gif"), testsupport::ReadFile(Graphics("exp2d.gif")));
    EXPECT_EQ(testsupport::ReadFile(out / "index_m1sup.gif"), testsupport::ReadFile(Graphics("scrollup.gif")));
}

TEST(DropdownCopies, TwoMenusShareOneFolder) {
    testsupport::TempFolder out("dropdown-out");
    for (int object : {1, 2}) {
        auto p = Menu("g 1944 1\ng 2648 " + std::to_string(object) + "\n", out);
        CopyButtonImages(p->settings, p->context);
    }
    // Each menu's images carry its object number, so the second menu leaves the first one's files
    // alone. Only empty.gif is shared, which gives 4 + 4 + 1 = 9 files.
    EXPECT_EQ(FileNames(out.Path()),
              (std::vector<std::string>{"empty.gif", "index_m1ia.gif", "index_m1iad.gif",
                                        "index_m1sdown.gif", "index_m1sup.gif", "index_m2ia.gif",
                                        "index_m2iad.gif", "index_m2sdown.gif", "index_m2sup.gif"}));
}

TEST(DropdownCopies, MissingArrowReportedUnlessSilent) {
    // Style 5 names an arrow that the program's graphics folder lacks.
    for (bool silent : {false, true}) {
        testsupport::TempFolder out("dropdown-out");
        auto p = Menu("g 2800 5\n", out);
        p->context.silent = silent;
        Boxes boxes;
        RecordingLog log;
        CopyButtonImages(p->settings, p->context);
        // The scroll images still copy.
        EXPECT_EQ(FileNames(out.Path()),
                  (std::vector<std::string>{"index_m1sdown.gif", "index_m1sup.gif"}));
        // The flag of GetArrowImageName selects between the two forms of the arrow; the true form
        // is the source of index_m1ia.gif, as the log line below shows.
        const std::string missing = Graphics(Str(GetArrowImageName(5, true)));
        const std::string missingH = Graphics(Str(GetArrowImageName(5, false)));
        // Checked before the silent branch, because the log gets the failure in both runs.
        EXPECT_TRUE(log.Has("Error: Could not copy image from " + missing + " to " +
                            (out / "index_m1ia.gif").string()));
        auto shown = boxes.All();
        // A silent run shows no box and also leaves scriptCopyFailed false, so a caller cannot
        // learn of the failure from that field.
        if (silent) {
            EXPECT_TRUE(shown.empty());
            EXPECT_FALSE(p->context.scriptCopyFailed);
            continue;
        }
        // Both arrows are missing, yet there is one box: the paths are collected and listed in it,
        // one to a line.
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Quorbin");
        EXPECT_EQ(shown[0].text, "Error: could not copy button images\n" + missing + "\n" + missingH);
        EXPECT_EQ(shown[0].type, static_cast<UINT>(MB_ICONERROR | MB_OK));
        EXPECT_TRUE(p->context.scriptCopyFailed);
    }
}

TEST(DropdownCopies, BackgroundsWithAndWithoutPopupBitmaps) {
    SkinFolders skin("");
    MenuBitmapSet bitmaps;
    bitmaps.Read(SkinFile("Skin.qbb"));
    // Makes sure the skin was really read before the copies are judged; otherwise a bad skin file
    // would look like a copying failure.
    ASSERT_EQ(Str(bitmaps.Background(5)), "skin/pitem.gif");
    for (bool popups : {false, true}) {
        testsupport::TempFolder out("dropdown-out");
        EXPECT_TRUE(CopyBitmapBackgrounds(bitmaps, popups, out.Path().c_str(), "index_m1"));
        std::vector<std::string> expected;
        // Numbers 0 to 3 are copied in either case, and 4 to 6 only with pop-up bitmaps, giving
        // four or seven files.
        for (int n = 0; n < (popups ? 7 : 4); ++n) expected.push_back("index_m1bg" + std::to_string(n) + ".gif");
        EXPECT_EQ(FileNames(out.Path()), expected);
        // Reads one file's content to show that number 2 is the separator image, which the names
        // alone would not reveal.
        EXPECT_EQ(testsupport::ReadFile(out / "index_m1bg2.gif"), "sep image\n");
    }
    // One missing image: false, and the others are still copied.
    std::filesystem::remove(skin.Graphics() / "skin" / "item.gif");
    testsupport::TempFolder out("dropdown-out");
    // item.gif is the source of number 1, so exactly that file is absent from the list below.
    EXPECT_FALSE(CopyBitmapBackgrounds(bitmaps, false, out.Path().c_str(), "index_m1"));
    EXPECT_EQ(FileNames(out.Path()),
              (std::vector<std::string>{"index_m1bg0.gif", "index_m1bg2.gif", "index_m1bg3.gif"}));
}

TEST(DropdownCopies, MenuScriptThroughTheOptimiser) {
    ProgramFolder program(true);
    testsupport::TempFolder out("dropdown-out");
    // Key 1760 names the image folder and key 1764 the script folder. Pointing them at different
    // places shows which copy follows which setting; key 3092 switches the shim page on.
    auto p = Menu("g 3092 1\ng 1760 " + (out / "img").string() + "\ng 1764 " + (out / "js").string() + "\n", out);
    Boxes boxes;
    CopyMenuDomScript(program.Path(), false, p->settings, p->context);
    EXPECT_EQ(testsupport::ReadFile(out / "js" / "menu_dom.js"), "runtime();\n");
    // The shim goes with the images, not the scripts.
    EXPECT_EQ(FileNames(out / "img"), std::vector<std::string>{"lzpblank.htm"});
    // An exact listing, so a working file left behind by the optimiser would fail here too.
    EXPECT_EQ(FileNames(out / "js"), std::vector<std::string>{"menu_dom.js"});
    EXPECT_TRUE(boxes.All().empty());
    EXPECT_FALSE(p->context.scriptCopyFailed);
}

TEST(DropdownCopies, FailedOptimiserFallsBackToTheUnprocessedScript) {
    ProgramFolder program(false);
    for (bool silent : {false, true}) {
        testsupport::TempFolder out("dropdown-out");
        // With key 3092 at 0 no shim page is wanted, hence the check below that lzpblank.htm does
        // not exist.
        auto p = Menu("g 3092 0\n", out);
        p->context.silent = silent;
        Boxes boxes;
        RecordingLog log;
        CopyMenuDomScript(program.Path(), false, p->settings, p->context);
        // The unprocessed script works: the page has what it refers to, and
        // nothing is an error.
        EXPECT_EQ(testsupport::ReadFile(out / "menu_dom.js"), "runtime();\n");
        EXPECT_FALSE(std::filesystem::exists(out / "lzpblank.htm"));
        // The fallback is noted in the log, but not as an error: even in the run that is not
        // silent no box appears and scriptCopyFailed stays false.
        EXPECT_TRUE(log.Has("Failed to optimize JavaScript file: menu_dom.js; the unprocessed script was used"));
        EXPECT_FALSE(log.Has("Error: could not copy script file(s): menu_dom.js"));
        EXPECT_TRUE(boxes.All().empty());
        EXPECT_FALSE(p->context.scriptCopyFailed);
    }
}

TEST(DropdownCopies, TouchedFileDiffersFromItsOldTime) {
    testsupport::TempFolder folder("dropdown-touch");
    const auto path = folder / "copy.gif";
    struct stat status;
    // Written this very second: one second older than now afterwards.
    testsupport::WriteFile(path, "x");
    std::time_t before = std::time(nullptr);
    TouchFile(path.c_str());
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    std::time_t after = std::time(nullptr);
    // The exact value is checked only if the clock shows the same second before and after the
    // call. If it moved on in between, the time TouchFile saw is unknown.
    if (before == after) {
        EXPECT_EQ(status.st_mtime, before - 1);
    }
    // An old file: the current time.
    struct utimbuf old {1000000, 1000000};
    ASSERT_EQ(::utime(path.c_str(), &old), 0);
    // Read again after the old time is set, so it is a valid lower limit. The result may lie
    // anywhere between this and the time read at the end, as the clock can tick during the call.
    before = std::time(nullptr);
    TouchFile(path.c_str());
    ASSERT_EQ(::stat(path.c_str(), &status), 0);
    EXPECT_GE(status.st_mtime, before);
    EXPECT_LE(status.st_mtime, std::time(nullptr));
}
