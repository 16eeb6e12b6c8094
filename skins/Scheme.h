#pragma once
// A skin as files on disk: the scheme file, and for a bitmap skin the
// bitmap-path file and the images.
#include <set>
#include <string>

#include "foundation/Exception.h"

struct SchemeComponent {
    enum Kind { Other = 0, SchemeFile = 1, BitmapPathFile = 2, ImageFile = 3 };

    std::string name;  // file name without folder
    std::string data;  // whole file content, may hold zero bytes
    int kind = Other;
    int timestamp = 0;  // last-write time, seconds since 1970 UTC

    // The timestamp is not compared.
    bool operator==(const SchemeComponent& other) const;
    bool operator!=(const SchemeComponent& other) const { return !(*this == other); }
};

// Images are kept once per name, ordered byte-wise.
struct SchemeComponentByName {
    bool operator()(const SchemeComponent& a, const SchemeComponent& b) const { return a.name < b.name; }
};

class Scheme {
public:
    LINTARO_EXCEPTION("Scheme");

    using Images = std::set<SchemeComponent, SchemeComponentByName>;

    Scheme() = default;

    // Merges a newer version of the same scheme into this one; true when
    // anything changed. Leaves this scheme unchanged when it throws.
    bool Update(const Scheme& other);

    bool operator==(const Scheme& other) const;
    bool operator!=(const Scheme& other) const { return !(*this == other); }

    std::string name;
    int type = 0;         // 1 drop-down, 2 tree, 0 neither
    int style = 0;        // 0 simple, 1 bitmap
    int orientation = 0;  // 1 horizontal, 2 vertical, 0 none
    SchemeComponent qbs;
    SchemeComponent qbb;
    Images images;
};
