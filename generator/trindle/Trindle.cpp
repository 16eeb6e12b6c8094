/*
 * Decides line by line which text of a script stays, given a set of defines. ReadDefines fills a
 * Defines from the text of a defines file. LineFilter::Keep parses each line as a possible
 * directive and tracks the open blocks on a stack, so it must see the lines in order, with End
 * called after the last one. KeptParts drives the filter over a whole script and collects views,
 * and ProcessScript copies these into one string.
 */
#include "generator/trindle/Trindle.h"

#include <string_view>
#include <vector>

namespace trindle {

namespace {

const char* const kBlanks = " \t\r\n\f\v";

// One of kBlanks, without a search of the set for every character of a line.
bool IsBlank(char c) {
    // Tab to carriage return are the codes 9 to 13, which with the space are the six characters of
    // kBlanks. The two must agree, as ParseDirective finds the first word with this and splits the
    // line with Words.
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string Trim(const std::string& text) {
    std::size_t first = text.find_first_not_of(kBlanks);
    // A blank text has no first character to count from. Otherwise "  a b \r\n" has first 2 and
    // last 4, so 3 characters stay.
    if (first == std::string::npos) return std::string();
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::size_t at = 0;
    while ((at = text.find_first_not_of(kBlanks, at)) != std::string::npos) {
        std::size_t end = text.find_first_of(kBlanks, at);
        words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
        // After the last word this may be npos; the next search from there finds nothing and ends
        // the loop.
        at = end;
    }
    return words;
}

// Splits into lines that keep their own line end; the views point into text.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        // Text after the last '\n' still makes a line, one without a line end; an empty text makes
        // none.
        end = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(at, end - at));
        at = end;
    }
    return lines;
}

enum class Directive { None, IfDef, IfNDef, Else, EndIf, Malformed };

Directive ParseDirective(std::string_view line, std::string& name) {
    // Most lines are script: only a line whose first word starts with "//#" is
    // split into words.
    std::size_t first = 0;
    while (first < line.size() && IsBlank(line[first])) ++first;
    // compare stops at the end of the line, so a line ending in "//" is just unequal.
    if (first == line.size() || line.compare(first, 3, "//#") != 0) return Directive::None;
    std::vector<std::string> words = Words(std::string(line));
    if (words.empty() || words[0].compare(0, 3, "//#") != 0) return Directive::None;
    const std::string keyword = words[0].substr(3);
    if (keyword == "ifdef" || keyword == "ifndef") {
        if (words.size() != 2) return Directive::Malformed;
        name = words[1];
        return keyword == "ifdef" ? Directive::IfDef : Directive::IfNDef;
    }
    if (keyword == "else" || keyword == "endif") {
        // Text after the keyword is refused too: "//#endif // A" has three words.
        if (words.size() != 1) return Directive::Malformed;
        return keyword == "else" ? Directive::Else : Directive::EndIf;
    }
    return Directive::None;  // other "//#" comments are ordinary text
}

}  // namespace

// Adds to what defines already holds, so several files can be read into one Defines. On failure
// the lines before the bad one have already taken effect.
bool ReadDefines(const std::string& text, bool global, Defines& defines, std::string& error) {
    std::vector<std::string_view> lines = Lines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::vector<std::string> words = Words(std::string(lines[i]));
        if (words.empty()) continue;
        if (words[0] == "#define" && words.size() == 2)
            defines.names.insert(words[1]);
        else if (words[0] == "#alldef" && words.size() == 1)
            defines.all = true;
        else if (global && words[0] == "#cut" && words.size() == 1)
            defines.cut = true;
        else {
            // The number counts from 1 and includes blank lines.
            error = "line " + std::to_string(i + 1) + ": not a define: " + Trim(std::string(lines[i]));
            return false;
        }
    }
    return true;
}

bool LineFilter::Keep(std::string_view line, bool& keep, std::string& error) {
    ++number_;
    // Taken before the directive is handled, so it tells whether the blocks around this line keep
    // it. For an "//#ifdef" line it becomes the new block's outerKept: inside a failed block, both
    // branches of a nested one go.
    keep = open_.empty() || (open_.back().outerKept && open_.back().condition);
    std::string name;
    const Directive directive = ParseDirective(line, name);
    switch (directive) {
    case Directive::None:
        // Without cutting each text line stays, but the blocks are tracked all the same, so
        // unbalanced directives still fail.
        keep = keep || !defines_.Cuts();
        return true;
    case Directive::IfDef:
    case Directive::IfNDef: {
        bool defined = defines_.IsDefined(name);
        bool condition = directive == Directive::IfDef ? defined : !defined;
        open_.push_back({condition, keep, false, number_});
        break;
    }
    case Directive::Else:
        if (open_.empty() || open_.back().seenElse) {
            error = "line " + std::to_string(number_) + ": //#else without its //#ifdef";
            return false;
        }
        open_.back().seenElse = true;
        // Only the block's own condition flips; outerKept stays, so an "//#else" inside a dropped
        // block brings nothing back.
        open_.back().condition = !open_.back().condition;
        break;
    case Directive::EndIf:
        if (open_.empty()) {
            error = "line " + std::to_string(number_) + ": //#endif without its //#ifdef";
            return false;
        }
        open_.pop_back();
        break;
    case Directive::Malformed:
        error = "line " + std::to_string(number_) + ": malformed directive: " + Trim(std::string(line));
        return false;
    }
    keep = false;  // directive lines never stay
    return true;
}

bool LineFilter::End(std::string& error) const {
    if (open_.empty()) return true;
    // Names the innermost block still open.
    error = "line " + std::to_string(open_.back().line) + ": block is never closed by //#endif";
    return false;
}

bool KeptParts(std::string_view script, const Defines& defines, std::vector<std::string_view>& parts,
               std::string& error) {
    // Views, not copies: the output is written from the script itself.
    parts.clear();
    LineFilter filter(defines);
    std::size_t at = 0;
    while (at < script.size()) {
        std::size_t end = script.find('\n', at);
        end = end == std::string_view::npos ? script.size() : end + 1;
        const std::string_view line = script.substr(at, end - at);
        bool keep = false;
        if (!filter.Keep(line, keep, error)) return false;
        if (keep) {
            // Adjacent means that the last part ends where this line starts in memory. A directive
            // or dropped line leaves a gap and starts a new part.
            if (!parts.empty() && parts.back().data() + parts.back().size() == line.data())
                parts.back() = std::string_view(parts.back().data(), parts.back().size() + line.size());
            else
                parts.push_back(line);
        }
        at = end;
    }
    return filter.End(error);
}

bool ProcessScript(const std::string& script, const Defines& defines, std::string& output,
                   std::string& error) {
    std::vector<std::string_view> parts;
    if (!KeptParts(script, defines, parts, error)) return false;
    std::string result;
    for (std::string_view part : parts) result += part;
    // Swapped in only once all has succeeded, so a failure leaves output as it was.
    output.swap(result);
    return true;
}

}  // namespace trindle
