# platform_htmlayout: the HTML page engine. The layout library is reached only
# from Container.cpp; text and pictures are drawn through the drawing layer.
pkg_check_modules(HTMLAYOUT_DEPS REQUIRED IMPORTED_TARGET gumbo gdk-pixbuf-2.0)
find_library(LITEHTML_LIBRARY NAMES litehtml REQUIRED)
file(GLOB htmlayout_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
add_library(platform_htmlayout STATIC ${htmlayout_sources})
target_include_directories(platform_htmlayout PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_htmlayout PUBLIC platform_gdi platform_base
                      PRIVATE ${LITEHTML_LIBRARY} PkgConfig::HTMLAYOUT_DEPS)

file(GLOB htmlayout_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_htmlayout_test SOURCES ${htmlayout_tests} LIBS platform_htmlayout)
target_compile_definitions(platform_htmlayout_test PRIVATE
  LINTARO_HTMLAYOUT_PNG_DIR="${CMAKE_BINARY_DIR}/htmlayout-png"
  LINTARO_HTMLAYOUT_FIXTURES="${CMAKE_CURRENT_LIST_DIR}/tests/fixtures")
target_link_libraries(platform_htmlayout PUBLIC platform_resources)
# The test program carries resources of its own, for the load-data look-ups
# (deferred: the resources fragment that defines the function comes later).
set(fixtures ${CMAKE_CURRENT_LIST_DIR}/tests/fixtures)
cmake_language(EVAL CODE "
  cmake_language(DEFER CALL lintaro_add_resources platform_htmlayout_test
    RESOURCE 23 panel ${fixtures}/panel.html
    RESOURCE htm panel ${fixtures}/panel-htm.html
    RESOURCE png logo ${fixtures}/green.png
    RESOURCE png empty ${fixtures}/empty.bin)")
