/*
 * Creates and reads back the files the tests work on, and builds the settings block they start
 * from. Failures to write or read an image are recorded in the running test without stopping it,
 * so callers still get a path or an empty-handed bitmap back.
 */
#include "imageplugin/tests/TestSupport.h"

#include "imageplugin/ImageFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

// fontconfig keeps its configuration and the patterns pango caches without a
// way to free them short of FcFini, which a library must not call: the leak
// checker is told to leave that library's allocations alone.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace glintwork::test {

// Process id, test name and folder name together keep parallel runs and different tests apart. A
// second call with the same name in one test wipes what the first call's folder held.
fs::path FreshFolder(const std::string& name) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string test = info ? std::string(info->test_suite_name()) + "." + info->name() : "none";
    fs::path dir = fs::path(::testing::TempDir()) /
                   ("lintaro-imageplugin-" + std::to_string(getpid()) + "-" + test + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

std::string DataFile(const std::string& name) { return std::string(IMAGEPLUGIN_TEST_DATA) + "/" + name; }

// Lists one level only; subfolders appear by name but are not entered.
std::set<std::string> FileNames(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

std::string WriteSolidPng(const fs::path& folder, const std::string& name, int width, int height, Argb color) {
    std::string path = (folder / name).string();
    if (!SavePng(path, Bitmap(width, height, color))) ADD_FAILURE() << "cannot write " << path;
    return path;
}

Bitmap ReadImage(const std::string& path) {
    Bitmap image;
    if (!LoadImageFile(path, image)) ADD_FAILURE() << "cannot read " << path;
    return image;
}

void SetText(char* field, const std::string& text) {
    std::memset(field, 0, PLUGIN_TEXT_FIELD_SIZE);
    // At most the field size less one is copied, so the last byte stays zero and a longer text is
    // cut, still terminated.
    std::memcpy(field, text.data(), std::min<size_t>(text.size(), PLUGIN_TEXT_FIELD_SIZE - 1));
}

PlugInSettings BaseSettings() {
    PlugInSettings s;
    // Zeroes the whole block first, so fields not set below have a known value.
    std::memset(&s, 0, sizeof s);
    s.scaleFactor = 1;
    s.fontSize = 12;
    SetText(s.fontFamily, "Arial");
    s.horizontal = 1;
    s.codePage = 1252;
    s.textAlignment = 1;
    s.verticalAlignment = 1;
    s.fixedItemHeight = 20;
    return s;
}

}  // namespace glintwork::test
