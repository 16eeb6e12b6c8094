/*
 * Tests Trindle as a program: its exit codes, the output file and what is left in the folder
 * afterwards. Most tests write their input into a temporary folder, run the built executable
 * through RunTrindle and compare files. The failed-write test calls trindle::Run in this process
 * instead, and the pipe test starts the program from a shell that acts as the writer.
 * LINTARO_BIN_DIR must be set, since the program is looked up below it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

#include "generator/trindle/Trindle.h"
#include "platform/process/Process.h"
#include "testsupport/SafeWriteFaults.h"
#include "testsupport/TestSupport.h"

namespace {

namespace fs = std::filesystem;

std::string Program() { return std::string(std::getenv("LINTARO_BIN_DIR")) + "/extensions/Trindle"; }

// Runs the program to its end and returns its exit code, or -1 if it can't be started, which none
// of the tests expects.
int RunTrindle(const std::vector<std::string>& arguments) {
    std::vector<std::string> all = {Program()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    platform::ChildProcess child;
    platform::SpawnOptions options;
    // The failing cases print messages by design; they would only clutter the test output.
    options.stderrFd = platform::SpawnOptions::kNullDevice;
    if (!child.Start(all, options)) return -1;
    int code = platform::kStillActive;
    while (child.GetExitCode(code) && code == platform::kStillActive)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return code;
}

// Googletest makes a new fixture object for each test, so each gets its own folder and Names sees
// only that test's files.
class TrindleProgram : public ::testing::Test {
protected:
    std::string Path(const std::string& name) const { return (fs::path(folder.Path()) / name).string(); }
    void Write(const std::string& name, const std::string& text) const { testsupport::WriteFile(Path(name), text); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder.Path())) names.push_back(entry.path().filename());
        // A directory is listed in no fixed order, so the names are sorted before they are
        // compared with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
    testsupport::TempFolder folder{"trindle"};
};

TEST_F(TrindleProgram, ExitCodesAndNoOutputOnFailure) {
    Write("in.js", "a();\n//#ifdef A\nb();\n//#endif\n");
    Write("bad.js", "//#ifdef A\nb();\n");
    Write("defs.txt", "#define A\n");
    Write("baddefs.txt", "#define A\nshow();\n");
    Write("cut.txt", "#cut\n");
    fs::create_directory(Path("folder"));
    struct Case {
        std::vector<std::string> arguments;
        int code;
    };
    // The codes are those of ExitCode. Empty DEFINES and GLOBAL are allowed, while an empty OUT or
    // IN counts as bad arguments. A folder can be opened for reading, so as IN it is refused by
    // its file type and gives 3.
    const Case cases[] = {
        {{}, 2},
        {{"-x", Path("out.js"), "", ""}, 2},
        {{"-y", Path("out.js"), "", "", Path("in.js")}, 2},
        {{"-x", "", "", "", Path("in.js")}, 2},
        {{"-x", Path("out.js"), "", "", ""}, 2},
        {{"-x", Path("out.js"), "", "", Path("missing.js")}, 3},
        {{"-x", Path("out.js"), Path("missing.txt"), "", Path("in.js")}, 3},
        {{"-x", Path("out.js"), "", "", Path("folder")}, 3},
        {{"-x", Path("out.js"), Path("baddefs.txt"), "", Path("in.js")}, 4},
        {{"-x", Path("out.js"), Path("cut.txt"), "", Path("in.js")}, 4},  // "#cut" is global only
        {{"-x", Path("out.js"), Path("defs.txt"), "", Path("bad.js")}, 5},
        {{"-x", Path("no/such/folder/out.js"), "", "", Path("in.js")}, 6},
        {{"-x", Path("folder"), "", "", Path("in.js")}, 6},
    };
    for (const Case& c : cases) {
        std::string shown;
        // Brackets make the empty arguments visible in a failure message.
        for (const std::string& a : c.arguments) shown += "[" + a + "]";
        EXPECT_EQ(RunTrindle(c.arguments), c.code) << shown;
    }
    // No output and no left-over temporary file from any failure.
    EXPECT_EQ(Names(), (std::vector<std::string>{"bad.js", "baddefs.txt", "cut.txt", "defs.txt", "folder", "in.js"}));

    // A failure leaves an existing output as it was.
    Write("out.js", "old");
    // For a plain input file Run checks the whole script before it creates its writer, so a
    // directive error never gets as far as the output.
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), "", "", Path("bad.js")}), 5);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), "old");
}

TEST_F(TrindleProgram, WritesProcessedScript) {
    Write("in.js", "a();\n//#ifdef A\nb();\n//#else\nc();\n//#endif\n");
    Write("defs.txt", "#define A\n");
    Write("global.txt", "#cut\n");
    // Without "#cut" both branches stay and only the directive lines go, although A is defined.
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), Path("defs.txt"), "", Path("in.js")}), 0);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), "a();\nb();\nc();\n");
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), Path("defs.txt"), Path("global.txt"), Path("in.js")}), 0);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), "a();\nb();\n");
    // The replaced file keeps its mode; the input may be the output.
    ASSERT_EQ(chmod(Path("out.js").c_str(), 0640), 0);
    // The kept parts are views into the mapped input, so this works only while the output replaces
    // the old file instead of overwriting it in place.
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), "", "", Path("out.js")}), 0);
    struct stat status;
    ASSERT_EQ(stat(Path("out.js").c_str(), &status), 0);
    // The mask leaves out the file type bits, which st_mode holds as well.
    EXPECT_EQ(status.st_mode & 0777, 0640u);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), "a();\nb();\n");
}

TEST_F(TrindleProgram, BigScriptKeepsItsOrderAroundDroppedBlocks) {
    // Larger than the write buffer on both sides of a dropped block, with a
    // last line that has no line end.
    std::string head, tail;
    // The numbers 0 to 19999 have 88890 digits together. With 5 more bytes a line the head is
    // 188890 bytes, and with 6 more the tail is 208890.
    for (int i = 0; i < 20000; ++i) head += "h(" + std::to_string(i) + ");\n";
    for (int i = 0; i < 20000; ++i) tail += "t(" + std::to_string(i) + ");\r\n";
    Write("in.js", head + "//#ifdef A\ndropped();\n//#endif\n" + tail + "end();");
    Write("global.txt", "#cut\n");
    // Two parts are written here: the head, and the tail joined with "end();".
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), "", Path("global.txt"), Path("in.js")}), 0);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), head + tail + "end();");
    // Now there are three parts, as the directive lines around "dropped();" keep it from being
    // joined to its neighbours.
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), "", "", Path("in.js")}), 0);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), head + "dropped();\n" + tail + "end();");
}

// In this process, so the safe-write seam reaches the program's write.
TEST_F(TrindleProgram, AFailedWriteLeavesTheOldOutput) {
    Write("in.js", "a();\n//#ifdef A\nb();\n//#endif\n");
    Write("out.js", "old");
    const std::string out = Path("out.js"), in = Path("in.js");
    // The first function is one run and tells whether it succeeded. The second checks the folder
    // after a failed step: the old text must be there, and no temporary file beside it.
    auto sweep = testsupport::SweepSafeWriteFaults(
        [&] {
            // Six entries with the program name, the count that Run insists on; the two empty ones
            // are DEFINES and GLOBAL.
            const char* argv[] = {"Trindle", "-x", out.c_str(), "", "", in.c_str()};
            return trindle::Run(6, argv) == trindle::kOk;
        },
        [&](int n) {
            EXPECT_EQ(testsupport::ReadFile(out), "old") << "step " << n;
            EXPECT_EQ(Names(), (std::vector<std::string>{"in.js", "out.js"})) << "step " << n;
        });
    testsupport::ExpectEveryStepFailed(sweep);
    // The new text shows that a run without a fault did get through in the end.
    EXPECT_EQ(testsupport::ReadFile(out), "a();\nb();\n");
}

// A piped script ends when its writer, the program's parent, closes the pipe
// and lives on; a writer that ends closes it too, and then nothing is written.
TEST_F(TrindleProgram, PipedScriptCountsOnlyAWriterThatLivesOn) {
    // Orphans come to this process, so the program can be waited for.
    ASSERT_EQ(prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    struct Case {
        const char* end;  // how the shell, the writer, ends its part
        const char* output;
        bool orphan;  // the program outlives the shell
    } const cases[] = {
        {"exec 4>&-; wait", "a();\nb();\n", false},
        {"exit 0", "old", true},
    };
    for (const Case& c : cases) {
        Write("out.js", "old");
        // $0 is the program, $1 the pipe, $2 the output and $3 the file for the process id.
        // Opening a pipe waits for the other side, so the program must run in the background
        // before "exec 4>" opens the writing end. Started earlier, it also doesn't inherit
        // descriptor 4, which would keep the pipe from ever ending. The process id is written
        // before the script text is sent, so the file is complete when the shell ends.
        const std::string script = "mkfifo \"$1\"; \"$0\" -x \"$2\" '' '' \"$1\" & echo $! > \"$3\"; exec 4>\"$1\"; "
                                   "printf 'a();\\n//#ifdef A\\nb();\\n//#endif\\n' >&4; " + std::string(c.end);
        platform::ChildProcess shell;
        ASSERT_TRUE(shell.Start({"/bin/sh", "-c", script, Program(), Path("fifo"), Path("out.js"), Path("pid")}));
        int code = platform::kStillActive;
        while (shell.GetExitCode(code) && code == platform::kStillActive)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const pid_t program = static_cast<pid_t>(std::stol(testsupport::ReadFile(Path("pid"))));
        // An orphan may still be running when the shell has ended, so its end is awaited before
        // the output is read. In the other case the shell's own "wait" has already collected it.
        if (c.orphan) ASSERT_EQ(waitpid(program, nullptr, 0), program);
        EXPECT_EQ(testsupport::ReadFile(Path("out.js")), c.output) << c.end;
        EXPECT_EQ(Names(), (std::vector<std::string>{"fifo", "out.js", "pid"})) << c.end;
        // mkfifo fails on a name that exists, so the next case needs it gone.
        fs::remove(Path("fifo"));
        fs::remove(Path("pid"));
    }
    // The setting belongs to the whole process and would otherwise last into the tests that
    // follow.
    prctl(PR_SET_CHILD_SUBREAPER, 0);
}

TEST_F(TrindleProgram, ShippedGlobalDefinesAreAccepted) {
    Write("in.js", "//#ifdef A\nb();\n//#endif\n");
    const std::string global = std::string(std::getenv("LINTARO_BIN_DIR")) + "/defines.txt";
    ASSERT_TRUE(fs::exists(global));
    // Exit code 0 means that each line of the file was accepted, as one unknown line would give
    // kBadDefines. "b();" would go if the file asked for "#cut" without "#alldef" and didn't
    // define A.
    EXPECT_EQ(RunTrindle({"-x", Path("out.js"), "", global, Path("in.js")}), 0);
    EXPECT_EQ(testsupport::ReadFile(Path("out.js")), "b();\n");  // nothing cut by default
}

}  // namespace
