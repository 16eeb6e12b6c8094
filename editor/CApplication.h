#pragma once
// The editor's application object and the folders the whole engine shares.
#include <filesystem>
#include <string>

#include "platform/mfc/CWinApp.h"

class CApplication : public CWinApp {
public:
    CApplication() = default;

    BOOL InitInstance() override;
    int Run() override;
    int ExitInstance() override;
};

// "Lintaro/Compatibility" under the user's own temporary folder, created when
// missing and reused when present, becomes the schemes and graphics folder.
void InitCompatibilityLayer();
// The folder must exist; it becomes the engine's schemes (graphics) folder.
void SetSchemesDirectory(const std::string& path);
void SetGraphicsDirectory(const std::string& path);
std::filesystem::path GetSchemesDirectory();
std::filesystem::path GetGraphicsDirectory();
// Stores the code the process ends with once the main window closes.
void RequestExit(int code);
