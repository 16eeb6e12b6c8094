/*
 * Collects lower-cased words in a set while scanning the text once, so repeated words merge and
 * their typed order is lost.
 */
#include "skins/TagParser.h"

#include <cctype>

std::set<std::string> TagParser::ParseString(const std::string& text) {
    std::set<std::string> words;
    std::string word;
    bool inQuotes = false;
    auto flush = [&] {
        if (!word.empty())
            words.insert(word);
        word.clear();
    };
    for (char raw : text) {
        char c = static_cast<char>(std::tolower(static_cast<unsigned char>(raw)));
        if (c == ' ' && !inQuotes) {
            flush();
        } else if (c == '"' || c == '\'') {
            // Both quote kinds share one flag; a closing quote leaves the word open.
            if (!inQuotes)
                flush();
            inQuotes = !inQuotes;
        } else {
            word += c;
        }
    }
    // Ends the last word, even inside an unclosed quote: red"big cat"x yields red and big catx.
    flush();
    return words;
}
