// The classic desktop every window is laid out on: a 1280 x 1024 screen with
// a work area tests may change, the icon-title font, the version answered.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/SystemMetrics.h"
#include "platform/win32/gdi/Font.h"

namespace {

bool Same(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

TEST(Win32SystemMetrics, WorkAreaIsSettableWithinTheScreen) {
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1280);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 1024);
    RECT area{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_TRUE(Same(area, RECT{0, 0, 1280, 994}));  // less the task bar

    struct Case {
        RECT asked;
        BOOL taken;
        RECT after;
    };
    const Case cases[] = {
        {{0, 0, 1024, 738}, TRUE, {0, 0, 1024, 738}},
        {{-10, 20, 2000, 900}, TRUE, {0, 20, 1280, 900}},  // clipped to the screen
        {{100, 100, 100, 400}, FALSE, {0, 20, 1280, 900}},  // empty: refused, the last one stays
        {{1300, 0, 1400, 100}, FALSE, {0, 20, 1280, 900}},  // wholly off the screen
    };
    for (const Case& c : cases) {
        RECT asked = c.asked;
        EXPECT_EQ(SystemParametersInfoA(SPI_SETWORKAREA, 0, &asked, 0), c.taken) << c.asked.left << "," << c.asked.top;
        ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
        EXPECT_TRUE(Same(area, c.after)) << c.asked.left << "," << c.asked.top << " gave " << area.left << ","
                                         << area.top << "," << area.right << "," << area.bottom;
    }
    EXPECT_TRUE(SystemParametersInfoA(SPI_SETWORKAREA, 0, nullptr, 0));  // back to the default
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0));
    EXPECT_TRUE(Same(area, RECT{0, 0, 1280, 994}));
}

TEST(Win32SystemMetrics, IconTitleFontVersionAndUnknownQuestions) {
    LOGFONTA font{};
    ASSERT_TRUE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, &font, 0));
    EXPECT_STREQ(font.lfFaceName, "Tahoma");
    EXPECT_EQ(font.lfHeight, -11);  // 8 points at 96 dpi
    EXPECT_FALSE(SystemParametersInfoA(SPI_GETICONTITLELOGFONT, sizeof font, nullptr, 0));
    EXPECT_FALSE(SystemParametersInfoA(0x1234, 0, &font, 0));

    OSVERSIONINFOA version{};
    EXPECT_FALSE(GetVersionExA(&version));  // the caller must give the size
    version.dwOSVersionInfoSize = sizeof version;
    ASSERT_TRUE(GetVersionExA(&version));
    EXPECT_EQ(version.dwMajorVersion, 6u);
    EXPECT_EQ(version.dwMinorVersion, 1u);
    EXPECT_EQ(version.dwPlatformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
}

}  // namespace
