#pragma once
// Double quotes around a path that goes into a message or onto a command line.
#include <string>

namespace Utils {

// Adds a double quote at both ends, unless the text (two characters or more)
// already starts or ends with one; "" becomes two double quotes.
std::string Quote(const std::string& text);
// Removes one pair of double quotes that encloses the whole text.
std::string Unquote(const std::string& text);

}  // namespace Utils
