#pragma once
// The marker element around generated menu lists, which lets the host treat a
// menu as one object.
#include <string>

namespace Velmora {
namespace Menu {

// Puts every generated menu list of the markup into exactly one marker element.
std::string Wrap(const std::string& markup);
// Removes the marker tags, with the white space next to them, from the page file.
// The file's bytes stay as they are otherwise.
void Unwrap(const std::string& pageFile);

}  // namespace Menu
}  // namespace Velmora
