// The editor program carries the images its windows draw: the program icon,
// the grid's splitter and divider cursors and the sort buttons' bitmaps.
#include <gtest/gtest.h>

#include <string>

#include "platform/base/LastError.h"
#include "platform/resources/ResourceModule.h"

namespace {

using platform::ResourceId;

TEST(ProgramResources, EditorCarriesItsIconsCursorsAndBitmaps) {
    auto module = platform::ResourceModule::Open(LINTARO_EDITOR_PROGRAM);
    ASSERT_TRUE(module) << platform::ErrorText(platform::GetLastError());
    struct Case {
        uint16_t type;  // group icon 14, group cursor 12, bitmap 2
        ResourceId name;
        const char* what;
    };
    const Case cases[] = {
        {14, 101, "icon 101"},
        {14, ResourceId(std::string("icon_lintaro")), "icon ICON_LINTARO"},
        {12, 11001, "cursor 11001"},
        {12, 11002, "cursor 11002"},
        {2, 2004, "bitmap 2004"},
        {2, 2002, "bitmap 2002"},
    };
    for (const Case& c : cases) {
        const platform::Resource* found = module->Find(c.type, c.name, 0);
        ASSERT_NE(found, nullptr) << c.what;
        EXPECT_FALSE(found->data.empty()) << c.what;
    }
    EXPECT_EQ(module->Find(14, 102, 0), nullptr);
}

}  // namespace
