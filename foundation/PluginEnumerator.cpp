/*
 * Fills the plugin list in its constructor by walking the subkeys of one registry path under two
 * roots.
 */
#include "foundation/PluginEnumerator.h"

#include "foundation/Registry.h"
#include "platform/base/SystemPath.h"

#include <boost/filesystem/operations.hpp>

namespace Velmora {
namespace Menu {
namespace {

// Registry text is in the ANSI code page; file names on disk are UTF-8.
bool PathExists(const std::string& path) {
    boost::system::error_code error;
    // With an error_code a failed lookup does not throw, so it cannot end the enumeration.
    return boost::filesystem::exists(platform::ToSystemPath(path), error);
}

}  // namespace

PluginEnumerator::PluginEnumerator() {
    const std::pair<platform::HKEY, const char*> sources[] = {
        {platform::HKEY_CURRENT_USER, ProgramPathValueName},
        {platform::HKEY_LOCAL_MACHINE, LocationValueName},
    };
    for (const auto& [root, valueName] : sources) {
        for (const Utils::Registry::Key& key : Utils::Registry::Key(root, PluginKeyPath).GetSubkeys()) {
            Utils::Registry::Value value = key.GetValue(valueName);
            // GetString throws for a missing value, so this test must come first.
            if (!value.Exists()) continue;
            std::string location = value.GetString();
            if (!PathExists(location)) continue;
            // GetType throws for an unknown host, but only entries whose program exists get this
            // far.
            plugins_.emplace_back(PluginHost::GetType(key.GetName()), location);
        }
    }
}

}  // namespace Menu
}  // namespace Velmora
