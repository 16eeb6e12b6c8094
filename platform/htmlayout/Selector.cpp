/*
 * Parses CSS selector text into lists of compounds joined by combinators and tests elements
 * against them through a SelectorTree. Selector::Parse runs Parser once and keeps the parsed list;
 * Selector::Matches then walks that list with a short-lived Matcher and stops at the first
 * alternative that fits. Matching starts at the rightmost compound, which must fit the element
 * itself, and works left through parents or earlier siblings. The argument of :not is parsed by a
 * nested Parser and matched by the same routines, so both halves are recursive.
 */
#include "platform/htmlayout/Selector.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace htmlayout {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// UTF-8 bytes can be where char is signed.
std::string AsciiLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && AsciiLower(a) == AsciiLower(b);
}

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Attributes whose values HTML matches ignoring ASCII case in selectors.
bool IsCaseInsensitiveAttribute(const std::string& name) {
    // The lookup is exact, which works because Parser::Attribute has already lowered the name.
    static const char* const kNames[] = {
        "accept", "accept-charset", "align", "alink", "axis", "bgcolor", "charset", "checked", "clear",
        "codetype", "color", "compact", "declare", "defer", "dir", "direction", "disabled", "enctype",
        "face", "frame", "hreflang", "http-equiv", "lang", "language", "link", "media", "method",
        "multiple", "nohref", "noresize", "noshade", "nowrap", "readonly", "rel", "rev", "rules",
        "scope", "scrolling", "selected", "shape", "target", "text", "type", "valign", "valuetype",
        "vlink"};
    for (const char* known : kNames)
        if (name == known) return true;
    return false;
}

// Runs of white space, leading and trailing ones included, yield no empty words: "  a  b " gives
// "a" and "b". Both class matching and the ~= operator rely on this.
std::vector<std::string> SplitSpaces(const std::string& text) {
    std::vector<std::string> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsSpace(text[i])) i++;
        size_t start = i;
        while (i < text.size() && !IsSpace(text[i])) i++;
        if (i > start) out.push_back(text.substr(start, i - start));
    }
    return out;
}

}  // namespace

// The tests that one element must pass together, such as li.item[title]:first-child. Empty lists
// impose nothing, so "*" parses to a Compound with every member empty.
struct Selector::Compound {
    struct Attr {
        enum Op { Exists, Equal, Includes, Dash, Prefix, Suffix, Substring } op = Exists;
        std::string name;  // lower case
        std::string value;
        int caseFlag = 0;  // 0 as HTML says, 1 "i", 2 "s"
    };
    // kind decides which other members count: a and b serve the four Nth kinds, list serves Not,
    // and state serves State. The unique_ptr list makes the type move-only, hence the std::move
    // calls when the parser stores one.
    struct Pseudo {
        enum Kind { FirstChild, LastChild, OnlyChild, NthChild, NthLastChild, FirstOfType, LastOfType,
                    OnlyOfType, NthOfType, NthLastOfType, Not, Root, Empty, State } kind = Root;
        int a = 0, b = 0;
        std::vector<std::unique_ptr<Complex>> list;  // :not
        std::string state;
    };
    std::string type;  // lower case; empty matches any
    std::vector<std::string> ids, classes;
    std::vector<Attr> attrs;
    std::vector<Pseudo> pseudos;
};

// There is one combinator fewer than parts. "ul > li a" gives the parts ul, li, a and the
// combinators '>' and ' '. The parser stores at least one part, and MatchesComplex depends on that
// when it starts at size() - 1.
struct Selector::Complex {
    std::vector<Compound> parts;
    std::vector<char> combinators;  // between parts[i] and parts[i + 1]
};

namespace {

using Compound = Selector::Compound;
using Complex = Selector::Complex;

// Recursive descent over the text with pos_ as the only cursor. A successful method leaves pos_ on
// the first character it did not use. A failure generally leaves it wherever reading stopped, so
// callers give up on the whole selector instead of trying another reading. The text is held by
// reference and must outlive the parser.
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {}

    // Reads comma-separated selectors up to `end`, where 0 stands for the end of the text. One bad
    // alternative fails the whole list, and so does a trailing comma, because ParseComplex must
    // find a compound after it.
    bool List(std::vector<std::unique_ptr<Complex>>& out, char end) {
        for (;;) {
            SkipSpaces();
            auto complex = ParseComplex();
            if (!complex) return false;
            out.push_back(std::move(complex));
            SkipSpaces();
            // Peek gives '\0' at the end of the text, so AtEnd is asked again to tell a real end
            // from a NUL character in the text, and to reject text that runs out before a required
            // closing character.
            if (AtEnd() || Peek() == end) return end == 0 ? AtEnd() : !AtEnd();
            if (Peek() != ',') return false;
            pos_++;
        }
    }

private:
    bool AtEnd() const { return pos_ >= s_.size(); }
    // Returning '\0' past the end lets callers compare the next character without checking bounds
    // first.
    char Peek() const { return AtEnd() ? '\0' : s_[pos_]; }
    void SkipSpaces() {
        while (!AtEnd() && IsSpace(s_[pos_])) pos_++;
    }

    // Bytes from 0x80 up count as name characters, so UTF-8 letters pass through names byte by
    // byte without being decoded.
    static bool IsNameStart(unsigned char c) { return std::isalpha(c) || c == '_' || c >= 0x80; }
    static bool IsNameChar(unsigned char c) { return IsNameStart(c) || std::isdigit(c) || c == '-'; }

    // An escape after the backslash: hex digits (and one space) or one character.
    bool Escape(std::string& out) {
        if (AtEnd()) return false;
        if (std::isxdigit(static_cast<unsigned char>(Peek()))) {
            unsigned long code = 0;
            int digits = 0;
            // At most six digits are taken; a seventh would be read as ordinary text.
            while (!AtEnd() && digits < 6 && std::isxdigit(static_cast<unsigned char>(Peek()))) {
                code = code * 16 + std::stoul(std::string(1, s_[pos_]), nullptr, 16);
                pos_++, digits++;
            }
            // The one space ends the escape and is not part of the name. "\31 0" gives "10": 0x31
            // is '1', and without the space the 0 would have been read as a third hex digit.
            if (!AtEnd() && IsSpace(Peek())) pos_++;
            // Zero and values beyond Unicode become the replacement character, which also keeps
            // the four-byte branch below within its range.
            if (code == 0 || code > 0x10FFFF) code = 0xFFFD;
            // The code point is written as UTF-8 because names and values are compared byte for
            // byte with the document's strings.
            if (code < 0x80) out += static_cast<char>(code);
            else if (code < 0x800) out += static_cast<char>(0xC0 | (code >> 6)), out += static_cast<char>(0x80 | (code & 0x3F));
            else if (code < 0x10000)
                out += static_cast<char>(0xE0 | (code >> 12)), out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)),
                    out += static_cast<char>(0x80 | (code & 0x3F));
            else
                out += static_cast<char>(0xF0 | (code >> 18)), out += static_cast<char>(0x80 | ((code >> 12) & 0x3F)),
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F)), out += static_cast<char>(0x80 | (code & 0x3F));
            return true;
        }
        if (Peek() == '\n') return false;
        out += s_[pos_++];
        return true;
    }

    // Reads a name, with its escapes resolved. When no name starts here, pos_ goes back to where
    // it was, and ParseCompound needs that: it tries a type name first and then looks at the same
    // character for '#', '.', '[' or ':'.
    std::optional<std::string> Ident() {
        std::string out;
        size_t start = pos_;
        if (Peek() == '-') out += s_[pos_++];
        // A second '-' is enough to start a name, so "--x" is accepted, while "-1" is refused
        // because a digit may not follow a single leading '-'.
        if (Peek() == '-') {
            out += s_[pos_++];
        } else if (Peek() == '\\') {
            pos_++;
            if (!Escape(out)) return std::nullopt;
        } else if (AtEnd() || !IsNameStart(static_cast<unsigned char>(Peek()))) {
            pos_ = start;
            return std::nullopt;
        } else {
            out += s_[pos_++];
        }
        while (!AtEnd()) {
            if (Peek() == '\\') {
                pos_++;
                if (!Escape(out)) return std::nullopt;
            } else if (IsNameChar(static_cast<unsigned char>(Peek()))) {
                out += s_[pos_++];
            } else {
                break;
            }
        }
        return out;
    }

    // Called with pos_ on the opening quote, which also decides the closing one, so the other kind
    // of quote may appear inside. A bare line break fails the string.
    std::optional<std::string> String() {
        const char quote = s_[pos_++];
        std::string out;
        while (!AtEnd() && Peek() != quote) {
            if (Peek() == '\n') return std::nullopt;
            if (Peek() == '\\') {
                pos_++;
                if (AtEnd()) break;
                // A backslash before a line break continues the string on the next line and adds
                // nothing to the value. It is handled here because Escape refuses a line break.
                if (Peek() == '\n') {
                    pos_++;
                    continue;
                }
                if (!Escape(out)) return std::nullopt;
            } else {
                out += s_[pos_++];
            }
        }
        if (!AtEnd()) pos_++;  // an unclosed string at the end still counts
        return out;
    }

    // Reads from '[' through ']'. A name directly followed by ']' leaves op at Exists; otherwise
    // an operator and a quoted or plain value must follow.
    bool Attribute(Compound::Attr& attr) {
        pos_++;  // [
        SkipSpaces();
        auto name = Ident();
        if (!name) return false;
        attr.name = AsciiLower(*name);
        SkipSpaces();
        if (Peek() == ']') {
            pos_++;
            return true;
        }
        // The order of the entries does not matter: the comparison is anchored at pos_, so "="
        // cannot match the text "~=".
        static const std::pair<const char*, Compound::Attr::Op> kOps[] = {
            {"=", Compound::Attr::Equal}, {"~=", Compound::Attr::Includes}, {"|=", Compound::Attr::Dash},
            {"^=", Compound::Attr::Prefix}, {"$=", Compound::Attr::Suffix}, {"*=", Compound::Attr::Substring}};
        bool found = false;
        for (const auto& [text, op] : kOps) {
            if (s_.compare(pos_, std::char_traits<char>::length(text), text) == 0) {
                attr.op = op;
                pos_ += std::char_traits<char>::length(text);
                found = true;
                break;
            }
        }
        if (!found) return false;
        SkipSpaces();
        std::optional<std::string> value = (Peek() == '"' || Peek() == '\'') ? String() : Ident();
        if (!value) return false;
        attr.value = *value;
        SkipSpaces();
        // After a plain value the flag needs a space before it, since Ident would otherwise take
        // the letter into the value: [a=b i] has a flag, [a=bi] has the value "bi". After a quoted
        // value the space may be missing.
        if (Peek() == 'i' || Peek() == 'I' || Peek() == 's' || Peek() == 'S') {
            attr.caseFlag = (Peek() == 'i' || Peek() == 'I') ? 1 : 2;
            pos_++;
            SkipSpaces();
        }
        if (Peek() != ']') return false;
        pos_++;
        return true;
    }

    // "an+b", "odd", "even"
    bool Nth(const std::string& argument, int& a, int& b) {
        // Spaces are dropped and letters lowered first, so "2N + 1" is read as "2n+1".
        std::string t;
        for (char c : argument)
            if (!IsSpace(c)) t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "odd") return a = 2, b = 1, true;
        if (t == "even") return a = 2, b = 0, true;
        const size_t n = t.find('n');
        // Takes an optional sign and then digits only. The check comes before std::stoi because
        // stoi would accept "3x" as 3 and throw on text without a number.
        auto integer = [](const std::string& text, int& out) {
            if (text.empty()) return false;
            size_t i = (text[0] == '+' || text[0] == '-') ? 1 : 0;
            if (i == text.size()) return false;
            for (size_t k = i; k < text.size(); k++)
                if (!std::isdigit(static_cast<unsigned char>(text[k]))) return false;
            out = std::stoi(text);
            return true;
        };
        // Without an 'n' the argument is one fixed position: "5" gives a = 0, b = 5.
        if (n == std::string::npos) return a = 0, integer(t, b);
        // Splits around the 'n', where a missing number before it means 1. "-n+3" has head "-" and
        // tail "+3", so a = -1 and b = 3; "2n" has an empty tail and b = 0.
        const std::string head = t.substr(0, n), tail = t.substr(n + 1);
        if (head.empty() || head == "+") a = 1;
        else if (head == "-") a = -1;
        else if (!integer(head, a)) return false;
        if (tail.empty()) return b = 0, true;
        // The sign is required after 'n', so "2n1" is refused though integer would take "1".
        if (tail[0] != '+' && tail[0] != '-') return false;
        return integer(tail, b);
    }

    // Reads from ':' on. Names with an argument and names without are looked up in separate
    // tables, so ":nth-child" without parentheses and ":first-child(1)" both fail, as does an
    // unknown name.
    bool Pseudo(Compound::Pseudo& pseudo) {
        pos_++;  // :
        if (Peek() == ':') return false;  // pseudo-elements select nothing here
        auto name = Ident();
        if (!name) return false;
        const std::string lower = AsciiLower(*name);
        using K = Compound::Pseudo;
        if (Peek() == '(') {
            pos_++;
            // Finds the parenthesis that closes the argument by counting nested ones, as in
            // ":not(:nth-child(2))". The cursor stops on that parenthesis, so reaching the end of
            // the text means it was never closed.
            size_t depth = 1, start = pos_;
            while (!AtEnd() && depth) {
                if (Peek() == '(') depth++;
                if (Peek() == ')') depth--;
                if (depth) pos_++;
            }
            if (AtEnd()) return false;
            const std::string argument = s_.substr(start, pos_ - start);
            pos_++;
            if (lower == "not") {
                pseudo.kind = K::Not;
                // The inner parser sees only the text between the parentheses, so its list must
                // run to the end of that text. It refers to `argument`, which lives until List
                // returns.
                Parser inner(argument);
                return inner.List(pseudo.list, 0);
            }
            static const std::pair<const char*, K::Kind> kNth[] = {
                {"nth-child", K::NthChild}, {"nth-last-child", K::NthLastChild},
                {"nth-of-type", K::NthOfType}, {"nth-last-of-type", K::NthLastOfType}};
            for (const auto& [text, kind] : kNth)
                if (lower == text) return pseudo.kind = kind, Nth(argument, pseudo.a, pseudo.b);
            return false;
        }
        static const std::pair<const char*, K::Kind> kPlain[] = {
            {"first-child", K::FirstChild}, {"last-child", K::LastChild}, {"only-child", K::OnlyChild},
            {"first-of-type", K::FirstOfType}, {"last-of-type", K::LastOfType},
            {"only-of-type", K::OnlyOfType}, {"root", K::Root}, {"empty", K::Empty}};
        for (const auto& [text, kind] : kPlain)
            if (lower == text) return pseudo.kind = kind, true;
        if (lower == "hover" || lower == "active" || lower == "focus") {
            pseudo.kind = K::State;
            pseudo.state = lower;
            return true;
        }
        return false;
    }

    // A type or '*' can only come first; ids, classes, attributes and pseudo-classes follow in any
    // order and number. Returns false if nothing was read, so an empty selector or a combinator
    // with nothing after it is an error.
    bool ParseCompound(Compound& out) {
        bool any = false;
        if (Peek() == '*') {
            pos_++;
            any = true;
        } else if (auto type = Ident()) {
            out.type = AsciiLower(*type);
            any = true;
        }
        for (;;) {
            const char c = Peek();
            if (c == '#') {
                pos_++;
                auto id = Ident();
                if (!id) return false;
                out.ids.push_back(*id);
            } else if (c == '.') {
                pos_++;
                auto name = Ident();
                if (!name) return false;
                out.classes.push_back(*name);
            } else if (c == '[') {
                Compound::Attr attr;
                if (!Attribute(attr)) return false;
                out.attrs.push_back(std::move(attr));
            } else if (c == ':') {
                Compound::Pseudo pseudo;
                if (!Pseudo(pseudo)) return false;
                out.pseudos.push_back(std::move(pseudo));
            } else {
                break;
            }
            any = true;
        }
        return any;
    }

    // Spaces are ambiguous here: they may be a descendant combinator, surround '>', '+' or '~', or
    // merely trail the selector. They are skipped first and the next character decides.
    std::unique_ptr<Complex> ParseComplex() {
        auto complex = std::make_unique<Complex>();
        Compound first;
        if (!ParseCompound(first)) return nullptr;
        complex->parts.push_back(std::move(first));
        for (;;) {
            const size_t before = pos_;
            SkipSpaces();
            char combinator = ' ';
            if (Peek() == '>' || Peek() == '+' || Peek() == '~') {
                combinator = s_[pos_++];
                SkipSpaces();
            } else if (pos_ == before || AtEnd() || Peek() == ',' || Peek() == ')') {
                // The selector ends here: no space was found, or only spaces before the end, a ','
                // or a ')'. Putting pos_ back leaves those spaces to the caller.
                pos_ = before;
                return complex;
            }
            Compound next;
            if (!ParseCompound(next)) return nullptr;
            complex->combinators.push_back(combinator);
            complex->parts.push_back(std::move(next));
        }
    }

    const std::string& s_;
    size_t pos_ = 0;
};

// Asks whether index = a*n + b for some n >= 0. With 2n+1, index 3 gives diff 2 and n = 1, a
// match. With -n+3, index 2 gives diff -1 and n = 1, but index 4 gives n = -1 and fails, leaving
// the first three.
bool NthMatches(int a, int b, int index) {  // index from 1
    // Handled apart because the division below needs a nonzero a.
    if (a == 0) return index == b;
    const int diff = index - b;
    return diff % a == 0 && diff / a >= 0;
}

class Matcher {
public:
    explicit Matcher(const SelectorTree& tree) : tree_(tree) {}

    bool MatchesComplex(const Complex& complex, Node* node) const {
        return MatchFrom(complex, complex.parts.size() - 1, node);
    }

private:
    // parts[index] matches node and the parts to its left match its context.
    bool MatchFrom(const Complex& complex, size_t index, Node* node) const {
        // The compound is tested before any walk through the tree, so most of the cost is spent
        // only on elements that fit the part at hand.
        if (!MatchesCompound(complex.parts[index], node)) return false;
        if (index == 0) return true;
        switch (complex.combinators[index - 1]) {
        case '>': {
            Node* parent = tree_.ParentOf(node);
            return parent && MatchFrom(complex, index - 1, parent);
        }
        case ' ':
            // Each ancestor is tried, not just the nearest that fits. For ".x > p b" the closest p
            // may have a parent without class x while a p further up has one, so a failed attempt
            // must go on upwards. The '~' case below does the same with earlier siblings.
            for (Node* up = tree_.ParentOf(node); up; up = tree_.ParentOf(up))
                if (MatchFrom(complex, index - 1, up)) return true;
            return false;
        case '+': {
            Node* previous = PreviousSibling(node);
            return previous && MatchFrom(complex, index - 1, previous);
        }
        case '~':
            for (Node* previous = PreviousSibling(node); previous; previous = PreviousSibling(previous))
                if (MatchFrom(complex, index - 1, previous)) return true;
            return false;
        }
        return false;
    }

    // Null for the root, for a first child, and for a node its parent does not list. Text between
    // elements does not count, because ChildrenOf gives elements only.
    Node* PreviousSibling(Node* node) const {
        Node* parent = tree_.ParentOf(node);
        if (!parent) return nullptr;
        const auto siblings = tree_.ChildrenOf(parent);
        auto it = std::find(siblings.begin(), siblings.end(), node);
        return (it == siblings.end() || it == siblings.begin()) ? nullptr : *(it - 1);
    }

    bool NameMatches(const std::string& wanted, const std::string& actual) const {
        return tree_.Quirks() ? EqualsIgnoringAsciiCase(wanted, actual) : wanted == actual;
    }

    // A missing attribute fails every operator, and Exists returns before any value is compared.
    // For the others, both sides are lowered or neither is.
    bool AttrMatches(const Compound::Attr& attr, Node* node) const {
        const std::string* value = tree_.AttributeOf(node, attr.name);
        if (!value) return false;
        if (attr.op == Compound::Attr::Exists) return true;
        // An explicit flag wins over HTML's list: "s" forces an exact comparison even for type or
        // lang, and "i" ignores case for any attribute.
        const bool ignoreCase = attr.caseFlag == 1 || (attr.caseFlag == 0 && IsCaseInsensitiveAttribute(attr.name));
        const std::string have = ignoreCase ? AsciiLower(*value) : *value;
        const std::string want = ignoreCase ? AsciiLower(attr.value) : attr.value;
        switch (attr.op) {
        case Compound::Attr::Equal:
            return have == want;
        case Compound::Attr::Includes:
            // A wanted value that is empty or contains a space can never equal one word of the
            // list.
            if (want.empty() || std::any_of(want.begin(), want.end(), IsSpace)) return false;
            for (const auto& word : SplitSpaces(have))
                if (word == want) return true;
            return false;
        case Compound::Attr::Dash:
            // Matches the value itself or the value followed by '-': "en" fits "en" and "en-us"
            // but not "english", whose third character is not '-'.
            return have == want || have.compare(0, want.size() + 1, want + "-") == 0;
        case Compound::Attr::Prefix:
            return !want.empty() && have.compare(0, want.size(), want) == 0;
        case Compound::Attr::Suffix:
            // The length test must come first: the unsigned subtraction would wrap for a shorter
            // value, and compare would throw on that position.
            return !want.empty() && have.size() >= want.size() &&
                   have.compare(have.size() - want.size(), want.size(), want) == 0;
        case Compound::Attr::Substring:
            return !want.empty() && have.find(want) != std::string::npos;
        default:
            return false;
        }
    }

    // Root, Empty, State and Not are answered first because they need no siblings and so also work
    // on the root. The remaining kinds come down to the element's position among its siblings.
    bool PseudoMatches(const Compound::Pseudo& pseudo, Node* node) const {
        using K = Compound::Pseudo;
        if (pseudo.kind == K::Root) return tree_.ParentOf(node) == nullptr;
        if (pseudo.kind == K::Empty) return tree_.IsEmpty(node);
        if (pseudo.kind == K::State) return tree_.InState(node, pseudo.state);
        if (pseudo.kind == K::Not) {
            for (const auto& complex : pseudo.list)
                if (MatchesComplex(*complex, node)) return false;
            return true;
        }
        Node* parent = tree_.ParentOf(node);
        if (!parent) return false;  // the root element has no siblings to count
        const auto siblings = tree_.ChildrenOf(parent);
        const bool ofType = pseudo.kind == K::FirstOfType || pseudo.kind == K::LastOfType ||
                            pseudo.kind == K::OnlyOfType || pseudo.kind == K::NthOfType ||
                            pseudo.kind == K::NthLastOfType;
        const std::string tag = ofType ? tree_.TagOf(node) : std::string();
        // Counts from 1, passing over other tags for the of-type kinds. For the fourth of five
        // children index is 4, count is 5 and fromEnd is 5 - 4 + 1 = 2, so it fits
        // :nth-last-child(2).
        int index = 0, count = 0;
        for (Node* sibling : siblings) {
            if (ofType && tree_.TagOf(sibling) != tag) continue;
            count++;
            if (sibling == node) index = count;
        }
        const int fromEnd = count - index + 1;
        switch (pseudo.kind) {
        case K::FirstChild:
        case K::FirstOfType:
            return index == 1;
        case K::LastChild:
        case K::LastOfType:
            return fromEnd == 1;
        case K::OnlyChild:
        case K::OnlyOfType:
            return count == 1;
        case K::NthChild:
        case K::NthOfType:
            return NthMatches(pseudo.a, pseudo.b, index);
        case K::NthLastChild:
        case K::NthLastOfType:
            return NthMatches(pseudo.a, pseudo.b, fromEnd);
        default:
            return false;
        }
    }

    // Every test must pass. Tags are compared exactly, since the parser lowers the type and TagOf
    // returns lower case, while ids and classes go through NameMatches for quirks mode.
    bool MatchesCompound(const Compound& compound, Node* node) const {
        if (!compound.type.empty() && tree_.TagOf(node) != compound.type) return false;
        for (const auto& id : compound.ids) {
            const std::string* value = tree_.AttributeOf(node, "id");
            if (!value || !NameMatches(id, *value)) return false;
        }
        if (!compound.classes.empty()) {
            const std::string* value = tree_.AttributeOf(node, "class");
            if (!value) return false;
            const auto names = SplitSpaces(*value);
            // Each wanted class must be among the element's, in any order: ".a.b" fits class="b c
            // a".
            for (const auto& wanted : compound.classes)
                if (std::none_of(names.begin(), names.end(),
                                 [&](const std::string& have) { return NameMatches(wanted, have); }))
                    return false;
        }
        for (const auto& attr : compound.attrs)
            if (!AttrMatches(attr, node)) return false;
        for (const auto& pseudo : compound.pseudos)
            if (!PseudoMatches(pseudo, node)) return false;
        return true;
    }

    const SelectorTree& tree_;
};

}  // namespace

// Defined here because deleting the Complex objects in list_ needs their full type, which the
// header only declares.
Selector::~Selector() = default;

std::unique_ptr<Selector> Selector::Parse(const std::string& text) {
    std::unique_ptr<Selector> selector(new Selector);
    Parser parser(text);
    // A failed parse drops the partly filled selector, so callers never receive one with some
    // alternatives missing.
    if (!parser.List(selector->list_, 0)) return nullptr;
    return selector;
}

bool Selector::Matches(const SelectorTree& tree, Node* node) const {
    Matcher matcher(tree);
    for (const auto& complex : list_)
        if (matcher.MatchesComplex(*complex, node)) return true;
    return false;
}

}  // namespace htmlayout
