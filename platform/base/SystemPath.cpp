#include "platform/base/SystemPath.h"

#include "platform/base/CodePage.h"

namespace platform {
namespace {

// ASCII reads the same in every code page; skipping the conversion for it also
// keeps the profile read of the code page itself from needing the code page.
bool IsAscii(std::string_view text) {
    for (unsigned char c : text)
        if (c >= 0x80) return false;
    return true;
}

}  // namespace

std::string ToSystemPath(std::string_view path) {
    std::string text = IsAscii(path) ? std::string(path) : AnsiToUtf8(path);
    for (char& c : text)
        if (c == '\\') c = '/';
    return text;
}

std::string FromSystemPath(std::string_view path) {
    return IsAscii(path) ? std::string(path) : Utf8ToAnsi(path);
}

}  // namespace platform
