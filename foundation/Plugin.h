#pragma once
// One registered host extension: the host it serves and the editor program it starts.
#include "foundation/Exception.h"
#include "foundation/PluginHost.h"

#include <string>

namespace Velmora {
namespace Menu {

// Where the product's installation registers the editor program for each host.
inline constexpr char PluginKeyPath[] = "Software/Velmora/Lintaro/Plugin";
inline constexpr char ProgramPathValueName[] = "ProgramPath";  // under the current user
inline constexpr char LocationValueName[] = "Location";        // under the local machine

// Names the GoLive extension works with.
inline constexpr char MenuFilesFolderName[] = "menu-files";
inline constexpr char OutputName[] = "lintaro";
inline constexpr char WorkFolderName[] = "Lintaro/Plugin";
inline constexpr char JobFileName[] = "lintaro.ini";

class Plugin {
public:
    LINTARO_EXCEPTION("Plugin");

    // Fails as PluginHost does for a kind that is not in the host table.
    Plugin(int kind, std::string location);

    int GetHostType() const { return host_.GetType(); }
    const std::string& GetHostName() const { return host_.GetName(); }
    const std::string& GetLocation() const { return location_; }

private:
    PluginHost host_;
    std::string location_;
};

}  // namespace Menu
}  // namespace Velmora
