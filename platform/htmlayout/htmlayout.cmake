# platform_htmlayout: the HTML page engine. The layout library is reached only
# from Container.cpp; text and pictures are drawn through the drawing layer;
# PageWindow.cpp is the window class that shows a page.
pkg_check_modules(HTMLAYOUT_DEPS REQUIRED IMPORTED_TARGET gumbo gdk-pixbuf-2.0)
find_library(LITEHTML_LIBRARY NAMES litehtml REQUIRED)
file(GLOB htmlayout_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/*.cpp)
list(FILTER htmlayout_sources EXCLUDE REGEX "HTMLayoutCtrl\\.cpp$")
add_library(platform_htmlayout STATIC ${htmlayout_sources})
target_include_directories(platform_htmlayout PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_htmlayout PUBLIC platform_win32 platform_gdi platform_base
                      PRIVATE ${LITEHTML_LIBRARY} PkgConfig::HTMLAYOUT_DEPS)

# The class-library window on the page window class (HTMLayoutCtrl.cpp).
add_library(platform_htmlayout_ctrl STATIC ${CMAKE_CURRENT_LIST_DIR}/HTMLayoutCtrl.cpp)
target_include_directories(platform_htmlayout_ctrl PUBLIC ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_htmlayout_ctrl PUBLIC platform_htmlayout platform_mfc PRIVATE platform_process)

file(GLOB htmlayout_tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_LIST_DIR}/tests/*_test.cpp)
lintaro_add_test(platform_htmlayout_test SOURCES ${htmlayout_tests} LIBS platform_htmlayout_ctrl)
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

# The probe that browser comparisons run, and those comparisons (label "browser").
add_executable(htmlayout_probe ${CMAKE_CURRENT_LIST_DIR}/tools/htmlayout_probe.cpp)
target_link_libraries(htmlayout_probe PRIVATE platform_htmlayout)
set_target_properties(htmlayout_probe PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
lintaro_add_script_test(htmlayout_against_chromium
  COMMAND node --test-reporter=spec ${CMAKE_CURRENT_LIST_DIR}/tests/against_chromium.test.js
          $<TARGET_FILE:htmlayout_probe>
  LABELS browser)

# A benchmark, not a test: load, first paint and repaint times (the CI runs it with --smoke).
add_executable(htmlayout_bench ${CMAKE_CURRENT_LIST_DIR}/bench/htmlayout_bench.cpp)
target_link_libraries(htmlayout_bench PRIVATE platform_htmlayout)
set_target_properties(htmlayout_bench PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tools)
lintaro_add_script_test(htmlayout_bench_smoke
  COMMAND $<TARGET_FILE:htmlayout_bench> --smoke ${CMAKE_CURRENT_LIST_DIR}/tests/fixtures/pages/main_window.html)
