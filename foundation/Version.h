#pragma once
// A four-part version number a.b.c.d; any part may be unset, which counts as 0
// in every comparison.
#include "foundation/Exception.h"

#include <cstdint>
#include <string>

namespace Generic {

class Version {
public:
    LINTARO_EXCEPTION("Version");

    static constexpr uint32_t kUnset = 0xFFFFFFFF;

    Version();
    Version(uint32_t a, uint32_t b, uint32_t c, uint32_t d);
    // The dotted form; parts are read as atoi reads them, text after a fourth
    // dot is ignored. An empty part fails with "invalid string format".
    explicit Version(const std::string& text);

    // Part 0 is the most significant; an unset part answers kUnset.
    uint32_t GetPart(unsigned index) const { return parts_[index]; }

    // Negative when x is the greater version, positive when y is, 0 when equal.
    static int Compare(const Version& x, const Version& y);

    bool operator>=(const Version& other) const { return Compare(*this, other) <= 0; }
    bool operator==(const Version& other) const { return Compare(*this, other) == 0; }
    bool operator<(const Version& other) const { return Compare(*this, other) > 0; }

private:
    uint32_t parts_[4];
};

}  // namespace Generic
