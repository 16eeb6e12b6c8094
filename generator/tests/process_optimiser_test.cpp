#include "generator/ScriptOptimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "testsupport/TestSupport.h"
#include "generator/GenerationContext.h"

namespace {

namespace fs = std::filesystem;

class LogRecorder : public GenerationLog::Sink {
public:
    LogRecorder() { previous_ = GenerationLog::SetSink(this); }
    ~LogRecorder() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { texts.push_back(text.str()); }
    void Mark() override {}
    std::vector<std::string> texts;

private:
    GenerationLog::Sink* previous_ = nullptr;
};

CString BinFolder() { return CString(std::getenv("LINTARO_BIN_DIR")); }

std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// A stand-in optimiser that records its arguments one per line.
void MakeRecordingOptimiser(const fs::path& programFolder) {
    fs::create_directories(programFolder / "extensions");
    const fs::path script = programFolder / "extensions" / "Trindle";
    testsupport::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexit 0\n");
    fs::permissions(script, fs::perms::owner_all);
}

TEST(ScriptOptimiser, ArgumentsOneEach) {
    testsupport::TempFolder folder("optimiser");
    // Quotes and blanks in paths reach the program as parts of one argument.
    const fs::path program = folder / "my \"program\" folder";
    MakeRecordingOptimiser(program);
    const std::string out = (folder / "out \"x\".js").string(), in = (folder / "in.js").string();
    const fs::path recorded = program / "extensions" / "Trindle.args";
    for (bool withGlobal : {false, true}) {
        if (withGlobal) testsupport::WriteFile(program / "defines.txt", "");
        LogRecorder log;
        EXPECT_TRUE(RunOptimizerIn(CString(program.string()), CString(in), CString("/tmp/d e.tmp"), CString(out)));
        const std::string global = withGlobal ? (program / "defines.txt").string() : "";
        EXPECT_EQ(testsupport::ReadFile(recorded), "-x\n" + out + "\n/tmp/d e.tmp\n" + global + "\n" + in + "\n");
        EXPECT_EQ(log.texts, std::vector<std::string>{"Optimizing JavaScript file: " + out});
    }
}

TEST(ScriptOptimiser, RealOptimiser) {
    testsupport::TempFolder folder("optimiser");
    testsupport::WriteFile(folder / "in.js", "a();\n//#ifdef MENU_SCROLL\nb();\n//#endif\n");
    testsupport::WriteFile(folder / "bad.js", "a();\n//#ifdef MENU_SCROLL\nb();\n");
    testsupport::WriteFile(folder / "defs.tmp", "#define MENU_SCROLL\r\n");
    const CString defs((folder / "defs.tmp").string());
    EXPECT_TRUE(RunOptimizerIn(BinFolder(), CString((folder / "in.js").string()), defs,
                               CString((folder / "out.js").string())));
    EXPECT_EQ(testsupport::ReadFile(folder / "out.js"), "a();\nb();\n");
    EXPECT_FALSE(RunOptimizerIn(BinFolder(), CString((folder / "bad.js").string()), defs,
                                CString((folder / "bad-out.js").string())));
    EXPECT_FALSE(fs::exists(folder / "bad-out.js"));
    // No optimiser in the folder.
    EXPECT_FALSE(RunOptimizerIn(CString(folder.Path()), CString((folder / "in.js").string()), defs,
                                CString((folder / "none.js").string())));
    EXPECT_FALSE(fs::exists(folder / "none.js"));
}

TEST(ScriptOptimiser, FailureFallsBackToTheUnprocessedScript) {
    testsupport::TempFolder folder("optimiser");
    const std::string unbalanced = "a();\n//#ifdef MENU_SCROLL\nb();\n";
    testsupport::WriteFile(folder / "good.js", "a();\n//#ifdef MENU_SCROLL\nb();\n//#endif\n");
    testsupport::WriteFile(folder / "bad.js", unbalanced);
    fs::create_directory(folder / "site");
    testsupport::WriteFile(folder / "site" / "kept.js", "old");
    fs::permissions(folder / "site" / "kept.js", fs::perms(0640));
    struct Case {
        const char* source;
        const char* target;
        ScriptCopyResult result;
        const char* content;  // of the target afterwards; null: none
        const char* line;     // logged; null: nothing
    };
    const char* const unprocessed =
        "Failed to optimize JavaScript file: menu_dom.js; the unprocessed script was used";
    const char* const error = "Error: Failed to optimize JavaScript file: menu_dom.js";
    const Case cases[] = {
        {"good.js", "site/good.js", ScriptCopyResult::Optimized, "a();\nb();\n", nullptr},
        {"bad.js", "site/bad.js", ScriptCopyResult::Unprocessed, unbalanced.c_str(), unprocessed},
        {"bad.js", "site/kept.js", ScriptCopyResult::Unprocessed, unbalanced.c_str(), unprocessed},
        {"missing.js", "site/missing.js", ScriptCopyResult::Failed, nullptr, error},
        {"bad.js", "no/folder/bad.js", ScriptCopyResult::Failed, nullptr, error},
    };
    for (const Case& c : cases) {
        LogRecorder log;
        const fs::path target = folder / c.target;
        EXPECT_EQ(OptimizeScript(BinFolder(), CString((folder / c.source).string()), CString(""),
                                 CString(target.string()), CString("menu_dom.js")),
                  c.result)
            << c.source;
        if (c.content != nullptr)
            EXPECT_EQ(testsupport::ReadFile(target), c.content) << c.source;
        else
            EXPECT_FALSE(fs::exists(target)) << c.source;
        std::vector<std::string> failures;
        for (const auto& text : log.texts)
            if (text.find("Failed to optimize") != std::string::npos) failures.push_back(text);
        EXPECT_EQ(failures, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.source;
    }
    // The replaced file keeps its mode; no temporary file is left beside the targets.
    EXPECT_EQ(fs::status(folder / "site" / "kept.js").permissions(), fs::perms(0640));
    EXPECT_EQ(Names(folder / "site"), (std::vector<std::string>{"bad.js", "good.js", "kept.js"}));
}

}  // namespace
