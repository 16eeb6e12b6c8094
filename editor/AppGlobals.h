#pragma once
// What the application object, the service registry and the engine share: the
// engine's schemes and graphics folders and the code the process ends with.
#include <filesystem>
#include <string>

// "Lintaro/Compatibility" under the user's own temporary folder, created when
// missing and reused when present, becomes the schemes and graphics folder.
void InitCompatibilityLayer();
// The folder must exist; it becomes the engine's schemes (graphics) folder.
void SetSchemesDirectory(const std::string& path);
void SetGraphicsDirectory(const std::string& path);
std::filesystem::path GetSchemesDirectory();
std::filesystem::path GetGraphicsDirectory();
// Stores the code the process ends with and closes the main window.
void RequestExit(int code);
