/*
 * Translates whole texts between CR LF and LF line ends in one pass, keeping no state between
 * calls.
 */
#include "platform/base/TextMode.h"

namespace platform {

std::string FromTextMode(std::string_view bytes) {
    const char ctrlZ = '\x1A';
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        char ch = bytes[i];
        if (ch == ctrlZ) break;
        // Only the CR is dropped and the LF follows on the next pass, so CR CR LF becomes CR LF.
        if (ch == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
        text += ch;
    }
    return text;
}

std::string ToTextMode(std::string_view text) {
    std::string bytes;
    bytes.reserve(text.size() + text.size() / 16);
    for (char ch : text) {
        if (ch == '\n') bytes += '\r';
        bytes += ch;
    }
    return bytes;
}

}  // namespace platform
