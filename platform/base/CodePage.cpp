#include "platform/base/CodePage.h"

#include "platform/profile/Profile.h"

#include <atomic>
#include <cerrno>
#include <iconv.h>
#include <mutex>
#include <string>

namespace platform {
namespace {

std::atomic<unsigned> processCodePage{0};
std::once_flag codePageRead;

unsigned Resolve(unsigned codePage) { return codePage == 0 ? AnsiCodePage() : codePage; }

std::string IconvName(unsigned codePage) {
    if (codePage == 65001) return "UTF-8";
    if (codePage == 20127) return "ASCII";
    if (codePage == 28591) return "ISO-8859-1";
    return "CP" + std::to_string(codePage);
}

struct Converter {
    iconv_t handle;
    Converter(const std::string& to, const std::string& from)
        : handle(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
    bool Valid() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

// Length in bytes of the UTF-16LE unit sequence starting at p (1 or 2 units).
size_t Utf16SequenceBytes(const char* p, size_t left) {
    if (left >= 4) {
        unsigned unit = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF) return 4;
    }
    return left >= 2 ? 2 : left;
}

bool IsUndefinedIn1252(unsigned c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Runs iconv over the whole input; an input sequence that cannot be converted
// is replaced by `replacement` (already in the target encoding) and skipped.
std::string Convert(Converter& conv, const char* in, size_t inLeft, bool inputIsUtf16,
                    const std::string& replacement, unsigned windows1252Fix) {
    std::string out;
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        size_t rc = iconv(conv.handle, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
        out.append(buffer, outPtr - buffer);
        if (rc != static_cast<size_t>(-1)) continue;
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: skip one input character.
        size_t skip = inputIsUtf16 ? Utf16SequenceBytes(in, inLeft) : 1;
        unsigned unit = static_cast<unsigned char>(in[0]);
        if (inputIsUtf16 && skip == 2) unit |= static_cast<unsigned char>(in[1]) << 8;
        if (windows1252Fix == 1252 && IsUndefinedIn1252(unit)) {
            // Windows maps the five undefined bytes of 1252 to the C1 controls and back.
            out.push_back(static_cast<char>(unit));
            if (!inputIsUtf16) out.push_back('\0');
        } else {
            out += replacement;
        }
        in += skip;
        inLeft -= skip;
        iconv(conv.handle, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(conv.handle, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    return out;
}

std::string ToUtf16Bytes(std::string_view text, unsigned codePage) {
    Converter conv("UTF-16LE", IconvName(codePage));
    if (!conv.Valid()) {
        // Unknown code page: keep ASCII, replace the rest.
        std::string out;
        for (unsigned char c : text) {
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            out.push_back('\0');
        }
        return out;
    }
    return Convert(conv, text.data(), text.size(), false, std::string("?\0", 2), codePage);
}

std::string FromUtf16Bytes(const char* data, size_t size, unsigned codePage) {
    Converter conv(IconvName(codePage), "UTF-16LE");
    if (!conv.Valid()) {
        std::string out;
        for (size_t i = 0; i + 1 < size; i += 2) {
            unsigned unit = static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8);
            out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        return out;
    }
    return Convert(conv, data, size - size % 2, true, "?", codePage);
}

}  // namespace

unsigned AnsiCodePage() {
    std::call_once(codePageRead, [] {
        if (processCodePage.load() != 0) return;
        int value = GetPrivateProfileIntA("Settings", "Codepage", 0, "Orvanex.ini");
        unsigned cp = value <= 0 ? 1252u : static_cast<unsigned>(value);
        processCodePage = IsValidCodePage(cp) ? cp : 1252u;
    });
    return processCodePage.load();
}

void SetAnsiCodePage(unsigned codePage) {
    std::call_once(codePageRead, [] {});
    processCodePage = codePage == 0 ? 1252u : codePage;
}

bool IsValidCodePage(unsigned codePage) {
    if (codePage == 0) return false;
    Converter conv("UTF-16LE", IconvName(codePage));
    return conv.Valid();
}

std::u16string AnsiToUtf16(std::string_view text, unsigned codePage) {
    std::string bytes = ToUtf16Bytes(text, Resolve(codePage));
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return FromUtf16Bytes(bytes.data(), bytes.size(), Resolve(codePage));
}

std::string AnsiToUtf8(std::string_view text, unsigned codePage) {
    unsigned cp = Resolve(codePage);
    std::string bytes = ToUtf16Bytes(text, cp);
    return FromUtf16Bytes(bytes.data(), bytes.size(), 65001);
}

std::string Utf8ToAnsi(std::string_view text, unsigned codePage) {
    std::string bytes = ToUtf16Bytes(text, 65001);
    return FromUtf16Bytes(bytes.data(), bytes.size(), Resolve(codePage));
}

}  // namespace platform
