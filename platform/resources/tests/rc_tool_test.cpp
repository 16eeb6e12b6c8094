// The resource tool refuses bad requests with a message and writes nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The tool's exit code and its combined output. A status of -1 means that it could not be started
// or did not exit normally, for example because a signal ended it.
struct ToolRun {
    int status;
    std::string output;
};

// The arguments reach a shell unchanged, so callers must quote paths themselves. Error output is
// merged into the pipe because the messages may come out on either stream.
ToolRun RunTool(const std::string& args) {
    std::string command = std::string("\"") + LINTARO_RC + "\" " + args + " 2>&1";
    ToolRun run{-1, {}};
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return run;
    char buffer[256];
    // Appends by count rather than as a C string, so a zero byte in the output would not cut it
    // short.
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
    int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(RcToolTest, BadRequestsFailWithAMessage) {
    const std::string page = std::string(LINTARO_RESOURCE_FIXTURES) + "/panel.html";
    // Valid version options, so that the row using them fails on the clash with its explicit type
    // 16 resource and not on a version.
    const std::string versions = " --file-version 1.2.3.4 --product-version 1.2";
    // Each row pairs the options that follow the output path with the message expected after the
    // tool's name. The PAGE and page row shows that names differing in letter case count as the
    // same resource.
    const struct {
        std::string args;
        std::string message;
    } cases[] = {
        {"--file-version 1.x --product-version 1", "invalid version \"1.x\""},
        {"--file-version 1.2.3.4.5 --product-version 1", "invalid version \"1.2.3.4.5\""},
        {"--file-version 1..2 --product-version 1", "invalid version \"1..2\""},
        {"--file-version 1. --product-version 1", "invalid version \"1.\""},
        {"--file-version 65536 --product-version 1", "invalid version part \"65536\""},
        {"--string ProductName Lintaro", "a version block needs --file-version and --product-version"},
        {"--file-version 1" + std::string(" --file-type lib --product-version 1"), "invalid file type \"lib\""},
        {"--resource 23 PAGE 0 /nonexistent/page.html", "cannot read \"/nonexistent/page.html\""},
        {"--resource 65536 PAGE 0 " + page, "invalid type \"65536\""},
        {"--resource 23 PAGE -1 " + page, "invalid language \"-1\""},
        {"--resource 23 PAGE 0 " + page + " --resource 23 page 0 " + page, "resource given twice"},
        {"--resource 16 1 0x0409 " + page + versions, "resource given twice"},
        {"--resource 23 PAGE", "missing value after --resource"},
        {"--bogus", "unknown option \"--bogus\""},
        // An HTML page is not an icon, a cursor or a bitmap.
        {"--icon APP 0 " + page, page + ": not an icon file"},
        {"--cursor 11001 0 " + page, page + ": not a cursor file"},
        {"--bitmap 2004 0 " + page, page + ": not a bitmap file"},
    };
    const std::string output = ::testing::TempDir() + "rc-tool-" + std::to_string(getpid()) + ".rsrc";
    for (const auto& c : cases) {
        // Removes a file left by an earlier row, which would otherwise make this one look as if it
        // had written output.
        unlink(output.c_str());
        ToolRun run = RunTool("\"" + output + "\" " + c.args);
        EXPECT_EQ(run.status, 1) << c.args;
        // EXPECT rather than ASSERT lets the remaining rows run after a failure.
        EXPECT_NE(run.output.find("lintaro_rc: " + c.message), std::string::npos)
            << c.args << "\n" << run.output;
        struct stat st;
        // A non-zero result from stat is the wanted outcome: the output must not exist.
        EXPECT_NE(stat(output.c_str(), &st), 0) << c.args << ": output written";
    }
}

}  // namespace
