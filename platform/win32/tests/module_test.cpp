/*
 * Checks the module calls on top of the host's own shared libraries and program file: loading and
 * freeing, looking up functions, the program's path and the resources built into it. Failures are
 * reported through the last-error value, which most of these checks set to zero beforehand, so
 * that a code left by an earlier call cannot pass for the expected one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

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
    // The handle carries a load count: two loads make it 2, the first FreeLibrary leaves 1 and cos
    // can still be found, the second leaves 0. After that the same handle is refused by both
    // GetProcAddress and FreeLibrary.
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

TEST(Win32Module, TheProgramsFileAndHandle) {
    char path[4096];
    const DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
    // The kernel's link to the running program gives the expected path independently of the
    // function under test.
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    EXPECT_EQ(std::string(path), self);
    EXPECT_EQ(length, self.size());
    EXPECT_EQ(GetModuleFileNameA(GetModuleHandleA(nullptr), path, sizeof path), length);

    // Cut to the buffer, still terminated, answering the buffer's size.
    char small[8];
    platform::SetLastError(0);
    // Eight bytes hold seven characters and the terminator, yet the result is 8, not 7. That
    // result and the error code are how a caller tells a cut path from a whole one.
    EXPECT_EQ(GetModuleFileNameA(nullptr, small, sizeof small), sizeof small);
    EXPECT_EQ(platform::GetLastError(), static_cast<int>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(std::string(small), self.substr(0, 7));
    EXPECT_EQ(GetModuleHandleA("UxTheme.dll"), nullptr);
}

// The test program carries cursors 11001 and 11002, as the editor does.
TEST(Win32Module, ResourcesOfTheProgram) {
    struct Case {
        const char* what;
        HMODULE module;
        LPCSTR name;
        LPCSTR type;
        bool found;
    };
    // A name or type may be a number in the pointer or text of the form # and decimal digits.
    // "#12" is the text form of RT_GROUP_CURSOR, so the second row finds cursor 11002.
    const Case cases[] = {
        {"by number", nullptr, MAKEINTRESOURCEA(11001), RT_GROUP_CURSOR, true},
        {"number as #text", nullptr, "#11002", "#12", true},
        {"the program's handle", GetModuleHandleA(nullptr), MAKEINTRESOURCEA(11001), RT_GROUP_CURSOR, true},
        {"another type", nullptr, MAKEINTRESOURCEA(11001), RT_GROUP_ICON, false},
        {"no manifest", nullptr, "#1", RT_MANIFEST, false},
        {"#text that is no number is a name", nullptr, "#11001x", RT_GROUP_CURSOR, false},
    };
    for (const Case& c : cases) {
        platform::SetLastError(0);
        HRSRC found = FindResourceA(c.module, c.name, c.type);
        EXPECT_EQ(found != nullptr, c.found) << c.what;
        if (!c.found) {
            EXPECT_EQ(platform::GetLastError(), static_cast<int>(ERROR_RESOURCE_NAME_NOT_FOUND)) << c.what;
            // A resource that was not found has no size or bytes to check.
            continue;
        }
        // A group cursor directory of one entry: reserved 0, type 2, count 1, one 14-byte entry.
        ASSERT_EQ(SizeofResource(c.module, found), 20u) << c.what;
        const auto* bytes = static_cast<const unsigned char*>(LockResource(LoadResource(c.module, found)));
        ASSERT_NE(bytes, nullptr) << c.what;
        // Three 16-bit words, low byte first: 0, 2 and 1.
        const unsigned char header[6] = {0, 0, 2, 0, 1, 0};
        EXPECT_EQ(std::memcmp(bytes, header, sizeof header), 0) << c.what;
    }
    EXPECT_EQ(LoadResource(nullptr, nullptr), nullptr);
    EXPECT_EQ(SizeofResource(nullptr, nullptr), 0u);
}

}  // namespace
