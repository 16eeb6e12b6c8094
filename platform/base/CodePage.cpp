/*
 * Converts text between numbered code pages, UTF-8 and UTF-16 by way of iconv. Transcode goes
 * through UTF-16LE by chaining ToUtf16Bytes and FromUtf16Bytes, and where iconv knows the page
 * both run Convert. The public conversions first turn code page 0 into the process's page, held in
 * an atomic that the threads share, and pass `exact` to choose whether an unconvertible character
 * fails the call or becomes a question mark. The UTF-8 checks and the message texts step through
 * their input with Utf8SequenceLength, a decoder that needs no iconv.
 */
#include "platform/base/CodePage.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iconv.h>
#include <string>

namespace platform {
namespace {

// 0: not set, the locale decides.
std::atomic<unsigned> processCodePage{0};

// The helpers below take the number this answers, so 0 does not reach IconvName.
unsigned Resolve(unsigned codePage) { return codePage == 0 ? AnsiCodePage() : codePage; }

std::string IconvName(unsigned codePage) {
    if (codePage == 65001) return "UTF-8";
    if (codePage == 20127) return "ASCII";
    if (codePage == 28591) return "ISO-8859-1";
    return "CP" + std::to_string(codePage);
}

// Owns the iconv handle for one conversion. Pass it by reference: a copy would close the same
// handle twice.
struct Converter {
    iconv_t handle;
    Converter(const std::string& to, const std::string& from)
        : handle(iconv_open(to.c_str(), from.c_str())) {}
    ~Converter() {
        // iconv_open reports failure as -1, not as null, and that value must not be closed.
        if (handle != reinterpret_cast<iconv_t>(-1)) iconv_close(handle);
    }
    bool Valid() const { return handle != reinterpret_cast<iconv_t>(-1); }
};

// Length in bytes of the UTF-16LE unit sequence starting at p (1 or 2 units).
size_t Utf16SequenceBytes(const char* p, size_t left) {
    // A high surrogate counts together with the unit after it, so D83D DE00 is skipped as 4 bytes
    // and gives one replacement, not two.
    if (left >= 4) {
        unsigned unit = static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8);
        if (unit >= 0xD800 && unit <= 0xDBFF) return 4;
    }
    return left >= 2 ? 2 : left;
}

bool IsUndefinedIn1252(unsigned c) {
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Runs iconv over the whole input. An input sequence that cannot be converted
// is replaced by `replacement` (already in the target encoding) and skipped;
// with `exact` the conversion stops there and fails instead.
bool Convert(Converter& conv, const char* in, size_t inLeft, bool inputIsUtf16, const std::string& replacement,
             unsigned windows1252Fix, bool exact, std::string& out) {
    out.clear();
    char buffer[4096];
    while (inLeft > 0) {
        char* outPtr = buffer;
        size_t outLeft = sizeof buffer;
        // iconv moves `in` and `inLeft` past what it converted, so after an error they stand at
        // the sequence that failed. The cast only suits its signature; the input is not written.
        size_t rc = iconv(conv.handle, const_cast<char**>(&in), &inLeft, &outPtr, &outLeft);
        // Output made before an error is valid and must be kept, so this comes ahead of the
        // checks.
        out.append(buffer, outPtr - buffer);
        if (rc != static_cast<size_t>(-1)) continue;
        // Only the buffer was full: the next round goes on from the same place with an empty one.
        if (errno == E2BIG) continue;
        // EILSEQ or EINVAL: one input character that does not convert.
        size_t skip = inputIsUtf16 ? Utf16SequenceBytes(in, inLeft) : 1;
        unsigned unit = static_cast<unsigned char>(in[0]);
        if (inputIsUtf16 && skip == 2) unit |= static_cast<unsigned char>(in[1]) << 8;
        // Tested before `exact`, so these five pass even in a strict conversion. From 1252, byte
        // 81 becomes the unit 0081, written as 81 00; to 1252, that unit becomes byte 81 again.
        if (windows1252Fix == 1252 && IsUndefinedIn1252(unit)) {
            // Windows maps the five undefined bytes of 1252 to the C1 controls and back.
            out.push_back(static_cast<char>(unit));
            if (!inputIsUtf16) out.push_back('\0');
        } else if (exact) {
            return false;
        } else {
            out += replacement;
        }
        in += skip;
        inLeft -= skip;
        // Puts the converter back into its initial state, so that the input after the skipped part
        // starts afresh.
        iconv(conv.handle, nullptr, nullptr, nullptr, nullptr);
    }
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    // A call without input writes out what a stateful encoding still owes at the end, such as the
    // return to its initial shift state.
    iconv(conv.handle, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, outPtr - buffer);
    return true;
}

bool ToUtf16Bytes(std::string_view text, unsigned codePage, bool exact, std::string& out) {
    Converter conv("UTF-16LE", IconvName(codePage));
    if (!conv.Valid()) {
        // Unknown code page: keep ASCII, replace the rest.
        out.clear();
        // Each byte gives one unit here, so a two-byte character of an unknown page can show as
        // two question marks.
        for (unsigned char c : text) {
            if (c >= 0x80 && exact) return false;
            out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
            out.push_back('\0');
        }
        return true;
    }
    // The length is given because the replacement is a whole UTF-16LE unit, 3F 00; without it the
    // string would end before the zero and shift every later unit by a byte.
    return Convert(conv, text.data(), text.size(), false, std::string("?\0", 2), codePage, exact, out);
}

bool FromUtf16Bytes(const char* data, size_t size, unsigned codePage, bool exact, std::string& out) {
    Converter conv(IconvName(codePage), "UTF-16LE");
    if (!conv.Valid()) {
        out.clear();
        for (size_t i = 0; i + 1 < size; i += 2) {
            unsigned unit = static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8);
            if (unit >= 0x80 && exact) return false;
            out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
        }
        return true;
    }
    // An odd last byte is no unit and is dropped, so Convert sees whole units only.
    return Convert(conv, data, size - size % 2, true, "?", codePage, exact, out);
}

std::string Utf16Bytes(std::u16string_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    // Splitting by shifts gives little-endian bytes whatever the machine's own order, as the
    // UTF-16LE converter expects.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Code pages whose first 128 characters are ASCII's.
bool KeepsAscii(unsigned codePage) {
    return codePage == 65001 || codePage == 20127 || codePage == 28591 || (codePage >= 1250 && codePage <= 1258);
}

// Between two code pages through UTF-16. Plain ASCII between code pages that
// both keep it is itself, and opens no converter (every argument and most
// names are such texts).
bool Transcode(std::string_view text, unsigned from, unsigned to, bool exact, std::string& out) {
    // Equal code pages alone are no shortcut: non-ASCII text from 65001 to 65001 still runs
    // through both steps, which is how an exact call rejects malformed UTF-8.
    if (KeepsAscii(from) && KeepsAscii(to) && IsAscii(text)) {
        out.assign(text.data(), text.size());
        return true;
    }
    std::string units;
    return ToUtf16Bytes(text, from, exact, units) && FromUtf16Bytes(units.data(), units.size(), to, exact, out);
}

// The length of the UTF-8 sequence at `at`, 0 when the bytes there are none.
size_t Utf8SequenceLength(std::string_view text, size_t at, unsigned* codePoint) {
    const unsigned char lead = static_cast<unsigned char>(text[at]);
    size_t length;
    unsigned value, minimum;
    if (lead < 0x80) {
        if (codePoint) *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2, value = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, value = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, value = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which reads up to the sequence's last byte.
    if (at + length > text.size()) return 0;
    for (size_t i = 1; i < length; ++i) {
        const unsigned char next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0) != 0x80) return 0;
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses overlong forms (C0 80 decodes to 0, below 80 hex), values past 10FFFF and surrogates
    // (ED A0 80 decodes to D800).
    if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    if (codePoint) *codePoint = value;
    return length;
}

// Dropping "-" and "_" lets "en_US.UTF-8" and "en_US.utf8" both match.
bool ContainsUtf8Name(std::string value) {
    std::string letters;
    for (char c : value)
        if (c != '-' && c != '_') letters.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    return letters.find("utf8") != std::string::npos;
}

}  // namespace

unsigned LocaleCodePage() {
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0') continue;
        // The first variable with a value decides alone: LC_ALL=C gives 1252 even when LANG names
        // UTF-8.
        return ContainsUtf8Name(value) ? 65001u : 1252u;
    }
    return 1252u;
}

unsigned AnsiCodePage() {
    // Loaded once, so a change by another thread between the test and the answer cannot make this
    // return 0.
    const unsigned set = processCodePage.load();
    return set != 0 ? set : LocaleCodePage();
}

// Storing and fetching are one atomic step, and the answer can be passed back in to restore the
// earlier setting. The number is not checked here.
unsigned SetAnsiCodePage(unsigned codePage) { return processCodePage.exchange(codePage); }

bool IsValidCodePage(unsigned codePage) {
    // Elsewhere 0 stands for the process's page; as a page of its own it is none.
    if (codePage == 0) return false;
    Converter conv("UTF-16LE", IconvName(codePage));
    return conv.Valid();
}

std::u16string AnsiToUtf16(std::string_view text, unsigned codePage) {
    std::string bytes;
    // The result can be ignored: without `exact` the conversion does not answer false.
    ToUtf16Bytes(text, Resolve(codePage), false, bytes);
    std::u16string out(bytes.size() / 2, u'\0');
    for (size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string Utf16ToAnsi(std::u16string_view text, unsigned codePage) {
    const std::string bytes = Utf16Bytes(text);
    std::string out;
    FromUtf16Bytes(bytes.data(), bytes.size(), Resolve(codePage), false, out);
    return out;
}

std::string AnsiToUtf8(std::string_view text, unsigned codePage) {
    std::string out;
    Transcode(text, Resolve(codePage), 65001, false, out);
    return out;
}

std::string Utf8ToAnsi(std::string_view text, unsigned codePage) {
    std::string out;
    Transcode(text, 65001, Resolve(codePage), false, out);
    return out;
}

bool TryAnsiToUtf8(std::string_view text, std::string& out, unsigned codePage) {
    return Transcode(text, Resolve(codePage), 65001, true, out);
}

bool TryUtf8ToAnsi(std::string_view text, std::string& out, unsigned codePage) {
    return Transcode(text, 65001, Resolve(codePage), true, out);
}

bool TryUtf16ToAnsi(std::u16string_view text, std::string& out, unsigned codePage) {
    const std::string bytes = Utf16Bytes(text);
    return FromUtf16Bytes(bytes.data(), bytes.size(), Resolve(codePage), true, out);
}

bool IsValidUtf8(std::string_view text) {
    for (size_t at = 0; at < text.size();) {
        const size_t length = Utf8SequenceLength(text, at, nullptr);
        if (length == 0) return false;
        at += length;
    }
    return true;
}

// One bad sequence under 65001 makes the answer false for the whole text, not just for that part.
bool IsLegacyTextAsIs(std::string_view bytes) {
    // ASCII reads the same in every code page; most texts are.
    return IsAscii(bytes) || AnsiCodePage() != 65001 || IsValidUtf8(bytes);
}

std::string FromLegacyText(std::string_view bytes) {
    if (IsLegacyTextAsIs(bytes)) return std::string(bytes);
    // A lone byte E9 comes back as C3 A9. No byte is lost, as Convert also carries the five that
    // 1252 leaves undefined.
    return AnsiToUtf8(bytes, 1252);
}

std::string Utf8ForMessage(std::string_view text, unsigned codePage) {
    const unsigned target = Resolve(codePage);
    std::string out;
    for (size_t at = 0; at < text.size();) {
        unsigned codePoint = 0;
        const size_t length = Utf8SequenceLength(text, at, &codePoint);
        char escape[16];
        std::string converted;
        if (length == 0) {
            std::snprintf(escape, sizeof escape, "\\x%02X", static_cast<unsigned char>(text[at]));
            out += escape;
            ++at;
            continue;
        }
        if (codePoint < 0x80) {
            out.push_back(static_cast<char>(codePoint));
        } else if (TryUtf8ToAnsi(text.substr(at, length), converted, target)) {
            out += converted;
        } else {
            std::snprintf(escape, sizeof escape, codePoint > 0xFFFF ? "\\U%08X" : "\\u%04X", codePoint);
            out += escape;
        }
        at += length;
    }
    return out;
}

std::string NotInCodePage(std::string_view what, std::string_view text, unsigned codePage) {
    size_t end = 0;
    // Steps by whole sequences so the cut does not split a character; a byte that is not UTF-8
    // counts as one.
    for (int characters = 0; end < text.size() && characters < 80; ++characters) {
        const size_t length = Utf8SequenceLength(text, end, nullptr);
        end += length == 0 ? 1 : length;
    }
    std::string message(what);
    message += " \"" + Utf8ForMessage(text.substr(0, end), codePage) + (end < text.size() ? "...\"" : "\"");
    message += " has characters that code page " + std::to_string(Resolve(codePage)) + " cannot hold";
    return message;
}

std::string CharsetName(unsigned codePage) {
    const unsigned page = Resolve(codePage);
    switch (page) {
        case 65001: return "utf-8";
        case 874: return "windows-874";
        case 932: return "shift_jis";
        case 936: return "gbk";
        case 949: return "euc-kr";
        case 950: return "big5";
        case 20127: return "us-ascii";
        case 28591: return "iso-8859-1";
        default: break;
    }
    // 1252 gives "windows-1252"; a page outside this range and the list above, such as 437, gives
    // an empty name.
    if (page >= 1250 && page <= 1258) return "windows-" + std::to_string(page);
    return std::string();
}

}  // namespace platform
