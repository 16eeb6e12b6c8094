#pragma once
// One registered host extension: the host it serves and the editor program it starts.
#include "foundation/Exception.h"
#include "foundation/PluginHost.h"
#include "foundation/Process.h"
#include "foundation/Version.h"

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

    // The editor round trip of a host extension. Only the GoLive extension
    // carries these members (Plugins/GoLive/Library); other programs leave them out.

    // The newest editor registered for the host kind; any failure becomes
    // "initialization failed" with the failure as its cause.
    explicit Plugin(int kind);
    // The file version of the editor program; one without a version resource is 1.0.
    Generic::Version GetVersion() const;

    // Runs the editor on a new menu (New) or on a project (Edit; the project path
    // may come in double quotes) and answers the menu fragment for the page, or ""
    // when the editor ended without Done.
    std::string New(const std::string& siteFolder, const std::string& pageFile) const;
    std::string Edit(const std::string& siteFolder, const std::string& pageFile, const std::string& projectFile,
                     int objectNumber) const;
    // Removes the menu's files from the site's menu folder.
    void Delete(const std::string& siteFolder, int objectNumber) const;

    // The steps of New and Edit.
    static std::string GetWorkFolder();
    static int GetNextObjectNumber(const std::string& siteFolder);
    // Writes the job file into the work folder and answers its path.
    std::string WriteJobFile(const std::string& siteFolder, const std::string& pageFile, int objectNumber) const;
    Utils::Process StartEditor(const std::string& projectFile, const std::string& jobFile) const;
    std::string ReadResult(const std::string& jobFile) const;
    // The body of the generated page (of its first frame for a frameset).
    static std::string ExtractHtml(const std::string& pagePath);
    static std::string ExtractBody(const std::string& text);

private:
    PluginHost host_;
    std::string location_;
};

}  // namespace Menu
}  // namespace Velmora
