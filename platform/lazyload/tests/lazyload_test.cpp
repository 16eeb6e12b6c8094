// A program linked with the stubs of cairo and glib: neither library is mapped
// until its first call, and the calls that load them arrive with every
// argument intact (integers, doubles, variadic ones and those on the stack).
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cairo.h>
#include <glib.h>

#include <cstddef>
#include <string>

#include "platform/lazyload/LazyLibrary.h"

namespace {

bool Mapped(const char* soname) {
    void* handle = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr) dlclose(handle);
    return handle != nullptr;
}

TEST(LazyLibraryTest, FirstCallMapsTheLibraryAndKeepsTheArguments) {
    ASSERT_FALSE(Mapped("libglib-2.0.so.0"));
    ASSERT_FALSE(Mapped("libcairo.so.2"));

    // Variadic, with doubles and with arguments past the registers.
    gchar* text = g_strdup_printf("%d %d %d %d %d %d %d %.2f %s %.1f", 1, 2, 3, 4, 5, 6, 7, 0.25, "x", 3.5);
    EXPECT_TRUE(Mapped("libglib-2.0.so.0"));
    EXPECT_FALSE(Mapped("libcairo.so.2"));
    EXPECT_EQ(std::string(text), "1 2 3 4 5 6 7 0.25 x 3.5");
    g_free(text);

    cairo_matrix_t matrix;
    cairo_matrix_init(&matrix, 1.5, 2.5, 3.5, 4.5, 5.5, 6.5);
    EXPECT_TRUE(Mapped("libcairo.so.2"));
    const double expected[] = {1.5, 2.5, 3.5, 4.5, 5.5, 6.5};
    const double got[] = {matrix.xx, matrix.yx, matrix.xy, matrix.yy, matrix.x0, matrix.y0};
    for (int i = 0; i < 6; i++) EXPECT_EQ(got[i], expected[i]) << i;

    // Later calls go straight through.
    double x = 1, y = 1;
    cairo_matrix_transform_point(&matrix, &x, &y);
    EXPECT_EQ(x, 1.5 + 3.5 + 5.5);
    EXPECT_EQ(y, 2.5 + 4.5 + 6.5);
}

TEST(LazyLibraryDeathTest, MissingLibraryEndsTheProcessWithItsName) {
    static LintaroLazyLibrary missing = LINTARO_LAZY_LIBRARY("liblintaro-missing.so.9");
    void* slot = nullptr;
    EXPECT_DEATH(LintaroLazySymbol(&missing, &slot, "missing_call"),
                 "cannot load liblintaro-missing.so.9 for missing_call");
    static LintaroLazyLibrary c = LINTARO_LAZY_LIBRARY("libc.so.6");
    EXPECT_DEATH(LintaroLazySymbol(&c, &slot, "no_such_call_here"),
                 "cannot load libc.so.6 for no_such_call_here: no such function");
    void* found = LintaroLazySymbol(&c, &slot, "strlen");
    ASSERT_EQ(found, slot);
    EXPECT_EQ(reinterpret_cast<size_t (*)(const char*)>(slot)("abc"), 3u);
}

}  // namespace
