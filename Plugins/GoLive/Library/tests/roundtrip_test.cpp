// The steps of New, Edit and Delete, run in process: object numbers, the job
// file, the generated page's body, the choice of editor.
#include "foundation/Filesystem.h"
#include "foundation/Ini.h"
#include "foundation/Plugin.h"
#include "foundation/PluginEnumerator.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;
using namespace platform;
using testsupport::ReadFile;
using testsupport::ThrownText;
using testsupport::WriteFile;
using Velmora::Menu::Plugin;

namespace {

// The host number handed to Plugin. The editor tests below show that it selects what is registered
// under the name GoLive.
const int kGoLive = 4;

// Makes the parent folders first, so a test can name a nested file without preparing its path.
// Folders that already exist are no error.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    WriteFile(file, text);
}

// Writes the registry entry that Plugin's search for an editor reads. A failed ASSERT returns from
// this helper alone, so the calling test would go on without the entry.
void RegisterEditor(HKEY root, const std::string& program, const char* host = "GoLive") {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, (std::string("Software\\Velmora\\Lintaro\\Plugin\\") + host).c_str(), 0, nullptr,
                              0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The name of the value depends on the root: the current user's key holds the program under
    // ProgramPath, the machine's under Location.
    const char* name = root == HKEY_CURRENT_USER ? "ProgramPath" : "Location";
    // The size counts the terminating null, which belongs to the data of a REG_SZ value.
    ASSERT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const unsigned char*>(program.c_str()),
                             static_cast<std::uint32_t>(program.size() + 1)),
              ERROR_SUCCESS);
    RegCloseKey(key);
}

// Another registry file for a part of a test.
struct ScopedRegistry {
    explicit ScopedRegistry(const fs::path& file) : env("LINTARO_REGISTRY", file.string()) {}
    testsupport::ScopedEnv env;
};

class RoundTripTest : public testing_registry::RegistryTest {
protected:
    // A temporary folder of the test's own: the work folder with the job file lies in it.
    testsupport::ScopedEnv temp_{"TMPDIR", folder_.Path()};
    // Declared before site_, whose initialiser reads it: members are initialised in the order of
    // their declaration.
    const fs::path root_ = folder_.Path();
    const fs::path site_ = root_ / "site";
    // Given its editor outright, so the tests that use it need not register one.
    const Plugin plugin_{kGoLive, EDITOR_NONE};
};

TEST_F(RoundTripTest, NextObjectNumberFollowsTheHighestConfigurationScript) {
    fs::create_directories(site_);
    EXPECT_EQ(Plugin::GetNextObjectNumber(site_.string()), 1);  // no menu folder
    fs::create_directories(site_ / "menu-files");
    EXPECT_EQ(Plugin::GetNextObjectNumber(site_.string()), 1);  // an empty one
    Put(site_ / "menu-files/index_m2_scr.js", "");
    Put(site_ / "menu-files/anything_m7_scr.js", "");
    Put(site_ / "menu-files/lintaro_m9.js", "");            // not a configuration script
    Put(site_ / "menu-files/deeper/lintaro_m20_scr.js", "");  // inside a subfolder: not looked at
    fs::create_directories(site_ / "menu-files/folder_m5_scr.js");
    // The names that count carry 2 and 7, so the answer is 7 + 1 = 8. Counting lintaro_m9.js would
    // give 10, and looking into the subfolder would give 21.
    EXPECT_EQ(Plugin::GetNextObjectNumber(site_.string()), 8);

    // A missing menu folder means number 1, but a missing site folder is an error.
    EXPECT_EQ(ThrownText([&] { Plugin::GetNextObjectNumber((root_ / "none").string()); }),
              "Plugin: directory does not exist \"" + (root_ / "none").string() + "\"");
}

TEST_F(RoundTripTest, JobFileIsWrittenByteForByte) {
    const std::string work = Utils::Filesystem::GetTempFolder() + "Lintaro/Plugin";
    EXPECT_EQ(Plugin::GetWorkFolder(), work);
    struct Case {
        std::string page;
        // The way from the page's folder to the site's menu-files folder. A page in pages/sub has
        // to climb two levels, hence ../../menu-files; a page lying in menu-files itself gets an
        // empty text.
        const char* scriptFolderHtml;
    } cases[] = {
        {"/srv/site/index.html", "menu-files"},
        {"/srv/site/pages/sub/page.html", "../../menu-files"},
        {"/srv/site/menu-files/here.html", ""},
    };
    for (const Case& c : cases) {
        // The test makes no /srv/site folder, so the relative path has to come from the texts of
        // the paths alone. Each pass writes over the job file of the pass before.
        const std::string job = plugin_.WriteJobFile("/srv/site", c.page, 8);
        EXPECT_EQ(job, work + "/lintaro.ini");
        // The comparison covers the whole file, so a changed order of keys, a missing empty key or
        // a bare LF instead of CR LF fails it.
        EXPECT_EQ(ReadFile(job), "[Output]\r\n"
                                 "ModifyRelativePaths=True\r\n"
                                 "ObjectNumber=8\r\n"
                                 "OutputDir=" + work + "\r\n"
                                 "OutputName=lintaro\r\n"
                                 "ScriptFolderHtml=" + c.scriptFolderHtml + "\r\n"
                                 "ScriptFolderUpload=/srv/site/menu-files\r\n"
                                 "SeparateJS=True\r\n"
                                 "[General]\r\n"
                                 "Mode=GoLive\r\n"
                                 "OptimizeJS=False\r\n"
                                 "TrackPath=True\r\n"
                                 "[ProjectManager]\r\n"
                                 "DataSources=\r\n"
                                 "OutputObject=\r\n")
            << c.page;
    }
    // No relative path leads from a page on D: to a site under /srv, so the call throws instead of
    // writing a job.
    EXPECT_EQ(ThrownText([&] { plugin_.WriteJobFile("/srv/site", "D:/other/index.html", 1); }),
              "Filesystem: paths don't have a common root");

    // A job file that cannot be written is an error, not a silent half file.
    fs::remove(work + "/lintaro.ini");
    // A folder in the place of the job file makes opening it fail for every user, root included,
    // which taking away permissions would not.
    fs::create_directories(work + "/lintaro.ini");
    EXPECT_EQ(ThrownText([&] { plugin_.WriteJobFile("/srv/site", "/srv/site/index.html", 1); }),
              "Filesystem: unable to open \"" + work + "/lintaro.ini\" file for writing");
    fs::remove(work + "/lintaro.ini");
}

TEST_F(RoundTripTest, ResultIsTheFragmentOnlyWhenProjectAndPageExist) {
    const std::string work = Plugin::GetWorkFolder();
    const std::string job = plugin_.WriteJobFile(site_.string(), (site_ / "index.html").string(), 12);
    // The page's name is the job's OutputName without an extension, inside its OutputDir.
    const std::string page = work + "/lintaro";
    const fs::path project = root_ / "menus/my menu.lzp";
    // The contents of the project do not matter here; the result depends on whether the file
    // exists.
    Put(project, "project");
    Put(page, "<html>\r\n<body class=\"x\">\r\n  <div>menu</div>\r\n</body>\r\n</html>\r\n");

    EXPECT_EQ(plugin_.ReadResult(job), "");  // the editor wrote no project path back
    // From here on both the project and the page exist, so the fragment appears. Its id joins
    // lintaro and the job's ObjectNumber 12. White space after the body tag is dropped, while the
    // line end before the closing tag stays, which gives the empty line before the closing li.
    Utils::Ini(job).GetSection("Output").GetKey("LzpFile").SetValue(project.string());  // as Done does
    // The page is read in text mode: CR LF arrives as LF.
    EXPECT_EQ(plugin_.ReadResult(job), "<ul id=\"lintaro12\" style=\"list-style: none; margin: 0; padding: 0\">\n"
                                       "\t<li style=\"display: inline\">\n"
                                       "\t\t<!-- source: \"" + project.string() + "\" -->\n"
                                       "\t\t<div>menu</div>\n"
                                       "\n\t</li>\n"
                                       "</ul>\n");
    // The project is still there, but without the page there is nothing to insert; the answer is
    // an empty text, not an error.
    fs::remove(page);
    EXPECT_EQ(plugin_.ReadResult(job), "");
    Put(page, "<body>x</body>");
    // The opposite case: the page is back and the project is gone.
    fs::remove(project);
    EXPECT_EQ(plugin_.ReadResult(job), "");

    // The number must convert as a whole: 12a is refused, not read as 12. This job has no LzpFile
    // either, yet it throws instead of answering an empty text, so the number is converted before
    // the missing project ends the call.
    WriteFile(job, "[Output]\r\nObjectNumber=12a\r\n");
    EXPECT_EQ(ThrownText([&] { plugin_.ReadResult(job); }),
              "bad lexical cast: source type value could not be interpreted as target");
}

// Body tags match in lower case, and the body runs to the last end tag, with leading white space
// dropped and trailing white space kept. A page with frames is replaced by the file its first src
// names, whichever element carries it; frames are looked for before a body, so a frameset without
// a source fails even when a body follows.
TEST_F(RoundTripTest, BodyOfThePageOrOfItsFirstFrame) {
    struct Case {
        const char* what;
        std::map<std::string, std::string> files;  // "page" is the page read
        std::string body;                          // or the error
    } cases[] = {
        {"attributes and white space", {{"page", "<body onload=\"x()\">\n\t <p>a</p> \n</body>"}}, "<p>a</p> \n"},
        {"up to the last end tag", {{"page", "<body><p>a</p></body><body>b</body>\n"}}, "<p>a</p></body><body>b"},
        {"upper case is no body", {{"page", "<BODY>x</BODY>"}},
         "Plugin: Invalid format of generated HTML code. No <body> element found."},
        {"frameset", {{"page", "<frameset><frame name=\"m\" src='frames/menu.htm'><frame src=\"x\"></frameset>"},
                      {"frames/menu.htm", "<body>\r\nframe body\r\n</body>"}},
         "frame body\n"},
        {"source anywhere", {{"page", "<script src=\"a.htm\"></script><frameset><frame></frameset>"},
                             {"a.htm", "<body>a</body>"}},
         "a"},
        {"frameset without a source", {{"page", "<frameset><frame name=\"m\"></frameset><body>b</body>"}},
         "Plugin: Invalid format of generated HTML code. Bad frameset markup."},
        {"frame file missing", {{"page", "<frame src=\"gone.htm\">"}},
         "Filesystem: unable to open \"" + (root_ / "pages/gone.htm").string() + "\" file for reading"},
    };
    for (const Case& c : cases) {
        // Files of an earlier case must not stay, or a frame that should be missing could be
        // found.
        fs::remove_all(root_ / "pages");
        // A name may hold a subfolder, as frames/menu.htm does: a frame's source is resolved
        // against the folder of the page.
        for (const auto& [name, text] : c.files) Put(root_ / "pages" / name, text);
        std::string body;
        try {
            // The body and the error's text go into the same string, so one comparison serves both
            // kinds of case.
            body = Plugin::ExtractHtml((root_ / "pages/page").string());
        } catch (const std::exception& e) {
            body = e.what();
        }
        EXPECT_EQ(body, c.body) << c.what;
    }
}

// The search compares the versions of the user's and the machine's editors. A program without a
// version resource counts as 1.0, so it can tie with an editor and win as the current user's.
TEST_F(RoundTripTest, NewestEditorWinsAndTheCurrentUserOnATie) {
    struct Case {
        const char* what;
        const char* user;     // current user's program, or none
        const char* machine;  // the machine's
        const char* chosen;
    } cases[] = {
        {"newer on the machine", EDITOR_1, EDITOR_2A, EDITOR_2A},
        {"newer for the user", EDITOR_2B, EDITOR_1, EDITOR_2B},
        {"a tie", EDITOR_2B, EDITOR_2A, EDITOR_2B},
        {"no version resource ties with 1.0", EDITOR_NONE, EDITOR_1, EDITOR_NONE},
        {"only the machine's", nullptr, EDITOR_1, EDITOR_1},
    };
    for (const Case& c : cases) {
        // Each case gets a registry file of its own, named after the case; otherwise entries of
        // earlier cases would remain and compete.
        ScopedRegistry registry(root_ / (std::string(c.what) + ".db"));
        if (c.user) RegisterEditor(HKEY_CURRENT_USER, c.user);
        if (c.machine) RegisterEditor(HKEY_LOCAL_MACHINE, c.machine);
        // This entry has version 2.0.0.0. If it counted, it would beat the 1.0 editor expected in
        // the last case.
        RegisterEditor(HKEY_LOCAL_MACHINE, EDITOR_2A, "FrontPage");  // another host's: not a candidate
        EXPECT_EQ(Plugin(kGoLive).GetLocation(), c.chosen) << c.what;
    }
    // Here the program is passed in, so the version is read without a search; 1.0 is the fallback
    // for a missing resource.
    EXPECT_EQ(Plugin(kGoLive, EDITOR_NONE).GetVersion(), Generic::Version("1.0"));
    EXPECT_EQ(Plugin(kGoLive, EDITOR_2A).GetVersion(), Generic::Version("2.0.0.0"));

    // An editor registered for another host does not help: the constructor throws, its own message
    // first and the cause on the next line.
    ScopedRegistry empty(root_ / "empty.db");
    RegisterEditor(HKEY_CURRENT_USER, EDITOR_1, "FrontPage");
    EXPECT_EQ(ThrownText([] { Plugin plugin(kGoLive); }),
              "Plugin: initialization failed\nPluginEnumerator: unable to find plugin for GoLive");
}

TEST_F(RoundTripTest, DeleteRemovesOnlyThatMenusFiles) {
    const fs::path menus = site_ / "menu-files";
    // What follows the number 3 decides. An underscore or a letter marks a file of menu 3, so
    // _scr.js, _items.js and a.gif go. A further digit means another menu, such as 30 or 31, and a
    // dot right after the number does not match. The name must also begin with lintaro_m, which
    // spares index_m3_scr.js.
    for (const char* name : {"lintaro_m3_scr.js", "lintaro_m3_items.js", "lintaro_m3a.gif", "lintaro_m31_scr.js",
                             "lintaro_m3.js", "lintaro_m30_scr.js", "index_m3_scr.js", "xlintaro_m3_scr.js"})
        Put(menus / name, "x");
    // An empty folder with a matching name is removed like a file.
    fs::create_directories(menus / "lintaro_m3_images");
    plugin_.Delete(site_.string(), 3);
    std::set<std::string> left;
    // A set makes the comparison independent of the order in which the folder is listed.
    for (const auto& entry : fs::directory_iterator(menus)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"lintaro_m31_scr.js", "lintaro_m3.js", "lintaro_m30_scr.js",
                                           "index_m3_scr.js", "xlintaro_m3_scr.js"}));

    // Neither this call nor the next may throw: having nothing to delete is a success.
    plugin_.Delete(site_.string(), 4);                // no files of that menu
    plugin_.Delete((root_ / "no-site").string(), 3);  // no menu folder
    // A matching folder that still holds a file is not emptied first; the deletion fails and the
    // error reaches the caller.
    Put(menus / "lintaro_m5_images/a.gif", "x");
    EXPECT_NE(ThrownText([&] { plugin_.Delete(site_.string(), 5); }).find("Directory not empty"), std::string::npos);
}

}  // namespace
