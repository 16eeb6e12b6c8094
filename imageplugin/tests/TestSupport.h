#pragma once
// Helpers shared by the plug-in's tests: scratch folders, small image files,
// settings to start from, and stand-ins for image files and text measuring.
#include "imageplugin/Bitmap.h"
#include "imageplugin/Images.h"
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/Text.h"

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace glintwork::test {

namespace fs = std::filesystem;

// An empty folder of its own under the test temp folder.
fs::path FreshFolder(const std::string& name);
std::string DataFile(const std::string& name);
std::set<std::string> FileNames(const fs::path& folder);

// Writes a solid RGBA PNG and returns its path.
std::string WriteSolidPng(const fs::path& folder, const std::string& name, int width, int height, Argb color);
// Decodes a PNG through gdk-pixbuf.
Bitmap ReadImage(const std::string& path);

// A zeroed block with the fields every test needs: horizontal, scale 1,
// 12-pixel Arial, code page 1252, centred text.
PlugInSettings BaseSettings();
void SetText(char* field, const std::string& text);

// Images by name with a size, all blank.
class FakeImages : public ImageSource {
public:
    void Add(const std::string& path, int width, int height) { images_[path] = Bitmap(width, height); }
    const Bitmap* Load(const std::string& path) override {
        auto found = images_.find(path);
        return found == images_.end() ? nullptr : &found->second;
    }

private:
    std::map<std::string, Bitmap> images_;
};

// Answers with sizes a function computes from the text and the layout width,
// and remembers the layout widths it was asked for.
class FakeMeasurer : public TextMeasurer {
public:
    using Rule = std::function<void(const std::string& text, int layoutWidth, double& w, double& h)>;
    explicit FakeMeasurer(Rule rule) : rule_(std::move(rule)) {}
    bool Measure(const std::string& text, const FontRequest&, TextAlignment, int layoutWidth, double& w,
                 double& h) override {
        layoutWidths.push_back(layoutWidth);
        rule_(text, layoutWidth, w, h);
        return true;
    }
    std::vector<int> layoutWidths;

private:
    Rule rule_;
};

// Accepts every family and style.
class AnyFont : public FontProbe {
public:
    FontCheck Check(const std::string&, bool, bool) override { return FontCheck::Ok; }
};

}  // namespace glintwork::test
