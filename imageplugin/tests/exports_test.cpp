// The built module, loaded as the editor loads it: by path, exports bound by name.
#include "imageplugin/PlugInSettings.h"
#include "imageplugin/tests/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>

namespace glintwork {
namespace {

using namespace test;

// Owns one loading of the module. Function pointers bound from it must not be called once it is
// destroyed.
struct Module {
    // RTLD_NOW makes an unresolved symbol fail here rather than at a later call. RTLD_LOCAL keeps
    // the module's symbols out of the global scope, so the tests reach them through dlsym.
    void* handle = dlopen(GLINTWORK_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    ~Module() {
        if (handle) dlclose(handle);
    }
    // The cast is unchecked: F has to match the export's real signature, and a missing name gives
    // a null pointer.
    template <class F>
    F Bind(const char* name) const {
        return reinterpret_cast<F>(dlsym(handle, name));
    }
};

TEST(GlintworkExports, AllSevenAreBoundByName) {
    Module module;
    ASSERT_NE(module.handle, nullptr) << dlerror();
    for (const char* name : {"InitPlugIn", "AddPlugInString", "AddMenuItemImage", "RunPlugIn",
                             "SaveFormattedImgAsPng", "GetImgSize", "CleanUpPlugIn"})
        EXPECT_NE(dlsym(module.handle, name), nullptr) << name;
    // Nothing of the implementation is visible.
    EXPECT_EQ(dlsym(module.handle, "_ZN9glintwork10CPlugInApp8InstanceEv"), nullptr);
}

TEST(GlintworkExports, ImageSizeAfterInitWithAZeroBlock) {
    Module module;
    ASSERT_NE(module.handle, nullptr) << dlerror();
    auto init = module.Bind<InitPlugInFunc>("InitPlugIn");
    auto size = module.Bind<GetImgSizeFunc>("GetImgSize");
    auto cleanUp = module.Bind<CleanUpPlugInFunc>("CleanUpPlugIn");
    PlugInSettings zero;
    std::memset(&zero, 0, sizeof zero);
    // The refused settings must not stop GetImgSize from working below, nor CleanUpPlugIn from
    // returning 1.
    EXPECT_EQ(init(&zero, nullptr, 0), 0);  // font size 0 does not validate
    const std::tuple<const char*, int, int> cases[] = {{"icon.png", 12, 12}, {"icon.gif", 12, 10}, {"photo.jpg", 30, 20}};
    for (const auto& [name, width, height] : cases) {
        // -1 is no possible size, so an output that was left unwritten fails the comparison.
        int32_t w = -1, h = -1;
        EXPECT_EQ(size(DataFile(name).c_str(), &w, &h), 1) << name;
        EXPECT_EQ(w, width) << name;
        EXPECT_EQ(h, height) << name;
    }
    int32_t w, h;
    EXPECT_EQ(size(DataFile("nothing.png").c_str(), &w, &h), 0);
    EXPECT_EQ(size(nullptr, &w, &h), 0);
    EXPECT_EQ(cleanUp(), 1);
}

// Each loading renders only its own items, also when unloading leaves the
// module mapped.
TEST(GlintworkExports, SecondGenerationRendersOnlyItsOwnItems) {
    fs::path out = FreshFolder("out");
    // Both runs share this block; only the output path changes between them.
    PlugInSettings s = BaseSettings();
    SetText(s.beginImage, DataFile("begin.png"));
    SetText(s.itemBackgroundImage, DataFile("item.png"));
    SetText(s.separatorImage, DataFile("sep.png"));
    SetText(s.endImage, DataFile("end.png"));
    const std::pair<std::vector<const char*>, const char*> runs[] = {{{"One", "Two", "Three"}, "first.png"},
                                                                     {{"Alone"}, "second.png"}};
    int widths[2] = {};
    for (int run = 0; run < 2; ++run) {
        // Declared inside the loop, so the module is closed before the next run opens it again.
        Module module;
        ASSERT_NE(module.handle, nullptr) << dlerror();
        const auto& [texts, file] = runs[run];
        SetText(s.singleImagePath, (out / file).string());
        // Four numbers per item: left, top, right, bottom. The buffer is handed over at InitPlugIn
        // and has to live until the run has filled it.
        std::vector<int32_t> rectangles(texts.size() * 4);
        ASSERT_EQ(module.Bind<InitPlugInFunc>("InitPlugIn")(&s, rectangles.data(), rectangles.size()), 1);
        for (size_t i = 0; i < texts.size(); ++i)
            ASSERT_EQ(module.Bind<AddPlugInStringFunc>("AddPlugInString")(texts[i], i, 0, 0, 0, 0, 0, 0, 0), 1);
        ASSERT_EQ(module.Bind<RunPlugInFunc>("RunPlugIn")(), 1) << run;
        ASSERT_EQ(module.Bind<CleanUpPlugInFunc>("CleanUpPlugIn")(), 1);
        widths[run] = ReadImage((out / file).string()).Width();
        // The last number is the bottom edge of the last item. The vector starts zeroed, so a
        // positive value shows that it was filled in.
        EXPECT_EQ(rectangles.back() > 0, true);
    }
    // Items left over from the first run would make the second bar wider than the first, not
    // narrower.
    EXPECT_LT(widths[1], widths[0]);
}

}  // namespace
}  // namespace glintwork
