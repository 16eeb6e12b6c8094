/*
 * Cuts INI text into lines, answers lookups by section and key, and edits the line list in place,
 * so that joining it again returns untouched lines byte for byte. Classify decides what a line is,
 * and each search calls it afresh; no parsed result is kept that an edit could leave stale. A
 * lookup finds the section header first, then searches for the key up to the next header. Line
 * indexes hold only until the next insert or erase.
 */
#include "platform/profile/ProfileText.h"

namespace platform {
namespace profile {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

char Fold(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

}  // namespace

std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin])) ++begin;
    while (end > begin && IsBlank(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::string Unquote(const std::string& text) {
    // The size test keeps a lone quote from counting as both ends. Only the outer pair goes: ""a""
    // keeps one pair, and "a' is unchanged.
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front())
        return text.substr(1, text.size() - 2);
    return text;
}

bool SameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i])) return false;
    return true;
}

LineInfo Classify(const std::string& text) {
    // The order of the tests matters: "[a=b]" is a section and ";a=b" a comment, while "[a=b" has
    // no closing bracket and becomes an entry named "[a". What fits none of them stays Other.
    LineInfo info;
    std::string line = Trim(text);
    if (line.empty()) {
        info.kind = LineKind::Blank;
    } else if (line[0] == ';') {
        info.kind = LineKind::Comment;
    } else if (line[0] == '[' && line.find(']') != std::string::npos) {
        // The last "]" closes the name, so a name written with a "]" in it reads back.
        info.kind = LineKind::Section;
        // Text after that bracket is ignored: "[a]b] x" has it at 4, so three characters from 1
        // give "a]b".
        info.name = Trim(line.substr(1, line.rfind(']') - 1));
    } else if (size_t eq = line.find('='); eq != std::string::npos) {
        info.kind = LineKind::Entry;
        info.name = Trim(line.substr(0, eq));
        // The first "=" splits, so "a=b=c" has the value "b=c". Trimming comes before unquoting,
        // which keeps blanks inside quotes: K = " x " reads as " x ".
        info.value = Unquote(Trim(line.substr(eq + 1)));
    }
    return info;
}

ProfileText::ProfileText(const std::string& content) {
    size_t pos = 0;
    while (pos < content.size()) {
        size_t nl = content.find('\n', pos);
        Line line;
        if (nl == std::string::npos) {
            line.text = content.substr(pos);
            pos = content.size();
        } else {
            // Testing nl > pos keeps nl - 1 inside the content when it opens with a line feed. For
            // "a\r\n", nl is 2 and end is 1: text "a", ending "\r\n".
            size_t end = (nl > pos && content[nl - 1] == '\r') ? nl - 1 : nl;
            line.text = content.substr(pos, end - pos);
            line.ending = content.substr(end, nl + 1 - end);
            pos = nl + 1;
        }
        lines_.push_back(std::move(line));
    }
}

size_t ProfileText::FindSection(const std::string& section) const {
    std::string wanted = Trim(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        LineInfo info = Classify(lines_[i].text);
        if (info.kind == LineKind::Section && SameName(info.name, wanted)) return i;
    }
    return std::string::npos;
}

size_t ProfileText::SectionEnd(size_t header) const {
    // The header must be a found index: npos + 1 would wrap to 0 and start at the top of the file.
    size_t i = header + 1;
    while (i < lines_.size() && Classify(lines_[i].text).kind != LineKind::Section) ++i;
    return i;
}

size_t ProfileText::FindKey(size_t header, const std::string& key) const {
    std::string wanted = Trim(key);
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        LineInfo info = Classify(lines_[i].text);
        if (info.kind == LineKind::Entry && SameName(info.name, wanted)) return i;
    }
    return std::string::npos;
}

std::vector<std::string> ProfileText::KeyNames(const std::string& section) const {
    std::vector<std::string> names;
    size_t header = FindSection(section);
    if (header == std::string::npos) return names;
    size_t end = SectionEnd(header);
    for (size_t i = header + 1; i < end; ++i) {
        LineInfo info = Classify(lines_[i].text);
        // An empty name would end the list early for a reader that stops at the empty name.
        if (info.kind == LineKind::Entry && !info.name.empty()) names.push_back(info.name);
    }
    return names;
}

std::vector<std::string> ProfileText::SectionNames() const {
    std::vector<std::string> names;
    for (const Line& line : lines_) {
        LineInfo info = Classify(line.text);
        // Repeated names are listed again, and an empty one is kept, unlike in KeyNames.
        if (info.kind == LineKind::Section) names.push_back(info.name);
    }
    return names;
}

bool ProfileText::Value(const std::string& section, const std::string& key, std::string& value) const {
    size_t header = FindSection(section);
    if (header == std::string::npos) return false;
    size_t at = FindKey(header, key);
    if (at == std::string::npos) return false;
    value = Classify(lines_[at].text).value;
    return true;
}

bool ProfileText::SetValue(const std::string& section, const std::string& key, const std::string& value) {
    // Leading blanks would be trimmed on reading anyway; the written line drops them.
    size_t start = 0;
    while (start < value.size() && IsBlank(value[start])) ++start;
    std::string entry = Trim(key) + "=" + value.substr(start);

    size_t header = FindSection(section);
    if (header == std::string::npos) {
        InsertLine(lines_.size(), "[" + Trim(section) + "]");
        InsertLine(lines_.size(), entry);
        return true;
    }
    size_t at = FindKey(header, key);
    if (at != std::string::npos) {
        // The name keeps its spelling in the file.
        entry = Classify(lines_[at].text).name + "=" + value.substr(start);
        // The whole line is compared, not the value: setting v on "K = v" writes "K=v" and counts
        // as a change.
        if (lines_[at].text == entry) return false;
        lines_[at].text = entry;
        return true;
    }
    // After the section's last non-blank line, so blank lines that part sections stay.
    size_t insertAt = SectionEnd(header);
    while (insertAt > header + 1 && Classify(lines_[insertAt - 1].text).kind == LineKind::Blank) --insertAt;
    // With the header at 0, an entry at 1, a blank at 2 and the next header at 3, the new entry
    // goes in at 2. A section of blanks only takes it right after its header.
    InsertLine(insertAt, entry);
    return true;
}

bool ProfileText::DeleteKey(const std::string& section, const std::string& key) {
    size_t header = FindSection(section);
    if (header == std::string::npos) return false;
    size_t at = FindKey(header, key);
    if (at == std::string::npos) return false;
    lines_.erase(lines_.begin() + at);
    return true;
}

bool ProfileText::DeleteSection(const std::string& section) {
    size_t header = FindSection(section);
    if (header == std::string::npos) return false;
    // Comments and blank lines up to the next header go too; a later section of the same name
    // stays.
    lines_.erase(lines_.begin() + header, lines_.begin() + SectionEnd(header));
    return true;
}

void ProfileText::InsertLine(size_t index, const std::string& text) {
    if (index > 0 && lines_[index - 1].ending.empty()) lines_[index - 1].ending = "\r\n";
    lines_.insert(lines_.begin() + index, Line{text, "\r\n"});
}

std::string ProfileText::Content() const {
    std::string content;
    for (const Line& line : lines_) content += line.text + line.ending;
    return content;
}

}  // namespace profile
}  // namespace platform
