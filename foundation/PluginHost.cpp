/*
 * Translates between host kinds and names by searching one fixed table, throwing when nothing
 * matches.
 */
#include "foundation/PluginHost.h"

#include <boost/algorithm/string/predicate.hpp>

namespace Velmora {
namespace Menu {

const std::vector<std::pair<int, std::string>>& PluginHost::Hosts() {
    // Built on the first call and alive until the program ends, so the returned reference stays
    // valid.
    static const std::vector<std::pair<int, std::string>> hosts = {
        {0, "None"}, {1, "Dreamweaver"}, {2, "Expression Web"}, {3, "FrontPage"}, {4, "GoLive"},
    };
    return hosts;
}

std::string PluginHost::GetName(int kind) {
    for (const auto& [hostKind, name] : Hosts())
        if (hostKind == kind) return name;
    throw Exception(Utils::FormatMessage("unable to find host name for type %1%", kind));
}

int PluginHost::GetType(const std::string& name) {
    // Compared with the current locale's upper-casing, as the names are typed by people.
    for (const auto& [kind, hostName] : Hosts())
        if (boost::algorithm::iequals(hostName, name)) return kind;
    throw Exception(Utils::FormatMessage("unable to find host type for name \"%1%\"", name));
}

// An unknown kind makes GetName throw, so no such host gets constructed.
PluginHost::PluginHost(int kind) : kind_(kind), name_(GetName(kind)) {}

// The caller's spelling stays: "frontpage" gives kind 3 with the name "frontpage", not the table's
// "FrontPage".
PluginHost::PluginHost(const std::string& name) : kind_(GetType(name)), name_(name) {}

}  // namespace Menu
}  // namespace Velmora
