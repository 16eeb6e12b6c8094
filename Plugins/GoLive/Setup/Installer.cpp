/*
 * Carries an extension's two folders into each GoLive folder that the registry leads to, or takes
 * them out again. Run fixes the order: wait, parse the arguments, remove everywhere, then copy
 * everywhere unless only removal was asked for. Both passes go through ForEachGoLive, which
 * searches the registry anew and hands one folder at a time to the action. The steps report
 * failure by throwing; Run alone turns that into a message box and exit code 1, and what was
 * already removed or copied stays so.
 */
#include "Plugins/GoLive/Setup/Installer.h"

#include "foundation/Filesystem.h"
#include "foundation/Process.h"
#include "foundation/Registry.h"
#include "platform/base/SystemPath.h"
#include "platform/win32/MessageBox.h"

#include <boost/algorithm/string/predicate.hpp>
#include <boost/program_options.hpp>

#include <algorithm>
#include <filesystem>
#include <locale>

namespace {

namespace fs = std::filesystem;
namespace po = boost::program_options;
using namespace InstallerConstants;
using Utils::Filesystem::ToGenericPath;
using Utils::Registry;

// The error_code form answers false for a path that is missing or cannot be examined, where the
// other form could throw.
bool FolderExists(const std::string& path) {
    std::error_code error;
    return fs::is_directory(platform::ToSystemPath(path), error);
}

// The folders found: the same folder on disk counts once, the first path found
// for it staying; the actions then run in the order of the paths' bytes.
class FolderOrder {
public:
    void Add(const std::string& folder) {
        // Registry entries can outlive the folder they name; such entries are dropped here.
        if (!FolderExists(folder)) return;
        for (const std::string& known : folders_) {
            std::error_code error;
            // Compares the folders on disk, not their spelling, so a/../a and a match. If the
            // comparison fails, the answer is false and the folder is added as a different one.
            if (fs::equivalent(platform::ToSystemPath(known), platform::ToSystemPath(folder), error)) return;
        }
        folders_.push_back(folder);
    }
    std::vector<std::string> Sorted() const {
        std::vector<std::string> sorted = folders_;
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }

private:
    std::vector<std::string> folders_;
};

// For /x/GoLive this gives /x/GoLive/Modules/Extend Scripts.
std::string ExtendScripts(const std::string& goLiveFolder) {
    return goLiveFolder + "/" + ModulesFolder + "/" + ExtendScriptsFolder;
}

// Cuts at the last slash: a/b/c gives a/b, and a path without a slash gives an empty text.
std::string ParentFolder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// Whether the command line asks only to remove the extension.
bool UninstallOnly(const std::vector<std::string>& arguments) {
    po::options_description options("Options");
    options.add_options()(InstallOption, "Install")(UninstallOption, "Uninstall");
    po::variables_map given;
    // No positional arguments: "setup uninstall" must not install.
    po::store(po::command_line_parser(arguments).options(options).positional({}).run(), given);
    po::notify(given);
    // Removal wins when both options are given. The install option is accepted but changes
    // nothing, since installing is the default.
    return given.count(UninstallOption) > 0;
}

}  // namespace

Installer::Installer(std::string sourceFolder) : sourceFolder_(std::move(sourceFolder)) {}

int Installer::Run(const std::vector<std::string>& arguments) const {
    try {
        WaitForGoLiveToClose();
        // Parsed before the first removal, so a wrong option leaves the installed extension
        // untouched.
        const bool uninstallOnly = UninstallOnly(arguments);
        // Runs before an install too, so files of the old extension that the new one lacks do not
        // remain.
        ForEachGoLive(UninstallExtension);
        if (!uninstallOnly) ForEachGoLive([this](const std::string& folder) { InstallExtension(folder); });
        return 0;
    } catch (const std::exception& e) {
        MessageBox(nullptr, e.what(), Caption, MB_OK | MB_ICONERROR);
        return 1;
    }
}

void Installer::WaitForGoLiveToClose() {
    // Looks again after each answer: OK while GoLive still runs brings the same box back.
    while (Utils::Process::IsRunning(GoLiveProgram)) {
        if (MessageBox(nullptr, "You have to close all running instances of GoLive in order to continue.", Caption,
                       MB_OKCANCEL | MB_ICONWARNING) == IDCANCEL)
            throw Exception("Setup has been cancelled.");
    }
}

// Joins three sources: the uninstall entries, the App Paths entry, and the module lists of the
// current user's versions. When two of them name the same folder, the spelling from the earlier
// source is kept.
std::vector<std::string> Installer::FindGoLiveFolders() {
    FolderOrder folders;
    const std::locale locale;

    for (const Registry::Key& product : Registry::Key(platform::HKEY_LOCAL_MACHINE, UninstallKeyPath).GetSubkeys()) {
        Registry::Value name = product.GetValue(DisplayNameValue), location = product.GetValue(InstallLocationValue);
        // Both values are needed, one to recognise the product and one to find it.
        if (!name.Exists() || !location.Exists()) continue;
        if (!boost::algorithm::istarts_with(name.GetString(), DisplayNamePrefix, locale)) continue;
        folders.Add(ToGenericPath(location.GetString()));
    }

    Registry::Key appPath = Registry::Key(platform::HKEY_LOCAL_MACHINE, AppPathsKeyPath).GetSubkey(GoLiveProgram);
    if (appPath.Exists() && appPath.GetValue(PathValue).Exists())
        folders.Add(ToGenericPath(appPath.GetValue(PathValue).GetString()));

    for (const Registry::Key& version : Registry::Key(platform::HKEY_CURRENT_USER, GoLiveKeyPath).GetSubkeys()) {
        Registry::Key modules = version.GetSubkey(ModulesFolder);
        if (!modules.Exists()) continue;
        // The value names are module files; the first site module's folder lies
        // in the GoLive folder. Their data are not read.
        for (const Registry::Value& value : modules.GetValues()) {
            if (!boost::algorithm::iends_with(value.GetName(), SiteModuleSuffix, locale)) continue;
            // Two steps up: /x/GoLive/Modules/Site.module gives /x/GoLive/Modules, then /x/GoLive.
            folders.Add(ParentFolder(ParentFolder(ToGenericPath(value.GetName()))));
            break;
        }
    }
    return folders.Sorted();
}

void Installer::ForEachGoLive(const std::function<void(const std::string&)>& action) {
    // The list is complete before the first action, so what an action changes on disk cannot
    // affect the walk.
    for (const std::string& folder : FindGoLiveFolders()) action(folder);
}

void Installer::UninstallExtension(const std::string& goLiveFolder) {
    try {
        const std::string scripts = ExtendScripts(goLiveFolder);
        // Only the library goes from the Common folder, because other extensions may keep files
        // there; the product folder below is removed whole.
        Utils::Filesystem::Remove(scripts + "/" + CommonFolder + "/" + LibraryFile);
        Utils::Filesystem::Remove(scripts + "/" + CommonFolder + "/" + WindowsLibraryFile);
        Utils::Filesystem::Remove(scripts + "/" + ProductFolder);
    } catch (const std::exception& e) {
        throw Exception(
            "Unable to uninstall existing Extension. Close all applications that may be using or viewing GoLive "
            "files or folders and try again.",
            e);
    }
}

void Installer::InstallExtension(const std::string& goLiveFolder) const {
    try {
        const std::string scripts = ExtendScripts(goLiveFolder);
        // Copies the folder into scripts, giving scripts/Common. If the second copy fails, this
        // one stays.
        Utils::Filesystem::Copy(sourceFolder_ + "/" + CommonFolder, scripts);
        Utils::Filesystem::Copy(sourceFolder_ + "/" + ProductFolder, scripts);
    } catch (const std::exception& e) {
        throw Exception("Unable to install the Extension.", e);
    }
}
