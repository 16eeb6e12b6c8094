#pragma once
// The C run-time's text mode of Windows, which files shared with Windows
// programs are written in: reading turns CR LF into LF (a lone CR stays) and
// ends at a Ctrl-Z; writing turns every LF into CR LF, whatever stands before it.
#include <string>
#include <string_view>

namespace platform {

std::string FromTextMode(std::string_view bytes);
std::string ToTextMode(std::string_view text);

}  // namespace platform
