#pragma once
// Shared pieces of the drop-down writer tests: a log and message-box recorder,
// a program folder with the real optimiser, and small skins on disk.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "generator/GenerationContext.h"
#include "generator/base/Utils.h"
#include "platform/win32/headless/HeadlessAnswerer.h"
#include "testsupport/TestSupport.h"
#include "generator/tests/writers_support.h"

namespace dropdown_test {

using writers_test::Str;

class RecordingLog : public GenerationLog::Sink {
public:
    RecordingLog() { previous_ = GenerationLog::SetSink(this); }
    ~RecordingLog() override { GenerationLog::SetSink(previous_); }
    void AddText(const CString& text) override { lines.push_back(Str(text)); }
    void Mark() override {}
    bool Has(const std::string& line) const {
        for (const auto& l : lines)
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> lines;

private:
    GenerationLog::Sink* previous_ = nullptr;
};

// Records every message box shown while it lives.
class Boxes {
public:
    Boxes() : scope_(answerer_) {}
    std::vector<platform::win32::MessageBoxRequest> All() const { return answerer_.Boxes(); }

private:
    platform::win32::ScriptedAnswerer answerer_;
    platform::win32::ScopedAnswerer scope_;
};

// A program folder with the run-time scripts and, when asked for, the real
// optimiser; its global defines keep every line.
class ProgramFolder {
public:
    explicit ProgramFolder(bool withOptimiser) {
        std::filesystem::create_directories(folder_ / "scripts");
        testsupport::WriteFile(folder_ / "scripts" / "menu_dom.js", "runtime();\n");
        testsupport::WriteFile(folder_ / "scripts" / "dynmenu.js", "library();\n");
        testsupport::WriteFile(folder_ / "scripts" / "lzpblank.htm", "<html></html>\n");
        if (withOptimiser) {
            std::filesystem::create_directories(folder_ / "extensions");
            std::filesystem::copy_file(LINTARO_TRINDLE, folder_ / "extensions" / "Trindle");
        }
    }
    CString Path() const { return folder_.Path().c_str(); }
    // A stand-in optimiser: a shell script.
    void SetOptimiser(const std::string& script) const {
        std::filesystem::create_directories(folder_ / "extensions");
        testsupport::WriteFile(folder_ / "extensions" / "Trindle", "#!/bin/sh\n" + script);
        std::filesystem::permissions(folder_ / "extensions" / "Trindle", std::filesystem::perms::owner_all);
    }

private:
    testsupport::TempFolder folder_{"dropdown-program"};
};

// A skin "Skin" in a schemes folder of its own, with its background images in
// a graphics folder; both overrides hold while the object lives.
class SkinFolders {
public:
    explicit SkinFolders(const std::string& settings, const std::string& paths = kPaths) {
        std::filesystem::create_directories(root_ / "schemes");
        std::filesystem::create_directories(root_ / "graphics" / "skin");
        testsupport::WriteFile(root_ / "schemes" / "Skin.qbb",
                               "[BitmapSchemeFileSettings]\r\n" + settings + "[BitmapPaths]\r\n" +
                                   paths);
        for (const char* name : {"open", "item", "sep", "close", "popen", "pitem", "pclose"})
            testsupport::WriteFile(root_ / "graphics" / "skin" / (std::string(name) + ".gif"),
                                   std::string(name) + " image\n");
        SetSchemesFolderOverride((root_ / "schemes").c_str());
        SetGraphicsFolderOverride((root_ / "graphics").c_str());
    }
    ~SkinFolders() {
        SetSchemesFolderOverride(CString());
        SetGraphicsFolderOverride(CString());
    }
    std::filesystem::path Graphics() const { return root_ / "graphics"; }

    static constexpr const char* kPaths =
        "TopLevelOpen=skin\\open.gif\r\nTopLevelItem=skin\\item.gif\r\n"
        "TopLevelSeparator=skin\\sep.gif\r\nTopLevelClose=skin\\close.gif\r\n"
        "PopupOpen=skin\\popen.gif\r\nPopupItem=skin\\pitem.gif\r\nPopupClose=skin\\pclose.gif\r\n";

private:
    testsupport::TempFolder root_{"dropdown-skin"};
};

// The settings of a menu drawn from the skin above.
constexpr const char kSkinMenu[] = "g 2000 Skin\ng 2004 1\ng 2680 1\n";

inline std::vector<std::string> FileNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    if (!std::filesystem::exists(folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace dropdown_test
