/*
 * Reads dotted text into four numeric parts and orders versions part by part. The text constructor
 * first marks the parts unset, then fills them from the left. Comparison maps unset to 0, so 1.2
 * equals 1.2.0.0.
 */
#include "foundation/Version.h"

#include <algorithm>
#include <climits>

namespace Generic {
namespace {

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// atoi's reading (white space, sign, digits), but a value beyond the range of
// int is clamped instead of overflowing. Negative values keep their 32-bit
// pattern, so -1 reads as unset.
uint32_t ReadPart(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    // Clamping at each digit keeps the value near 32 bits, so the long long cannot overflow:
    // 99999999999 ends as 2147483647.
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        value = std::min(limit, value * 10 + (text[i] - '0'));
    return static_cast<uint32_t>(negative ? -value : value);
}

uint32_t Effective(uint32_t part) { return part == Version::kUnset ? 0 : part; }

}  // namespace

Version::Version() : parts_{kUnset, kUnset, kUnset, kUnset} {}

Version::Version(uint32_t a, uint32_t b, uint32_t c, uint32_t d) : parts_{a, b, c, d} {}

Version::Version(const std::string& text) : Version() {
    size_t position = 0;
    for (unsigned index = 0; index < 4; ++index) {
        size_t dot = text.find('.', position);
        size_t end = dot == std::string::npos ? text.size() : dot;
        // An empty text, a doubled dot and a trailing dot after fewer than four parts end here:
        // "1." fails at index 1.
        if (end == position) throw Exception("invalid string format \"" + text + "\"");
        parts_[index] = ReadPart(text.substr(position, end - position));
        if (dot == std::string::npos) break;
        position = dot + 1;
    }
}

int Version::Compare(const Version& x, const Version& y) {
    for (unsigned i = 0; i < 4; ++i) {
        uint32_t a = Effective(x.parts_[i]), b = Effective(y.parts_[i]);
        // The sign is the reverse of strcmp's: 1.3 against 1.2 gives -1.
        if (a != b) return a > b ? -1 : 1;
    }
    return 0;
}

}  // namespace Generic
