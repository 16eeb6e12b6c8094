/*
 * Turns a project into lines of text and applies such lines to a project. Apply reads one line at
 * a time and dispatches on its first word; items build the tree through ElementTree, while record
 * lines go on to RecordDump. Print writes the tree and areas first and then both records, in a
 * form Apply accepts. Item lines depend on their order, since a level refers to the items above it
 * and a property belongs to the latest item.
 */
#include "document/tools/ProjectText.h"

#include <sstream>
#include <utility>
#include <vector>

#include "document/ElementTree.h"
#include "document/tools/LineTokens.h"

namespace ProjectText {

namespace {

using Line = RecordDump::LineTokens;

// Reads through the 64-bit Number because values up to 4294967295 don't fit the signed range of
// Int.
DWORD Word(Line& line) { return static_cast<DWORD>(line.Number(0, 0xFFFFFFFFll)); }

// Takes the tokens in exactly the order PrintArea writes them, so the two must be changed
// together. The fixed arrays set how many tokens are read; only pairs and element ids carry a
// count.
CAreaInfo ReadArea(Line& line) {
    CAreaInfo area;
    for (DWORD& value : area.values)
        value = Word(line);
    for (CString& text : area.texts)
        text = line.Text();
    for (DWORD& flag : area.flags)
        flag = Word(line);
    std::string reserved = line.Next();
    // 16 bytes of two digits each; the check also keeps the substr calls below inside the string.
    if (reserved.size() != 32)
        line.Fail("the reserved bytes need 32 hex digits");
    for (int i = 0; i < 16; ++i) {
        try {
            area.reserved[i] = static_cast<BYTE>(std::stoi(reserved.substr(2 * i, 2), nullptr, 16));
        } catch (const std::exception&) {
            line.Fail("bad hex \"" + reserved + "\"");
        }
    }
    for (long long n = line.Number(0, 1000000); n > 0; --n) {
        // The first text is read in its own statement because the order in which call arguments
        // are evaluated is not fixed, and the two could otherwise be swapped.
        CString first = line.Text();
        area.pairs.emplace_back(first, line.Text());
    }
    for (long long n = line.Number(0, 1000000); n > 0; --n)
        area.elementIds.push_back(static_cast<int>(line.Number(INT32_MIN, INT32_MAX)));
    line.End();
    return area;
}

void PrintArea(std::ostream& out, int key, const CAreaInfo& area) {
    static const char digits[] = "0123456789abcdef";
    out << "area " << key;
    for (DWORD value : area.values)
        out << ' ' << value;
    for (const CString& text : area.texts)
        out << ' ' << RecordDump::Hex(text);
    for (DWORD flag : area.flags)
        out << ' ' << flag;
    out << ' ';
    // High half first, without spaces, so the 16 bytes form one token: 10 becomes "0a".
    for (BYTE b : area.reserved)
        out << digits[b >> 4] << digits[b & 15];
    out << ' ' << area.pairs.size();
    for (const auto& [first, second] : area.pairs)
        out << ' ' << RecordDump::Hex(first) << ' ' << RecordDump::Hex(second);
    out << ' ' << area.elementIds.size();
    for (int id : area.elementIds)
        out << ' ' << id;
    out << '\n';
}

void PrintRecord(std::ostream& out, char letter, const SettingsValues& values) {
    // Puts the record's letter before each dump line, so field 320 of 'w' with value 3 becomes "w
    // 320 i 3".
    std::istringstream lines(RecordDump::Dump(values));
    for (std::string line; std::getline(lines, line);)
        out << letter << ' ' << line << '\n';
}

}  // namespace

void Apply(CMenuProject& project, const std::string& text) {
    std::istringstream in(text);
    // Holds the path to the latest item, with the root at index 0. For items A, B, C at levels 1,
    // 2, 2 it grows to root, A, B; C then cuts it back to root, A and so also lands under A.
    std::vector<int> parents{ElementTree::kRootId};  // parents[level - 1]
    int lastItem = 0;
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        if (!raw.empty() && raw.back() == '\r')
            raw.pop_back();
        Line line(raw, number);
        // Done is tested first: once a token is known to exist, the search for a non-blank
        // character can't come back empty.
        if (line.Done() || raw[raw.find_first_not_of(" \t")] == '#')
            continue;
        std::string command = line.Next();
        if (command == "w" || command == "g") {
            // The command is one letter, so this leaves the rest of the line, for example " 320 i
            // 3".
            std::string field = raw.substr(raw.find(command) + 1);
            try {
                if (command == "w")
                    RecordDump::Apply(project.projectSettings, field);
                else
                    RecordDump::Apply(project.menuSettings, field);
            } catch (const std::exception& e) {
                line.Fail(e.what());
            }
        } else if (command == "item") {
            // An item may go at most one level deeper than the one before it. At the start only
            // level 1 is accepted.
            size_t level = static_cast<size_t>(line.Number(1, static_cast<long long>(parents.size())));
            CItemData data;
            data.text = line.Text();
            line.End();
            // Drops the deeper part of the path, so that the last entry is the parent for this
            // level.
            parents.resize(level);
            lastItem =
                ElementTree::InsertElement(true, 0, std::move(data), parents.back(), -1, project, nullptr);
            // An id of 0 means that nothing was inserted, and lastItem uses the same value for "no
            // item yet".
            if (lastItem == 0)
                line.Fail("the item's parent is missing");
            parents.push_back(lastItem);
        } else if (command == "prop") {
            if (lastItem == 0)
                line.Fail("a property needs an item before it");
            CString name = line.Next().c_str();
            CString value = line.Text();
            line.End();
            ElementTree::SetElementProperty(true, lastItem, name, value, project, nullptr);
        } else if (command == "area") {
            int key = static_cast<int>(line.Number(INT32_MIN, INT32_MAX));
            project.areas.SetAt(key, ReadArea(line));
        } else if (command == "placeholders") {
            line.End();
            // Acts on the tree as built so far, so the position of this line among the items
            // matters.
            ElementTree::AddPlaceholders(ElementTree::kRootId, project, nullptr);
        } else {
            line.Fail("unknown line \"" + command + "\"");
        }
    }
}

std::string Print(const CMenuProject& project) {
    std::ostringstream out;
    out << PrintTree(project);
    PrintRecord(out, 'w', project.projectSettings);
    PrintRecord(out, 'g', project.menuSettings);
    return out.str();
}

// The root itself is not printed; its children start at level 1, which matches the levels Apply
// expects.
std::string PrintTree(const CMenuProject& project) {
    std::ostringstream out;
    // Depth first without recursion: (element, level) pairs, next sibling last.
    std::vector<std::pair<int, int>> pending;
    const CElementInfo* root = nullptr;
    auto pushChildren = [&](const CElementInfo& element, int level) {
        std::vector<int> ids;
        for (POSITION pos = element.children.GetHeadPosition(); pos;)
            ids.push_back(element.children.GetNext(pos));
        // The last entry is taken first, so children are pushed in reverse: 5, 6, 7 go in as 7, 6,
        // 5 and come out as 5, 6, 7.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
            pending.emplace_back(*it, level);
    };
    if (ElementTree::GetElement(ElementTree::kRootId, project.elements, root))
        pushChildren(*root, 1);
    while (!pending.empty()) {
        // Copies the pair, because pop_back and later pushes would invalidate a reference into the
        // vector.
        auto [id, level] = pending.back();
        pending.pop_back();
        const CElementInfo* element = nullptr;
        // An id with no element is skipped, and nothing below it is printed.
        if (!ElementTree::GetElement(id, project.elements, element))
            continue;
        out << "item " << level << ' ' << RecordDump::Hex(element->data.text) << '\n';
        const auto& properties = element->data.properties;
        for (int i = 0; i < properties.GetCount(); ++i) {
            CString name;
            properties.GetKeyAt(i, name);
            // The name is written as it is and read back as one token, so it must contain no white
            // space. The value is in hex and may contain some.
            out << "prop " << name.str() << ' ' << RecordDump::Hex(properties.GetValueAt(i)) << '\n';
        }
        pushChildren(*element, level + 1);
    }
    for (int i = 0; i < project.areas.GetCount(); ++i) {
        int key = 0;
        project.areas.GetKeyAt(i, key);
        PrintArea(out, key, project.areas.GetValueAt(i));
    }
    return out.str();
}

}  // namespace ProjectText
