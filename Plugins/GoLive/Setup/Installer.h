#pragma once
// The installer of the GoLive extension: finds every GoLive installation in the
// registry, waits until GoLive is closed, then removes the extension from each
// and (unless asked only to remove it) copies it in again.
#include "foundation/Exception.h"

#include <functional>
#include <string>
#include <vector>

namespace InstallerConstants {
inline constexpr char Caption[] = "Setup";
inline constexpr char InstallOption[] = "install";
inline constexpr char UninstallOption[] = "uninstall";
inline constexpr char GoLiveProgram[] = "GoLive.exe";
inline constexpr char UninstallKeyPath[] = "SOFTWARE/Microsoft/Windows/CurrentVersion/Uninstall";
inline constexpr char AppPathsKeyPath[] = "SOFTWARE/Microsoft/Windows/CurrentVersion/App Paths";
inline constexpr char GoLiveKeyPath[] = "Software/Adobe/Adobe GoLive";
inline constexpr char DisplayNameValue[] = "DisplayName";
inline constexpr char InstallLocationValue[] = "InstallLocation";
inline constexpr char PathValue[] = "Path";
inline constexpr char DisplayNamePrefix[] = "Adobe GoLive";
inline constexpr char ModulesFolder[] = "Modules";
inline constexpr char ExtendScriptsFolder[] = "Extend Scripts";
inline constexpr char SiteModuleSuffix[] = "Site.module";
inline constexpr char CommonFolder[] = "Common";
inline constexpr char ProductFolder[] = "Lintaro";
inline constexpr char LibraryFile[] = "lintaro.so";
// The library's name on Windows: removed too where an older copy left it.
inline constexpr char WindowsLibraryFile[] = "lintaro.dll";
}  // namespace InstallerConstants

class Installer {
public:
    LINTARO_EXCEPTION("Error");

    // `sourceFolder` holds the folders "Common" and "Lintaro" to install.
    explicit Installer(std::string sourceFolder);

    // The whole run over the command line's arguments (without the program's
    // name). Every error ends it with one message box; answers the exit code.
    int Run(const std::vector<std::string>& arguments) const;

    // Asks to close GoLive while it runs; Cancel fails with "Setup has been cancelled.".
    static void WaitForGoLiveToClose();
    // Every GoLive folder the registry names, once each, in the order the actions run.
    static std::vector<std::string> FindGoLiveFolders();
    // The action for each GoLive folder; the first failure ends the walk.
    static void ForEachGoLive(const std::function<void(const std::string&)>& action);
    static void UninstallExtension(const std::string& goLiveFolder);
    void InstallExtension(const std::string& goLiveFolder) const;

private:
    std::string sourceFolder_;
};
