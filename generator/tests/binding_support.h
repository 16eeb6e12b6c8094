#pragma once
// The recording plug-in's folder and what it recorded.
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "generator/ImagePlugIn.h"
#include "testsupport/TestSupport.h"

namespace bindingtest {

class Recording {
public:
    Recording() : env_("LINTARO_PLUGIN_RECORD", folder_.Path()) {}

    const testsupport::TempFolder& Folder() const { return folder_; }

    // One entry per call, in call order.
    std::vector<std::string> Calls() const {
        std::istringstream in(testsupport::ReadFile(folder_ / "calls.txt"));
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
    // The settings block of the last InitPlugIn.
    std::string Block() const { return testsupport::ReadFile(folder_ / "block.bin"); }
    void Clear() const { std::filesystem::remove(folder_ / "calls.txt"); }

private:
    testsupport::TempFolder folder_{"binding"};
    testsupport::ScopedEnv env_;
};

#ifdef LINTARO_RECORDING_PLUGIN
inline const CString kDouble = LINTARO_RECORDING_PLUGIN;
#endif

inline QB_MENU_ITEM_DATA Item(const char* text, const char* id, const char* link = "x.htm") {
    QB_MENU_ITEM_DATA item;
    item.text = text;
    item.itemId = id;
    item.link = link;
    return item;
}

}  // namespace bindingtest
