/*
 * Checks how the script optimiser is run as a child process: on files, with a fallback to the
 * unprocessed script, and fed through a pipe while the script is being written. The program folder
 * given to it supplies extensions/Trindle and, if present, defines.txt. One test puts a recording
 * shell script in Trindle's place; the others that optimise use the real program from the folder
 * in LINTARO_BIN_DIR. A streamed run goes through Start, then Feed, then either Wait for the exit
 * code or Abandon. Failures must leave an existing output as it was, except where the fallback
 * replaces it.
 */
#include "generator/ScriptOptimiser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "testsupport/TestSupport.h"
#include "generator/ChildProcess.h"
#include "generator/GenerationContext.h"

namespace {

namespace fs = std::filesystem;

// Receives the log texts while it lives and puts the former sink back at the end. Nested recorders
// therefore have to be destroyed in reverse order.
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

// LINTARO_BIN_DIR must be set before the tests run and name a folder that contains
// extensions/Trindle.
CString BinFolder() { return CString(std::getenv("LINTARO_BIN_DIR")); }

// Lists one level, sorted because directory iteration has no fixed order. Comparing the full list
// also reveals temporary files left behind.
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
    // The arguments go to a file beside the script, named after $0, and each run overwrites it. An
    // empty argument shows up as an empty line.
    testsupport::WriteFile(script, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"$0.args\"\nexit 0\n");
    // Without the execute permission the script could not be started as a program.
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
        // The mere presence of defines.txt counts, even when it is empty. The file stays once
        // written, so the round without it has to come first.
        if (withGlobal) testsupport::WriteFile(program / "defines.txt", "");
        LogRecorder log;
        EXPECT_TRUE(RunOptimizerIn(CString(program.string()), CString(in), CString("/tmp/d e.tmp"), CString(out)));
        const std::string global = withGlobal ? (program / "defines.txt").string() : "";
        // The output comes before the input here, unlike in the call. Without defines.txt its
        // place is taken by an empty argument, so the input keeps its position.
        EXPECT_EQ(testsupport::ReadFile(recorded), "-x\n" + out + "\n/tmp/d e.tmp\n" + global + "\n" + in + "\n");
        EXPECT_EQ(log.texts, std::vector<std::string>{"Optimizing JavaScript file: " + out});
    }
}

TEST(ScriptOptimiser, RealOptimiser) {
    testsupport::TempFolder folder("optimiser");
    testsupport::WriteFile(folder / "in.js", "a();\n//#ifdef MENU_SCROLL\nb();\n//#endif\n");
    testsupport::WriteFile(folder / "bad.js", "a();\n//#ifdef MENU_SCROLL\nb();\n");
    // The CR LF end must not become part of the defined name, or b() would be dropped from the
    // output.
    testsupport::WriteFile(folder / "defs.tmp", "#define MENU_SCROLL\r\n");
    const CString defs((folder / "defs.tmp").string());
    EXPECT_TRUE(RunOptimizerIn(BinFolder(), CString((folder / "in.js").string()), defs,
                               CString((folder / "out.js").string())));
    EXPECT_EQ(testsupport::ReadFile(folder / "out.js"), "a();\nb();\n");
    // bad.js never closes its #ifdef. The run fails and leaves no partial output.
    EXPECT_FALSE(RunOptimizerIn(BinFolder(), CString((folder / "bad.js").string()), defs,
                                CString((folder / "bad-out.js").string())));
    EXPECT_FALSE(fs::exists(folder / "bad-out.js"));
    // No optimiser in the folder.
    EXPECT_FALSE(RunOptimizerIn(CString(folder.Path()), CString((folder / "in.js").string()), defs,
                                CString((folder / "none.js").string())));
    EXPECT_FALSE(fs::exists(folder / "none.js"));
}

// OptimizeScript has three outcomes: optimised, copied unprocessed with a log line, or failed with
// an error. A bad script still gives a usable target; a missing source or target folder does not,
// since the copy fails as well.
TEST(ScriptOptimiser, FailureFallsBackToTheUnprocessedScript) {
    testsupport::TempFolder folder("optimiser");
    const std::string unbalanced = "a();\n//#ifdef MENU_SCROLL\nb();\n";
    testsupport::WriteFile(folder / "good.js", "a();\n//#ifdef MENU_SCROLL\nb();\n//#endif\n");
    testsupport::WriteFile(folder / "bad.js", unbalanced);
    fs::create_directory(folder / "site");
    testsupport::WriteFile(folder / "site" / "kept.js", "old");
    // A mode unlike the usual default, so that the check at the end can tell a kept mode from a
    // newly created file's.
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
        // The defines path is empty here, yet good.js keeps b() and loses just its directive
        // lines. The last argument is the name that appears in the log, whatever the real file is
        // called.
        EXPECT_EQ(OptimizeScript(BinFolder(), CString((folder / c.source).string()), CString(""),
                                 CString(target.string()), CString("menu_dom.js")),
                  c.result)
            << c.source;
        if (c.content != nullptr)
            EXPECT_EQ(testsupport::ReadFile(target), c.content) << c.source;
        else
            EXPECT_FALSE(fs::exists(target)) << c.source;
        // Other lines, such as the progress line, may be logged too, so just the failure lines are
        // compared.
        std::vector<std::string> failures;
        for (const auto& text : log.texts)
            if (text.find("Failed to optimize") != std::string::npos) failures.push_back(text);
        EXPECT_EQ(failures, c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{}) << c.source;
    }
    // The replaced file keeps its mode; no temporary file is left beside the targets.
    EXPECT_EQ(fs::status(folder / "site" / "kept.js").permissions(), fs::perms(0640));
    // missing.js is absent because its case failed, and any leftover temporary file would make the
    // lists differ.
    EXPECT_EQ(Names(folder / "site"), (std::vector<std::string>{"bad.js", "good.js", "kept.js"}));
}

// The optimiser reading its script from a pipe as it is written.
TEST(ScriptOptimiser, StreamedScript) {
    testsupport::TempFolder folder("optimiser");
    testsupport::WriteFile(folder / "defs.tmp", "#define MENU_SCROLL\n");
    testsupport::WriteFile(folder / "cut.txt", "#cut\n");
    // Longer than the reading buffer and the pipe, with a line longer than
    // the buffer, blocks on both sides and no line end at the very end.
    std::string script;
    for (int i = 0; i < 30000; ++i) script += "a(" + std::to_string(i) + ");\r\n";
    script += "//#ifdef MENU_SCROLL\nb();\n//#else\nc();\n//#endif\n" + std::string(600000, 'x') + "\n";
    // MENU_SCROLL is defined, so the d() lines are to be dropped, which makes the output differ
    // from the input.
    for (int i = 0; i < 30000; ++i) script += "//#ifndef MENU_SCROLL\nd(" + std::to_string(i) + ");\n//#endif\n";
    script += "e();";
    testsupport::WriteFile(folder / "in.js", script);
    const CString defs((folder / "defs.tmp").string());
    for (const char* global : {"", "cut.txt"}) {
        // The program folder's global defines decide the cut.
        testsupport::TempFolder program("optimiser-program");
        fs::create_directories(program / "extensions");
        // Global defines are looked up in the program folder, so each round gets its own folder
        // with a copy of the optimiser.
        fs::copy_file(fs::path(BinFolder().str()) / "extensions" / "Trindle", program / "extensions" / "Trindle");
        if (*global != '\0') fs::copy_file(folder / global, program / "defines.txt");
        const CString programFolder(program.Path().c_str());
        const CString fromFile((folder / "from-file.js").string()), streamed((folder / "streamed.js").string());
        // The run on a plain file is the reference: the streamed run must give the same output for
        // the same script and defines.
        ASSERT_TRUE(RunOptimizerIn(programFolder, CString((folder / "in.js").string()), defs, fromFile));
        // Pieces that split lines, directives and line ends anywhere.
        BackgroundRun run;
        // The child opens /dev/stdin as its input file, and the true gives this process the
        // writing end to feed.
        ASSERT_TRUE(run.Start(OptimizerArguments(programFolder, "/dev/stdin", defs, streamed), true));
        // Piece sizes go 1, 8, 57, 400, 2801, 19608, then 37254 once the remainder takes effect.
        // The + 1 keeps a piece from being empty, which would stall the loop.
        for (std::size_t at = 0, piece = 1; at < script.size(); at += piece, piece = piece * 7 % 100003 + 1)
            ASSERT_TRUE(run.Feed(script.data() + at, std::min(piece, script.size() - at)));
        EXPECT_EQ(run.Wait(false), 0) << global;
        EXPECT_EQ(testsupport::ReadFile(streamed.str()), testsupport::ReadFile(fromFile.str())) << global;
    }
    EXPECT_NE(testsupport::ReadFile(folder / "streamed.js"), script);  // something was dropped
}

// A streamed script that fails, or one given up by its writer, leaves the old
// output and no temporary file.
TEST(ScriptOptimiser, StreamedScriptThatFailsLeavesTheOldOutput) {
    testsupport::TempFolder folder("optimiser");
    fs::create_directory(folder / "site");
    const std::string target = (folder / "site" / "out.js").string();
    // 3145728 bytes, more than a pipe holds by default, so this script cannot simply sit in the
    // pipe until it is abandoned.
    const std::string big(3 << 20, 'x');
    struct Case {
        std::string script;
        bool abandon;  // the writer gives up instead of ending the script
    } const cases[] = {
        {"a();\n//#ifdef X\nb();\n", false},
        {"a();\n//#else\nb();\n", false},
        {"a();\n", true},
        {"a();\n" + big, true},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so every round starts with an old output to protect.
        testsupport::WriteFile(target, "old");
        BackgroundRun run;
        ASSERT_TRUE(run.Start(OptimizerArguments(BinFolder(), "/dev/stdin", CString(), CString(target)), true));
        // The result is not checked: a child that rejects the script early may stop reading before
        // everything is fed.
        run.Feed(c.script.data(), c.script.size());
        if (c.abandon) {
            run.Abandon();
        } else {
            // The missing #endif can be noticed only at the end of the script, so the error shows
            // in the exit code and not while feeding.
            EXPECT_NE(run.Wait(false), 0);
        }
        EXPECT_EQ(testsupport::ReadFile(target), "old") << c.script.substr(0, 20);
        EXPECT_EQ(Names(folder / "site"), std::vector<std::string>{"out.js"}) << c.script.substr(0, 20);
    }
}

// Feeding a child that does not read to the end: false, never a SIGPIPE for
// this process, never a hang; the child's code is still its own.
TEST(ScriptOptimiser, FeedingAChildThatStopsReading) {
    // 4194304 bytes, too many for the pipe to take in without a reader. The three children exit at
    // once, close their input but live on for a while, or read just 1000 bytes.
    const std::string data(4 << 20, 'x');
    struct Case {
        const char* command;
        int code;
    } const cases[] = {
        {"exit 3", 3},
        {"exec 0<&-; sleep 0.2; exit 4", 4},
        {"head -c 1000 >/dev/null; exit 5", 5},
    };
    for (const Case& c : cases) {
        BackgroundRun run;
        ASSERT_TRUE(run.Start({CString("/bin/sh"), CString("-c"), CString(c.command)}, true));
        EXPECT_FALSE(run.Feed(data.data(), data.size())) << c.command;
        // Once feeding has failed it stays failed, even for a single byte.
        EXPECT_FALSE(run.Feed("y", 1)) << c.command;
        EXPECT_EQ(run.Wait(false), c.code) << c.command;
    }
    // One that reads everything gets everything.
    testsupport::TempFolder folder("optimiser");
    const std::string copy = (folder / "copy").string();
    BackgroundRun run;
    // With sh -c, the first argument after the command becomes $0, so the path needs no quoting
    // inside the command text.
    ASSERT_TRUE(run.Start({CString("/bin/sh"), CString("-c"), CString("cat > \"$0\""), CString(copy)}, true));
    EXPECT_TRUE(run.Feed(data.data(), data.size()));
    // cat ends only when its input does, so Wait has to close the pipe before it waits for the
    // exit code.
    EXPECT_EQ(run.Wait(false), 0);
    EXPECT_EQ(testsupport::ReadFile(copy), data);
}

}  // namespace
