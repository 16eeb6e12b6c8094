/*
 * Splits a line at white space once and then hands out its tokens from left to right, converted
 * and checked. A reader calls the getters in the order of the format and finishes with End or
 * Done, so that missing and surplus values are both reported. Every error leaves through Fail,
 * which puts the line number in front.
 */
#pragma once
// The tokens of one line of a text form (record dumps, project texts), read in
// order; errors name the line.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "document/tools/RecordDump.h"

namespace RecordDump {

class LineTokens {
public:
    LineTokens(const std::string& line, int number) : number_(number) {
        std::istringstream in(line);
        for (std::string t; in >> t;)
            tokens_.push_back(t);
    }
    bool Done() const { return next_ == tokens_.size(); }
    std::string Next() {
        if (Done())
            Fail("too few values");
        return tokens_[next_++];
    }
    // Both bounds are inclusive. The whole token must be used: "12x" stops after 2 of 3 characters
    // and fails. For text without digits or a value beyond 64 bits stoll throws, and used = 0
    // leads to the same error.
    long long Number(long long low, long long high) {
        std::string t = Next();
        size_t used = 0;
        long long v = 0;
        try {
            v = std::stoll(t, &used, 10);
        } catch (const std::exception&) {
            used = 0;
        }
        if (used != t.size() || used == 0 || v < low || v > high)
            Fail("bad number \"" + t + "\"");
        return v;
    }
    int Int() { return static_cast<int>(Number(INT32_MIN, INT32_MAX)); }
    // The upper bound stops a damaged count before a caller loops on it.
    size_t Count() { return static_cast<size_t>(Number(0, 1000000)); }
    CString Text() {
        std::string token = Next();
        try {
            // Unhex knows no line number, so its error is caught and thrown again through Fail.
            return Unhex(token);
        } catch (const ParseError& e) {
            Fail(e.what());
        }
    }
    void End() {
        if (!Done())
            Fail("too many values");
    }
    [[noreturn]] void Fail(const std::string& why) const {
        throw ParseError("line " + std::to_string(number_) + ": " + why);
    }

private:
    std::vector<std::string> tokens_;
    size_t next_ = 0;
    int number_;
};

}  // namespace RecordDump
