#include "editor/CApplication.h"

#include <stdexcept>

#include "editor/Registry.h"
#include "foundation/Exception.h"
#include "foundation/Filesystem.h"
#include "foundation/GdiPlusManager.h"
#include "generator/Utils.h"
#include "platform/base/SystemPath.h"
#include "platform/win32/Application.h"
#include "platform/win32/MessageBox.h"

namespace {

void CheckFolder(const std::string& path) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(platform::ToSystemPath(path), ignored))
        throw std::runtime_error(Utils::FormatMessage("Error: the directory \"%1%\" does not exist", path));
}

// A failed start or batch action ends the process with 1, never 0.
void EndWithFailure(const std::exception& error) {
    AfxMessageBox(error.what(), MB_OK);
    platform::win32::StoreExitCode(1);
}

}  // namespace

BOOL CApplication::InitInstance() {
    try {
        if (!CWinApp::InitInstance())
            return FALSE;
        // No COM here: the browser hosts need no OLE start.
        gfx::GdiPlusManager::Startup();
        InitCompatibilityLayer();
        return Registry::Instance()->Init() ? TRUE : FALSE;
    } catch (const std::exception& error) {
        EndWithFailure(error);
        return FALSE;
    }
}

int CApplication::Run() {
    try {
        CWinApp::Run();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK);
        return 1;
    }
    // A window closed without a command that recorded its ending is no Done.
    return platform::win32::StoredExitCode().value_or(1);
}

int CApplication::ExitInstance() {
    try {
        Registry::Destroy();
        gfx::GdiPlusManager::Shutdown();
    } catch (const std::exception& error) {
        AfxMessageBox(error.what(), MB_OK);
    }
    return CWinApp::ExitInstance();
}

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

void RequestExit(int code) { platform::win32::StoreExitCode(code); }
