#include <gtest/gtest.h>

#include "platform/base/LastError.h"
#include "platform/win32/Module.h"

namespace {

TEST(Win32Module, WindowsSystemLibrariesAreAbsent) {
    for (const char* name : {"UxTheme.dll", "KERNEL32.DLL", "uxtheme.dll", ""}) {
        platform::SetLastError(0);
        EXPECT_EQ(LoadLibraryA(name), nullptr) << name;
        EXPECT_EQ(platform::GetLastError(), static_cast<int>(ERROR_MOD_NOT_FOUND)) << name;
    }
}

TEST(Win32Module, SharedLibraryLoadsCountsAndFrees) {
    HMODULE math = LoadLibraryA("libm.so.6");
    ASSERT_NE(math, nullptr);
    EXPECT_EQ(LoadLibraryA("libm.so.6"), math);  // one handle, two loads

    auto cosine = reinterpret_cast<double (*)(double)>(GetProcAddress(math, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_DOUBLE_EQ(cosine(0.0), 1.0);
    EXPECT_EQ(GetProcAddress(math, "no_such_function"), nullptr);
    EXPECT_EQ(platform::GetLastError(), static_cast<int>(ERROR_PROC_NOT_FOUND));

    EXPECT_TRUE(FreeLibrary(math));
    EXPECT_NE(GetProcAddress(math, "cos"), nullptr);  // still loaded once
    EXPECT_TRUE(FreeLibrary(math));
    EXPECT_EQ(GetProcAddress(math, "cos"), nullptr);
    EXPECT_FALSE(FreeLibrary(math));
}

}  // namespace
