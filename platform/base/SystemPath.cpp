/*
 * Converts paths between the program's ANSI form and the system's UTF-8 form; the throwing way
 * back is built on the one that answers false, and plain ASCII skips the code page conversion both
 * ways.
 */
#include "platform/base/SystemPath.h"

#include "platform/base/CodePage.h"

#include <stdexcept>

namespace platform {
namespace {

// ASCII reads the same in every code page.
bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string ToSystemPath(std::string_view path) {
    std::string text = IsAscii(path) ? std::string(path) : AnsiToUtf8(path);
    // Done after the conversion: in a double-byte page such as 932, a 0x5C byte can be the second
    // half of a character.
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

bool TryFromSystemPath(std::string_view path, std::string& ansi) {
    if (IsAscii(path)) {
        ansi = std::string(path);
        return true;
    }
    return TryUtf8ToAnsi(path, ansi);
}

std::string FromSystemPath(std::string_view path) {
    std::string ansi;
    if (!TryFromSystemPath(path, ansi)) throw std::runtime_error(NotInCodePage("the path", path));
    return ansi;
}

}  // namespace platform
