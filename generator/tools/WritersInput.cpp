/*
 * Reads a small line-based text into a project: settings, generation context and a tree of items
 * and folders. Apply takes the lines in order and hands each to the helper for its first word, and
 * TreeBuilder places entries by their indent. Values are split into fields first and unescaped
 * afterwards, so an escaped separator survives the split. Helpers throw ParseError with a bare
 * message, and Apply adds the line number. The project is changed as the lines are read, so after
 * an error it keeps what the earlier lines have set.
 */
#include "generator/tools/WritersInput.h"

#include <cstdlib>
#include <sstream>
#include <vector>

#include "generator/base/Utils.h"
#include "document/MenuSettingsKeys.h"

using namespace MenuKey;

WritersProject::WritersProject()
    : context("index_m1_", false, false, 0), root(std::make_unique<TreeDescription>()) {
    // The root lies one level above the first entries, which have depth 0.
    root->depth = -1;
}

CString WritersProject::MenuName() const {
    CString name;
    // Object number 3 gives "m3".
    name.Format("m%d", settings.Int(kObjectNumber));
    return name;
}

namespace WritersInput {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts the text only if strtol uses it up to the end, so "one" and "12x" fail. On failure the
// value keeps what it had, which lets callers pass a settings field directly.
bool ParseInt(const std::string& text, int& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    long parsed = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0') return false;
    value = static_cast<int>(parsed);
    return true;
}

std::string Trim(const std::string& text) {
    size_t first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return std::string();
    size_t last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// Splits at " | " that is not written as "\|".
std::vector<std::string> SplitFields(const std::string& text) {
    // Starts with one empty part, so there is always a parts[0], even for an entry without text.
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < text.size(); ++i) {
        // Copies the backslash together with the character after it, since Unescape still has to
        // see the pair. "T\|x | link=l" gives "T\|x" and "link=l".
        if (text[i] == '\\' && i + 1 < text.size()) {
            parts.back() += text[i];
            parts.back() += text[++i];
        } else if (text.compare(i, 3, " | ") == 0) {
            parts.emplace_back();
            i += 2;
        } else {
            parts.back() += text[i];
        }
    }
    return parts;
}

void SetSetting(CMenuSettings& settings, const std::string& rest) {
    // Splits at the first space only, so a value may hold spaces of its own. Without a space the
    // whole rest is the key and the value is empty.
    size_t space = rest.find(' ');
    std::string keyText = rest.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : rest.substr(space + 1);
    int key = 0;
    // A key that is not a number and a number without a field both end up as null and give the
    // same error.
    const FieldInfo* field = ParseInt(keyText, key) ? settings.Table().Find(key) : nullptr;
    if (field == nullptr) throw ParseError("no settings field " + keyText);
    switch (field->kind) {
    case FieldKind::Int:
        if (!ParseInt(value, settings.Int(key))) throw ParseError("not a number: " + value);
        break;
    case FieldKind::Text:
        settings.Text(key) = Unescape(value).c_str();
        break;
    case FieldKind::TextList: {
        StrList& list = settings.List(key);
        // The statement replaces the list and does not add to it, so defaults are gone even when
        // no value follows.
        list.RemoveAll();
        std::string items = Unescape(value);
        // Without this, a value of a single space would add one empty item.
        if (Trim(items).empty()) break;
        std::stringstream stream(items);
        std::string item;
        while (std::getline(stream, item, ','))
            list.AddTail(CString(Trim(item).c_str()));
        break;
    }
    // Other kinds, such as item lists, have no form as a single value on a line.
    default:
        throw ParseError("field " + keyText + " cannot be set here");
    }
}

void SetContext(GenerationContext& context, const std::string& rest) {
    size_t space = rest.find(' ');
    std::string name = rest.substr(0, space);
    std::string value = space == std::string::npos ? std::string() : Unescape(rest.substr(space + 1));
    int number = 0;
    if (name == "prefix") {
        context.fileList.prefix = value.c_str();
    } else if (name == "outputFolder") {
        context.outputFolder = value.c_str();
    } else if (name == "preview" || name == "silent" || name == "leftIcons") {
        if (!ParseInt(value, number)) throw ParseError("not a number: " + value);
        // Any number but 0 switches preview and silent on; leftIcons keeps the number itself.
        if (name == "preview") context.preview = number != 0;
        if (name == "silent") context.silent = number != 0;
        if (name == "leftIcons") context.leftIcons = number;
    } else {
        throw ParseError("no context value " + name);
    }
}

void SetEntryField(FileDescription& e, const std::string& field, bool& secondLinkGiven) {
    // The first equals sign separates name and value, so "link=a?b=c" keeps "a?b=c". The name is
    // compared as written: a space before the sign makes it unknown.
    size_t equals = field.find('=');
    if (equals == std::string::npos) throw ParseError("field without '=': " + field);
    std::string name = field.substr(0, equals);
    CString value = Unescape(field.substr(equals + 1)).c_str();
    struct {
        const char* name;
        CString FileDescription::*member;
    } const fields[] = {
        {"link", &FileDescription::link},
        {"secondLink", &FileDescription::secondLink},
        {"frame", &FileDescription::frame},
    };
    struct {
        const char* name;
        CString FileDescriptionExtras::*member;
    } const extras[] = {
        {"textPrefix", &FileDescriptionExtras::textPrefix},
        {"textSuffix", &FileDescriptionExtras::textSuffix},
        {"LeftIcon", &FileDescriptionExtras::LeftIcon},
        {"RightIcon", &FileDescriptionExtras::RightIcon},
        {"BgColor", &FileDescriptionExtras::BgColor},
        {"TextColor", &FileDescriptionExtras::TextColor},
        {"PopupWidth", &FileDescriptionExtras::PopupWidth},
        {"StatusText", &FileDescriptionExtras::StatusText},
        {"PopupBgColor", &FileDescriptionExtras::PopupBgColor},
        {"TextStyle", &FileDescriptionExtras::TextStyle},
        {"icon", &FileDescriptionExtras::icon},
    };
    for (const auto& f : fields) {
        if (name == f.name) {
            e.*f.member = value;
            // Recorded even for an empty value, so that Add can tell "secondLink=" from a missing
            // field and does not overwrite it with the link.
            if (name == "secondLink") secondLinkGiven = true;
            return;
        }
    }
    for (const auto& f : extras) {
        if (name == f.name) {
            e.Extras().*f.member = value;
            return;
        }
    }
    throw ParseError("no entry field " + name);
}

// Places entries while keeping the chain of open folders. open_[d] is the folder that receives
// entries of depth d, and counts_[d] is the index its next child gets. Both vectors have the same
// length and always hold the root at 0.
class TreeBuilder {
public:
    explicit TreeBuilder(TreeDescription& root) : open_{&root}, counts_{0} {}

    void Add(const std::string& line, size_t indent) {
        if (indent % 2 != 0) throw ParseError("indent not a multiple of two");
        size_t depth = indent / 2;
        // An entry may be at most one level deeper than the last folder. After a top-level item
        // only the root is open, so an indent of two spaces, depth 1, is refused.
        if (depth + 1 > open_.size()) throw ParseError("entry without a folder above it");
        // Closes the deeper folders. Their counters go with them, and a folder opened later starts
        // again at 0.
        open_.resize(depth + 1);
        counts_.resize(depth + 1);
        // Apply passes only lines whose first word is "item" or "folder", so anything that is not
        // a folder here is an item, and its word is four characters long.
        bool folder = line.compare(indent, 6, "folder") == 0;
        std::string rest = line.substr(indent + (folder ? 6 : 4));
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        std::vector<std::string> parts = SplitFields(rest);

        FileDescription values;
        values.text = Unescape(parts[0]).c_str();
        bool secondLinkGiven = false;
        for (size_t i = 1; i < parts.size(); ++i) SetEntryField(values, parts[i], secondLinkGiven);
        // Has to wait until all fields are read, as the link may come in any of them.
        if (!secondLinkGiven) values.secondLink = values.link;
        values.depth = static_cast<int>(depth);
        values.index = counts_[depth]++;

        TreeDescription* parent = open_[depth];
        if (folder) {
            TreeDescription* child = parent->AddChild(values.depth, values.index, values.link,
                                                      values.secondLink, values.text,
                                                      values.textPrefix(), values.textSuffix(),
                                                      values.icon(), values.frame);
            TreeDescription* keepParent = child->parent;
            // Brings over the fields that AddChild does not take, such as colours and pop-up
            // width. The assignment also overwrites the parent, which was never set in values, so
            // it is saved before and put back after.
            static_cast<FileDescription&>(*child) = values;
            child->parent = keepParent;
            // From here on, lines one level deeper go into this folder.
            open_.push_back(child);
            counts_.push_back(0);
        } else {
            // Set before the item enters the list, because the list receives the finished entry.
            values.parent = parent;
            parent->items.AddTail(values);
        }
    }

private:
    std::vector<TreeDescription*> open_;  // the folder open at each depth
    std::vector<int> counts_;             // children numbered so far per depth
};

}  // namespace

std::string Unescape(const std::string& value) {
    std::string out;
    for (size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        // A backslash at the very end has nothing to escape and stays.
        if (c != '\\' || i + 1 >= value.size()) {
            out += c;
            continue;
        }
        char next = value[i + 1];
        if (next == '\\' || next == '|') {
            out += next;
            ++i;
        } else if (next == 'n') {
            out += '\n';
            ++i;
        } else if (next == 'r') {
            out += '\r';
            ++i;
        } else if (next == 't') {
            out += '\t';
            ++i;
        } else if (next == 'x' && i + 3 < value.size() + 0 && HexDigit(value[i + 2]) >= 0 &&
                   HexDigit(value[i + 3]) >= 0) {
            // Two hex digits make one character: \x41 is 4 * 16 + 1 = 65, an A. If either digit is
            // missing or wrong, the text stays as written.
            out += static_cast<char>(HexDigit(value[i + 2]) * 16 + HexDigit(value[i + 3]));
            i += 3;
        } else {
            // Only the backslash is written here; the character after it follows on the next turn,
            // so \q comes out whole.
            out += c;
        }
    }
    return out;
}

void Apply(WritersProject& project, const std::string& text, const std::string& baseFolder) {
    // A new builder for each call: applying a second text to the same project adds to the root
    // again, with indexes starting at 0.
    TreeBuilder tree(*project.root);
    std::stringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Lets text with Windows line ends be read too, since getline leaves the carriage return
        // on the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t indent = line.find_first_not_of(' ');
        // Skips blank lines and comments at any indent, before the indent rules apply. Only spaces
        // count as indent, so a leading tab becomes part of the word and the line is refused.
        if (indent == std::string::npos || line[indent] == '#') continue;
        try {
            std::string word = line.substr(indent, line.find(' ', indent) - indent);
            // Takes what follows the single space after the word. A word alone, or with nothing
            // behind its space, gives an empty rest.
            std::string rest = line.size() > indent + word.size() + 1
                                   ? line.substr(indent + word.size() + 1)
                                   : std::string();
            if (word == "item" || word == "folder") {
                // Gets the whole line, not the rest, because the indent decides where the entry
                // goes.
                tree.Add(line, indent);
            } else if (indent != 0) {
                throw ParseError("only entries are indented");
            } else if (word == "g") {
                SetSetting(project.settings, rest);
            } else if (word == "context") {
                SetContext(project.context, rest);
            } else if (word == "schemes") {
                std::string folder = Unescape(rest);
                // Only a path starting with a slash counts as absolute; others are joined to the
                // base folder if there is one.
                if (!folder.empty() && folder[0] != '/' && !baseFolder.empty())
                    folder = baseFolder + "/" + folder;
                // Takes no project: unlike the other statements, this one does not store its value
                // in the project being filled.
                SetSchemesFolderOverride(folder.c_str());
            } else {
                throw ParseError("unknown statement " + word);
            }
        } catch (const ParseError& error) {
            // Line numbers start at 1 and include blank lines and comments, so they match the text
            // as an editor shows it.
            throw ParseError("line " + std::to_string(number) + ": " + error.what());
        }
    }
}

}  // namespace WritersInput
