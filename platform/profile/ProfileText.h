#pragma once
// An INI file held as its lines, each with its own line ending, so a change
// rewrites only the lines it touches. Names compare ignoring case.
#include <cstddef>
#include <string>
#include <vector>

namespace platform {
namespace profile {

struct Line {
    std::string text;    // without the line ending
    std::string ending;  // "\r\n", "\n" or "" (last line without one)
};

enum class LineKind { Other, Blank, Comment, Section, Entry };

struct LineInfo {
    LineKind kind = LineKind::Other;
    std::string name;   // section name or key name, trimmed
    std::string value;  // entry value, trimmed, one pair of quotes removed
};

std::string Trim(const std::string& text);
// One pair of surrounding quotes ("..." or '...') removed.
std::string Unquote(const std::string& text);
bool SameName(const std::string& a, const std::string& b);
LineInfo Classify(const std::string& text);

class ProfileText {
public:
    explicit ProfileText(const std::string& content);

    // Index of the first section header with this name, or npos.
    size_t FindSection(const std::string& section) const;
    // One past the last line of the section whose header is at `header`.
    size_t SectionEnd(size_t header) const;
    // Index of the first entry with this key in the section, or npos.
    size_t FindKey(size_t header, const std::string& key) const;

    // Key names of the first section with this name, in file order.
    std::vector<std::string> KeyNames(const std::string& section) const;
    std::vector<std::string> SectionNames() const;
    // False when the key is not there (no entry line).
    bool Value(const std::string& section, const std::string& key, std::string& value) const;

    // Changes; each answers whether the text changed.
    bool SetValue(const std::string& section, const std::string& key, const std::string& value);
    bool DeleteKey(const std::string& section, const std::string& key);
    bool DeleteSection(const std::string& section);

    std::string Content() const;
    // A missing or empty file: every lookup misses.
    bool IsEmpty() const { return lines_.empty(); }

private:
    // Inserts a new line (CR LF) at `index`, ending the line before it first if needed.
    void InsertLine(size_t index, const std::string& text);

    std::vector<Line> lines_;
};

}  // namespace profile
}  // namespace platform
