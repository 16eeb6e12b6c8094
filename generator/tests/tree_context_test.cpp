// The generation context: copied-image names, the log sink, the output folders,
// and the entry helpers the writers share.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "testsupport/TestSupport.h"
#include "document/MenuSettings.h"
#include "generator/GenerationContext.h"
#include "generator/OutputFolders.h"
#include "generator/base/FileDescription.h"

namespace {

// A target is the prefix, the counter and the source's extension in its own case. Home.GIF takes
// number 0 and moves the counter to 1; the same path in other case finds that pair again and
// leaves the counter at 1. A source without an extension still gets the dot, "index_m1_2.", and an
// empty source gets no name and uses no number.
TEST(OutputFileListTest, OneTargetPerSourceIgnoringCase) {
    GenerationContext context("index_m1_", false, false, 0);
    COutputFileList& list = context.fileList;
    struct Step {
        const char* source;
        const char* target;
        int counter;  // after the call
    } steps[] = {
        {"/site/img/Home.GIF", "index_m1_0.GIF", 1},
        {"/SITE/IMG/home.gif", "index_m1_0.GIF", 1},  // listed already
        {"pics/photo.jpeg", "index_m1_1.jpeg", 2},
        {"pics/noext", "index_m1_2.", 3},
        {"", "", 3},
        {"pics/PHOTO.JPEG", "index_m1_1.jpeg", 3},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(list.GetTargetName(step.source), step.target) << step.source;
        EXPECT_EQ(list.counter, step.counter) << step.source;
    }
    // Six calls leave three pairs: two sources were repeated in other case and the empty one is
    // not listed.
    EXPECT_EQ(list.pairs.GetCount(), 3);
    EXPECT_EQ(list.FindTarget("/site/IMG/HOME.gif"), "index_m1_0.GIF");
    EXPECT_EQ(list.FindTarget("pics/noext"), "index_m1_2.");
    EXPECT_EQ(list.FindTarget("pics/other.gif"), "");
    EXPECT_EQ(list.pairs.GetCount(), 3);  // FindTarget adds nothing
}

TEST(OutputFileListTest, CopyFilesReplacesAndSkipsFailures) {
    testsupport::TempFolder folder("copies");
    std::filesystem::create_directory(folder / "out");
    testsupport::WriteFile(folder / "a.gif", "image a");
    testsupport::WriteFile(folder / "b.png", "image b");
    // Stands under the name that b.png will get as the second source, so the copy has to overwrite
    // a file that exists.
    testsupport::WriteFile(folder / "out" / "p_m2_1.png", "old b");

    COutputFileList list;
    list.prefix = "p_m2_";
    // Numbers follow the order of the calls, giving p_m2_0.gif, p_m2_1.png and p_m2_2.gif. The
    // missing source gets its name like the others; its absence matters only when the files are
    // copied.
    for (const char* name : {"a.gif", "b.png", "missing.gif"})
        list.GetTargetName((folder / name).string().c_str());
    list.CopyFiles((folder / "out").string().c_str());

    EXPECT_EQ(testsupport::ReadFile(folder / "out" / "p_m2_0.gif"), "image a");
    EXPECT_EQ(testsupport::ReadFile(folder / "out" / "p_m2_1.png"), "image b");
    EXPECT_FALSE(std::filesystem::exists(folder / "out" / "p_m2_2.gif"));
}

// Keeps texts and marks in one list, a mark as "<mark>", so that a test can compare their order as
// well as their content.
class RecordingLog : public GenerationLog::Sink {
public:
    void AddText(const CString& text) override { lines.push_back(text.str()); }
    void Mark() override { lines.push_back("<mark>"); }
    std::vector<std::string> lines;
};

TEST(GenerationLogTest, TextsReachTheConnectedSinkOnly) {
    GenerationLog::AddText("before any sink");  // reaches nobody
    RecordingLog log;
    // SetSink hands back the sink connected before, here none. The log is a local object, so it
    // has to be disconnected again before the test ends, or the generation log would keep a
    // pointer to a dead sink.
    EXPECT_EQ(GenerationLog::SetSink(&log), nullptr);
    GenerationLog::Mark();
    GenerationLog::AddText("Creating file: a.htm");
    EXPECT_EQ(GenerationLog::SetSink(nullptr), &log);
    GenerationLog::AddText("after");
    EXPECT_EQ(log.lines, (std::vector<std::string>{"<mark>", "Creating file: a.htm"}));
}

// The values also index settingKey in the table test, so the order here and the order of the keys
// there must change together.
enum Which { ImageUpload, ScriptUpload, ImageHtml, ScriptHtml };

// Lets one table drive all four getters. The return after the switch is reached only by a value
// outside the enumeration.
CString Folder(Which which, const GenerationContext& context, const CMenuSettings& settings) {
    switch (which) {
        case ImageUpload: return GetImageUploadFolder(context, settings);
        case ScriptUpload: return GetScriptUploadFolder(context, settings);
        case ImageHtml: return GetImageHtmlFolder(context, settings);
        case ScriptHtml: return GetScriptHtmlFolder(context, settings);
    }
    return CString();
}

TEST(OutputFoldersTest, Table) {
    struct Case {
        // An upload folder is the setting, or the output folder when the setting is empty;
        // noOutputFolder 1 puts qb-scripts below the output folder instead, even with a setting
        // present. In a preview it is the output folder as it stands. An HTML folder is the
        // setting less one trailing slash, so "scripts//" keeps one, and "." when the setting is
        // empty or a preview runs. includeType 7 adds lzpmenu-menu, but not to an upload folder in
        // a preview or to an empty path.
        Which which;
        bool preview;
        const char* output;
        const char* setting;   // 1760, 1764, 1752 or 1756
        int noOutputFolder;    // 2540
        int includeType;       // 1768
        const char* expected;
    } cases[] = {
        {ImageUpload, false, "/site/out", "/site/img", 1, 0, "/site/out/qb-scripts"},
        {ImageUpload, false, "/site/out", "", 1, 7, "/site/out/qb-scripts/lzpmenu-menu"},
        {ImageUpload, false, "/site/out", "/site/img", 0, 0, "/site/img"},
        {ImageUpload, false, "/site/out", "", 0, 0, "/site/out"},
        {ImageUpload, false, "", "", 0, 7, ""},
        {ImageUpload, true, "/tmp/work", "/site/img", 1, 7, "/tmp/work"},
        {ScriptUpload, false, "/site/out", "/site/js", 0, 7, "/site/js/lzpmenu-menu"},
        {ScriptUpload, true, "/tmp/work", "/site/js", 0, 0, "/tmp/work"},
        {ScriptHtml, true, "/tmp/work", "scripts/", 0, 0, "."},
        {ScriptHtml, false, "/site/out", "scripts/", 0, 0, "scripts"},
        {ScriptHtml, false, "/site/out", "scripts//", 0, 0, "scripts/"},
        {ScriptHtml, false, "/site/out", "scripts\\", 0, 0, "scripts\\"},
        {ScriptHtml, false, "/site/out", "", 0, 7, "./lzpmenu-menu"},
        {ScriptHtml, true, "/tmp/work", "scripts", 0, 7, "./lzpmenu-menu"},
        {ScriptHtml, false, "/site/out", "/", 0, 0, "/"},  // the site root stays
        {ScriptHtml, false, "/site/out", "/", 0, 7, "/lzpmenu-menu"},
        {ImageHtml, false, "/site/out", "http://example.com/img/", 0, 0, "http://example.com/img"},
        {ImageHtml, false, "/site/out", "/img/", 0, 7, "/img/lzpmenu-menu"},
        {ImageHtml, false, "/site/out", "", 1, 0, "."},
    };
    const int settingKey[] = {1760, 1764, 1752, 1756};
    for (const Case& c : cases) {
        GenerationContext context("menu_m1_", c.preview, false, 0);
        context.outputFolder = c.output;
        CMenuSettings settings;
        settings.Text(1848) = "menu.htm";
        // Fills all four folder settings with a path no case expects, then sets the one under
        // test, so a getter that reads a wrong key shows up in the result.
        for (int key : settingKey) settings.Text(key) = "/elsewhere";
        settings.Text(settingKey[c.which]) = c.setting;
        settings.Int(2540) = c.noOutputFolder;
        settings.Int(1768) = c.includeType;
        EXPECT_EQ(Folder(c.which, context, settings), c.expected)
            << c.which << " preview " << c.preview << " setting '" << c.setting << "' type "
            << c.includeType;
    }
}

// At least one character and nothing but digits: a sign, a blank, a dot or a unit makes the text
// no number, while leading zeros do not matter.
TEST(FileDescriptionTest, IsNumber) {
    struct Case {
        const char* text;
        bool number;
    } cases[] = {{"12", true}, {"0", true}, {"007", true}, {"12px", false},
                 {"-1", false}, {"", false}, {" 12", false}, {"1.5", false}};
    for (const Case& c : cases) EXPECT_EQ(IsNumber(c.text), c.number) << c.text;
}

TEST(FileDescriptionTest, ConstructionTrimsTheFrameOnly) {
    FileDescription entry(1, 3, " a.htm ", "b.htm", " Text ", "<i>", "</i>", "ic.gif", " content ",
                          "l.gif", "r.gif");
    EXPECT_EQ(entry.depth, 1);
    EXPECT_EQ(entry.index, 3);
    EXPECT_EQ(entry.frame, "content");
    EXPECT_EQ(entry.link, " a.htm ");
    EXPECT_EQ(entry.text, " Text ");
    EXPECT_EQ(entry.LeftIcon(), "l.gif");
    EXPECT_EQ(entry.RightIcon(), "r.gif");
    // These were not passed to the constructor, and texts that were not set read as empty.
    EXPECT_TRUE(entry.BgColor().IsEmpty() && entry.PopupWidth().IsEmpty() && entry.lastmod().IsEmpty());
    // The default priority is -1 and not 0, so an entry that was given none differs from one with
    // priority 0.
    EXPECT_EQ(entry.priority, -1);
    EXPECT_EQ(entry.changefreq, 0);
    EXPECT_EQ(entry.parent, nullptr);

    FileDescription empty;
    EXPECT_TRUE(empty.link.IsEmpty() && empty.frame.IsEmpty() && empty.TextStyle().IsEmpty());
    EXPECT_EQ(empty.priority, -1);
}

// The three objects get different colours after the copies were made. If they shared their
// property texts, all three would read "green", the value written last.
TEST(FileDescriptionTest, CopiesOwnTheirPropertyTexts) {
    FileDescription entry(0, 0, "a.htm", "a.htm", "A", "", "", "", "");
    entry.Extras().BgColor = "red";
    entry.priority = 5;
    FileDescription copy(entry);
    copy.Extras().BgColor = "blue";
    FileDescription assigned;
    assigned = entry;
    entry.Extras().BgColor = "green";
    EXPECT_EQ(copy.BgColor(), "blue");
    EXPECT_EQ(assigned.BgColor(), "red");
    EXPECT_EQ(assigned.priority, 5);
    EXPECT_EQ(assigned.text, "A");

    // Setting only empty texts leaves the entry as one that never had any.
    FileDescriptionExtras blank;
    assigned.SetExtras(std::move(blank));
    EXPECT_TRUE(assigned.BgColor().IsEmpty());
}

}  // namespace
