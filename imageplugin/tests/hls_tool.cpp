// Reads one command per line on stdin and answers one line on stdout, so that
// the colour arithmetic can be checked from other languages. HLS_TOOL.md
// describes the commands.
#include "imageplugin/ColorTools.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace glintwork;

namespace {

// Base 0 lets callers write decimal, 0x hexadecimal or octal with a leading zero, so "010" is 8.
// No numbers at all is a success with an empty list.
bool ParseInts(std::istringstream& in, std::vector<long>& values) {
    std::string word;
    while (in >> word) {
        // strtol sets errno on overflow but does not clear it on success, so an old value would
        // reject a good number.
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(word.c_str(), &end, 0);
        // Besides overflow this refuses words without digits and words with a tail, such as "12x".
        if (errno != 0 || end == word.c_str() || *end != '\0') return false;
        values.push_back(value);
    }
    return true;
}

// Does not check the length: callers test v.size() first and rely on || to skip this call when
// numbers are missing.
bool InByteRange(const std::vector<long>& values, size_t from, size_t count) {
    for (size_t i = from; i < from + count; ++i)
        if (values[i] < 0 || values[i] > 255) return false;
    return true;
}

// long can be wider than int, and the commands pass these values on as int. Checking here keeps
// them from being cut silently.
bool InIntRange(const std::vector<long>& values) {
    for (long v : values)
        if (v < -2147483647L - 1 || v > 2147483647L) return false;
    return true;
}

std::string Answer(const std::string& line) {
    std::istringstream in(line);
    std::string command;
    in >> command;
    std::vector<long> v;
    // Arguments are checked before the command is looked at, so an unknown command with a bad
    // argument gets this answer.
    if (!ParseInts(in, v) || !InIntRange(v)) return "error: arguments must be integers";
    auto rgb = [](Argb c) {
        return std::to_string(RedOf(c)) + " " + std::to_string(GreenOf(c)) + " " + std::to_string(BlueOf(c));
    };
    if (command == "rgb2hls") {
        if (v.size() != 3 || !InByteRange(v, 0, 3)) return "error: rgb2hls R G B, each 0..255";
        Hls h = RgbToHls(v[0], v[1], v[2]);
        return std::to_string(h.hue) + " " + std::to_string(h.luminance) + " " + std::to_string(h.saturation);
    }
    if (command == "hls2rgb") {
        if (v.size() != 3 || !InByteRange(v, 0, 3)) return "error: hls2rgb H L S, each 0..255";
        int r, g, b;
        HlsToRgb(Hls{static_cast<int>(v[0]), static_cast<int>(v[1]), static_cast<int>(v[2])}, r, g, b);
        // Printed as computed, without a limit: a channel can come out as 256.
        return std::to_string(r) + " " + std::to_string(g) + " " + std::to_string(b);
    }
    if (command == "shift") {
        // Only the colour at positions 3 to 5 must be bytes; the three shifts may be any int.
        if (v.size() != 6 || !InByteRange(v, 3, 3)) return "error: shift HUE SAT LUM R G B";
        return rgb(ShiftColorHls(MakeArgb(255, v[3], v[4], v[5]), v[0], v[1], v[2]));
    }
    if (command == "shiftkeep") {
        if (v.size() != 9 || !InByteRange(v, 0, 3) || !InByteRange(v, 6, 3))
            return "error: shiftkeep KR KG KB HUE SAT LUM R G B";
        Argb keep = MakeArgb(255, v[0], v[1], v[2]);
        return rgb(ShiftedUnlessKept(keep, v[3], v[4], v[5], MakeArgb(255, v[6], v[7], v[8])));
    }
    if (command == "clamp") {
        if (v.size() != 2) return "error: clamp SAT LUM";
        // ClampColorShifts changes its arguments in place, so it gets int copies. "clamp 300 -256"
        // answers "0 0".
        int saturation = v[0], luminance = v[1];
        ClampColorShifts(saturation, luminance);
        return std::to_string(saturation) + " " + std::to_string(luminance);
    }
    if (command == "colorkey") {
        if (v.empty()) return "error: colorkey WISHED [USED ...]";
        std::set<uint32_t> used;
        // The wished colour is at position 0 and the used ones follow; repeats collapse in the
        // set. "colorkey 0x00FF00 0x0D5F85" answers 0x00FF00.
        for (size_t i = 1; i < v.size(); ++i) {
            if (v[i] < 0 || v[i] > 0xFFFFFF) return "error: colours are 0..0xFFFFFF";
            used.insert(static_cast<uint32_t>(v[i]));
        }
        if (v[0] < 0 || v[0] > 0xFFFFFF) return "error: colours are 0..0xFFFFFF";
        uint32_t key = 0;
        if (!ChooseColorKey(used, static_cast<uint32_t>(v[0]), key)) return "none";
        char text[16];
        std::snprintf(text, sizeof text, "0x%06X", key);
        return text;
    }
    return "error: unknown command \"" + command + "\"";
}

}  // namespace

int main() {
    // Lets cin keep a buffer of its own, which the in_avail check below looks into.
    std::ios::sync_with_stdio(false);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::cout << Answer(line) << '\n';
        // Answers go out as soon as the input waiting is used up, so a caller
        // may also ask one line at a time.
        if (std::cin.rdbuf()->in_avail() <= 0) std::cout.flush();
    }
    return 0;
}
