#pragma once
// Paths inside the program are bytes in the ANSI code page, with "\" or "/" as
// separators (files written on other systems use "\"). The system takes UTF-8
// with "/". Every path handed to or taken from the system passes through these.
#include <string>
#include <string_view>

namespace platform {

// ANSI path -> the system's form: "\" becomes "/", the bytes become UTF-8.
std::string ToSystemPath(std::string_view path);
// The system's form -> an ANSI path ("?" for characters the code page lacks).
std::string FromSystemPath(std::string_view path);

}  // namespace platform
