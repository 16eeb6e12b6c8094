#pragma once
// One item of the bar, in the order the caller added it.
#include <cstdint>
#include <string>
#include <vector>

namespace glintwork {

struct MenuItem {
    int32_t id = 0;
    bool hasSubmenu = false;
    std::string text;                   // bytes in the settings' code page
    int boxWidth = 0;                   // measured text size, unscaled pixels
    int boxHeight = 0;
    std::vector<std::string> imagesA;   // drawn before the text
    std::vector<std::string> imagesB;   // drawn after it
    bool bold = false;
    bool italic = false;
    bool underline = false;
    uint32_t textColor = 0;             // 0x00BBGGRR
    bool colorOverride = false;
};

}  // namespace glintwork
