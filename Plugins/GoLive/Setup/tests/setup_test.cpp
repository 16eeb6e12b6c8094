// The installer on fixture registries and folders: discovery, install and
// uninstall, the wait for GoLive, and its errors.
#include "Plugins/GoLive/Setup/Installer.h"

#include "foundation/Process.h"
#include "platform/registry/Registry.h"
#include "platform/registry/tests/RegistryFixture.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/headless/HeadlessAnswerer.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <algorithm>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace platform;
using platform::win32::MessageBoxRequest;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

// Must match the installer's text exactly: the tests also use it to tell the wait box from an
// error box.
const char kWaitText[] = "You have to close all running instances of GoLive in order to continue.";

// Writes one text value, creating the key on the way. With a null name it creates just the key.
void SetString(HKEY root, const std::string& path, const char* name, const std::string& text) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    if (name) {
        // EXPECT instead of ASSERT, so that a failure here still reaches the closing of the key.
        EXPECT_EQ(RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const unsigned char*>(text.c_str()),
                                 static_cast<std::uint32_t>(text.size() + 1)),
                  ERROR_SUCCESS);
    }
    RegCloseKey(key);
}

// A folder tree as relative names ("dir/" for a folder) with file contents.
std::map<std::string, std::string> Tree(const fs::path& root) {
    // A map sorts the names, so two trees compare equal whatever order the file system lists them
    // in.
    std::map<std::string, std::string> tree;
    // A missing root gives an empty tree instead of an exception.
    if (!fs::exists(root)) return tree;
    for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
        std::string name = fs::relative(it->path(), root).string();
        // Folders are listed too, so an empty folder left behind or missing shows up in a
        // comparison.
        tree[it->is_directory() ? name + "/" : name] = it->is_directory() ? "" : ReadFile(it->path());
    }
    return tree;
}

// Creates the parent folders, so a test can lay out a tree with one call for each file.
void Put(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    WriteFile(file, text);
}

// Answers each box through a function, recording every box. The installer asks
// nothing else.
class Answerer : public win32::BatchAnswerer {
public:
    explicit Answerer(std::function<int(const MessageBoxRequest&)> answer) : answer_(std::move(answer)) {}
    int AnswerMessageBox(const MessageBoxRequest& request) override {
        // Recorded before the answer is computed, so boxes already holds the current request while
        // the function runs.
        boxes.push_back(request);
        return answer_(request);
    }
    // Public so that tests can check the boxes and clear them between runs.
    std::vector<MessageBoxRequest> boxes;

private:
    std::function<int(const MessageBoxRequest&)> answer_;
};

// A copy of sleep running under a GoLive program name.
class RunningCopy {
public:
    // The installer looks for GoLive by the name of the running program, so a copy of any
    // long-running program under that name is enough.
    RunningCopy(const fs::path& folder, const std::string& name) {
        fs::create_directories(folder);
        fs::copy_file("/bin/sleep", folder / name, fs::copy_options::overwrite_existing);
        // The process can start only after the copy exists, so the member is optional and is
        // filled last.
        process_.emplace(Utils::Process::Execute((folder / name).string(), {"60"}));
    }
    ~RunningCopy() { Stop(); }
    // Waits until the killed process has really ended; otherwise the installer's next look could
    // still find it. A second call, as from the destructor after a test has stopped it, returns at
    // once.
    void Stop() {
        if (!process_->IsRunning()) return;
        ::kill(static_cast<pid_t>(process_->GetId()), SIGKILL);
        while (process_->IsRunning()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }

private:
    std::optional<Utils::Process> process_;
};

class SetupTest : public testing_registry::RegistryTest {
protected:
    // The smallest valid source: one file in each of the two folders the installer copies.
    void SetUp() override {
        Put(source_ / "Common/lintaro.so", "library");
        Put(source_ / "Lintaro/ReadMe.txt", "read me");
    }

    // A GoLive folder registered as its uninstall entry.
    fs::path AddGoLive(const std::string& name) {
        // The name serves as folder, registry key and end of the display name, so GoLives with
        // different names stay apart.
        fs::path folder = root_ / name;
        fs::create_directories(folder / "Modules");
        // The display name begins with the prefix the installer looks for, and the location
        // follows, because an entry needs both to count.
        SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name,
                  "DisplayName", "Adobe GoLive " + name);
        SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name,
                  "InstallLocation", folder.string());
        return folder;
    }

    // The answerer is in place just for the run, so boxes shown during it reach the test instead
    // of a user.
    int Run(Answerer& answerer, const std::vector<std::string>& arguments) {
        win32::ScopedAnswerer scope(answerer);
        return Installer(source_.string()).Run(arguments);
    }

    // Declared before source_, which is built from it.
    const fs::path root_ = folder_.Path();
    const fs::path source_ = root_ / "source";
    Answerer okToAll_{[](const MessageBoxRequest&) { return IDOK; }};
};

// Covers the three sources together with what must be left out: other products, incomplete
// entries, missing folders and the same folder under several spellings.
TEST_F(SetupTest, GoLiveFoldersFromAllThreePlacesOnceEachInPathOrder) {
    const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
    // g-other and g-user2 exist on disk although they are not expected, so their absence from the
    // result comes from the rules and not from a missing folder. g-missing is not created.
    for (const char* name : {"g-uninstall", "g-upper", "g-app", "g-user", "g-user2", "g-other", "g-shared"})
        fs::create_directories(root_ / name / "Modules");
    // A null display name or an empty location leaves that value out, which makes the incomplete
    // entries.
    auto entry = [&](const char* key, const char* display, const std::string& location) {
        if (display) SetString(HKEY_LOCAL_MACHINE, uninstall + key, "DisplayName", display);
        if (!location.empty()) SetString(HKEY_LOCAL_MACHINE, uninstall + key, "InstallLocation", location);
    };
    entry("A", "Adobe GoLive 6.0", (root_ / "g-uninstall").string());
    entry("B", "ADOBE GOLIVE CS2", (root_ / "g-upper").string());         // the prefix ignores case
    entry("C", "Another Program", (root_ / "g-other").string());          // not GoLive
    entry("D", "Adobe GoLive 5.0", "");                                    // no location
    entry("E", "Adobe GoLive 4.0", (root_ / "g-missing").string());       // a folder that is not there
    entry("F", "Adobe GoLive 9", (root_ / "g-shared").string());
    // The same folder again under App Paths, spelled another way.
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\GoLive.exe", "Path",
              (root_ / "g-shared/../g-shared").string());
    // Another program's App Paths entry must not be read, even though its folder exists.
    SetString(HKEY_LOCAL_MACHINE, "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\Other.exe", "Path",
              (root_ / "g-other").string());
    // The current user's versions: the first site module's folder, two levels up.
    const std::string versions = "Software\\Adobe\\Adobe GoLive\\";
    // The module's path is the name of the value and the data are empty. Layout.module does not
    // end in Site.module, so the search passes over it.
    SetString(HKEY_CURRENT_USER, versions + "6.0\\Modules", (root_ / "g-user/Modules/Layout.module").string().c_str(),
              "");
    SetString(HKEY_CURRENT_USER, versions + "6.0\\Modules", (root_ / "g-user/Modules/Site.module").string().c_str(),
              "");
    // A second site module in the same version: the search stops at the first, so g-user2 stays
    // out.
    SetString(HKEY_CURRENT_USER, versions + "6.0\\Modules", (root_ / "g-user2/Modules/Site.module").string().c_str(),
              "");
    SetString(HKEY_CURRENT_USER, versions + "7.0", "Version", "7");  // no Modules key
    // A path written the Windows way, and a name that ends in the suffix in other letter case.
    std::string windowsPath = (root_ / "g-app/Tools/MySITE.MODULE").string();
    // Backslashes replace the slashes, so this path is found only if it is converted before its
    // parent folders are cut off. Two levels up from Tools/MySITE.MODULE lies g-app.
    std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
    SetString(HKEY_CURRENT_USER, versions + "8.0\\Modules", windowsPath.c_str(), "");
    // Leads to g-app again through another version, which must not add it twice.
    SetString(HKEY_CURRENT_USER, versions + "9.0\\Modules",
              (root_ / "g-app/Modules/Site.module").generic_string().c_str(), "");

    std::vector<std::string> expected;
    // The order is that of the bytes: after the common g-u, n comes before p and p before s.
    // g-shared appears in its plain spelling because the uninstall entry is read before App Paths.
    for (const char* name : {"g-app", "g-shared", "g-uninstall", "g-upper", "g-user"})
        expected.push_back((root_ / name).string());
    EXPECT_EQ(Installer::FindGoLiveFolders(), expected);
}

// Compares whole trees, so a file left over or wrongly removed anywhere below Modules fails the
// test.
TEST_F(SetupTest, InstallRemovesThenCopiesUninstallOnlyRemoves) {
    // Three starting points: an old installation mixed with another extension's file, a GoLive
    // holding only another extension, and one without an Extend Scripts folder.
    const fs::path first = AddGoLive("first"), second = AddGoLive("second"), empty = AddGoLive("empty");
    const fs::path scripts = first / "Modules/Extend Scripts";
    Put(scripts / "Common/lintaro.so", "old library");
    // Removed along with the .so, so it is absent from the trees expected below.
    Put(scripts / "Common/lintaro.dll", "older library");
    Put(scripts / "Common/other.so", "another extension");
    Put(scripts / "Lintaro/old.txt", "stale");
    Put(second / "Modules/Extend Scripts/Other/x.js", "another extension's script");
    // What an install leaves in a GoLive that had nothing before; the other two expectations add
    // their foreign files to it.
    const std::map<std::string, std::string> installed = {
        {"Extend Scripts/", ""},        {"Extend Scripts/Common/", ""},
        {"Extend Scripts/Lintaro/", ""}, {"Extend Scripts/Common/lintaro.so", "library"},
        {"Extend Scripts/Lintaro/ReadMe.txt", "read me"}};

    // The second pass runs over the result of the first, so it also shows that installing again
    // gives the same tree.
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{}, std::vector<std::string>{"--install"}}) {
        EXPECT_EQ(Run(okToAll_, arguments), 0);
        auto tree = installed;
        tree["Extend Scripts/Common/other.so"] = "another extension";
        EXPECT_EQ(Tree(first / "Modules"), tree);
        tree = installed;
        tree["Extend Scripts/Other/"] = "";
        tree["Extend Scripts/Other/x.js"] = "another extension's script";
        EXPECT_EQ(Tree(second / "Modules"), tree);
        EXPECT_EQ(Tree(empty / "Modules"), installed);
    }

    EXPECT_EQ(Run(okToAll_, {"--uninstall"}), 0);
    // The library and the product folder are gone, while the other extension's file keeps its
    // place.
    EXPECT_EQ(Tree(first / "Modules"),
              (std::map<std::string, std::string>{{"Extend Scripts/", ""},
                                                  {"Extend Scripts/Common/", ""},
                                                  {"Extend Scripts/Common/other.so", "another extension"}}));
    // Common stays behind empty: uninstalling removes files from it but not the folder itself.
    EXPECT_EQ(Tree(empty / "Modules"),
              (std::map<std::string, std::string>{{"Extend Scripts/", ""}, {"Extend Scripts/Common/", ""}}));
    // Again, with nothing left to remove.
    EXPECT_EQ(Run(okToAll_, {"--uninstall"}), 0);
    // The answerer has collected boxes over all four runs, so none of them may have asked or
    // reported anything.
    EXPECT_TRUE(okToAll_.boxes.empty());
}

// With an empty registry the list of folders is empty, both passes do nothing, and the run counts
// as a success.
TEST_F(SetupTest, NoGoLiveFolderIsNoError) {
    EXPECT_EQ(Run(okToAll_, {}), 0);
    EXPECT_TRUE(okToAll_.boxes.empty());
}

TEST_F(SetupTest, ErrorsEndTheRunWithOneBoxAndKeepWhatWasDone) {
    const fs::path golive = AddGoLive("golive");
    Put(golive / "Modules/Extend Scripts/Common/lintaro.so", "old library");
    // Taken before the runs, to show that a refused command line changes nothing.
    auto before = Tree(golive);
    // Each case is refused by the parser: an unknown option, a word without dashes, and a value
    // for an option that takes none.
    struct Case {
        std::vector<std::string> arguments;
        std::string text;
    } cases[] = {
        {{"--bogus"}, "unrecognised option '--bogus'"},
        {{"uninstall"}, "too many positional options have been specified on the command line"},
        {{"--uninstall=yes"}, "option '--uninstall' does not take any arguments"},
    };
    for (const Case& c : cases) {
        // A new answerer for each case, so the count of boxes starts from zero.
        Answerer answerer([](const MessageBoxRequest&) { return IDOK; });
        EXPECT_EQ(Run(answerer, c.arguments), 1);
        // ASSERT, because the checks below read the first box and must not run without one.
        ASSERT_EQ(answerer.boxes.size(), 1u);
        // The parser's exception is shown as it is; the Error prefix seen further down comes with
        // the installer's own exceptions.
        EXPECT_EQ(answerer.boxes[0].text, c.text);
        EXPECT_EQ(answerer.boxes[0].caption, "Setup");
        EXPECT_EQ(answerer.boxes[0].type, MB_OK | MB_ICONERROR);
        EXPECT_EQ(Tree(golive), before);  // nothing removed
    }

    // A missing source folder: the library was removed and copied again, the
    // script folder could not be; nothing is undone.
    fs::remove_all(source_ / "Lintaro");
    // This file is gone from the tree expected below, which shows that the removal ran before the
    // copy failed.
    Put(golive / "Modules/Extend Scripts/Lintaro/old.txt", "stale");
    Answerer answerer([](const MessageBoxRequest&) { return IDOK; });
    EXPECT_EQ(Run(answerer, {}), 1);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // The installer's message comes first and the cause follows on a new line.
    EXPECT_EQ(answerer.boxes[0].text, "Error: Unable to install the Extension.\nFilesystem: Unable to copy \"" +
                                          source_.string() + "/Lintaro\" file to \"" + golive.string() +
                                          "/Modules/Extend Scripts\". No such file or directory");
    // The copy of Common came first and succeeded, so the new library is there, while the Lintaro
    // folder is missing.
    EXPECT_EQ(Tree(golive / "Modules/Extend Scripts"),
              (std::map<std::string, std::string>{{"Common/", ""}, {"Common/lintaro.so", "library"}}));

    // Something in the way of the extension folder: the copy's error, its paths quoted.
    Put(source_ / "Lintaro/ReadMe.txt", "read me");
    fs::remove_all(golive / "Modules");
    // Nothing can lie below a plain file, so removal finds nothing and passes without an error.
    // The first copy is the step that fails, hence the message about Common.
    Put(golive / "Modules/Extend Scripts", "a file, not a folder");
    answerer.boxes.clear();
    EXPECT_EQ(Run(answerer, {}), 1);
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0].text, "Error: Unable to install the Extension.\nFilesystem: Unable to copy \"" +
                                          source_.string() + "/Common\" directory to \"" + golive.string() +
                                          "/Modules/Extend Scripts\". Not a directory");
}

// A folder nothing can be removed from: without write permission, or for root
// (who ignores permissions) immutable. Undone when the test ends.
class LockedFolder {
public:
    explicit LockedFolder(const fs::path& folder) : folder_(folder) {
        // Deleting a file needs write permission on its folder, not on the file, so locking the
        // folder is enough. The error text differs between the two ways and is kept for the
        // expected message.
        if (geteuid() != 0) {
            fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::remove);
            locked_ = true;
            error_ = "Permission denied";
        } else if (SetImmutable(true)) {
            locked_ = true;
            error_ = "Operation not permitted";
        }
    }
    // Without the unlocking, the fixture's temporary folder could not be cleaned up. It takes the
    // same branch as the constructor, and does nothing if locking failed.
    ~LockedFolder() {
        if (!locked_) return;
        if (geteuid() != 0)
            fs::permissions(folder_, fs::perms::owner_write, fs::perm_options::add);
        else
            SetImmutable(false);
    }
    bool Locked() const { return locked_; }
    const std::string& Error() const { return error_; }

private:
    // Answers whether the flag was changed. Opening the folder for reading is enough, as the flags
    // are set through ioctl.
    bool SetImmutable(bool on) {
        const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY);
        if (fd < 0) return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        // Changes just the immutable bit and keeps the folder's other flags.
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        // Writes only after a successful read; otherwise flags would still be 0 and the folder's
        // other flags would be lost.
        done = done && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return done;
    }

    fs::path folder_;
    bool locked_ = false;
    std::string error_;
};

TEST_F(SetupTest, AReadOnlyExtensionFolderFailsTheUninstall) {
    const fs::path golive = AddGoLive("golive");
    Put(golive / "Modules/Extend Scripts/Common/lintaro.so", "old library");
    Answerer answerer([](const MessageBoxRequest&) { return IDOK; });
    std::string error;
    {
        // The inner block ends the lock before the checks, and also when one of them returns
        // early.
        LockedFolder locked(golive / "Modules/Extend Scripts/Common");
        // GTEST_SKIP returns from the test here, so the run is not tried against a folder that is
        // not locked.
        if (!locked.Locked()) GTEST_SKIP() << "this file system cannot lock a folder against root";
        error = locked.Error();
        // The run has to stop in its removal pass, before anything is copied.
        EXPECT_EQ(Run(answerer, {}), 1);
    }
    ASSERT_EQ(answerer.boxes.size(), 1u);
    // The advice to the user comes first, then the path that could not be deleted with the
    // system's reason.
    EXPECT_EQ(answerer.boxes[0].text,
              "Error: Unable to uninstall existing Extension. Close all applications that may be using or viewing "
              "GoLive files or folders and try again.\nFilesystem: Unable to delete \"" +
                  golive.string() + "/Modules/Extend Scripts/Common/lintaro.so\" file. " + error);
    // Still the old contents: the failed removal kept the file, and no copy replaced it.
    EXPECT_EQ(ReadFile(golive / "Modules/Extend Scripts/Common/lintaro.so"), "old library");
}

TEST_F(SetupTest, RunningGoLiveIsWaitedForBeforeAnythingElse) {
    const fs::path golive = AddGoLive("golive");
    Put(golive / "Modules/Extend Scripts/Common/lintaro.so", "old library");
    const auto before = Tree(golive);

    // Cancel: the run ends there, before the bad switch is even looked at.
    {
        // Lives in a block of its own, so it is stopped before the second part starts; left
        // running, it would keep the installer waiting there.
        RunningCopy running(root_ / "programs", "GoLive.exe");
        // Cancels the wait box by its buttons and answers OK to the error box that follows.
        Answerer answerer([](const MessageBoxRequest& box) { return (box.type & MB_TYPEMASK) == MB_OKCANCEL ? IDCANCEL : IDOK; });
        EXPECT_EQ(Run(answerer, {"--bogus"}), 1);
        // Exactly two boxes, the wait and the cancellation. A complaint about --bogus would show
        // that the arguments were parsed too early.
        ASSERT_EQ(answerer.boxes.size(), 2u);
        EXPECT_EQ(answerer.boxes[0].text, kWaitText);
        EXPECT_EQ(answerer.boxes[0].caption, "Setup");
        EXPECT_EQ(answerer.boxes[0].type, MB_OKCANCEL | MB_ICONWARNING);
        EXPECT_EQ(answerer.boxes[1].text, "Error: Setup has been cancelled.");
        EXPECT_EQ(answerer.boxes[1].type, MB_OK | MB_ICONERROR);
        // Cancelling comes before the removal pass, so the old library is untouched.
        EXPECT_EQ(Tree(golive), before);
    }

    // OK while it still runs asks again; OK once it has ended goes on. The name
    // only has to end with the program's name, in any case.
    RunningCopy running(root_ / "programs", "OLD-GOLIVE.EXE");
    int asked = 0;
    // The first wait box is answered while the program still runs, so the installer must ask
    // again. The second stops the program before answering OK, so the next look finds nothing and
    // the run goes on.
    Answerer answerer([&](const MessageBoxRequest& box) {
        if (box.text == kWaitText && ++asked == 2) running.Stop();
        return IDOK;
    });
    EXPECT_EQ(Run(answerer, {}), 0);
    EXPECT_EQ(asked, 2);
    // Both boxes were the wait, so no error box was shown.
    EXPECT_EQ(answerer.boxes.size(), 2u);
    // The run went through to the copy after the wait: the old library has been replaced.
    EXPECT_EQ(ReadFile(golive / "Modules/Extend Scripts/Common/lintaro.so"), "library");
}

}  // namespace
