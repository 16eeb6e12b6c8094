/*
 * Writes the fields of a settings record as lines of text and reads such lines back into a record.
 * A line holds the key, a kind letter and the values; both directions switch on the kind from the
 * record's field table, so DumpField and ApplyLine must agree token for token. Texts travel as
 * hex, which keeps spaces and line ends out of the token structure. Apply splits the text into
 * lines and passes each to ApplyLine through a token reader.
 */
#include "document/tools/RecordDump.h"

#include "document/tools/LineTokens.h"

#include <sstream>
#include <vector>

namespace RecordDump {

namespace {

// The letters are part of the text form: DumpField writes them and ApplyLine compares against
// them, so changing one makes existing dumps unreadable.
char KindLetter(FieldKind kind) {
    switch (kind) {
    case FieldKind::Int: return 'i';
    case FieldKind::Text: return 's';
    case FieldKind::TextList: return 'l';
    case FieldKind::PairList: return 'p';
    case FieldKind::SearchBoxItems: return 'b';
    case FieldKind::ResultFormatItems: return 'r';
    case FieldKind::ResultOverviewItems: return 'o';
    }
    return '?';
}

using Tokens = LineTokens;

}  // namespace

std::string Hex(const CString& text) {
    // An empty text would leave no token at all and shift the values after it, so it gets a
    // visible sign that can't be mistaken for hex.
    if (text.IsEmpty())
        return "-";
    static const char digits[] = "0123456789abcdef";
    std::string out;
    // Unsigned, because a negative char would give a negative index into digits. The byte 0xE4
    // gives "e4" and the text "Hi" gives "4869".
    for (unsigned char c : text.str()) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

CString Unhex(const std::string& token) {
    if (token == "-")
        return CString();
    // Accepts capital digits too, although Hex writes small ones.
    auto value = [&](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw ParseError("bad hex text \"" + token + "\"");
    };
    // With an even length, token[i + 1] exists for each i in the loop below.
    if (token.size() % 2 != 0)
        throw ParseError("bad hex text \"" + token + "\"");
    std::string bytes;
    // Two digits make one byte: "48" is 4 * 16 + 8 = 72, the letter H.
    for (size_t i = 0; i < token.size(); i += 2)
        bytes += static_cast<char>(value(token[i]) * 16 + value(token[i + 1]));
    return CString(bytes);
}

// Starts with key and letter, then adds the values without a line end. An int field gives for
// example "320 i 3".
std::string DumpField(const SettingsValues& v, const FieldInfo& f) {
    std::ostringstream out;
    out << f.key << ' ' << KindLetter(f.kind);
    switch (f.kind) {
    case FieldKind::Int:
        out << ' ' << v.Int(f.key);
        break;
    case FieldKind::Text:
        out << ' ' << Hex(v.Text(f.key));
        break;
    case FieldKind::TextList: {
        const StrList& list = v.List(f.key);
        // The count comes before the entries so that the reader knows how many to take. List 500
        // with the single entry "PHPSESSID" gives "500 l 1 504850534553534944".
        out << ' ' << list.GetCount();
        for (POSITION p = list.GetHeadPosition(); p;)
            out << ' ' << Hex(list.GetNext(p));
        break;
    }
    case FieldKind::PairList: {
        const StrPairList& list = v.Pairs(f.key);
        out << ' ' << list.GetCount();
        for (POSITION p = list.GetHeadPosition(); p;) {
            // Each pair takes two tokens, and an empty half still takes its place as "-".
            const StrPair& e = list.GetNext(p);
            out << ' ' << Hex(e.first) << ' ' << Hex(e.second);
        }
        break;
    }
    case FieldKind::SearchBoxItems: {
        const CSearchBoxItemList& list = v.SearchBoxItems(f.key);
        out << ' ' << list.GetCount();
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CSearchBoxItem& e = list.GetNext(p);
            // The item's type comes first, then all its texts; their number is fixed by the array
            // and so is not written.
            out << ' ' << e.type;
            for (const CString& t : e.texts)
                out << ' ' << Hex(t);
        }
        break;
    }
    case FieldKind::ResultFormatItems: {
        const CResultFormatItemList& list = v.ResultFormatItems(f.key);
        out << ' ' << list.GetCount();
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CResultFormatItem& e = list.GetNext(p);
            out << ' ' << e.type;
            for (const CString& t : e.texts)
                out << ' ' << Hex(t);
            // The extra text stands between the texts and the ints, and ApplyLine reads it at the
            // same place.
            out << ' ' << Hex(e.extra);
            for (int i : e.ints)
                out << ' ' << i;
        }
        break;
    }
    case FieldKind::ResultOverviewItems: {
        const CResultOverviewItemList& list = v.ResultOverviewItems(f.key);
        out << ' ' << list.GetCount();
        for (POSITION p = list.GetHeadPosition(); p;) {
            const CResultOverviewItem& e = list.GetNext(p);
            out << ' ' << e.type;
            for (const CString& t : e.texts)
                out << ' ' << Hex(t);
        }
        break;
    }
    }
    return out.str();
}

std::string Dump(const SettingsValues& values) {
    std::string out;
    // Follows the table's order, so two dumps of the same record type can be compared line by
    // line.
    for (const FieldInfo& f : values.Table().Fields())
        out += DumpField(values, f) + '\n';
    return out;
}

namespace {

// Needs a line with at least one token, which Apply ensures by skipping blank lines. The key
// selects the field, and the table, not the line, decides how the values are read.
void ApplyLine(SettingsValues& v, Tokens& in) {
    int key = in.Int();
    std::string letter = in.Next();
    const FieldInfo* f = v.Table().Find(key);
    if (!f)
        in.Fail("no field with key " + std::to_string(key));
    // The letter repeats what the table already knows. Checking it catches a line meant for
    // another record or kind before its values are misread.
    if (letter.size() != 1 || letter[0] != KindLetter(f->kind))
        in.Fail("field " + std::to_string(key) + " is of kind " + KindLetter(f->kind));
    switch (f->kind) {
    case FieldKind::Int:
        v.Int(key) = in.Int();
        break;
    case FieldKind::Text:
        v.Text(key) = in.Text();
        break;
    case FieldKind::TextList: {
        // The list is built aside and assigned only when complete, so a wrong count or a bad entry
        // leaves the old list in the record. The other list kinds do the same.
        StrList list;
        for (size_t n = in.Count(); n > 0; --n)
            list.AddTail(in.Text());
        v.List(key) = list;
        break;
    }
    case FieldKind::PairList: {
        StrPairList list;
        for (size_t n = in.Count(); n > 0; --n) {
            // Read in its own statement, since the order of evaluation of call arguments is not
            // fixed and the halves could change places.
            CString first = in.Text();
            list.AddTail(StrPair(first, in.Text()));
        }
        v.Pairs(key) = list;
        break;
    }
    case FieldKind::SearchBoxItems: {
        CSearchBoxItemList list;
        for (size_t n = in.Count(); n > 0; --n) {
            CSearchBoxItem item;
            item.type = in.Int();
            // The item's array sets how many texts are taken; if the line has fewer, Next raises
            // the error.
            for (CString& t : item.texts)
                t = in.Text();
            list.AddTail(item);
        }
        v.SearchBoxItems(key) = list;
        break;
    }
    case FieldKind::ResultFormatItems: {
        CResultFormatItemList list;
        for (size_t n = in.Count(); n > 0; --n) {
            CResultFormatItem item;
            item.type = in.Int();
            for (CString& t : item.texts)
                t = in.Text();
            // Same order as in DumpField: type, texts, extra, ints.
            item.extra = in.Text();
            for (int& i : item.ints)
                i = in.Int();
            list.AddTail(item);
        }
        v.ResultFormatItems(key) = list;
        break;
    }
    case FieldKind::ResultOverviewItems: {
        CResultOverviewItemList list;
        for (size_t n = in.Count(); n > 0; --n) {
            CResultOverviewItem item;
            item.type = in.Int();
            for (CString& t : item.texts)
                t = in.Text();
            list.AddTail(item);
        }
        v.ResultOverviewItems(key) = list;
        break;
    }
    }
    // Catches a count smaller than the number of entries given, for example 1 followed by two
    // texts.
    if (!in.Done())
        in.Fail("too many values");
}

}  // namespace

// Lines take effect one after another. When one throws, the fields of the lines before it stay
// changed, and if a key occurs twice the later line wins.
void Apply(SettingsValues& values, const std::string& text) {
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        // Blank lines are counted too, so the number in an error matches the position in the text.
        ++number;
        // For text with CR LF line ends. Without this, an empty line would still hold the CR, pass
        // the blank test below and fail for lack of a key.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos)
            continue;
        Tokens tokens(line, number);
        ApplyLine(values, tokens);
    }
}

}  // namespace RecordDump
