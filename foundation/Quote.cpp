/*
 * Puts double quotes around text and takes them off, escaping nothing inside.
 */
#include "foundation/Quote.h"

namespace Utils {

std::string Quote(const std::string& text) {
    if (text.size() >= 2 && (text.front() == '"' || text.back() == '"')) return text;
    return '"' + text + '"';
}

std::string Unquote(const std::string& text) {
    // The size test keeps a lone quote from counting as both ends.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

}  // namespace Utils
