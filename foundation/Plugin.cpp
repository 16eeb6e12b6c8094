#include "foundation/Plugin.h"

namespace Velmora {
namespace Menu {

Plugin::Plugin(int kind, std::string location) : host_(kind), location_(std::move(location)) {}

}  // namespace Menu
}  // namespace Velmora
