#pragma once
// The editing state of a one-line text input: its value, the caret and the
// selection, and what keys and typed characters do to them.
#include <string>

namespace htmlayout {

class TextEdit {
public:
    const std::u32string& Value() const { return value_; }
    std::string Utf8() const;
    // A new value puts the caret at its end and drops the selection.
    void SetValue(std::u32string value);
    void SetUtf8(const std::string& utf8);

    size_t Caret() const { return caret_; }
    size_t SelectionStart() const { return caret_ < anchor_ ? caret_ : anchor_; }
    size_t SelectionEnd() const { return caret_ < anchor_ ? anchor_ : caret_; }
    bool HasSelection() const { return caret_ != anchor_; }
    // Moves the caret; with `extend` the selection grows from its anchor.
    void MoveTo(size_t position, bool extend);
    void SelectAll();

    // A typed character (KEY_CHAR). False for control characters, which
    // change nothing.
    bool Type(char32_t c);
    // A key (KEY_DOWN, virtual key code) with shift/control. True when the key
    // is an editing key; `changed` tells whether the value changed.
    bool Key(unsigned keyCode, bool shift, bool control, bool* changed);

    // Horizontal scroll of the text inside its box, kept so that the caret shows.
    int scroll = 0;

private:
    void ReplaceSelection(const std::u32string& text);

    std::u32string value_;
    size_t caret_ = 0;
    size_t anchor_ = 0;
};

std::u32string Utf8ToUtf32(const std::string& utf8);
std::string Utf32ToUtf8(const std::u32string& text);
std::u16string Utf8ToUtf16(const std::string& utf8);
std::string Utf16ToUtf8(const std::u16string& text);

}  // namespace htmlayout
