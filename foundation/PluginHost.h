#pragma once
// The kinds of web editors (hosts) whose extensions start the menu editor.
#include "foundation/Exception.h"

#include <string>
#include <utility>
#include <vector>

namespace Velmora {
namespace Menu {

class PluginHost {
public:
    LINTARO_EXCEPTION("PluginHost");

    // Kind and name of every host, in the order of their kinds (0 "None" to 4 "GoLive").
    static const std::vector<std::pair<int, std::string>>& Hosts();

    // The table's name for the kind.
    static std::string GetName(int kind);
    // The kind whose name equals `name` ignoring letter case.
    static int GetType(const std::string& name);

    // The kind with the table's name for it.
    explicit PluginHost(int kind);
    // The name as given, with the kind found for it.
    explicit PluginHost(const std::string& name);

    int GetType() const { return kind_; }
    const std::string& GetName() const { return name_; }

private:
    int kind_;
    std::string name_;
};

}  // namespace Menu
}  // namespace Velmora
