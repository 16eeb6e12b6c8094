// lintaro.so as a host sees it: loaded by the test host program, its commands
// run one per start, the round trips through a stand-in editor that generates
// with the real Orvanex, the markup commands compared with Perl.
#include "foundation/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"
#include "platform/win32/gdi/SysColor.h"

#include <cairo.h>

#include <chrono>
#include <filesystem>
#include <set>
#include <thread>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ReadFile;
using testsupport::ScopedEnv;
using testsupport::WriteFile;

namespace {

// The expected start of the host's output: the commands in the order JSAMain registers them, then
// the value it passes on from the last registration.
const std::string kRegistrations =
    "registered New\nregistered Edit\nregistered Delete\nregistered Wrap\nregistered Unwrap\nregistered Draw\n"
    "JSAEntry returned 106\n";

// Runs a program with its standard output into a file; answers its exit code.
std::uint32_t Run(const std::string& program, const std::vector<std::string>& arguments, const fs::path& output) {
    // The program becomes $0 and its arguments "$@", so the shell does not parse them again. With
    // exec the program takes the shell's place, and the exit code is its own.
    std::vector<std::string> shell = {"-c", "exec \"$0\" \"$@\" >\"" + output.string() + "\"", program};
    shell.insert(shell.end(), arguments.begin(), arguments.end());
    Utils::Process process = Utils::Process::Execute("/bin/sh", shell);
    // Polls every 5 ms for at most 60 seconds, so a program that hangs fails the test instead of
    // blocking it.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (process.IsRunning() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(process.IsRunning()) << program << " did not end";
    return process.GetExitCode();
}

// A string literal with the NUL bytes inside it.
template <std::size_t N>
std::string Bytes(const char (&text)[N]) {
    // N counts the NUL that ends the literal, so N - 1 drops just that one: "a\0" has N = 3 and
    // gives two bytes.
    return std::string(text, N - 1);
}

// What one start of the host leaves behind: its exit code and all it wrote to standard output.
struct HostRun {
    std::uint32_t exitCode;
    std::string output;
};

class CommandsTest : public testing_registry::RegistryTest {
protected:
    // A temporary folder of the test's own: the work folder with the job file lies in it.
    testsupport::ScopedEnv temp_{"TMPDIR", folder_.Path()};
    // Starts the host once for one command. The option comes first, then the library, the command
    // and its arguments. With a result file the result goes there and the output has no "result:"
    // line.
    HostRun Host(const std::string& command, const std::vector<std::string>& arguments,
                 const std::string& resultFile = "") {
        std::vector<std::string> all;
        if (!resultFile.empty()) all.push_back("--result-file=" + resultFile);
        all.push_back(LINTARO_LIBRARY);
        all.push_back(command);
        all.insert(all.end(), arguments.begin(), arguments.end());
        // Inside a fixture the plain name would find the Run of testing::Test, so the function
        // above is named with its scope.
        std::uint32_t code = ::Run(GOLIVE_HOST, all, root_ / "host.out");
        return {code, ReadFile(root_ / "host.out")};
    }

    // The bytes Perl's substitution makes of the file.
    std::string Perl(const std::string& substitution, const fs::path& file) {
        // With -0777 Perl reads the file as one string, so a substitution can match across line
        // breaks; -p prints what is left in $_ at the end.
        EXPECT_EQ(::Run("/usr/bin/perl", {"-0777", "-pe", substitution, file.string()}, root_ / "perl.out"), 0u);
        return ReadFile(root_ / "perl.out");
    }

    // Stores the program as the GoLive editor under the current user's key. A failed ASSERT leaves
    // only this function, not the test that calls it.
    void RegisterEditor(const std::string& program) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExA(HKEY_CURRENT_USER, "Software\\Velmora\\Lintaro\\Plugin\\GoLive", 0, nullptr, 0,
                                  KEY_ALL_ACCESS, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        // The size of a REG_SZ value includes its closing NUL, hence the + 1.
        ASSERT_EQ(RegSetValueExA(key, "ProgramPath", 0, REG_SZ, reinterpret_cast<const unsigned char*>(program.c_str()),
                                 static_cast<std::uint32_t>(program.size() + 1)),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }

    void Put(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        WriteFile(file, text);
    }

    const fs::path root_ = folder_.Path();
};

TEST_F(CommandsTest, SixCommandsRegisteredInOrderAndDrawsResultPassedOn) {
    // The text has no generated list, so Wrap has to give it back unchanged.
    HostRun run = Host("Wrap", {"plain text"});
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, kRegistrations + "result: plain text\ncalls: 1 result(s), 0 error(s)\n");
}

TEST_F(CommandsTest, OnlyTheThreeEntryPointsLeaveTheLibrary) {
    // Lists the dynamic symbols that the library defines itself, without those it imports.
    ASSERT_EQ(::Run("/usr/bin/nm", {"-D", "--defined-only", LINTARO_LIBRARY}, root_ / "symbols"), 0u);
    std::set<std::string> exported;
    const std::string symbols = ReadFile(root_ / "symbols");
    for (std::size_t start = 0, end; (end = symbols.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = symbols.substr(start, end - start);
        // The name follows the last space of a line, so a line that ends in " T JSAMain" gives
        // JSAMain.
        exported.insert(line.substr(line.rfind(' ') + 1));
    }
    // Comparing whole sets finds a missing entry point as well as an additional symbol.
    EXPECT_EQ(exported, (std::set<std::string>{"JSAEntry", "JSAExit", "JSAMain"}));
}

TEST_F(CommandsTest, AFailureIsReportedOnceAndSetsNoResult) {
    const std::string site = (root_ / "site").string();
    // One line for each level of the error: the Plugin constructor's own message first, then the
    // one from Find that caused it.
    const std::string noEditor = "Plugin: initialization failed\nPluginEnumerator: unable to find plugin for GoLive";
    struct Case {
        std::string command;
        std::vector<std::string> arguments;
        std::string error;
    } cases[] = {
        {"New", {site, site + "/index.html"}, noEditor},
        {"Edit", {site, site + "/index.html", "\"/x.lzp\"", "3"}, noEditor},
        {"Delete", {site, "3"}, noEditor},
        {"Unwrap", {site + "/none.html"}, "Filesystem: unable to open \"" + site + "/none.html\" file for reading"},
        // A missing argument counts as "".
        {"Unwrap", {"@null"}, "Filesystem: unable to open \"\" file for reading"},
    };
    // No editor is registered yet, so New, Edit and Delete fail while building the Plugin, before
    // they look at the site. Unwrap needs no editor and fails on reading its file.
    for (const Case& c : cases) {
        HostRun run = Host(c.command, c.arguments);
        EXPECT_EQ(run.exitCode, 1u) << c.command;
        EXPECT_EQ(run.output, kRegistrations + "error: " + c.error + "\ncalls: 0 result(s), 1 error(s)\n")
            << c.command;
    }

    // With an editor registered, New gets as far as the site folder, which was never created, and
    // fails there before the editor starts.
    RegisterEditor(EDITOR_NONE);
    HostRun run = Host("New", {site, site + "/index.html"});
    EXPECT_EQ(run.output, kRegistrations + "error: Plugin: directory does not exist \"" + site +
                              "\"\ncalls: 0 result(s), 1 error(s)\n");
    // A null argument reaches Wrap as "", which gives an empty result; it still counts as a result
    // and not as an error.
    run = Host("Wrap", {"@null"});
    EXPECT_EQ(run.output, kRegistrations + "result: \ncalls: 1 result(s), 0 error(s)\n");
}

TEST_F(CommandsTest, NewAndEditRoundTripsThroughTheEditor) {
    RegisterEditor(EDITOR_NONE);
    // The space in the site's name checks that paths survive as single arguments. The page lies
    // one folder down, so its path to the menu folder has to start with "../".
    const fs::path site = root_ / "my site", page = site / "pages/index.html";
    // The highest number in use is 7, with a gap below it and two different prefixes, so New has
    // to choose 8.
    Put(site / "menu-files/index_m2_scr.js", "");
    Put(site / "menu-files/other_m7_scr.js", "");
    Put(page, "<html><body></body></html>");
    const fs::path project = site / "menus/new menu.lzp", log = root_ / "editor.log";
    fs::create_directories(project.parent_path());
    ScopedEnv saveAs("STANDIN_SAVE_AS", project.string());
    ScopedEnv logged("STANDIN_LOG", log.string());

    HostRun run = Host("New", {site.string(), page.string()}, (root_ / "new.result").string());
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    // The result went to the file, so only the counts follow the registrations.
    EXPECT_EQ(run.output, kRegistrations + "calls: 1 result(s), 0 error(s)\n");

    // The editor got the job file as its one argument; the menu is number 8.
    const std::string logText = ReadFile(log), started = "program " EDITOR_NONE "\narg --ini=";
    // A search with rfind from position 0 can match only at the start, so this checks the
    // beginning of the log.
    ASSERT_EQ(logText.rfind(started, 0), 0u) << logText;
    // Takes what lies between the known start and the final line break. A second argument would
    // end up in this string and show in the check of the file name below.
    const std::string job = logText.substr(started.size(), logText.size() - started.size() - 1);
    EXPECT_EQ(logText, started + job + "\n");
    EXPECT_EQ(fs::path(job).filename(), "lintaro.ini");
    const std::string workFolder = fs::path(job).parent_path().string();
    // The CR LF in the searched text also checks the line ends of the job file.
    EXPECT_NE(ReadFile(job).find("ObjectNumber=8\r\n"), std::string::npos);
    // From my site/pages to my site/menu-files is one folder up and one down.
    EXPECT_NE(ReadFile(job).find("ScriptFolderHtml=../menu-files\r\n"), std::string::npos);
    // The name fits the pattern that GetNextObjectNumber counts, so a further New on this site
    // would choose 9.
    EXPECT_TRUE(fs::exists(site / "menu-files/lintaro_m8_scr.js"));

    // The fragment around the generated page's body, as Perl finds it.
    const std::string body = Perl("$_ = /<body[^>]*>\\s*(.*)\\s*<\\/body>/s ? $1 : \"(no body)\"; s/\\r\\n/\\n/g",
                                  workFolder + "/lintaro");
    // Makes sure that the body was found and belongs to menu 8 before it becomes part of the
    // expected fragment; "(no body)" would fail here.
    ASSERT_NE(body.find("m8"), std::string::npos) << body;
    const std::string fragment = "<ul id=\"lintaro8\" style=\"list-style: none; margin: 0; padding: 0\">\n"
                                 "\t<li style=\"display: inline\">\n"
                                 "\t\t<!-- source: \"" + project.string() + "\" -->\n"
                                 "\t\t" + body + "\n"
                                 "\t</li>\n"
                                 "</ul>\n";
    EXPECT_EQ(ReadFile(root_ / "new.result"), fragment);

    // Edit: the project path in quotes reaches the editor as one argument without them.
    fs::remove(log);
    run = Host("Edit", {site.string(), page.string(), "\"" + project.string() + "\"", "8"},
               (root_ / "edit.result").string());
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    // The job file has the same path as before and comes first, followed by the project.
    EXPECT_EQ(ReadFile(log), "program " EDITOR_NONE "\narg --ini=" + job + "\narg " + project.string() + "\n");
    // The same number, project and page give the same fragment as New did.
    EXPECT_EQ(ReadFile(root_ / "edit.result"), fragment);

    // Closed without Done: an empty result, the job file left in place.
    ScopedEnv cancel("STANDIN_EXIT", "1");
    // Removed so that the fragment from the earlier run cannot be taken for the result of this
    // one.
    fs::remove(root_ / "edit.result");
    run = Host("Edit", {site.string(), page.string(), project.string(), "8"}, (root_ / "edit.result").string());
    // The exit code other than 0 makes Edit return "" before it reads the job file; the host still
    // gets this as one result and no error.
    EXPECT_EQ(run.output, kRegistrations + "calls: 1 result(s), 0 error(s)\n");
    EXPECT_EQ(ReadFile(root_ / "edit.result"), "");
    EXPECT_TRUE(fs::exists(job));
}

TEST_F(CommandsTest, DeleteRemovesTheNamesPerlMatches) {
    RegisterEditor(EDITOR_NONE);
    const fs::path menus = root_ / "site/menu-files";
    // For number 3 the first three names match. The others fail on a digit, a dot, the end of the
    // name or a hyphen after the 3, on the capital L, on another prefix or on the number 4.
    const std::vector<std::string> names = {"lintaro_m3_scr.js", "lintaro_m3_items.js", "lintaro_m3a.gif",
                                            "lintaro_m31_scr.js", "lintaro_m3.js", "lintaro_m3", "Lintaro_m3_scr.js",
                                            "index_m3_scr.js", "lintaro_m3-x.js", "lintaro_m4_scr.js"};
    std::string list;
    for (const std::string& name : names) {
        Put(menus / name, "x");
        list += name + "\n";
    }
    WriteFile(root_ / "names.txt", list);
    // Splits the list into lines that keep their line breaks and drops those the expression
    // matches; what is printed are the names that must remain.
    const std::string kept = Perl("$_ = join \"\", grep { !/^lintaro_m3[_a-zA-Z]+/ } split /^/m", root_ / "names.txt");

    HostRun run = Host("Delete", {(root_ / "site").string(), "3"});
    EXPECT_EQ(run.output, kRegistrations + "calls: 0 result(s), 0 error(s)\n");
    std::set<std::string> left, expected;
    // The line break is added to match the entries taken from Perl's list.
    for (const auto& entry : fs::directory_iterator(menus)) left.insert(entry.path().filename().string() + "\n");
    for (std::size_t start = 0, end; (end = kept.find('\n', start)) != std::string::npos; start = end + 1)
        expected.insert(kept.substr(start, end - start + 1));
    EXPECT_EQ(left, expected);
    // Checked by hand as well, so that the test does not rest on Perl's answer alone: number 3
    // must not take number 31 with it, and a dot right after the number is no match.
    EXPECT_EQ(left.count("lintaro_m31_scr.js\n") + left.count("lintaro_m3.js\n"), 2u);
    EXPECT_EQ(left.count("lintaro_m3_scr.js\n"), 0u);
}

TEST_F(CommandsTest, WrapAndUnwrapGiveWhatPerlGives) {
    // The same expression as in Wrap. The s flag lets "." match line breaks, and g replaces every
    // match, as regex_replace does.
    const std::string wrap =
        "s/(?:<lintaro[^>]*>\\s*?)*(<ul[^>]*id=\"lintaro\\d+\"[^>]*>.*?<\\/ul>)(?:\\s*?<\\/lintaro>)*"
        "/<lintaro width=\"32\" height=\"32\">$1<\\/lintaro>/gs";
    const std::string unwrap = "s/\\s*<\\/lintaro>|<lintaro[^>]*>\\s*//gs";
    // Builds little-endian UTF-16 with its byte order mark from ASCII text: "a" becomes the bytes
    // 61 00.
    auto utf16 = [](const std::string& text) {
        std::string wide = "\xFF\xFE";
        for (char ch : text) wide += std::string(1, ch) + '\0';
        return wide;
    };
    // Only the first and the third list have an id of "lintaro" with digits, so the one in the
    // middle must stay without a marker.
    const std::string lists = "<p>before</p>\n<ul id=\"lintaro1\" style=\"list-style: none\">\n\t<li>a</li>\n</ul>\n"
                              "<ul id=\"other\"><li>not ours</li></ul>\n"
                              "<ul class=\"m\" id=\"lintaro22\" data-x=\"y\"><li>b</li></ul><p>after</p>\n";
    // Each page goes through Unwrap, and those with the flag set go through Wrap first; the page
    // file itself is not changed by Wrap.
    struct Fixture {
        const char* name;
        std::string page;
        bool wrap;  // also through Wrap (its markup travels as a C string: no NUL bytes)
    } fixtures[] = {
        {"lists with attributes", lists, true},
        {"nested list", "<ul id=\"lintaro2\"><li>a<ul><li>b</li></ul></li><li>c</li></ul>\n", true},
        {"wrapped twice, CR LF",
         "x\r\n<lintaro width=\"32\" height=\"32\">\r\n <lintaro>\r\n<ul id=\"lintaro4\">\r\n<li>x</li>\r\n</ul>\r\n"
         "</lintaro>\r\n\t</lintaro>\r\ny\r\n",
         true},
        {"unclosed marker", "<lintaro width=\"32\"><ul id=\"lintaro5\"><li>x</li></ul> tail", true},
        {"no generated list", "<ul id=\"lintaro\"><li>x</li></ul>", true},
        {"a NUL byte", Bytes("<lintaro>\r\n<ul id=\"lintaro6\">\0</ul>\r\n</lintaro>\r\nend\0"), false},
        {"a UTF-16 page", utf16("<lintaro width=\"32\" height=\"32\">" + lists + "</lintaro>"), false},
    };
    for (const Fixture& f : fixtures) {
        SCOPED_TRACE(f.name);
        const fs::path page = root_ / "page.html";
        WriteFile(page, f.page);
        if (f.wrap) {
            HostRun run = Host("Wrap", {"@file=" + page.string()}, (root_ / "wrapped").string());
            EXPECT_EQ(run.exitCode, 0u) << run.output;
            const std::string wrapped = ReadFile(root_ / "wrapped");
            // Perl runs on the same page file, so both sides start from the same bytes.
            EXPECT_EQ(wrapped, Perl(wrap, page));
            // Wrapping again changes nothing.
            HostRun again = Host("Wrap", {"@file=" + (root_ / "wrapped").string()}, (root_ / "again").string());
            // The markers of the first run are matched together with the list and replaced by one
            // new pair.
            EXPECT_EQ(ReadFile(root_ / "again"), wrapped);
        }
        // Has to be computed before Unwrap runs, because Unwrap rewrites the page in place.
        const std::string expected = Perl(unwrap, page);
        HostRun run = Host("Unwrap", {page.string()});
        EXPECT_EQ(run.output, kRegistrations + "calls: 0 result(s), 0 error(s)\n");
        EXPECT_EQ(ReadFile(page), expected);
        // Written in one step: no other file beside it.
        int pages = 0;
        // Counts the names that contain "page"; a temporary file such as page.html.tmp left behind
        // would make it 2.
        for (const auto& entry : fs::directory_iterator(root_))
            pages += entry.path().filename().string().find("page") != std::string::npos;
        EXPECT_EQ(pages, 1);
    }
    // Relies on the UTF-16 page being the last fixture, at index 6, as its bytes are then still in
    // the file. A NUL after each character keeps the expression from matching any tag.
    EXPECT_EQ(ReadFile(root_ / "page.html"), fixtures[6].page);  // the UTF-16 page stays whole
}

TEST_F(CommandsTest, DrawPaintsThePlaceholderIntoTheHostsContext) {
    // 100 x 40 at (10, 20) on a white surface; the picture stays for looking at.
    fs::create_directories(GOLIVE_PNG_DIR);
    const std::string png = GOLIVE_PNG_DIR "/placeholder.png";
    // The first four numbers are the record's left, top, right and bottom, the next two the size
    // of the surface, larger than the rectangle so that the outside can be checked too.
    HostRun run = Host("Draw", {"10", "20", "110", "60", "130", "80", png});
    ASSERT_EQ(run.exitCode, 0u) << run.output;
    EXPECT_EQ(run.output, kRegistrations + "calls: 0 result(s), 0 error(s)\n");

    cairo_surface_t* image = cairo_image_surface_create_from_png(png.c_str());
    ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
    auto pixel = [&](int x, int y) {
        // Rows are a stride apart, which may be more than the width times four bytes. The mask
        // drops the top byte and leaves 0xRRGGBB.
        const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        return reinterpret_cast<const std::uint32_t*>(row)[x] & 0xFFFFFFu;
    };
    auto rgb = [](DWORD colorref) {  // COLORREF holds blue in its high byte
        // Swaps red and blue to match the pixels: 0x332211 becomes 0x112233.
        return ((colorref & 0xFF) << 16) | (colorref & 0xFF00) | ((colorref >> 16) & 0xFF);
    };
    // The fill is the RGB(240, 240, 240) of DrawPlaceholder; the other colours are those of the
    // icon and the empty surface.
    const std::uint32_t white = 0xFFFFFF, fill = 0xF0F0F0, blue = 0x1F4E99, orange = 0xF39200;
    // The edge is two pixels wide on each side, so the fill is checked a few pixels further in.
    // The icon is 24 pixels wide from column 48, so its last column is 71, and 47 and 72 lie just
    // outside. Its row 3 is at y = 28 + 3 = 31.
    struct Point {
        int x, y;
        std::uint32_t colour;
        const char* what;
    } points[] = {
        {9, 19, white, "outside, top left"},
        {110, 60, white, "outside, bottom right (right and bottom are not painted)"},
        {10, 20, rgb(GetSysColor(COLOR_3DLIGHT)), "raised edge: outer top left"},
        {11, 21, rgb(GetSysColor(COLOR_3DHILIGHT)), "raised edge: inner top left"},
        {109, 59, rgb(GetSysColor(COLOR_3DDKSHADOW)), "raised edge: outer bottom right"},
        {108, 58, rgb(GetSysColor(COLOR_3DSHADOW)), "raised edge: inner bottom right"},
        {14, 24, fill, "fill"},
        {105, 55, fill, "fill"},
        // The icon's top left corner at (48, 28): its rows 0 to 2 are transparent, row 3 is the bar.
        {48, 30, fill, "icon row 2, transparent"},
        {48, 31, blue, "icon row 3: the bar"},
        {71, 31, blue, "icon row 3, last column"},
        {47, 31, fill, "left of the icon"},
        {72, 31, fill, "right of the icon"},
        {55, 32, orange, "icon: the opened item"},
        {56, 33, white, "icon: the opened item's text"},
        {55, 36, 0x808080, "icon: the drop-down's frame"},
    };
    // EXPECT goes on after a wrong pixel, so one run names every point that differs.
    for (const Point& p : points) EXPECT_EQ(pixel(p.x, p.y), p.colour) << p.what << " (" << p.x << ", " << p.y << ")";
    cairo_surface_destroy(image);

    // No record to draw into: nothing painted and nothing reported.
    run = Host("Draw", {"@null"});
    // The null argument gives address 0, and OnDraw returns without painting.
    EXPECT_EQ(run.exitCode, 0u);
    EXPECT_EQ(run.output, kRegistrations + "calls: 0 result(s), 0 error(s)\n");
}

}  // namespace
