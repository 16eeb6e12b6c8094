/*
 * Holds the editing state of a text input, with the conversions between UTF-8, UTF-16 and UTF-32
 * that it and its callers use. The value is kept as UTF-32, so caret and anchor count code points
 * and one step never lands inside a character's encoding. The selection lies between anchor and
 * caret and is empty when they are equal. Typing and deleting both go through ReplaceSelection,
 * which leaves the caret after the new text.
 */
#include "platform/htmlayout/TextEdit.h"

#include <algorithm>

namespace htmlayout {
namespace {

enum : unsigned {
    kBack = 0x08,
    kEnd = 0x23,
    kHome = 0x24,
    kLeft = 0x25,
    kRight = 0x27,
    kDelete = 0x2E,
    kKeyA = 0x41,
};

// Writes one code point as one to four bytes: U+20AC takes the three-byte branch and becomes E2 82
// AC.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

// Malformed input does not fail: a bad lead byte, a sequence cut off by the end of the text or a
// wrong continuation byte yields U+FFFD, and reading resumes at the very next byte.
std::u32string Utf8ToUtf32(const std::string& utf8) {
    std::u32string out;
    for (size_t i = 0; i < utf8.size();) {
        const unsigned char c = static_cast<unsigned char>(utf8[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + extra >= utf8.size() + (extra ? 0 : 1)) {
            out += U'\uFFFD';
            i++;
            continue;
        }
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; k++) {
            const unsigned char next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) ok = false;
            code = (code << 6) | (next & 0x3F);
        }
        out += ok ? code : U'\uFFFD';
        i += ok ? extra + 1 : 1;
    }
    return out;
}

std::string Utf32ToUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) Append(out, c);
    return out;
}

std::u16string Utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    for (char32_t c : Utf8ToUtf32(utf8)) {
        if (c >= 0x10000) {
            // U+1F600 leaves 0xF600 here; its upper ten bits give D83D and its lower ten DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); i++) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            i++;
        }
        Append(out, c);
    }
    return out;
}

std::string TextEdit::Utf8() const { return Utf32ToUtf8(value_); }

void TextEdit::SetValue(std::u32string value) {
    value_ = std::move(value);
    caret_ = anchor_ = value_.size();
    scroll = 0;
}

void TextEdit::SetUtf8(const std::string& utf8) { SetValue(Utf8ToUtf32(utf8)); }

// Clamps to the end of the text, so callers may pass a position past it. With extend the anchor
// stays put and the selection grows or shrinks; without it the selection collapses.
void TextEdit::MoveTo(size_t position, bool extend) {
    caret_ = std::min(position, value_.size());
    if (!extend) anchor_ = caret_;
}

void TextEdit::SelectAll() {
    anchor_ = 0;
    caret_ = value_.size();
}

void TextEdit::ReplaceSelection(const std::u32string& text) {
    const size_t start = SelectionStart();
    value_.replace(start, SelectionEnd() - start, text);
    caret_ = anchor_ = start + text.size();
}

bool TextEdit::Type(char32_t c) {
    // Control characters are refused, so Tab, Enter or Backspace arriving as characters insert
    // nothing.
    if (c < 0x20 || c == 0x7F) return false;
    ReplaceSelection(std::u32string(1, c));
    return true;
}

// Returns whether the key was handled, which is separate from `changed`: Backspace at the start of
// the text is handled but changes nothing.
bool TextEdit::Key(unsigned keyCode, bool shift, bool control, bool* changed) {
    *changed = false;
    switch (keyCode) {
    case kLeft:
        // An arrow without Shift first collapses a selection to its edge instead of moving one
        // step. Otherwise the test for 0 matters, because caret_ - 1 would wrap and MoveTo would
        // clamp it to the end.
        if (HasSelection() && !shift) MoveTo(SelectionStart(), false);
        else MoveTo(caret_ ? caret_ - 1 : 0, shift);
        return true;
    case kRight:
        if (HasSelection() && !shift) MoveTo(SelectionEnd(), false);
        else MoveTo(caret_ + 1, shift);
        return true;
    case kHome:
        MoveTo(0, shift);
        return true;
    case kEnd:
        MoveTo(value_.size(), shift);
        return true;
    case kBack:
        // With no selection, the character before the caret is selected so that one deletion path
        // serves both cases. `changed` is set before ReplaceSelection, which empties the
        // selection. Delete does the same with the character after the caret.
        if (!HasSelection() && caret_ > 0) anchor_ = caret_ - 1;
        *changed = HasSelection();
        ReplaceSelection(U"");
        return true;
    case kDelete:
        if (!HasSelection() && caret_ < value_.size()) anchor_ = caret_ + 1;
        *changed = HasSelection();
        ReplaceSelection(U"");
        return true;
    case kKeyA:
        if (!control) return false;
        SelectAll();
        return true;
    default:
        return false;
    }
}

}  // namespace htmlayout
