#pragma once
// Splits a typed search text into lower-case words; a part in double or
// single quotes stays one word, spaces included.
#include <set>
#include <string>

class TagParser {
public:
    static std::set<std::string> ParseString(const std::string& text);
};
