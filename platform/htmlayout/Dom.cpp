/*
 * Rectangle arithmetic for page boxes, and the conversion of a VALUE to UTF-16 text, which
 * dispatches on the alternative it holds and recurses through lists.
 */
#include "platform/htmlayout/Dom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace htmlayout {

bool Empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

RECT Union(const RECT& a, const RECT& b) {
    // An empty box adds nothing wherever it lies: {0,0,0,0} with {10,10,20,20} stays
    // {10,10,20,20}. Two empty ones give b.
    if (Empty(a)) return b;
    if (Empty(b)) return a;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

bool Intersects(const RECT& a, const RECT& b) {
    // Strict comparisons, so boxes that merely share an edge do not intersect.
    return !Empty(a) && !Empty(b) && a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

RECT Offset(RECT r, int dx, int dy) {
    r.left += dx, r.right += dx, r.top += dy, r.bottom += dy;
    return r;
}

}  // namespace htmlayout

std::u16string VALUE::ToText() const {
    struct Writer {
        std::u16string operator()(std::monostate) const { return u""; }
        std::u16string operator()(bool b) const { return b ? u"true" : u"false"; }
        std::u16string operator()(int i) const { return Ascii(std::to_string(i)); }
        std::u16string operator()(double d) const {
            // Whole numbers print without exponent, 3.0 as "3"; the bound keeps the cast within
            // long long.
            if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 1e15)
                return Ascii(std::to_string(static_cast<long long>(d)));
            // The fewest significant digits that read back as the same number.
            char buffer[40];
            // 0.5 stops at one digit, 0.25 at two. NaN equals nothing, so it runs through all 17.
            for (int digits = 1; digits <= 17; digits++) {
                std::snprintf(buffer, sizeof buffer, "%.*g", digits, d);
                if (std::strtod(buffer, nullptr) == d) break;
            }
            return Ascii(buffer);
        }
        std::u16string operator()(const std::u16string& s) const { return s; }
        std::u16string operator()(const std::vector<VALUE>& list) const {
            std::u16string out;
            // Nested lists flatten: {1,{2,3}} gives "1,2,3".
            for (size_t i = 0; i < list.size(); i++) out += (i ? u"," : u"") + list[i].ToText();
            return out;
        }
        static std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }
    };
    return std::visit(Writer{}, v_);
}
