/*
 * Folds names so that they compare without regard to case, splits backslash paths into names, and
 * replaces %NAME% with environment values. The three functions do not call one another; an
 * unpaired percent sign or an unknown variable passes through as written.
 */
#include "platform/registry/Names.h"

#include "platform/base/CodePage.h"

#include <cstdlib>
#include <wctype.h>
#include <locale.h>

namespace platform {
namespace registry {
namespace {

constexpr unsigned kUtf8 = 65001;

// Case rules of Unicode rather than of the process's locale, so every process
// folds alike; plain ASCII rules if the locale is missing.
locale_t FoldLocale() {
    static locale_t locale = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    return locale;
}

}  // namespace

std::string FoldName(const std::string& utf8) {
    bool ascii = true;
    std::string folded = utf8;
    for (char& c : folded) {
        if (static_cast<unsigned char>(c) >= 0x80) ascii = false;
        else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    locale_t locale = FoldLocale();
    // Pure ASCII is finished here. Without the locale, other characters keep their case and only A
    // to Z is folded.
    if (ascii || locale == static_cast<locale_t>(0)) return folded;
    std::u16string units = AnsiToUtf16(utf8, kUtf8);
    for (char16_t& unit : units) {
        // Half of a surrogate pair is no character by itself, so characters above U+FFFF keep
        // their case.
        if (unit >= 0xD800 && unit <= 0xDFFF) continue;
        unit = static_cast<char16_t>(towlower_l(unit, locale));
    }
    return Utf16ToAnsi(units, kUtf8);
}

std::vector<std::string> SplitKeyPath(const std::string& path) {
    std::vector<std::string> names;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('\\', start);
        if (end == std::string::npos) end = path.size();
        // Empty parts are dropped: "\A\\B\" gives A and B, and an empty path gives no names.
        if (end > start) names.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return names;
}

std::string ExpandVariables(const std::string& text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('%', i);
        if (open == std::string::npos) {
            out.append(text, i, std::string::npos);
            break;
        }
        out.append(text, i, open - i);
        size_t close = text.find('%', open + 1);
        if (close == std::string::npos) {
            out.append(text, open, std::string::npos);
            break;
        }
        std::string name = text.substr(open + 1, close - open - 1);
        const char* value = name.empty() ? nullptr : std::getenv(name.c_str());
        if (value) out += value;
        else out.append(text, open, close - open + 1);
        // The closing sign is used up even if the variable is unset: in "%no%HOME%", HOME then
        // stays as text. Inserted values are not scanned again.
        i = close + 1;
    }
    return out;
}

}  // namespace registry
}  // namespace platform
