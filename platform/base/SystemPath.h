#pragma once
// Paths inside the program are bytes in the ANSI code page, with "\" or "/" as
// separators (files written on other systems use "\"). The system takes UTF-8
// with "/". Every path handed to or taken from the system passes through these.
#include <string>
#include <string_view>

namespace platform {

// ANSI path -> the system's form: "\" becomes "/", the bytes become UTF-8.
std::string ToSystemPath(std::string_view path);
// The system's form -> an ANSI path. A path the code page cannot hold throws
// std::runtime_error naming it: a "?" in its place would name another file.
std::string FromSystemPath(std::string_view path);
// The same without throwing: false when the code page cannot hold the path.
bool TryFromSystemPath(std::string_view path, std::string& ansi);

}  // namespace platform
