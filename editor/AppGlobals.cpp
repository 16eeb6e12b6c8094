/*
 * Points the engine at its schemes and graphics folders and ends the process with a chosen code.
 * InitCompatibilityLayer creates one folder and hands it to both setters, which check that it
 * exists before they store the override that the getters' folder lookups serve.
 */
#include "editor/AppGlobals.h"

#include <stdexcept>

#include "foundation/Filesystem.h"
#include "generator/base/Utils.h"
#include "platform/base/SystemPath.h"
#include "platform/mfc/CWinApp.h"
#include "platform/mfc/CWnd.h"
#include "platform/win32/Application.h"

namespace {

void CheckFolder(const std::string& path) {
    // The error_code overload reports a failed lookup as false, so a missing folder and an
    // unreachable one give the same message.
    std::error_code ignored;
    if (!std::filesystem::is_directory(platform::ToSystemPath(path), ignored))
        throw std::runtime_error(Utils::FormatMessage("Error: the directory \"%1%\" does not exist", path));
}

}  // namespace

void InitCompatibilityLayer() {
    try {
        const std::string folder = Utils::Filesystem::GetTempFolder() + "Lintaro/Compatibility";
        std::filesystem::create_directories(platform::ToSystemPath(folder));
        SetSchemesDirectory(folder);
        SetGraphicsDirectory(folder);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("Error: Unable to initialize compatibility layer. ") + e.what());
    }
}

void SetSchemesDirectory(const std::string& path) {
    CheckFolder(path);
    SetSchemesFolderOverride(path);
}

void SetGraphicsDirectory(const std::string& path) {
    CheckFolder(path);
    SetGraphicsFolderOverride(path);
}

std::filesystem::path GetSchemesDirectory() { return GetSchemesFolder().GetString(); }

std::filesystem::path GetGraphicsDirectory() { return GetGraphicsFolder().GetString(); }

void RequestExit(int code) {
    // Stored before the close is posted, so the code is in place when the window goes; without a
    // main window, storing it is all that happens.
    platform::win32::StoreExitCode(code);
    // The window closes after the command that asked for it has returned.
    if (CWnd* main = AfxGetMainWnd(); main != nullptr && main->m_hWnd != nullptr) main->PostMessage(WM_CLOSE);
}
