#pragma once

namespace platform {
namespace browser {

// {x, y, width, height}, in CSS pixels of the page (one per device pixel).
struct Rect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const Rect& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

}  // namespace browser
}  // namespace platform
