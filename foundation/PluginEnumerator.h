#pragma once
// Every host extension registered for this user and this machine, read from the
// registry once, when the enumerator is made.
#include "foundation/Exception.h"
#include "foundation/Plugin.h"

#include <vector>

namespace Velmora {
namespace Menu {

class PluginEnumerator {
public:
    LINTARO_EXCEPTION("PluginEnumerator");
    using const_iterator = std::vector<Plugin>::const_iterator;

    // The current user's entries (value "ProgramPath") first, then the machine's
    // ("Location"), each in the byte order of the host names. Entries without the
    // value or whose program does not exist are left out; a host name not in the
    // host table fails with PluginHost's error, an unreadable value with the registry's.
    PluginEnumerator();

    // The entry of that kind with the highest program version, the first in list
    // order on a tie (so the current user's); "unable to find plugin for <host>"
    // when none. Only the GoLive extension carries it.
    Plugin Find(int kind) const;

    const_iterator begin() const { return plugins_.begin(); }
    const_iterator end() const { return plugins_.end(); }

private:
    std::vector<Plugin> plugins_;
};

}  // namespace Menu
}  // namespace Velmora
