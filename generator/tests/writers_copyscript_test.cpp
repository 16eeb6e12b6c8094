// Copying a run-time script through the real optimiser with the menu's defines,
// and the unprocessed copy when the optimiser fails.
#include <filesystem>
#include <string>
#include <vector>

#include "generator/ServerCode.h"
#include "generator/base/Utils.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

using writers_test::Project;
using writers_test::Str;

namespace {

// The directives sit inside JavaScript comments, so the script remains valid when copied as it is.
// The optimiser drops the directive lines even where it keeps both branches, which lets the tests
// tell its output from a raw copy.
const char kScript[] =
    "start();\n"
    "//#ifdef MENU_VERTICAL\n"
    "vertical();\n"
    "//#else\n"
    "horizontal();\n"
    "//#endif\n"
    "end();\n";

class RecordingLog : public GenerationLog::Sink {
public:
    RecordingLog() { previous_ = GenerationLog::SetSink(this); }
    // Puts back the sink that was active before. Recorders must therefore end in the reverse order
    // of their creation, or the log would be left pointing at one that no longer exists.
    ~RecordingLog() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { lines.push_back(Str(text)); }
    void Mark() override {}
    std::vector<std::string> lines;

private:
    GenerationLog::Sink* previous_ = nullptr;
};

// A program folder with the script, and the optimiser when asked for; the
// global defines cut the blocks of features that are not defined.
class ProgramFolder {
public:
    // Without the optimiser, extensions/Trindle is absent and the optimising step fails, which is
    // how the fallback is provoked. The script itself is there in both cases.
    explicit ProgramFolder(bool withOptimiser) {
        std::filesystem::create_directories(folder_ / "scripts");
        testsupport::WriteFile(folder_ / "scripts" / "menu_dom.js", kScript);
        testsupport::WriteFile(folder_ / "defines.txt", "#cut\n");
        if (withOptimiser) {
            std::filesystem::create_directories(folder_ / "extensions");
            std::filesystem::copy_file(LINTARO_TRINDLE, folder_ / "extensions" / "Trindle");
        }
    }
    CString Path() const { return folder_.Path().c_str(); }
    std::filesystem::path operator/(const std::string& name) const { return folder_ / name; }

private:
    testsupport::TempFolder folder_{"writers-program"};
};

}  // namespace

TEST(WritersCopyScript, OptimisedWithTheMenusDefines) {
    struct Case {
        const char* settings;
        const char* script;
    } const cases[] = {
        {"g 2696 1\ng 1944 1\n", "start();\nvertical();\nend();\n"},
        {"g 2696 1\ng 1944 0\n", "start();\nhorizontal();\nend();\n"},
        // Optimising off: every block stays.
        {"g 2696 0\ng 1944 1\n", "start();\nvertical();\nhorizontal();\nend();\n"},
    };
    ProgramFolder program(true);
    for (const auto& c : cases) {
        testsupport::TempFolder output("writers-out");
        auto p = Project(std::string(c.settings) + "g 1764\ng 1768 0\ng 2540 0\n");
        // The test doesn't create the site folder, so the copy has to do so before it can write
        // the script.
        p->context.outputFolder = (output / "site").c_str();
        RecordingLog log;
        // A marker value: a successful copy must leave the caller's error text alone, not clear
        // it.
        CString error = "untouched";
        EXPECT_EQ(CopyMenuScript(program.Path(), "menu_dom.js", false, p->settings, p->context,
                                 error),
                  0)
            << c.settings;
        EXPECT_EQ(Str(error), "untouched");
        EXPECT_EQ(testsupport::ReadFile(output / "site" / "menu_dom.js"), c.script) << c.settings;
        // Calling front() on an empty vector is undefined, so the test must stop here if nothing
        // was logged.
        ASSERT_FALSE(log.lines.empty());
        EXPECT_EQ(log.lines.front(), "Saving JavaScript file: " + (output / "site" / "menu_dom.js").string());
        for (const auto& line : log.lines) EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    }
}

// A failed optimiser doesn't count as a failed copy: the result is 0, error stays empty, and the
// last log line tells of it. A missing source does count: the result is 1 and error holds the
// file's name.
TEST(WritersCopyScript, FailedOptimiserLeavesTheUnprocessedScriptAsDone) {
    ProgramFolder program(false);
    testsupport::TempFolder output("writers-out");
    auto p = Project("g 1764\ng 1768 0\ng 2540 0\n");
    p->context.outputFolder = output.Path().c_str();
    RecordingLog log;
    CString error;
    EXPECT_EQ(CopyMenuScript(program.Path(), "menu_dom.js", false, p->settings, p->context, error), 0);
    EXPECT_EQ(Str(error), "");
    // The directive lines are still present, which shows that this is the source text and not
    // optimiser output with both branches kept.
    EXPECT_EQ(testsupport::ReadFile(output / "menu_dom.js"), kScript);
    EXPECT_EQ(log.lines.back(), "Failed to optimize JavaScript file: menu_dom.js; the unprocessed script was used");

    // No source either: still a failure, and no target appears.
    std::filesystem::remove(output / "menu_dom.js");
    // Cleared so that the name found afterwards must come from the second call.
    error.Empty();
    EXPECT_EQ(CopyMenuScript(program.Path(), "missing.js", false, p->settings, p->context, error), 1);
    EXPECT_EQ(Str(error), "missing.js");
    EXPECT_FALSE(std::filesystem::exists(output / "missing.js"));
}

TEST(WritersCopyScript, TwoStepCopyOverlapsOtherWorkAndCleansUpUnfinished) {
    ProgramFolder program(true);
    for (bool finished : {true, false}) {
        testsupport::TempFolder output("writers-out");
        auto p = Project("g 2696 1\ng 1944 1\ng 1764\ng 1768 0\ng 2540 0\n");
        p->context.outputFolder = output.Path().c_str();
        // The name the copy's defines file gets: this thread's next temporary name.
        SeedTempNames(4242);
        // Seeding twice with the same number yields the same name twice, provided Start draws its
        // name before anything else on this thread does. The file is removed in between, so
        // finding it after Start proves that Start wrote it.
        const std::filesystem::path defines = Str(GetTempFilePath());
        std::filesystem::remove(defines);
        SeedTempNames(4242);
        {
            // The inner scope ends the copy's life before the checks below. With finished false,
            // it is the destructor that must wait for the optimiser and then delete the defines
            // file.
            MenuScriptCopy copy;
            copy.Start(program.Path(), "menu_dom.js", false, p->settings, p->context);
            // The defines file has to outlive Start, because the optimiser may still be reading it
            // when Start returns.
            EXPECT_TRUE(std::filesystem::exists(defines));
            if (finished) {
                CString error = "untouched";
                EXPECT_EQ(copy.Finish(error), 0);
                EXPECT_EQ(Str(error), "untouched");
            }
        }
        // Unfinished, the copy still waited for the optimiser's whole output.
        EXPECT_EQ(testsupport::ReadFile(output / "menu_dom.js"), "start();\nvertical();\nend();\n")
            << finished;
        // Both ways of ending must remove the file, and not before the optimiser is done with it.
        EXPECT_FALSE(std::filesystem::exists(defines)) << "finished " << finished;
    }
}
