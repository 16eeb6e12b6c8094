# The display back end on GTK 3: a module of its own (liblintaro_display.so,
# beside the programs), loaded at run time by platform/win32/Display.cpp only
# when a program asks for the display. It uses no more of the window system
# than its headers: everything it needs comes through the DisplayHost the
# window system hands it, so the process keeps one window system.
pkg_check_modules(GTK3 REQUIRED IMPORTED_TARGET gtk+-3.0)

add_library(platform_win32_display MODULE
  ${CMAKE_CURRENT_LIST_DIR}/GtkAnswerer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GtkBackend.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GtkKeys.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Module.cpp)
target_include_directories(platform_win32_display PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(platform_win32_display PRIVATE PkgConfig::GTK3)
target_link_options(platform_win32_display PRIVATE -Wl,--no-undefined)
set_target_properties(platform_win32_display PROPERTIES OUTPUT_NAME lintaro_display
                      LIBRARY_OUTPUT_DIRECTORY ${LINTARO_BIN_DIR} CXX_VISIBILITY_PRESET hidden)

include(${CMAKE_CURRENT_LIST_DIR}/tests/tests.cmake)
