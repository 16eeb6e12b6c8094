# platform_gdi: device contexts and GDI objects drawn on cairo image surfaces,
# text through pango. Below the window layer, which makes contexts for windows.
pkg_check_modules(GDI_DEPS REQUIRED IMPORTED_TARGET cairo pangocairo fontconfig harfbuzz)
file(GLOB gdi_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(platform_gdi STATIC ${gdi_sources})
target_include_directories(platform_gdi PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_gdi PUBLIC platform_base platform_resources PkgConfig::GDI_DEPS)
# Regions come from pixman's archive (RectRegion.h), kept out of the program's
# exported symbols so that the drawing library, once mapped, uses its own copy.
find_library(LINTARO_PIXMAN_ARCHIVE NAMES libpixman-1.a REQUIRED)
target_link_libraries(platform_gdi PUBLIC ${LINTARO_PIXMAN_ARCHIVE})
target_link_options(platform_gdi INTERFACE "LINKER:--exclude-libs,libpixman-1.a")

file(GLOB gdi_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_gdi_test SOURCES ${gdi_tests} LIBS platform_gdi)
target_compile_definitions(platform_gdi_test PRIVATE
  LINTARO_GDI_PNG_DIR="${CMAKE_BINARY_DIR}/gdi-png"
  LINTARO_GDI_RECORDED="${CMAKE_CURRENT_LIST_DIR}/../tests/recorded")

# The program's own images, stamped into the test program as resources.
set(gdi_images ${CMAKE_SOURCE_DIR}/data/resources)
lintaro_add_resources(platform_gdi_test
  ICON 101 ${gdi_images}/lintaro.ico
  ICON ICON_LINTARO ${gdi_images}/lintaro.ico
  CURSOR 11001 ${gdi_images}/divider.cur
  CURSOR 11002 ${gdi_images}/splitter.cur
  BITMAP 2004 ${gdi_images}/categorized.bmp
  BITMAP 2002 ${gdi_images}/sorted.bmp)
