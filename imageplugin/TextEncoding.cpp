/*
 * Converts text from a numbered code page to UTF-8 through iconv, one buffer at a time, and counts
 * UTF-16 units of UTF-8 text by looking at lead bytes.
 */
#include "imageplugin/TextEncoding.h"

#include <cerrno>
#include <iconv.h>

namespace glintwork {
namespace {

std::string IconvName(int codePage) {
    if (codePage == 65001) return "UTF-8";
    if (codePage == 20127) return "ASCII";
    if (codePage == 28591) return "ISO-8859-1";
    return "CP" + std::to_string(codePage);
}

}  // namespace

bool CodePageToUtf8(std::string_view bytes, int codePage, std::string& utf8) {
    if (codePage == 0) codePage = 1252;
    if (codePage < 0) return false;
    // The converter is opened before utf8 is cleared, so an unknown code page leaves the caller's
    // string as it was.
    iconv_t conv = iconv_open("UTF-8", IconvName(codePage).c_str());
    if (conv == reinterpret_cast<iconv_t>(-1)) return false;
    utf8.clear();
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(conv, &in, &inLeft, &out, &outLeft);
        utf8.append(buffer, out - buffer);
        // E2BIG means only that the buffer is full: in and inLeft have already moved on, and the
        // next round gets an empty buffer.
        if (rc != static_cast<size_t>(-1) || errno == E2BIG) continue;
        // A byte the code page does not define: 1252 maps its five gaps to the
        // C1 controls as Windows does; anything else becomes "?".
        unsigned char b = static_cast<unsigned char>(*in);
        // Two-byte UTF-8 for U+0080 to U+009F: 0x81 becomes C2 81.
        if (codePage == 1252) {
            utf8.push_back(static_cast<char>(0xC0 | (b >> 6)));
            utf8.push_back(static_cast<char>(0x80 | (b & 0x3F)));
        } else {
            utf8.push_back('?');
        }
        ++in;
        --inLeft;
        // Puts the converter back in its initial state before it goes on behind the skipped byte.
        iconv(conv, nullptr, nullptr, nullptr, nullptr);
    }
    iconv_close(conv);
    return true;
}

size_t Utf16Length(std::string_view utf8) {
    size_t units = 0;
    for (unsigned char c : utf8) {
        if ((c & 0xC0) == 0x80) continue;   // continuation byte
        units += (c >= 0xF0) ? 2 : 1;       // four-byte sequences need a surrogate pair
    }
    return units;
}

}  // namespace glintwork
